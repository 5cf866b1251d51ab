/*
 * Lets the user tick establishments and, for the one last clicked, its links, storing every choice
 * in an EscolhaRetificacao the page owns and publishes through the state's escolha pointer until
 * it is destroyed. Ticking an establishment loads its links into the lower list and restores its
 * earlier ticks; unticking it clears its chosen links. m_emMassa mutes vinculoAlterado while the
 * lower list is filled or ticked in bulk, so only single clicks reach marcaVinculo. Moving to
 * another establishment, or pressing Next, refuses a chosen establishment that has links but none
 * of them ticked.
 */
#include "ufmRetifDecl02.h"

#include "ufmGravaDecl01.h"

#include "data/Mensagens.h"
#include "platform/Interlocutor.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

namespace {
// Above this many listed links a warning about the on-screen display is shown.
constexpr int kMuitosVinculos = 8000;
}

TfmRetifDecl02::TfmRetifDecl02(EstadoGravacao &estado, QWidget *parent)
    : PaginaAssistente(estado, "document-edit", parent), m_estado(estado),
      m_escolha(EscolhaRetificacao::carrega(estado.anoBase))
{
    setObjectName(QStringLiteral("fmRetifDecl02"));
    // The state points at this page's member; the destructor clears the pointer.
    m_estado.escolha = &m_escolha;
    corpo()->addWidget(texto(QStringLiteral("Selecione a empresa que terá seus empregados/servidores retificados")));
    m_empresas = new ListaMarcavel(this);
    m_empresas->setObjectName(QStringLiteral("clEmpresas"));
    QStringList linhas;
    for (const EmpresaListada &e : m_estado.empresas) linhas << e.texto;
    m_empresas->preenche(linhas);
    corpo()->addWidget(m_empresas, 1);
    corpo()->addWidget(texto(QStringLiteral("Selecione os vínculos que serão retificados")));
    m_vinculos = new ListaMarcavel(this);
    m_vinculos->setObjectName(QStringLiteral("clVinculos"));
    corpo()->addWidget(m_vinculos, 2);
    m_todos = new QCheckBox(QStringLiteral("Seleciona / Desmarca todos os vínculos."), this);
    m_todos->setObjectName(QStringLiteral("cbTodos"));
    m_todos->setEnabled(false);
    corpo()->addWidget(m_todos);
    connect(m_empresas, &ListaMarcavel::alterada, this, &TfmRetifDecl02::empresaAlterada);
    connect(m_vinculos, &ListaMarcavel::alterada, this, &TfmRetifDecl02::vinculoAlterado);
    connect(m_todos, &QCheckBox::clicked, this, &TfmRetifDecl02::todosClicado);
    m_empresas->setFocus();
}

TfmRetifDecl02::~TfmRetifDecl02()
{
    LiberaSelecao(m_escolha);
    // The pointer is cleared only while it still points here, so a choice installed by another
    // page is left alone.
    if (m_estado.escolha == &m_escolha) m_estado.escolha = nullptr;
}

bool TfmRetifDecl02::recusaSemVinculos(int empresa)
{
    // An index out of range, including -1 when no establishment is current, never refuses.
    if (empresa < 0 || empresa >= m_escolha.estabelecimentos.size()) return false;
    EstabelecimentoEscolha &e = m_escolha.estabelecimentos[empresa];
    // Refusal needs all three: chosen, having links, and none ticked; a chosen establishment with
    // no links at all passes.
    if (!e.escolhido || !e.temVinculos || !e.vinculos.isEmpty()) return false;
    MostraMensagem(QStringLiteral("1304"));
    e.escolhido = false;
    m_empresas->defineMarcada(empresa, false);
    return true;
}

void TfmRetifDecl02::esvaziaVinculos()
{
    m_emMassa = true;
    // The flag is raised so any change signal from emptying the list is ignored by
    // vinculoAlterado.
    m_vinculos->preenche({});
    m_emMassa = false;
    m_listados.clear();
    m_todos->setEnabled(false);
}

