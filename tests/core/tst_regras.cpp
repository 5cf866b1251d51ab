// The field rules of registration numbers, names and addresses, establishment,
// food programme, contributions and declaration dates: each rule's codes in the
// order its conditions are tested, through the catalogue by name.
#include "Apoio.h"
#include "data/BancoDados.h"
#include "rules/CatalogoRegras.h"
#include "rules/RegrasEndereco.h"
#include "rules/RegrasEstabelecimento.h"
#include "rules/TabelasReferencia.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <memory>

using namespace kova;

// Qt Test runs the private slots in the order they are declared. initTestCase runs first and
// cleanupTestCase runs last. regras is run once for each row that regras_data adds.
class TstRegras : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void regras_data();
    void regras();
    // Slots run in this order, so municipioAtual and the later slots see the rows seeded by
    // initTestCase. tabelasRelidasQuandoAlteradas leaves its extra TB8CNAE row in place for every
    // slot after it.
    void municipioAtual();
    void tabelasRelidasQuandoAlteradas();
    void catalogoCompleto();
    void linhaDeComando();

private:
    // Owns the test program that supplies the database. It is created in initTestCase and
    // destroyed in cleanupTestCase, so every slot in between shares the same database.
    std::unique_ptr<teste::ProgramaTeste> m_programa;
};

// Seeds the reference tables with a small known set of rows. Cases such as CriticaMunicipio,
// CriticaCnae and CriticaCepUf can then expect fixed codes whatever the database held before.
void TstRegras::initTestCase()
{
    m_programa = std::make_unique<teste::ProgramaTeste>();
    QSqlDatabase db = m_programa->db();
    // The lambda captures db by reference and passes the SQL plus positional values to executa.
    // Each initializer list fills the placeholders in order.
    const auto insere = [&](const char *sql, std::initializer_list<QVariant> v) { executa(db, QLatin1String(sql), v); };
    // Empties every table the seeded rules read, so the cases below see only the rows inserted
    // here and never stale or duplicated ones.
    for (const char *t : {"TB8MUNIC", "TB8FXCEP", "TBUF", "TBUFCEP", "TB8CNAE", "TB8NATJU", "tbTrab", "tbEmpreg"})
        executa(db, QStringLiteral("DELETE FROM ") + QLatin1String(t));
    // Five municipality rows. Only 3304557 and 5105507 carry a CoCep, and only 3550308 and 5300108
    // have InFaixa set. The CriticaCepMunicipio cases depend on these exact columns.
    const char *mun = "INSERT INTO TB8MUNIC (CoMunicipio, NoMunicipio, CoCep, InFaixa) VALUES (?, ?, ?, ?)";
    insere(mun, {"3550308", "SAO PAULO", "", "1"});
    insere(mun, {"5300108", "BRASILIA", "", "1"});
    insere(mun, {"3304557", "RIO DE JANEIRO", "20040", "0"});
    insere(mun, {"1100015", "ALTA FLORESTA D OESTE", "", "0"});
    insere(mun, {"5105507", "VILA BELA DA SANTISSIMA TRINDADE", "78245", "0"});
    // Gives 3550308 two CEP ranges. The cases 05999999 and 08499999 sit on the upper end of each
    // range and pass, while 20000000 for the same municipality gets 0082.
    insere("INSERT INTO TB8FXCEP (CoMunicipio, CoCep1Inicial, CoCep1Final, CoCep2Inicial, CoCep2Final) "
           "VALUES (?, ?, ?, ?, ?)",
           {"3550308", "01000", "05999", "08000", "08499"});
    // Only SP and RJ exist in TBUF, so CriticaUf with XX returns 0100.
    const char *uf = "INSERT INTO TBUF (CoUf, SgUf, NoUf) VALUES (?, ?, ?)";
    insere(uf, {"35", "SP", "SAO PAULO"});
    insere(uf, {"33", "RJ", "RIO DE JANEIRO"});
    // One CEP range, for UF 35 only. CriticaCepUf accepts 19999999 at its upper end and rejects
    // 20000000 with 0083.
    insere("INSERT INTO TBUFCEP (CoUf, IdUf, CoCepInicial, CoCepFinal) VALUES (?, ?, ?, ?)",
           {"35", "1", "01000", "19999"});
    // These are the only valid CNAE codes here. 1234567 gives 0361, and 4120400 and 8411600 drive
    // the CriticaCnaeNome cases.
    for (const char *c : {"8112500", "8411600", "4120400"}) insere("INSERT INTO TB8CNAE (CoCnae) VALUES (?)", {c});
    for (const char *c : {"2062", "1031"}) insere("INSERT INTO TB8NATJU (CoNaturezaJuridica) VALUES (?)", {c});
    // The same number as cnpj in regras_data goes into both entity tables.
    // CriticaEntidadeTrabalhadores and CriticaEntidadeEmpregadores then return 0000 for it and
    // 3688 for filial.
    insere("INSERT INTO tbTrab (CoCnpjTrabalhadores) VALUES (?)", {"11222333000181"});
    insere("INSERT INTO tbEmpreg (CoCnpjEmpregador) VALUES (?)", {"11222333000181"});
    // Called after the inserts so the rules read the rows seeded here rather than any copy held
    // from before. tabelasRelidasQuandoAlteradas shows that a copy in memory otherwise keeps
    // answering.
    TabelasReferencia::invalida();
}

// Releasing the program after the last slot ends its use of the database before the application
// object goes away.
void TstRegras::cleanupTestCase() { m_programa.reset(); }

