/*
 * The link entry window: seven tab pages of EditCampo, GrupoRadio and a sex combo, each bound by
 * name to a field of the record m_reg, with a check run as the focus leaves each control. Most
 * checks follow one path: leControles copies the controls into m_reg, a Critica function checks
 * and may rewrite m_reg using the environment m_amb, escreveControles copies m_reg back, and
 * verifica shows the result. CarregaVinculo must run before use: it fills m_amb, loads the link
 * named by ContextoVinculo or starts a new one, and sets mode "A" or "I". Closing goes through
 * fecha; saving, deleting and cancelling also record in m_voltaAoNavegador whether the
 * establishment has no links left.
 */
#include "ufmDadosEmpreg.h"


#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/Mensagens.h"
#include "entry/Contextos.h"
#include "entry/CriticaVinculoPagamentos.h"
#include "entry/RepositorioEstabelecimento.h"
#include "platform/Interlocutor.h"
#include "rules/Inscricoes.h"
#include "rules/RegrasVinculo.h"
#include "rules/TabelasReferencia.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kova {

namespace {
// Only for the ASCII control and field names below; the accented labels go through
// QString::fromUtf8 instead.
inline QString L(const char *s) { return QString::fromLatin1(s); }

// Tab indexes in the order montaTela adds the pages; setCurrentIndex relies on that order.
enum Pagina { PgPessoais, PgAdmissao, PgVinculo, PgAfastamento, PgSindicais, PgRemuneracoes, PgVerbas };

// The object-name spellings stay ASCII (Marco) because L reads Latin-1; kMesesRotulo holds the
// shown labels. Example: edValor(3) gives "edMarco" and edHoras(3) gives "deHorasMarco"; mes must
// be 1 to 12.
const char *const kMesesEd[] = {"Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho",
                                "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
const char *const kMesesRotulo[] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                    "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
QString edValor(int mes) { return L("ed") + L(kMesesEd[mes - 1]); }
QString edHoras(int mes) { return L("deHoras") + L(kMesesEd[mes - 1]); }


struct Verba {
    // The amount edit and field, the label, and an optional months edit and field; nullptr means
    // the row has no months box, and both montaVerbas and ligaEventos skip it.
    const char *edit, *campo, *rotulo, *edQt, *campoQt;
};
const Verba kVerbas[] = {
    {"deValorGlobalFerias", "VaGlobalFerias", "Férias Indenizadas", nullptr, nullptr},
    {"deValorGlobalMultas", "VaGlobalMultas", "Multas Rescisórias do FGTS", nullptr, nullptr},
    {"deValorGlobalBcoHoras", "VaGlobalBcoHoras", "Banco de Horas", "deCompetenciaHoras", "QtCompBcoHoras"},
    {"deValorGlobalDissidio", "VaGlobalDissidio", "Dissídio Coletivo", "deCompetenciaDissidio", "QtCompDissidio"},
    {"deValorGlobalGratificacoes", "VaGlobalGratificacoes", "Gratificações pagas", "deCompetenciaGratificacoes",
     "QtCompGratificacoes"}};

struct Sindical {
    // The table order sets the grid rows and the focus chain in ligaEventos; the edit names are
    // used exactly as spelled.
    const char *edCnpj, *campoCnpj, *edValor, *campoValor, *rotulo;
};
const Sindical kSindicais[] = {
    {"deCNPJSindical", "CoCNPJSindical", "deValorSindical", "VaGlobalSindical", "Contribuição Sindical"},
    {"deCNPJPrimeiroAssociativa", "CoCNPJPrimAssociativa", "devalorPrimeiroAssociativa", "VaGlobalPrimAssociativa",
     "Primeira Contribuição Associativa"},
    {"deCNPJSegundoAssociativa", "CoCNPJSegAssociativa", "deValorSegundoAssociativa", "VaGlobalSegAssociativa",
     "Segunda Contribuição Associativa"},
    {"deCNPJAssistencial", "CoCNPJAssistencial", "deValorAssistencial", "VaGlobalAssistencial",
     "Contribuição Assistencial"},
    {"deCNPJConfederativa", "CoCNPJConfederativa", "deValorConfederativa", "VaGlobalConfederativa",
     "Contribuição Confederativa"}};

struct Afast {
    // Row i is checked as afastamento number i + 1; its reason description is named "edTx" plus
    // the reason edit's name without its first two letters.
    const char *edCod, *campoCod, *edIni, *campoIni, *edFim, *campoFim, *titulo;
};
const Afast kAfastamentos[] = {
    {"dePrimCod", "CoMotivoPrimAfas", "dePrimInicio", "DaInicioprimeiroAfas", "dePrimFinal", "DaFinalPrimeiroAfas",
     "Primeiro Afastamento"},
    {"deSegCod", "CoMotivoSeguAfas", "deSegInicio", "DaInicioSegundoAfas", "deSegFinal", "DaFinalSegundoAfas",
     "Segundo Afastamento"},
    {"deTerCod", "CoMotivoTercAfas", "deTerInicio", "DaInicioTerceiroAfas", "deTerFinal", "DaFinalTerceiroAfas",
     "Terceiro Afastamento"}};

// Entering a money or masked edit, however the focus came (a jump made by a
// check included), selects its text so that typing replaces it; a money edit
// shows the value without thousand separators.
class SelecionaAoEntrar final : public QObject {
public:
    // Parented to the edit, so it is deleted with it.
    SelecionaAoEntrar(QLineEdit *edit, bool valor) : QObject(edit), m_valor(valor) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn) {
            auto *edit = static_cast<QLineEdit *>(o);
            if (m_valor) edit->setText(TiraPontos(edit->text()));
            // After the edit's own focus handling, which may move the caret.
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        }
        // Always false: the edit still receives its own focus event.
        return false;
    }

private:
    bool m_valor;
};

QGridLayout *grade(QWidget *w)
{
    auto *g = new QGridLayout(w);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    return g;
}
}  // namespace

TfmDadosEmpreg::TfmDadosEmpreg(QWidget *parent) : JanelaEntrada(parent), m_repo(sessao())
{
    setObjectName(QStringLiteral("fmDadosEmpreg"));
    montaTela();
    registraDescricoes();
    ligaEventos();
    instalaFiltros();
    controlaPaginas(m_pcEmpregados);
    PermiteTrocaPagina = true;
}

// --- Building --------------------------------------------------------------------------------

EditCampo *TfmDadosEmpreg::novoEdit(const char *nome, const char *campo, int largura, int ajuda, QWidget *pai,
                                    const char *mascara)
{
    // A masked edit selects its text on entry; ajuda 0 means no help text, and a null campo leaves
    // the edit unbound for the caller to bind.
    auto *e = new EditCampo(L(nome), largura, pai);
    if (mascara) {
        e->defineMascara(L(mascara));
        e->installEventFilter(new SelecionaAoEntrar(e, false));
    }
    if (ajuda) defineAjuda(e, ajuda);
    if (campo) m_edits << Ligacao{e, L(campo)};
    return e;
}

EditCampo *TfmDadosEmpreg::novoValor(const char *nome, const char *campo, int ajuda, QWidget *pai)
{
    // A money edit has no mask, so it gets only the value-aware SelecionaAoEntrar.
    EditCampo *e = novoEdit(nome, campo, 13, ajuda, pai);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(110);
    e->installEventFilter(new SelecionaAoEntrar(e, true));
    return e;
}

