/*
 * Implements the rules on names, addresses, postal codes, telephones and e-mail. Each rule that
 * takes a non-const reference trims it in place through escreve before checking, so the caller's
 * field keeps the trimmed value. Lookups go through the shared TabelasReferencia::atual()
 * instance. CriticaMunicipio has to run before CriticaNomeMunicipio, because the name is compared
 * with whatever municipality that lookup left current. The postal-code rules build on each other:
 * CriticaCepMunicipio falls back to CriticaCepFaixaUf, which accepts per-state prefixes or a range
 * when the municipality's own CEP or ranges don't match.
 */
#include "RegrasEndereco.h"

#include "RegrasComuns.h"
#include "TabelasReferencia.h"
#include "data/Auxiliares.h"

#include <QHash>
#include <vector>

namespace kova {

namespace {

// One reserved entry: an 8-character CNPJ root, the text the company name must start with, and how
// many leading characters of the upper-cased name are compared.
struct NomeReservado {
    const char *raiz;
    const char *nome;
    int tamanho;
};

// CNPJ roots whose company name must begin with a fixed text (tested in order).
const std::vector<NomeReservado> &nomesReservados()
{
    // Built once on first use: the fixed pairs come first, then each root of the second list is
    // appended with the same prefix.
    static const std::vector<NomeReservado> k = [] {
        std::vector<NomeReservado> v = {
            {"00000000", "BANCO DO BRASIL", 15}, {"00360305", "CAIXA ECONOMICA", 15},
            {"60746948", "BANCO BRADESCO", 14},  {"18715607", "SECRETARIA ESTA", 15},
            {"01103165", "LUXOR ENGENHARI", 15}, {"02516579", "ASSOCIACAO COMU", 15},
            {"33683111", "SERVICO FEDERAL", 15}, {"61411633", "BANCO DO ESTADO", 15},
            {"46195079", "JAU PREFEITURA", 14},  {"00177555", "POPFERRO COMERC", 15},
            {"01612651", "PREFEITURA DE G", 15}, {"00936368", "CPM DA ESCOLA M", 15},
        };
        for (const char *raiz : {"13104740", "14217327", "18363937", "88824099", "00179531", "01613123", "01616520",
                                 "01783705", "07063589", "07540180", "08742264", "12200317", "13110218", "13348479",
                                 "13751102", "13786520", "13908702", "14197586", "14235899", "17914128", "18295329",
                                 "18312108", "18400945", "20905865", "23456650", "23555196", "87612974", "55356653"})
            v.push_back({raiz, "PREFEITURA MUNI", 15});
        return v;
    }();
    return k;
}

// Trims the caller's variable in place and returns the trimmed copy. This is how the non-const
// rules store the trimmed value.
QString escreve(QString &variavel)
{
    variavel = variavel.trimmed();
    return variavel;
}

// Accepts a digit or an uppercase letter; CriticaPrefixo uses it on each character.
bool digitoOuMaiuscula(QChar c) { return ehDigito(c) || ehMaiuscula(c); }

}  // namespace

QString CriticaNomeRazao(QString &nome, const QString &inscricao)
{
    const QString s = escreve(nome);
    // A blank name gets its own code here, before TextoValido would report it as too short.
    if (s.isEmpty()) return QStringLiteral("0110");
    if (const QString r = TextoValido(s); r != kOk) return r;
    const QString maiusculo = s.toUpper();
    // The comparison is upper-cased, so "matriz" is refused as well.
    if (maiusculo == u"MATRIZ" || maiusculo == u"FILIAL") return QStringLiteral("0111");
    // The root is the first 8 characters of the trimmed registration, and the first table entry
    // with that root decides. For a listed root, "Prefeitura Municipal de X" upper-cased starts
    // with "PREFEITURA MUNI" and passes.
    const QString raiz = inscricao.trimmed().left(8);
    for (const NomeReservado &n : nomesReservados()) {
        if (raiz != QLatin1String(n.raiz)) continue;
        return maiusculo.left(n.tamanho) != QLatin1String(n.nome) ? QStringLiteral("3727") : kOk;
    }
    return kOk;
}

QString CriticaLogradouro(QString &logradouro)
{
    const QString s = escreve(logradouro);
    if (s.isEmpty()) return QStringLiteral("0120");
    // Repetition is checked before the text rules, so "AAAA" gives "3100".
    if (!SemRepeticao(s)) return QStringLiteral("3100");
    return TextoValido(s);
}

// Must be exactly six digits after trimming: "12" gives "0040" and seven digits give "X".
QString CriticaNumeroEndereco(const QString &numero) { return FormatoNumerico(numero, 6); }

QString CriticaComplemento(QString &complemento)
{
    const QString s = escreve(complemento);
    // A blank complement passes here; whether a complement is needed when the number is missing is
    // judged by CriticaComplementoSemNumero.
    if (s.isEmpty()) return kOk;
    if (!Imprimivel(s)) return QStringLiteral("0020");
    if (!SemRepeticao(s)) return QStringLiteral("3100");
    return kOk;
}

QString CriticaComplementoSemNumero(const QString &numero, const QString &complemento)
{
    // Gives "0120" only when the number is blank or zeros and the complement is blank too.
    return (VazioOuZeros(numero) && Vazio(complemento)) ? QStringLiteral("0120") : kOk;
}

QString CriticaBairro(QString &bairro)
{
    const QString s = escreve(bairro);
    // A blank neighbourhood passes.
    return s.isEmpty() ? kOk : TextoValido(s);
}

QString CriticaCep(const QString &cep)
{
    const QString s = cep.trimmed();
    if (s.isEmpty()) return QStringLiteral("0081");
    // The codes come in this order: blank "0081", a bad format ("0040" short or non-digit, "X"
    // over 8), all zeros "0081", then a leading "00" "0080". So "00123456" gives "0080".
    if (const QString r = FormatoNumerico(s, 8); r != kOk) return r;
    if (SomenteZeros(s)) return QStringLiteral("0081");
    if (s.startsWith(u"00")) return QStringLiteral("0080");
    return kOk;
}

QString CriticaMunicipio(const QString &codigo)
{
    const QString s = codigo.trimmed();
    if (s.isEmpty()) return QStringLiteral("0092");
    if (const QString r = FormatoNumerico(s, 7); r != kOk) return r;
    if (SomenteZeros(s)) return QStringLiteral("0092");
    // Besides answering, the lookup makes the found municipality the current one that
    // CriticaNomeMunicipio compares with.
    return TabelasReferencia::atual().procuraMunicipio(s) ? kOk : QStringLiteral("0090");
}

QString CriticaNomeMunicipio(QString &nome)
{
    const QString s = escreve(nome);
    const Municipio *m = TabelasReferencia::atual().municipioAtual();
    // The stored names are at most 30 characters; longer table names are compared on that width.
    const QString esperado = m ? m->nome.left(30).trimmed() : QString();
    // Without a current municipality the expected name is empty, so only a blank name passes.
    return s != esperado ? QStringLiteral("3666") : kOk;
}

QString CriticaUf(const QString &sigla)
{
    const QString s = sigla.trimmed();
    // All zeros count as blank.
    if (s.isEmpty() || SomenteZeros(s)) return QStringLiteral("0101");
    return TabelasReferencia::atual().existeSiglaUf(s) ? kOk : QStringLiteral("0100");
}

QString CriticaUfMunicipio(const QString &coMunicipio, const QString &sigla)
{
    const QString m = coMunicipio.trimmed(), s = sigla.trimmed();
    if (VazioOuZeros(m) || s.isEmpty()) return kOk;
    // The first two digits of the municipality code give the state. When the table has no sigla
    // for them, the pair passes.
    const QString sgUf = TabelasReferencia::atual().siglaUf(m.left(2));
    if (!sgUf.isEmpty() && sgUf != s) return QStringLiteral("0091");
    return kOk;
}

QString CriticaCepMunicipio(const QString &cep, const QString &coMunicipio, int flag, const QString &anterior)
{
    const QString c = cep.trimmed(), m = coMunicipio.trimmed();
    if (VazioOuZeros(c) || VazioOuZeros(m)) return kOk;
    TabelasReferencia &tabelas = TabelasReferencia::atual();
    const Municipio *mun = tabelas.procuraMunicipio(m);
    // An unknown municipality returns the caller's previous code, which defaults to "0000".
    if (!mun) return anterior;
    if (!SoDigitos(c) || c.size() > 9) return kOk;   // the CEP's own format rule reports it
    const qint64 valor = c.toLongLong();
    // Range bounds are read as integers and widened by three digits. Bounds "01000" to "05999"
    // cover 1000000 to 5999999, so CEP "01310100" (1310100) falls inside.
    auto inicio = [](const QString &b) { return qint64(ValorInteiro(b)) * 1000; };
    auto fim = [](const QString &b) { return qint64(ValorInteiro(b)) * 1000 + 999; };
    // A municipality with ranges is tested against its first range and then its second. A CEP
    // outside both goes to the state-wide fallback, and a missing range record gives "0082".
    if (mun->inFaixa != u"0") {
        const FaixaCepMunicipio *f = tabelas.faixaCep(m);
        if (!f) return QStringLiteral("0082");
        if (valor >= inicio(f->cep1Inicial) && valor <= fim(f->cep1Final)) return kOk;
        if (valor < inicio(f->cep2Inicial) || valor > fim(f->cep2Final)) return CriticaCepFaixaUf(c, m);
        return kOk;
    }
    // Otherwise the first five CEP digits must equal the municipality's own CEP. When it has none,
    // flag 1 accepts any CEP and any other flag uses the state-wide fallback.
    if (mun->cep == c.left(5)) return kOk;
    if (!mun->cep.isEmpty()) return CriticaCepFaixaUf(c, m);
    return flag == 1 ? kOk : CriticaCepFaixaUf(c, m);
}

QString CriticaCepFaixaUf(const QString &cep, const QString &coMunicipio)
{
    const QString c = cep.trimmed(), m = coMunicipio.trimmed();
    if (!NumeroValido(c) || !NumeroValido(m)) return kOk;
    // Per state, this holds a list of accepted 5-digit prefixes and an optional range de..ate; de
    // -1 marks no range.
    struct Aceitos {
        std::vector<int> prefixos;
        int de = -1, ate = -1;
    };
    static const QHash<int, Aceitos> kPorEstado = {
        {11, {{78939}}},
        {17, {{77714, 77785}}},
        {21, {{65368}}},
        {22, {{64180, 64764}}},
        {23, {{62230, 62790, 62980, 63165}}},
        {24, {{59182, 59245, 59260, 59270, 59290, 59440, 59680, 59950}}},
        {25, {{}, 58124, 58978}},
        {26, {{}, 53400, 56870}},
        {27, {{57150, 57180, 57420, 57490, 57525, 57630, 57700}}},
        {28, {{49130, 49500, 49580, 49670, 49700, 49945, 49970}}},
        {29, {{}, 44270, 48895}},
        {31, {{}, 33000, 39848}},
        {32, {{29135, 29350, 29845}}},
        {33, {{25880, 27600, 28380, 28500, 28660}}},
        {35, {{9000}, 11300, 19300}},
        {41, {{}, 84950, 87840}},
        {42, {{}, 88180, 89998}},
        {43, {{}, 94800, 99950}},
        {50, {{}, 79000, 79980}},
        {51, {{}, 78110, 78795}},
        {52, {{}, 73860, 76530}},
        {53, {{}, 70640, 73499}},
    };
    // The state is the first two digits of the municipality code, and a state not listed fails
    // with "0082". For state 35, CEP "09000123" matches prefix 9000 and "12000000" falls in
    // 11300..19300.
    const auto it = kPorEstado.constFind(m.left(2).toInt());
    if (it == kPorEstado.constEnd()) return QStringLiteral("0082");
    const int p = c.left(5).toInt();
    // The de >= 0 test keeps a prefix-only state from matching through the default range.
    if (p >= it->de && p <= it->ate && it->de >= 0) return kOk;
    for (int aceito : it->prefixos)
        if (p == aceito) return kOk;
    return QStringLiteral("0082");
}

QString CriticaCepUf(const QString &cep, const QString &coUf)
{
    const QString c = cep.trimmed(), u = coUf.trimmed();
    if (Zeros(c)) return kOk;
    // A blank or all-zero value in either field passes, and only an all-digit CEP is compared.
    if (c.isEmpty() || Zeros(u)) return kOk;
    if (u.isEmpty() || !SoDigitos(c)) return kOk;
    const int p = c.left(5).toInt();
    // The first five digits must fall in one of the state's ranges; a state with no ranges in the
    // table gets "0083".
    for (const FaixaCepEstado &f : TabelasReferencia::atual().faixasCepUf(u))
        if (ValorInteiro(f.cepInicial) <= p && p <= ValorInteiro(f.cepFinal)) return kOk;
    return QStringLiteral("0083");
}

// DDD and telephone share one code: a blank, non-digit or all-zero value fails.
QString CriticaDdd(const QString &ddd) { return NumeroValido(ddd) && !Zeros(ddd) ? kOk : QStringLiteral("3674"); }

QString CriticaTelefone(const QString &telefone)
{
    return NumeroValido(telefone) && !Zeros(telefone) ? kOk : QStringLiteral("3674");
}

QString CriticaTelefoneDdd(const QString &ddd, const QString &telefone)
{
    const bool semDdd = VazioOuZeros(ddd), semTelefone = VazioOuZeros(telefone);
    // Exactly one of the two present gives "3101", and both missing give "3102".
    if (semDdd != semTelefone) return QStringLiteral("3101");
    if (semDdd && semTelefone) return QStringLiteral("3102");
    return kOk;
}

QString CriticaDddUf(const QString &ddd, const QString &coUf)
{
    // A zero is prepended to the first two characters, so "11" becomes "011" and reads 11. A blank
    // DDD becomes "0" and passes as zeros.
    const QString texto = QLatin1Char('0') + ddd.trimmed().left(2);
    const QString u = coUf.trimmed();
    if (SomenteZeros(texto) || !SoDigitos(texto)) return kOk;
    if (VazioOuZeros(u) || !SoDigitos(u)) return kOk;
    struct Faixa {
        int de, ate;
    };
    static const QHash<int, std::vector<Faixa>> kPorEstado = {
        {11, {{69, 69}}},
        {12, {{68, 68}}},
        {13, {{92, 92}, {97, 97}}},
        {14, {{95, 95}}},
        {15, {{91, 91}, {93, 94}}},
        {16, {{96, 96}}},
        {17, {{61, 61}, {63, 63}}},
        {21, {{98, 99}}},
        {22, {{86, 86}, {89, 89}}},
        {23, {{85, 85}, {88, 88}}},
        {24, {{84, 84}}},
        {25, {{83, 83}}},
        {26, {{81, 81}, {87, 87}}},
        {27, {{82, 82}}},
        {28, {{79, 79}}},
        {29, {{61, 61}, {71, 71}, {73, 75}, {77, 77}}},
        {31, {{27, 27}, {31, 35}, {37, 38}, {61, 61}}},
        {32, {{27, 28}}},
        {33, {{21, 22}, {24, 24}}},
        {35, {{11, 19}, {21, 21}}},
        {41, {{41, 46}}},
        {42, {{47, 49}}},
        {43, {{51, 51}, {53, 55}}},
        {50, {{67, 67}}},
        {51, {{65, 66}}},
        {52, {{61, 62}, {64, 64}}},
        {53, {{61, 61}}},
    };
    // A state not in the table passes, unlike in CriticaCepFaixaUf. State 35 accepts 11 to 19 and
    // 21, so DDD "22" gives "0402".
    const auto it = kPorEstado.constFind(u.toInt());
    if (it == kPorEstado.constEnd()) return kOk;
    const int d = texto.toInt();
    for (const Faixa &f : *it)
        if (d >= f.de && d <= f.ate) return kOk;
    return QStringLiteral("0402");
}

QString CriticaEmail(QString &email)
{
    const QString s = escreve(email);
    // A blank e-mail passes; printability is checked before the syntax.
    if (s.isEmpty()) return kOk;
    if (!Imprimivel(s)) return QStringLiteral("0020");
    if (!EmailValido(s)) return QStringLiteral("3627");
    return kOk;
}

QString CriticaTextoUso(const QString &texto) { return Imprimivel(texto) ? kOk : QStringLiteral("0020"); }

QString CriticaPrefixo(const QString &prefixo)
{
    const QString s = prefixo.trimmed();
    if (s.isEmpty()) return QStringLiteral("0061");
    // The first character is checked before the length, so "a12" gives "0060" rather than "X". Two
    // valid characters pass, and a single one gives "0062".
    if (!digitoOuMaiuscula(s.at(0))) return QStringLiteral("0060");
    if (s.size() == 2) return digitoOuMaiuscula(s.at(1)) ? kOk : QStringLiteral("0060");
    if (s.size() == 1) return QStringLiteral("0062");
    return QStringLiteral("X");
}

QString CriticaNomeResponsavelDeclaracao(QString &nome)
{
    const QString s = escreve(nome);
    // The codes come in this order: blank "3717", a run of four "3100", a single word "3716", then
    // the general text checks.
    if (s.isEmpty()) return QStringLiteral("3717");
    if (!SemRepeticao(s)) return QStringLiteral("3100");
    if (ContaPalavras(s) == 1) return QStringLiteral("3716");
    return TextoValido(s);
}

}  // namespace kova
