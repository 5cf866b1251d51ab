/*
 * The window that starts a declaration, filled from a new-establishment record for the current
 * base year and kept in m_reg. Radio choices go straight into m_reg; each edit is checked when the
 * focus leaves it, with podeCriticar as the guard for most of them. The registration number is
 * kept apart, as typed, in m_digitado, and is shown with the CNPJ or CEI mask its classification
 * picks. The row is written by Ok, with defaults, or after the prefix check when the user agrees
 * to copy a row found under another prefix. A successful write hides the window, hands the stored
 * key to m_abreEstabelecimento and then accepts.
 */
#include "ufmNovaDecl.h"

#include "ufmConEstab.h"
#include "ufmDadosEstab.h"
#include "navegacao/Navegacao.h"
#include "ufmSemEmpregados.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/Mensagens.h"
#include "entry/CriticaEstabelecimento.h"
#include "entry/RepositorioEstabelecimento.h"
#include "rules/RegrasEndereco.h"
#include "rules/RegrasInscricao.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kova {

namespace {
// The plain 14-digit mask is used while the number is typed; the CNPJ and CEI masks replace it
// once the number is classified, and the 12-digit one is used while the linked CEI is typed.
const QString kMascara14 = QStringLiteral("00000000000000;_");
const QString kMascaraCnpj = QStringLiteral("00.000.000/0000-00;_");
const QString kMascaraCei = QStringLiteral("00-000-00.000-0/0;_");
const QString kMascaraCei12 = QStringLiteral("000000000000;_");

// Pairs an edit's object name with its record field.
struct Ligacao {
    const char *controle;
    const char *campo;
};
// leControles and escreveControles walk this table in both directions, so an edit listed here is
// read and written with no other change; the registration number is not listed because it lives in
// m_digitado.
const Ligacao kCampos[] = {
    {"dePrefixo", "NuPrefixoEstabelecimento"}, {"deRazao", "NoRazaoEstabelecimento"},
    {"deUsoEmpresa", "TxUsoEstabelecimento"},  {"deCeiVinc", "CoCgcVinculado"},
};
}  // namespace

TfmNovaDecl::TfmNovaDecl(QWidget *parent) : JanelaEntrada(parent)
{
    setObjectName(QStringLiteral("fmNovaDecl"));
    setWindowTitle(QStringLiteral("PLKova - Nova Declaração"));
    // m_reg must be filled before montaTela, which reads it to set the radio groups.
    m_reg = NovoEstabelecimento(QString::number(AnoBaseAtual));
    montaTela();
    ligaEventos();
    instalaFiltros();
    // The establishment window lives in its own scope so it is destroyed before the establishment
    // list opens; the list opens when that window asks to go back to it or after the links were
    // shown.
    m_abreEstabelecimento = [this](const ChaveEstabelecimento &chave) {
        bool navegador = false;
        {
            TfmDadosEstab janela(parentWidget());
            if (janela.abre(chave, true)) janela.exec();
            navegador = janela.voltaAoNavegador();
            if (janela.entregaVinculos()) {
                AbreVinculos(parentWidget());
                navegador = true;   // leaving the links shows the establishments again
            }
        }
        if (navegador) {
            TfmConEstab estabelecimentos(parentWidget());
            estabelecimentos.exec();
        }
    };
}

