/*
 * Parses the user's "number/prefix" text, splitting at the last slash; a number of 14 characters
 * or more stays unpadded, and the prefix is kept untrimmed.
 */
#include "EstabelecimentoEscolhido.h"

#include "Auxiliares.h"

namespace kova {

bool LeEstabelecimentoEscolhido(const QString &texto, EstabelecimentoEscolhido &e)
{
    const qsizetype barra = texto.lastIndexOf(QLatin1Char('/'));
    if (barra < 0) return false;
    const QString numero = TiraMascara(texto.left(barra)).trimmed();
    const QString prefixo = texto.mid(barra + 1);
    if (numero.isEmpty() || prefixo.isEmpty()) return false;
    e.inscricao = numero.size() < 14 ? AjustaZeros(numero, 14) : numero;
    e.prefixo = prefixo;
    return true;
}

}  // namespace kova
