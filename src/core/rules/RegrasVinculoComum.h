#pragma once
// Pieces shared by the link rules: stored dates cut into numbers, digit texts
// read as integers and the lists of link types the rules exempt. Internal to
// the rules; callers use the rule functions.

#include "data/Auxiliares.h"

#include <QString>
#include <initializer_list>

namespace kova::vinculo {

// The value of the n digit characters from position pos of the text; -1 when
// any of them is missing or is not a digit.
inline int numeroEm(QStringView texto, qsizetype pos, qsizetype n)
{
    if (pos < 0 || n <= 0 || pos + n > texto.size()) return -1;
    int v = 0;
    for (qsizetype i = pos; i < pos + n; ++i) {
        const char16_t c = texto[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

inline int diaDe(QStringView data) { return numeroEm(data, 0, 2); }
inline int mesDe(QStringView data) { return numeroEm(data, 2, 2); }
inline int anoDe(QStringView ddmmyyyy) { return numeroEm(ddmmyyyy, 4, 4); }
// Month and day of a ddmm or ddmmyyyy date as mmdd, for ordering; -1 when unreadable.
inline int mesDia(QStringView data)
{
    const int d = diaDe(data), m = mesDe(data);
    return d < 0 || m < 0 ? -1 : m * 100 + d;
}

// A trimmed text of digits as an integer; -1 when it is empty, has a
// non-digit or is too long to read.
inline qint64 valorDigitos(QStringView texto) { return LeValorArmazenado(texto).value_or(-1); }

// Is the (trimmed) code one of the listed codes?
inline bool umDe(QStringView codigo, std::initializer_list<const char *> lista)
{
    const QStringView c = Aparado(codigo);
    for (const char *item : lista)
        if (IgualA(c, item)) return true;
    return false;
}

// Link types of public servants and directors, left out of the salary checks.
inline bool vinculoSemPisoSalarial(QStringView coVinculo) { return umDe(coVinculo, {"30", "31", "35", "95", "96", "97"}); }
// Link types of public administration, accepted with a public CNAE or legal nature.
inline bool vinculoPublico(QStringView coVinculo) { return umDe(coVinculo, {"30", "31", "35", "96", "97"}); }

}  // namespace kova::vinculo