void TfmNovaDecl::montaTela()
{
    auto *raiz = new QVBoxLayout(this);
    m_lblAno = new QLabel(QStringLiteral("Declaração Ano-Base ") + QString::number(AnoBaseAtual), this);
    m_lblAno->setObjectName(QStringLiteral("lblAno"));
    DestacaTitulo(m_lblAno);
    raiz->addWidget(m_lblAno);

    auto *linha = new QHBoxLayout;
    // The values "1" and "3" are what InInscrEstabelecimento stores for CNPJ and CEI, and
    // apresentaInscricao compares against "1".
    auto *tipo = new GrupoRadio(QStringLiteral("dbrTipoInscr"), QStringLiteral("Tipo de Inscrição"),
                                {QStringLiteral("CNPJ"), QStringLiteral("CEI")}, {QStringLiteral("1"), QStringLiteral("3")},
                                0, this);
    defineAjuda(tipo, 115);
    linha->addWidget(tipo);
    auto *form = new QFormLayout;
    auto *insc = new EditCampo(QStringLiteral("deInscricao"), 0, this);
    insc->defineMascara(kMascara14);
    insc->setMinimumWidth(170);
    defineAjuda(insc, 28);
    auto *pref = new EditCampo(QStringLiteral("dePrefixo"), 2, this);
    pref->maiusculas();
    pref->setMaximumWidth(40);
    defineAjuda(pref, 29);
    auto *cei = new EditCampo(QStringLiteral("deCeiVinc"), 0, this);
    cei->defineMascara(kMascaraCei12);
    cei->setMinimumWidth(170);
    defineAjuda(cei, 30);
    auto *numero = new QHBoxLayout;
    numero->addWidget(insc);
    numero->addWidget(new QLabel(QStringLiteral("Prefixo"), this));
    numero->addWidget(pref);
    numero->addStretch();
    form->addRow(QStringLiteral("Número"), numero);
    m_lblCeiVinc = new QLabel(QStringLiteral("CEI Vinculado"), this);
    form->addRow(m_lblCeiVinc, cei);
    linha->addLayout(form, 1);
    raiz->addLayout(linha);

    auto *razao = new EditCampo(QStringLiteral("deRazao"), 52, this);
    razao->maiusculas();
    defineAjuda(razao, 117);
    raiz->addWidget(new QLabel(QStringLiteral("Nome/Firma/Razão Social do Estabelecimento"), this));
    raiz->addWidget(razao);
    auto *uso = new EditCampo(QStringLiteral("deUsoEmpresa"), 12, this);
    uso->maiusculas();
    uso->setMaximumWidth(160);
    defineAjuda(uso, 32);
    raiz->addWidget(new QLabel(QStringLiteral("Identificação para uso exclusivo da empresa"), this));
    raiz->addWidget(uso);

    auto *tipoKova = new GrupoRadio(QStringLiteral("dgTipoKova"), QStringLiteral("Tipo de Declaração"),
                                    {QStringLiteral("Com Empregados"), QStringLiteral("Sem Empregados")},
                                    {QStringLiteral("0"), QStringLiteral("1")}, 0, this);
    defineAjuda(tipoKova, 27);
    raiz->addWidget(tipoKova);
    auto *atividade = new GrupoRadio(
        QStringLiteral("dgEmAtividade"),
        QStringLiteral("Este estabelecimento/entidade exerceu atividade durante o ano de referência ?"),
        {QStringLiteral("Sim"), QStringLiteral("Não")}, {QStringLiteral("1"), QStringLiteral("2")}, 0, this);
    defineAjuda(atividade, 171);
    // The activity question starts disabled; ligaEventos enables it only while "Sem Empregados"
    // (value "1") is chosen.
    atividade->setEnabled(false);
    raiz->addWidget(atividade);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_btOk = new QPushButton(QStringLiteral("&Ok"), this);
    m_btOk->setObjectName(QStringLiteral("btOk"));
    m_btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_btCancelar->setObjectName(QStringLiteral("BtCancelar"));
    botoes->addWidget(m_btOk);
    botoes->addWidget(m_btCancelar);
    raiz->addLayout(botoes);

    // The groups show the new record's values, and limpaCeiVinc starts the linked CEI empty and
    // locked until a number classified as CNPJ unlocks it.
    tipoKova->defineValor(m_reg.value(QStringLiteral("InKovaNegEstabelecimento")));
    atividade->defineValor(m_reg.value(QStringLiteral("InAtividadeAnoBase")));
    limpaCeiVinc();
    resize(600, sizeHint().height());
}