// Each row names a rule from the catalogue, its string arguments and the exact string it must
// return. That string may be a four-digit code, sim or não, a number, or X.
void TstRegras::regras_data()
{
    QTest::addColumn<QString>("regra");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("esperado");
    int n = 0;
    // n makes every row name unique, because the same rule and expected value repeat, as in the
    // eleven CriticaEmail rows expecting 3627. The first row is named "FormatoNumerico #1 0040".
    const auto caso = [&n](const char *regra, QStringList args, const char *esperado) {
        // esperado is read as UTF-8 because "não" holds a non-ASCII letter. Rule names are plain
        // ASCII, so Latin-1 is enough for them.
        QTest::addRow("%s #%d %s", regra, ++n, esperado) << QString::fromLatin1(regra) << args
                                                          << QString::fromUtf8(esperado);
    };
    // cnpj and cnpjErrado differ only in the last digit, and ClassificaInscricao gives them 0051
    // and 0053. filial shares its first eight digits with cnpj.
    const char *cnpj = "11222333000181", *filial = "11222333000262", *cnpjErrado = "11222333000182";
    // ambos and cei are classified 0050 and 0052 by ClassificaInscricao. ambosMatriz and ceiMatriz
    // get the same two codes from CriticaCnpjContribuicao.
    const char *cei = "00123456789010", *ambos = "00000129000280";
    const char *ambosMatriz = "00000219000190", *ceiMatriz = "00000100000104";

    // Elementary checks.
    caso("FormatoNumerico", {"12345", "6"}, "0040");
    // Input longer than the size argument yields X instead of a code. Input shorter than it, as
    // "12345", yields 0040.
    caso("FormatoNumerico", {"1234567", "6"}, "X");
    caso("FormatoNumerico", {"12a456", "6"}, "0040");
    // Eight characters with the spaces pass as six digits, so surrounding spaces are not counted
    // against the size.
    caso("FormatoNumerico", {" 123456 ", "6"}, "0000");
    caso("FormatoNumericoCompleto", {"a", "2"}, "0040");
    // Unlike FormatoNumerico, a digit string shorter than the size returns 3648 rather than 0040.
    caso("FormatoNumericoCompleto", {"1", "2"}, "3648");
    caso("SomenteDigitos", {" "}, "0030");
    caso("SomenteDigitos", {"12"}, "0000");
    caso("TextoValido", {"a\"b"}, "0020");
    caso("TextoValido", {" ab "}, "0010");
    caso("TextoValido", {"abc"}, "0000");
    // A tilde and a space count as printable, while an apostrophe and the accented letters in
    // "ação" do not.
    caso("Imprimivel", {"a~ b"}, "sim");
    caso("Imprimivel", {"a'b"}, "não");
    caso("Imprimivel", {"ação"}, "não");
    // The empty string counts as all letters but not as all zeros.
    caso("SomenteLetras", {""}, "sim");
    caso("SomenteLetras", {"A1"}, "não");
    caso("SomenteZeros", {""}, "não");
    caso("SomenteZeros", {"00"}, "sim");
    caso("NumeroValido", {" 12 "}, "sim");
    // Four equal letters in a row are rejected and three are accepted. Four spaces in a row are
    // also accepted, so spaces are left out of the repetition check.
    caso("SemRepeticao", {"RUA AAAA"}, "não");
    caso("SemRepeticao", {"RUA AAA B"}, "sim");
    caso("SemRepeticao", {"A    B"}, "sim");
    caso("ContaPalavras", {" "}, "0");
    // A doubled space does not create an empty word, so the count is 3.
    caso("ContaPalavras", {"JOAO  DA SILVA"}, "3");
    // Dates are DDMMYYYY. 29 February passes only in a leap year, and seven digits are rejected.
    caso("DataValida", {"29022008"}, "sim");
    caso("DataValida", {"29022007"}, "não");
    caso("DataValida", {"2902200"}, "não");
    caso("EmailValido", {"a@b.com"}, "sim");
    caso("SalarioMinimo", {"4"}, "35000");
    caso("SalarioMinimo", {"5"}, "38000");
    // The value for argument 5 here equals SalarioMinimo for argument 4.
    caso("SalarioMinimoAnterior", {"4"}, "30000");
    caso("SalarioMinimoAnterior", {"5"}, "35000");

    // Registration numbers and their types.
    caso("ClassificaInscricao", {""}, "0055");
    caso("ClassificaInscricao", {"12a"}, "0040");
    caso("ClassificaInscricao", {"123456789012345"}, "X");
    caso("ClassificaInscricao", {"00000000000000"}, "0055");
    caso("ClassificaInscricao", {ambos}, "0050");
    caso("ClassificaInscricao", {cnpj}, "0051");
    caso("ClassificaInscricao", {cei}, "0052");
    caso("ClassificaInscricao", {cnpjErrado}, "0053");
    // With size 11, three leading zeros are required: "100..." gives 0054, and a change in the
    // last digit also gives 0054. With size 14, ambos gets 0049 instead of the 0050 from
    // ClassificaInscricao.
    caso("ClassificaInscricaoResponsavel", {"", "14"}, "0055");
    caso("ClassificaInscricaoResponsavel", {"12a4", "14"}, "0040");
    caso("ClassificaInscricaoResponsavel", {"10052998224725", "11"}, "0054");
    caso("ClassificaInscricaoResponsavel", {"00000000000000", "11"}, "0055");
    caso("ClassificaInscricaoResponsavel", {"00052998224725", "11"}, "0056");
    caso("ClassificaInscricaoResponsavel", {"00052998224726", "11"}, "0054");
    caso("ClassificaInscricaoResponsavel", {"00000000000000", "14"}, "0055");
    caso("ClassificaInscricaoResponsavel", {ambos, "14"}, "0049");
    caso("ClassificaInscricaoResponsavel", {cnpj, "14"}, "0051");
    caso("ClassificaInscricaoResponsavel", {cei, "14"}, "0052");
    caso("ClassificaInscricaoResponsavel", {cnpjErrado, "14"}, "0054");
    caso("CriticaTipoInscricaoResponsavel", {""}, "0128");
    caso("CriticaTipoInscricaoResponsavel", {"a"}, "0040");
    caso("CriticaTipoInscricaoResponsavel", {"2"}, "0129");
    caso("CriticaTipoInscricaoResponsavel", {"4"}, "0000");
    caso("CriticaTipoInscricaoEstabelecimento", {""}, "0132");
    caso("CriticaTipoInscricaoEstabelecimento", {"12"}, "X");
    caso("CriticaTipoInscricaoEstabelecimento", {"4"}, "0130");
    caso("CriticaTipoInscricaoEstabelecimento", {"3"}, "0000");
    // An empty number passes. Type 1 rejects the bad last digit, type 3 rejects cnpj, and type 4
    // accepts the same number in 14- or 11-digit form. An unknown type 9 passes anything.
    caso("CriticaInscricaoTipo", {"", "1"}, "0000");
    caso("CriticaInscricaoTipo", {cnpjErrado, "1"}, "0131");
    caso("CriticaInscricaoTipo", {cnpj, "3"}, "0131");
    caso("CriticaInscricaoTipo", {"00052998224726", "4"}, "0131");
    caso("CriticaInscricaoTipo", {"00052998224725", "4"}, "0000");
    caso("CriticaInscricaoTipo", {"52998224725", "4"}, "0000");
    caso("CriticaInscricaoTipo", {cnpjErrado, "9"}, "0000");
    // Unlike CriticaInscricaoTipo, type 4 accepts the altered last digit here, while type 1 still
    // rejects cnpjErrado.
    caso("CriticaInscricaoTipoEstabelecimento", {"00052998224726", "4"}, "0000");
    caso("CriticaInscricaoTipoEstabelecimento", {cnpjErrado, "1"}, "0131");
    // Empty returns 0431, yet all zeros passes. A number differing from cei only in its last digit
    // returns 0430.
    caso("CriticaCeiVinculado", {""}, "0431");
    caso("CriticaCeiVinculado", {"123"}, "0040");
    caso("CriticaCeiVinculado", {"00000000000000"}, "0000");
    caso("CriticaCeiVinculado", {cei}, "0000");
    caso("CriticaCeiVinculado", {"00123456789011"}, "0430");
    caso("CriticaCeiVinculadoTipo", {"3", "00000000000000"}, "0000");
    caso("CriticaCeiVinculadoTipo", {"1", cei}, "0000");
    caso("CriticaCeiVinculadoTipo", {"3", cei}, "0350");
    // A first argument of 0 passes everything. With 1, type 3 fails even without a number, and
    // type 1 fails only when a non-zero number is given.
    caso("CriticaNegativaInscricao", {"0", "3", ""}, "0000");
    caso("CriticaNegativaInscricao", {"1", "3", ""}, "0133");
    caso("CriticaNegativaInscricao", {"1", "1", cei}, "0133");
    caso("CriticaNegativaInscricao", {"1", "1", "00000000000000"}, "0000");
    caso("CriticaNegativaInscricao", {"1", "1", ""}, "0000");
    // The trailing argument is the code to return. It comes back only when the first field is
    // empty and the type is 9. CriticaCepMunicipio, CriticaTotalPat, CriticaCnpjEntidade and
    // CriticaCnpjEntidadeProibida follow the same pattern below.
    caso("CriticaPisTipoInscricao", {"12045678905", "9", "0129"}, "0000");
    caso("CriticaPisTipoInscricao", {"", "3", "0129"}, "0000");
    caso("CriticaPisTipoInscricao", {"", "9", "0129"}, "0129");

    // Names and addresses.
    caso("CriticaNomeRazao", {" ", cnpj}, "0110");
    caso("CriticaNomeRazao", {"A\"B", cnpj}, "0020");
    caso("CriticaNomeRazao", {"AB", cnpj}, "0010");
    caso("CriticaNomeRazao", {"filial", cnpj}, "0111");
    // For some registration numbers only matching names are accepted. 00360305000104 passes with
    // one name and returns 3727 with another, and a mixed-case name is accepted for
    // 60746948000112.
    caso("CriticaNomeRazao", {"CAIXA ECONOMICA FEDERAL SA", "00360305000104"}, "0000");
    caso("CriticaNomeRazao", {"BANCO QUALQUER", "00360305000104"}, "3727");
    caso("CriticaNomeRazao", {"Banco Bradesco SA", "60746948000112"}, "0000");
    caso("CriticaNomeRazao", {"PREFEITURA MUNICIPAL DE X", "13104740000110"}, "0000");
    caso("CriticaNomeRazao", {"CAMARA MUNICIPAL", "55356653000108"}, "3727");
    caso("CriticaNomeRazao", {"EMPRESA QUALQUER", cnpj}, "0000");
    // A repeated letter (3100) is reported before a bad character (0020) or a short value (0010).
    caso("CriticaLogradouro", {""}, "0120");
    caso("CriticaLogradouro", {"RUA AAAA"}, "3100");
    caso("CriticaLogradouro", {"R'A"}, "0020");
    caso("CriticaLogradouro", {"RU"}, "0010");
    caso("CriticaLogradouro", {"RUA DAS FLORES"}, "0000");
    // The number must be six zero-padded digits: two digits return 0040 and seven return X.
    caso("CriticaNumeroEndereco", {"12"}, "0040");
    caso("CriticaNumeroEndereco", {"1234567"}, "X");
    caso("CriticaNumeroEndereco", {"000012"}, "0000");
    caso("CriticaComplemento", {""}, "0000");
    caso("CriticaComplemento", {"AP\"1"}, "0020");
    caso("CriticaComplemento", {"BBBB"}, "3100");
    caso("CriticaComplemento", {"AP 12"}, "0000");
    // An all-zero number with a blank complement returns 0120. An empty number with a complement
    // passes.
    caso("CriticaComplementoSemNumero", {"000000", " "}, "0120");
    caso("CriticaComplementoSemNumero", {"", "AP 1"}, "0000");
    caso("CriticaBairro", {""}, "0000");
    caso("CriticaBairro", {"CE"}, "0010");
    // Empty and all zeros both return 0081, seven digits return 0040, and "00123456" returns 0080.
    caso("CriticaCep", {""}, "0081");
    caso("CriticaCep", {"0123456"}, "0040");
    caso("CriticaCep", {"00000000"}, "0081");
    caso("CriticaCep", {"00123456"}, "0080");
    caso("CriticaCep", {"01001000"}, "0000");
    // Codes are looked up in TB8MUNIC. 9999999 was never seeded, so it returns 0090, while all
    // zeros counts as missing with 0092.
    caso("CriticaMunicipio", {""}, "0092");
    caso("CriticaMunicipio", {"355030"}, "0040");
    caso("CriticaMunicipio", {"0000000"}, "0092");
    caso("CriticaMunicipio", {"9999999"}, "0090");
    caso("CriticaMunicipio", {"3550308"}, "0000");
    // The name is compared after trimming. The seeded 32-character name also matches its first 30
    // characters, as "...TRINDA" shows.
    caso("CriticaNomeMunicipio", {"SAO PAULO ", "3550308"}, "0000");
    caso("CriticaNomeMunicipio", {"SANTOS", "3550308"}, "3666");
    caso("CriticaNomeMunicipio", {"VILA BELA DA SANTISSIMA TRINDA", "5105507"}, "0000");
    caso("CriticaUf", {""}, "0101");
    caso("CriticaUf", {"00"}, "0101");
    caso("CriticaUf", {"XX"}, "0100");
    // Lowercase is accepted.
    caso("CriticaUf", {"sp"}, "0000");
    // All zeros for the municipality, or an empty UF, skips the check. 3550308 paired with RJ
    // returns 0091.
    caso("CriticaUfMunicipio", {"0000000", "RJ"}, "0000");
    caso("CriticaUfMunicipio", {"3550308", ""}, "0000");
    caso("CriticaUfMunicipio", {"3550308", "RJ"}, "0091");
    caso("CriticaUfMunicipio", {"3550308", "SP"}, "0000");
    // An empty CEP or an all-zero municipality skips the check. An unseeded municipality returns
    // the trailing argument.
    caso("CriticaCepMunicipio", {"", "3550308", "0"}, "0000");
    caso("CriticaCepMunicipio", {"01001000", "0000000", "0"}, "0000");
    caso("CriticaCepMunicipio", {"01001000", "9999999", "0", "0129"}, "0129");
    caso("CriticaCepMunicipio", {"70000000", "5300108", "0"}, "0082");
    caso("CriticaCepMunicipio", {"05999999", "3550308", "0"}, "0000");
    caso("CriticaCepMunicipio", {"08499999", "3550308", "0"}, "0000");
    caso("CriticaCepMunicipio", {"11300000", "3550308", "0"}, "0000");
    caso("CriticaCepMunicipio", {"20000000", "3550308", "0"}, "0082");
    caso("CriticaCepMunicipio", {"20040001", "3304557", "0"}, "0000");
    caso("CriticaCepMunicipio", {"25880000", "3304557", "0"}, "0000");
    caso("CriticaCepMunicipio", {"21000000", "3304557", "0"}, "0082");
    // The third argument changes the result for the same CEP and municipality: with 1, 76000000
    // passes, and with 0 it returns 0082.
    caso("CriticaCepMunicipio", {"76000000", "1100015", "1"}, "0000");
    caso("CriticaCepMunicipio", {"76000000", "1100015", "0"}, "0082");
    caso("CriticaCepMunicipio", {"78939000", "1100015", "0"}, "0000");
    // A non-numeric CEP is not checked. 01000000 is rejected for 3550308 while 09000123 is
    // accepted.
    caso("CriticaCepFaixaUf", {"abc", "3550308"}, "0000");
    caso("CriticaCepFaixaUf", {"09000123", "3550308"}, "0000");
    caso("CriticaCepFaixaUf", {"01000000", "3550308"}, "0082");
    caso("CriticaCepFaixaUf", {"01000000", "9900000"}, "0082");
    caso("CriticaCepFaixaUf", {"59440000", "2400000"}, "0000");
    // All zeros, empty, UF 00 and a non-digit CEP each skip the check. UF 33 rejects 20000000 even
    // though TBUFCEP holds no row for it.
    caso("CriticaCepUf", {"00000000", "35"}, "0000");
    caso("CriticaCepUf", {"", "35"}, "0000");
    caso("CriticaCepUf", {"01001000", "00"}, "0000");
    caso("CriticaCepUf", {"0100100a", "35"}, "0000");
    caso("CriticaCepUf", {"19999999", "35"}, "0000");
    caso("CriticaCepUf", {"20000000", "35"}, "0083");
    caso("CriticaCepUf", {"20000000", "33"}, "0083");
    // Empty, 00 and a non-digit all return the same 3674.
    caso("CriticaDdd", {""}, "3674");
    caso("CriticaDdd", {"00"}, "3674");
    caso("CriticaDdd", {"1a"}, "3674");
    caso("CriticaDdd", {"11"}, "0000");
    caso("CriticaTelefone", {"0"}, "3674");
    caso("CriticaTelefone", {"33334444"}, "0000");
    // A DDD without a telephone, or 00 with one, returns 3101. A telephone without a DDD returns
    // 3102.
    caso("CriticaTelefoneDdd", {"11", ""}, "3101");
    caso("CriticaTelefoneDdd", {"00", "33334444"}, "3101");
    caso("CriticaTelefoneDdd", {"", "0"}, "3102");
    caso("CriticaTelefoneDdd", {"11", "33334444"}, "0000");
    // The check is skipped on an empty DDD, a non-numeric DDD, an empty UF or UF 99. UF 53 accepts
    // 61 and rejects 62, although TBUF has no row for 53.
    caso("CriticaDddUf", {"", "35"}, "0000");
    caso("CriticaDddUf", {"1a", "35"}, "0000");
    caso("CriticaDddUf", {"11", ""}, "0000");
    caso("CriticaDddUf", {"11", "99"}, "0000");
    caso("CriticaDddUf", {"21", "35"}, "0000");
    caso("CriticaDddUf", {"20", "35"}, "0402");
    caso("CriticaDddUf", {"61", "53"}, "0000");
    caso("CriticaDddUf", {"62", "53"}, "0402");
    // Empty passes. A bad character (0020) is reported before the format check (3627).
    caso("CriticaEmail", {""}, "0000");
    caso("CriticaEmail", {"a'b@c.com"}, "0020");
    caso("CriticaEmail", {"a@b.com"}, "0000");
    caso("CriticaEmail", {"joao.silva@empresa.com.br"}, "0000");
    // Each malformed address here returns 3627: doubled or leading dots, an underscore before @, a
    // domain starting with a hyphen, no dot, two @, a bad final label, an empty local part and an
    // inner space.
    for (const char *invalido : {"a..b@c.com", ".a@b.com", "a_@b.com", "a@-b.com", "a@bcom", "a@b..com", "a@b.com@",
                                 "a@b@c.com", "a@b.c-d", "@b.com", "a b@c.com"})
        caso("CriticaEmail", {invalido}, "3627");
    caso("CriticaTextoUso", {"  "}, "0000");
    caso("CriticaTextoUso", {"A\""}, "0020");
    // Empty returns 0061, "0" returns 0062, a lowercase letter or a hyphen returns 0060, and three
    // characters return X.
    caso("CriticaPrefixo", {""}, "0061");
    caso("CriticaPrefixo", {"0"}, "0062");
    caso("CriticaPrefixo", {"A1"}, "0000");
    caso("CriticaPrefixo", {"a1"}, "0060");
    caso("CriticaPrefixo", {"1-"}, "0060");
    caso("CriticaPrefixo", {"123"}, "X");
    // Order of checks: empty 3717, repetition 3100, then a single word 3716 and a bad character
    // 0020.
    caso("CriticaNomeResponsavelDeclaracao", {""}, "3717");
    caso("CriticaNomeResponsavelDeclaracao", {"JOAO AAAA"}, "3100");
    caso("CriticaNomeResponsavelDeclaracao", {"JOAO"}, "3716");
    caso("CriticaNomeResponsavelDeclaracao", {"JOAO D'AVILA"}, "0020");
    caso("CriticaNomeResponsavelDeclaracao", {"JOAO SILVA"}, "0000");

    // Establishment attributes.
    caso("CriticaCnae", {""}, "0360");
    caso("CriticaCnae", {"811250"}, "0040");
    caso("CriticaCnae", {"0000000"}, "0360");
    caso("CriticaCnae", {"1234567"}, "0361");
    caso("CriticaCnae", {"8112500"}, "0000");
    caso("CriticaNaturezaJuridica", {""}, "0370");
    caso("CriticaNaturezaJuridica", {"12"}, "0040");
    caso("CriticaNaturezaJuridica", {"0000"}, "0370");
    caso("CriticaNaturezaJuridica", {"9999"}, "0371");
    caso("CriticaNaturezaJuridica", {"2062"}, "0000");
    // Natureza 2062 rejects names starting with PREF in any case, even "PREF" alone. 1031 accepts
    // them.
    caso("CriticaNaturezaPrefeitura", {"2062", "Prefeitura Municipal"}, "0372");
    caso("CriticaNaturezaPrefeitura", {"2062", "PREF"}, "0372");
    caso("CriticaNaturezaPrefeitura", {"1031", "PREFEITURA MUNICIPAL"}, "0000");
    // With 4120400, names starting CONDOMINIO in any case or EDIFICIO return 0362 and PREFEITURA
    // returns 0363. 8411600 accepts PREFEITURA.
    caso("CriticaCnaeNome", {"4120400", "Condominio Solar"}, "0362");
    caso("CriticaCnaeNome", {"8112500", "CONDOMINIO SOLAR"}, "0000");
    caso("CriticaCnaeNome", {"4120400", "EDIFICIO X"}, "0362");
    caso("CriticaCnaeNome", {"4120400", "PREFEITURA X"}, "0363");
    caso("CriticaCnaeNome", {"8411600", "PREFEITURA X"}, "0000");
    // Two digits are required and 13 returns 0071, but 00 passes here. The negative variant
    // rejects 00 only when its flag is 0.
    caso("CriticaMesDataBase", {""}, "0030");
    caso("CriticaMesDataBase", {"1"}, "0040");
    caso("CriticaMesDataBase", {"13"}, "0071");
    caso("CriticaMesDataBase", {"00"}, "0000");
    caso("CriticaMesDataBaseNegativa", {"00", "1"}, "0000");
    caso("CriticaMesDataBaseNegativa", {"00", "0"}, "0070");
    caso("CriticaMesDataBaseNegativa", {"05", "0"}, "0000");
    caso("CriticaIndicadorNegativa", {""}, "0140");
    caso("CriticaIndicadorNegativa", {"a"}, "0040");
    caso("CriticaIndicadorNegativa", {"2"}, "0140");
    caso("CriticaIndicadorNegativa", {"1"}, "0000");
    // The leading space makes " 1" fail with 3124, while CriticaSindicalizado below accepts " 2 "
    // with spaces.
    caso("CriticaPorte", {" 1"}, "3124");
    caso("CriticaPorte", {"3"}, "0000");
    caso("CriticaOptanteSimples", {"0"}, "3604");
    caso("CriticaOptanteSimples", {"2"}, "0000");
    caso("CriticaSimplesPorte", {"1", "3"}, "3125");
    caso("CriticaSimplesPorte", {"2", "3"}, "0000");
    caso("CriticaAtividadeAnoBase", {""}, "3668");
    caso("CriticaAtividadeAnoBase", {"1"}, "0000");
    caso("CriticaSindicalizado", {"3"}, "3704");
    caso("CriticaSindicalizado", {" 2 "}, "0000");
    // With a first argument of 2, any date returns 3515. An empty date fails only when the last
    // flag is 1, and "0000" passes.
    caso("CriticaDataEncerramento", {"2", "", "2007", "1"}, "3514");
    caso("CriticaDataEncerramento", {"2", "0000", "2007", "1"}, "0000");
    caso("CriticaDataEncerramento", {"2", "31122007", "2007", "1"}, "3515");
    caso("CriticaDataEncerramento", {"2", "", "2007", "0"}, "0000");
    caso("CriticaDataEncerramento", {"2", "31122007", "2007", "0"}, "3515");
    // With a first argument of 1, an empty or zero date returns 3513 and an impossible date 3514.
    // For base year 2007, 31122006 and 01012009 return 3516, while a trimmed 31122008 passes.
    caso("CriticaDataEncerramento", {"1", "", "2007", "0"}, "3513");
    caso("CriticaDataEncerramento", {"1", "00000000", "2007", "0"}, "3513");
    caso("CriticaDataEncerramento", {"1", "3112200", "2007", "0"}, "0040");
    caso("CriticaDataEncerramento", {"1", "31022007", "2007", "0"}, "3514");
    caso("CriticaDataEncerramento", {"1", "31122006", "2007", "0"}, "3516");
    caso("CriticaDataEncerramento", {"1", "01012009", "2007", "0"}, "3516");
    caso("CriticaDataEncerramento", {"1", " 31122008 ", "2007", "0"}, "0000");

    // Workers' food programme.
    caso("CriticaParticipaPat", {""}, "3608");
    caso("CriticaParticipaPat", {"3"}, "3602");
    caso("CriticaParticipaPat", {"1"}, "0000");
    caso("CriticaQuantidadePat", {""}, "0000");
    // The quantity must be six digits: "12" fails and "000012" passes.
    caso("CriticaQuantidadePat", {"12"}, "0040");
    caso("CriticaQuantidadePat", {"000012"}, "0000");
    caso("CriticaTotalPat", {"1", "5", "0"}, "0000");
    // First argument 2 with a non-zero quantity returns 3525, while a zero quantity passes.
    caso("CriticaTotalPat", {"2", "000001", ""}, "3525");
    caso("CriticaTotalPat", {"2", "0", ""}, "0000");
    caso("CriticaTotalPat", {"3", "5", "5", "0129"}, "0129");
    caso("CriticaPercentualPat", {""}, "0000");
    // Three digits are required. 101 returns 3521 and 100 is the largest accepted.
    caso("CriticaPercentualPat", {"5"}, "0040");
    caso("CriticaPercentualPat", {"101"}, "3521");
    caso("CriticaPercentualPat", {"100"}, "0000");
    // Type 2 with any non-zero percentage returns 3526. Type 1 sums the percentages: 50+51=101
    // returns 3601, while 50+025+25=100 passes, mixing padded and unpadded forms.
    caso("CriticaPercentuaisPat", {"2", "10", "0", "", "", "", ""}, "3526");
    caso("CriticaPercentuaisPat", {"1", "50", "51", "", "", "", ""}, "3601");
    caso("CriticaPercentuaisPat", {"1", "50", "025", "25", "", "", ""}, "0000");

    // Union contributions.
    caso("CriticaObrigatorio", {"", "0"}, "0000");
    caso("CriticaObrigatorio", {"x", "1"}, "0000");
    // Only with flag 1 is a blank value rejected.
    caso("CriticaObrigatorio", {" ", "1"}, "0030");
    // filial and 11222333000100 return 3649 with flag 0 and 3714 with flag 1. Other inputs get the
    // same codes ClassificaInscricao gives.
    caso("CriticaCnpjContribuicao", {"", "0"}, "0040");
    caso("CriticaCnpjContribuicao", {filial, "0"}, "3649");
    caso("CriticaCnpjContribuicao", {filial, "1"}, "3714");
    caso("CriticaCnpjContribuicao", {ambosMatriz, "0"}, "0050");
    caso("CriticaCnpjContribuicao", {cnpj, "0"}, "0051");
    caso("CriticaCnpjContribuicao", {ceiMatriz, "0"}, "0052");
    caso("CriticaCnpjContribuicao", {"11222333000100", "1"}, "3714");
    caso("CriticaCnpjContribuicao", {"11222333000100", "0"}, "3649");
    // The result for filial depends on the contribution type: associativa 3684, sindical 3649 or
    // 3714 by flag, assistencial 3690, confederativa 3692, and any other type returns the trailing
    // argument.
    caso("CriticaCnpjEntidade", {"12", "sindical", "0"}, "0040");
    caso("CriticaCnpjEntidade", {filial, "associativa", "0"}, "3684");
    caso("CriticaCnpjEntidade", {filial, "sindical", "0"}, "3649");
    caso("CriticaCnpjEntidade", {filial, "sindical", "1"}, "3714");
    caso("CriticaCnpjEntidade", {"37115367003500", "sindical", "1"}, "0000");
    caso("CriticaCnpjEntidade", {filial, "assistencial", "0"}, "3690");
    caso("CriticaCnpjEntidade", {filial, "confederativa", "0"}, "3692");
    caso("CriticaCnpjEntidade", {filial, "outra", "0", "0129"}, "0129");
    caso("CriticaCnpjEntidade", {ambosMatriz, "sindical", "0"}, "0050");
    caso("CriticaCnpjEntidade", {cnpj, "sindical", "0"}, "0051");
    caso("CriticaCnpjEntidade", {ceiMatriz, "sindical", "0"}, "0052");
    caso("CriticaCnpjEntidade", {"11222333000100", "sindical", "1"}, "3714");
    // A blank entity returns the trailing argument. An entity equal to the establishment (the
    // second argument) is rejected, as are 00000000000191 and 00360305000104, with 3649 or 3714 by
    // flag.
    caso("CriticaCnpjEntidadeProibida", {" ", cnpj, "0", "0129"}, "0129");
    caso("CriticaCnpjEntidadeProibida", {cnpj, cnpj, "0"}, "3649");
    caso("CriticaCnpjEntidadeProibida", {"00000000000191", cnpj, "1"}, "3714");
    caso("CriticaCnpjEntidadeProibida", {"00360305000104", cnpj, "0"}, "3649");
    caso("CriticaCnpjEntidadeProibida", {filial, cnpj, "0"}, "0000");
    caso("CriticaEntidadeTrabalhadores", {filial}, "3688");
    caso("CriticaEntidadeTrabalhadores", {cnpj}, "0000");
    caso("CriticaEntidadeEmpregadores", {filial}, "3688");
    caso("CriticaEntidadeEmpregadores", {cnpj}, "0000");
    // Empty returns 3648, and the value must be eight digits.
    caso("CriticaValorGlobal", {""}, "3648");
    caso("CriticaValorGlobal", {"123"}, "0040");
    caso("CriticaValorGlobal", {"00001234"}, "0000");
    // A non-zero value without a registration number returns 3649, or 3714 with flag 1. A zero
    // sindical value returns 3687 unless flag 1 and "30" are given. The value is accepted as eight
    // digits or as "10,00".
    caso("CriticaContribuicaoSemCnpj", {"", "00001000", "sindical", "0", "0", ""}, "3649");
    caso("CriticaContribuicaoSemCnpj", {"00000000000000", "10,00", "associativa", "1", "0", "10"}, "3714");
    caso("CriticaContribuicaoSemCnpj", {"", "00000000", "sindical", "0", "0", ""}, "3687");
    caso("CriticaContribuicaoSemCnpj", {"", "0,00", "sindical", "1", "0", "30"}, "0000");
    caso("CriticaContribuicaoSemCnpj", {"", "", "associativa", "0", "0", ""}, "0000");
    caso("CriticaContribuicaoSemCnpj", {cnpj, "00001000", "sindical", "0", "0", ""}, "0000");
    caso("CriticaCnpjCentralizadora", {"1", cnpj}, "0040");
    // The centralising number must differ from the establishment's own, which is the second
    // argument. Otherwise classification codes follow, with filial getting 0051.
    caso("CriticaCnpjCentralizadora", {cnpj, cnpj}, "3709");
    caso("CriticaCnpjCentralizadora", {ambos, cnpj}, "0050");
    caso("CriticaCnpjCentralizadora", {filial, cnpj}, "0051");
    caso("CriticaCnpjCentralizadora", {cei, cnpj}, "0052");
    caso("CriticaCnpjCentralizadora", {cnpjErrado, cnpj}, "0053");
    // A real number or an empty one combined with flag 0 decides the result. An all-zero number
    // passes only with flag 1.
    caso("CriticaSindicalOuCentralizada", {cnpj, filial, "1"}, "3706");
    caso("CriticaSindicalOuCentralizada", {"00000000000000", filial, "1"}, "0000");
    caso("CriticaSindicalOuCentralizada", {"00000000000000", filial, "0"}, "3706");
    caso("CriticaSindicalOuCentralizada", {"", filial, "0"}, "0000");
    // Type 3 returns 3719. With type 1, an all-zero number or a third argument of 2 returns 3725.
    caso("CriticaCentralizadora", {"3", cnpj, "1", "1"}, "3719");
    caso("CriticaCentralizadora", {"1", "00000000000000", "1", "1"}, "3725");
    caso("CriticaCentralizadora", {"1", cnpj, "2", "1"}, "3725");
    caso("CriticaCentralizadora", {"1", cnpj, "1", "1"}, "0000");
    caso("CriticaCentralizadora", {"1", "", "2", "0"}, "0000");
    caso("CriticaSindicalCentralizada", {cnpj, "", "0", "1", "2", "2062"}, "0000");
    caso("CriticaSindicalCentralizada", {"", "", "1", "1", "2", "2062"}, "0000");
    // With no registration numbers and flag 0, 2062 and 1031 both return 3687 in these rows, while
    // 3999 passes.
    caso("CriticaSindicalCentralizada", {"", "00000000000000", "0", "1", "1", "2062"}, "3687");
    caso("CriticaSindicalCentralizada", {"", "", "0", "0", "2", "1031"}, "3687");
    caso("CriticaSindicalCentralizada", {"", "", "0", "0", "1", "3999"}, "0000");
    // All zeros with flag 1 counts as missing and returns 3702. Flag 2 does not require a number.
    caso("CriticaCnpjSindicalizado", {"00000000000000", "1"}, "3702");
    caso("CriticaCnpjSindicalizado", {"", "2"}, "0000");
    caso("CriticaCnpjSindicalizado", {cnpj, "1"}, "0000");
    caso("CriticaCnpjAssociativaSindicalizada", {"", "1"}, "3713");
    caso("CriticaCnpjAssociativaSindicalizada", {cnpj, "1"}, "0000");

    // Declaration dates.
    caso("CriticaDataGeracao", {"123"}, "0040");
    caso("CriticaDataGeracao", {"00000000"}, "0420");
    caso("CriticaDataGeracao", {"31022008"}, "0421");
    caso("CriticaDataGeracao", {"31122007"}, "0420");
    caso("CriticaDataGeracao", {"01012009"}, "0423");
    caso("CriticaDataGeracao", {"15032008"}, "0000");
    // Flag 0 skips the date entirely. With flag 1, four digits return 0040.
    caso("CriticaDataRetificacao", {"0", "01011999"}, "0000");
    caso("CriticaDataRetificacao", {"1", "0101"}, "0040");
}

