/*
 * Defines the helpers the link rules share: reading runs of digits as numbers, matching a trimmed
 * code against a list, and the two lists of exempt link types.
 */
#include "RegrasVinculoComum.h"

#include "data/Auxiliares.h"

namespace kova::vinculo {

int numeroEm(QStringView texto, qsizetype pos, qsizetype n)
{
    // An out-of-range or empty run gives -1, the same value as a non-digit, so callers test for
    // any negative result.
    if (pos < 0 || n <= 0 || pos + n > texto.size()) return -1;
    int v = 0;
    for (qsizetype i = pos; i < pos + n; ++i) {
        const QChar c = texto.at(i);
        if (!ehDigito(c)) return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

qint64 valorDigitos(QStringView texto) { return LeValorArmazenado(texto).value_or(-1); }

bool umDe(QStringView codigo, std::initializer_list<const char *> lista)
{
    const QStringView c = Aparado(codigo);
    for (const char *item : lista)
        if (IgualA(c, item)) return true;
    return false;
}

bool vinculoSemPisoSalarial(QStringView coVinculo)
{
    return umDe(coVinculo, {"30", "31", "35", "95", "96", "97"});
}

bool vinculoPublico(QStringView coVinculo) { return umDe(coVinculo, {"30", "31", "35", "96", "97"}); }

}  // namespace kova::vinculo
