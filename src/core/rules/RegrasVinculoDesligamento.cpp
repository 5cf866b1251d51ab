/*
 * Validates a link's dismissal: its cause code and ddmm date, whether the two agree, and how the
 * date sits against the admission and against the closing of the establishment's activity in the
 * base year. It also checks the values paid on rescission and the number of months they cover. The
 * rules are stateless; only the cause lookup reads the current reference tables. The
 * bank-of-hours, dissidio and bonus rules share one helper and differ only in the code returned
 * for a count given without a value.
 */
#include "RegrasVinculoDesligamento.h"

#include "RegrasComuns.h"
#include "RegrasVinculoComum.h"
#include "TabelasReferencia.h"

#include <QDate>

namespace kova {

using namespace vinculo;

namespace {

// Only these three spellings count as an absent value; any other text, including "0", is taken as
// a value present.
bool valorAusente(const QString &valor) { return umDe(valor, {"00000000", "0,00", ""}); }

bool quantidadeAusente(const QString &quantidade) { return umDe(quantidade, {"00", "", "0"}); }

// A value paid over several months needs their count, and a count needs a value.
QString valorComCompetencias(const QString &valor, const QString &quantidade, const char *semValor)
{
    // For CriticaBancoHoras: value "00000000" with count "03" gives "3681", value "00012345" with
    // count "00" gives "3680", and both absent passes.
    if (valorAusente(valor)) return quantidadeAusente(quantidade) ? kOk : QString::fromLatin1(semValor);
    if (quantidadeAusente(quantidade)) return QStringLiteral("3680");
    return kOk;
}

}  // namespace

QString CriticaCausaDesligamento(const QString &codigo)
{
    if (Vazio(codigo)) return QStringLiteral("0280");
    // The format check runs before the zero test, so a non-numeric code gets its format code
    // instead of passing as zero. All zeros means no cause; whether that agrees with the date is
    // left to CriticaDesligamentoCausa.
    if (QString r = FormatoNumericoCompleto(codigo, 2); r != kOk) return r;
    if (Zeros(codigo)) return kOk;
    if (!TabelasReferencia::atual().contem(Referencia::CausaDesligamento, codigo)) return QStringLiteral("0280");
    return kOk;
}

QString CriticaDataDesligamento(const QString &ddmm, int anoBase)
{
    if (Vazio(ddmm)) return QStringLiteral("0292");
    if (QString r = FormatoNumerico(ddmm, 4); r != kOk) return r;
    if (Zeros(ddmm)) return kOk;
    const QStringView d = Aparado(ddmm);
    // Day and month must form a real date in the base year, so "2902" passes in base year 2024 but
    // gives "0292" in 2023.
    if (!QDate::isValid(anoBase, mesDe(d), diaDe(d))) return QStringLiteral("0292");
    return kOk;
}

QString CriticaDesligamentoCausa(const QString &desligamento, const QString &causa)
{
    // Unreadable fields are left to their own format rules, so this cross check only judges
    // numeric inputs.
    if (!NumeroValido(desligamento) || !NumeroValido(causa)) return kOk;
    const bool semData = Zeros(desligamento);
    if (!Zeros(causa)) {
        // These causes are declared without a dismissal date.
        const bool causaSemData = umDe(causa, {"71", "78", "80"});
        // Cause "71" with date "1503" gives "3512"; a cause outside the list with date "0000"
        // gives "0291".
        if (causaSemData && !semData) return QStringLiteral("3512");
        if (!causaSemData && semData) return QStringLiteral("0291");
        return kOk;
    }
    // No cause with a dismissal date gives "0293".
    if (!semData) return QStringLiteral("0293");
    return kOk;
}

QString CriticaDesligamentoAntesAdmissaoMes(const QString &desligamento, const QString &admissao, int anoBase)
{
    const QStringView d = Aparado(desligamento), a = Aparado(admissao);
    if (d.isEmpty() || a.isEmpty()) return kOk;
    if (SomenteZeros(d) || d.size() != 4 || SomenteZeros(a) || a.size() != 8) return kOk;
    // An admission in an earlier year cannot fall after a dismissal inside the base year, so only
    // same-year admissions are compared.
    if (anoDe(a) != anoBase) return kOk;
    const int saida = mesDia(d), entrada = mesDia(a);
    // A negative mesDia result means a date could not be read, and the check is skipped.
    if (saida >= 0 && entrada >= 0 && saida < entrada) return QStringLiteral("0290");
    return kOk;
}

QString CriticaDesligamentoAposEncerramento(const QString &desligamento, const QString &daEncerramentoAtividade,
                                            int anoBase)
{
    const QStringView d = Aparado(desligamento), e = Aparado(daEncerramentoAtividade);
    if (d.isEmpty() || e.isEmpty()) return kOk;
    if (SomenteZeros(d) || d.size() != 4) return kOk;
    // A closing in any year but the base year is not compared.
    if (SomenteZeros(e) || e.size() != 8 || anoDe(e) != anoBase) return kOk;
    const int saida = mesDia(d), encerramento = mesDia(e);
    if (saida >= 0 && encerramento >= 0 && saida > encerramento) return QStringLiteral("3603");
    return kOk;
}

QString CriticaCausaEncerramento(const QString &inEncerramentoAtividade, const QString &anoEncerramento,
                                 const QString &causa, int anoBase)
{
    // Only a closing flagged "1" in the base year needs a cause; an unreadable year never equals
    // the base year, so it passes.
    if (valorDigitos(anoEncerramento) != anoBase || Aparado(inEncerramentoAtividade) != u"1") return kOk;
    if (VazioOuZeros(causa)) return QStringLiteral("0281");
    return kOk;
}

// Every notice value is accepted here; CriticaValorAvisoPrevio checks the field's form.
QString CriticaAvisoPrevio(const QString &) { return kOk; }

QString CriticaValorAvisoPrevio(const QString &vaAvisoPrevio)
{
    if (Vazio(vaAvisoPrevio)) return QStringLiteral("0335");
    return FormatoNumerico(vaAvisoPrevio, 9);
}

QString CriticaVerbaSemDesligamento(const QString &causa, const QString &valor)
{
    if (!umDe(causa, {"", "00"})) return kOk;
    // With no cause ("" or "00"), a value in any spelling other than these zero forms gives
    // "3675".
    if (!umDe(valor, {"0,00", "", "00000000", "0"})) return QStringLiteral("3675");
    return kOk;
}

QString CriticaValorRescisorio(const QString &valor)
{
    // Any failure of the eight-digit format is reported as the single code "3648", not as the
    // format's own code.
    return FormatoNumerico(valor, 8) != kOk ? QStringLiteral("3648") : kOk;
}

QString CriticaQuantidadeCompetencias(const QString &quantidade)
{
    // Counts use the same code "3648" for any failure of their two-digit format.
    return FormatoNumerico(quantidade, 2) != kOk ? QStringLiteral("3648") : kOk;
}

QString CriticaBancoHoras(const QString &vaGlobalBcoHoras, const QString &qtCompBcoHoras)
{
    return valorComCompetencias(vaGlobalBcoHoras, qtCompBcoHoras, "3681");
}

QString CriticaDissidio(const QString &vaGlobalDissidio, const QString &qtCompDissidio)
{
    return valorComCompetencias(vaGlobalDissidio, qtCompDissidio, "3682");
}

QString CriticaGratificacoes(const QString &vaGlobalGratificacoes, const QString &qtCompGratificacoes)
{
    return valorComCompetencias(vaGlobalGratificacoes, qtCompGratificacoes, "3683");
}

}  // namespace kova
