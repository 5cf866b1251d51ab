#pragma once
// Rules of a link's pay: the thirteenth salary, the twelve monthly
// remunerations (run once per month m, 1 to 12) and the hours worked.
// Values are stored digits with two implied decimals (integer cents); dates
// are ddmmyyyy (admission) and ddmm (dismissal, leaves). Each rule returns
// "0000" or the number of a message of TB8MSG.

#include "data/Auxiliares.h"

#include <QString>
#include <array>

namespace kova {

// --- Thirteenth salary -------------------------------------------------------

QString CriticaMesAdiantamento13(const QString &mes);
QString CriticaValorAdiantamento13(const QString &valor);
QString CriticaMesParcelaFinal13Valida(const QString &mes);
QString CriticaValorParcelaFinal13(const QString &valor);
QString CriticaAdiantamento13(const QString &mes, const QString &valor);
QString CriticaParcelaFinal13(const QString &mes, const QString &valor);
QString CriticaMesParcelaFinal13(const QString &mesAdiantamento, const QString &mesParcelaFinal);
QString CriticaMes13AntesAdmissao(const QString &mes, const QString &admissao, int anoBase);
QString CriticaMes13AntesAdmissaoAlt(const QString &mes, const QString &admissao, int anoBase);
QString CriticaMes13AposDesligamento(const QString &mes, const QString &desligamento);
QString CriticaParcelaFinal13AposDesligamento(const QString &mes, const QString &desligamento);

// --- Monthly remunerations ---------------------------------------------------

// The six leave dates in the order start and end of the first, second and third leave.
using DatasAfastamento = std::array<QString, 6>;

QString CriticaRemuneracaoMensal(const QString &valor, int mes, const QString &tipoSalario,
                                 const QString &coVinculo, const QString &coNaturezaJuridica,
                                 const QString &desligamento, const QString &admissao, int anoBase);
// "3728": a month paid below 70 % of the contractual salary.
QString CriticaRemuneracaoAbaixoContratual(const QString &valor, int mes, const QString &tipoSalario,
                                           const QString &admissao, const QString &desligamento,
                                           const QString &coVinculo, const DatasAfastamento &afastamentos,
                                           const QString &vaSalContratual, int anoBase = AnoBaseAtual);
// For a link whose twelve months and thirteenth salary add up to `totalCentavos`:
// "1674" when nothing was paid in the year and no leave, cause or date explains it.
QString CriticaSemRemuneracao(const QString &motivoPrimeiroAfastamento, const QString &inicioPrimeiroAfastamento,
                              const QString &fimPrimeiroAfastamento, const QString &admissao,
                              const QString &causaDesligamento, const QString &desligamento,
                              qint64 totalCentavos, int anoBase = AnoBaseAtual);
QString CriticaValorDezVezes(const QString &valor, int mes, const QString &valorMesAnterior);
QString CriticaAprendizMes(int mes, const QString &coVinculo, const QString &nascimento,
                           const QString &coDeficienteFisico, int anoBase);
QString CriticaMesAntesAdmissao(int mes, const QString &admissao, int anoBase);
QString CriticaMesAposDesligamento(int mes, const QString &desligamento);

// --- The same monthly rules on an amount read once ------------------------------
// The check of a whole declaration reads each month's amount once per link and
// hands it to the rules below; the functions above read the text themselves and
// give the same answers.

// A month's stored amount: its trimmed text and its value in cents (-1 when
// empty, not all digits or too long to read). Refers to the text it was read from.
struct ValorMensal {
    QStringView texto;
    qint64 centavos;
    explicit ValorMensal(QStringView valor)
        : texto(Aparado(valor)), centavos(LeValorArmazenado(texto).value_or(-1))
    {
    }
};

namespace vinculo {
QString CriticaRemuneracaoMensal(const ValorMensal &valor, int mes, const QString &tipoSalario,
                                 const QString &coVinculo, const QString &coNaturezaJuridica,
                                 const QString &desligamento, const QString &admissao, int anoBase);
QString CriticaRemuneracaoAbaixoContratual(const ValorMensal &valor, int mes, const QString &tipoSalario,
                                           const QString &admissao, const QString &desligamento,
                                           const QString &coVinculo, const DatasAfastamento &afastamentos,
                                           const QString &vaSalContratual, int anoBase);
QString CriticaValorDezVezes(const ValorMensal &valor, int mes, const ValorMensal &anterior);
QString CriticaHorasSemRemuneracao(const QString &horas, const ValorMensal &valor);
}  // namespace vinculo

// --- Hours worked --------------------------------------------------------------

QString CriticaHorasTrabalhadas(const QString &horas);
QString CriticaLimiteHorasTrabalhadas(const QString &horas);
// `admissaoMesAno` is mmyyyy (characters 3 to 8 of the admission date).
QString CriticaHorasForaPeriodo(const QString &horas, const QString &mesDesligamento,
                                const QString &admissaoMesAno, int mes, int anoBase = AnoBaseAtual);
// An unreadable value gives the code of its format check ("0040").
QString CriticaHorasSemRemuneracao(const QString &horas, const QString &valor);
// Entry windows only: `texto` is the month's entry and `comprimento` the length
// of the hours typed; `mesDesligamento` 0 when there is no dismissal.
QString CriticaMesInformado(const QString &texto, int comprimento, int mes, int mesDesligamento,
                            const QString &admissaoMesAno, int anoBase = AnoBaseAtual);

}  // namespace kova