void TfmRetifDecl02::carregaVinculos(int empresa)
{
    esvaziaVinculos();
    const EstabelecimentoEscolha &e = m_escolha.estabelecimentos[empresa];
    m_listados = VinculosDoEstabelecimento(e);
    if (m_listados.isEmpty()) return;
    QStringList linhas;
    for (const VinculoListado &v : m_listados) linhas << v.texto;
    m_emMassa = true;
    m_vinculos->preenche(linhas);
    // Earlier ticks are restored by their stored index while the flag is up, so they are not
    // recorded a second time.
    for (const VinculoEscolhido &v : e.vinculos) m_vinculos->defineMarcada(v.indice, true);
    m_emMassa = false;
    // With 8001 or more lines the warning appears; QChar(13) breaks its text into two lines.
    if (m_listados.size() > kMuitosVinculos)
        avisa(QStringLiteral("Pode ocorrer problemas na visualização dos dados na tela,") + QChar(13)
              + QStringLiteral("devido a quantidade de empregados cadastrados."));
    m_todos->setEnabled(true);
}

void TfmRetifDecl02::empresaAlterada()
{
    const int linha = m_empresas->lista()->currentRow();
    if (linha < 0 || linha >= m_escolha.estabelecimentos.size()) return;
    // Moving to another row first checks the establishment being left, which may show "1304" and
    // untick it.
    if (m_escolha.atual != linha) recusaSemVinculos(m_escolha.atual);
    m_todos->setChecked(false);
    EstabelecimentoEscolha &e = m_escolha.estabelecimentos[linha];
    m_escolha.atual = linha;
    // The tick state of the current row decides whether its links load or are dropped.
    if (m_empresas->lista()->item(linha)->checkState() == Qt::Checked) {
        e.escolhido = true;
        carregaVinculos(linha);
    } else {
        e.escolhido = false;
        e.vinculos.clear();
        esvaziaVinculos();
    }
}

void TfmRetifDecl02::vinculoAlterado()
{
    if (m_emMassa) return;
    // The current row of the link list is taken as the one the user changed.
    const int linha = m_vinculos->lista()->currentRow();
    if (linha < 0 || linha >= m_listados.size()) return;
    m_escolha.marcaVinculo(m_listados[linha].vinculo, m_vinculos->lista()->item(linha)->checkState() == Qt::Checked);
}

void TfmRetifDecl02::todosClicado(bool marcado)
{
    if (m_escolha.atual < 0) return;
    m_emMassa = true;
    m_vinculos->marcaTodas(marcado);
    m_emMassa = false;
    // The current establishment's list is emptied and, when ticking, refilled through marcaVinculo
    // with every listed link; unticking leaves it empty.
    QList<VinculoEscolhido> &l = m_escolha.estabelecimentos[m_escolha.atual].vinculos;
    l.clear();
    if (marcado)
        for (const VinculoListado &v : m_listados) m_escolha.marcaVinculo(v.vinculo, true);
}

void TfmRetifDecl02::avancar()
{
    if (m_empresas->quantidadeMarcada() == 0) {
        MostraMensagem(QStringLiteral("1301"));
        m_empresas->setFocus();
        return;
    }
    // Next applies the same refusal as leaving the row, and also empties the link list.
    if (recusaSemVinculos(m_escolha.atual)) {
        esvaziaVinculos();
        return;
    }
    // Next and Back stay disabled while the responsible-person page is open, and are enabled again
    // only when abre returns true.
    botaoAvancar()->setEnabled(false);
    botaoVoltar()->setEnabled(false);
    TfmGravaDecl01 pagina(m_estado, this);
    if (abre(pagina)) {
        botaoAvancar()->setEnabled(true);
        botaoVoltar()->setEnabled(true);
    }
}

}  // namespace kova
