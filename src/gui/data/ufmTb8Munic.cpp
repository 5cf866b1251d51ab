/*
 * Shows the picker modally, then writes the held code even when cancelled.
 */
#include "ufmTb8Munic.h"

#include "data/RegistroEdicao.h"

namespace kova {

void TfrmT8Munic::mostra(RegistroEdicao &registro, const QString &campo)
{
    exec();
    registro.defineTexto(campo, m_codigoMunicipio);
}

}  // namespace kova
