/*
 * Sets up the link-code wizard's establishment page, which lists rows by filter 'T' and opens the
 * code page next.
 */
#include "ufmAltVinculo.h"

namespace kova {

TfmAltVinculo01::TfmAltVinculo01(EstadoManutencao &estado, QWidget *parent)
    : PaginaEstabelecimento(estado, "document-edit", QLatin1Char('T'), OperacaoManutencao::AlteracaoVinculo, parent)
{
    setObjectName(QStringLiteral("fmAltVinculo01"));
    proxima = [this, &estado] {
        TfmAltVinculo02 pagina(estado, this);
        abre(pagina);
    };
}

}  // namespace kova
