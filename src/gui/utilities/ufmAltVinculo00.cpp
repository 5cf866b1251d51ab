/*
 * Builds the introduction page of the link-code wizard with its explanatory text. Its avancar
 * opens the establishment page, which shares the same state.
 */
#include "ufmAltVinculo.h"

namespace kova {

TfmAltVinculo00::TfmAltVinculo00(EstadoManutencao &estado, QWidget *parent)
    : PaginaExplicacao(estado, "document-edit",
                       QStringLiteral("Este assistente altera o código de vínculo de todos os empregados/servidores "
                                      "de um estabelecimento do ano-base.\n\n"
                                      "Escolha o estabelecimento e o novo código de vínculo."),
                       parent),
      m_estado(estado)
{
    setObjectName(QStringLiteral("fmAltVinculo00"));
}

void TfmAltVinculo00::avancar()
{
    TfmAltVinculo01 pagina(m_estado, this);
    abre(pagina);
}

}  // namespace kova
