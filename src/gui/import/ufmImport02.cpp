/*
 * Selection and import page. It lists the establishments staged for the import year as check rows
 * and lets the user tick them one by one or all at once, refusing rows whose prefix is not
 * selectable. It then imports the ticked rows with a gauge. The two radio buttons only record the
 * last bulk action, and any change to the list clears them. m_importando marks the import, so
 * Concluir and Cancel do nothing while it runs. A failed import returns to the list; a successful
 * one opens the closing page.
 */
#include "ufmImport02.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/Mensagens.h"
#include "import/EscolhaImportacao.h"
#include "platform/Interlocutor.h"
#include "ufmImport03.h"
#include "wizard/ProgressoJanela.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kova {

TfmImport02::TfmImport02(EstadoAssistente &estado, int anoImportacao, bool anoAnterior, QWidget *parent)
    : PaginaAssistente(estado, "document-import", parent), m_anoImportacao(anoImportacao)
{
    setObjectName(QStringLiteral("fmImport02"));
    QSqlDatabase db = sessao();
    // The rectification heading appears only when the previous-year layout is not in use, the
    // import year is AnoBaseAtual and the staged file is marked for rectification. In every other
    // case the heading names the year.
    const bool retificacao = !anoAnterior && anoImportacao == AnoBaseAtual && ArquivoPreparadoRetificacao(db);
    m_status = texto(retificacao ? QStringLiteral("Informações referentes à declaração de retificação")
                                 : QStringLiteral("Informações referentes ao ano ") + QString::number(anoImportacao));
    m_status->setObjectName(QStringLiteral("StatusArquivoP"));
    m_status->setFrameShape(QFrame::Panel);
    m_status->setFrameShadow(QFrame::Sunken);
    corpo()->addWidget(m_status);

    m_pnSelecao = new QWidget(this);
    auto *ls = new QVBoxLayout(m_pnSelecao);
    ls->setContentsMargins(0, 0, 0, 0);
    ls->addWidget(texto(QStringLiteral("Selecione os estabelecimentos que você deseja importar:")));
    m_empresas = new ListaMarcavel(m_pnSelecao);
    m_empresas->setObjectName(QStringLiteral("LEmpresas"));
    // Rows come from the establishments staged for the import year; each row's text is later
    // parsed back with EscolhaDaLinhaImportacao.
    const QStringList linhas = LinhasEstabelecimentosPreparados(db, anoImportacao);
    m_empresas->preenche(linhas);
    m_empresas->lista()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ls->addWidget(m_empresas, 1);
    auto *opcoes = new QHBoxLayout;
    m_todos = new QRadioButton(QStringLiteral("Selecionar Todos"), m_pnSelecao);
    m_todos->setObjectName(QStringLiteral("rbSelecionarTodos"));
    m_limpar = new QRadioButton(QStringLiteral("Limpar Todos"), m_pnSelecao);
    m_limpar->setObjectName(QStringLiteral("rbLimparTodos"));
    // An exclusive group, so at most one of the two options shows checked.
    m_grupo = new QButtonGroup(this);
    m_grupo->addButton(m_todos);
    m_grupo->addButton(m_limpar);
    opcoes->addWidget(m_todos);
    opcoes->addWidget(m_limpar);
    opcoes->addStretch(1);
    ls->addLayout(opcoes);
    corpo()->addWidget(m_pnSelecao, 1);

    m_pnImportacao = new QWidget(this);
    auto *li = new QVBoxLayout(m_pnImportacao);
    li->setContentsMargins(0, 0, 0, 0);
    li->addStretch(1);
    li->addWidget(texto(QStringLiteral("Importando Declaração Kova")));
    m_barra = new QProgressBar(m_pnImportacao);
    m_barra->setObjectName(QStringLiteral("Gauge"));
    li->addWidget(m_barra);
    li->addStretch(1);
    corpo()->addWidget(m_pnImportacao, 1);
    m_pnImportacao->hide();

    // There is no way back from here; the forward button is the one that runs the import.
    botaoVoltar()->hide();
    botaoAvancar()->setText(QStringLiteral("C&oncluir"));
    connect(m_empresas, &ListaMarcavel::alterada, this, &TfmImport02::linhaAlterada);
    connect(m_todos, &QRadioButton::clicked, this, &TfmImport02::selecionaTodos);
    connect(m_limpar, &QRadioButton::clicked, this, [this] {
        for (int i = 0; i < m_empresas->lista()->count(); ++i) m_empresas->defineMarcada(i, false);
    });
    // The page opens on the list: Space ticks, Enter toggles, Alt+O imports.
    m_empresas->setFocus();
}

