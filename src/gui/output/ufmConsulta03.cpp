/*
 * Shows one establishment of the consulted file: a three-column header form, a row of fixed
 * labels, and two tabs of two-column forms. Each field is a DefinicaoCampo whose text function
 * reads the current record. All fields go into m_campos, so mostra() refills them at once from
 * estado().estabelecimento. mostra() also clamps that index, sets the fixed labels and enables the
 * paging buttons. "Anterior" and "Próximo" move the shared index, which the selection window's
 * grid follows on return. "Empregados" opens the link window through abre().
 */
#include "ufmConsulta03.h"
#include "ufmConsulta04.h"

#include "reports/udmRaveRelatorios.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kova {

TfmConsulta03::TfmConsulta03(EstadoConsulta &estado, QWidget *parent)
    : JanelaConsulta(estado, QStringLiteral("Consulta Estabelecimento"), parent)
{
    setObjectName(QStringLiteral("fmConsulta03"));
    auto *raiz = new QVBoxLayout(this);
    // These labels start empty; mostra() sets their texts from the record.
    auto textoFixo = [this](const char *nome) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    auto *topo = new QGridLayout;
    // Three columns. CNPJ, Prefixo and Telefone fill row 0, and Razão Social (width 3) takes row
    // 1. Then the two PAT counts and "Serviço próprio" fill row 2, the next three row 3, and the
    // last two row 4.
    FormularioConsulta f(this, topo, 3);
    const QList<DefinicaoCampo> cabecalho = {
        {"CNPJ/CEI", "edInscricao", 1, [](const QSqlRecord &r) {
             return InscricaoConsulta(CampoConsulta(r, "CoCgcCeiEstabelecimento"), CampoConsulta(r, "InInscrEstabelecimento"));
         }},
        {"Prefixo", "edPrefixo", 1, Simples("NuPrefixoEstabelecimento")},
        {"Telefone", "edTelefone", 1, [](const QSqlRecord &r) {
             return TelefoneConsulta(CampoConsulta(r, "NuDDD"), CampoConsulta(r, "NuTelefone"));
         }},
        {"Razão Social", "edRazao", 3, Simples("NoRazaoEstabelecimento")},
        {"PAT: vínculos até 5 SM", "edPatMenor5", 1, Exibido("NuVinculoPatMenor5")},
        {"PAT: vínculos acima de 5 SM", "edPatMaior5", 1, Exibido("NuVinculoPatMaior5")},
        {"Serviço próprio", "edServicoProprio", 1, Exibido("PoServicoProprio")},
        {"Administração de cozinha", "edAdmCozinha", 1, Exibido("PoAdmCozinha")},
        {"Refeição-convênio", "edRefeicaoConvenio", 1, Exibido("PoRefeicaoConvenio")},
        {"Refeição transportada", "edRefeicaoTransportadora", 1, Exibido("PoRefeicaoTransportadora")},
        {"Cesta de alimentos", "edCestaAlimento", 1, Exibido("PoCestaAlimento")},
        {"Alimentação-convênio", "edAlimentacaoConvenio", 1, Exibido("PoAlimentacaoConvenio")},
    };
    // The header fields join m_campos first, and the tab fields are appended later, so one
    // MostraCampos call fills every field.
    AdicionaCampos(f, cabecalho, m_campos);
    raiz->addLayout(topo);
    auto *fixos = new QHBoxLayout;
    m_tipoKova = textoFixo("lbTipoKova");
    m_ano = textoFixo("lbAnoDeclaracao");
    m_porte = textoFixo("lbPorte");
    m_encerramento = textoFixo("lbEncerramento");
    m_pat = textoFixo("lbPat");
    // Laid out in a different order from their creation: the year label comes first.
    for (QLabel *l : {m_ano, m_tipoKova, m_porte, m_pat, m_encerramento}) fixos->addWidget(l);
    fixos->addStretch(1);
    raiz->addLayout(fixos);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("pcPaginas"));
    // Each tab gets its own widget, grid and form builder. Its fields are appended to the same
    // m_campos as the header.
    auto pagina = [this](const QString &titulo, const QList<DefinicaoCampo> &defs) {
        auto *w = new QWidget(m_paginas);
        auto *g = new QGridLayout(w);
        FormularioConsulta fp(w, g, 2);
        AdicionaCampos(fp, defs, m_campos);
        // An empty stretching row below the last field keeps the fields at the top of the tab
        // instead of spread over its height.
        g->setRowStretch(g->rowCount(), 1);
        m_paginas->addTab(w, titulo);
    };
    pagina(QStringLiteral("Dados do Estabelecimento"),
           {{"Logradouro", "edLogradouro", 2, Simples("EdEstabelecimento")},
            {"Número", "edNumero", 1, Exibido("NuEnderecoEstabelecimento")},
            {"Complemento", "edComplemento", 1, Simples("TxComplemEstabelecimento")},
            {"Bairro", "edBairro", 1, Simples("NoBairroEstabelecimento")},
            {"CEP", "edCep", 1, Exibido("CoCepEstabelecimento")},
            {"Município", "edCodMunicipio", 1, Exibido("CoMunicipio")},
            {"Nome do município", "edMunicipio", 1, Simples("NoMunicEstabelecimento")},
            {"UF", "edUf", 1, Simples("SgUf")},
            {"E-mail", "edEmail", 1, Simples("TxEmailEstabelecimento")},
            {"CNAE", "edCnae", 2, [](const QSqlRecord &r) { return CnaeConsulta(CampoConsulta(r, "CoCnae2")); }},
            {"Natureza jurídica", "edNatureza", 2,
             [](const QSqlRecord &r) { return NaturezaJuridicaConsulta(CampoConsulta(r, "CoNaturezaJuridica")); }},
            {"Proprietários", "edProprietarios", 1,
             [](const QSqlRecord &r) { return ExibeInteiro(CampoConsulta(r, "NuProprietEstabelecimento")); }},
            {"Mês data-base", "edDataBase", 1, [](const QSqlRecord &r) {
                 // An empty month shows as empty text and is not passed to NomeMes.
                 const QString m = CampoConsulta(r, "MeDataBase");
                 return m.isEmpty() ? QString() : NomeMes(m);
             }},
            {"CEI vinculado", "edCeiVinculado", 1, Exibido("CoCgcVinculado")},
            {"Vínculos", "edVinculos", 1, Exibido("NuVinculosEstabelecimento")},
            {"Centralizada", "edCentralizada", 1, SimNao("InCentralizada")},
            {"CNPJ centralizador", "edCnpjCentralizada", 1, Exibido("CoCNPJCentralizada")}});
    pagina(QStringLiteral("Informações Sindicais"),
           {{"Sindicalizada", "edSindicalizada", 2, SimNao("InSindicalizada")},
            {"CNPJ contribuição associativa", "edCnpjAssociativa", 1, Exibido("CoCNPJAssociativa")},
            {"Valor", "edValorAssociativa", 1, Exibido("VaGlobalAssociativa")},
            {"CNPJ contribuição sindical", "edCnpjSindical", 1, Exibido("CoCNPJSindical")},
            {"Valor", "edValorSindical", 1, Exibido("VaGlobalSindical")},
            {"CNPJ contribuição assistencial", "edCnpjAssistencial", 1, Exibido("CoCNPJAssistencial")},
            {"Valor", "edValorAssistencial", 1, Exibido("VaGlobalAssistencial")},
            {"CNPJ contribuição confederativa", "edCnpjConfederativa", 1, Exibido("CoCNPJConfederativa")},
            {"Valor", "edValorConfederativa", 1, Exibido("VaGlobalConfederativa")}});
    raiz->addWidget(m_paginas, 1);

    auto *botoes = new QHBoxLayout;
    m_anterior = botao(QStringLiteral("< &Anterior"), "bbAnterior");
    m_proximo = botao(QStringLiteral("&Próximo >"), "bbProximo");
    m_empregados = botao(QStringLiteral("&Empregados"), "bbEmpregados");
    QPushButton *voltar = botao(QStringLiteral("&Voltar"), "bbVoltar");
    QPushButton *fechar = botao(QStringLiteral("&Fechar"), "bbFechar");
    for (QPushButton *b : {m_anterior, m_proximo, m_empregados, voltar, fechar}) botoes->addWidget(b);
    // The stretch goes after "Anterior" and "Próximo", so "Empregados", "Voltar" and "Fechar" sit
    // on the right.
    botoes->insertStretch(2, 1);
    raiz->addLayout(botoes);
    connect(m_anterior, &QPushButton::clicked, this, [this] {
        // mostra() clamps the index and recomputes which paging buttons are enabled, so a step
        // never lands outside the list.
        --this->estado().estabelecimento;
        mostra();
    });
    connect(m_proximo, &QPushButton::clicked, this, [this] {
        ++this->estado().estabelecimento;
        mostra();
    });
    connect(m_empregados, &QPushButton::clicked, this, &TfmConsulta03::empregados);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(fechar, &QPushButton::clicked, this, [this] { fecharTudo(); });
    // The first fill uses the index chosen in the selection window.
    mostra();
    resize(760, 560);
}

