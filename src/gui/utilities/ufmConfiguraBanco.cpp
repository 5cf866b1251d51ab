#include "ufmConfiguraBanco.h"

#include "platform/Configuracao.h"
#include "platform/Interlocutor.h"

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
constexpr CampoServidor kCampos[] = {
    {"edServidor", "Ser&vidor:", "padrão do PostgreSQL (PGHOST)"},
    {"edPorta", "&Porta:", "5432 (PGPORT)"},
    {"edBase", "&Base de dados:", "padrão do PostgreSQL (PGDATABASE)"},
    {"edUsuario", "&Usuário:", "usuário do sistema (PGUSER)"},
    {"edEsquema", "&Esquema:", "public"},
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
    m_porta->setValidator(new QIntValidator(1, 65535, m_porta));
    m_porta->setMaxLength(5);
    raiz->addLayout(formulario);

    auto *nota = new QLabel(QStringLiteral("A senha não é guardada aqui: o programa a lê do arquivo de senhas do "
                                           "PostgreSQL do usuário (~/.pgpass) ou a pede ao iniciar.\n"
                                           "A alteração vale a partir do próximo início do programa."),
                            this);
    nota->setWordWrap(true);
    raiz->addWidget(nota);

    auto *botoes = new QHBoxLayout;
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
    connect(m_servidorPg, &QRadioButton::toggled, this, &TfmConfiguraBanco::habilitaCampos);

    const Configuracao::SecaoBanco secao = Configuracao::atual().secaoBanco();
    (secao.servidor ? m_servidorPg : m_arquivo)->setChecked(true);
    const ServidorBanco &b = secao.parametros;
    m_servidor->setText(b.servidor);
    m_porta->setText(b.porta ? QString::number(b.porta) : QString());
    m_base->setText(b.base);
    m_usuario->setText(b.usuario);
    m_esquema->setText(b.esquema);
    habilitaCampos();
    (secao.servidor ? m_servidorPg : m_arquivo)->setFocus();
    resize(520, sizeHint().height());
}

QLineEdit *TfmConfiguraBanco::campo(const char *nome) const { return findChild<QLineEdit *>(QLatin1String(nome)); }

void TfmConfiguraBanco::habilitaCampos()
{
    for (QLineEdit *e : {m_servidor, m_porta, m_base, m_usuario, m_esquema}) e->setEnabled(m_servidorPg->isChecked());
}

void TfmConfiguraBanco::accept()
{
    if (m_servidorPg->isChecked() && !m_porta->text().trimmed().isEmpty() && !m_porta->hasAcceptableInput()) {
        avisa(QStringLiteral("A porta do servidor é um número de 1 a 65535 (vazia: a porta padrão)."));
        m_porta->setFocus();
        m_porta->selectAll();
        return;
    }
    Configuracao::SecaoBanco secao;
    secao.servidor = m_servidorPg->isChecked();
    secao.parametros.servidor = m_servidor->text().trimmed();
    secao.parametros.porta = m_porta->text().trimmed().toInt();
    secao.parametros.base = m_base->text().trimmed();
    secao.parametros.usuario = m_usuario->text().trimmed();
    secao.parametros.esquema = m_esquema->text().trimmed();
    const bool mudou = !(Configuracao::atual().secaoBanco() == secao);
    Configuracao::atual().defineSecaoBanco(secao);
    if (mudou) informa(QStringLiteral("A nova configuração do banco de dados vale a partir do próximo início do programa."));
    QDialog::accept();
}

}  // namespace kova