QWidget *TfmDadosEmpreg::comSeletor(EditCampo *e, Seletor s, const char *descricao, QWidget *pai)
{
    auto *w = new QWidget(pai);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    e->setMaximumWidth(70);
    l->addWidget(e);
    auto *b = new QToolButton(w);
    // Example: deDeficiente gives sbDeficiente, the name travaDeficiencia looks up.
    b->setObjectName(L("sb") + e->objectName().mid(2));
    b->setText(QStringLiteral("..."));
    // The button never takes focus, so Tab goes from edit to edit and clicking it does not fire
    // the edit's exit check.
    b->setFocusPolicy(Qt::NoFocus);
    // The name is copied into a QByteArray owned by the lambda, so the const char * handed to
    // escolhe stays valid whenever the button is clicked.
    const QByteArray nome = e->objectName().toLatin1();
    connect(b, &QToolButton::clicked, this, [this, nome, s] { escolhe(nome.constData(), s); });
    l->addWidget(b);
    if (descricao) {
        // A read-only box: the text it receives never changes the layout of the page.
        auto *d = new QLabel(w);
        d->setObjectName(L(descricao));
        d->setFrameShape(QFrame::StyledPanel);
        d->setFrameShadow(QFrame::Sunken);
        d->setAutoFillBackground(true);
        d->setBackgroundRole(QPalette::Window);
        d->setMinimumWidth(200);
        d->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        d->setFixedHeight(e->sizeHint().height());
        d->setTextInteractionFlags(Qt::NoTextInteraction);
        l->addWidget(d, 1);
        // Keyed by the edit's name: registraDescricoes and travaDeficiencia find the description
        // through it.
        m_descricoes.insert(e->objectName(), d);
    } else {
        // Without a description (the municipality) the edit is padded on the right instead.
        l->addStretch();
    }
    return w;
}

void TfmDadosEmpreg::montaTela()
{
    // The buttons below the pages: the seven page tabs take the whole width.
    auto *raiz = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    m_btOk = new QPushButton(QStringLiteral("&Ok"), this);
    m_btOk->setObjectName(QStringLiteral("BtOk"));
    m_btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_btCancelar->setObjectName(QStringLiteral("BtCancelar"));
    m_btExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    m_btExcluir->setObjectName(QStringLiteral("BtExcluir"));
    for (QPushButton *b : {m_btOk, m_btCancelar, m_btExcluir}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        barra->addWidget(b);
    }
    barra->addStretch();

    m_pcEmpregados = new QTabWidget(this);
    m_pcEmpregados->setObjectName(QStringLiteral("pcEmpregados"));
    // The addTab order must match the Pagina enum.
    m_pcEmpregados->addTab(montaPessoais(), QStringLiteral("Dados Pessoais do Empregado/Servidor"));
    m_pcEmpregados->addTab(montaAdmissao(), QStringLiteral("Informações Admissão"));
    m_pcEmpregados->addTab(montaVinculo(), QStringLiteral("Vínculo Empregatício"));
    m_pcEmpregados->addTab(montaAfastamento(), QStringLiteral("Afastamento"));
    m_pcEmpregados->addTab(montaSindicais(), QStringLiteral("Informações Sindicais"));
    m_pcEmpregados->addTab(montaRemuneracoes(), QStringLiteral("Remunerações Mensais"));
    m_pcEmpregados->addTab(montaVerbas(), QStringLiteral("Verbas Pagas na Rescisão"));
    m_pcEmpregados->setUsesScrollButtons(true);
    m_pcEmpregados->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 6px; }"));
    raiz->addWidget(m_pcEmpregados, 1);
    raiz->addLayout(barra);
    resize(1020, 560);
}

QWidget *TfmDadosEmpreg::montaPessoais()
{
    auto *p = new QWidget;
    auto *f = new QFormLayout(p);
    f->setLabelAlignment(Qt::AlignRight);
    auto *pis = novoEdit("dePisPasep", "CoPisPasepEmpregado", 0, 63, p, "000.00000.00.0;_");
    pis->setMaximumWidth(130);
    f->addRow(QStringLiteral("Código PIS/PASEP"), pis);
    auto *nome = novoEdit("deNomeEmpregado", "NoEmpregado", 52, 64, p);
    nome->maiusculas();
    f->addRow(QStringLiteral("Nome"), nome);
    auto *nasc = novoEdit("deNascimento", "DaNascimentoEmpregado", 0, 65, p, "00/00/0000;_");
    nasc->setMaximumWidth(100);
    f->addRow(QStringLiteral("Data de Nascimento"), nasc);
    f->addRow(QStringLiteral("Nacionalidade"), comSeletor(novoEdit("deNacionalidade", "CoNacionalidade", 0, 69, p, "00;_"),
                                                          Seletor::Nacionalidade, "edTxNacionalidade", p));
    auto *ano = novoEdit("deAnoChegada", "AnChegadaEmpregado", 0, 70, p, "0000;_");
    ano->setMaximumWidth(60);
    f->addRow(QStringLiteral("Ano de chegada"), ano);
    f->addRow(QStringLiteral("Grau de Instrução"),
              comSeletor(novoEdit("deInstrucao", "CoInstrucao", 2, 71, p), Seletor::Instrucao, "edTxInstrucao", p));
    auto *ctps = new QWidget(p);
    auto *lc = new QHBoxLayout(ctps);
    lc->setContentsMargins(0, 0, 0, 0);
    auto *num = novoEdit("deCarteiraTrab", "NuCartTrabEmpregado", 0, 72, ctps, "00000000;_");
    num->setMaximumWidth(90);
    lc->addWidget(num);
    lc->addWidget(new QLabel(QStringLiteral("Série"), ctps));
    auto *serie = novoEdit("deCarteiraTrabSerie", "SeCartTrabEmpregado", 5, 72, ctps);
    serie->maiusculas();
    serie->setMaximumWidth(60);
    lc->addWidget(serie);
    lc->addStretch();
    f->addRow(QStringLiteral("Carteira de Trabalho"), ctps);
    auto *cpf = novoEdit("deCPF", "CoCpfEmpregado", 0, 73, p, "000.000.000-00;_");
    cpf->setMaximumWidth(120);
    f->addRow(QStringLiteral("CPF"), cpf);
    auto *uso = novoEdit("deUsoEmpregado", "TxUsoEmpregado", 12, 74, p);
    uso->maiusculas();
    uso->setMaximumWidth(120);
    f->addRow(QStringLiteral("Para uso da Empresa"), uso);
    f->addRow(QStringLiteral("Raça/Cor"), comSeletor(novoEdit("deRaca", "CoTipoRaca", 1, 66, p), Seletor::Raca, "edTxRaca", p));
    auto *def = new GrupoRadio(L("dgDeficiencia"), QStringLiteral("Portador de Deficiência"),
                               {QStringLiteral("Sim "), QStringLiteral("Não")}, {L("1"), L("2")}, 0, p);
    defineAjuda(def, 176);
    for (QRadioButton *b : def->botoes())
        b->setToolTip(QStringLiteral("Informe se o empregado é portador de deficiência habilitado"));
    // Binds the group to its field; leControles and escreveControles go through m_grupos.
    m_grupos << qMakePair(def, L("InDeficienteFisico"));
    f->addRow(QString(), def);
    f->addRow(QStringLiteral("Tipo de Deficiência"), comSeletor(novoEdit("deDeficiente", "CoDeficienteFisico", 1, 194, p),
                                                               Seletor::Deficiente, "edTxDeficiente", p));
    // leControles stores the first character of the text, so "1-Masculino" becomes InSexo "1".
    m_cbSexo = new QComboBox(p);
    m_cbSexo->setObjectName(QStringLiteral("cbSexo"));
    m_cbSexo->addItems({QStringLiteral("1-Masculino"), QStringLiteral("2-Feminino")});
    m_cbSexo->setMaximumWidth(140);
    defineAjuda(m_cbSexo, 68);
    f->addRow(QStringLiteral("Sexo"), m_cbSexo);
    return p;
}