// Runs one row from regras_data: it finds the rule by name, calls it with the row's arguments and
// compares the returned string exactly.
void TstRegras::regras()
{
    QFETCH(QString, regra);
    QFETCH(QStringList, args);
    QFETCH(QString, esperado);
    const RegraExposta *r = regraExposta(regra);
    // A missing rule fails the row with its name, and QVERIFY2 returns before the null pointer is
    // used.
    QVERIFY2(r, qPrintable(regra));
    QCOMPARE(r->chama(args), esperado);
}

// CriticaMunicipio remembers the last municipality it found, and CriticaNomeMunicipio compares
// names against it. Lookups that fail leave the remembered one unchanged, and
// TabelasReferencia::invalida clears it.
void TstRegras::municipioAtual()
{
    QCOMPARE(CriticaMunicipio(QStringLiteral("3550308")), QStringLiteral("0000"));
    QCOMPARE(CriticaMunicipio(QStringLiteral("9999999")), QStringLiteral("0090"));   // not found: stays
    // The one-argument form takes a variable it can write to, so this test checks that the trimmed
    // name is stored back into nome.
    QString nome = QStringLiteral("  SAO PAULO ");
    QCOMPARE(CriticaNomeMunicipio(nome), QStringLiteral("0000"));
    QCOMPARE(nome, QStringLiteral("SAO PAULO"));   // written back trimmed
    QCOMPARE(CriticaMunicipio(QStringLiteral("3304557")), QStringLiteral("0000"));
    // 3304557 was found last, so SAO PAULO no longer matches.
    QCOMPARE(CriticaNomeMunicipio(QStringLiteral("SAO PAULO")), QStringLiteral("3666"));
    TabelasReferencia::invalida();
    // After invalida, even the name of the last municipality found is rejected.
    QCOMPARE(CriticaNomeMunicipio(QStringLiteral("RIO DE JANEIRO")), QStringLiteral("3666"));
}

