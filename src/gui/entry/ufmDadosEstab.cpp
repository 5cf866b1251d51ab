/*
 * Builds and drives the establishment entry window: a header with the inscription, name and
 * declaration type, then five tab pages of address, economic, PAT and union fields. Each edit or
 * radio group is tied to a field of the record m_reg through m_edits or m_grupos. Most field
 * checks follow one pattern: leControles copies the edits into m_reg, a check runs on the record,
 * escreveControles writes back whatever the check changed, and aplica shows the result. abre must
 * run first, to take the desk lock and load the row. GravaEstabelecimento saves the row and
 * refreshes the link counts; entrega and reject set the flags the caller reads after closing, and
 * done clears the open mark and releases the lock.
 */
#include "ufmDadosEstab.h"

#include "navegacao/Navegacao.h"
#include "ufmSemEmpregados.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/Mensagens.h"
#include "entry/Contextos.h"
#include "entry/CriticaEstabelecimento.h"
#include "entry/RepositorioEstabelecimento.h"
#include "platform/Interlocutor.h"
#include "rules/Inscricoes.h"
#include "rules/RegrasInscricao.h"
#include "rules/TabelasReferencia.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kova {

namespace {
// Converts the Latin-1 literals used here for control and field names into QString.
inline QString L(const char *s) { return QString::fromLatin1(s); }
// Qt input masks: each '0' is a required digit, and ";_" shows blanks as underscores. kMascaraCnpj
// and kMascaraCei are punctuated display forms; kMascaraCei12 is the bare 12-digit form used while
// the linked CEI is being typed.
const QString kMascaraCnpj = QStringLiteral("00.000.000/0000-00;_");
const QString kMascaraCei = QStringLiteral("00-000-00.000-0/0;_");
const QString kMascaraCei12 = QStringLiteral("000000000000;_");

// Indices follow the addTab order in montaPaginas, 0 to 4. Pages 2 and 3 share one title, and
// PgEconomicasCont is the page holding grPAT. Reordering the tabs without changing this enum sends
// setCurrentIndex to the wrong page.
enum Pagina { PgCadastrais, PgEconomicas, PgEconomicasCont, PgPat, PgSindicais };

// NoFocus keeps the edit beside the button focused when the button is clicked, so the edit's exit
// check does not run on that click. ligaEventos finds the button again by this object name.
QToolButton *botaoSeletor(const char *nome, QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(L(nome));
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}
}  // namespace

// montaTela must create every control first, because registraDescricoes and ligaEventos look
// controls up by object name.
TfmDadosEstab::TfmDadosEstab(QWidget *parent) : JanelaEntrada(parent)
{
    setObjectName(QStringLiteral("fmDadosEstab"));
    setWindowTitle(QStringLiteral("PLKova - Informações Referentes ao Estabelecimento"));
    montaTela();
    registraDescricoes();
    ligaEventos();
    instalaFiltros();
    controlaPaginas(m_pcInformacoes);
    PermiteTrocaPagina = true;
}

// A null campo leaves the edit out of m_edits, so leControles and escreveControles never touch it.
// mdInscricao, edPrefixo, edTotalEmpreg and the description edits are set by hand elsewhere. An
// ajuda of 0 skips the help link.
EditCampo *TfmDadosEstab::novoEdit(const char *nome, const char *campo, int largura, int ajuda, QWidget *pai)
{
    auto *e = new EditCampo(L(nome), largura, pai);
    if (ajuda) defineAjuda(e, ajuda);
    if (campo) m_edits << Ligacao{e, L(campo)};
    return e;
}

// valores gives the code stored for each label in order. For example, choosing "CEI" in
// dbrTipoInscr stores "3" and choosing "CNPJ" stores "1". Every group is registered in m_grupos
// for escreveControles.
GrupoRadio *TfmDadosEstab::novoGrupo(const char *nome, const char *campo, const QString &titulo,
                                     const QStringList &rotulos, const QStringList &valores, int ajuda, QWidget *pai,
                                     int colunas)
{
    auto *g = new GrupoRadio(L(nome), titulo, rotulos, valores, colunas, pai);
    if (ajuda) defineAjuda(g, ajuda);
    m_grupos << qMakePair(g, L(campo));
    return g;
}

void TfmDadosEstab::montaTela()
{
    // Lays out a column of buttons on the left, and the header plus tab pages on the right with
    // all the stretch.
    auto *raiz = new QHBoxLayout(this);
    auto *barra = new QVBoxLayout;
    m_btOk = new QPushButton(QStringLiteral("&Ok"), this);
    m_btOk->setObjectName(QStringLiteral("BtOk"));
    m_btVinculos = new QPushButton(QStringLiteral("&Vinculos"), this);
    m_btVinculos->setObjectName(QStringLiteral("BtVinculos"));
    m_btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_btCancelar->setObjectName(QStringLiteral("BtCancelar"));
    for (QPushButton *b : {m_btOk, m_btVinculos, m_btCancelar}) {
        b->setMinimumWidth(90);
        barra->addWidget(b);
    }
    barra->addStretch();
    raiz->addLayout(barra);

    auto *direita = new QVBoxLayout;
    direita->addWidget(montaCabecalho());
    m_pcInformacoes = new QTabWidget(this);
    m_pcInformacoes->setObjectName(QStringLiteral("pcInformacoes"));
    m_pcInformacoes->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 4px; }"));
    montaPaginas();
    direita->addWidget(m_pcInformacoes, 1);
    raiz->addLayout(direita, 1);
    resize(990, 520);
}