QWidget *TfmDadosEmpreg::montaAdmissao()
{
    auto *p = new QWidget;
    auto *f = new QFormLayout(p);
    f->setLabelAlignment(Qt::AlignRight);
    auto *adm = novoEdit("deAdmissao", "DaAdmissaoEmpregado", 0, 75, p, "00/00/0000;_");
    adm->setMaximumWidth(100);
    f->addRow(QStringLiteral("Data de Admissão"), adm);
    f->addRow(QStringLiteral("Tipo de Admissão"), comSeletor(novoEdit("deTipoAdmissao", "CoTipoAdmissao", 0, 76, p, "0;_"),
                                                             Seletor::Admissao, "edTxTipoAdmissao", p));
    auto *sal = new QGroupBox(QStringLiteral("Salário Contratual"), p);
    auto *fs = new QFormLayout(sal);
    fs->addRow(QStringLiteral("Valor"), novoValor("edSalario", "VaSalContratualEmpregado", 77, sal));
    // Distinct from the monthly hours edits, which are "deHoras" plus a month name.
    auto *horas = novoEdit("deHoras", "HoSemanaisEmpregado", 0, 78, sal, "00;_");
    horas->setMaximumWidth(40);
    fs->addRow(QStringLiteral("Horas"), horas);
    fs->addRow(QStringLiteral("Tipo"), comSeletor(novoEdit("deTipoSalContratual", "CoTipoSalarioContratual", 0, 79, sal, "0;_"),
                                                  Seletor::Salario, "edTxTipoSalario", sal));
    f->addRow(sal);
    f->addRow(QStringLiteral("CBO"), comSeletor(novoEdit("deCBO", "CoCbo", 0, 80, p, "0000-00;_"), Seletor::Cbo, "edTxCBO", p));
    return p;
}

QWidget *TfmDadosEmpreg::montaVinculo()
{
    auto *p = new QWidget;
    auto *f = new QFormLayout(p);
    f->setLabelAlignment(Qt::AlignRight);
    f->addRow(QStringLiteral("Tipo de Vínculo"),
              comSeletor(novoEdit("deVinculo", "CoVinculo", 2, 81, p), Seletor::Vinculo, "edTxVinculo", p));
    auto *alv = new GrupoRadio(L("dgAlvara"), QStringLiteral("Alvará"), {QStringLiteral("Sim"), QStringLiteral("Não")},
                               {L("1"), L("2")}, 0, p);
    defineAjuda(alv, 82);
    m_grupos << qMakePair(alv, L("InAlvaraEmpregado"));
    f->addRow(QString(), alv);
    auto *desl = new QGroupBox(QStringLiteral("Desligamento"), p);
    auto *fd = new QFormLayout(desl);
    fd->addRow(QStringLiteral("Causa"), comSeletor(novoEdit("deCodDeslig", "CoCausaDesligamento", 2, 90, desl),
                                                   Seletor::Desligamento, "edTxDeslig", desl));
    auto *data = novoEdit("deDataDeslig", "DaDesligamentoEmpregado", 0, 89, desl, "00/00;_");
    data->setMaximumWidth(60);
    fd->addRow(QStringLiteral("Dia/Mês"), data);
    fd->addRow(QStringLiteral("Aviso Prévio Indenizado (R$)"), novoValor("edAvisoPrevio", "VaAvisoPrevioEmpregado", 94, desl));
    f->addRow(desl);
    auto *local = new QGroupBox(QStringLiteral("Local de Trabalho"), p);
    auto *fl = new QFormLayout(local);
    auto *mun = novoEdit("deMunicipioTrabalho", "CoMunicipioTrabalho", 0, 166, local, "00-00000;_");
    fl->addRow(QStringLiteral("Município"), comSeletor(mun, Seletor::Municipio, nullptr, local));
    // Locked and unfocusable: registraDescricoes fills this and the UF edit from the municipality
    // code, and being bound they also reach m_reg.
    auto *nome = novoEdit("edNoMunicipioTrabalho", "NoMunicipioTrabalho", 30, 0, local);
    nome->trava(true);
    nome->setFocusPolicy(Qt::NoFocus);
    auto *uf = novoEdit("edSgUfTrabalho", "SgUfTrabalho", 2, 0, local);
    uf->trava(true);
    uf->setFocusPolicy(Qt::NoFocus);
    uf->setMaximumWidth(40);
    auto *linha = new QHBoxLayout;
    linha->addWidget(nome, 1);
    linha->addWidget(new QLabel(QStringLiteral("UF"), local));
    linha->addWidget(uf);
    fl->addRow(QStringLiteral("Nome"), linha);
    f->addRow(local);
    return p;
}

QWidget *TfmDadosEmpreg::montaAfastamento()
{
    auto *p = new QWidget;
    auto *v = new QVBoxLayout(p);
    const int ajudas[] = {85, 86, 87};
    for (int i = 0; i < 3; ++i) {
        const Afast &a = kAfastamentos[i];
        auto *g = new QGroupBox(QString::fromUtf8(a.titulo), p);
        auto *gl = grade(g);
        gl->addWidget(new QLabel(QStringLiteral("Motivo"), g), 0, 0);
        // The reason's description takes the spare width of the row.
        gl->addWidget(comSeletor(novoEdit(a.edCod, a.campoCod, 2, ajudas[i], g), Seletor::Afastamento,
                                 qPrintable(L("edTx") + L(a.edCod).mid(2)), g),
                      0, 1, 1, 4);
        gl->addWidget(new QLabel(QStringLiteral("Data Inicio"), g), 1, 0);
        auto *ini = novoEdit(a.edIni, a.campoIni, 0, ajudas[i], g, "00/00;_");
        ini->setMaximumWidth(60);
        gl->addWidget(ini, 1, 1);
        gl->addWidget(new QLabel(QStringLiteral("Data Final"), g), 1, 2);
        auto *fim = novoEdit(a.edFim, a.campoFim, 0, ajudas[i], g, "00/00;_");
        fim->setMaximumWidth(60);
        gl->addWidget(fim, 1, 3);
        gl->setColumnStretch(4, 1);
        v->addWidget(g);
    }
    auto *total = new QHBoxLayout;
    total->addWidget(new QLabel(QStringLiteral("Total de Dias"), p));
    auto *dias = novoEdit("deAfastQtDias", "QtDiasAfas", 3, 87, p);
    dias->setMaximumWidth(50);
    total->addWidget(dias);
    total->addStretch();
    v->addLayout(total);
    v->addStretch();
    return p;
}

QWidget *TfmDadosEmpreg::montaSindicais()
{
    auto *p = new QWidget;
    auto *g = grade(p);
    g->addWidget(new QLabel(QStringLiteral("<b>CNPJ da entidade</b>"), p), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("<b>Valor (R$)</b>"), p), 0, 2);
    // Row 0 holds the headers; the union row is 1, the membership group takes row 2, the other
    // four rows 3 to 6 and row 7 stretches.
    int linha = 1;
    for (const Sindical &s : kSindicais) {
        g->addWidget(new QLabel(QString::fromUtf8(s.rotulo), p), linha, 0, Qt::AlignRight);
        auto *cnpj = novoEdit(s.edCnpj, s.campoCnpj, 0, 167, p, "00.000.000/0000-00;_");
        cnpj->setMinimumWidth(150);
        g->addWidget(cnpj, linha, 1);
        g->addWidget(novoValor(s.edValor, s.campoValor, 167, p), linha, 2);
        ++linha;
        if (linha == 2) {
            // The membership question comes right after the union contribution.
            auto *sind = new GrupoRadio(L("dbrSindicalizado"), QStringLiteral("Empregado é filiado a sindicato?"),
                                        {QStringLiteral("Sim"), QStringLiteral("Não")}, {L("1"), L("2")}, 0, p);
            defineAjuda(sind, 199);
            m_grupos << qMakePair(sind, L("InSindicalizadoVinculo"));
            g->addWidget(sind, linha++, 1, 1, 2);
        }
    }
    g->setRowStretch(linha, 1);
    g->setColumnStretch(3, 1);
    return p;
}

