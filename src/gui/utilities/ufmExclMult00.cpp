/*
 * Introduction page of the deletion wizard: it shows the explanation and, on advance, opens the
 * establishment page with the same shared state.
 */
#include "ufmExclMult.h"

namespace kova {

TfmExclMult00::TfmExclMult00(EstadoManutencao &estado, QWidget *parent)
    : PaginaExplicacao(estado, "edit-delete",
                       QStringLiteral("Este assistente exclui da base do sistema os empregados/servidores que você "
                                      "escolher de um estabelecimento do ano-base.\n\n"
                                      "Escolha o estabelecimento, a ordem da lista e marque os empregados/servidores "
                                      "a excluir. O total de empregados do estabelecimento é corrigido ao final."),
                       parent),
      m_estado(estado)
{
    setObjectName(QStringLiteral("fmExclMult00"));
}

void TfmExclMult00::avancar()
{
    // Nothing is checked here; the establishment is chosen on the next page.
    TfmExclMult01 pagina(m_estado, this);
    abre(pagina);
}

}  // namespace kova