QWidget *TfmDadosEstab::montaCabecalho()
{
    auto *cab = new QWidget(this);
    auto *g = new QGridLayout(cab);
    g->setContentsMargins(0, 0, 0, 0);
    m_paAnoBase = new QLabel(QStringLiteral("Ano-Base ") + QString::number(AnoBaseAtual), cab);
    m_paAnoBase->setObjectName(QStringLiteral("paAnoBase"));
    DestacaTitulo(m_paAnoBase);
    g->addWidget(m_paAnoBase, 0, 0, 1, 4);

    g->addWidget(novoGrupo("dbrTipoInscr", "InInscrEstabelecimento", QStringLiteral("Tipo de Inscrição"),
                           {QStringLiteral("CNPJ"), QStringLiteral("CEI")}, {QStringLiteral("1"), QStringLiteral("3")},
                           115, cab),
                 1, 0, 2, 1);
    // Inscription number and prefix are locked and unbound; carrega and pInscricao fill them from
    // the key and the record.
    auto *insc = novoEdit("mdInscricao", nullptr, 0, 28, cab);
    insc->trava(true);
    insc->setMinimumWidth(150);
    auto *pref = novoEdit("edPrefixo", nullptr, 2, 29, cab);
    pref->trava(true);
    pref->setMaximumWidth(36);
    auto *numero = new QHBoxLayout;
    numero->addWidget(new QLabel(QStringLiteral("Número"), cab));
    numero->addWidget(insc);
    numero->addWidget(new QLabel(QStringLiteral("Prefixo"), cab));
    numero->addWidget(pref);
    m_lblCeiVinc = new QLabel(QStringLiteral("CEI Vinculado"), cab);
    numero->addWidget(m_lblCeiVinc);
    // Starts with the bare 12-digit mask; carrega and the exit handler switch it to the punctuated
    // CEI mask once it holds a value.
    auto *cei = novoEdit("meCeiVinc", "CoCgcVinculado", 0, 30, cab);
    cei->defineMascara(kMascaraCei12);
    cei->setMinimumWidth(130);
    numero->addWidget(cei);
    numero->addStretch();
    g->addLayout(numero, 1, 1, 1, 3);
    auto *razao = novoEdit("deRazao", "NoRazaoEstabelecimento", 52, 117, cab);
    razao->maiusculas();
    auto *lr = new QHBoxLayout;
    lr->addWidget(new QLabel(QStringLiteral("Nome/Firma/Razão Social do Estabelecimento"), cab));
    lr->addWidget(razao, 1);
    g->addLayout(lr, 2, 1, 1, 3);

    g->addWidget(novoGrupo("dgTipoKova", "InKovaNegEstabelecimento", QStringLiteral("Tipo de Declaração"),
                           {QStringLiteral("Com Empregados"), QStringLiteral("Sem Empregados")},
                           {QStringLiteral("0"), QStringLiteral("1")}, 27, cab, 1),
                 3, 0, 2, 1);
    // Unbound total: carrega and GravaEstabelecimento set it from the link count, or to "0" when
    // the declaration is without employees.
    auto *total = novoEdit("edTotalEmpreg", nullptr, 0, 0, cab);
    total->trava(true);
    total->setFocusPolicy(Qt::NoFocus);
    total->setMaximumWidth(70);
    auto *uso = novoEdit("deUsoEmpresa", "TxUsoEstabelecimento", 12, 32, cab);
    uso->maiusculas();
    uso->setMaximumWidth(130);
    auto *l3 = new QHBoxLayout;
    l3->addWidget(new QLabel(QStringLiteral("Total Empregados"), cab));
    l3->addWidget(total);
    l3->addWidget(new QLabel(QStringLiteral("Para Uso da Empresa"), cab));
    l3->addWidget(uso);
    l3->addStretch();
    g->addLayout(l3, 3, 1, 1, 3);
    // The checkbox is neither in m_edits nor in m_grupos. Its click handler stores
    // InEncerramentoAtividade as "1" or "2" and enables the date edit.
    m_cbEncerramento = new QCheckBox(QStringLiteral("Encerrou as Atividades"), cab);
    m_cbEncerramento->setObjectName(QStringLiteral("cbEncerramento"));
    defineAjuda(m_cbEncerramento, 60);
    auto *data = novoEdit("deDataEncerramento", "DaEncerramentoAtividade", 0, 61, cab);
    data->defineMascara(QStringLiteral("00/00/0000;_"));
    data->setMaximumWidth(100);
    auto *l4 = new QHBoxLayout;
    l4->addWidget(m_cbEncerramento);
    l4->addWidget(new QLabel(QStringLiteral("Data de Encerramento"), cab));
    l4->addWidget(data);
    l4->addStretch();
    g->addLayout(l4, 4, 1, 1, 2);
    g->addWidget(novoGrupo("dgEmAtividade", "InAtividadeAnoBase", QStringLiteral("Em Atividade"),
                           {QStringLiteral("Sim"), QStringLiteral("Não")}, {QStringLiteral("1"), QStringLiteral("2")},
                           171, cab),
                 4, 3);
    g->setColumnStretch(2, 1);
    return cab;
}

