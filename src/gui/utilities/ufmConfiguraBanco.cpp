/*
 * Builds the dialog that edits the database section of the configuration: two radio buttons choose
 * between the local data file and a PostgreSQL server, and a form holds the server's connection
 * fields, TLS mode and root certificate. The constructor fills the widgets from
 * Configuracao::atual().secaoBanco() and connects the server button's toggle to habilitaCampos,
 * which enables the server widgets only while that button is checked. parametros gathers the field
 * values into a ServidorBanco. testaConexao and accept both run confereCampos first and stop when
 * it returns false; accept then writes the section back and closes the dialog.
 */
#include "ufmConfiguraBanco.h"

#include "data/PreparoServidor.h"
#include "platform/Configuracao.h"
#include "platform/Interlocutor.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <iterator>

namespace kova {

namespace {

// The server's fields: object name, caption (with its accelerator), what the
// window shows in an empty field.
struct CampoServidor {
    const char *nome;
    const char *legenda;
    const char *vazio;
};
// The order matters: the constructor pairs entry i with the i-th member pointer in its campos
// array, so these five rows and those five pointers must stay in step.
constexpr CampoServidor kCampos[] = {
    {"edServidor", "Ser&vidor:", "padrão do PostgreSQL (PGHOST)"},
    {"edPorta", "&Porta:", "5432 (PGPORT)"},
    {"edBase", "&Base de dados:", "padrão do PostgreSQL (PGDATABASE)"},
    {"edUsuario", "&Usuário:", "usuário do sistema (PGUSER)"},
    {"edEsquema", "&Esquema:", "public"},
};

// libpq's sslmode values the window offers, with what each does.
struct ModoTls {
    const char *modo;
    const char *texto;
};
// Each modo becomes the combo item's data and parametros reads that data back, so the visible text
// is never saved. The entry with the empty modo is the one findData selects when the saved mode is
// empty.
constexpr ModoTls kModosTls[] = {
    {"", "Padrão (verify-full quando há certificado raiz; senão o da libpq)"},
    {"verify-full", "verify-full: criptografada, certificado e nome do servidor conferidos"},
    {"verify-ca", "verify-ca: criptografada, certificado do servidor conferido"},
    {"require", "require: criptografada, certificado não conferido"},
    {"prefer", "prefer: criptografada quando o servidor aceita"},
    {"disable", "disable: sem criptografia"},
};

}  // namespace

TfmConfiguraBanco::TfmConfiguraBanco(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmConfiguraBanco"));
    setWindowTitle(QStringLiteral("Configuração do Banco de Dados"));
    auto *raiz = new QVBoxLayout(this);

    auto *grupo = new QGroupBox(QStringLiteral("Onde ficam os dados das declarações"), this);
    auto *escolha = new QVBoxLayout(grupo);
    m_arquivo = new QRadioButton(QStringLiteral("&Arquivo nesta estação (pasta DADOS do programa)"), grupo);
    m_arquivo->setObjectName(QStringLiteral("rbArquivo"));
    m_servidorPg = new QRadioButton(QStringLiteral("&Servidor PostgreSQL do escritório"), grupo);
    m_servidorPg->setObjectName(QStringLiteral("rbServidor"));
    escolha->addWidget(m_arquivo);
    escolha->addWidget(m_servidorPg);
    raiz->addWidget(grupo);

    auto *formulario = new QFormLayout;
    // Addresses of the member pointers, so the loop can store each new edit in its member; index i
    // here matches kCampos[i].
    QLineEdit **campos[] = {&m_servidor, &m_porta, &m_base, &m_usuario, &m_esquema};
    for (size_t i = 0; i < std::size(kCampos); ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(kCampos[i].nome));
        e->setPlaceholderText(QString::fromUtf8(kCampos[i].vazio));
        auto *legenda = new QLabel(QString::fromUtf8(kCampos[i].legenda), this);
        legenda->setBuddy(e);
        formulario->addRow(legenda, e);
        *campos[i] = e;
    }
    // The validator accepts 1 to 65535 only. An empty field is still allowed, because
    // confereCampos checks hasAcceptableInput only when the text is not empty.
    m_porta->setValidator(new QIntValidator(1, 65535, m_porta));
    m_porta->setMaxLength(5);

