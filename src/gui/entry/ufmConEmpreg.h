#pragma once
// The link browser: the links of the establishment in ContextoEstabelecimento,
// filtered as the user types a PIS or a name or presses a letter; opens one,
// or a new one, in the link window.

#include "entry/RepositorioVinculo.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace kova {

class BarraLetras;
class ModeloLista;

class TfmConEmpreg : public QDialog {
    Q_OBJECT
public:
    explicit TfmConEmpreg(QWidget *parent = nullptr);

    // Rebuilds the list (reading the links again when `relê`) and keeps the selection.
    void MontaQuery(bool rele = false);
    // "1" the PIS box; "2" the name box when the PIS box is empty, else as "3";
    // "3" one row: Exibir; more: the grid; none: Novo.
    void SetaFoco(const QString &regra);
    void Novo();
    void Exibir();

    // The position, counted from 0, of the link last opened with Exibir (kept for the whole run).
    static int &LinhaVinculo();
    // Closed because no link is left: the user goes back to the establishment browser.
    bool voltaAoNavegador() const { return m_volta; }

    // A PIS put into the search box when the browser is next shown.
    void definePisInicial(const QString &pis) { m_pisInicial = pis; }

    int linhas() const;
    QString pisDaLinha(int linha) const;
    QTableView *grade() const { return m_grade; }
    QLineEdit *edPisPasep() const { return m_edPisPasep; }
    QLineEdit *edNome() const { return m_edNome; }
    BarraLetras *letras() const { return m_letras; }
    QPushButton *btNovo() const { return m_btNovo; }
    QPushButton *btExibir() const { return m_btExibir; }
    QPushButton *btCancelar() const { return m_btCancelar; }
    QLabel *paAnoBase() const { return m_paAnoBase; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void abreJanela();
    void reinicia();
    ChaveEstabelecimento m_estab;
    QList<LinhaListaVinculo> m_todas;
    QList<int> m_visiveis;
    FiltroNavegador m_filtro;
    bool m_volta = false;
    QString m_pisInicial;

    QLabel *m_paAnoBase = nullptr;
    QLineEdit *m_mdInscricao = nullptr, *m_edPrefixo = nullptr, *m_edRazao = nullptr;
    QLineEdit *m_edPisPasep = nullptr, *m_edNome = nullptr;
    BarraLetras *m_letras = nullptr;
    QTableView *m_grade = nullptr;
    ModeloLista *m_modelo = nullptr;
    QPushButton *m_btNovo = nullptr, *m_btExibir = nullptr, *m_btCancelar = nullptr;
};

}  // namespace kova