void TfmNovaDecl::ligaEventos()
{
    // Radio choices reach m_reg at once, so the checks run on leaving an edit already see them.
    connect(grupo(QStringLiteral("dbrTipoInscr")), &GrupoRadio::escolhido, this,
            [this](const QString &v) { m_reg.insert(QStringLiteral("InInscrEstabelecimento"), v); });
    connect(grupo(QStringLiteral("dgTipoKova")), &GrupoRadio::escolhido, this, [this](const QString &v) {
        m_reg.insert(QStringLiteral("InKovaNegEstabelecimento"), v);
        // Choosing "Sem Empregados" first shows the hint, unless it was switched off, then enables
        // the activity question; going back to "0" disables it but leaves InAtividadeAnoBase as it
        // was chosen.
        if (v == u"1") {
            TfmSemEmpregados::MostraSeLigado(this);
            grupo(QStringLiteral("dgEmAtividade"))->setEnabled(true);
        } else {
            grupo(QStringLiteral("dgEmAtividade"))->setEnabled(false);
        }
    });
    connect(grupo(QStringLiteral("dgEmAtividade")), &GrupoRadio::escolhido, this,
            [this](const QString &v) { m_reg.insert(QStringLiteral("InAtividadeAnoBase"), v); });
    EditCampo *insc = edit(QStringLiteral("deInscricao"));
    // Entering the number brings back the plain mask and the digits as typed, undoing the
    // formatted display left by apresentaInscricao.
    aoEntrar(insc, [this, insc] {
        insc->defineMascara(kMascara14);
        insc->setText(m_digitado);
    });
    aoSair(insc, [this] { saiInscricao(); });
    aoSair(edit(QStringLiteral("dePrefixo")), [this] { saiPrefixo(); });
    EditCampo *cei = edit(QStringLiteral("deCeiVinc"));
    aoEntrar(cei, [cei] { cei->defineMascara(kMascaraCei12); });
    aoSair(cei, [this] { saiCeiVinc(); });
    aoSair(edit(QStringLiteral("deRazao")), [this] { saiRazao(); });
    // The company-use text is checked only on exit, and its failure takes the focus back to its
    // own edit.
    aoSair(edit(QStringLiteral("deUsoEmpresa")), [this] {
        if (!podeCriticar()) return;
        leControles();
        if (QString k = CriticaTextoUso(m_reg.value(QStringLiteral("TxUsoEstabelecimento"))); k != kOk)
            aplica(Critica::falha(k, QStringLiteral("deUsoEmpresa")));
    });
    connect(m_btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    // Cancel rejects without writing anything.
    connect(m_btCancelar, &QPushButton::clicked, this, &TfmNovaDecl::reject);
}

void TfmNovaDecl::showEvent(QShowEvent *e)
{
    JanelaEntrada::showEvent(e);
    // Only the first showing moves the focus, so later shows keep where the user was.
    if (!m_primeiraVez) return;
    m_primeiraVez = false;
    grupo(QStringLiteral("dbrTipoInscr"))->botao(0)->setFocus(Qt::OtherFocusReason);
}

void TfmNovaDecl::leControles()
{
    for (const Ligacao &l : kCampos) m_reg.insert(QLatin1String(l.campo), edit(QLatin1String(l.controle))->valor());
}

void TfmNovaDecl::escreveControles()
{
    for (const Ligacao &l : kCampos) edit(QLatin1String(l.controle))->defineValor(m_reg.value(QLatin1String(l.campo)));
    grupo(QStringLiteral("dgTipoKova"))->defineValor(m_reg.value(QStringLiteral("InKovaNegEstabelecimento")));
}

bool TfmNovaDecl::podeCriticar() const
{
    // Pending non-input events run first so the focus widget reflects where the focus has just
    // moved, while typed keys stay queued.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Leaving a field for Cancel or for the declaration-type group raises no check message.
    if (focoEm({"BtCancelar"})) return false;
    const QWidget *f = QApplication::focusWidget();
    return !(f && grupo(QStringLiteral("dgTipoKova"))->contem(f));
}

void TfmNovaDecl::limpaCeiVinc()
{
    EditCampo *cei = edit(QStringLiteral("deCeiVinc"));
    // CoCgcVinculado is emptied too, so a value behind a locked edit is never saved.
    cei->clear();
    cei->trava(true);
    cei->setEnabled(false);
    m_lblCeiVinc->setEnabled(false);
    m_reg.insert(QStringLiteral("CoCgcVinculado"), QString());
}

void TfmNovaDecl::apresentaInscricao(const QString &classificacao)
{
    const QString tipo = m_reg.value(QStringLiteral("InInscrEstabelecimento"));
    // "0051" always means CNPJ, and "0050" means CNPJ only when the type radio holds "1"; any
    // other classification takes the CEI branch.
    const bool cnpj = classificacao == u"0051" || (classificacao == u"0050" && tipo == u"1");
    EditCampo *insc = edit(QStringLiteral("deInscricao"));
    if (cnpj) {
        EditCampo *cei = edit(QStringLiteral("deCeiVinc"));
        cei->setEnabled(true);
        cei->trava(false);
        m_lblCeiVinc->setEnabled(true);
        insc->defineMascara(kMascaraCnpj);
        insc->setText(AjustaZeros(m_digitado, 14));
    } else {
        limpaCeiVinc();
        insc->defineMascara(kMascaraCei);
        // A CEI shows the last 12 digits: "00123456789012" shows as "123456789012".
        insc->setText(m_digitado.right(12));
    }
}

void TfmNovaDecl::saiInscricao()
{
    EditCampo *insc = edit(QStringLiteral("deInscricao"));
    const QString digitos = insc->valor();
    // A blank number, or the focus going to Cancel, leaves m_digitado as it was; this exit does
    // not use podeCriticar, so leaving for the type group still checks.
    if (digitos.isEmpty() || focoEm({"BtCancelar"})) return;
    m_digitado = digitos;
    const Critica c = CriticaNovaInscricao(m_reg, m_digitado);
    if (!c.ok()) {
        // The linked CEI is cleared only when the failure points at the number itself.
        if (c.foco == u"deInscricao") limpaCeiVinc();
        aplica(c);
        return;
    }
    // The stored key is always 14 digits: "123456789012" becomes "00123456789012".
    const QString n = m_digitado.size() == 12 ? QStringLiteral("00") + m_digitado : m_digitado;
    m_reg.insert(QStringLiteral("CoCgcCeiEstabelecimento"), n);
    apresentaInscricao(ClassificaInscricao(n));
}

void TfmNovaDecl::saiPrefixo()
{
    if (!podeCriticar()) return;
    leControles();
    Critica c = CriticaNovoPrefixo(m_reg);
    // The check may rewrite the prefix in m_reg, so the edit shows that value before the result is
    // applied.
    edit(QStringLiteral("dePrefixo"))->defineValor(m_reg.value(QStringLiteral("NuPrefixoEstabelecimento")));
    if (!aplica(c)) return;
    // leControles never touches the number, so the key in m_reg is rebuilt here from m_digitado
    // before the duplicate search.
    m_reg.insert(QStringLiteral("CoCgcCeiEstabelecimento"),
                 m_digitado.size() == 12 ? QStringLiteral("00") + m_digitado : m_digitado);
    RepositorioEstabelecimento repo(sessao());
    Duplicidade d = BuscaDuplicidade(repo, m_reg);
    // Nothing more happens when the duplicate check fails or no row to copy was found.
    if (!aplica(d.critica) || !d.copia) return;
    // Copying goes ahead only on a yes answer to message 1001.
    if (MostraMensagem(QStringLiteral("1001")) != u"mrYes") return;
    CopiaOutroPrefixo(*d.copia, m_reg);
    // The copied linked CEI is kept as its 12 digits, as the edit shows it.
    const QString cei = m_reg.value(QStringLiteral("CoCgcVinculado")).trimmed();
    // A blank or all-zero linked CEI becomes empty; "00123456789012" becomes "123456789012".
    m_reg.insert(QStringLiteral("CoCgcVinculado"), Zeros(cei) || cei.isEmpty() ? QString() : cei.right(12));
    escreveControles();
    if (!aplica(CriticaNovaDeclaracao(m_reg, m_digitado))) return;
    // The copied row is written without defaults; grava then only pads the linked CEI to 14
    // digits.
    if (grava(false)) passaAoEstabelecimento();
}

void TfmNovaDecl::saiCeiVinc()
{
    EditCampo *cei = edit(QStringLiteral("deCeiVinc"));
    // A blank linked CEI is not checked on exit.
    if (cei->valor().isEmpty() || !podeCriticar()) return;
    leControles();
    const Critica c = CriticaNovoCeiVinculado(m_reg);
    // The check may rewrite the value in m_reg, and the edit shows it before the result is
    // applied.
    cei->defineValor(m_reg.value(QStringLiteral("CoCgcVinculado")));
    if (!aplica(c)) return;
    if (!cei->valor().isEmpty()) cei->defineMascara(kMascaraCei);
    foca(QStringLiteral("deRazao"));
}

void TfmNovaDecl::saiRazao()
{
    if (!podeCriticar()) return;
    leControles();
    // A blank name is not checked here, yet message 3625 still follows and the focus moves on.
    if (!m_reg.value(QStringLiteral("NoRazaoEstabelecimento")).trimmed().isEmpty()) {
        const Critica c = CriticaNovaRazao(m_reg, m_digitado);
        edit(QStringLiteral("deRazao"))->defineValor(m_reg.value(QStringLiteral("NoRazaoEstabelecimento")));
        if (!aplica(c)) return;
    }
    MostraMensagem(QStringLiteral("3625"));
    foca(QStringLiteral("deUsoEmpresa"));
}

void TfmNovaDecl::btOkClick()
{
    if (saidaRecusada()) return;   // the field left by the click refused
    if (!podeCriticar()) return;
    leControles();
    // The whole declaration is checked once more, since a field can be skipped without ever being
    // left.
    if (!aplica(CriticaNovaDeclaracao(m_reg, m_digitado))) return;
    // The controls show any values the check rewrote in m_reg.
    escreveControles();
    if (grava(true)) passaAoEstabelecimento();
}

bool TfmNovaDecl::grava(bool comPadroes)
{
    // Working on a copy leaves m_reg untouched when the key turns out to exist.
    RegistroCampos linha = m_reg;
    // The number in the key always comes from m_digitado, padded to 14 digits.
    linha.insert(QStringLiteral("CoCgcCeiEstabelecimento"), AjustaZeros(m_digitado, 14));
    linha.insert(QStringLiteral("NuPrefixoEstabelecimento"), m_reg.value(QStringLiteral("NuPrefixoEstabelecimento")));
    // Ok applies the new-establishment defaults; the copy path only pads the linked CEI.
    if (comPadroes) AplicaPadroesNovoEstabelecimento(linha);
    else linha.insert(QStringLiteral("CoCgcVinculado"), AjustaZeros(linha.value(QStringLiteral("CoCgcVinculado")), 14));
    RepositorioEstabelecimento repo(sessao());
    const ChaveEstabelecimento chave{linha.value(QStringLiteral("AnBase")), linha.value(QStringLiteral("CoCgcCeiEstabelecimento")),
                                     linha.value(QStringLiteral("NuPrefixoEstabelecimento"))};
    // The type may have changed after the prefix was checked: never store a key twice.
    if (repo.existe(chave)) return aplica(Critica::falha(QStringLiteral("1000"), QStringLiteral("dePrefixo")));
    repo.insere(linha);
    // m_reg takes the stored row, so passaAoEstabelecimento builds its key from what was written.
    m_reg = linha;
    return true;
}

void TfmNovaDecl::passaAoEstabelecimento()
{
    const ChaveEstabelecimento chave{m_reg.value(QStringLiteral("AnBase")),
                                     m_reg.value(QStringLiteral("CoCgcCeiEstabelecimento")),
                                     m_reg.value(QStringLiteral("NuPrefixoEstabelecimento"))};
    // Hiding first keeps this window from staying under the establishment window; the default
    // opener runs its windows modally, so accept comes only after they close.
    hide();
    m_abreEstabelecimento(chave);
    QDialog::accept();
}


}  // namespace kova