    m_modoTls = new QComboBox(this);
    m_modoTls->setObjectName(QStringLiteral("cbModoTls"));
    for (const ModoTls &m : kModosTls) m_modoTls->addItem(QString::fromUtf8(m.texto), QString::fromLatin1(m.modo));
    auto *legendaTls = new QLabel(QStringLiteral("&Modo TLS:"), this);
    legendaTls->setBuddy(m_modoTls);
    formulario->addRow(legendaTls, m_modoTls);
    m_certificado = new QLineEdit(this);
    m_certificado->setObjectName(QStringLiteral("edCertificado"));
    m_certificado->setPlaceholderText(QStringLiteral("nenhum (~/.postgresql/root.crt, PGSSLROOTCERT)"));
    m_procuraCertificado = new QPushButton(QStringLiteral("..."), this);
    m_procuraCertificado->setObjectName(QStringLiteral("btCertificado"));
    m_procuraCertificado->setToolTip(QStringLiteral("Escolher o arquivo do certificado raiz"));
    auto *linhaCertificado = new QHBoxLayout;
    linhaCertificado->addWidget(m_certificado, 1);
    linhaCertificado->addWidget(m_procuraCertificado);
    auto *legendaCertificado = new QLabel(QStringLiteral("Certificado &raiz:"), this);
    legendaCertificado->setBuddy(m_certificado);
    formulario->addRow(legendaCertificado, linhaCertificado);
    raiz->addLayout(formulario);
    // Kept in a replaceable std::function and called through it by the button's slot, so a caller
    // can swap in another chooser before btCertificado is clicked. The file dialog opens at the
    // field's current text.
    escolheCertificado = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Certificado raiz do servidor"), m_certificado->text(),
                                            QStringLiteral("Certificados (*.crt *.pem *.cer);;Todos os arquivos (*)"));
    };
    connect(m_procuraCertificado, &QPushButton::clicked, this, [this] {
        const QString arquivo = escolheCertificado();
        // A cancelled file dialog returns an empty string, which leaves the field as it was.
        if (!arquivo.isEmpty()) m_certificado->setText(arquivo);
        m_certificado->setFocus();
    });

    auto *nota = new QLabel(QStringLiteral("A senha não é guardada aqui: o programa a lê do arquivo de senhas do "
                                           "PostgreSQL do usuário (~/.pgpass) ou a pede ao iniciar. Com um "
                                           "certificado raiz, o modo padrão confere o certificado e o nome do servidor.\n"
                                           "A alteração vale a partir do próximo início do programa."),
                            this);
    nota->setWordWrap(true);
    raiz->addWidget(nota);

    auto *botoes = new QHBoxLayout;
    m_testar = new QPushButton(QStringLiteral("&Testar conexão"), this);
    m_testar->setObjectName(QStringLiteral("btTestar"));
    // Not auto-default, so focusing this button does not make Enter run the test instead of Ok,
    // the default button.
    m_testar->setAutoDefault(false);
    botoes->addWidget(m_testar);
    connect(m_testar, &QPushButton::clicked, this, &TfmConfiguraBanco::testaConexao);
    botoes->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("btOk"));
    m_ok->setDefault(true);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btCancelar"));
    botoes->addWidget(m_ok);
    botoes->addWidget(cancelar);
    raiz->addLayout(botoes);
    connect(m_ok, &QPushButton::clicked, this, &TfmConfiguraBanco::accept);
    connect(cancelar, &QPushButton::clicked, this, &TfmConfiguraBanco::reject);
    // Connected before the saved choice is checked below. Checking m_arquivo never toggles
    // m_servidorPg from its initial unchecked state, so habilitaCampos is also called explicitly
    // further down.
    connect(m_servidorPg, &QRadioButton::toggled, this, &TfmConfiguraBanco::habilitaCampos);

    const Configuracao::SecaoBanco secao = Configuracao::atual().secaoBanco();
    (secao.servidor ? m_servidorPg : m_arquivo)->setChecked(true);
    const ServidorBanco &b = secao.parametros;
    m_servidor->setText(b.servidor);
    // A port of 0 means none was saved and is shown as an empty field, so the placeholder appears;
    // parametros turns an empty field back into 0 through toInt.
    m_porta->setText(b.porta ? QString::number(b.porta) : QString());
    m_base->setText(b.base);
    m_usuario->setText(b.usuario);
    m_esquema->setText(b.esquema);
    // Example: a saved mode "allow" is not in kModosTls, so findData returns -1 and the else
    // branch appends an item whose text and data are both "allow" and selects it; parametros then
    // returns "allow" unchanged.
    const int modo = m_modoTls->findData(b.modoTls);
    if (modo >= 0) {
        m_modoTls->setCurrentIndex(modo);
    } else {   // a mode written by hand that the list does not offer is kept
        m_modoTls->addItem(b.modoTls, b.modoTls);
        m_modoTls->setCurrentIndex(m_modoTls->count() - 1);
    }
    m_certificado->setText(b.certificadoRaiz);
    habilitaCampos();
    (secao.servidor ? m_servidorPg : m_arquivo)->setFocus();
    // Fixed width of 520; the height comes from the layout's size hint.
    resize(520, sizeHint().height());
}

