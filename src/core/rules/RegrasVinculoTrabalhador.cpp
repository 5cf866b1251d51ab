/*
 * Checks the worker's identification and personal data on a link: PIS/PASEP, name, CPF, work card
 * number and series, birth date and age, nationality and arrival year, schooling, race, sex,
 * disability and the permit indicator. Single-field rules run their own empty and format tests.
 * The cross rules skip when an input is empty or unreadable, which leaves the code to that field's
 * own rule. Code lists are read from the current reference tables. CriticaNomeEmpregado trims the
 * caller's name in place.
 */
#include "RegrasVinculoTrabalhador.h"

#include "RegrasComuns.h"
#include "RegrasVinculoComum.h"
#include "Inscricoes.h"
#include "TabelasReferencia.h"
#include "data/Auxiliares.h"

namespace kova {

using namespace vinculo;

namespace {

// PIS/PASEP numbers that pass the check digit but belong to nobody.
constexpr const char *kPisRecusados[] = {
    "11111111116", "10000000024", "10000000032", "10000000040", "10000000059", "10000000067",
    "10000000075", "10000000091", "10000000105", "10000000121", "10000000148", "10000000156",
    "10000000164", "10000000172", "10000000199", "10000000016", "10000000202",
};

// Example numbers printed in the filling instructions: each may only be
// declared with the name printed beside it.
struct PisReservado {
    const char *pis, *nome;
};
constexpr PisReservado kPisReservados[] = {
    {"12345678919", "JOSE DA SILVA"},
    {"20000000005", "MARIA DA SILVA"},
};

// Returns the text before the first space; a name without a space comes back whole, since
// QString::left with a negative count returns the entire string.
QString primeiraPalavra(const QString &nome) { return nome.left(nome.indexOf(QLatin1Char(' '))); }

bool ehLetraOuDigito(QChar c) { return ehDigito(c) || ehMaiuscula(c) || ehMinuscula(c); }

}  // namespace

// --- Identification --------------------------------------------------------

QString CriticaPis(const QString &pis)
{
    const QStringView p = Aparado(pis);
    // All zeros is tested before emptiness. The listed numbers are then refused before the format
    // and check-digit tests run.
    if (SomenteZeros(p)) return QStringLiteral("0150");
    if (p.isEmpty()) return QStringLiteral("0153");
    for (const char *recusado : kPisRecusados)
        if (IgualA(p, recusado)) return QStringLiteral("0150");
    if (QString r = FormatoNumerico(p, 11); r != kOk) return r;
    if (!PisValido(p)) return QStringLiteral("0150");
    return kOk;
}

QString CriticaNomeEmpregado(QString &nome, const QString &pis)
{
    // The caller's name is replaced by its trimmed form even when a code is returned.
    nome = nome.trimmed();
    if (nome.isEmpty()) return QStringLiteral("0160");
    // The tests run in a fixed order: repeated characters ("3100"), a single word ("0161"), then
    // the characters allowed.
    if (!SemRepeticao(nome)) return QStringLiteral("3100");
    if (ContaPalavras(nome) == 1) return QStringLiteral("0161");
    if (QString r = TextoValido(nome); r != kOk) return r;
    const QString p = pis.trimmed();
    // If the table holds a name for this PIS and both names have several words, differing first
    // words give "3647". For example, "JOSE SOUZA" against "MARIA LIMA".
    if (const auto nomeTabela = TabelasReferencia::atual().nomePisIndevido(p)) {
        if (nome.contains(QLatin1Char(' ')) && nomeTabela->contains(QLatin1Char(' '))
            && primeiraPalavra(nome) != primeiraPalavra(*nomeTabela))
            return QStringLiteral("3647");
    }
    for (const PisReservado &r : kPisReservados)
        if (p == QLatin1String(r.pis) && nome.toUpper() != QLatin1String(r.nome)) return QStringLiteral("3647");
    return kOk;
}

QString CriticaCpf(const QString &cpf)
{
    const QString c = cpf.trimmed();
    if (c.isEmpty()) return QStringLiteral("0211");
    if (QString r = FormatoNumerico(c, 11); r != kOk) return r;
    // The CPF must pass its check digits and not be one digit repeated; any other failure gives
    // "0210".
    if (CpfValido(c) && DigitosDiferentes(c)) return kOk;
    return QStringLiteral("0210");
}

QString CriticaCtpsNumerica(const QString &numero)
{
    return NumeroValido(numero) ? kOk : QStringLiteral("0212");
}

QString CriticaCtpsObrigatoria(const QString &numero, const QString &coVinculo)
{
    const QString n = numero.trimmed();
    // A number given only has to be well formed; without one, these link
    // types (employees under the labour code and apprentices) require it.
    if (!n.isEmpty() && n != u"00000000") return FormatoNumerico(n, 8);
    if (umDe(coVinculo, {"10", "15", "55", "60", "65"})) return QStringLiteral("3723");
    return kOk;
}

QString CriticaCtpsCpf(const QString &numero, const QString &cpf)
{
    const QString n = numero.trimmed(), c = cpf.trimmed();
    // Neither a work card number nor a CPF gives "0340", whether they are empty or all zeros.
    if (n.isEmpty() && (c.isEmpty() || c == u"00000000000")) return QStringLiteral("0340");
    if (SomenteZeros(n) && SomenteZeros(c)) return QStringLiteral("0340");
    return kOk;
}

QString CriticaSerieCtpsTexto(const QString &serie)
{
    return Imprimivel(serie) ? kOk : QStringLiteral("0020");
}

QString CriticaCtpsSerie(const QString &numero, const QString &serie)
{
    const QString n = numero.trimmed(), s = serie.trimmed();
    const bool semNumero = n.isEmpty() || n == u"00000000";
    const bool semSerie = s.isEmpty() || s == u"00000";
    // Number and series go together: "00000000" and "00000" count as absent, and one without the
    // other gives "0213".
    if (semNumero && !semSerie) return QStringLiteral("0213");
    if (semSerie && !semNumero) return QStringLiteral("0213");
    return kOk;
}

QString CriticaSerieCtps(const QString &serie, const QString &coNacionalidade, const QString &numero)
{
    const QString s = serie.trimmed(), n = numero.trimmed(), nac = coNacionalidade.trimmed();
    // When either part is absent, CriticaCtpsSerie has already judged the pair.
    if (n == u"00000000" || s == u"00000" || n.isEmpty() || s.isEmpty()) return kOk;
    // For nationality other than 10 and 20, "A1234" passes and "AB123" gives "0213"; only the
    // first five characters are read.
    if (nac != u"10" && nac != u"20") {
        // A foreigner's series: a letter or digit, then digits.
        if (!ehLetraOuDigito(s.at(0))) return QStringLiteral("0213");
        for (qsizetype i = 1; i < qMin<qsizetype>(s.size(), 5); ++i)
            if (!ehDigito(s.at(i))) return QStringLiteral("0213");
        return kOk;
    }
    return SoDigitos(s) ? kOk : QStringLiteral("0213");
}

// --- Personal data -----------------------------------------------------------

QString CriticaDataNascimento(const QString &data)
{
    const QString d = data.trimmed();
    // Empty or zero gives "0170"; a year of 1900 or earlier gives "0175" even when the date is
    // valid.
    if (VazioOuZeros(d)) return QStringLiteral("0170");
    if (QString r = FormatoNumerico(d, 8); r != kOk) return r;
    if (!DataValida(d)) return QStringLiteral("0175");
    if (anoDe(d) <= 1900) return QStringLiteral("0175");
    return kOk;
}

QString CriticaIdadeAnoBase(const QString &nascimento, int anoBase)
{
    // Age counts whole years only, base year minus birth year. With base 2024, birth in 2016 gives
    // "0172", 2012 gives "0176", and 2025 gives "0174".
    if (!NumeroValido(nascimento) || Zeros(nascimento) || anoBase == 0) return kOk;
    const int b = anoDe(nascimento.trimmed());
    if (b < 0) return kOk;
    if (b > anoBase) return QStringLiteral("0174");
    if (anoBase - b < 9) return QStringLiteral("0172");
    if (anoBase - b < 15) return QStringLiteral("0176");
    return kOk;
}

QString CriticaNacionalidade(const QString &codigo)
{
    if (VazioOuZeros(codigo)) return QStringLiteral("0180");
    if (QString r = FormatoNumerico(codigo, 2); r != kOk) return r;
    if (!TabelasReferencia::atual().contem(Referencia::Nacionalidade, codigo)) return QStringLiteral("0181");
    return kOk;
}

QString CriticaAnoChegada(const QString &ano) { return FormatoNumerico(ano, 4); }

QString CriticaChegadaNacionalidade(const QString &chegada, const QString &coNacionalidade)
{
    const QString a = chegada.trimmed(), n = coNacionalidade.trimmed();
    if (a.isEmpty() || n.isEmpty() || !SoDigitos(n)) return kOk;
    if (!SoDigitos(a) || (SomenteZeros(a) && SomenteZeros(n))) return kOk;
    // With both fields numeric and not both zero, a foreigner without an arrival year gives "0191"
    // and nationality 10 with one gives "0190".
    if (n != u"10" && SomenteZeros(a)) return QStringLiteral("0191");
    if (n == u"10" && !SomenteZeros(a)) return QStringLiteral("0190");
    return kOk;
}

QString CriticaChegadaAnoBase(const QString &chegada, int anoBase, const QString &coNacionalidade)
{
    const QString n = coNacionalidade.trimmed();
    const qint64 a = valorDigitos(chegada);
    if (a <= 0 || anoBase == 0 || !NumeroValido(n)) return kOk;
    // A foreigner arriving after the base year gives "0192".
    if (!SomenteZeros(n) && n != u"10" && anoBase < a) return QStringLiteral("0192");
    return kOk;
}

QString CriticaChegadaNascimento(const QString &chegada, const QString &nascimento,
                                 const QString &coNacionalidade)
{
    const QString n = coNacionalidade.trimmed(), d = nascimento.trimmed();
    const qint64 a = valorDigitos(chegada);
    if (a <= 0 || !NumeroValido(d) || SomenteZeros(d) || !NumeroValido(n)) return kOk;
    const int b = anoDe(d);
    if (b < 0) return kOk;
    // A foreigner arriving before their birth year gives "0193".
    if (!SomenteZeros(n) && n != u"10" && a < b) return QStringLiteral("0193");
    return kOk;
}

QString CriticaInstrucao(const QString &codigo)
{
    if (VazioOuZeros(codigo)) return QStringLiteral("0200");
    if (QString r = FormatoNumerico(codigo, 2); r != kOk) return r;
    if (!TabelasReferencia::atual().contem(Referencia::Instrucao, codigo)) return QStringLiteral("0201");
    return kOk;
}

QString CriticaRacaCor(const QString &codigo)
{
    if (Vazio(codigo)) return QStringLiteral("0480");
    // Race has no format test: any non-empty code not in the table gives "0481".
    if (!TabelasReferencia::atual().contem(Referencia::Raca, codigo)) return QStringLiteral("0481");
    return kOk;
}

QString CriticaSexo(const QString &indicador)
{
    return umDe(indicador, {"1", "2"}) ? kOk : QStringLiteral("3524");
}

QString CriticaIndicadorDeficiencia(const QString &indicador)
{
    return umDe(indicador, {"1", "2"}) ? kOk : QStringLiteral("0001");
}

QString CriticaTipoDeficiencia(const QString &codigo, const QString &inDeficienteFisico, bool estrito)
{
    const QString c = codigo.trimmed(), ind = inDeficienteFisico.trimmed();
    const QString erro = QStringLiteral("3701");
    if (estrito) {
        // In strict mode the code must read as 0 to 6. It must be 0 when the indicator is "2" and
        // nonzero when it is "1": "3" with "2" gives "3701".
        const qint64 v = valorDigitos(c);
        if (v < 0) return erro;
        if (v >= 7) return erro;
        if (v == 0 && ind == u"1") return erro;
        if (v != 0 && ind == u"2") return erro;
        return kOk;
    }
    // Otherwise the indicator is required, and "1" needs a code found in the table.
    if (ind.isEmpty()) return erro;
    if (c.isEmpty() && ind == u"1") return erro;
    if (!c.isEmpty() && c != u"0" && ind == u"2") return erro;
    if (ind == u"1" && !TabelasReferencia::atual().contem(Referencia::Deficiencia, c)) return erro;
    return kOk;
}

QString CriticaIndicadorAlvara(const QString &indicador)
{
    return umDe(indicador, {"1", "2"}) ? kOk : QStringLiteral("0001");
}

QString CriticaAlvara(const QString &inAlvara, const QString &nascimento, const QString &coVinculo, int anoBase)
{
    const QString ind = inAlvara.trimmed(), d = nascimento.trimmed(), v = coVinculo.trimmed();
    // The age is only computed from a numeric birth date and link type.
    if (!NumeroValido(d) || !NumeroValido(v)) return kOk;
    if (ind != u"1" && ind != u"2") return kOk;
    const int b = anoDe(d);
    if (b < 0) return kOk;
    // Indicator "2" on a link other than 55 under 16 gives "1". With base 2024, birth in 2010
    // gives age 14.
    if (ind != u"1") return v != u"55" && anoBase - b < 16 ? QStringLiteral("1") : kOk;
    // Indicator "1" on a worker over 15 or an apprentice gives "3531".
    if (anoBase - b > 15 || v == u"55") return QStringLiteral("3531");
    return kOk;
}

}  // namespace kova