void TfmDadosEstab::montaPaginas()
{
    // Informações Cadastrais
    auto *p1 = new QWidget;
    auto *f1 = new QGridLayout(p1);
    // Uses fromUtf8 because the labels carry accented letters.
    const auto rotulo = [](const char *t, QWidget *pai) { return new QLabel(QString::fromUtf8(t), pai); };
    auto *logr = novoEdit("deLogradouro", "EdEstabelecimento", 40, 35, p1);
    logr->maiusculas();
    f1->addWidget(rotulo("Logradouro", p1), 0, 0);
    f1->addWidget(logr, 0, 1, 1, 5);
    auto *num = novoEdit("deNumero", "NuEnderecoEstabelecimento", 6, 36, p1);
    num->setMaximumWidth(70);
    auto *compl_ = novoEdit("deComplemento", "TxComplemEstabelecimento", 21, 37, p1);
    compl_->maiusculas();
    f1->addWidget(rotulo("Número", p1), 1, 0);
    f1->addWidget(num, 1, 1);
    f1->addWidget(rotulo("Complemento", p1), 1, 2);
    f1->addWidget(compl_, 1, 3, 1, 3);
    auto *bairro = novoEdit("deBairro", "NoBairroEstabelecimento", 19, 38, p1);
    bairro->maiusculas();
    auto *cep = novoEdit("deCEP", "CoCepEstabelecimento", 0, 39, p1);
    cep->defineMascara(QStringLiteral("00000-000;_"));
    cep->setMaximumWidth(90);
    f1->addWidget(rotulo("Bairro", p1), 2, 0);
    f1->addWidget(bairro, 2, 1, 1, 3);
    f1->addWidget(rotulo("CEP", p1), 2, 4);
    f1->addWidget(cep, 2, 5);
    auto *mun = novoEdit("deMunicipio", "CoMunicipio", 0, 42, p1);
    mun->defineMascara(QStringLiteral("00-00000;_"));
    mun->setMaximumWidth(80);
    // The municipality name and UF are bound to record fields but locked, so the user cannot type
    // them. registraDescricoes derives both from the municipality code.
    auto *nomeMun = novoEdit("deNomeMunicipio", "NoMunicEstabelecimento", 0, 43, p1);
    auto *uf = novoEdit("deSiglaUF", "SgUf", 0, 44, p1);
    uf->setMaximumWidth(40);
    for (EditCampo *e : {nomeMun, uf}) {
        e->trava(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    auto *lm = new QHBoxLayout;
    lm->addWidget(mun);
    lm->addWidget(botaoSeletor("sbCodMunicipio", p1));
    lm->addWidget(nomeMun, 1);
    lm->addWidget(rotulo("UF", p1));
    lm->addWidget(uf);
    f1->addWidget(rotulo("Município", p1), 3, 0);
    f1->addLayout(lm, 3, 1, 1, 5);
    auto *ddd = novoEdit("deDDD", "NuDDD", 2, 45, p1);
    ddd->setMaximumWidth(40);
    auto *fone = novoEdit("deTelefone", "NuTelefone", 8, 45, p1);
    fone->setMaximumWidth(100);
    auto *lt = new QHBoxLayout;
    lt->addWidget(rotulo("DDD", p1));
    lt->addWidget(ddd);
    lt->addWidget(rotulo("Telefone", p1));
    lt->addWidget(fone);
    lt->addStretch();
    f1->addLayout(lt, 4, 0, 1, 6);
    auto *email = novoEdit("deEmail", "TxEmailEstabelecimento", 45, 40, p1);
    email->minusculas();
    f1->addWidget(rotulo("E-mail", p1), 5, 0);
    f1->addWidget(email, 5, 1, 1, 5);
    f1->setRowStretch(6, 1);
    f1->setColumnStretch(3, 1);
    m_pcInformacoes->addTab(p1, QStringLiteral("Informações Cadastrais"));

    // Informações Econômicas
    auto *p2 = new QWidget;
    auto *f2 = new QGridLayout(p2);
    auto *cnae = novoEdit("deCNAE", "CoCnae2", 0, 193, p2);
    cnae->defineMascara(QStringLiteral("00.00-0/00;_"));
    cnae->setMaximumWidth(100);
    auto *txCnae = novoEdit("edTxCNAE", nullptr, 0, 0, p2);
    auto *nat = novoEdit("deNatJuridica", "CoNaturezaJuridica", 0, 47, p2);
    nat->defineMascara(QStringLiteral("000-0;_"));
    nat->setMaximumWidth(100);
    auto *txNat = novoEdit("edTxNatJuridica", nullptr, 0, 0, p2);
    for (EditCampo *e : {txCnae, txNat}) {
        e->trava(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    f2->addWidget(rotulo("CNAE", p2), 0, 0);
    f2->addWidget(cnae, 0, 1);
    f2->addWidget(botaoSeletor("sbCNAE", p2), 0, 2);
    f2->addWidget(txCnae, 0, 3);
    f2->addWidget(rotulo("Natureza Jurídica", p2), 1, 0);
    f2->addWidget(nat, 1, 1);
    f2->addWidget(botaoSeletor("sbNatJuridica", p2), 1, 2);
    f2->addWidget(txNat, 1, 3);
    // The month of the base date is the last field of the page: leaving it moves on to the next page.
    auto *prop = novoEdit("deProprietarios", "NuProprietEstabelecimento", 2, 53, p2);
    prop->setMaximumWidth(40);
    auto *dataBase = novoEdit("deDataBase", "MeDataBase", 2, 54, p2);
    dataBase->setMaximumWidth(40);
    f2->addWidget(rotulo("Número de Proprietários", p2), 2, 0);
    f2->addWidget(prop, 2, 1);
    f2->addWidget(rotulo("Mês da Data-Base", p2), 3, 0);
    f2->addWidget(dataBase, 3, 1);
    f2->setColumnStretch(3, 1);
    f2->setRowStretch(4, 1);
    m_pcInformacoes->addTab(p2, QStringLiteral("Informações Econômicas"));

    // Informações Econômicas (Cont)
    auto *p3 = new QWidget;
    auto *f3 = new QVBoxLayout(p3);
    f3->addWidget(novoGrupo("dgPorte", "InPorte", QStringLiteral("Porte"),
                            {QStringLiteral("Microempresa"), QStringLiteral("Empresa de Pequeno Porte"),
                             QStringLiteral("Empresa/orgão não classificados nos ítens anteriores")},
                            {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 55, p3, 1));
    f3->addWidget(novoGrupo("dgOptanteSimples", "InOptanteSimples", QStringLiteral("Optante pelo Simples"),
                            {QStringLiteral("Sim"), QStringLiteral("Não")}, {QStringLiteral("1"), QStringLiteral("2")}, 56,
                            p3));
    // The buttons get names so that check results and perguntaPat can move focus to them;
    // GravaEstabelecimento compares c.foco with "rbPATSim".
    auto *pat = novoGrupo("grPAT", "InParticipaPAT", QStringLiteral("A empresa participa do PAT?"),
                          {QStringLiteral("Sim"), QStringLiteral("Não")}, {QStringLiteral("1"), QStringLiteral("2")}, 58, p3);
    pat->botao(0)->setObjectName(QStringLiteral("rbPATSim"));
    pat->botao(1)->setObjectName(QStringLiteral("rbPATNao"));
    f3->addWidget(pat);
    f3->addStretch();
    m_pcInformacoes->addTab(p3, QStringLiteral("Informações Econômicas (Cont)"));

    // Informações Econômicas (Cont): the PAT details
    auto *p4 = new QWidget;
    auto *l4 = new QVBoxLayout(p4);
    // The one container for all eight PAT edits, so enabling or disabling it switches them
    // together. carrega, saiPat, patNaoClick and perguntaPat enable it only when InParticipaPAT is
    // "1".
    m_paPAT = new QWidget(p4);
    m_paPAT->setObjectName(QStringLiteral("paPAT"));
    auto *f4 = new QFormLayout(m_paPAT);
    const char *pats[][3] = {
        {"dePATVincMaior5", "NuVinculoPatMaior5", "Vinculos > 5 SM"},
        {"dePATVincMenor5", "NuVinculoPatMenor5", "Vinculos <= 5 SM"},
        {"deServProprio", "PoServicoProprio", "Serviço próprio (%)"},
        {"deAdmCozinha", "PoAdmCozinha", "Administração de cozinhas (%)"},
        {"deRefeicaoTransportadora", "PoRefeicaoTransportadora", "Refeições transportadas (%)"},
        {"deRefeicaoConvenio", "PoRefeicaoConvenio", "Refeição-convênio (%)"},
        {"deCestaAlimento", "PoCestaAlimento", "Cesta de alimentos (%)"},
        {"deAlimentacaoConvenio", "PoAlimentacaoConvenio", "Alimentação-convênio (%)"},
    };
    // The bound 8 must match the rows of pats. The first two rows are link counts of width 6; the
    // six percentages have width 3.
    for (int i = 0; i < 8; ++i) {
        auto *e = novoEdit(pats[i][0], pats[i][1], i < 2 ? 6 : 3, 58, m_paPAT);
        e->setMaximumWidth(70);
        f4->addRow(QString::fromUtf8(pats[i][2]), e);
    }
    l4->addWidget(m_paPAT);
    l4->addStretch();
    m_pcInformacoes->addTab(p4, QStringLiteral("Informações Econômicas (Cont)"));

    // Informações Sindicais
    auto *p5 = new QWidget;
    auto *f5 = new QGridLayout(p5);
    f5->addWidget(novoGrupo("dbrCentralizada", "InCentralizada",
                            QStringLiteral("Contribuição sindical centralizada em outro estabelecimento?"),
                            {QStringLiteral("Sim"), QStringLiteral("Não")}, {QStringLiteral("1"), QStringLiteral("2")}, 125,
                            p5),
                  0, 0, 1, 2);
    auto *central = novoEdit("dbeCNPJCentralizada", "CoCNPJCentralizada", 0, 125, p5);
    central->defineMascara(kMascaraCnpj);
    central->setMaximumWidth(170);
    f5->addWidget(rotulo("CNPJ centralizador", p5), 0, 2);
    f5->addWidget(central, 0, 3);
    auto *sind = novoGrupo("dbrSindicato", "InSindicalizada", QStringLiteral("Empresa é filiada a sindicato?"),
                           {QStringLiteral("Sim"), QStringLiteral("Não")}, {QStringLiteral("1"), QStringLiteral("2")}, 200, p5);
    // Named so the union-membership buttons can be found by name and placed in the tab order
    // below.
    sind->botao(0)->setObjectName(QStringLiteral("rbSindicatoSim"));
    sind->botao(1)->setObjectName(QStringLiteral("rbSindicatoNao"));
    f5->addWidget(sind, 1, 0, 1, 2);
    f5->addWidget(rotulo("CNPJ da entidade", p5), 2, 1);
    f5->addWidget(rotulo("Valor", p5), 2, 2);
    const char *contrib[][5] = {
        {"Contribuição Sindical", "deSindical", "CoCNPJSindical", "deValorSindical", "VaGlobalSindical"},
        {"Contribuição Associativa", "deAssociativa", "CoCNPJAssociativa", "deValorAssociativa", "VaGlobalAssociativa"},
        {"Contribuição Assistencial", "deAssistencial", "CoCNPJAssistencial", "deValorAssistencial",
         "VaGlobalAssistencial"},
        {"Contribuição Confederativa", "deConfederativa", "CoCNPJConfederativa", "deValorConfederativa",
         "VaGlobalConfederativa"},
    };
    // Puts the four contributions in grid rows 3 to 6; the row stretch at 7 sits just below them.
    for (int i = 0; i < 4; ++i) {
        auto *cnpj = novoEdit(contrib[i][1], contrib[i][2], 0, 175, p5);
        cnpj->defineMascara(kMascaraCnpj);
        cnpj->setMaximumWidth(170);
        auto *valor = novoEdit(contrib[i][3], contrib[i][4], 13, 175, p5);
        valor->setAlignment(Qt::AlignRight);
        valor->setMaximumWidth(120);
        f5->addWidget(rotulo(contrib[i][0], p5), 3 + i, 0);
        f5->addWidget(cnpj, 3 + i, 1);
        f5->addWidget(valor, 3 + i, 2);
    }
    f5->setRowStretch(7, 1);
    f5->setColumnStretch(4, 1);
    m_pcInformacoes->addTab(p5, QStringLiteral("Informações Sindicais"));
    // Keyboard order: each contribution's CNPJ and value, the union membership after the union value.
    QWidget *ordem[] = {edit("dbeCNPJCentralizada"), edit("deSindical"),     edit("deValorSindical"),
                        sind->botao(0),              sind->botao(1),         edit("deAssociativa"),
                        edit("deValorAssociativa"),  edit("deAssistencial"), edit("deValorAssistencial"),
                        edit("deConfederativa"),     edit("deValorConfederativa")};
    // Chains each pair (i-1, i), which gives ten setTabOrder calls for the eleven widgets listed.
    for (size_t i = 1; i < std::size(ordem); ++i) setTabOrder(ordem[i - 1], ordem[i]);
}

void TfmDadosEstab::ligaEventos()
{
    // The Vinculos button saves through entrega(false) as well, so it goes through the same checks
    // as Ok.
    connect(m_btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(m_btVinculos, &QPushButton::clicked, this, [this] { entrega(false); });
    connect(m_btCancelar, &QPushButton::clicked, this, &TfmDadosEstab::reject);
    // Stores the new type before pInscricao runs, because the check reads the type from m_reg.
    connect(grupo(QStringLiteral("dbrTipoInscr")), &GrupoRadio::escolhido, this, [this](const QString &v) {
        m_reg.insert(QStringLiteral("InInscrEstabelecimento"), v);
        pInscricao();
    });
    connect(grupo(QStringLiteral("dgTipoKova")), &GrupoRadio::escolhido, this,
            [this](const QString &v) { tipoKovaClick(v); });
    // Generic storage for every other group. dbrTipoInscr is skipped because pInscricao may set
    // the type back to the other value, and a later generic slot would then overwrite that
    // reversal with the clicked value.
    for (const auto &[g, campo] : m_grupos) {
        if (g->objectName() == u"dbrTipoInscr") continue;   // stored by its own handler above
        const QString c = campo;
        connect(g, &GrupoRadio::escolhido, this, [this, c](const QString &v) { m_reg.insert(c, v); });
    }
    // Connected after the generic loop, and Qt calls slots in connection order, so InPorte is
    // already stored when AjustaOptanteSimples reads it.
    connect(grupo(QStringLiteral("dgPorte")), &GrupoRadio::escolhido, this, [this] { AjustaOptanteSimples(); });
    // Only "Não" acts on click, by clearing the PAT details; "Sim" is handled when the group is
    // left, in saiPat.
    connect(grupo(QStringLiteral("grPAT")), &GrupoRadio::escolhido, this, [this](const QString &v) {
        if (v == u"2") patNaoClick();
    });
    // Unchecking clears the date in both the edit and the record. MostraAnoBase runs afterwards
    // because the title is built from m_reg.
    connect(m_cbEncerramento, &QCheckBox::clicked, this, [this](bool marcado) {
        edit(QStringLiteral("deDataEncerramento"))->setEnabled(marcado);
        m_reg.insert(QStringLiteral("InEncerramentoAtividade"), marcado ? QStringLiteral("1") : QStringLiteral("2"));
        if (!marcado) {
            edit(QStringLiteral("deDataEncerramento"))->clear();
            m_reg.insert(QStringLiteral("DaEncerramentoAtividade"), QString());
        }
        MostraAnoBase();
    });
    connect(findChild<QToolButton *>(QStringLiteral("sbCodMunicipio")), &QToolButton::clicked, this,
            [this] { escolhe(Seletor::Municipio, "deMunicipio"); });
    connect(findChild<QToolButton *>(QStringLiteral("sbCNAE")), &QToolButton::clicked, this,
            [this] { escolhe(Seletor::Cnae, "deCNAE"); });
    connect(findChild<QToolButton *>(QStringLiteral("sbNatJuridica")), &QToolButton::clicked, this,
            [this] { escolhe(Seletor::NatJuridica, "deNatJuridica"); });

    // The bare 12-digit mask is used while typing. The punctuated mask comes back on exit only
    // when the check passed and a value is present, so an empty field keeps the bare form.
    EditCampo *cei = edit(QStringLiteral("meCeiVinc"));
    aoEntrar(cei, [cei] { cei->defineMascara(kMascaraCei12); });
    aoSair(cei, [this, cei] {
        if (saida(EstCeiVinculado) && !cei->valor().isEmpty()) cei->defineMascara(kMascaraCei);
    });
    // Passing the control name makes saida accept a blank field without checking it. deNumero is
    // handled below without a name, so a blank number is still checked.
    const std::pair<const char *, int> simples[] = {
        {"deRazao", EstRazao},         {"deUsoEmpresa", EstUso},    {"deLogradouro", EstLogradouro},
        {"deComplemento", EstComplemento}, {"deBairro", EstBairro}, {"deCEP", EstCep},
        {"deDDD", EstDdd},             {"deTelefone", EstTelefone}, {"deProprietarios", EstProprietarios},
    };
    for (const auto &[nome, n] : simples) {
        // Copies the bindings into plain locals so the lambda can capture them; structured
        // bindings cannot be captured before C++20.
        const int numero = n;
        const char *nomeControle = nome;
        aoSair(controle(L(nome)), [this, numero, nomeControle] { saida(numero, nomeControle); });
    }
    aoSair(edit(QStringLiteral("deNumero")), [this] { saida(EstNumero); });
    aoSair(edit(QStringLiteral("deDataEncerramento")), [this] { saiDataEncerramento(); });
    aoSair(edit(QStringLiteral("deMunicipio")), [this] { saiMunicipio(); });
    // A passing e-mail is the last field of the first page, so focus moves on to CNAE on the next
    // page.
    aoSair(edit(QStringLiteral("deEmail")), [this] {
        if (saida(EstEmail) && PodeCriticar()) foca(QStringLiteral("deCNAE"));
    });
    aoSair(edit(QStringLiteral("deCNAE")), [this] { saida(EstCnae, "deCNAE"); });
    aoSair(edit(QStringLiteral("deNatJuridica")), [this] { saida(EstNatureza, "deNatJuridica"); });
    aoSair(edit(QStringLiteral("deDataBase")), [this] {
        if (saida(EstDataBase, "deDataBase") && PodeCriticar()) foca(QStringLiteral("dgPorte"));
    });
    // When Optante Simples is disabled (porte "3"), focus skips straight to the PAT question.
    aoSair(grupo(QStringLiteral("dgPorte")), [this] {
        if (PodeCriticar() && !grupo(QStringLiteral("dgOptanteSimples"))->isEnabled()) foca(QStringLiteral("grPAT"));
    });
    aoSair(grupo(QStringLiteral("grPAT")), [this] { saiPat(); });
    // A blank count is not checked. The "more than 5" count gets its own field check; the other
    // count runs the establishment check EstQuantidadesPat, which covers the pair.
    for (const char *nome : {"dePATVincMaior5", "dePATVincMenor5"}) {
        const QString controle = L(nome);
        aoSair(edit(controle), [this, controle] {
            if (!PodeCriticar() || edit(controle)->valor().trimmed().isEmpty()) return;
            leControles();
            const Critica c = controle == u"dePATVincMaior5"
                                  ? CriticaQuantidadePatCampo(QStringLiteral("NuVinculoPatMaior5"), m_reg)
                                  : CriticaEstabelecimento(EstQuantidadesPat, m_reg, Momento::Saida);
            escreveControles();
            aplica(c);
        });
    }
    // The first five percentages are each checked alone when left non-blank. The sixth,
    // deAlimentacaoConvenio, checks the total instead.
    for (const char *nome : {"deServProprio", "deAdmCozinha", "deRefeicaoTransportadora", "deRefeicaoConvenio",
                             "deCestaAlimento"}) {
        EditCampo *e = edit(L(nome));
        aoSair(e, [this, e] {
            if (!PodeCriticar() || e->valor().trimmed().isEmpty()) return;
            leControles();
            // Finds the record field bound to this edit by scanning m_edits; for example,
            // deServProprio gives PoServicoProprio.
            const QString campo = [&] {
                for (const Ligacao &l : m_edits)
                    if (l.edit == e) return l.campo;
                return QString();
            }();
            const Critica c = CriticaPercentualPatCampo(campo, m_reg, Momento::Saida);
            escreveControles();
            aplica(c);
        });
    }
    // Runs even when the field is blank, because it checks the sum of all six percentages. When
    // the sum passes, focus moves to the union page.
    aoSair(edit(QStringLiteral("deAlimentacaoConvenio")), [this] {
        if (!PodeCriticar()) return;
        leControles();
        const Critica c = CriticaTotalPercentuaisPat(m_reg);
        escreveControles();
        if (aplica(c)) foca(QStringLiteral("dbrCentralizada"));
    });
    aoSair(grupo(QStringLiteral("dbrCentralizada")), [this] { saiCentralizada(); });
    aoSair(edit(QStringLiteral("dbeCNPJCentralizada")), [this] { saiCnpjCentralizada(); });
    // Leaving the group with no button chosen stores an empty code rather than keeping an older
    // one.
    aoSair(grupo(QStringLiteral("dbrSindicato")), [this] {
        if (grupo(QStringLiteral("dbrSindicato"))->valor().isEmpty()) m_reg.insert(QStringLiteral("InSindicalizada"), {});
    });
    aoSair(edit(QStringLiteral("deSindical")), [this] { saiCnpjEntidade(EstCnpjSindical, "deSindical", "CoCNPJSindical"); });
    aoSair(edit(QStringLiteral("deAssociativa")),
           [this] { saiCnpjEntidade(EstCnpjAssociativa, "deAssociativa", "CoCNPJAssociativa"); });
    aoSair(edit(QStringLiteral("deAssistencial")),
           [this] { saiCnpjEntidade(EstCnpjAssistencial, "deAssistencial", "CoCNPJAssistencial"); });
    aoSair(edit(QStringLiteral("deConfederativa")),
           [this] { saiCnpjEntidade(EstCnpjConfederativa, "deConfederativa", "CoCNPJConfederativa"); });
    const std::pair<const char *, int> valores[] = {{"deValorSindical", EstValorSindical},
                                                    {"deValorAssociativa", EstValorAssociativa},
                                                    {"deValorAssistencial", EstValorAssistencial},
                                                    {"deValorConfederativa", EstValorConfederativa}};
    // On entry the edit's text is passed through TiraPontos and then selected, so the user edits a
    // plain number. On exit the field check runs through saiValor.
    for (const auto &[nome, n] : valores) {
        EditCampo *e = edit(L(nome));
        aoEntrar(e, [e] {
            e->setText(TiraPontos(e->text()));
            e->selectAll();
        });
        const int numero = n;
        aoSair(e, [this, numero] { saiValor(numero); });
    }
}

// --- Record and controls ------------------------------------------------------------------

void TfmDadosEstab::leControles()
{
    // Copies only the edits. Radio groups and the encerramento checkbox reach m_reg through their
    // own click handlers.
    for (const Ligacao &l : m_edits) m_reg.insert(l.campo, l.edit->valor());
}

void TfmDadosEstab::escreveControles()
{
    // Writes only the values that differ, so edits whose field the check left alone are not reset.
    for (const Ligacao &l : m_edits)
        if (l.edit->valor() != m_reg.value(l.campo)) l.edit->defineValor(m_reg.value(l.campo));
    for (const auto &[g, campo] : m_grupos) {
        // While porte is "3", the record keeps InOptanteSimples "2" but the locked group shows
        // nothing. Writing it back here would select "Não" on the disabled group.
        if (!g->isEnabled() && g->objectName() == u"dgOptanteSimples") continue;   // cleared while locked
        if (g->valor() != m_reg.value(campo)) g->defineValor(m_reg.value(campo));
    }
}

void TfmDadosEstab::trava(const char *controle, bool travado) { edit(L(controle))->trava(travado); }

bool TfmDadosEstab::PodeCriticar() const
{
    // Lets pending focus events settle first, excluding user input, so the focus test sees where
    // the user just clicked. Checks are skipped when focus went to Cancelar or Vinculos, so a
    // wrong field does not block leaving the window.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return !focoEm({"BtCancelar", "BtVinculos"});
}

bool TfmDadosEstab::saida(int n, const char *controle)
{
    // Returns false when checks are skipped, and callers chain their next step on true. A named
    // control that is blank returns true without running the check, and m_reg is not written back
    // in that case.
    if (!PodeCriticar()) return false;
    leControles();
    if (controle && edit(L(controle)) && edit(L(controle))->valor().trimmed().isEmpty()) return true;
    const Critica c = CriticaEstabelecimento(n, m_reg, Momento::Saida);
    escreveControles();
    return aplica(c);
}

// --- Opening ------------------------------------------------------------------------------

bool TfmDadosEstab::abre(const ChaveEstabelecimento &chave, bool novoRegistro)
{
    m_chave = chave;
    m_novo = novoRegistro;
    // Clears only the edits. m_reg is replaced in carrega, or stays as it was when the row is not
    // found.
    for (const Ligacao &l : m_edits) l.edit->clear();
    RepositorioEstabelecimento repo(sessao());
    m_encontrado = repo.existe(chave);
    // The lock is taken only for an existing row. When it is refused, the row counts as not found
    // and abre returns false.
    if (m_encontrado) {
        // Another desk that has the establishment open keeps it: nothing is
        // edited here (the user is told which desk).
        m_trava.emplace(sessao(), QList<ChaveEstabelecimento>{chave});
        if (!m_trava->concedida()) {
            m_trava.reset();
            m_encontrado = false;
            return false;
        }
    }
    // A missing row still opens the window, with message "1006" shown. m_encontrado stays false,
    // so GravaEstabelecimento will refuse to save.
    if (!m_encontrado) {
        MostraMensagem(QStringLiteral("1006"));
    } else {
        if (!m_novo) AvisaOperacaoAberta(chave.anoBase, chave.inscricao, chave.prefixo);
        carrega();
    }
    // Runs on both paths, so the Optante Simples state always matches the porte in m_reg.
    AjustaOptanteSimples();
    return true;
}

void TfmDadosEstab::carrega()
{
    RepositorioEstabelecimento repo(sessao());
    // A row that cannot be read yields an empty record.
    m_reg = repo.le(m_chave).value_or(RegistroCampos{});
    FormaExibicaoEstabelecimento(m_reg);
    const ContagemVinculos n = repo.conta(m_chave);
    // The link counts are stored as zero-adjusted text of width 6 for links and 5 for foreigners,
    // in the form the checks expect.
    m_reg.insert(QStringLiteral("NuVinculosEstabelecimento"), AjustaZeros(QString::number(n.vinculos), 6));
    m_reg.insert(QStringLiteral("NuEstrangeirosEstabelec"), AjustaZeros(QString::number(n.estrangeiros), 5));
    escreveControles();

    const QString tipo = m_reg.value(QStringLiteral("InInscrEstabelecimento"));
    EditCampo *insc = edit(QStringLiteral("mdInscricao"));
    EditCampo *cei = edit(QStringLiteral("meCeiVinc"));
    const QString numero = m_reg.value(QStringLiteral("CoCgcCeiEstabelecimento"));
    // A CNPJ is shown whole. A CEI drops its first two characters, matching pInscricao, which pads
    // a 12-digit number to 14 with "00".
    insc->defineMascara(tipo == u"1" ? kMascaraCnpj : kMascaraCei);
    insc->setText(tipo == u"1" ? numero : numero.mid(2));
    // The linked CEI applies only to CNPJ establishments. For a CEI it is disabled and locked.
    cei->setEnabled(tipo == u"1");
    cei->trava(tipo != u"1");
    m_lblCeiVinc->setEnabled(tipo == u"1");
    if (!cei->valor().isEmpty()) cei->defineMascara(kMascaraCei);
    // The link windows read the inscription type from this shared context.
    ContextoVinculo().tipoInscricao = tipo;
    edit(QStringLiteral("edPrefixo"))->setText(m_chave.prefixo);

    // A declaration without employees shows a total of 0 even when link rows exist;
    // GravaEstabelecimento may later delete those rows.
    const bool semEmpregados = m_reg.value(QStringLiteral("InKovaNegEstabelecimento")) == u"1";
    edit(QStringLiteral("edTotalEmpreg"))->setText(semEmpregados ? QStringLiteral("0") : QString::number(n.vinculos));
    grupo(QStringLiteral("dgEmAtividade"))->setEnabled(true);
    grupo(QStringLiteral("dgOptanteSimples"))->setEnabled(true);
    m_paPAT->setEnabled(m_reg.value(QStringLiteral("InParticipaPAT")) == u"1");
    const bool encerrou = m_reg.value(QStringLiteral("InEncerramentoAtividade")) == u"1";
    m_cbEncerramento->setChecked(encerrou);
    edit(QStringLiteral("deDataEncerramento"))->setEnabled(encerrou);
    MostraAnoBase();
    aplicaTravasSindicais();
    // Marks the row with option "0"; done sets it back to an empty string when the window closes.
    repo.defineOpcaoAberta(m_chave, QStringLiteral("0"));
    m_pcInformacoes->setCurrentIndex(PgCadastrais);
}

// With Centralizada "2", the centralizing CNPJ is locked unless one is already stored. With "1",
// the union contribution's CNPJ and value are locked unless a union CNPJ is stored. For example,
// "1" with a blank CoCNPJSindical locks deSindical and deValorSindical. An empty choice leaves all
// three unlocked.
void TfmDadosEstab::aplicaTravasSindicais()
{
    const QString ind = m_reg.value(QStringLiteral("InCentralizada"));
    const bool sindical = !m_reg.value(QStringLiteral("CoCNPJSindical")).trimmed().isEmpty();
    const bool central = !m_reg.value(QStringLiteral("CoCNPJCentralizada")).trimmed().isEmpty();
    bool travaSindical = false, travaCentral = false;
    if (ind == u"2") travaCentral = !central;
    else if (ind == u"1") travaSindical = !sindical;
    trava("deSindical", travaSindical);
    trava("deValorSindical", travaSindical);
    trava("dbeCNPJCentralizada", travaCentral);
}

void TfmDadosEstab::showEvent(QShowEvent *e)
{
    JanelaEntrada::showEvent(e);
    // Only the first show resets the page and focus; later shows keep where the user was.
    if (!m_primeiraVez) return;
    m_primeiraVez = false;
    m_pcInformacoes->setCurrentIndex(PgCadastrais);
    edit(QStringLiteral("deLogradouro"))->setFocus(Qt::OtherFocusReason);
}

void TfmDadosEstab::registraDescricoes()
{
    // An empty code, or one that Zeros accepts, gets no description; otherwise the name comes from
    // the current reference table.
    const auto porTabela = [](Referencia tabela) {
        return [tabela](const QString &codigo) {
            return codigo.isEmpty() || Zeros(codigo) ? QString() : TabelasReferencia::atual().nome(tabela, codigo);
        };
    };
    descreve(edit(QStringLiteral("deCNAE")), edit(QStringLiteral("edTxCNAE")), porTabela(Referencia::Cnae));
    descreve(edit(QStringLiteral("deNatJuridica")), edit(QStringLiteral("edTxNatJuridica")),
             porTabela(Referencia::NaturezaJuridica));
    // The municipality code drives two descriptions: the name and the UF.
    descreve(edit(QStringLiteral("deMunicipio")), edit(QStringLiteral("deNomeMunicipio")), NomeMunicipioCodigo);
    descreve(edit(QStringLiteral("deMunicipio")), edit(QStringLiteral("deSiglaUF")), UfMunicipioCodigo);
}

// --- Field behaviour -----------------------------------------------------------------------

void TfmDadosEstab::pInscricao()
{
    // m_reg already holds the newly clicked type, set by the handler in ligaEventos.
    Critica c = CriticaEstabelecimento(EstInscricao, m_reg, Momento::Saida);
    EditCampo *cei = edit(QStringLiteral("meCeiVinc"));
    if (!c.ok()) {
        // A failure on the number itself also clears and disables the linked CEI.
        if (c.foco == u"mdInscricao") {
            cei->clear();
            cei->setEnabled(false);
        }
        aplica(c);
        if (c.foco.endsWith(u":outro")) {
            // Focusing the other type selects it again: the number keeps the type it has.
            GrupoRadio *tipo = grupo(QStringLiteral("dbrTipoInscr"));
            // Flips both the group and the record to the other code, so "1" becomes "3" and "3"
            // becomes "1". This runs after aplica has moved the focus.
            const QString outro = m_reg.value(QStringLiteral("InInscrEstabelecimento")) == u"1" ? QStringLiteral("3")
                                                                                                 : QStringLiteral("1");
            tipo->defineValor(outro);
            m_reg.insert(QStringLiteral("InInscrEstabelecimento"), outro);
        }
        return;
    }
    QString numero = m_reg.value(QStringLiteral("CoCgcCeiEstabelecimento")).trimmed();
    // A 12-digit CEI is padded to 14 characters, so "123456789012" becomes "00123456789012". It is
    // classified in that form.
    if (numero.size() == 12) numero = QStringLiteral("00") + numero;
    // The display is redrawn only when ClassificaInscricao returns "0050".
    if (ClassificaInscricao(numero) != u"0050") return;
    const bool cnpj = m_reg.value(QStringLiteral("InInscrEstabelecimento")) == u"1";
    EditCampo *insc = edit(QStringLiteral("mdInscricao"));
    insc->defineMascara(cnpj ? kMascaraCnpj : kMascaraCei);
    insc->setText(cnpj ? numero : numero.mid(2));
    cei->setEnabled(cnpj);
    cei->trava(!cnpj);
    m_lblCeiVinc->setEnabled(cnpj);
    // Switching to CEI empties the linked CEI in both the edit and the record.
    if (!cnpj) {
        cei->clear();
        m_reg.insert(QStringLiteral("CoCgcVinculado"), QString());
    }
}

void TfmDadosEstab::AjustaOptanteSimples()
{
    GrupoRadio *simples = grupo(QStringLiteral("dgOptanteSimples"));
    // Porte "3" forces InOptanteSimples "2" in the record, blanks the group and disables it.
    if (m_reg.value(QStringLiteral("InPorte")) == u"3") {
        m_reg.insert(QStringLiteral("InOptanteSimples"), QStringLiteral("2"));
        simples->defineValor({});
        simples->setEnabled(false);
    } else if (!simples->isEnabled()) {
        simples->setEnabled(true);
        simples->defineValor(QStringLiteral("2"));
        m_reg.insert(QStringLiteral("InOptanteSimples"), QStringLiteral("2"));
    }
}

void TfmDadosEstab::MostraAnoBase() { m_paAnoBase->setText(TituloAnoBase(m_reg)); }

void TfmDadosEstab::saiDataEncerramento()
{
    // A blank date skips the title update and the warning.
    if (!saida(EstEncerramento, "deDataEncerramento") || !PodeCriticar()) return;
    if (edit(QStringLiteral("deDataEncerramento"))->valor().isEmpty()) return;
    MostraAnoBase();
    // The warning is an OK-only box shown when EncerraAnoSeguinte holds for the record.
    if (EncerraAnoSeguinte(m_reg)) {
        Caixa c;
        c.icone = Icone::Aviso;
        c.titulo = QStringLiteral("Atenção");
        c.texto = TextoAvisoEncerramento();
        c.botoes = BotaoOk;
        c.padrao = BotaoOk;
        mostraCaixa(c);
    }
}

void TfmDadosEstab::saiMunicipio()
{
    leControles();
    // A blank code clears the name and UF without running the municipality check.
    if (m_reg.value(QStringLiteral("CoMunicipio")).trimmed().isEmpty()) {
        m_reg.insert(QStringLiteral("NoMunicEstabelecimento"), QString());
        m_reg.insert(QStringLiteral("SgUf"), QString());
        escreveControles();
        return;
    }
    saida(EstMunicipio);
}

void TfmDadosEstab::saiCnpjEntidade(int n, const char *controle, const char *campo)
{
    // Continues only when the CNPJ passed its check, is not blank and checks are still allowed.
    if (!saida(n, controle) || edit(L(controle))->valor().isEmpty() || !PodeCriticar()) return;
    // The associative contribution also runs the union-membership check, and stops here if that
    // check fails.
    if (n == EstCnpjAssociativa && !aplica(CriticaEstabelecimento(EstSindicalizada, m_reg, Momento::Saida))) return;
    QString pergunta;
    // When PerguntaEntidade supplies a question and the user declines it, focus returns to the
    // CNPJ edit to be corrected.
    if (PerguntaEntidade(L(campo), m_reg, &pergunta) && !confirma(pergunta, QStringLiteral("Confirmação"), BotaoSim))
        foca(L(controle));
}

void TfmDadosEstab::saiValor(int n)
{
    // After the union value passes, focus goes to the membership group, as in the tab order set in
    // montaPaginas.
    if (saida(n) && n == EstValorSindical && PodeCriticar()) foca(QStringLiteral("dbrSindicato"));
}

void TfmDadosEstab::saiPat()
{
    if (!PodeCriticar()) return;
    const QString v = grupo(QStringLiteral("grPAT"))->valor();
    // "Sim" opens the PAT details and starts at the first count. "Não" only moves on, because
    // patNaoClick already cleared the details when the button was clicked. No choice does nothing.
    if (v == u"1") {
        m_paPAT->setEnabled(true);
        m_reg.insert(QStringLiteral("InParticipaPAT"), v);
        foca(QStringLiteral("dePATVincMaior5"));
    } else if (v == u"2") {
        foca(QStringLiteral("dbrCentralizada"));
    }
}

void TfmDadosEstab::patNaoClick()
{
    m_paPAT->setEnabled(false);
    m_reg.insert(QStringLiteral("InParticipaPAT"), QStringLiteral("2"));
    // Blanks all eight PAT fields in the record; escreveControles then empties their edits.
    for (const char *campo : {"NuVinculoPatMaior5", "NuVinculoPatMenor5", "PoServicoProprio", "PoAdmCozinha",
                              "PoRefeicaoTransportadora", "PoRefeicaoConvenio", "PoCestaAlimento",
                              "PoAlimentacaoConvenio"})
        m_reg.insert(L(campo), QString());
    escreveControles();
}

void TfmDadosEstab::tipoKovaClick(const QString &valor)
{
    m_reg.insert(QStringLiteral("InKovaNegEstabelecimento"), valor);
    // "1" is the declaration without employees. It enables Em Atividade and reads the edits first,
    // so the message code from CodigoSemEmpregados reflects the current fields. Any other value
    // disables Em Atividade.
    if (valor == u"1") {
        grupo(QStringLiteral("dgEmAtividade"))->setEnabled(true);
        leControles();
        MostraMensagem(CodigoSemEmpregados(m_reg));
        TfmSemEmpregados::MostraSeLigado(this);
    } else {
        grupo(QStringLiteral("dgEmAtividade"))->setEnabled(false);
    }
    // Focus returns to the group on both paths.
    foca(QStringLiteral("dgTipoKova"));
}

void TfmDadosEstab::saiCentralizada()
{
    if (!PodeCriticar()) return;
    leControles();
    const QString v = grupo(QStringLiteral("dbrCentralizada"))->valor();
    EditCampo *central = edit(QStringLiteral("dbeCNPJCentralizada"));
    if (v == u"1") {
        // On failure, the message is shown and the centralizing CNPJ is cleared and locked before
        // focus moves to c.foco.
        const Critica c = CentralizadaSim(m_reg);
        if (!c.ok()) {
            MostraMensagem(c.codigo);
            central->clear();
            central->trava(true);
            foca(c.foco);
            return;
        }
        escreveControles();
        // Centralized: the centralizing CNPJ opens and the union contribution's CNPJ and value
        // lock, the reverse of the "2" branch.
        central->trava(false);
        trava("deSindical", true);
        trava("deValorSindical", true);
        if (m_reg.value(QStringLiteral("InInscrEstabelecimento")) == u"1") {
            // A CNPJ establishment gets its own first 8 characters as a prefill. Cursor position
            // 11 in "00.000.000/0000-00" is just after the slash, so typing continues with the
            // branch digits.
            if (central->valor().isEmpty()) central->setText(m_reg.value(QStringLiteral("CoCgcCeiEstabelecimento")).left(8));
            central->setFocus(Qt::OtherFocusReason);
            central->setCursorPosition(11);
        } else {
            central->setFocus(Qt::OtherFocusReason);
        }
    } else if (v == u"2") {
        // Not centralized: the centralizing CNPJ is emptied and locked, and the union contribution
        // reopens.
        central->clear();
        m_reg.insert(QStringLiteral("CoCNPJCentralizada"), QString());
        central->trava(true);
        trava("deSindical", false);
        trava("deValorSindical", false);
        foca(QStringLiteral("deSindical"));
    } else {
        // Nothing chosen: the centralizing CNPJ stays open and the record holds an empty code.
        central->trava(false);
        m_reg.insert(QStringLiteral("InCentralizada"), QString());
    }
}

void TfmDadosEstab::saiCnpjCentralizada()
{
    // After the centralizing CNPJ passes and is not blank, the centralization rule is checked as a
    // whole.
    if (!saida(EstCnpjCentralizada, "dbeCNPJCentralizada") || !PodeCriticar()) return;
    if (edit(QStringLiteral("dbeCNPJCentralizada"))->valor().isEmpty()) return;
    aplica(CriticaEstabelecimento(EstCentralizada, m_reg, Momento::Saida));
}

// --- Pickers ----------------------------------------------------------------------------------

void TfmDadosEstab::escolhe(Seletor seletor, const char *controle) { escolheCodigo(edit(L(controle)), seletor); }

// --- Save and leaving ------------------------------------------------------------------------

bool TfmDadosEstab::GravaEstabelecimento()
{
    // A row that was not found or not locked in abre is never saved.
    if (!m_encontrado) return false;
    leControles();
    const Critica c = CriticaGravacaoEstabelecimento(m_reg);
    escreveControles();
    // A PAT failure becomes a yes/no question instead of a plain message, and the save stops
    // either way.
    if (c.foco == u"rbPATSim" && !c.ok()) {
        perguntaPat(c);
        return false;
    }
    if (!aplica(c)) return false;
    RepositorioEstabelecimento repo(sessao());
    bool apagar = false;
    // Saving without employees while link rows exist needs a yes to message "1005", where No is
    // the default. Only "mrYes" goes on, and grava is then told to delete the links.
    if (m_reg.value(QStringLiteral("InKovaNegEstabelecimento")) == u"1" && repo.conta(m_chave).vinculos > 0) {
        if (MostraMensagem(QStringLiteral("1005"), BotaoNao) != u"mrYes") return false;
        apagar = true;
    }
    // grava returns the counts after the save, and any deletion; they refresh the record and the
    // total shown.
    const ContagemVinculos n = repo.grava(m_chave, FormaGravacaoEstabelecimento(m_reg), apagar);
    m_reg.insert(QStringLiteral("NuVinculosEstabelecimento"), AjustaZeros(QString::number(n.vinculos), 6));
    m_reg.insert(QStringLiteral("NuEstrangeirosEstabelec"), AjustaZeros(QString::number(n.estrangeiros), 5));
    edit(QStringLiteral("edTotalEmpreg"))->setText(QString::number(n.vinculos));
    return true;
}

void TfmDadosEstab::perguntaPat(const Critica &c)
{
    for (const QString &a : c.avisos) MostraMensagem(a);
    // Switches to the page holding grPAT and blocks page changes while the question is open.
    m_pcInformacoes->setCurrentIndex(PgEconomicasCont);
    MostraMensagem(c.codigo);
    PermiteTrocaPagina = false;
    GrupoRadio *pat = grupo(QStringLiteral("grPAT"));
    if (confirma(QStringLiteral("A empresa participa do PAT ?"), QStringLiteral("Confirmação"), BotaoSim)) {
        m_reg.insert(QStringLiteral("InParticipaPAT"), QStringLiteral("1"));
        pat->defineValor(QStringLiteral("1"));
        m_paPAT->setEnabled(true);
        foca(QStringLiteral("dePATVincMaior5"));
    } else {
        pat->defineValor(QStringLiteral("2"));
        patNaoClick();
        foca(QStringLiteral("rbPATNao"));
    }
}

void TfmDadosEstab::preencheContextos()
{
    // Reads the saved row rather than m_reg, so the contexts carry what was actually stored. A
    // missing row leaves them untouched.
    const auto linha = RepositorioEstabelecimento(sessao()).le(m_chave);
    if (!linha) return;
    DadosContextoEstabelecimento &e = ContextoEstabelecimento();
    e.anoBase = m_chave.anoBase;
    e.inscricao = m_chave.inscricao;
    e.prefixo = m_chave.prefixo;
    e.nome = linha->value(QStringLiteral("NoRazaoEstabelecimento"));
    e.tipoInscricao = linha->value(QStringLiteral("InInscrEstabelecimento"));
    e.encerraAnoSeguinte = EncerraAnoSeguinte(*linha);
    DadosContextoVinculo &v = ContextoVinculo();
    // Copies only the establishment part into the link context. Clearing the PIS makes the next
    // link window start a new link.
    static_cast<DadosContextoEstabelecimento &>(v) = e;
    v.pis.clear();
    v.admissao.clear();
}

void TfmDadosEstab::btOkClick()
{
    if (saidaRecusada()) return;   // the field left by the click refused
    // Stops when focus went to Cancelar or Vinculos.
    if (!PodeCriticar()) return;
    entrega(true);
}

void TfmDadosEstab::entrega(bool porOk)
{
    if (!GravaEstabelecimento()) return;
    // Links are handed over only when the declaration has employees.
    m_entregaVinculos = m_reg.value(QStringLiteral("InKovaNegEstabelecimento")) != u"1";
    // Saved without employees by Ok: back to the establishment browser (Vinculos closes only).
    m_voltaAoNavegador = !m_entregaVinculos && porOk;
    if (m_entregaVinculos) {
        preencheContextos();
        // ListaAnoBase is true only when the key's year is the current base year.
        ListaAnoBase() = m_chave.anoBase == QString::number(AnoBaseAtual);
    }
    done(Accepted);
}

void TfmDadosEstab::reject()
{
    // No is the default answer; declining returns focus to the name.
    if (!confirma(QStringLiteral("As informações não salvas serão perdidas. Deseja sair ?"), QStringLiteral("Confirmação"),
                  BotaoNao)) {
        foca(QStringLiteral("deRazao"));
        return;
    }
    RepositorioEstabelecimento repo(sessao());
    // A new row that was already created is deleted on cancel, and marked not found so done does
    // not mark it.
    if (m_novo && m_encontrado) {
        repo.apaga(m_chave);
        m_encontrado = false;
    }
    // Both flags are read by the caller. The new declaration closes when a new row was cancelled
    // and no establishment remains; the browser opens again when any establishment remains.
    m_fechaNovaDecl = m_novo && !repo.ExisteEstabelecimento();
    m_voltaAoNavegador = repo.ExisteEstabelecimento();
    done(Rejected);
}

void TfmDadosEstab::done(int r)
{
    RepositorioEstabelecimento repo(sessao());
    // Runs for accept and reject alike. The open mark is cleared only when the row still exists,
    // since reject may have deleted it. The lock is released after that.
    if (!m_chave.inscricao.isEmpty() && repo.existe(m_chave)) repo.defineOpcaoAberta(m_chave, QString());
    m_trava.reset();
    JanelaEntrada::done(r);
}

}  // namespace kova
