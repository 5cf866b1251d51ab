/*
 * Leave-reason picker with a size grip; the chosen code goes into the first, second or third
 * leave-reason field, by m_numero.
 */
#include "ufmTb8Afast.h"

namespace kova {

TfmTb8Afast::TfmTb8Afast(QWidget *parent) : TfmSeletorReferencia(Seletor::Afastamento, parent)
{
    setSizeGripEnabled(true);
}

void TfmTb8Afast::aplicaEscolha(const QString &trecho)
{
    static const char *const campos[] = {"CoMotivoPrimAfas", "CoMotivoSeguAfas", "CoMotivoTercAfas"};
    // Numbers outside 1 to 3 write nothing.
    if (m_numero >= 1 && m_numero <= 3) escreve(QLatin1String(campos[m_numero - 1]), trecho);
}

}  // namespace kova
