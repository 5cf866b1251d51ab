#pragma once
// "Configuração do Banco de Dados": section [Banco] of PLKova.ini, where the
// program keeps its data (the file of the data folder or the office's
// PostgreSQL server: server, port, database, user, schema). No password is
// asked or written here. The choice applies at the next start.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kova {

class TfmConfiguraBanco final : public QDialog {
    Q_OBJECT
public:
    explicit TfmConfiguraBanco(QWidget *parent = nullptr);

    QRadioButton *rbArquivo() const { return m_arquivo; }
    QRadioButton *rbServidor() const { return m_servidorPg; }
    QLineEdit *campo(const char *nome) const;
    QPushButton *btOk() const { return m_ok; }

public Q_SLOTS:
    void accept() override;

private:
    void habilitaCampos();

    QRadioButton *m_arquivo = nullptr, *m_servidorPg = nullptr;
    QLineEdit *m_servidor = nullptr, *m_porta = nullptr, *m_base = nullptr, *m_usuario = nullptr, *m_esquema = nullptr;
    QPushButton *m_ok = nullptr;
};

}  // namespace kova
