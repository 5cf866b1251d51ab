#pragma once
// TEMPORARY stand-in for the registration-number rules and text helpers that
// the rules library provides; used by the import until that library is merged.
// Delete this file once the real functions are available.

#include <QString>

namespace kova::provisorio {

inline constexpr int AnoBaseAtual = 2007;

inline QString AjustaZeros(const QString &t, int n)
{
    QString r = t.size() < n ? QString(n - t.size(), QLatin1Char('0')) + t : t;
    return r.left(n);
}

inline bool soDigitos(const QString &t)
{
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

inline bool CnpjValido(const QString &n)
{
    if (n.size() != 14 || !soDigitos(n)) return false;
    auto dv = [&](int tam) {
        int soma = 0, peso = 2;
        for (int i = tam - 1; i >= 0; --i) {
            soma += n.at(i).digitValue() * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        const int r = soma % 11;
        return r < 2 ? 0 : 11 - r;
    };
    return dv(12) == n.at(12).digitValue() && dv(13) == n.at(13).digitValue();
}

inline bool CeiValido(const QString &n)
{
    if (n.size() != 14 || !soDigitos(n) || !n.startsWith(QLatin1String("00")) || n.mid(2, 4) == QLatin1String("0000"))
        return false;
    static const int pesos[] = {7, 4, 1, 8, 5, 2, 1, 6, 3, 7, 4};
    int soma = 0;
    for (int i = 0; i < 11; ++i) soma += n.at(2 + i).digitValue() * pesos[i];
    const int m = soma % 100;
    const int u = (m / 10 + m % 10) % 10;
    return (10 - u) % 10 == n.at(13).digitValue();
}

inline QString ClassificaInscricao(const QString &n)
{
    if (n.trimmed().isEmpty()) return QStringLiteral("0055");
    if (n.size() != 14 || !soDigitos(n)) return QStringLiteral("0040");
    if (n == QString(14, QLatin1Char('0'))) return QStringLiteral("0055");
    const bool cnpj = CnpjValido(n), cei = CeiValido(n);
    if (cnpj && cei) return QStringLiteral("0050");
    if (cnpj) return QStringLiteral("0051");
    if (cei) return QStringLiteral("0052");
    return QStringLiteral("0053");
}

inline QString CriticaTipoInscricaoEstabelecimento(const QString &t)
{
    if (t.trimmed().isEmpty()) return QStringLiteral("0132");
    if (!soDigitos(t)) return QStringLiteral("0040");
    if (t != QLatin1String("1") && t != QLatin1String("3")) return QStringLiteral("0130");
    return QStringLiteral("0000");
}

inline QString CriticaInscricaoTipoEstabelecimento(const QString &n, const QString &t)
{
    if (n.trimmed().isEmpty() || n == QString(n.size(), QLatin1Char('0')) || t.trimmed().isEmpty() || t == QLatin1String("0"))
        return QStringLiteral("0000");
    if (t == QLatin1String("1") && !CnpjValido(n)) return QStringLiteral("0131");
    if (t == QLatin1String("3") && !CeiValido(n)) return QStringLiteral("0131");
    return QStringLiteral("0000");
}

inline QString CriticaPrefixo(const QString &p)
{
    auto valido = [](QChar c) { return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')); };
    if (p.trimmed().isEmpty()) return QStringLiteral("0061");
    if (!valido(p.at(0))) return QStringLiteral("0060");
    if (p.size() == 1) return QStringLiteral("0062");
    if (p.size() > 2) return QStringLiteral("X");
    return valido(p.at(1)) ? QStringLiteral("0000") : QStringLiteral("0060");
}

inline QString FormataInscricao(const QString &n, const QString &tipo)
{
    if (tipo == QLatin1String("1") && n.size() == 14)
        return n.mid(0, 2) + u'.' + n.mid(2, 3) + u'.' + n.mid(5, 3) + u'/' + n.mid(8, 4) + u'-' + n.mid(12, 2);
    if (tipo == QLatin1String("3") && n.size() == 14)
        return n.mid(2, 2) + u'-' + n.mid(4, 3) + u'-' + n.mid(7, 2) + u'.' + n.mid(9, 3) + u'-' + n.mid(12, 1) + u'/' + n.mid(13, 1);
    return n;
}

}  // namespace kova::provisorio
