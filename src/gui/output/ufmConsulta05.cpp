/*
 * Shows one link's full row: a registration group on top and four tab pages below, with
 * Anterior/Próximo stepping through the key list held in EstadoConsulta. Each field is a
 * DefinicaoCampo whose function turns the link's QSqlRecord into the shown text. AdicionaCampos
 * builds the field widgets and appends them to m_campos, for the group and for every page. mostra
 * reads the row at estado().vinculo and fills all collected fields in one MostraCampos call. The
 * helpers in the anonymous namespace build such functions for reference-table codes, leave
 * reasons, the occupation and integer counts. The index shared with the list window is what that
 * window reselects when this one closes.
 */
#include "ufmConsulta05.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "reports/udmRaveRelatorios.h"
#include "rules/TabelasReferencia.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kova {

namespace {

// "code - description" of a reference table.
TextoMostrado comDescricao(const char *campo, Referencia tabela)
{
    // The function keeps the campo pointer, not a copy, so it relies on the name living as long as
    // the field does; every call here passes a literal.
    return [campo, tabela](const QSqlRecord &r) {
        const QString c = CampoConsulta(r, campo);
        // An empty code shows nothing instead of being looked up.
        if (c.isEmpty()) return c;
        const QString nome = TabelasReferencia::atual().nome(tabela, c).trimmed();
        // A code missing from the table shows alone. Example: code "05" with name X in the table
        // gives "05 - X"; absent, it gives "05".
        return nome.isEmpty() ? c : c + QStringLiteral(" - ") + nome;
    };
}

// A leave not taken ("00" in the file) shows nothing.
TextoMostrado afastamento(const char *campo)
{
    return [campo](const QSqlRecord &r) {
        const QString c = CampoConsulta(r, campo).trimmed();
        // An empty field or "00" yields an empty text; any other code goes through comDescricao
        // with the leave table.
        return c.isEmpty() || c == u"00" ? QString() : comDescricao(campo, Referencia::Afastamento)(r);
    };
}

TextoMostrado ocupacao()
{
    return [](const QSqlRecord &r) {
        const QString c = CampoConsulta(r, "CoCbo");
        // o is null when the CBO is not in the table; then only the masked code is shown.
        const Ocupacao *o = TabelasReferencia::atual().ocupacao(c);
        const QString mostrado = ExibicaoCampos().exibe(QStringLiteral("CoCbo"), c);   // with its mask, "4221-05"
        return o ? mostrado + QStringLiteral(" - ") + o->nome.trimmed() : mostrado;
    };
}

TextoMostrado inteiro(const char *campo)
{
    return [campo](const QSqlRecord &r) { return ExibeInteiro(CampoConsulta(r, campo)); };
}

// Each row holds the month's label, its value field and its hours field. Both field names also
// serve as the object names of the widgets built from them.
const char *const kMeses[12][3] = {
    {"Janeiro", "VaJaneiroEmpregado", "HoTrabalhadasJaneiro"},       {"Fevereiro", "VaFevereiroEmpregado", "HoTrabalhadasFevereiro"},
    {"Março", "VaMarcoEmpregado", "HoTrabalhadasMarco"},             {"Abril", "VaAbrilEmpregado", "HoTrabalhadasAbril"},
    {"Maio", "VaMaioEmpregado", "HoTrabalhadasMaio"},                {"Junho", "VaJunhoEmpregado", "HoTrabalhadasJunho"},
    {"Julho", "VaJulhoEmpregado", "HoTrabalhadasJulho"},             {"Agosto", "VaAgostoEmpregado", "HoTrabalhadasAgosto"},
    {"Setembro", "VaSetembroEmpregado", "HoTrabalhadasSetembro"},    {"Outubro", "VaOutubroEmpregado", "HoTrabalhadasOutubro"},
    {"Novembro", "VaNovembroEmpregado", "HoTrabalhadasNovembro"},    {"Dezembro", "VaDezembroEmpregado", "HoTrabalhadasDezembro"},
};

}  // namespace

