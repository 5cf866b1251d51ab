/*
 * Checks a link's leave periods: each reason and ddmm date alone, pairs of them against each
 * other, the admission and dismissal dates, and the total of leave days. Dates are compared as
 * mmdd integers built by mesDia. The ordering rules return kOk whenever a date is blank, zero or
 * unreadable, leaving such dates to the single-field rules.
 */
#include "RegrasVinculoAfastamento.h"

#include "RegrasComuns.h"
#include "RegrasVinculoComum.h"

#include <QDate>

namespace kova {

using namespace vinculo;

namespace {

// A ddmm date that the ordering rules can compare: given, not zeros, 4 characters.
bool ddmmComparavel(QStringView d) { return d.size() == 4 && !SomenteZeros(d) && mesDia(d) >= 0; }

// Blank and "00" both mean no reason; umDe trims before matching.
bool motivoInformado(const QString &motivo) { return !umDe(motivo, {"", "00"}); }

}  // namespace

QString CriticaMotivoAfastamento(const QString &motivo)
{
    if (QString r = FormatoNumerico(motivo, 2); r != kOk) return r;
    if (Zeros(motivo)) return kOk;
    for (const char *valido : {"10", "20", "30", "40", "50", "60", "70"})
        if (motivo == QLatin1String(valido)) return kOk;
    return QStringLiteral("3629");
}

QString CriticaDataAfastamento(const QString &ddmm, int anoBase)
{
    if (QString r = FormatoNumerico(ddmm, 4); r != kOk) return r;
    if (Zeros(ddmm)) return kOk;
    const QStringView d = Aparado(ddmm);
    // The day is checked in the base year itself, so "2902" passes only when anoBase is a leap
    // year.
    if (!QDate::isValid(anoBase, mesDe(d), diaDe(d))) return QStringLiteral("3630");
    return kOk;
}

QString CriticaAfastamentoMotivo(const QString &data, const QString &motivo)
{
    if (!NumeroValido(data) || !NumeroValido(motivo)) return kOk;
    // A reason without a date gives "3639"; a date without a reason gives "3646".
    if (!Zeros(motivo) && Zeros(data)) return QStringLiteral("3639");
    if (Zeros(motivo) && !Zeros(data)) return QStringLiteral("3646");
    return kOk;
}

QString CriticaPeriodoAfastamento(const QString &inicio, const QString &fim)
{
    const QStringView i = Aparado(inicio), f = Aparado(fim);
    if (!ddmmComparavel(i) || !ddmmComparavel(f)) return kOk;
    // Example: start "1503" gives 315 and end "0102" gives 201. Since 315 > 201, the result is
    // "3633".
    if (mesDia(i) > mesDia(f)) return QStringLiteral("3633");
    return kOk;
}

QString CriticaAfastamentoAntesAdmissao(const QString &data, const QString &admissao, int anoBase)
{
    const QStringView d = Aparado(data), a = Aparado(admissao);
    if (!ddmmComparavel(d) || a.size() != 8 || SomenteZeros(a) || mesDia(a) < 0) return kOk;
    // An admission in another year is not compared; only same-year admissions are checked by mmdd.
    if (anoDe(a) != anoBase) return kOk;
    if (mesDia(d) < mesDia(a)) return QStringLiteral("3632");
    return kOk;
}

QString CriticaAfastamentoAposDesligamento(const QString &data, const QString &desligamento, int)
{
    const QStringView d = Aparado(data), s = Aparado(desligamento);
    // Both dates are compared by mmdd alone, as dates of one year.
    if (!ddmmComparavel(d) || !ddmmComparavel(s)) return kOk;
    if (mesDia(d) > mesDia(s)) return QStringLiteral("3631");
    return kOk;
}

QString CriticaAfastamentoSemFim(const QString &inicio, const QString &fim)
{
    if (!Vazio(inicio) && Vazio(fim)) return QStringLiteral("3643");
    return kOk;
}

QString CriticaDiasAfastamento(const QString &motivo1, const QString &motivo2, const QString &motivo3,
                               const QString &qtDiasAfas)
{
    if (!motivoInformado(motivo1) && !motivoInformado(motivo2) && !motivoInformado(motivo3)) return kOk;
    if (umDe(qtDiasAfas, {"", "000"})) return QStringLiteral("3644");
    return kOk;
}

QString CriticaQuantidadeDiasAfastamento(const QString &qtDiasAfas)
{
    if (QString r = FormatoNumerico(qtDiasAfas, 3); r != kOk) return r;
    if (Zeros(qtDiasAfas)) return kOk;
    // Values of 366 and above fail, so at most 365 days are accepted.
    if (valorDigitos(qtDiasAfas) >= 366) return QStringLiteral("3640");
    return kOk;
}

}  // namespace kova