// Looks a field up by its object name from kCampos, for example "edPorta"; findChild gives nullptr
// for a name that matches no QLineEdit.
QLineEdit *TfmConfiguraBanco::campo(const char *nome) const { return findChild<QLineEdit *>(QLatin1String(nome)); }

void TfmConfiguraBanco::habilitaCampos()
{
    // The list includes Testar and the certificate button, so a connection can only be tested or a
    // certificate chosen while the server option is checked.
    const bool servidor = m_servidorPg->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{m_servidor, m_porta, m_base, m_usuario, m_esquema, m_modoTls,
                                                       m_certificado, m_procuraCertificado, m_testar})
        w->setEnabled(servidor);
}

// No validation happens here: an empty or non-numeric port becomes 0 through toInt, and the TLS
// mode comes from the item's data, not its text.
ServidorBanco TfmConfiguraBanco::parametros() const
{
    ServidorBanco b;
    b.servidor = m_servidor->text().trimmed();
    b.porta = m_porta->text().trimmed().toInt();
    b.base = m_base->text().trimmed();
    b.usuario = m_usuario->text().trimmed();
    b.esquema = m_esquema->text().trimmed();
    b.modoTls = m_modoTls->currentData().toString();
    b.certificadoRaiz = m_certificado->text().trimmed();
    return b;
}

// Both checks apply only to the server choice, and an empty port or an empty certificate passes.
// The port is checked first, so only one warning is shown at a time.
bool TfmConfiguraBanco::confereCampos()
{
    if (m_servidorPg->isChecked() && !m_porta->text().trimmed().isEmpty() && !m_porta->hasAcceptableInput()) {
        avisa(QStringLiteral("A porta do servidor é um número de 1 a 65535 (vazia: a porta padrão)."));
        m_porta->setFocus();
        m_porta->selectAll();
        return false;
    }
    const QString certificado = m_certificado->text().trimmed();
    // QFileInfo::isFile is false for a missing path and for a directory, and either case is
    // refused.
    if (m_servidorPg->isChecked() && !certificado.isEmpty() && !QFileInfo(certificado).isFile()) {
        avisa(QStringLiteral("O certificado raiz \"%1\" não foi encontrado.").arg(certificado));
        m_certificado->setFocus();
        m_certificado->selectAll();
        return false;
    }
    return true;
}

void TfmConfiguraBanco::testaConexao()
{
    if (!confereCampos()) return;
    // TestaConexao runs on this thread and blocks until it returns. The wait cursor is set around
    // the call and restored before the message box appears.
    ResultadoTesteConexao r;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        r = TestaConexao(parametros());
        QGuiApplication::restoreOverrideCursor();
    }
    // A successful test gets an information box and a failed one a warning, each with the text
    // that TestaConexao returned.
    if (r.ok) informa(r.texto, QStringLiteral("Testar conexão"));
    else avisa(r.texto, QStringLiteral("Testar conexão"));
    m_testar->setFocus();
}

void TfmConfiguraBanco::accept()
{
    if (!confereCampos()) return;
    Configuracao::SecaoBanco secao;
    secao.servidor = m_servidorPg->isChecked();
    secao.parametros = parametros();
    // The section stored now is compared with the new one before it is written, so the restart
    // notice appears only on a real change; pressing Ok without editing shows nothing.
    const bool mudou = !(Configuracao::atual().secaoBanco() == secao);
    // The section is written whether or not it changed.
    Configuracao::atual().defineSecaoBanco(secao);
    if (mudou) informa(QStringLiteral("A nova configuração do banco de dados vale a partir do próximo início do programa."));
    // Reached only when confereCampos passed; after a refusal the dialog stays open with the focus
    // on the bad field.
    QDialog::accept();
}

}  // namespace kova