QWidget *TfmDadosEmpreg::montaRemuneracoes()
{
    auto *p = new QWidget;
    auto *g = grade(p);
    for (int col = 0; col < 2; ++col) {
        g->addWidget(new QLabel(QStringLiteral("<b>Mês</b>"), p), 0, col * 3);
        g->addWidget(new QLabel(QStringLiteral("<b>Valor (R$)</b>"), p), 0, col * 3 + 1);
        g->addWidget(new QLabel(QStringLiteral("<b>Horas</b>"), p), 0, col * 3 + 2);
    }
    for (int m = 1; m <= 12; ++m) {
        // Example: August (m = 8) gives linha 2 and col 3, so January to June fill the left block
        // and July to December the right one.
        const int linha = (m - 1) % 6 + 1, col = (m - 1) / 6 * 3;
        g->addWidget(new QLabel(QString::fromUtf8(kMesesRotulo[m - 1]), p), linha, col);
        // The byte arrays stay alive while novoValor and novoEdit take their const char * names.
        const QByteArray ev = edValor(m).toLatin1(), eh = edHoras(m).toLatin1();
        const QString cv = CampoValorMes(m), ch = CampoHorasMes(m);
        // Fields come from CampoValorMes and CampoHorasMes, so the edits are created unbound and
        // bound here.
        auto *v = novoValor(ev.constData(), nullptr, 91, p);
        m_edits << Ligacao{v, cv};
        g->addWidget(v, linha, col + 1);
        auto *h = novoEdit(eh.constData(), nullptr, 3, 178, p);
        m_edits << Ligacao{h, ch};
        h->setMaximumWidth(45);
        g->addWidget(h, linha, col + 2);
    }
    auto *decimo = new QGroupBox(QStringLiteral("13º Salário"), p);
    auto *gd = grade(decimo);
    gd->addWidget(new QLabel(QStringLiteral("Adiantamento"), decimo), 0, 0);
    auto *mesAd = novoEdit("deMesAdiantamento", "Me13AdiantamentoEmpregado", 2, 95, decimo);
    gd->addWidget(comSeletor(mesAd, Seletor::MesesAno, "edNomeMesAdiantamento", decimo), 0, 1);
    gd->addWidget(novoValor("edAdiantamento", "Va13AdiantamentoEmpregado", 95, decimo), 0, 2);
    gd->addWidget(new QLabel(QStringLiteral("Parcela Final"), decimo), 1, 0);
    auto *mesFim = novoEdit("deMesParcelaFinal", "Me13ParcelaFinalEmpregado", 2, 96, decimo);
    gd->addWidget(comSeletor(mesFim, Seletor::MesesAno, "edNomeMesParcelaFinal", decimo), 1, 1);
    gd->addWidget(novoValor("edParcelaFinal", "Va13ParcelaFinalEmpregado", 96, decimo), 1, 2);
    // The 13th-salary group sits below the six month rows and spans both blocks.
    g->addWidget(decimo, 7, 0, 1, 6);
    g->setRowStretch(8, 1);
    g->setColumnStretch(6, 1);
    return p;
}

QWidget *TfmDadosEmpreg::montaVerbas()
{
    auto *p = new QWidget;
    auto *g = grade(p);
    g->addWidget(new QLabel(QStringLiteral("<b>Valor (R$)</b>"), p), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("<b>Meses</b>"), p), 0, 2);
    int linha = 1;
    for (const Verba &v : kVerbas) {
        g->addWidget(new QLabel(QString::fromUtf8(v.rotulo), p), linha, 0, Qt::AlignRight);
        g->addWidget(novoValor(v.edit, v.campo, 168, p), linha, 1);
        // Only rows with a months edit get one; the others leave column 2 empty.
        if (v.edQt) {
            auto *q = novoEdit(v.edQt, v.campoQt, 2, 168, p);
            q->setMaximumWidth(40);
            g->addWidget(q, linha, 2);
        }
        ++linha;
    }
    g->setRowStretch(linha, 1);
    g->setColumnStretch(3, 1);
    return p;
}

// --- Events ----------------------------------------------------------------------------------

namespace {
// Shared by every window in the run, and saiPis stores the PIS even when no lookup ran.
QString ultimoPisProcurado;   // the lookup of the same PIS runs once per PIS
}

bool TfmDadosEmpreg::PodeCriticarVinculo() const
{
    // During GravaVinculo no exit check runs, since the save changes pages itself.
    if (m_gravando) return false;
    // Pending non-input events are handled first so the focus widget is already the control being
    // entered.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Moving to Cancelar or Excluir skips the checks, so the user can leave without error
    // messages.
    return !focoEm({"BtCancelar", "BtExcluir"});
}

bool TfmDadosEmpreg::verifica(const Critica &c) { return aplica(c); }

bool TfmDadosEmpreg::saida(int checagem)
{
    // m_reg is written back even when the check fails, so formatting done by the check reaches the
    // controls.
    leControles();
    const Critica c = CriticaCampoVinculo(checagem, m_reg, m_amb, Momento::Saida);
    escreveControles();
    return verifica(c);
}

