#pragma once
// The writing wizard's verdict page: the check's errors (writing refused),
// warnings or clean result, the report buttons, the generation date and the
// drive, and the writing itself with its progress (Cancel asks it to stop).

#include "EstadoGravacao.h"

class QComboBox;
class QLineEdit;
class QProgressBar;

namespace kova {

class TfmGravaDecl03 : public PaginaAssistente {
    Q_OBJECT
public:
    explicit TfmGravaDecl03(EstadoGravacao &estado, QWidget *parent = nullptr);

    QLineEdit *meData() const { return m_data; }
    QComboBox *cbDrive() const { return m_drive; }
    bool gravando() const { return m_gravando; }

protected:
    void avancar() override;
    void cancelar() override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool verificaData();
    bool verificaDrive();
    // Whether a check on leaving a field runs: not when the focus went to these buttons.
    bool focoNosBotoes(std::initializer_list<const char *> nomes) const;
    void imprimeErros(bool impressora);

    EstadoGravacao &m_estado;
    QStringList m_letras;
    QWidget *m_painelResultado, *m_painelDados, *m_painelGravando;
    QLineEdit *m_data;
    QComboBox *m_drive;
    QProgressBar *m_barra;
    bool m_gravando = false;
    bool m_primeiraVez = true;
};

}  // namespace kova
