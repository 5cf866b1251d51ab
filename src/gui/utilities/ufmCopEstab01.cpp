/*
 * Origin page of the transfer wizard: a PaginaEstabelecimento set up with 'T' and the
 * Transferencia operation, whose proxima callback opens the employee page.
 */
#include "ufmCopEstab.h"

namespace kova {

TfmCopEstab01::TfmCopEstab01(EstadoManutencao &estado, QWidget *parent)
    : PaginaEstabelecimento(estado, "go-next", QLatin1Char('T'), OperacaoManutencao::Transferencia, parent)
{
    setObjectName(QStringLiteral("fmCopEstab01"));
    proxima = [this, &estado] {
        TfmCopEstab02 pagina(estado, this);
        abre(pagina);
    };
}

}  // namespace kova
