/*
 * Builds the pages the maintenance wizards share and fills EstadoManutencao as the user moves
 * through them. PaginaEstabelecimento lists the base year's establishments on first show and
 * checks the chosen one with ConfereOrigem. It then stores its key, type and line in the state and
 * calls proxima. ListaVinculosMarcavel loads an establishment's links and turns the ticked rows
 * into ChaveVinculo keys for the state.
 */
#include "PecasManutencao.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/Mensagens.h"
#include "rules/RegrasComuns.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kova {

// Every first wizard page appears at this fixed screen position.
void PosicionaAssistente(QWidget *pagina) { pagina->move(95, 127); }

PaginaExplicacao::PaginaExplicacao(EstadoManutencao &estado, const char *figura, const QString &texto, QWidget *parent)
    : PaginaAssistente(estado, figura, parent)
{
    corpo()->addWidget(this->texto(texto));
    corpo()->addStretch(1);
    // The explanation is always the first page, so there is nothing to go back to.
    botaoVoltar()->setEnabled(false);
}

PaginaEstabelecimento::PaginaEstabelecimento(EstadoManutencao &estado, const char *figura, QChar filtro,
                                             OperacaoManutencao operacao, QWidget *parent)
    : PaginaAssistente(estado, figura, parent), m_estado(estado), m_filtro(filtro), m_operacao(operacao)
{
    corpo()->addWidget(texto(QStringLiteral("Informações do Ano-Base ") + QString::number(AnoBaseAtual)));
    m_caixa = new QComboBox(this);
    LimitaLarguraCaixa(m_caixa);
    m_caixa->setObjectName(QStringLiteral("cbEstabelecimentos"));
    QFont f = m_caixa->font();
    f.setFamily(QStringLiteral("monospace"));
    f.setStyleHint(QFont::TypeWriter);
    m_caixa->setFont(f);
    corpo()->addWidget(m_caixa);
    corpo()->addStretch(1);
}

void PaginaEstabelecimento::showEvent(QShowEvent *e)
{
    PaginaAssistente::showEvent(e);
    // The list is filled once, and only on a show the program triggered rather than the window
    // system. Returning to the page therefore keeps the list and the current choice.
    if (m_preenchida || e->spontaneous()) return;
    m_preenchida = true;
    m_linhas = LinhasEstabelecimentosCombo(QString::number(AnoBaseAtual), m_filtro);
    m_caixa->clear();
    for (const LinhaEstabelecimentoLista &l : m_linhas) m_caixa->addItem(l.texto);
    // No row is preselected, so Avançar without a choice shows 1301.
    m_caixa->setCurrentIndex(-1);
    m_caixa->setFocus();
}

void PaginaEstabelecimento::avancar()
{
    const int i = m_caixa->currentIndex();
    // This also covers index -1, when nothing is chosen.
    if (i < 0 || i >= m_linhas.size()) {
        MostraMensagem(QStringLiteral("1301"));
        m_caixa->setFocus();
        return;
    }
    const LinhaEstabelecimentoLista &l = m_linhas.at(i);
    const ChaveEstabelecimento chave{QString::number(AnoBaseAtual), l.inscricao, l.prefixo};
    // Any result other than kOk is shown and the page stays open with the state untouched.
    if (const QString c = ConfereOrigem(sessao(), chave, m_operacao); c != kOk) {
        MostraResultadoManutencao(c);
        m_caixa->setFocus();
        return;
    }
    m_estado.chave = chave;
    m_estado.tipo = l.tipo;
    m_estado.descricao = l.texto;
    if (proxima) proxima();
}

QLabel *RotuloEstabelecimento(PaginaAssistente *pagina, const EstadoManutencao &estado)
{
    auto *l = pagina->texto(estado.descricao);
    l->setObjectName(QStringLiteral("lbEstabelecimento"));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

void ListaVinculosMarcavel::carrega(const ChaveEstabelecimento &chave, const QString &ordem)
{
    m_linhas = LinhasVinculos(chave.anoBase, chave.inscricao, ordem, chave.prefixo);
    QStringList textos;
    for (const LinhaVinculoLista &l : m_linhas) textos << l.texto;
    preenche(textos);
}

QList<ChaveVinculo> ListaVinculosMarcavel::chavesMarcadas(const ChaveEstabelecimento &chave) const
{
    QList<ChaveVinculo> r;
    // Ticked index i maps to m_linhas[i] because carrega filled the list and m_linhas from the
    // same rows, in the same order.
    for (int i : indicesMarcados()) {
        const LinhaVinculoLista &l = m_linhas.at(i);
        r << ChaveVinculo{chave, l.pis, l.admissao, l.nome};
    }
    return r;
}

bool ListaVinculosMarcavel::escolhe(EstadoManutencao &estado)
{
    if (quantidadeMarcada() == 0) {
        MostraMensagem(QStringLiteral("1310"));
        setFocus();
        return false;
    }
    estado.escolhidos = chavesMarcadas(estado.chave);
    return true;
}

}  // namespace kova