void TfmDadosEmpreg::ligaEventos()
{
    connect(m_btOk, &QPushButton::clicked, this, [this] { GravaVinculo(); });
    connect(m_btCancelar, &QPushButton::clicked, this, &TfmDadosEmpreg::reject);
    connect(m_btExcluir, &QPushButton::clicked, this, &TfmDadosEmpreg::ExcluiVinculo);

    // Exit checks of text fields run only when the field holds something.
    const auto comTexto = [this](const char *nome, int checagem, const char *proximo = nullptr) {
        EditCampo *e = edit(L(nome));
        aoSair(e, [this, e, checagem, proximo] {
            if (!PodeCriticarVinculo() || e->valor().trimmed().isEmpty()) return;
            if (saida(checagem) && proximo) foca(L(proximo));
        });
    };
    // The PIS on entry is what saiPis restores in mode "A".
    aoEntrar(edit(L("dePisPasep")), [this] { m_pisEntrada = edit(L("dePisPasep"))->valor(); });
    aoSair(edit(L("dePisPasep")), [this] { saiPis(); });
    comTexto("deNomeEmpregado", VinNome);
    comTexto("deNascimento", VinNascimento);
    aoSair(edit(L("deRaca")), [this] {
        if (PodeCriticarVinculo() && !edit(L("deRaca"))->valor().trimmed().isEmpty() && saida(VinRaca))
            foca(L("dgDeficiencia"));
    });
    aoSair(edit(L("deNacionalidade")), [this] {
        if (!PodeCriticarVinculo() || edit(L("deNacionalidade"))->valor().trimmed().isEmpty()) return;
        if (!saida(VinNacionalidade)) return;
        // Any code other than "10" enables the arrival year; "10" clears and disables it and goes
        // on to instruction.
        const bool estrangeiro = m_reg.value(L("CoNacionalidade")).trimmed() != u"10";
        edit(L("deAnoChegada"))->setEnabled(estrangeiro);
        if (!estrangeiro) edit(L("deAnoChegada"))->clear();
        foca(estrangeiro ? L("deAnoChegada") : L("deInstrucao"));
    });
    comTexto("deAnoChegada", VinAnoChegada);
    comTexto("deInstrucao", VinInstrucao);
    comTexto("deCarteiraTrab", VinCtps);
    comTexto("deCarteiraTrabSerie", VinSerieCtps);
    comTexto("deCPF", VinCpf);
    comTexto("deUsoEmpregado", VinUso);
    aoSair(grupo(L("dgDeficiencia")), [this] {
        const QString v = grupo(L("dgDeficiencia"))->valor();
        // "1" unlocks the deficiency type, clears its description and opens the chooser at once.
        if (v == u"1") {
            travaDeficiencia(false);
            m_descricoes.value(L("deDeficiente"))->clear();
            foca(L("deDeficiente"));
            escolhe("deDeficiente", Seletor::Deficiente);
            return;
        }
        travaDeficiencia(true);
        // Any other answer locks the type and stores "0"; an unanswered group stores an empty
        // InDeficienteFisico.
        m_reg.insert(L("CoDeficienteFisico"), L("0"));
        edit(L("deDeficiente"))->setText(L("0"));
        if (v.isEmpty()) m_reg.insert(L("InDeficienteFisico"), QString());
        foca(L("cbSexo"));
    });
    comTexto("deDeficiente", VinTipoDeficiencia);
    aoSair(m_cbSexo, [this] {
        // The controls are read before PodeCriticarVinculo so the combo's value reaches m_reg even
        // when the check is skipped.
        leControles();
        // Leaving the last field of the page moves on to the admission.
        if (PodeCriticarVinculo() && saida(VinSexo) && !m_pcEmpregados->widget(PgPessoais)->isAncestorOf(focusWidget()))
            foca(L("deAdmissao"));
    });

    aoSair(edit(L("deAdmissao")), [this] { saiAdmissao(); });
    comTexto("deTipoAdmissao", VinTipoAdmissao);
    // Salary and weekly hours are checked even when empty, unlike the comTexto fields.
    aoSair(edit(L("edSalario")), [this] {
        if (PodeCriticarVinculo()) saida(VinSalario);
    });
    aoSair(edit(L("deHoras")), [this] {
        if (PodeCriticarVinculo()) saida(VinHorasSemanais);
    });
    comTexto("deTipoSalContratual", VinTipoSalario);
    aoSair(edit(L("deCBO")), [this] {
        if (!PodeCriticarVinculo() || edit(L("deCBO"))->valor().trimmed().isEmpty()) return;
        if (saida(VinCbo)) foca(L("deVinculo"));
    });

    aoSair(edit(L("deVinculo")), [this] { saiTipoVinculo(); });
    // Runs on every choice, not on exit; "2" together with a CriticaAlvara result of "1" only
    // warns.
    connect(grupo(L("dgAlvara")), &GrupoRadio::escolhido, this, [this](const QString &v) {
        m_reg.insert(L("InAlvaraEmpregado"), v);
        if (v == u"2"
            && CriticaAlvara(L("2"), m_reg.value(L("DaNascimentoEmpregado")), m_reg.value(L("CoVinculo")), m_amb.anoBase)
                   == u"1")
            avisa(QStringLiteral("Menor de 16 anos sem alvará não deve ser informado na KOVA."), QStringLiteral("Aviso"));
    });
    aoSair(edit(L("deCodDeslig")), [this] {
        if (!PodeCriticarVinculo()) return;
        // On a passed cause, aplicaDesligamento enables the dependent fields and moves the focus.
        if (saida(VinCausaDesligamento)) aplicaDesligamento(true);
    });
    aoSair(edit(L("deDataDeslig")), [this] {
        // Going back to the cause skips the date check.
        if (!PodeCriticarVinculo() || focoEm({"deCodDeslig"})) return;
        if (!saida(VinDataDesligamento)) return;
        // Only causes whose state allows prior notice ask the question; "no" stores "0,00" and
        // skips the amount.
        if (!EstadoDaCausa(m_reg.value(L("CoCausaDesligamento"))).avisoPrevio) return;
        m_avisoIndenizado = confirma(QStringLiteral("O Aviso Prévio foi indenizado?"));
        edit(L("edAvisoPrevio"))->setEnabled(m_avisoIndenizado);
        if (m_avisoIndenizado) {
            foca(L("edAvisoPrevio"));
        } else {
            edit(L("edAvisoPrevio"))->setText(QStringLiteral("0,00"));
            foca(L("deMunicipioTrabalho"));
        }
    });
    aoSair(edit(L("edAvisoPrevio")), [this] {
        if (!PodeCriticarVinculo()) return;
        const QString t = edit(L("edAvisoPrevio"))->text().trimmed();
        // Notice said paid but blank or zero: the failure sends focus back to the date, whose exit
        // asks the question again.
        if (m_avisoIndenizado && (t.isEmpty() || t == u"0,00")) {
            verifica(Critica::falha(kInformeAvisoPrevio, L("deDataDeslig")));
            return;
        }
        if (saida(VinAvisoPrevio)) foca(L("deMunicipioTrabalho"));
    });
    aoSair(edit(L("deMunicipioTrabalho")), [this] {
        if (!PodeCriticarVinculo()) return;
        leControles();
        const QString codigo = m_reg.value(L("CoMunicipioTrabalho")).trimmed();
        // The result code of CriticaMunicipioTrabalho goes straight into a Critica aimed at the
        // municipality edit.
        if (!verifica(Critica::falha(CriticaMunicipioTrabalho(codigo), L("deMunicipioTrabalho")))) return;
        foca(L("dePrimCod"));
    });

    for (int i = 0; i < 3; ++i) {
        const Afast &a = kAfastamentos[i];
        const int n = i + 1;
        // n is 1, 2 or 3; the first reason alone triggers the base-year notice, and only when set
        // and not "00".
        aoSair(edit(L(a.edCod)), [this, n] {
            if (!PodeCriticarVinculo()) return;
            leControles();
            const Critica c = CriticaMotivoAfastamentoCampo(n, m_reg);
            escreveControles();
            if (!verifica(c)) return;
            const QString motivo = m_reg.value(L(kAfastamentos[0].campoCod)).trimmed();
            if (n == 1 && !motivo.isEmpty() && motivo != u"00")
                informa(TextoAnoBaseAfastamento(m_amb.anoBase), QStringLiteral("Aviso"));
        });
        aoSair(edit(L(a.edIni)), [this, n] {
            if (!PodeCriticarVinculo()) return;
            leControles();
            const Critica c = CriticaInicioAfastamento(n, m_reg, m_amb);
            escreveControles();
            verifica(c);
        });
        aoSair(edit(L(a.edFim)), [this, n] {
            if (!PodeCriticarVinculo()) return;
            leControles();
            const Critica c = CriticaFimAfastamento(n, m_reg, m_amb);
            escreveControles();
            verifica(c);
        });
    }
    aoSair(edit(L("deAfastQtDias")), [this] {
        leControles();
        // This check runs even when checks are off, receiving that state as a flag; the focus
        // moves on only when checks are allowed.
        const Critica c = CriticaTotalDiasAfastamento(m_reg, PodeCriticarVinculo());
        escreveControles();
        if (verifica(c) && PodeCriticarVinculo()) foca(L("deCNPJSindical"));
    });

    for (const Sindical &s : kSindicais) {
        const QString campoCnpj = L(s.campoCnpj), campoValor = L(s.campoValor), edCnpj = L(s.edCnpj);
        aoSair(edit(edCnpj), [this, campoCnpj, edCnpj] {
            if (!PodeCriticarVinculo()) return;
            leControles();
            // An empty CNPJ skips the check, except the first associative one, which is always
            // checked.
            if (m_reg.value(campoCnpj).trimmed().isEmpty() && campoCnpj != u"CoCNPJPrimAssociativa") return;
            const Critica c = CriticaCnpjContribuicaoVinculo(campoCnpj, m_reg, m_amb, Momento::Saida);
            if (!verifica(c)) return;
            QString pergunta;
            // After a passed check a question may follow; answering no returns to the CNPJ.
            if (PerguntaEntidadeVinculo(campoCnpj, m_reg, &pergunta) && !confirma(pergunta)) foca(edCnpj);
        });
        aoSair(edit(L(s.edValor)), [this, campoValor] {
            if (!PodeCriticarVinculo()) return;
            leControles();
            const Critica c = CriticaValorContribuicaoVinculo(campoValor, m_reg, Momento::Saida);
            escreveControles();
            if (!verifica(c)) return;
            // The union amount leads to the membership group and the confederative amount to
            // January's value ("edJaneiro").
            if (campoValor == u"VaGlobalSindical") foca(L("dbrSindicalizado"));
            else if (campoValor == u"VaGlobalConfederativa") foca(edValor(1));
        });
    }
    aoSair(grupo(L("dbrSindicalizado")), [this] {
        // An unanswered membership group stores an empty field.
        if (grupo(L("dbrSindicalizado"))->valor().isEmpty()) m_reg.insert(L("InSindicalizadoVinculo"), QString());
    });

    for (int m = 1; m <= 12; ++m) {
        aoSair(edit(edValor(m)), [this, m] { saiValorMes(m); });
        aoSair(edit(edHoras(m)), [this, m] { saiHorasMes(m); });
    }
    aoSair(edit(L("deMesAdiantamento")), [this] {
        // An empty month skips the check; the same holds for the final instalment's month.
        if (!PodeCriticarVinculo() || edit(L("deMesAdiantamento"))->text().trimmed().isEmpty()) return;
        leControles();
        const Critica c = CriticaMesAdiantamento(m_reg, m_amb, Momento::Saida);
        escreveControles();
        verifica(c);
    });
    aoSair(edit(L("edAdiantamento")), [this] {
        if (!PodeCriticarVinculo()) return;
        leControles();
        const Critica c = CriticaValorAdiantamento(m_reg, Momento::Saida);
        escreveControles();
        verifica(c);
    });
    aoSair(edit(L("deMesParcelaFinal")), [this] {
        if (!PodeCriticarVinculo() || edit(L("deMesParcelaFinal"))->text().trimmed().isEmpty()) return;
        leControles();
        const Critica c = CriticaMesParcelaFinal(m_reg, m_amb, Momento::Saida);
        escreveControles();
        verifica(c);
    });
    aoSair(edit(L("edParcelaFinal")), [this] {
        // Only Cancelar skips this; the zeroed-13th check below runs even when the other exit
        // checks are off.
        if (focoEm({"BtCancelar"})) return;
        leControles();
        if (PodeCriticarVinculo()) {
            const Critica c = CriticaValorParcelaFinal(m_reg, Momento::Saida);
            escreveControles();
            if (!verifica(c)) return;
        }
        verifica(Critica13Zerado(m_reg));
        if (!PodeCriticarVinculo()) return;
        // With amounts paid on dismissal enabled the focus goes to the first of them, else to Ok.
        if (m_verbasHabilitadas) foca(L("deValorGlobalFerias"));
        else m_btOk->setFocus();
    });

    for (size_t i = 0; i < std::size(kVerbas); ++i) {
        const Verba &v = kVerbas[i];
        const QString campo = L(v.campo);
        // Chain of focus: each amount leads to the next amount edit (months edits are not in the
        // chain), the last to BtOk.
        const QString proximo = i + 1 < std::size(kVerbas) ? L(kVerbas[i + 1].edit) : L("BtOk");
        aoSair(edit(L(v.edit)), [this, campo, proximo] {
            if (!PodeCriticarVinculo()) return;
            leControles();
            Critica c = CriticaVerbaRescisoria(campo, m_reg);
            escreveControles();
            // Warning 3675 is shown directly and cleared; when nothing else failed the focus moves
            // on without verifica, otherwise verifica handles the failure.
            if (c.avisos.contains(L("3675"))) {
                for (const QString &a : c.avisos) MostraMensagem(a);
                c.avisos.clear();
                if (c.ok()) {
                    foca(proximo);
                    return;
                }
            }
            verifica(c);
        });
        if (v.edQt) {
            const QString campoQt = L(v.campoQt);
            aoSair(edit(L(v.edQt)), [this, campoQt] {
                if (!PodeCriticarVinculo()) return;
                leControles();
                const Critica c = CriticaCompetencias(campoQt, m_reg);
                escreveControles();
                verifica(c);
            });
        }
    }
}

