/*
 * Checks a link's pay. This covers the months and values of the thirteenth salary's advance and
 * final instalment, and each monthly remuneration against the month's minimum wage, salary
 * ceiling, contractual salary and the months the link existed. It also flags a year with no pay at
 * all and checks the hours worked per month. Each monthly rule has two entry points: the kova
 * function reads the text into a ValorMensal and forwards it to the vinculo overload, which the
 * whole-declaration check calls with amounts already read, so both give the same code. The final
 * instalment month may be 99, which its format rule accepts and the cross checks treat apart.
 */
#include "RegrasVinculoRemuneracao.h"

#include "RegrasComuns.h"
#include "RegrasVinculoComum.h"
#include "data/Auxiliares.h"

namespace kova {

using namespace vinculo;

namespace {

// A month against its value: both or neither, and below the ceiling of that month.
QString mesComValor(const QString &mes, const QString &valor, const char *semMes, const char *semValor)
{
    // Empty or unreadable fields are left to their own format rules.
    if (Vazio(mes) || Vazio(valor)) return kOk;
    const qint64 m = valorDigitos(mes), v = valorDigitos(valor);
    if (m < 0 || v < 0) return kOk;
    // Month 0 with value 0 means the instalment was not paid.
    if (m == 0 && v == 0) return kOk;
    if (m == 0) return QString::fromLatin1(semMes);
    if (v == 0) return QString::fromLatin1(semValor);
    // The month is capped at 99 before the ceiling lookup; a value at or above that month's
    // ceiling gives "0332".
    if (v >= TetoSalarial(int(qMin<qint64>(m, 99)))) return QStringLiteral("0332");
    return kOk;
}

QString mes13AntesAdmissao(const QString &mes, const QString &admissao, int anoBase)
{
    const qint64 m = valorDigitos(mes);
    if (m <= 0 || !NumeroValido(admissao) || Zeros(admissao)) return kOk;
    const QStringView a = Aparado(admissao);
    // Admission "15062024" in base year 2024 with month 03 gives "0320"; an admission in an
    // earlier year never triggers.
    if (anoDe(a) == anoBase && m < mesDe(a)) return QStringLiteral("0320");
    return kOk;
}

QString mes13AposDesligamento(const QString &mes, const QString &desligamento)
{
    const qint64 m = valorDigitos(mes);
    const int mesSaida = mesDe(Aparado(desligamento));
    // Dismissal "1505" has month 5, so instalment month 07 gives "0321"; a month 0 on either side
    // skips the check.
    if (m > 0 && mesSaida > 0 && mesSaida < m) return QStringLiteral("0321");
    return kOk;
}

bool presente(QStringView texto) { return !VazioOuZeros(texto); }

}  // namespace

// --- Thirteenth salary -------------------------------------------------------

QString CriticaMesAdiantamento13(const QString &mes)
{
    if (Vazio(mes)) return QStringLiteral("0322");
    if (QString r = FormatoNumerico(mes, 2); r != kOk) return r;
    // Months 00 to 12 pass, 00 meaning none; 13 or more gives "0322".
    if (valorDigitos(mes) <= 12) return kOk;
    return QStringLiteral("0322");
}

QString CriticaValorAdiantamento13(const QString &valor)
{
    if (Vazio(valor)) return QStringLiteral("0333");
    return FormatoNumerico(valor, 9);
}

QString CriticaMesParcelaFinal13Valida(const QString &mes)
{
    if (Vazio(mes)) return QStringLiteral("0322");
    if (QString r = FormatoNumerico(mes, 2); r != kOk) return r;
    const qint64 m = valorDigitos(mes);
    // The final instalment also accepts 99, which the advance month does not.
    if (m <= 12 || m == 99) return kOk;
    return QStringLiteral("0322");
}

QString CriticaValorParcelaFinal13(const QString &valor)
{
    if (Vazio(valor)) return QStringLiteral("0334");
    return FormatoNumerico(valor, 9);
}

QString CriticaAdiantamento13(const QString &mes, const QString &valor)
{
    return mesComValor(mes, valor, "0324", "0330");
}

QString CriticaParcelaFinal13(const QString &mes, const QString &valor)
{
    return mesComValor(mes, valor, "0325", "0331");
}

QString CriticaMesParcelaFinal13(const QString &mesAdiantamento, const QString &mesParcelaFinal)
{
    const qint64 adiantamento = valorDigitos(mesAdiantamento), final_ = valorDigitos(mesParcelaFinal);
    // Without an advance month (0 or unreadable) there is nothing to order against; a final month
    // of 0 also passes.
    if (adiantamento <= 0 || final_ < 0) return kOk;
    if (final_ != 0) {
        // Advance 11 with final 11 gives "0323". Advance 06 with final 99 passes the order test
        // and gives "0326".
        if (final_ <= adiantamento) return QStringLiteral("0323");
        if (final_ == 99) return QStringLiteral("0326");
    }
    return kOk;
}

QString CriticaMes13AntesAdmissao(const QString &mes, const QString &admissao, int anoBase)
{
    return mes13AntesAdmissao(mes, admissao, anoBase);
}

// Runs the same check as CriticaMes13AntesAdmissao.
QString CriticaMes13AntesAdmissaoAlt(const QString &mes, const QString &admissao, int anoBase)
{
    return mes13AntesAdmissao(mes, admissao, anoBase);
}

QString CriticaMes13AposDesligamento(const QString &mes, const QString &desligamento)
{
    return mes13AposDesligamento(mes, desligamento);
}

QString CriticaParcelaFinal13AposDesligamento(const QString &mes, const QString &desligamento)
{
    // Final month 99 is exempt from the after-dismissal comparison.
    if (Aparado(mes) == u"99") return kOk;
    return mes13AposDesligamento(mes, desligamento);
}

// --- Monthly remunerations ---------------------------------------------------

QString CriticaRemuneracaoMensal(const QString &valor, int mes, const QString &tipoSalario,
                                 const QString &coVinculo, const QString &coNaturezaJuridica,
                                 const QString &desligamento, const QString &admissao, int anoBase)
{
    return vinculo::CriticaRemuneracaoMensal(ValorMensal(valor), mes, tipoSalario, coVinculo, coNaturezaJuridica,
                                             desligamento, admissao, anoBase);
}

QString vinculo::CriticaRemuneracaoMensal(const ValorMensal &valor, int mes, const QString &tipoSalario,
                                          const QString &coVinculo, const QString &coNaturezaJuridica,
                                          const QString &desligamento, const QString &admissao, int anoBase)
{
    // An empty amount gives "0315" before any format check.
    if (valor.texto.isEmpty()) return QStringLiteral("0315");
    // Anything but nine digits fails its format check.
    if (valor.centavos < 0 || valor.texto.size() != 9) return FormatoNumerico(valor.texto, 9);
    if (valor.centavos == 0) return kOk;
    // Zero pay, an unreadable link type, or a link type without a salary floor ends the checks
    // here.
    if (!NumeroValido(coVinculo) || vinculoSemPisoSalarial(coVinculo)) return kOk;

    const qint64 v = valor.centavos;
    // The ceiling result is computed first because every later branch can fall back to it. For
    // salary types other than "1" it is the only check.
    const QString teto = v >= TetoSalarial(mes) ? QStringLiteral("0313") : kOk;
    if (!IgualA(Aparado(tipoSalario), "1")) return teto;

    // Monthly pay: at least the minimum wage (public bodies of these legal
    // natures excepted) in every whole month of work.
    const auto pisoETeto = [&]() -> QString {
        // Pay below the month's minimum gives "0312" unless the legal nature is in the list. Pay
        // at or above the minimum falls back to the ceiling result.
        if (v < SalarioMinimo(mes))
            return umDe(coNaturezaJuridica, {"1015", "1040", "1074", "1104", "1139", "1163"}) ? kOk
                                                                                             : QStringLiteral("0312");
        return teto;
    };
    const QStringView a = Aparado(admissao);
    const int mesSaida = mesDe(Aparado(desligamento));
    // Admitted in an earlier year: every month gets the floor and ceiling except the dismissal
    // month, which passes with no check at all. For example, admission 10032020, base 2024,
    // dismissal 2008: month 8 passes and month 5 is checked.
    if (anoDe(a) != anoBase) return mes == mesSaida ? kOk : pisoETeto();
    // Admitted in the base year: the admission month and the dismissal month may be partial, so
    // only the ceiling applies to them.
    if (mes != mesDe(a) && mes != mesSaida) return pisoETeto();
    return teto;
}

QString CriticaRemuneracaoAbaixoContratual(const QString &valor, int mes, const QString &tipoSalario,
                                           const QString &admissao, const QString &desligamento,
                                           const QString &coVinculo, const DatasAfastamento &afastamentos,
                                           const QString &vaSalContratual, int anoBase)
{
    return vinculo::CriticaRemuneracaoAbaixoContratual(ValorMensal(valor), mes, tipoSalario, admissao, desligamento,
                                                       coVinculo, afastamentos, vaSalContratual, anoBase);
}

QString vinculo::CriticaRemuneracaoAbaixoContratual(const ValorMensal &valor, int mes, const QString &tipoSalario,
                                                    const QString &admissao, const QString &desligamento,
                                                    const QString &coVinculo, const DatasAfastamento &afastamentos,
                                                    const QString &vaSalContratual, int anoBase)
{
    // Empty fields are replaced by a zero default, so the numeric tests below read "0", "00" or
    // "0000" instead of nothing.
    const auto ouPadrao = [](const QString &texto, const char16_t *padrao) {
        const QStringView t = Aparado(texto);
        return t.isEmpty() ? QStringView(padrao) : t;
    };
    const qint64 v = valor.centavos, salario = valorDigitos(ouPadrao(vaSalContratual, u"0"));
    // The warning needs 10·v < 7·salary, which means below 70 %. With a contractual salary of
    // 200000 cents, 139999 is flagged and 140000 passes. A zero or unreadable amount or salary
    // skips the rule.
    if (v <= 0 || salario < 0 || v * 10 >= salario * 7) return kOk;

    // Every condition below must hold for the warning: the cheapest are asked first.
    if (ouPadrao(tipoSalario, u"0") != u"1") return kOk;
    const QStringView tipoVinculo = ouPadrao(coVinculo, u"00");
    if (!NumeroValido(tipoVinculo) || vinculoSemPisoSalarial(tipoVinculo)) return kOk;
    const QStringView a = Aparado(admissao);
    if (!NumeroValido(a) || !NumeroValido(ouPadrao(desligamento, u"0000"))) return kOk;
    // Any unreadable leave date suppresses the warning.
    for (const QString &d : afastamentos)
        if (!NumeroValido(ouPadrao(d, u"0000"))) return kOk;
    // A month with a leave starting or ending in it may be paid less.
    for (const QString &d : afastamentos)
        if (mesDe(Aparado(d)) == mes) return kOk;
    // A link admitted before the base year has no partial first month, so the low pay is reported.
    if (anoDe(a) != anoBase) return QStringLiteral("3728");
    // Admitted after the 5th: the first month is paid in part.
    if (mesDe(a) == mes && diaDe(a) > 5) return kOk;
    return QStringLiteral("3728");
}

QString CriticaSemRemuneracao(const QString &, const QString &inicioPrimeiroAfastamento,
                              const QString &fimPrimeiroAfastamento, const QString &admissao,
                              const QString &causaDesligamento, const QString &desligamento,
                              qint64 totalCentavos, int anoBase)
{
    // Any pay in the year, monthly or thirteenth, ends the check.
    if (totalCentavos != 0) return kOk;
    const QStringView inicio = Aparado(inicioPrimeiroAfastamento), fim = Aparado(fimPrimeiroAfastamento);
    const QStringView saida = Aparado(desligamento), a = Aparado(admissao);
    // Dismissal on the day the first leave ends explains the missing pay.
    if (!saida.isEmpty() && saida != u"0000" && saida == fim) return kOk;
    // A first leave covering 1 January to 31 December explains the whole year.
    if (inicio == u"0101" && fim == u"3112") return kOk;
    // The first four characters of the admission are its ddmm. A leave starting on the admission
    // day in the base year and running to 31 December covers the whole link.
    if (anoDe(a) == anoBase && a.left(4) == inicio && fim == u"3112") return kOk;
    // These dismissal causes excuse a year without pay.
    if (umDe(causaDesligamento, {"30", "31", "60", "70", "72", "73", "74", "75", "76", "79"})) return kOk;
    // A dismissal in January leaves no month to pay.
    if (saida.mid(2, 2) == u"01") return kOk;
    return QStringLiteral("1674");
}

QString CriticaValorDezVezes(const QString &valor, int mes, const QString &valorMesAnterior)
{
    return vinculo::CriticaValorDezVezes(ValorMensal(valor), mes, ValorMensal(valorMesAnterior));
}

QString vinculo::CriticaValorDezVezes(const ValorMensal &valor, int mes, const ValorMensal &valorMesAnterior)
{
    const qint64 anterior = valorMesAnterior.centavos, v = valor.centavos;
    if (mes < 2 || anterior < 0 || v < 0) return kOk;
    // Pay exactly ten times the previous month's gives "0314", for example 150000 after 15000.
    // Month 1 has no previous month.
    if (v != 0 && anterior != 0 && v == 10 * anterior) return QStringLiteral("0314");
    return kOk;
}

QString CriticaAprendizMes(int mes, const QString &coVinculo, const QString &nascimento,
                           const QString &coDeficienteFisico, int anoBase)
{
    if (!IgualA(Aparado(coVinculo), "55")) return kOk;
    const QStringView d = Aparado(nascimento);
    // A birth date DataOrdenavel cannot order, or any disability indicator other than "" or "0",
    // exempts the link.
    if (DataOrdenavel(d) <= 0 || !umDe(coDeficienteFisico, {"", "0"})) return kOk;
    // An apprentice turns 25 or is still 13 during the base year: the months
    // outside the ages of 14 to 24 cannot be paid as apprenticeship.
    const int idade = anoBase - anoDe(d), mesNascimento = mesDe(d);
    // Born 15052000 with base 2024: age 24 is reached in May, and months 6 to 12 give "3503". Born
    // 15052010: age 14 is reached in May, and months 1 to 4 give "3503".
    if (idade == 24 && mesNascimento < mes) return QStringLiteral("3503");
    if (idade == 14 && mes < mesNascimento) return QStringLiteral("3503");
    return kOk;
}

QString CriticaMesAntesAdmissao(int mes, const QString &admissao, int anoBase)
{
    const QStringView a = Aparado(admissao);
    // A month before the admission month in the base year gives "0310"; an admission in an earlier
    // year never triggers.
    if (anoDe(a) == anoBase && mes < mesDe(a)) return QStringLiteral("0310");
    return kOk;
}

QString CriticaMesAposDesligamento(int mes, const QString &desligamento)
{
    const int mesSaida = mesDe(Aparado(desligamento));
    // A month later than the dismissal month gives "0311".
    if (mesSaida >= 0 && mesSaida < mes) return QStringLiteral("0311");
    return kOk;
}

// --- Hours worked --------------------------------------------------------------

QString CriticaHorasTrabalhadas(const QString &horas) { return SomenteDigitos(horas); }

QString CriticaLimiteHorasTrabalhadas(const QString &horas)
{
    // More than 80 hours gives "3698"; an unreadable value is left to CriticaHorasTrabalhadas.
    return valorDigitos(horas) > 80 ? QStringLiteral("3698") : kOk;
}

QString CriticaHorasForaPeriodo(const QString &horas, const QString &mesDesligamento,
                                const QString &admissaoMesAno, int mes, int anoBase)
{
    // Without hours there is nothing out of period.
    if (!presente(horas)) return kOk;
    const QStringView a = Aparado(admissaoMesAno);
    // In mmyyyy the year starts at offset 2 and the month at offset 0. "032024" with base 2024
    // makes month 2 give "3677", and an admission year after the base year also counts.
    if (presente(a) && numeroEm(a, 2, 4) >= anoBase && mes < numeroEm(a, 0, 2)) return QStringLiteral("3677");
    const qint64 mesSaida = valorDigitos(mesDesligamento);
    // A month later than the numeric dismissal month also gives "3677"; 0 means no dismissal.
    if (mesSaida > 0 && mesSaida < mes) return QStringLiteral("3677");
    return kOk;
}

QString CriticaHorasSemRemuneracao(const QString &horas, const QString &valor)
{
    return vinculo::CriticaHorasSemRemuneracao(horas, ValorMensal(valor));
}

QString vinculo::CriticaHorasSemRemuneracao(const QString &horas, const ValorMensal &valor)
{
    // The value is read as a number: one that cannot be read gets its format code
    // (a number too long to read is not zero, and passes here).
    if (valor.centavos < 0) return NumeroValido(valor.texto) ? kOk : FormatoNumerico(valor.texto, 9);
    // Hours in a month paid zero give "3677".
    if (valor.centavos == 0 && presente(horas)) return QStringLiteral("3677");
    return kOk;
}

QString CriticaMesInformado(const QString &texto, int comprimento, int mes, int mesDesligamento,
                            const QString &admissaoMesAno, int anoBase)
{
    // Nothing typed in the hours means nothing to check.
    if (comprimento <= 0) return kOk;
    if (mesDesligamento == 0) {
        const QStringView a = Aparado(admissaoMesAno);
        // With no dismissal, a month before the admission gives "3711", and a month with hours but
        // no entry gives "3677".
        if (numeroEm(a, 2, 4) >= anoBase && mes < numeroEm(a, 0, 2)) return QStringLiteral("3711");
        if (Aparado(texto).isEmpty()) return QStringLiteral("3677");
        return kOk;
    }
    // With a dismissal, only a month after it gives "3710"; the entry is not required.
    if (mesDesligamento < mes) return QStringLiteral("3710");
    return kOk;
}

}  // namespace kova
