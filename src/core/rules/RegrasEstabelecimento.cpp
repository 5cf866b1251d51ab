/*
 * Implements the establishment rules: attribute codes checked against reference tables, the
 * food-programme quantities and percentages, and the union-contribution CNPJ rules. Many rules
 * read their inputs through Aparado views and compare in place with umDe, without building trimmed
 * copies. Several take an `anterior` code and return it unchanged when their own condition doesn't
 * apply. `registro` picks between two codes through porRegistro, and `armazenado` makes an
 * all-zero CNPJ count as absent.
 */
#include "RegrasEstabelecimento.h"

#include "Inscricoes.h"
#include "RegrasComuns.h"
#include "RegrasInscricao.h"
#include "TabelasReferencia.h"

namespace kova {

namespace {

QString codigoTabela(const QString &codigo, int largura, const char *vazio, const char *ausente, Referencia tabela)
{
    // The codes come in this order: blank gives `vazio`, a bad format gives FormatoNumerico's
    // code, all zeros give `vazio` again, and a code missing from the table gives `ausente`. For
    // CNAE, "0000000" gives "0360" and "123" gives "0040".
    const QStringView s = Aparado(codigo);
    if (s.isEmpty()) return QLatin1String(vazio);
    if (const QString r = FormatoNumerico(s, largura); r != kOk) return r;
    if (SomenteZeros(s)) return QLatin1String(vazio);
    return TabelasReferencia::atual().contem(tabela, s) ? kOk : QString(QLatin1String(ausente));
}

bool umDe(QStringView valor, std::initializer_list<const char16_t *> opcoes)
{
    // Compared in place: the contribution rules ask this for every link.
    for (const char16_t *o : opcoes) {
        // Matches the whole view exactly and case-sensitively against each NUL-terminated option.
        qsizetype i = 0;
        while (o[i] && i < valor.size() && valor[i].unicode() == o[i]) ++i;
        // The option and the value must end together, so "1" doesn't match "12".
        if (!o[i] && i == valor.size()) return true;
    }
    return false;
}

bool ehPrefeitura(const QString &nome)
{
    // Only the first 10 upper-cased characters are compared. "Prefeitura Municipal" matches
    // through "PREFEITURA", while "PREF. DE X" fails because its ten characters are not exactly an
    // option.
    const QString n = nome.trimmed().toUpper().left(10);
    return umDe(n, {u"PREFEITURA", u"PREF", u"PREF."});
}

// Registro 1 gives "3714", and any other value gives "3649".
QString porRegistro(int registro) { return registro == 1 ? QStringLiteral("3714") : QStringLiteral("3649"); }

QString classificaCnpj(const QString &cnpj, int registro)
{
    return ClassificaVerificadores(cnpj, QStringLiteral("0050"), porRegistro(registro));
}

// Sum of texts read as integers after trimming and zero-padding (non-digits count 0).
int soma(std::initializer_list<const QString *> valores, int largura)
{
    int total = 0;
    // The total is an int, and each value is zero-padded to `largura` before it is read.
    for (const QString *v : valores) total += ValorInteiro(AjustaZeros(v->trimmed(), largura));
    return total;
}

bool cnpjAusente(const QString &cnpj, bool armazenado)
{
    const QStringView s = Aparado(cnpj);
    // A blank CNPJ is always absent; fourteen zeros count as absent only when `armazenado` is set.
    return s.isEmpty() || (armazenado && s == u"00000000000000");
}

}  // namespace

// --- Attributes -----------------------------------------------------------------

QString CriticaCnae(const QString &cnae) { return codigoTabela(cnae, 7, "0360", "0361", Referencia::Cnae); }

QString CriticaNaturezaJuridica(const QString &natureza)
{
    return codigoTabela(natureza, 4, "0370", "0371", Referencia::NaturezaJuridica);
}

QString CriticaNaturezaPrefeitura(const QString &natureza, const QString &nome)
{
    // A name read as a prefecture requires natureza "1031".
    return (ehPrefeitura(nome) && Aparado(natureza) != u"1031") ? QStringLiteral("0372") : kOk;
}

QString CriticaCnaeNome(const QString &cnae, const QString &nome)
{
    const QStringView c = Aparado(cnae);
    const QString n = nome.trimmed().toUpper();
    // A name beginning with "CONDOMINIO" or "EDIFICIO" requires CNAE "8112500", and a prefecture
    // name requires a CNAE starting with "84". The first failing case decides.
    if (n.left(10) == u"CONDOMINIO" && c != u"8112500") return QStringLiteral("0362");
    if (n.left(8) == u"EDIFICIO" && c != u"8112500") return QStringLiteral("0362");
    if (ehPrefeitura(nome) && !c.startsWith(u"84")) return QStringLiteral("0363");
    return kOk;
}

QString CriticaMesDataBase(const QString &mes)
{
    const QStringView s = Aparado(mes);
    // A blank month gets "0030" before the format check. Two digits are required and values over
    // 12 give "0071", so "13" fails, while "00" passes here and is judged by
    // CriticaMesDataBaseNegativa.
    if (s.isEmpty()) return QStringLiteral("0030");
    if (const QString r = FormatoNumerico(s, 2); r != kOk) return r;
    return s.toInt() > 12 ? QStringLiteral("0071") : kOk;
}

QString CriticaMesDataBaseNegativa(const QString &mes, const QString &indicadorNegativa)
{
    // Only an indicator of exactly "0" makes a zero month an error.
    if (Aparado(indicadorNegativa) != u"0") return kOk;
    return Zeros(mes) ? QStringLiteral("0070") : kOk;
}

QString CriticaIndicadorNegativa(const QString &indicador)
{
    const QStringView s = Aparado(indicador);
    if (s.isEmpty()) return QStringLiteral("0140");
    if (const QString r = FormatoNumerico(s, 1); r != kOk) return r;
    // One digit is required, and only 0 and 1 pass.
    return s.toInt() > 1 ? QStringLiteral("0140") : kOk;
}

QString CriticaPorte(const QString &porte)
{
    return umDe(porte, {u"1", u"2", u"3"}) ? kOk : QStringLiteral("3124");
}

QString CriticaOptanteSimples(const QString &optante)
{
    return umDe(optante, {u"1", u"2"}) ? kOk : QStringLiteral("3604");
}

QString CriticaSimplesPorte(const QString &optante, const QString &porte)
{
    // Porte 3 requires optante 2.
    return (Aparado(porte) == u"3" && Aparado(optante) != u"2") ? QStringLiteral("3125") : kOk;
}

QString CriticaAtividadeAnoBase(const QString &indicador)
{
    return umDe(indicador, {u"1", u"2"}) ? kOk : QStringLiteral("3668");
}

QString CriticaSindicalizado(const QString &indicador)
{
    return umDe(indicador.trimmed(), {u"1", u"2"}) ? kOk : QStringLiteral("3704");
}

QString CriticaDataEncerramento(const QString &indicador, QString &data, int anoBase, bool estrito)
{
    // Without a closing indicator of "1", the date may be blank, four characters or zeros. Strict
    // mode refuses blank with "3514", and any other text gives "3515".
    if (Aparado(indicador) != u"1") {
        const QStringView s = Aparado(data);
        if (estrito && s.isEmpty()) return QStringLiteral("3514");
        if (s.isEmpty() || s.size() == 4 || SomenteZeros(s)) return kOk;
        return QStringLiteral("3515");
    }
    // The trimmed date is written back to the caller before it is checked.
    data = data.trimmed();
    const QString &s = data;
    if (s.isEmpty() || SomenteZeros(s)) return QStringLiteral("3513");
    if (const QString r = FormatoNumerico(s, 8); r != kOk) return r;
    if (!DataValida(s)) return QStringLiteral("3514");
    const int d = DataOrdenavel(s);
    // d must lie from anoBase×10000+101 through (anoBase+1)×10000+1231, which spans the base year
    // and the year after it.
    if (d < anoBase * 10000 + 101 || d > (anoBase + 1) * 10000 + 1231) return QStringLiteral("3516");
    return kOk;
}

// --- Workers' food programme ------------------------------------------------------

QString CriticaParticipaPat(const QString &indicador)
{
    const QStringView s = Aparado(indicador);
    // A blank indicator gets "3608" before the 1-or-2 test gives "3602".
    if (s.isEmpty()) return QStringLiteral("3608");
    return umDe(s, {u"1", u"2"}) ? kOk : QStringLiteral("3602");
}

QString CriticaQuantidadePat(const QString &quantidade)
{
    // A blank quantity passes; otherwise it must be exactly six digits.
    return Vazio(quantidade) ? kOk : FormatoNumerico(quantidade, 6);
}

QString CriticaTotalPat(const QString &indicador, const QString &maior5, const QString &menor5, const QString &anterior)
{
    const QStringView i = Aparado(indicador);
    const int total = soma({&maior5, &menor5}, 6);
    // Indicator "1" passes. Indicator "2" requires the two quantities to sum to zero, so "10" and
    // "5" (15) give "3525". Any other indicator passes `anterior` on.
    if (i == u"1") return kOk;
    if (i == u"2") return total != 0 ? QStringLiteral("3525") : kOk;
    return anterior;
}

QString CriticaPercentualPat(const QString &percentual)
{
    const QStringView s = Aparado(percentual);
    if (s.isEmpty()) return kOk;
    if (const QString r = FormatoNumerico(s, 3); r != kOk) return r;
    // At most three digits, and a value above 100 gives "3521".
    return s.toInt() > 100 ? QStringLiteral("3521") : kOk;
}

QString CriticaPercentuaisPat(const QString &indicador, const QString &servicoProprio, const QString &admCozinha,
                              const QString &refeicaoConvenio, const QString &refeicaoTransportadora,
                              const QString &cestaAlimento, const QString &alimentacaoConvenio)
{
    const int total = soma({&servicoProprio, &admCozinha, &refeicaoConvenio, &refeicaoTransportadora, &cestaAlimento,
                            &alimentacaoConvenio},
                           3);
    const bool participa = Aparado(indicador) == u"1";
    // Without participation, any percentage fails with "3526". With participation the six may
    // total at most 100, so 60 and 50 give "3601".
    if (!participa && total != 0) return QStringLiteral("3526");
    if (participa && total > 100) return QStringLiteral("3601");
    return kOk;
}

// --- Union contributions ------------------------------------------------------------

QString CriticaObrigatorio(const QString &valor, bool obrigatorio)
{
    return (obrigatorio && Vazio(valor)) ? QStringLiteral("0030") : kOk;
}

QString CriticaCnpjContribuicao(const QString &cnpj, int registro)
{
    const QString s = cnpj.trimmed();
    // The format is checked first. A CNPJ flagged by NaoMatriz (all zeros, or a branch other than
    // "0001") gets the registro code before its check digits are classified.
    if (const QString r = FormatoNumerico(s, 14); r != kOk) return r;
    if (NaoMatriz(s)) return porRegistro(registro);
    return classificaCnpj(s, registro);
}

QString CriticaCnpjEntidade(const QString &cnpj, const QString &tipo, int registro, const QString &anterior)
{
    const QString s = cnpj.trimmed();
    if (const QString r = FormatoNumerico(s, 14); r != kOk) return r;
    // A CNPJ flagged by NaoMatriz gets a code by entity type: for "sindical" one fixed CNPJ is let
    // through, and an unknown type passes `anterior` on. Head-office CNPJs go to check-digit
    // classification.
    if (NaoMatriz(s)) {
        if (tipo == u"associativa") return QStringLiteral("3684");
        if (tipo == u"sindical") return s != u"37115367003500" ? porRegistro(registro) : kOk;
        if (tipo == u"assistencial") return QStringLiteral("3690");
        if (tipo == u"confederativa") return QStringLiteral("3692");
        return anterior;
    }
    return classificaCnpj(s, registro);
}

QString CriticaCnpjEntidadeProibida(const QString &cnpj, const QString &proprio, int registro, const QString &anterior)
{
    const QStringView s = Aparado(cnpj);
    if (s.isEmpty()) return anterior;
    // A blank CNPJ passes `anterior` on. The establishment's own CNPJ or either fixed number gives
    // the registro code.
    if (s == proprio.trimmed() || s == u"00000000000191" || s == u"00360305000104") return porRegistro(registro);
    return kOk;
}

QString CriticaEntidadeTrabalhadores(const QString &cnpj)
{
    // Only membership in the reference table counts; the CNPJ is passed untrimmed.
    return TabelasReferencia::atual().contem(Referencia::EntidadeTrabalhadores, cnpj) ? kOk : QStringLiteral("3688");
}

QString CriticaEntidadeEmpregadores(const QString &cnpj)
{
    return TabelasReferencia::atual().contem(Referencia::EntidadeEmpregadores, cnpj) ? kOk : QStringLiteral("3688");
}

QString CriticaValorGlobal(const QString &valor)
{
    // A blank value gives "3648"; otherwise it must be exactly eight digits.
    return Vazio(valor) ? QStringLiteral("3648") : FormatoNumerico(valor, 8);
}

QString CriticaContribuicaoSemCnpj(const QString &cnpj, const QString &valor, const QString &tipo, int registro,
                                   bool /*preenchido*/, const QString &coVinculo)
{
    const QStringView v = Aparado(valor);
    // The value counts as missing when blank, "00000000" or "0,00". The CNPJ counts as missing
    // when blank or all zeros.
    const bool semValor = v.isEmpty() || IgualA(v, "00000000") || IgualA(v, "0,00");
    const bool semCnpj = cnpjAusente(cnpj, true);
    if (!semValor && semCnpj) return porRegistro(registro);
    // A sindical contribution without a CNPJ fails with "3687" unless the link code is one of the
    // six listed.
    if (!umDe(Aparado(coVinculo), {u"30", u"31", u"35", u"95", u"96", u"97"}) && semCnpj && tipo == u"sindical")
        return QStringLiteral("3687");
    return kOk;
}

QString CriticaCnpjCentralizadora(const QString &cnpj, const QString &proprio)
{
    const QString s = cnpj.trimmed();
    if (const QString r = FormatoNumerico(s, 14); r != kOk) return r;
    // The centralizing CNPJ may not be the establishment's own.
    if (s == proprio.trimmed()) return QStringLiteral("3709");
    return ClassificaVerificadores(s, QStringLiteral("0050"), QStringLiteral("0053"));
}

QString CriticaSindicalOuCentralizada(const QString &cnpjSindical, const QString &cnpjCentralizada, bool armazenado)
{
    // Giving both CNPJs fails with "3706".
    const bool ambos = !cnpjAusente(cnpjSindical, armazenado) && !cnpjAusente(cnpjCentralizada, armazenado);
    return ambos ? QStringLiteral("3706") : kOk;
}

QString CriticaCentralizadora(const QString &tipoInscricao, const QString &cnpjCentralizada,
                              const QString &inCentralizada, bool armazenado)
{
    const bool presente = !cnpjAusente(cnpjCentralizada, armazenado);
    const bool centralizada = Aparado(inCentralizada) == u"1";
    // Registration type 3 may not name a centralizing CNPJ. Otherwise indicator "1" and a present
    // CNPJ must go together, so "1" without a CNPJ, or a CNPJ with "0", gives "3725".
    if (Aparado(tipoInscricao) == u"3" && presente) return QStringLiteral("3719");
    if (centralizada != presente) return QStringLiteral("3725");
    return kOk;
}

QString CriticaSindicalCentralizada(const QString &cnpjSindical, const QString &cnpjCentralizada,
                                    const QString &indicadorNegativa, bool armazenado, const QString &optanteSimples,
                                    const QString &natureza)
{
    // Nothing is required when either CNPJ is present or the declaration is negative. Otherwise
    // the natureza must start with 1 or 3 and optante must be "1", or the rule gives "3687".
    if (!cnpjAusente(cnpjSindical, armazenado) || !cnpjAusente(cnpjCentralizada, armazenado)) return kOk;
    if (Aparado(indicadorNegativa) == u"1") return kOk;
    const QStringView n = Aparado(natureza);
    if (!n.startsWith(u'1') && !n.startsWith(u'3')) return QStringLiteral("3687");
    if (Aparado(optanteSimples) != u"1") return QStringLiteral("3687");
    return kOk;
}

QString CriticaCnpjSindicalizado(const QString &cnpj, const QString &sindicalizado)
{
    // Sindicalizado "1" requires a CNPJ, and fourteen zeros count as missing.
    return (Aparado(sindicalizado) == u"1" && cnpjAusente(cnpj, true)) ? QStringLiteral("3702") : kOk;
}

QString CriticaCnpjAssociativaSindicalizada(const QString &cnpj, const QString &sindicalizada)
{
    // The associative entity follows the same rule, with its own code "3713".
    return (Aparado(sindicalizada) == u"1" && cnpjAusente(cnpj, true)) ? QStringLiteral("3713") : kOk;
}

}  // namespace kova
