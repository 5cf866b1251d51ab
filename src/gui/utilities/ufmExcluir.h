#pragma once
// The window that shows one establishment of the base year and deletes it
// with all its links ("Exclusão de Estabelecimento").

#include "entry/RegistroCampos.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kova {

class TfmExcluir : public QDialog {
    Q_OBJECT
public:
    explicit TfmExcluir(QWidget *parent = nullptr);
    // Looks the establishment up and shows it; false when it is not there.
    bool abre(const ChaveEstabelecimento &chave);
    void Excluir();

    QPushButton *btExcluir() const { return m_btExcluir; }
    QLineEdit *campo(const char *nome) const;
    bool excluido() const { return m_excluido; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    ChaveEstabelecimento m_chave;
    bool m_excluido = false;
    QLabel *m_ano, *m_tipo, *m_negativa, *m_andamento;
    QProgressBar *m_barra;
    QPushButton *m_btExcluir, *m_btCancelar;
};

}  // namespace kova