// Rule tables are held in memory: a row inserted into TB8CNAE has no effect until
// referenciasAlteradas is called. The inserted row stays in the database afterwards.
void TstRegras::tabelasRelidasQuandoAlteradas()
{
    QCOMPARE(CriticaCnae(QStringLiteral("9999999")), QStringLiteral("0361"));
    executa(m_programa->db(), QStringLiteral("INSERT INTO TB8CNAE (CoCnae) VALUES ('9999999')"));
    QCOMPARE(CriticaCnae(QStringLiteral("9999999")), QStringLiteral("0361"));   // the copy in memory
    referenciasAlteradas();
    QCOMPARE(CriticaCnae(QStringLiteral("9999999")), QStringLiteral("0000"));
}

// Checks that no two catalogue entries share a name, that a call with too few arguments throws
// std::invalid_argument, and that lookup ignores case but returns the catalogue's own spelling.
void TstRegras::catalogoCompleto()
{
    QSet<QString> nomes;
    for (const RegraExposta &r : catalogoRegras()) {
        QVERIFY2(!nomes.contains(r.nome), qPrintable(r.nome));
        nomes.insert(r.nome);
    }
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, regraExposta(QStringLiteral("CriticaPrefixo"))->chama({}));
    QCOMPARE(regraExposta(QStringLiteral("criticaprefixo"))->nome, QStringLiteral("CriticaPrefixo"));
}

