#pragma once
// The establishment browser: the establishments of a base year, filtered as
// the user types a number or a name or presses a letter; opens one in the
// establishment window (or, in deletion mode, hands it to the deletion window).

#include "entry/RepositorioVinculo.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kova {

class BarraLetras;
class ModeloLista;

class TfmConEstab : public QDialog {
    Q_OBJECT
public:
    explicit TfmConEstab(QWidget *parent = nullptr);

    // Deletion mode: Excluir and Retornar only.
    void defineModoExclusao(bool exclusao);
    bool ModoExclusao() const { return m_exclusao; }

    void pMontaQuery();
    void pSetaFoco(const QString &regra);
    // The list of the activation: the following year when ListaAnoBase is false,
    // else (or when that year has nothing) the working base year; closes when empty.
    void recarrega();
    void Exibir();
    // Deletion mode: the selected establishment goes to the deletion window.
    void Excluir();

    int linhas() const { return int(m_linhas.size()); }
    const LinhaListaEstabelecimento &linha(int i) const { return m_linhas.at(i); }
    QString anoListado() const { return m_anoListado; }
    QTableView *grade() const { return m_grade; }
    QLineEdit *mdInscricao() const { return m_mdInscricao; }
    QLineEdit *edRazao() const { return m_edRazao; }
    BarraLetras *letras() const { return m_letras; }
    QPushButton *btExibir() const { return m_btExibir; }
    QPushButton *btCancelar() const { return m_btCancelar; }
    QPushButton *btExcluir() const { return m_btExcluir; }
    // Transfer, several deletions, link-code change (Alt+F3, Alt+F4, Alt+F5).
    const QList<QPushButton *> &botoesOperacoes() const { return m_operacoes; }

    // The establishment window, replaceable by tests.
    std::function<void(const ChaveEstabelecimento &)> abreEstabelecimento;
    // The deletion window, replaceable by tests.
    std::function<void(const ChaveEstabelecimento &)> abreExclusao;

protected:
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void mostraLinhas(const QList<LinhaListaEstabelecimento> &linhas);
    void reinicia();
    bool m_exclusao = false;
    QString m_anoListado;
    QList<LinhaListaEstabelecimento> m_linhas;
    FiltroNavegador m_filtro;

    QLabel *m_paAnoBase = nullptr;
    QLineEdit *m_mdInscricao = nullptr, *m_edRazao = nullptr;
    BarraLetras *m_letras = nullptr;
    QTableView *m_grade = nullptr;
    ModeloLista *m_modelo = nullptr;
    QPushButton *m_btExibir = nullptr, *m_btCancelar = nullptr, *m_btExcluir = nullptr, *m_btCancExcluir = nullptr;
    QList<QPushButton *> m_operacoes;
};

}  // namespace kova
