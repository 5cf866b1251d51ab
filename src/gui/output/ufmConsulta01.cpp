#include "ufmConsulta01.h"
#include "ufmConsulta02.h"

#include "reports/AssistenteRelatorio.h"
#include "reports/udmRaveRelatorios.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

TfmConsulta01::TfmConsulta01(EstadoConsulta &estado, QWidget *parent)
    : JanelaConsulta(estado, QStringLiteral("Consulta Arquivo KOVA"), parent)
{
    setObjectName(QStringLiteral("fmConsulta01"));
    auto *raiz = new QVBoxLayout(this);
    auto *grupo = new QGroupBox(QStringLiteral("Dados do Responsável"), this);
    auto *grade = new QGridLayout(grupo);
    FormularioConsulta f(grupo, grade, 2);
    const QSqlRecord &r = estado.responsavel;
    auto c = [&r](const char *campo) { return CampoConsulta(r, campo); };
    ExibicaoCampos x;
    f.campo(QStringLiteral("CNPJ/CEI/CPF"), "edInscricao")
        ->setText(InscricaoConsulta(c("CoCgcCeiResponsavel"), c("InInscrResponsavel")));
    f.campo(QStringLiteral("Telefone"), "edTelefone")->setText(TelefoneConsulta(c("NuFoneDDD"), c("NuFoneAssinante")));
    f.campo(QStringLiteral("Nome/Razão Social"), "edNome", 2)->setText(c("NoResponsavelArquivo"));
    f.campo(QStringLiteral("Logradouro"), "edLogradouro", 2)->setText(c("EdLogradouroRespArquivo"));
    f.campo(QStringLiteral("Número"), "edNumero")->setText(TiraZerosEsquerda(c("NuLogradouroRespArquivo")));
    f.campo(QStringLiteral("Complemento"), "edComplemento")->setText(c("TxComplementoRespArquivo"));
    f.campo(QStringLiteral("Bairro"), "edBairro")->setText(c("NoBairroRespArquivo"));
    f.campo(QStringLiteral("CEP"), "edCep")->setText(x.exibe(QStringLiteral("CoCepRespArquivo"), c("CoCepRespArquivo")));
    f.campo(QStringLiteral("Município"), "edCodMunicipio")
        ->setText(x.exibe(QStringLiteral("CoMunicipioRespArquivo"), c("CoMunicipioRespArquivo")));
    f.campo(QStringLiteral("Nome do município"), "edMunicipio")->setText(c("NoMunicipioRespArquivo"));
    f.campo(QStringLiteral("UF"), "edUf")->setText(c("SgUfRespArquivo"));
    f.campo(QStringLiteral("E-mail"), "edEmail")->setText(c("TxEMailRespArquivo"));
    f.campo(QStringLiteral("Responsável pela declaração"), "edResponsavel", 2)->setText(c("NoResponsavelDeclaracao"));
    f.campo(QStringLiteral("Retificação"), "edRetificacao", 2)
        ->setText(TextoRetificacao(r.value(QStringLiteral("InRetificacao")).toBool()));
    f.campo(QStringLiteral("Data da retificação"), "edDataRetificacao")->setText(DataConsulta(c("DaRetificacao")));
    raiz->addWidget(grupo);

    auto *botoes = new QHBoxLayout;
    QPushButton *conteudo = botao(QStringLiteral("&Conteúdo do arquivo"), "bbConteudo");
    QPushButton *relatorio = botao(QStringLiteral("&Relatório"), "bbRelatorio");
    QPushButton *fechar = botao(QStringLiteral("&Fechar"), "bbFechar");
    botoes->addStretch(1);
    botoes->addWidget(conteudo);
    botoes->addWidget(relatorio);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);
    connect(conteudo, &QPushButton::clicked, this, &TfmConsulta01::conteudo);
    connect(relatorio, &QPushButton::clicked, this, [this] {
        AbreAssistenteRelatorio(this, false, QStringLiteral("Te8Emp"), QStringLiteral("Te8Vinc"), AnoBaseAtual);
    });
    connect(fechar, &QPushButton::clicked, this, [this] { fecharTudo(); });
    conteudo->setFocus();
    resize(640, 420);
}

void TfmConsulta01::conteudo()
{
    TfmConsulta02 janela(estado(), this);
    abre(janela);
}

}  // namespace kova
