#pragma once
// Pieces shared by the link rules: stored dates cut into numbers, digit texts
// read as integers and the lists of link types the rules exempt. Internal to
// the rules; callers use the rule functions.

#include <QString>
#include <initializer_list>

namespace kova::vinculo {

// The value of the n digit characters from position pos of the text; -1 when
// any of them is missing or is not a digit.
int numeroEm(QStringView texto, qsizetype pos, qsizetype n);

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
qint64 valorDigitos(QStringView texto);

// Is the (trimmed) code one of the listed codes?
bool umDe(QStringView codigo, std::initializer_list<const char *> lista);

// Link types of public servants and directors, left out of the salary checks.
bool vinculoSemPisoSalarial(QStringView coVinculo);
// Link types of public administration, accepted with a public CNAE or legal nature.
bool vinculoPublico(QStringView coVinculo);

}  // namespace kova::vinculo