void TfmConsulta03::mostra()
{
    EstadoConsulta &e = estado();
    // Clamped to the list: with 5 establishments, 7 becomes 4 and -1 becomes 0. The clamped value
    // is written back, so the selection window sees it.
    e.estabelecimento = qBound(0, e.estabelecimento, int(e.estabelecimentos.size()) - 1);
    // value() copies the record and returns an empty record for an index outside the list.
    const QSqlRecord r = e.estabelecimentos.value(e.estabelecimento);
    MostraCampos(m_campos, r);
    m_tipoKova->setText(TextoTipoKova(CampoConsulta(r, "InKovaNegEstabelecimento")));
    // The year label takes the anticipation flag from the responsible record and the year from the
    // establishment.
    m_ano->setText(TextoAnoDeclaracao(e.responsavel.value(QStringLiteral("InAntecipacao")).toBool(), CampoConsulta(r, "AnBase")));
    m_porte->setText(TextoPorte(CampoConsulta(r, "InPorte"), CampoConsulta(r, "InOptanteSimples")));
    m_encerramento->setText(TextoEncerramento(CampoConsulta(r, "InEncerramentoAtividade"), CampoConsulta(r, "DaEncerramentoAtividade")));
    m_pat->setText(TextoPat(CampoConsulta(r, "InParticipaPAT")));
    // The paging buttons are disabled at the ends: "Anterior" at index 0, "Próximo" at the last
    // index.
    m_anterior->setEnabled(e.estabelecimento > 0);
    m_proximo->setEnabled(e.estabelecimento < e.estabelecimentos.size() - 1);
    // Goes back to the first tab each time another establishment is shown.
    m_paginas->setCurrentIndex(0);
}

void TfmConsulta03::empregados()
{
    // The link window is on this slot's stack. If the chain was closed there, abre() rejects this
    // window as well.
    TfmConsulta04 janela(estado(), this);
    abre(janela);
}

}  // namespace kova
