/*
 * Holds the shared page-change flag and two function-local context singletons for the entry
 * windows.
 */
#include "Contextos.h"

namespace kova {

bool PermiteTrocaPagina = true;

DadosContextoEstabelecimento &ContextoEstabelecimento()
{
    static DadosContextoEstabelecimento c;
    return c;
}

DadosContextoVinculo &ContextoVinculo()
{
    static DadosContextoVinculo c;
    return c;
}

}  // namespace kova
