#pragma once
// "Configuração do Banco de Dados": section [Banco] of PLKova.ini, where the
// program keeps its data (the file of the data folder or the office's
// PostgreSQL server: server, port, database, user, schema, TLS mode and the
// root certificate the server's is checked against). "Testar conexão" tries
// the fields as they stand. No password is asked or written here (libpq's
// password file, or the prompt at start-up). The choice applies at the next start.

#include "platform/Configuracao.h"

#include <QDialog>
#include <functional>

class QComboBox;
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
    QComboBox *cbModoTls() const { return m_modoTls; }
    QPushButton *btTestar() const { return m_testar; }
    // The server's settings as the fields hold them.
    ServidorBanco parametros() const;
    // Chooses the root certificate's file (a file dialog; tests replace it).
    std::function<QString()> escolheCertificado;

public Q_SLOTS:
    void accept() override;

private:
    void habilitaCampos();
    bool confereCampos();   // the port and the certificate's file; false after telling the user
    void testaConexao();

    QRadioButton *m_arquivo = nullptr, *m_servidorPg = nullptr;
    QLineEdit *m_servidor = nullptr, *m_porta = nullptr, *m_base = nullptr, *m_usuario = nullptr, *m_esquema = nullptr;
    QComboBox *m_modoTls = nullptr;
    QLineEdit *m_certificado = nullptr;
    QPushButton *m_procuraCertificado = nullptr, *m_testar = nullptr, *m_ok = nullptr;
};

}  // namespace kova
