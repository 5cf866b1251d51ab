/*
 * Builds the first window of the file consultation: a read-only form of the responsible person's
 * staged record, and three buttons. "Conteúdo" opens the establishment-selection window through
 * abre(), which hides this window until the next one closes. "Relatório" opens the report wizard
 * on the Te8Emp and Te8Vinc tables for the current base year. "Fechar" sets the chain's close
 * request and rejects.
 */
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
    // Two columns. A width-2 field breaks to a row of its own, and a width-1 field after it starts
    // a new row. Traced: inscrição and telefone on row 0, nome on row 1, logradouro on row 2,
    // número and complemento on row 3, and so on.
    FormularioConsulta f(grupo, grade, 2);
    const QSqlRecord &r = estado.responsavel;
    // Shorthand for CampoConsulta on the responsible record. It captures the record by reference,
    // and the record lives in the shared state.
    auto c = [&r](const char *campo) { return CampoConsulta(r, campo); };
    // One display-rules object serves both the CEP and the municipality code.
    ExibicaoCampos x;
    MostraTexto(f.campo(QStringLiteral("CNPJ/CEI/CPF"), "edInscricao"), InscricaoConsulta(c("CoCgcCeiResponsavel"), c("InInscrResponsavel")));
    MostraTexto(f.campo(QStringLiteral("Telefone"), "edTelefone"), TelefoneConsulta(c("NuFoneDDD"), c("NuFoneAssinante")));
    MostraTexto(f.campo(QStringLiteral("Nome/Razão Social"), "edNome", 2), c("NoResponsavelArquivo"));
    MostraTexto(f.campo(QStringLiteral("Logradouro"), "edLogradouro", 2), c("EdLogradouroRespArquivo"));
    // The street number is shown without its leading zeros.
    MostraTexto(f.campo(QStringLiteral("Número"), "edNumero"), TiraZerosEsquerda(c("NuLogradouroRespArquivo")));
    MostraTexto(f.campo(QStringLiteral("Complemento"), "edComplemento"), c("TxComplementoRespArquivo"));
    MostraTexto(f.campo(QStringLiteral("Bairro"), "edBairro"), c("NoBairroRespArquivo"));
    MostraTexto(f.campo(QStringLiteral("CEP"), "edCep"), x.exibe(QStringLiteral("CoCepRespArquivo"), c("CoCepRespArquivo")));
    MostraTexto(f.campo(QStringLiteral("Município"), "edCodMunicipio"), x.exibe(QStringLiteral("CoMunicipioRespArquivo"), c("CoMunicipioRespArquivo")));
    MostraTexto(f.campo(QStringLiteral("Nome do município"), "edMunicipio"), c("NoMunicipioRespArquivo"));
    MostraTexto(f.campo(QStringLiteral("UF"), "edUf"), c("SgUfRespArquivo"));
    MostraTexto(f.campo(QStringLiteral("E-mail"), "edEmail"), c("TxEMailRespArquivo"));
    MostraTexto(f.campo(QStringLiteral("Responsável pela declaração"), "edResponsavel", 2), c("NoResponsavelDeclaracao"));
    // The rectification flag is read from the record as a boolean, not as text through
    // CampoConsulta.
    MostraTexto(f.campo(QStringLiteral("Retificação"), "edRetificacao", 2), TextoRetificacao(r.value(QStringLiteral("InRetificacao")).toBool()));
    MostraTexto(f.campo(QStringLiteral("Data da retificação"), "edDataRetificacao"), DataConsulta(c("DaRetificacao")));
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
    // Sets the close flag before rejecting, so executa() does not loop back and each window below
    // closes in turn.
    connect(fechar, &QPushButton::clicked, this, [this] { fecharTudo(); });
    // With the focus on "Conteúdo", Enter clicks it, because keyPressEvent clicks a focused
    // button.
    conteudo->setFocus();
    resize(640, 420);
}

void TfmConsulta01::conteudo()
{
    // The next window lives on this slot's stack. abre() returns only after it is closed, so it
    // never outlives the call.
    TfmConsulta02 janela(estado(), this);
    abre(janela);
}

}  // namespace kova
