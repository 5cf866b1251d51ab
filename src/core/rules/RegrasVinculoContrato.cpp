/*
 * Checks a link's contract fields: admission date and type, link type and its fit with the
 * establishment's inscription type, and PIS prefix. It also checks CNAE and legal nature, the
 * worker's age, salary, weekly hours, occupation code and work municipality. Code lists come from
 * TabelasReferencia::atual(), and salary bounds from SalarioMinimo and TetoSalarial. Cross-field
 * rules return kOk when an input they depend on is blank, zero or not numeric.
 */
#include "RegrasVinculoContrato.h"

#include "RegrasComuns.h"
#include "RegrasVinculoComum.h"
#include "TabelasReferencia.h"
#include "data/Auxiliares.h"

namespace kova {

using namespace vinculo;

QString CriticaDataAdmissao(const QString &data)
{
    // Blank or zeros is tested before format, so an empty date reads as missing ("0392") rather
    // than as a format fault.
    if (VazioOuZeros(data)) return QStringLiteral("0392");
    if (QString r = FormatoNumerico(data, 8); r != kOk) return r;
    if (!DataValida(data.trimmed())) return QStringLiteral("0390");
    return kOk;
}

QString CriticaAdmissaoAnoBase(const QString &admissao, int anoBase)
{
    const QStringView a = Aparado(admissao);
    if (!NumeroValido(a) || SomenteZeros(a)) return kOk;
    // Only the year is compared. For anoBase 2023, "01012024" gives "0391" and any date in 2023
    // passes.
    if (a.size() == 8 && anoBase < anoDe(a)) return QStringLiteral("0391");
    return kOk;
}

QString CriticaAdmissaoEncerramento(const QString &daEncerramentoAtividade, const QString &admissao)
{
    const QStringView e = Aparado(daEncerramentoAtividade);
    if (e.isEmpty() || e == u"00000000") return kOk;
    // A non-positive value from DataOrdenavel skips the comparison.
    const int encerramento = DataOrdenavel(e), entrada = DataOrdenavel(admissao.trimmed());
    if (encerramento > 0 && entrada > 0 && encerramento < entrada) return QStringLiteral("0394");
    return kOk;
}

QString CriticaAdmissaoChegada(const QString &chegada, const QString &admissao, const QString &coNacionalidade)
{
    const QStringView c = Aparado(chegada), a = Aparado(admissao), n = Aparado(coNacionalidade);
    for (QStringView t : {c, a, n})
        if (!NumeroValido(t) || SomenteZeros(t)) return kOk;
    if (a.size() != 8 || c.size() != 4) return kOk;
    // Nationality "10" is exempt. Others may not be admitted before their arrival year: arrival
    // "2020" with admission "15032019" gives "0194".
    if (n != u"10" && anoDe(a) < valorDigitos(c)) return QStringLiteral("0194");
    return kOk;
}

QString CriticaIdadeAdmissao(const QString &nascimento, const QString &admissao)
{
    const QStringView n = Aparado(nascimento), a = Aparado(admissao);
    if (DataOrdenavel(n) <= 0 || DataOrdenavel(a) <= 0) return kOk;
    // Whole years completed on the admission day.
    const int idade = anoDe(a) - anoDe(n) - (mesDia(a) < mesDia(n) ? 1 : 0);
    if (idade < 9) return QStringLiteral("0173");
    if (idade <= 13) return QStringLiteral("0171");
    return kOk;
}

QString CriticaTipoAdmissao(const QString &codigo)
{
    if (VazioOuZeros(codigo)) return QStringLiteral("0221");
    if (QString r = FormatoNumerico(codigo, 1); r != kOk) return r;
    if (!TabelasReferencia::atual().contem(Referencia::TipoAdmissao, codigo)) return QStringLiteral("0220");
    return kOk;
}

QString CriticaVinculo(const QString &codigo)
{
    if (VazioOuZeros(codigo)) return QStringLiteral("0273");
    if (QString r = FormatoNumerico(codigo, 2); r != kOk) return r;
    if (!TabelasReferencia::atual().contem(Referencia::TipoVinculo, codigo)) return QStringLiteral("0270");
    return kOk;
}

QString CriticaVinculoTipoInscricao(const QString &coVinculo, const QString &inInscrEstabelecimento,
                                    const QString &anterior)
{
    if (VazioOuZeros(coVinculo) || VazioOuZeros(inInscrEstabelecimento)) return kOk;
    const QStringView tipo = Aparado(inInscrEstabelecimento);
    // Type 1 and type 3 each allow their own list of link codes, and "55" is in both. For any
    // other type the caller's earlier result is kept.
    if (tipo == u"1")
        return umDe(coVinculo, {"10", "20", "30", "31", "35", "40", "50", "55", "60", "70", "80", "90", "95",
                                "96", "97"})
                   ? kOk
                   : QStringLiteral("0271");
    if (tipo == u"3") return umDe(coVinculo, {"15", "25", "55", "65", "75"}) ? kOk : QStringLiteral("0271");
    return anterior;
}

QString CriticaVinculoPis(const QString &coVinculo, const QString &pis)
{
    if (!NumeroValido(coVinculo) || !NumeroValido(pis)) return kOk;
    const int prefixo = numeroEm(pis.trimmed(), 0, 3);
    // PIS numbers whose first three digits are 109 to 119 are accepted only for link types 35 and
    // 80.
    if (prefixo >= 109 && prefixo <= 119 && !umDe(coVinculo, {"35", "80"})) return QStringLiteral("0272");
    return kOk;
}

QString CriticaVinculoCnae(const QString &coVinculo, const QString &coCnae2)
{
    // A CNAE starting with "84" requires a link type from vinculoPublico.
    if (coCnae2.trimmed().startsWith(u"84") && !vinculoPublico(coVinculo)) return QStringLiteral("3507");
    return kOk;
}

QString CriticaVinculoNatureza(const QString &coVinculo, const QString &coNaturezaJuridica)
{
    // A legal nature starting with "1" likewise requires a public link type.
    if (coNaturezaJuridica.trimmed().startsWith(u'1') && !vinculoPublico(coVinculo)) return QStringLiteral("3519");
    return kOk;
}

QString CriticaIdadeVinculo(const QString &coVinculo, const QString &nascimento, int anoBase,
                            const QString &coDeficienteFisico)
{
    const QStringView v = Aparado(coVinculo), d = Aparado(nascimento), def = Aparado(coDeficienteFisico);
    // Non-apprentice links take this branch, and so do apprentices whose birth date is not
    // numeric. Age is computed from the year alone, and 15 or less gives "3510".
    if (v != u"55" || !NumeroValido(d)) {
        if (d.isEmpty() || v.isEmpty()) return kOk;
        // The age needs a readable birth date: otherwise its format check speaks.
        if (QString r = FormatoNumerico(d, 8); r != kOk) return r;
        // Example: anoBase 2023 and birth "01012008" give 2023 - 2008 = 15, so the result is
        // "3510".
        return anoBase - anoDe(d) <= 15 ? QStringLiteral("3510") : kOk;
    }
    // Apprentices: 14 to 24 years old, unless disabled.
    if (SomenteZeros(d) || d.size() != 8) return kOk;
    // A disability code other than blank or "0" lifts the apprentice age range.
    if (!def.isEmpty() && def != u"0") return kOk;
    const int idade = anoBase - anoDe(d);
    // Age is again computed from the year only: for anoBase 2023, a birth year of 1998 gives 25,
    // so the result is "3502".
    if (idade < 14 || idade > 24) return QStringLiteral("3502");
    return kOk;
}

QString CriticaSalarioContratual(const QString &valor) { return FormatoNumerico(valor, 9); }

QString CriticaTipoSalario(const QString &codigo)
{
    if (VazioOuZeros(codigo)) return QStringLiteral("0241");
    if (QString r = FormatoNumerico(codigo, 1); r != kOk) return r;
    if (!TabelasReferencia::atual().contem(Referencia::TipoSalario, codigo)) return QStringLiteral("0240");
    return kOk;
}

QString CriticaSalarioMinimo(const QString &salario, const QString &tipoSalario, const QString &coVinculo)
{
    const qint64 valor = valorDigitos(salario);
    // A zero salary, or a blank or unreadable one (valorDigitos gives -1), skips the bounds.
    if (valor <= 0) return kOk;
    if (Aparado(tipoSalario) != u"1" || !NumeroValido(coVinculo)) return kOk;
    if (vinculoSemPisoSalarial(coVinculo)) return kOk;
    // Only type-1 salaries are bounded, by SalarioMinimo(12) and TetoSalarial(12). Reaching the
    // ceiling already counts as above it.
    if (valor < SalarioMinimo(12)) return QStringLiteral("0230");
    if (valor >= TetoSalarial(12)) return QStringLiteral("0231");
    return kOk;
}

QString CriticaSalarioZero(const QString &coVinculo, const QString &salario)
{
    if (!umDe(coVinculo, {"10", "15", "20", "25", "40", "50", "55", "60", "65", "70", "75", "80", "90"}))
        return kOk;
    // Only the listed link types require a salary. For them a non-numeric value gets the format
    // code and zero gets "0232".
    if (QString r = FormatoNumerico(salario, 9); r != kOk) return r;
    if (valorDigitos(salario) == 0) return QStringLiteral("0232");
    return kOk;
}

QString CriticaHorasSemanais(const QString &horas)
{
    if (Vazio(horas)) return QStringLiteral("0251");
    if (QString r = FormatoNumerico(horas, 2); r != kOk) return r;
    const qint64 h = valorDigitos(horas);
    // Zero hours counts as missing, like blank. 44 is the highest value accepted.
    if (h == 0) return QStringLiteral("0251");
    if (h > 44) return QStringLiteral("0250");
    return kOk;
}

QString CriticaCbo(const QString &codigo)
{
    const QStringView c = Aparado(codigo);
    // Elected officials and top public administration are not declared by occupation.
    if (umDe(c, {"111105", "111110", "111230", "111235", "111240", "111245", "111250", "111255"}))
        return QStringLiteral("3645");
    if (c.isEmpty()) return QStringLiteral("0261");
    // Length is tested before the digits, so a 5-character code gets "0030" rather than the format
    // code.
    if (c.size() != 6) return QStringLiteral("0030");
    if (QString r = FormatoNumerico(c, 6); r != kOk) return r;
    if (SomenteZeros(c)) return QStringLiteral("0261");
    if (!TabelasReferencia::atual().ocupacao(c)) return QStringLiteral("0260");
    return kOk;
}

QString CriticaCboInstrucao(const QString &coInstrucao, const QString &coCbo)
{
    const QStringView instrucao = Aparado(coInstrucao);
    if (!NumeroValido(instrucao) || SomenteZeros(instrucao) || !NumeroValido(coCbo) || Zeros(coCbo)) return kOk;
    const Ocupacao *o = TabelasReferencia::atual().ocupacao(coCbo);
    if (!o) return kOk;
    // The occupation's flags decide. With criticaCbo set, only instruction 09, 10 or 11 passes;
    // with criticaAna set, instruction 01 is refused. An occupation missing from the table passes
    // here, since CriticaCbo reports it.
    if (o->criticaCbo && !umDe(instrucao, {"09", "10", "11"})) return QStringLiteral("3501");
    if (o->criticaAna && instrucao == u"01") return QStringLiteral("3635");
    return kOk;
}

QString CriticaMunicipioTrabalho(const QString &codigo)
{
    if (QString r = FormatoNumerico(codigo, 7); r != kOk) return r;
    // The code must pass the 7-digit format check and be found by procuraMunicipio.
    if (!TabelasReferencia::atual().procuraMunicipio(codigo)) return QStringLiteral("0090");
    return kOk;
}

}  // namespace kova