void TfmDadosEmpreg::escolhe(const char *nome, Seletor s) { escolheCodigo(edit(L(nome)), s); }

void TfmDadosEmpreg::saiPis()
{
    EditCampo *e = edit(L("dePisPasep"));
    // In mode "A" the PIS cannot change: a changed value is put back and kPisAlterado shown,
    // unless there was no PIS on entry.
    if (m_modo == u"A") {
        if (e->valor() != m_pisEntrada && !m_pisEntrada.isEmpty()) {
            e->setText(m_pisEntrada);
            verifica(Critica::falha(kPisAlterado, L("dePisPasep")));
        }
        return;
    }
    if (!PodeCriticarVinculo() || e->valor().trimmed().isEmpty()) return;
    if (!saida(VinPis)) return;
    const QString pis = m_reg.value(L("CoPisPasepEmpregado")).trimmed();
    // The other-link lookup runs only for a non-zero PIS different from the last one looked up, so
    // leaving the same PIS again does not ask twice.
    if (!PisZerado(pis) && pis != ultimoPisProcurado) {
        ultimoPisProcurado = pis;
        if (const auto outro = m_repo.BuscaMesmoPis(m_estab, pis)) {
            // Any answer but Yes keeps the PIS in m_pisPesquisa and closes the window.
            if (MostraMensagem(QStringLiteral("1050")) != u"mrYes") {
                m_pisPesquisa = pis;
                fecha(Rejected);
                return;
            }
            for (const QString &campo : CamposMesmoPis()) {
                QString v = outro->value(campo);
                const QString t = v.trimmed();
                // Arrival year, work-card number and CPF made only of zeros are blanked, e.g.
                // "0000" becomes "".
                if ((campo == u"AnChegadaEmpregado" || campo == u"NuCartTrabEmpregado" || campo == u"CoCpfEmpregado")
                    && !t.isEmpty() && t.count(QLatin1Char('0')) == t.size())
                    v.clear();
                m_reg.insert(campo, v);
            }
            escreveControles();
            // The deficiency lock, arrival year and descriptions follow the copied values before
            // focus goes to the CPF.
            travaDeficiencia(m_reg.value(L("InDeficienteFisico")) != u"1");
            edit(L("deAnoChegada"))->setEnabled(m_reg.value(L("CoNacionalidade")).trimmed() != u"10");
            atualizaDescricoes();
            foca(L("deCPF"));
        }
    }
    ultimoPisProcurado = pis;
}

void TfmDadosEmpreg::saiAdmissao()
{
    if (!PodeCriticarVinculo() || edit(L("deAdmissao"))->valor().trimmed().isEmpty()) return;
    if (!saida(VinAdmissao)) return;
    // The link key is PIS, admission date and name.
    const ChaveVinculo chave{m_estab, m_reg.value(L("CoPisPasepEmpregado")).trimmed(),
                             m_reg.value(L("DaAdmissaoEmpregado")).trimmed(), m_reg.value(L("NoEmpregado")).trimmed()};
    const bool mesmo = m_modo == u"A" && chave.admissao == m_admissaoOriginal;
    // An unchanged admission in mode "A", or no link with this key, just moves on.
    if (mesmo || !m_repo.VerificaAdmissao(chave)) {
        foca(L("deTipoAdmissao"));
        return;
    }
    if (m_modo == u"I") {
        // In mode "I" an existing link with this key can be loaded: Yes points ContextoVinculo at
        // it and reloads the window, which then opens in mode "A"; No returns to the date.
        if (MostraMensagem(QStringLiteral("1051"), BotaoNao) != u"mrYes") {
            foca(L("deAdmissao"));
            return;
        }
        DadosContextoVinculo &ctx = ContextoVinculo();
        ctx.pis = chave.pis;
        ctx.admissao = chave.admissao;
        ctx.nomeEmpregado = chave.nome;
        CarregaVinculo();
        return;
    }
    // In mode "A" a changed admission that collides gets message 1058 and the original date back.
    MostraMensagem(QStringLiteral("1058"));
    edit(L("deAdmissao"))->setText(m_admissaoOriginal);
    m_reg.insert(L("DaAdmissaoEmpregado"), m_admissaoOriginal);
    foca(L("deAdmissao"));
}