void TfmImport02::limpaOpcoes()
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is dropped
    // while both buttons are cleared and then restored.
    m_grupo->setExclusive(false);
    m_todos->setChecked(false);
    m_limpar->setChecked(false);
    m_grupo->setExclusive(true);
}

void TfmImport02::linhaAlterada()
{
    // Any change makes the list differ from the last bulk action, so both options are cleared
    // first. Then only the current row is checked: if it is ticked and its prefix is not
    // selectable, the user is told and the tick is removed.
    limpaOpcoes();
    QListWidget *l = m_empresas->lista();
    const int linha = l->currentRow();
    if (linha < 0 || l->item(linha)->checkState() != Qt::Checked) return;
    if (!PrefixoSelecionavel(EscolhaDaLinhaImportacao(l->item(linha)->text()).prefixo)) {
        erro(kTextoPrefixoNaoImportavel);
        m_empresas->defineMarcada(linha, false);
    }
}

// Ticks rows in order and stops at the first row whose prefix is not selectable. That row is
// unticked and made current, earlier rows stay ticked and later rows keep their state. With rows
// A, B, C and B refused, A is ticked, B is unticked and current, and C is untouched.
void TfmImport02::selecionaTodos()
{
    m_todos->setChecked(true);
    QListWidget *l = m_empresas->lista();
    for (int i = 0; i < l->count(); ++i) {
        if (!PrefixoSelecionavel(EscolhaDaLinhaImportacao(l->item(i)->text()).prefixo)) {
            erro(kTextoPrefixoInvalidoTodos);
            m_empresas->defineMarcada(i, false);
            l->setCurrentRow(i);
            return;
        }
        m_empresas->defineMarcada(i, true);
    }
}

void TfmImport02::avancar()
{
    // Ignored during the import, so a second click cannot start another.
    if (m_importando) return;
    QList<EstabelecimentoEscolhido> escolhidos;
    for (const QString &linha : m_empresas->marcadas()) escolhidos << EscolhaDaLinhaImportacao(linha);
    if (escolhidos.isEmpty()) {
        MostraMensagem(kMsgNenhumSelecionado);
        m_empresas->setFocus();
        return;
    }
    // The import reads the import year and writes into AnoBaseAtual, limited to the ticked
    // establishments.
    TImportacao importacao(sessao(), m_anoImportacao, AnoBaseAtual);
    importacao.Seleciona(escolhidos);
    m_pnSelecao->hide();
    m_pnImportacao->show();
    botaoAvancar()->setEnabled(false);
    // Cancel is disabled for the whole import and enabled again whatever the result.
    botaoCancelar()->setEnabled(false);
    bool importou = false;
    {
        ProgressoJanela progresso(m_barra);
        m_importando = true;
        importou = importacao.Importa(progresso);
        m_importando = false;
    }
    botaoCancelar()->setEnabled(true);
    if (!importou) {
        // Another desk holds one of them (the user was told which): nothing was
        // imported; the choice stays, to try again once that desk lets go.
        m_pnImportacao->hide();
        m_pnSelecao->show();
        botaoAvancar()->setEnabled(true);
        m_empresas->setFocus();
        return;
    }
    // This page is accepted only when abre returns true for the closing page.
    TfmImport03 fim(estado(), m_anoImportacao, this);
    if (abre(fim)) accept();
}

void TfmImport02::cancelar()
{
    // While importing, Cancel does nothing.
    if (!m_importando) cancelaAssistente();
}

}  // namespace kova
