/*
 * Establishment page of the deletion wizard, set up with 'N' and the ExclusaoVinculos operation;
 * its proxima callback opens the sort-order page.
 */
#include "ufmExclMult.h"

namespace kova {

TfmExclMult01::TfmExclMult01(EstadoManutencao &estado, QWidget *parent)
    : PaginaEstabelecimento(estado, "edit-delete", QLatin1Char('N'), OperacaoManutencao::ExclusaoVinculos, parent)
{
    setObjectName(QStringLiteral("fmExclMult01"));
    proxima = [this, &estado] {
        TfmExclMult02 pagina(estado, this);
        abre(pagina);
    };
}

}  // namespace kova
