/*
 * Checks the declaration's generation date, which must fall in the year after the base year, and
 * the format of the rectification date.
 */
#include "RegrasResponsavel.h"

#include "RegrasComuns.h"

namespace kova {

QString CriticaDataGeracao(const QString &data, int anoBase)
{
    const QString s = data.trimmed();
    if (const QString r = FormatoNumerico(s, 8); r != kOk) return r;
    if (SomenteZeros(s)) return QStringLiteral("0420");
    if (!DataValida(s)) return QStringLiteral("0421");
    const int d = DataOrdenavel(s);
    // Dates are compared as yyyymmdd. For anoBase 2023 the accepted range is 20240101 to 20241231.
    if (d < (anoBase + 1) * 10000 + 101) return QStringLiteral("0420");
    if (d > (anoBase + 1) * 10000 + 1231) return QStringLiteral("0423");
    return kOk;
}

QString CriticaDataRetificacao(const QString &, const QString &data) { return FormatoNumerico(data, 8); }

}  // namespace kova
