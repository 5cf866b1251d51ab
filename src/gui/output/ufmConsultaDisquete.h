#pragma once
// TfmConsultaDisquete, "Consulta Arquivo do Ano-Base": the choice of a written
// declaration file, its structure analysis, and either the refusal (with the
// structure-error report) or the five consultation windows over the staged
// rows. The staging tables go when the window closes.

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace kova {

class TAnaliseEstrutura;

class TfmConsultaDisquete final : public QDialog {
    Q_OBJECT
public:
    explicit TfmConsultaDisquete(QWidget *parent = nullptr);
    ~TfmConsultaDisquete() override;

    // Analyses `arquivo` and goes on by the result (the file field is set to it).
    void consulta(const QString &arquivo);
    // Whether the refusal panel is shown.
    bool recusado() const;

protected:
    void reject() override;

private:
    void saiDoCampo();
    void localiza();
    void volta();
    void relatorioErros(bool imprimir);

    QLineEdit *m_arquivo;
    QPushButton *m_localizar, *m_cancelar;
    QProgressBar *m_barra;
    QLabel *m_verificando;
    QWidget *m_recusa;
    bool m_analisando = false;
    bool m_emConsulta = false;   // from the file's analysis to the last window of its chain
};

}  // namespace kova