// Runs the built kova binary with its "regra" subcommand, so rules can be called from the command
// line. The slot is skipped when that binary does not exist under KOVA_BIN_DIR.
void TstRegras::linhaDeComando()
{
    const QString kova = QStringLiteral(KOVA_BIN_DIR "/kova");
    if (!QFileInfo::exists(kova)) QSKIP("kova não construído");
    const auto roda = [&](const QStringList &args, int saida) {
        QProcess p;
        p.start(kova, QStringList{QStringLiteral("regra")} + args);
        // QVERIFY and QCOMPARE contain a plain return, which cannot appear inside a lambda
        // returning QString. Each is wrapped in its own void lambda, so a failure is recorded and
        // roda still returns the output.
        [&] { QVERIFY(p.waitForFinished(30000)); }();
        [&] { QCOMPARE(p.exitCode(), saida); }();
        // A successful run ends its output with a newline that is chopped off. Output from a
        // failing run is returned unchanged.
        return QString::fromUtf8(p.readAllStandardOutput()).chopped(saida == 0 ? 1 : 0);
    };
    QCOMPARE(roda({QStringLiteral("CnpjValido"), QStringLiteral("11222333000181")}, 0), QStringLiteral("sim"));
    QCOMPARE(roda({QStringLiteral("CriticaPrefixo"), QStringLiteral("a1")}, 0), QStringLiteral("0060"));
    // FormataValor9 reads the digits as cents: 000123456 becomes 1.234,56, with a dot for
    // thousands and a comma for decimals, right-aligned in 15 characters.
    QCOMPARE(roda({QStringLiteral("FormataValor9"), QStringLiteral("000123456")}, 0),
             QStringLiteral("       1.234,56"));
    QCOMPARE(roda({QStringLiteral("CriticaMunicipio"), QStringLiteral("0000000")}, 0), QStringLiteral("0092"));
    QCOMPARE(roda({QStringLiteral("CriticaHorasSemanais"), QStringLiteral("45")}, 0), QStringLiteral("0250"));
    // An unknown rule name and a missing argument both end with exit code 2. The missing argument
    // corresponds to the exception checked in catalogoCompleto.
    roda({QStringLiteral("NaoExiste")}, 2);
    roda({QStringLiteral("CriticaPrefixo")}, 2);
}

// Builds a main that runs the tests without a GUI. The moc include is needed because Q_OBJECT is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TstRegras)
#include "tst_regras.moc"
