/*
 * Edits and stores the record of the person responsible for the declaration, either as a dialog
 * with Ok and Cancelar or as a panel inside another window. Each edit made through `novo` is tied
 * to a field name, and `leControles` and `escreveControles` copy between those edits and the
 * record `m_reg`. Every exit check follows one order: read the edits into `m_reg`, run a
 * `VerificacoesResp` check, write `m_reg` back, then `aplica` the result. The record is loaded
 * from `RepositorioResponsavel` on the first show, and `GravaResponsavel` runs the full save check
 * before writing it back.
 */
#include "ufmDadosResp.h"

#include "EscolhaReferencia.h"

#include "data/BancoDados.h"
#include "data/udmDadosResp.h"
#include "entry/RepositorioResponsavel.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kova {

namespace {
// Object names and field keys here are plain ASCII literals, so the Latin-1 conversion keeps them
// exactly as written.
inline QString L(const char *s) { return QString::fromLatin1(s); }
// Fourteen bare digits with no separators. It goes on the number box when the box is entered, so
// the digits can be typed before the exit check sets a presentation mask.
const QString kMascara14 = QStringLiteral("00000000000000;_");

// Our mask syntax for the presentation masks of the number box.
QString mascaraQt(ApresentacaoInscricao::Mascara m)
{
    // Each `0` demands a digit and `;_` shows blanks as underscores. `Nenhuma` gives an empty
    // string, which removes the input mask in `mostraInscricao`.
    switch (m) {
    case ApresentacaoInscricao::Cnpj: return QStringLiteral("00.000.000/0000-00;_");
    case ApresentacaoInscricao::Cei: return QStringLiteral("00-000-00.000-0/0;_");
    case ApresentacaoInscricao::Cpf: return QStringLiteral("000.000.000-00;_");
    case ApresentacaoInscricao::Nenhuma: break;
    }
    return {};
}
}  // namespace