TfmConsulta05::TfmConsulta05(EstadoConsulta &estado, QWidget *parent)
    : JanelaConsulta(estado, QStringLiteral("Consulta Empregados/Servidores"), parent)
{
    setObjectName(QStringLiteral("fmConsulta05"));
    auto *raiz = new QVBoxLayout(this);
    auto *cadastrais = new QGroupBox(QStringLiteral("Dados Cadastrais"), this);
    auto *gc = new QGridLayout(cadastrais);
    FormularioConsulta fc(cadastrais, gc, 3);
    AdicionaCampos(fc,
                   {{"PIS/PASEP", "edPis", 1, Exibido("CoPisPasepEmpregado")},
                    {"Nome", "edNome", 2, Simples("NoEmpregado")},
                    {"Nascimento", "edNascimento", 1, Exibido("DaNascimentoEmpregado")},
                    {"Sexo", "edSexo", 1, [](const QSqlRecord &r) {
                         // "1" and "2" are spelled out; any other value, including empty, is shown
                         // as it is.
                         const QString s = CampoConsulta(r, "InSexo");
                         return s == u"1" ? QStringLiteral("Masculino") : s == u"2" ? QStringLiteral("Feminino") : s;
                     }},
                    {"Raça/cor", "edRaca", 1, comDescricao("CoTipoRaca", Referencia::Raca)},
                    {"Nacionalidade", "edNacionalidade", 2, comDescricao("CoNacionalidade", Referencia::Nacionalidade)},
                    {"Ano de chegada", "edAnoChegada", 1, inteiro("AnChegadaEmpregado")},
                    {"Grau de instrução", "edInstrucao", 2, comDescricao("CoInstrucao", Referencia::Instrucao)},
                    {"CPF", "edCpf", 1, Exibido("CoCpfEmpregado")},
                    {"CTPS", "edCtps", 1, Simples("NuCartTrabEmpregado")},
                    {"Série", "edSerie", 1, Simples("SeCartTrabEmpregado")},
                    {"Deficiência", "edDeficiencia", 1, [](const QSqlRecord &r) {
                         // When the flag is not "1", the code is not read and the field shows
                         // "Não". With the flag set, a code unknown to the table still shows
                         // "Sim".
                         if (CampoConsulta(r, "InDeficienteFisico") != u"1") return QStringLiteral("Não");
                         const QString c = CampoConsulta(r, "CoDeficienteFisico");
                         const QString n = TabelasReferencia::atual().nome(Referencia::Deficiencia, c).trimmed();
                         return n.isEmpty() ? QStringLiteral("Sim") : QStringLiteral("Sim - ") + n;
                     }}},
                   m_campos);
    raiz->addWidget(cadastrais);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("pcPaginas"));
    // Every page appends to the same m_campos, so the single MostraCampos in mostra fills the
    // group and all tabs.
    auto pagina = [this](const QString &titulo, const QList<DefinicaoCampo> &defs, int colunas) {
        auto *w = new QWidget(m_paginas);
        auto *g = new QGridLayout(w);
        FormularioConsulta fp(w, g, colunas);
        AdicionaCampos(fp, defs, m_campos);
        // The stretch row after the last field keeps the fields at the top of a tall page.
        g->setRowStretch(g->rowCount(), 1);
        m_paginas->addTab(w, titulo);
    };
    pagina(QStringLiteral("Vínculo Empregatício"),
           {{"Admissão", "edAdmissao", 1, Exibido("DaAdmissaoEmpregado")},
            {"Tipo de admissão", "edTipoAdmissao", 1, comDescricao("CoTipoAdmissao", Referencia::TipoAdmissao)},
            {"Ocupação (CBO)", "edCbo", 2, ocupacao()},
            {"Vínculo", "edVinculo", 2, comDescricao("CoVinculo", Referencia::TipoVinculo)},
            {"Município de trabalho", "edMunicipioTrabalho", 1, Exibido("CoMunicipioTrabalho")},
            {"Horas semanais", "edHorasSemanais", 1, inteiro("HoSemanaisEmpregado")},
            {"Salário contratual", "edSalario", 1, Exibido("VaSalContratualEmpregado")},
            {"Tipo de salário", "edTipoSalario", 1, comDescricao("CoTipoSalarioContratual", Referencia::TipoSalario)},
            {"Desligamento", "edCausaDesligamento", 1, [](const QSqlRecord &r) {
                 // Empty or "00" means no dismissal and shows nothing. The code is not trimmed
                 // here, unlike in afastamento.
                 const QString c = CampoConsulta(r, "CoCausaDesligamento");
                 if (c.isEmpty() || c == u"00") return QString();
                 return comDescricao("CoCausaDesligamento", Referencia::CausaDesligamento)(r);
             }},
            {"Data do desligamento", "edDataDesligamento", 1, Exibido("DaDesligamentoEmpregado")},
            {"Aviso prévio indenizado", "edAvisoPrevio", 1, Exibido("VaAvisoPrevioEmpregado")},
            {"Alvará judicial", "edAlvara", 1, SimNao("InAlvaraEmpregado")},
            {"Uso da empresa", "edUsoEmpresa", 2, Simples("TxUsoEmpregado")}},
           2);
    pagina(QStringLiteral("Afastamento"),
           {{"1º motivo", "edMotivo1", 1, afastamento("CoMotivoPrimAfas")},
            {"Início", "edInicio1", 1, Exibido("DaInicioprimeiroAfas")},
            {"Fim", "edFim1", 1, Exibido("DaFinalPrimeiroAfas")},
            {"2º motivo", "edMotivo2", 1, afastamento("CoMotivoSeguAfas")},
            {"Início", "edInicio2", 1, Exibido("DaInicioSegundoAfas")},
            {"Fim", "edFim2", 1, Exibido("DaFinalSegundoAfas")},
            {"3º motivo", "edMotivo3", 1, afastamento("CoMotivoTercAfas")},
            {"Início", "edInicio3", 1, Exibido("DaInicioTerceiroAfas")},
            {"Fim", "edFim3", 1, Exibido("DaFinalTerceiroAfas")},
            {"Dias de afastamento", "edDiasAfastamento", 1, inteiro("QtDiasAfas")}},
           3);
    pagina(QStringLiteral("Informações Sindicais"),
           {{"Sindicalizado", "edSindicalizado", 2, SimNao("InSindicalizadoVinculo")},
            {"CNPJ contribuição sindical", "edCnpjSindical", 1, Exibido("CoCNPJSindical")},
            {"Valor", "edValorSindical", 1, Exibido("VaGlobalSindical")},
            {"CNPJ associativa (1ª)", "edCnpjAssociativa1", 1, Exibido("CoCNPJPrimAssociativa")},
            {"Valor", "edValorAssociativa1", 1, Exibido("VaGlobalPrimAssociativa")},
            {"CNPJ associativa (2ª)", "edCnpjAssociativa2", 1, Exibido("CoCNPJSegAssociativa")},
            {"Valor", "edValorAssociativa2", 1, Exibido("VaGlobalSegAssociativa")},
            {"CNPJ assistencial", "edCnpjAssistencial", 1, Exibido("CoCNPJAssistencial")},
            {"Valor", "edValorAssistencial", 1, Exibido("VaGlobalAssistencial")},
            {"CNPJ confederativa", "edCnpjConfederativa", 1, Exibido("CoCNPJConfederativa")},
            {"Valor", "edValorConfederativa", 1, Exibido("VaGlobalConfederativa")}},
           2);
    QList<DefinicaoCampo> meses;
    // Builds, in order, the value and then the hours for each month, January first, before the
    // annual entries below.
    for (const auto &m : kMeses) {
        meses.append({m[0], m[1], 1, Exibido(m[1])});
        meses.append({"Horas", m[2], 1, inteiro(m[2])});
    }
    meses += {{"13º adiantamento", "edAdiantamento13", 1, Exibido("Va13AdiantamentoEmpregado")},
              {"Mês", "edMesAdiantamento13", 1, Simples("Me13AdiantamentoEmpregado")},
              {"13º parcela final", "edFinal13", 1, Exibido("Va13ParcelaFinalEmpregado")},
              {"Mês", "edMesFinal13", 1, Simples("Me13ParcelaFinalEmpregado")},
              {"Férias indenizadas", "edFerias", 1, Exibido("VaGlobalFerias")},
              {"Multa rescisória", "edMultas", 1, Exibido("VaGlobalMultas")},
              {"Banco de horas", "edBancoHoras", 1, Exibido("VaGlobalBcoHoras")},
              {"Meses", "edMesesBancoHoras", 1, inteiro("QtCompBcoHoras")},
              {"Dissídio coletivo", "edDissidio", 1, Exibido("VaGlobalDissidio")},
              {"Meses", "edMesesDissidio", 1, inteiro("QtCompDissidio")},
              {"Outras gratificações", "edGratificacoes", 1, Exibido("VaGlobalGratificacoes")},
              {"Meses", "edMesesGratificacoes", 1, inteiro("QtCompGratificacoes")}};
    pagina(QStringLiteral("Remunerações Mensais"), meses, 4);
    raiz->addWidget(m_paginas, 1);

    auto *botoes = new QHBoxLayout;
    m_anterior = botao(QStringLiteral("< &Anterior"), "bbAnterior");
    m_proximo = botao(QStringLiteral("&Próximo >"), "bbProximo");
    QPushButton *voltar = botao(QStringLiteral("&Voltar"), "bbVoltar");
    QPushButton *fechar = botao(QStringLiteral("&Fechar"), "bbFechar");
    botoes->addWidget(m_anterior);
    botoes->addWidget(m_proximo);
    botoes->addStretch(1);
    botoes->addWidget(voltar);
    botoes->addWidget(fechar);
    raiz->addLayout(botoes);
    // The step needs no bound check here: mostra clamps the index, and the button is disabled on
    // the first link.
    connect(m_anterior, &QPushButton::clicked, this, [this] {
        --this->estado().vinculo;
        mostra();
    });
    connect(m_proximo, &QPushButton::clicked, this, [this] {
        ++this->estado().vinculo;
        mostra();
    });
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(fechar, &QPushButton::clicked, this, [this] { fecharTudo(); });
    // Shows the link the list window put in estado().vinculo.
    mostra();
    resize(800, 600);
}

void TfmConsulta05::mostra()
{
    EstadoConsulta &e = estado();
    // Clamps to the key list. With 10 links and an index of 12 it becomes 9; with no links
    // qBound(0, v, -1) gives 0, and an empty record is shown.
    e.vinculo = qBound(0, e.vinculo, int(e.vinculos.size()) - 1);
    // The link's whole row, read as it is shown.
    MostraCampos(m_campos, e.vinculos.isEmpty() ? QSqlRecord() : VinculoConsultado(sessao(), e.vinculos.at(e.vinculo)));
    // With no links both tests fail (0 > 0 and 0 < -1), so both buttons are disabled.
    m_anterior->setEnabled(e.vinculo > 0);
    m_proximo->setEnabled(e.vinculo < e.vinculos.size() - 1);
    // Each link shown, including after a step, starts on the first tab.
    m_paginas->setCurrentIndex(0);
}

}  // namespace kova