void TfmDadosEmpreg::saiTipoVinculo()
{
    if (!PodeCriticarVinculo() || edit(L("deVinculo"))->valor().trimmed().isEmpty()) return;
    if (!saida(VinTipoVinculo)) return;
    GrupoRadio *alvara = grupo(L("dgAlvara"));
    // Age does not require a permit: "2" is stored, the group disabled and focus goes to the
    // dismissal cause.
    if (!IdadeExigeAlvara(m_reg, m_amb.anoBase)) {
        m_reg.insert(L("InAlvaraEmpregado"), L("2"));
        alvara->defineValor(L("2"));
        alvara->setEnabled(false);
        foca(L("deCodDeslig"));
        return;
    }
    // The question is asked only when the group was disabled; once enabled, later exits leave the
    // user's choice alone.
    if (!alvara->isEnabled()) {
        alvara->setEnabled(true);
        const bool sim = confirma(QStringLiteral("Existe alvará autorizando menor de 16 anos de idade ?"));
        m_reg.insert(L("InAlvaraEmpregado"), sim ? L("1") : L("2"));
        alvara->defineValor(m_reg.value(L("InAlvaraEmpregado")));
    }
}

void TfmDadosEmpreg::saiValorMes(int mes)
{
    if (!PodeCriticarVinculo()) return;
    leControles();
    // The typed value is kept before the check may rewrite m_reg.
    const QString digitado = m_reg.value(CampoValorMes(mes));
    Critica c = CriticaValorMes(mes, m_reg, m_amb);
    escreveControles();
    // Below-contract question: warnings first, then the remuneration page; No puts the typed value
    // back without thousand dots (e.g. "1.234,56" becomes "1234,56"), blocks page changes and
    // refocuses. Yes continues.
    if (c.codigo == kPerguntaAbaixoContratual) {
        for (const QString &a : c.avisos) MostraMensagem(a);
        m_pcEmpregados->setCurrentIndex(PgRemuneracoes);
        if (MostraCritica(c.codigo) != u"mrYes") {
            edit(edValor(mes))->setText(QString(digitado).remove(QLatin1Char('.')));
            PermiteTrocaPagina = false;
            foca(edValor(mes));
            return;
        }
    } else if (!verifica(c)) {
        return;
    }
    // December also gets the whole-year check once its value passes.
    if (mes == 12) verifica(CriticaDezembroCompleto(m_reg, m_amb.anoReferencia));
}

void TfmDadosEmpreg::saiHorasMes(int mes)
{
    EditCampo *e = edit(edHoras(mes));
    // A blank month's hours become "000" only when checks are allowed; the hours check then runs
    // in any case.
    if (PodeCriticarVinculo() && e->text().trimmed().isEmpty()) e->setText(QStringLiteral("000"));
    leControles();
    const Critica c = CriticaHorasMes(mes, m_reg, m_amb);
    if (c.codigo == kPerguntaLimiteHoras) {
        m_pcEmpregados->setCurrentIndex(PgRemuneracoes);
        const bool sim = MostraMensagem(kPerguntaLimiteHoras) == u"mrYes";
        PermiteTrocaPagina = false;
        // Yes goes to the check's chosen field, No to January's hours, with page changes blocked.
        foca(sim ? c.foco : edHoras(1));
        return;
    }
    verifica(c);
}

// --- Controls and record -----------------------------------------------------------------------

void TfmDadosEmpreg::leControles()
{
    for (const Ligacao &l : m_edits) m_reg.insert(l.campo, l.edit->valor());
    for (const auto &[g, campo] : m_grupos)
        if (g->isEnabled() || !g->valor().isEmpty()) m_reg.insert(campo, g->valor());
    // With no sex chosen InSexo keeps its previous value.
    if (m_cbSexo->currentIndex() >= 0) m_reg.insert(L("InSexo"), m_cbSexo->currentText().left(1));
}

void TfmDadosEmpreg::escreveControles()
{
    for (const Ligacao &l : m_edits) l.edit->defineValor(m_reg.value(l.campo));
    for (const auto &[g, campo] : m_grupos) g->defineValor(m_reg.value(campo));
    const QString sexo = m_reg.value(L("InSexo")).trimmed();
    // Any value other than "1" or "2" leaves the combo with no selection.
    m_cbSexo->setCurrentIndex(sexo == u"1" ? 0 : sexo == u"2" ? 1 : -1);
}

void TfmDadosEmpreg::registraDescricoes()
{
    const std::pair<const char *, Referencia> tabelas[] = {
        {"deNacionalidade", Referencia::Nacionalidade}, {"deInstrucao", Referencia::Instrucao},
        {"deRaca", Referencia::Raca},                   {"deDeficiente", Referencia::Deficiencia},
        {"deTipoAdmissao", Referencia::TipoAdmissao},   {"deTipoSalContratual", Referencia::TipoSalario},
        {"deVinculo", Referencia::TipoVinculo},         {"deCodDeslig", Referencia::CausaDesligamento},
        {"dePrimCod", Referencia::Afastamento},         {"deSegCod", Referencia::Afastamento},
        {"deTerCod", Referencia::Afastamento}};
    // An empty code shows no description.
    for (const auto &[nome, tabela] : tabelas) {
        const Referencia referencia = tabela;
        descreve(edit(L(nome)), m_descricoes.value(L(nome)), [referencia](const QString &codigo) {
            return codigo.isEmpty() ? QString() : TabelasReferencia::atual().nome(referencia, codigo);
        });
    }
    descreve(edit(L("deCBO")), m_descricoes.value(L("deCBO")), [](const QString &codigo) {
        const Ocupacao *o = TabelasReferencia::atual().ocupacao(codigo);
        return o ? o->nome : QString();
    });
    for (const char *mes : {"deMesAdiantamento", "deMesParcelaFinal"})
        descreve(edit(L(mes)), m_descricoes.value(L(mes)), [](const QString &m) {
            // "0" or empty shows nothing; otherwise the month is padded, e.g. "3" becomes "03",
            // before NomeMes.
            return m.isEmpty() || m.toInt() == 0 ? QString() : NomeMes(AjustaZeros(m, 2));
        });
    // The municipality has no description label, so its name and UF go to the two locked edits.
    descreve(edit(L("deMunicipioTrabalho")), edit(L("edNoMunicipioTrabalho")), NomeMunicipioCodigo);
    descreve(edit(L("deMunicipioTrabalho")), edit(L("edSgUfTrabalho")), UfMunicipioCodigo);
}

void TfmDadosEmpreg::travaDeficiencia(bool travado)
{
    edit(L("deDeficiente"))->trava(travado);
    // Finds the chooser button by the name comSeletor gave it.
    if (auto *b = findChild<QToolButton *>(QStringLiteral("sbDeficiente"))) b->setEnabled(!travado);
    if (travado) m_descricoes.value(L("deDeficiente"))->clear();
}

void TfmDadosEmpreg::aplicaDesligamento(bool focar)
{
    leControles();
    // AplicaCausa may rewrite m_reg, hence the write back before enabling fields.
    const EstadoDesligamento e = AplicaCausa(m_reg);
    escreveControles();
    edit(L("deDataDeslig"))->setEnabled(e.data);
    // Causes 11 and 21: the prior notice opens when the user says it was paid (leaving the date).
    edit(L("edAvisoPrevio"))->setEnabled(e.avisoPrevio && !focar);
    // Amounts paid on dismissal: disabled without a cause (and for the causes that end
    // nothing to pay); zeroed but still editable for causes 22, 30, 31, 40 and 50.
    m_verbasHabilitadas = e.verbas != EstadoDesligamento::Desabilitadas;
    for (const Verba &v : kVerbas) {
        edit(L(v.edit))->setEnabled(m_verbasHabilitadas);
        if (v.edQt) edit(L(v.edQt))->setEnabled(m_verbasHabilitadas);
    }
    // Focus goes to the date when the cause has one, else to the municipality.
    if (focar) foca(e.data ? L("deDataDeslig") : L("deMunicipioTrabalho"));
}