// With `painel` the widget is a plain child of another window. Otherwise it is a dialog showing
// only a title bar. `montaTela` must run before `ligaEventos`, which finds controls by object
// name.
TfmDadosResp::TfmDadosResp(QWidget *parent, bool painel)
    : JanelaEntrada(parent), m_dm(std::make_unique<TdmDadosResp>(sessao())), m_painel(painel)
{
    setObjectName(QStringLiteral("fmDadosResp"));
    setWindowTitle(QStringLiteral("Informações do Responsável pela Declaração da Kova"));
    setWindowFlags(m_painel ? Qt::Widget : Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    montaTela();
    ligaEventos();
    instalaFiltros();
}

TfmDadosResp::~TfmDadosResp() = default;

void TfmDadosResp::montaTela()
{
    auto *raiz = new QHBoxLayout(this);
    if (m_painel) {   // the buttons of the window around it stand for its own
        raiz->setContentsMargins(0, 0, 0, 0);
    } else {
        // The Ok and Cancelar buttons exist only outside panel mode. In panel mode `m_bbOk` and
        // `m_bbCancelar` stay null.
        auto *barra = new QVBoxLayout;
        m_bbOk = new QPushButton(QStringLiteral("&Ok"), this);
        m_bbOk->setObjectName(QStringLiteral("bbOk"));
        m_bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
        m_bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
        for (QPushButton *b : {m_bbOk, m_bbCancelar}) {
            b->setMinimumWidth(90);
            barra->addWidget(b);
        }
        barra->addStretch();
        raiz->addLayout(barra);
    }

    auto *dados = new QGroupBox(QStringLiteral("Dados do Responsável pela Declaração da Kova"), this);
    dados->setObjectName(QStringLiteral("gbDados"));
    auto *g = new QGridLayout(dados);
    // Only edits given a field name join `m_edits`. The number box passes null, so `leControles`
    // and `escreveControles` never touch it: its text goes through `mostraInscricao` and is passed
    // to the checks directly.
    const auto novo = [this](const char *nome, const char *campo, int largura, int ajuda, QWidget *pai) {
        auto *e = new EditCampo(L(nome), largura, pai);
        defineAjuda(e, ajuda);
        if (campo) m_edits << Ligacao{e, L(campo)};
        return e;
    };
    const auto rotulo = [](const char *t, QWidget *pai) { return new QLabel(QString::fromUtf8(t), pai); };

    auto *inscricao = new QGroupBox(QStringLiteral("Inscrição"), dados);
    auto *li = new QHBoxLayout(inscricao);
    // The stored values are CNPJ → 1, CEI → 3 and CPF → 4.
    auto *tipo = new GrupoRadio(QStringLiteral("dbrTipoInscr"), QStringLiteral("Tipo"),
                                {QStringLiteral("CNPJ"), QStringLiteral("CEI"), QStringLiteral("CPF")},
                                {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4")}, 3, inscricao);
    // The group has help context 133. Each of its buttons shares context 46 with the number box.
    tipo->setProperty("contextoAjuda", 133);
    for (QRadioButton *b : tipo->botoes()) b->setProperty("contextoAjuda", 46);
    li->addWidget(tipo);
    li->addWidget(rotulo("Número", inscricao));
    auto *numero = novo("mdInscricao", nullptr, 0, 46, inscricao);
    numero->setMinimumWidth(160);
    li->addWidget(numero);
    li->addStretch();
    g->addWidget(inscricao, 0, 0, 1, 4);

    g->addWidget(rotulo("Razão Social/Firma ", dados), 1, 0);
    auto *nome = novo("deNome", "NoResponsavelArquivo", 40, 117, dados);
    nome->maiusculas();
    g->addWidget(nome, 1, 1, 1, 3);
    g->addWidget(rotulo("Logradouro (rua, avenida, praça,...)", dados), 2, 0);
    auto *logr = novo("deLogradouro", "EdLogradouroRespArquivo", 40, 35, dados);
    logr->maiusculas();
    g->addWidget(logr, 2, 1, 1, 3);
    g->addWidget(rotulo("Número", dados), 3, 0);
    auto *num = novo("deNumero", "NuLogradouroRespArquivo", 6, 36, dados);
    num->setMaximumWidth(70);
    g->addWidget(num, 3, 1);
    g->addWidget(rotulo("Complemento", dados), 3, 2);
    auto *compl_ = novo("deComplemento", "TxComplementoRespArquivo", 21, 37, dados);
    compl_->maiusculas();
    g->addWidget(compl_, 3, 3);
    g->addWidget(rotulo("Bairro", dados), 4, 0);
    auto *bairro = novo("deBairro", "NoBairroRespArquivo", 19, 38, dados);
    bairro->maiusculas();
    g->addWidget(bairro, 4, 1);
    g->addWidget(rotulo("CEP", dados), 4, 2);
    auto *cep = novo("deCep", "CoCepRespArquivo", 0, 39, dados);
    cep->defineMascara(QStringLiteral("00000-000;_"));
    cep->setMaximumWidth(90);
    g->addWidget(cep, 4, 3);

    auto *municipio = new QGroupBox(QStringLiteral("Dados do Município"), dados);
    municipio->setProperty("contextoAjuda", 41);
    auto *lm = new QGridLayout(municipio);
    lm->addWidget(rotulo("Cód. Munic.", municipio), 0, 0);
    lm->addWidget(rotulo("Nome do Município", municipio), 0, 2);
    lm->addWidget(rotulo("UF", municipio), 0, 3);
    // The code is seven digits shown as `00-00000`. Name and UF are locked and take no focus, so
    // they change only through `m_reg` and `escreveControles`.
    auto *cod = novo("deCodMunicipio", "CoMunicipioRespArquivo", 0, 42, municipio);
    cod->defineMascara(QStringLiteral("00-00000;_"));
    cod->setMaximumWidth(80);
    auto *botao = new QToolButton(municipio);
    botao->setObjectName(QStringLiteral("bbCodMunicipio"));
    botao->setText(QStringLiteral("..."));
    botao->setFocusPolicy(Qt::NoFocus);
    auto *nomeMun = novo("deNomeMunicipio", "NoMunicipioRespArquivo", 0, 43, municipio);
    auto *uf = novo("deUF", "SgUfRespArquivo", 0, 44, municipio);
    uf->setMaximumWidth(40);
    for (EditCampo *e : {nomeMun, uf}) {
        e->trava(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    auto *lc = new QHBoxLayout;
    lc->addWidget(cod);
    lc->addWidget(botao);
    lm->addLayout(lc, 1, 0, 1, 2);
    lm->addWidget(nomeMun, 1, 2);
    lm->addWidget(uf, 1, 3);
    lm->setColumnStretch(2, 1);
    g->addWidget(municipio, 5, 0, 1, 4);

    auto *telefone = new QGroupBox(QStringLiteral("Telefone"), dados);
    auto *lt = new QHBoxLayout(telefone);
    lt->addWidget(rotulo("DDD", telefone));
    auto *ddd = novo("deDDD", "NuFoneDDD", 2, 45, telefone);
    ddd->setMaximumWidth(40);
    lt->addWidget(ddd);
    lt->addWidget(rotulo("Número", telefone));
    auto *fone = novo("deTelefone", "NuFoneAssinante", 8, 45, telefone);
    fone->setMaximumWidth(100);
    lt->addWidget(fone);
    lt->addStretch();
    g->addWidget(telefone, 6, 0, 1, 2);
    g->addWidget(rotulo("E-mail", dados), 7, 0);
    g->addWidget(novo("deEmail", "TxEMailRespArquivo", 45, 40, dados), 7, 1, 1, 3);
    g->addWidget(rotulo("Nome do Responsável", dados), 8, 0);
    auto *resp = novo("deNomeResp", "NoResponsavelDeclaracao", 52, 170, dados);
    resp->maiusculas();
    g->addWidget(resp, 8, 1, 1, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(9, 1);
    raiz->addWidget(dados, 1);
    resize(680, 470);
}

void TfmDadosResp::ligaEventos()
{
    // Null in panel mode, so no buttons are connected there.
    if (m_bbOk) {
        connect(m_bbOk, &QPushButton::clicked, this, [this] { bbOkClick(); });
        connect(m_bbCancelar, &QPushButton::clicked, this, &QDialog::reject);
    }
    // The chosen type is written straight into `m_reg`. No edit is bound to `InInscrResponsavel`,
    // so `leControles` never overwrites it.
    connect(grupo(QStringLiteral("dbrTipoInscr")), &GrupoRadio::escolhido, this,
            [this](const QString &v) { m_reg.insert(QStringLiteral("InInscrResponsavel"), v); });
    connect(findChild<QToolButton *>(QStringLiteral("bbCodMunicipio")), &QToolButton::clicked, this,
            [this] { escolheMunicipio(); });
    EditCampo *numero = edit(QStringLiteral("mdInscricao"));
    // On entry the box drops its presentation mask for 14 raw digits. `aplica` then reports it if
    // no inscription type has been chosen.
    aoEntrar(numero, [this, numero] {
        numero->defineMascara(kMascara14);
        if (!aplica(m_verifica.pTipoInscricaoPreenchido())) return;
    });
    aoSair(numero, [this] { saiInscricao(); });
    using V = VerificacoesResp;
    // The third argument `true` means the field is checked on exit only when it is not blank.
    saida("deNome", &V::VerificaRazaoResp, true);
    saida("deLogradouro", &V::VerificaLogradouroResp, true);
    saida("deNumero", &V::VerificaNumeroResp, false);
    saida("deComplemento", &V::VerificaComplementoResp, true);
    saida("deBairro", &V::VerificaBairroResp, false);
    saida("deCep", &V::VerificaCepResp, true);
    saida("deTelefone", &V::VerificaTelefoneResp, false);
    saida("deEmail", &V::VerificaEmailResp, false);
    saida("deNomeResp", &V::VerificaNomeResp, true);
    // Unlike `saida`, this does not write `m_reg` back after the check, and the check is told
    // whether the focus went to `bbAvancar`.
    aoSair(edit(QStringLiteral("deDDD")), [this] {
        if (!PodeCriticarResp()) return;
        leControles();
        aplica(m_verifica.VerificaDddResp(focoEm({"bbAvancar"})));
    });
    aoSair(edit(QStringLiteral("deCodMunicipio")), [this] { saiMunicipio(); });
}

// Writing back before `aplica` means the edits already show what `m_reg` holds after the check
// when any message appears.
void TfmDadosResp::saida(const char *controle, Critica (VerificacoesResp::*verifica)(), bool seNaoVazio)
{
    EditCampo *e = edit(L(controle));
    aoSair(e, [this, e, verifica, seNaoVazio] {
        if (!PodeCriticarResp()) return;
        if (seNaoVazio && e->valor().trimmed().isEmpty()) return;
        leControles();
        const Critica c = (m_verifica.*verifica)();
        escreveControles();
        aplica(c);
    });
}

// Pending non-input events are processed first, so the focus has settled before `focoEm` looks at
// it. A field left by clicking Cancelar is not checked.
bool TfmDadosResp::PodeCriticarResp() const
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return !focoEm({"bbCancelar"});
}

// Loads only on the first show; later shows keep whatever the edits hold.
void TfmDadosResp::showEvent(QShowEvent *e)
{
    JanelaEntrada::showEvent(e);
    if (!m_primeiraVez) return;
    m_primeiraVez = false;
    carrega();
    foca(QStringLiteral("dbrTipoInscr"));
}

// `FormaExibicaoResponsavel` prepares `m_reg` before it is copied to the edits. The type group and
// the number box are filled apart from `escreveControles`, since neither is in `m_edits`.
void TfmDadosResp::carrega()
{
    for (const Ligacao &l : m_edits) l.edit->clear();
    m_reg = RepositorioResponsavel(m_dm->db()).le();
    FormaExibicaoResponsavel(m_reg);
    escreveControles();
    grupo(QStringLiteral("dbrTipoInscr"))->defineValor(m_reg.value(QStringLiteral("InInscrResponsavel")));
    mostraInscricao(MostraInscricaoResp(m_reg));
}

void TfmDadosResp::leControles()
{
    for (const Ligacao &l : m_edits) m_reg.insert(l.campo, l.edit->valor());
}

void TfmDadosResp::escreveControles()
{
    // Only edits whose text differs from the record are rewritten; the others are left as they
    // stand.
    for (const Ligacao &l : m_edits)
        if (l.edit->valor() != m_reg.value(l.campo)) l.edit->defineValor(m_reg.value(l.campo));
}

void TfmDadosResp::mostraInscricao(const ApresentacaoInscricao &a)
{
    // The mask is set before the text, so the text is laid into the new mask.
    EditCampo *numero = edit(QStringLiteral("mdInscricao"));
    numero->setInputMask(mascaraQt(a.mascara));
    numero->setText(a.texto);
}

void TfmDadosResp::saiInscricao()
{
    EditCampo *numero = edit(QStringLiteral("mdInscricao"));
    // A blank number is not checked on exit.
    if (!PodeCriticarResp() || numero->valor().trimmed().isEmpty()) return;
    leControles();
    ApresentacaoInscricao a;
    if (aplica(m_verifica.VerificaInscricaoResp(numero->valor(), &a))) mostraInscricao(a);
}

void TfmDadosResp::saiMunicipio()
{
    leControles();
    // An empty code clears the municipality name and UF in both record and screen, with no check.
    if (m_reg.value(QStringLiteral("CoMunicipioRespArquivo")).trimmed().isEmpty()) {
        m_reg.insert(QStringLiteral("NoMunicipioRespArquivo"), QString());
        m_reg.insert(QStringLiteral("SgUfRespArquivo"), QString());
        escreveControles();
        return;
    }
    // No check while the focus is on the picker button or on Cancelar.
    if (focoEm({"bbCodMunicipio"}) || !PodeCriticarResp()) return;
    const Critica c = m_verifica.VerificaMunicipioResp();
    escreveControles();
    aplica(c);
}

void TfmDadosResp::escolheMunicipio()
{
    // An empty code means the picker was closed without a choice, and nothing changes.
    const QString codigo = EscolheReferencia(Seletor::Municipio, this);
    if (codigo.isEmpty()) return;
    // The edits are read first, so the chosen code is not overwritten by the old text of the code
    // edit.
    leControles();
    m_reg.insert(QStringLiteral("CoMunicipioRespArquivo"), codigo);
    const Critica c = m_verifica.VerificaMunicipioResp();
    escreveControles();
    aplica(c);
}

void TfmDadosResp::bbOkClick()
{
    // The save also proceeds when the window is not the active one, whatever holds the focus.
    if (QApplication::focusWidget() != m_bbOk && isActiveWindow()) return;   // a field check took the focus back
    if (GravaResponsavel()) accept();
}

// The full save check receives the raw text of the number box. On failure nothing is stored and
// the function returns false. On success the number is redisplayed with the returned presentation,
// then the record is written.
bool TfmDadosResp::GravaResponsavel()
{
    leControles();
    ApresentacaoInscricao a;
    const Critica c = m_verifica.Gravacao(edit(QStringLiteral("mdInscricao"))->valor(), &a);
    escreveControles();
    if (!aplica(c)) return false;
    mostraInscricao(a);
    RepositorioResponsavel(m_dm->db()).grava(m_reg);
    return true;
}

void TfmDadosResp::keyPressEvent(QKeyEvent *e)
{
    // As a panel, Escape and the default button belong to the window around it.
    if (m_painel) {
        // Ignoring the key passes it up to the parent widget.
        e->ignore();
        return;
    }
    JanelaEntrada::keyPressEvent(e);
}

}  // namespace kova
