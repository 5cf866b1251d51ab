/*
 * Four checks of an establishment's inscription number, inscription type and prefix, each
 * answering kOk or a four-character message code. Each one tests blanks first, then the format,
 * then the validators, and returns the first code that applies.
 */
#pragma once
// TEMPORARY stand-in for the four establishment rules of the rule catalogue
// that the import applies; delete this file once the catalogue is merged.

#include "rules/Inscricoes.h"
#include "rules/RegrasComuns.h"

#include <QString>

namespace kova::provisorio {

inline QString ClassificaInscricao(const QString &n)
{
    // A blank number and an all-zero one give the same code; any answer of FormatoNumerico other
    // than kOk is passed on unchanged.
    if (Vazio(n)) return QStringLiteral("0055");
    const QString f = FormatoNumerico(n, 14);
    if (f != kOk) return f;
    if (Zeros(n)) return QStringLiteral("0055");
    // Both validators run because a number that passes both gets its own code.
    const bool cnpj = CnpjValido(n), cei = CeiValido(n);
    if (cnpj && cei) return QStringLiteral("0050");
    if (cnpj) return QStringLiteral("0051");
    if (cei) return QStringLiteral("0052");
    return QStringLiteral("0053");
}

inline QString CriticaTipoInscricaoEstabelecimento(const QString &t)
{
    if (Vazio(t)) return QStringLiteral("0132");
    const QString f = FormatoNumerico(t, 1);
    if (f != kOk) return f;
    return (t == QLatin1String("1") || t == QLatin1String("3")) ? kOk : QStringLiteral("0130");
}

inline QString CriticaInscricaoTipoEstabelecimento(const QString &n, const QString &t)
{
    // Blank or zero inputs answer kOk here and are left to the other checks.
    if (VazioOuZeros(n) || VazioOuZeros(t)) return kOk;
    if (t == QLatin1String("1") && !CnpjValido(n)) return QStringLiteral("0131");
    if (t == QLatin1String("3") && !CeiValido(n)) return QStringLiteral("0131");
    return kOk;
}

inline QString CriticaPrefixo(const QString &p)
{
    // Only digits and upper-case letters A to Z count, so a lower-case letter gives 0060.
    auto valido = [](QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')); };
    if (Vazio(p)) return QStringLiteral("0061");
    if (!valido(p.at(0))) return QStringLiteral("0060");
    if (p.size() == 1) return QStringLiteral("0062");
    if (p.size() > 2) return QStringLiteral("X");
    return valido(p.at(1)) ? kOk : QStringLiteral("0060");
}

}  // namespace kova::provisorio