void TfmDadosEmpreg::ambiente()
{
    const DadosContextoVinculo &ctx = ContextoVinculo();
    m_estab = {ctx.anoBase, ctx.inscricao, ctx.prefixo};
    m_amb = {};
    // A missing establishment row gives an empty record.
    m_amb.estabelecimento = RepositorioEstabelecimento(sessao()).le(m_estab).value_or(RegistroCampos{});
    m_amb.tipoInscricao = ctx.tipoInscricao;
    m_amb.inscricao = ctx.inscricao;
    m_amb.anoReferencia = AnoReferencia(ctx.anoBase, ctx.encerraAnoSeguinte);
    // Kept in the establishment's row: the window opens in the same time
    // whatever the number of links.
    m_amb.contagem = RepositorioEstabelecimento::contagemGuardada(m_amb.estabelecimento);
    // Points at this window's repository, so m_amb is valid only while the window lives.
    m_amb.repositorio = &m_repo;
}

void TfmDadosEmpreg::CarregaVinculo()
{
    ambiente();
    const DadosContextoVinculo &ctx = ContextoVinculo();
    // Any inscription type other than "1" is titled and formatted as CEI.
    const QString numero = ctx.tipoInscricao != u"1"
                               ? QStringLiteral("CEI: ") + FormataInscricao(ctx.inscricao, QStringLiteral("3"))
                               : QStringLiteral("CNPJ: ") + FormataInscricao(ctx.inscricao, QStringLiteral("1"));
    setWindowTitle(ctx.nome.trimmed() + QStringLiteral(" - ") + numero + QStringLiteral(" | Prefixo: ") + ctx.prefixo
                   + QStringLiteral(" - Informações Referentes ao Empregado / Servidor"));
    std::optional<RegistroCampos> linha;
    // A link is loaded only when the context names a PIS; otherwise, or when nothing is found, a
    // new record starts in mode "I".
    if (!ctx.pis.trimmed().isEmpty())
        linha = m_repo.CarregaVinculo({m_estab, ctx.pis, ctx.admissao, ctx.nomeEmpregado});
    if (linha) {
        m_reg = *linha;
        FormaExibicaoVinculo(m_reg);
        m_modo = QStringLiteral("A");
        // The original admission, name and PIS form the key that saving and deleting use for the
        // stored row, even after the user edits them.
        m_admissaoOriginal = m_reg.value(L("DaAdmissaoEmpregado"));
        m_nomeOriginal = m_reg.value(L("NoEmpregado"));
        m_pisEntrada = m_reg.value(L("CoPisPasepEmpregado"));
    } else {
        m_reg = NovoVinculo();
        m_modo = QStringLiteral("I");
        m_admissaoOriginal.clear();
        m_nomeOriginal.clear();
        m_pisEntrada.clear();
    }
    m_amb.novo = m_modo == u"I";
    m_btExcluir->setEnabled(m_modo == u"A");
    m_avisoIndenizado = false;
    escreveControles();

    // Dismissal: the date only for a cause that has one, the prior notice only for 11 and 21.
    const EstadoDesligamento e = EstadoDaCausa(m_reg.value(L("CoCausaDesligamento")));
    edit(L("deDataDeslig"))->setEnabled(e.data);
    if (!e.data) edit(L("deDataDeslig"))->clear();
    edit(L("edAvisoPrevio"))->setEnabled(e.avisoPrevio);
    if (!e.avisoPrevio) edit(L("edAvisoPrevio"))->setText(QStringLiteral("0,00"));
    // In mode "I" amounts paid on dismissal are always enabled; in mode "A" only when the stored
    // cause allows them.
    m_verbasHabilitadas = m_modo == u"I" || e.verbas != EstadoDesligamento::Desabilitadas;
    for (const Verba &v : kVerbas) {
        edit(L(v.edit))->setEnabled(m_verbasHabilitadas);
        if (v.edQt) edit(L(v.edQt))->setEnabled(m_verbasHabilitadas);
    }
    travaDeficiencia(m_reg.value(L("InDeficienteFisico")) != u"1");
    edit(L("deAnoChegada"))->setEnabled(m_reg.value(L("CoNacionalidade")).trimmed() != u"10");
    GrupoRadio *alvara = grupo(L("dgAlvara"));
    alvara->setEnabled(AlvaraHabilitado(m_reg, m_amb.anoBase));
    alvara->defineValor(m_reg.value(L("InAlvaraEmpregado")));
    atualizaDescricoes();
    m_pcEmpregados->setCurrentIndex(PgPessoais);
    // Focus starts at the name when editing or when the PIS came from the context, else at the
    // PIS.
    foca(m_modo == u"A" || !ctx.pis.trimmed().isEmpty() ? L("deNomeEmpregado") : L("dePisPasep"));
}

bool TfmDadosEmpreg::GravaVinculo()
{
    leControles();
    Critica c = CriticaGravacaoVinculo(m_reg, m_amb);
    escreveControles();
    // The pages the save brings forward must not run the exit checks of the fields they hide.
    m_gravando = true;
    const auto fim = qScopeGuard([this] { m_gravando = false; });
    // Minor without permit: after the warnings, Yes deletes the link (mode "I" only recounts) and
    // closes; No returns to the name.
    if (c.codigo == kPerguntaMenorSemAlvara) {
        for (const QString &a : c.avisos) MostraMensagem(a);
        if (MostraMensagem(kPerguntaMenorSemAlvara, BotaoNao) == u"mrYes") apagaEFecha();
        else foca(L("deNomeEmpregado"));
        return false;
    }
    // Warning 3508 brings the remuneration page forward before the result is shown.
    if (c.avisos.contains(L("3508"))) m_pcEmpregados->setCurrentIndex(PgRemuneracoes);
    if (!verifica(c)) return false;
    m_pcEmpregados->setCurrentIndex(PgPessoais);
    std::optional<ChaveVinculo> original;
    // Only mode "A" passes the original key, so the stored row under that key is the one replaced.
    if (m_modo == u"A") original = ChaveVinculo{m_estab, m_pisEntrada, m_admissaoOriginal, m_nomeOriginal};
    ContagemVinculos n;
    // A duplicate key gets message 1059, a recount and a Rejected close.
    if (m_repo.GravaVinculo(FormaGravacaoVinculo(m_reg, m_estab), original, &n) == ResultadoGravacaoVinculo::ChaveDuplicada) {
        MostraMensagem(QStringLiteral("1059"));
        m_voltaAoNavegador = m_repo.ContaVinculos(m_estab).vinculos == 0;
        fecha(Rejected);
        return false;
    }
    m_voltaAoNavegador = n.vinculos == 0;
    fecha(Accepted);
    return true;
}

void TfmDadosEmpreg::apagaEFecha()
{
    // Mode "I" has nothing stored, so it only counts the links.
    const ContagemVinculos n = m_modo == u"A"
                                   ? m_repo.ExcluiVinculo({m_estab, m_pisEntrada, m_admissaoOriginal, m_nomeOriginal})
                                   : m_repo.ContaVinculos(m_estab);
    m_voltaAoNavegador = n.vinculos == 0;
    fecha(Accepted);
}

void TfmDadosEmpreg::ExcluiVinculo()
{
    if (!confirma(QStringLiteral("Deseja excluir o vínculo ?"), QStringLiteral("Confirmação"), BotaoNao)) {
        foca(L("deNomeEmpregado"));
        return;
    }
    apagaEFecha();
}

void TfmDadosEmpreg::reject()
{
    // Confirmation is asked only when the PIS holds something; Escape reaches here as well,
    // through QDialog.
    if (!edit(L("dePisPasep"))->valor().trimmed().isEmpty()) {
        if (!confirma(QStringLiteral("As informações não salvas serão perdidas. Deseja sair ?"),
                      QStringLiteral("Confirmação"), BotaoNao)) {
            foca(L("deNomeEmpregado"));
            return;
        }
    }
    m_voltaAoNavegador = m_repo.ContaVinculos(m_estab).vinculos == 0;
    fecha(Rejected);
}

void TfmDadosEmpreg::fecha(int resultado)
{
    // Restores page changes that saiValorMes or saiHorasMes may have blocked, so the next use
    // starts with them allowed.
    PermiteTrocaPagina = true;
    JanelaEntrada::done(resultado);
}

}  // namespace kova
