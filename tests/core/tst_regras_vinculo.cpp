// Field rules of employment links: each rule's codes in the order it tests
// them, run by name through the rule catalogue (as "kova regra" does), over a
// small set of reference rows.
#include "Apoio.h"
#include "data/BancoDados.h"
#include "rules/CatalogoRegras.h"
#include "rules/RegrasVinculo.h"
#include "rules/TabelasReferencia.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace kova;
using namespace kova::teste;

namespace {

// Replaces the rows of a reference table by the given ones.
void preenche(const QString &tabela, const QStringList &colunas, const QList<QVariantList> &linhas)
{
    // Each table is emptied before the new rows go in, so these rows are the whole content when
    // the tests run; an empty row list leaves the table empty. The same session from sessao()
    // serves the DELETE and every INSERT.
    QSqlDatabase db = sessao();
    executa(db, QStringLiteral("DELETE FROM ") + tabela);
    QStringList marcas;
    // One positional placeholder per column, so each row must hold exactly as many values as there
    // are columns, in the same order; the values are bound in turn below.
    for (qsizetype i = 0; i < colunas.size(); ++i) marcas << QStringLiteral("?");
    // Only the values are bound: the table name and the column names go into the SQL text as
    // given.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(tabela, colunas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')));
    for (const QVariantList &l : linhas) {
        QSqlQuery q(db);
        // QVERIFY on failure records it and returns from this helper only, so a failing insert
        // stops the rest of this table's rows while initTestCase goes on with the next table.
        QVERIFY(q.prepare(sql));
        for (const QVariant &v : l) q.addBindValue(v);
        // The driver's error text becomes the failure message, so a wrong column name or value
        // count shows up here.
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
}

// Adds one data row whose name joins rule and description, e.g. "CriticaPis: zeros". The three
// values are streamed in the order colunas() declares them: rule name, argument list, expected
// result.
void caso(const char *regra, const char *descricao, const QStringList &argumentos, const char *esperado)
{
    QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(regra), QLatin1String(descricao))))
        << QString::fromLatin1(regra) << argumentos << QString::fromLatin1(esperado);
}

// Each _data function calls this first; the column names here must match the QFETCH names in
// confere() and the order used by caso().
void colunas()
{
    QTest::addColumn<QString>("regra");
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<QString>("esperado");
}

// Six "0000" entries fill the six leave-date slots of CriticaRemuneracaoAbaixoContratual for rows
// where no leave applies.
const QStringList semAfastamentos{"0000", "0000", "0000", "0000", "0000", "0000"};

}  // namespace

// Each data-driven slot pairs with a _data function of the same name plus "_data". QtTest runs the
// slot once per row that function adds, and every such slot runs the same check in confere().
class TstRegrasVinculo : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramaTeste> m_programa;

    // Shared body of the eight data-driven slots: it reads the current row and compares the rule's
    // answer with the expected text.
    void confere();

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void identificacao_data();
    // The slot runs once per row of identificacao_data(). The pattern repeats for each pair below.
    void identificacao() { confere(); }
    void dadosPessoais_data();
    void dadosPessoais() { confere(); }
    void contrato_data();
    void contrato() { confere(); }
    void desligamento_data();
    void desligamento() { confere(); }
    void afastamentos_data();
    void afastamentos() { confere(); }
    void decimoTerceiro_data();
    void decimoTerceiro() { confere(); }
    void remuneracaoMensal_data();
    void remuneracaoMensal() { confere(); }
    void horas_data();
    void horas() { confere(); }

    // Plain test without a data table: it checks that the name rule trims its argument in place.
    void nomeEmpregadoDevolveNomeAparado();
    // Plain test: checks which municipality the shared reference tables keep after successful and
    // failed lookups.
    void municipioDeTrabalhoPassaASerOAtual();
    // Plain test: runs every registered link rule over odd inputs and checks the shape of each
    // answer.
    void todaRegraRespondeAEntradasQuaisquer();
};

// Reference rows are written once for the whole run. Every expected result in the _data functions
// depends on them: a code counts as "in the table" only if it is listed here. For example,
// nationality "30" passes while "99" gives 0181.
void TstRegrasVinculo::initTestCase()
{
    m_programa = std::make_unique<ProgramaTeste>();
    // The tests use 10 as Brazilian, 20 as naturalized and 30 as foreign when they probe
    // arrival-year and CTPS-series rules.
    preenche(QStringLiteral("TB8NACIO"), {"CoNacionalidade", "NoNacionalidade"},
             {{"10", "BRASILEIRA"}, {"20", "NATURALIZADA"}, {"30", "ARGENTINA"}});
    preenche(QStringLiteral("TB8INSTR"), {"CoInstrucao", "NoInstrucao"},
             {{"01", "ANALFABETO"}, {"05", "FUNDAMENTAL"}, {"09", "SUPERIOR"}});
    preenche(QStringLiteral("TB8RACA"), {"CoRaca", "NoRaca"}, {{"2", "BRANCA"}, {"9", "NAO INFORMADO"}});
    preenche(QStringLiteral("TB8TPADM"), {"CoTipoAdmissao", "NoTipoAdmissao"}, {{"1", "PRIMEIRO EMPREGO"}});
    // Link types 10 and 55 are the only ones stored. Other link codes in the rows, such as 30, 35
    // or 97, are checked by rules that test the code itself, not this table.
    preenche(QStringLiteral("TB8VINC"), {"CoVinculo", "NoVinculo"}, {{"10", "CLT"}, {"55", "APRENDIZ"}});
    preenche(QStringLiteral("TB8TPSAL"), {"CoTipoSalarioContratual", "NoTipoSalarioContratual"},
             {{"1", "MENSAL"}, {"5", "HORARIO"}});
    preenche(QStringLiteral("TB8DESL"), {"CoCausaDesligamento", "NoCausaDesligamento"},
             {{"11", "SEM JUSTA CAUSA"}, {"71", "TRANSFERENCIA"}});
    // Only deficiency types 1 and 3 are stored, which is why table mode accepts "3" but rejects
    // "6".
    preenche(QStringLiteral("tbDefi"), {"CoTipoDeficiencia", "NoTipoDeficiencia"}, {{"1", "FISICA"}, {"3", "VISUAL"}});
    // The two flag columns drive CriticaCboInstrucao. 223505 (0,1) gives 3501 with instruction 05
    // and passes with 09. 514320 (1,0) gives 3635 with instruction 01 and passes with 05. 717020
    // has neither flag.
    preenche(QStringLiteral("TB8CBO"), {"CoCbo", "NoCbo", "InCriticaAna", "InCriticaCbo"},
             {{"223505", "ENFERMEIRO", 0, 1}, {"514320", "FAXINEIRO", 1, 0}, {"717020", "SERVENTE", 0, 0}});
    // The municipality tests use these two codes; 9999999 is absent and yields 0090.
    preenche(QStringLiteral("TB8MUNIC"), {"CoMunicipio", "NoMunicipio", "CoCep", "InFaixa"},
             {{"3550308", "SAO PAULO", "01000", "1"}, {"3304557", "RIO DE JANEIRO", "20000", "1"}});
    // Rows for the PIS check in CriticaNomeEmpregado. Under 12011111111 a name whose first word is
    // JOAO passes while JOSE gives 3647. FULANO has no space, and BELTRANO SILVA passes under
    // 12022222222.
    preenche(QStringLiteral("PISINDEV"), {"CoPisPasep", "NoEmpregado"},
             {{"12011111111", "JOAO PEREIRA"}, {"12022222222", "FULANO"}});
    // Runs only after every table above has been filled, before any rule is called.
    TabelasReferencia::invalida();
}

// Releases the program object once all tests have run.
void TstRegrasVinculo::cleanupTestCase() { m_programa.reset(); }

// QFETCH takes the current row's values by column name. An unregistered rule name fails with that
// name as the message. Otherwise the rule's text answer must equal the expected text exactly,
// including leading zeros.
void TstRegrasVinculo::confere()
{
    QFETCH(QString, regra);
    QFETCH(QStringList, argumentos);
    QFETCH(QString, esperado);
    const RegraExposta *r = regraExposta(regra);
    QVERIFY2(r, qPrintable(regra));
    // chama receives the argument list exactly as the row gives it; spaces and empty strings are
    // passed through unchanged.
    QCOMPARE(r->chama(argumentos), esperado);
}

// Identification rules. In the PIS rows, an all-zero value gives 0150 and a blank value 0153. Ten
// digits give 0040, twelve give "X", and a wrong check digit gives 0150. The value with
// surrounding spaces passes, so the rule trims before measuring length.
void TstRegrasVinculo::identificacao_data()
{
    colunas();
    caso("CriticaPis", "zeros", {"00000000000"}, "0150");
    caso("CriticaPis", "vazio", {"  "}, "0153");
    // This value is refused with 0150 even though the row describes its check digit as right, so
    // the digit is not the only test.
    caso("CriticaPis", "recusado com digito certo", {"11111111116"}, "0150");
    caso("CriticaPis", "recusado 10000000202", {"10000000202"}, "0150");
    caso("CriticaPis", "curto", {"1234567891"}, "0040");
    caso("CriticaPis", "longo", {"123456789190"}, "X");
    caso("CriticaPis", "digito errado", {"12345678910"}, "0150");
    caso("CriticaPis", "valido com espacos", {" 12345678919 "}, "0000");

    // Arguments are name then PIS. Empty gives 0160, a run of one repeated letter gives 3100, a
    // single word 0161, and an apostrophe 0020. A PIS from PISINDEV requires the same first word
    // as the stored name.
    caso("CriticaNomeEmpregado", "vazio", {"", "12345678919"}, "0160");
    caso("CriticaNomeEmpregado", "letra repetida", {"JOAAAAO SILVA", ""}, "3100");
    caso("CriticaNomeEmpregado", "uma palavra", {"MARIA", ""}, "0161");
    caso("CriticaNomeEmpregado", "aspas", {"JO'AO SILVA", ""}, "0020");
    caso("CriticaNomeEmpregado", "pis indevido, outro primeiro nome", {"JOSE PEREIRA", "12011111111"}, "3647");
    caso("CriticaNomeEmpregado", "pis indevido, mesmo primeiro nome", {"JOAO SOUZA", "12011111111"}, "0000");
    caso("CriticaNomeEmpregado", "pis indevido de nome sem espaco", {"BELTRANO SILVA", "12022222222"}, "0000");
    // For this PIS the whole name is compared without regard to case: "jose da silva" passes,
    // "JOSE SILVA" gives 3647.
    caso("CriticaNomeEmpregado", "pis reservado, nome certo em minusculas", {"jose da silva", "12345678919"},
         "0000");
    caso("CriticaNomeEmpregado", "pis reservado, outro nome", {"JOSE SILVA", "12345678919"}, "3647");
    caso("CriticaNomeEmpregado", "nome comum", {"ANA LIMA", "12000000020"}, "0000");

    // An all-zero CPF passes but all ones gives 0210, so zeros are accepted as "not given" rather
    // than run through the digit check.
    caso("CriticaCpf", "vazio", {""}, "0211");
    caso("CriticaCpf", "curto", {"5299822472"}, "0040");
    caso("CriticaCpf", "digito errado", {"52998224726"}, "0210");
    caso("CriticaCpf", "digitos repetidos", {"11111111111"}, "0210");
    caso("CriticaCpf", "zeros passam", {"00000000000"}, "0000");
    caso("CriticaCpf", "valido", {"52998224725"}, "0000");

    caso("CriticaCtpsNumerica", "vazio", {""}, "0212");
    caso("CriticaCtpsNumerica", "letra", {"1234a678"}, "0212");
    caso("CriticaCtpsNumerica", "digitos", {"12345678"}, "0000");

    // Arguments are CTPS number and link type. The length check comes first ("1234" gives 0040).
    // Then an empty or all-zero number fails for links 10 and 55, and an empty number passes for
    // link 30.
    caso("CriticaCtpsObrigatoria", "numero curto", {"1234", "10"}, "0040");
    caso("CriticaCtpsObrigatoria", "numero dado", {"12345678", "10"}, "0000");
    caso("CriticaCtpsObrigatoria", "zeros num vinculo que exige", {"00000000", "10"}, "3723");
    caso("CriticaCtpsObrigatoria", "vazio para aprendiz", {"", "55"}, "3723");
    caso("CriticaCtpsObrigatoria", "vazio noutro vinculo", {"", "30"}, "0000");

    // Arguments are CTPS number and CPF. The check fails only when both are empty or all zeros;
    // either one given is enough.
    caso("CriticaCtpsCpf", "ambos vazios", {"", ""}, "0340");
    caso("CriticaCtpsCpf", "numero vazio e cpf zeros", {"", "00000000000"}, "0340");
    caso("CriticaCtpsCpf", "ambos zeros", {"00000000", "00000000000"}, "0340");
    caso("CriticaCtpsCpf", "so o cpf", {"", "52998224725"}, "0000");
    caso("CriticaCtpsCpf", "so o numero", {"12345678", ""}, "0000");

    caso("CriticaSerieCtpsTexto", "aspas", {"A'1"}, "0020");
    caso("CriticaSerieCtpsTexto", "imprimivel", {"A0123"}, "0000");

    // Arguments are number and series. Both given, or both empty, pass; all zeros count as
    // missing, so one without the other gives 0213.
    caso("CriticaCtpsSerie", "serie sem numero", {"00000000", "00123"}, "0213");
    caso("CriticaCtpsSerie", "numero sem serie", {"12345678", "00000"}, "0213");
    caso("CriticaCtpsSerie", "nenhum", {"", ""}, "0000");
    caso("CriticaCtpsSerie", "ambos", {"12345678", "00123"}, "0000");

    // Arguments are series, nationality and CTPS number. With nationality 30 a leading letter
    // followed by digits passes, but a sign or a letter later on fails. Nationality 10 needs
    // digits only, and 20 with digits passes. An all-zero number skips the check.
    caso("CriticaSerieCtps", "estrangeiro letra e digitos", {"A1234", "30", "12345678"}, "0000");
    caso("CriticaSerieCtps", "estrangeiro sinal no inicio", {"-1234", "30", "12345678"}, "0213");
    caso("CriticaSerieCtps", "estrangeiro letra no meio", {"A12B4", "30", "12345678"}, "0213");
    caso("CriticaSerieCtps", "brasileiro com letra", {"A1234", "10", "12345678"}, "0213");
    caso("CriticaSerieCtps", "naturalizado digitos", {"01234", "20", "12345678"}, "0000");
    caso("CriticaSerieCtps", "sem numero nao confere", {"A1234", "10", "00000000"}, "0000");
}

// Birth dates are DDMMYYYY. Empty and zeros give 0170, seven characters 0040, and a nonexistent
// day 0175. Year 1900 is refused while 1901 passes.
void TstRegrasVinculo::dadosPessoais_data()
{
    colunas();
    caso("CriticaDataNascimento", "vazia", {""}, "0170");
    caso("CriticaDataNascimento", "zeros", {"00000000"}, "0170");
    caso("CriticaDataNascimento", "curta", {"1506199"}, "0040");
    caso("CriticaDataNascimento", "dia inexistente", {"31021990"}, "0175");
    caso("CriticaDataNascimento", "ano 1900", {"01011900"}, "0175");
    caso("CriticaDataNascimento", "ano 1901", {"01011901"}, "0000");

    // Age here is base year minus birth year, ignoring day and month: 2007 − 1999 = 8 gives 0172
    // even for a 31 December birth. Years 9 to 14 give 0176, 15 passes, a birth after the base
    // year gives 0174, and zeros skip the check.
    caso("CriticaIdadeAnoBase", "nasce depois do ano-base", {"01012008", "2007"}, "0174");
    caso("CriticaIdadeAnoBase", "8 anos", {"31121999", "2007"}, "0172");
    caso("CriticaIdadeAnoBase", "9 anos", {"01011998", "2007"}, "0176");
    caso("CriticaIdadeAnoBase", "14 anos", {"01011993", "2007"}, "0176");
    caso("CriticaIdadeAnoBase", "15 anos", {"01011992", "2007"}, "0000");
    caso("CriticaIdadeAnoBase", "zeros", {"00000000", "2007"}, "0000");

    // Two-digit code: empty and "00" are both treated as missing (0180), one digit gives 0040, and
    // a code absent from TB8NACIO gives 0181.
    caso("CriticaNacionalidade", "vazia", {""}, "0180");
    caso("CriticaNacionalidade", "zeros", {"00"}, "0180");
    caso("CriticaNacionalidade", "um digito", {"1"}, "0040");
    caso("CriticaNacionalidade", "fora da tabela", {"99"}, "0181");
    caso("CriticaNacionalidade", "na tabela", {"30"}, "0000");

    caso("CriticaAnoChegada", "curto", {"199"}, "0040");
    caso("CriticaAnoChegada", "quatro digitos", {"1990"}, "0000");

    // Arguments are arrival year and nationality. An empty arrival or a non-numeric nationality
    // skips the check. Nationalities 20 and 30 need an arrival year (0191), while 10 must not have
    // one (0190).
    caso("CriticaChegadaNacionalidade", "chegada vazia", {"", "30"}, "0000");
    caso("CriticaChegadaNacionalidade", "nacionalidade nao numerica", {"1990", "ab"}, "0000");
    caso("CriticaChegadaNacionalidade", "ambos zeros", {"0000", "00"}, "0000");
    caso("CriticaChegadaNacionalidade", "estrangeiro sem chegada", {"0000", "30"}, "0191");
    caso("CriticaChegadaNacionalidade", "naturalizado sem chegada", {"0000", "20"}, "0191");
    caso("CriticaChegadaNacionalidade", "brasileiro com chegada", {"1990", "10"}, "0190");
    caso("CriticaChegadaNacionalidade", "estrangeiro com chegada", {"1990", "30"}, "0000");

    // An arrival after the base year gives 0192 only for a non-Brazilian nationality; 10 and "00"
    // skip it.
    caso("CriticaChegadaAnoBase", "depois do ano-base", {"2008", "2007", "30"}, "0192");
    caso("CriticaChegadaAnoBase", "no ano-base", {"2007", "2007", "30"}, "0000");
    caso("CriticaChegadaAnoBase", "brasileiro", {"2008", "2007", "10"}, "0000");
    caso("CriticaChegadaAnoBase", "nacionalidade zeros", {"2008", "2007", "00"}, "0000");

    // An arrival year before the birth year gives 0193; the birth year itself is allowed.
    caso("CriticaChegadaNascimento", "antes de nascer", {"1989", "01011990", "30"}, "0193");
    caso("CriticaChegadaNascimento", "no ano do nascimento", {"1990", "01011990", "30"}, "0000");
    caso("CriticaChegadaNascimento", "brasileiro", {"1989", "01011990", "10"}, "0000");

    caso("CriticaInstrucao", "vazia", {""}, "0200");
    caso("CriticaInstrucao", "zeros", {"00"}, "0200");
    caso("CriticaInstrucao", "um digito", {"5"}, "0040");
    caso("CriticaInstrucao", "fora da tabela", {"99"}, "0201");
    caso("CriticaInstrucao", "na tabela", {"05"}, "0000");

    // Race is one character: a single blank gives 0480 and a code missing from TB8RACA gives 0481.
    caso("CriticaRacaCor", "vazia", {" "}, "0480");
    caso("CriticaRacaCor", "fora da tabela", {"7"}, "0481");
    caso("CriticaRacaCor", "na tabela", {"2"}, "0000");

    caso("CriticaSexo", "3", {"3"}, "3524");
    caso("CriticaSexo", "2", {"2"}, "0000");
    // These indicator rules answer 0001 for an unaccepted value, as the rows for "0" and empty
    // show.
    caso("CriticaIndicadorDeficiencia", "0", {"0"}, "0001");
    caso("CriticaIndicadorDeficiencia", "1", {"1"}, "0000");
    caso("CriticaIndicadorAlvara", "vazio", {""}, "0001");
    caso("CriticaIndicadorAlvara", "2", {"2"}, "0000");

    // Arguments are type, indicator and mode. In mode "1" the type is judged by value, not by
    // tbDefi: 6 with indicator 1 passes although tbDefi has no 6, while 7 or a letter fail. Type 0
    // is right only with indicator 2.
    caso("CriticaTipoDeficiencia", "estrito: letra", {"a", "1", "1"}, "3701");
    caso("CriticaTipoDeficiencia", "estrito: 7", {"7", "1", "1"}, "3701");
    caso("CriticaTipoDeficiencia", "estrito: 0 com deficiencia", {"0", "1", "1"}, "3701");
    caso("CriticaTipoDeficiencia", "estrito: tipo sem deficiencia", {"3", "2", "1"}, "3701");
    caso("CriticaTipoDeficiencia", "estrito: 6 com deficiencia", {"6", "1", "1"}, "0000");
    caso("CriticaTipoDeficiencia", "estrito: 0 sem deficiencia", {"0", "2", "1"}, "0000");
    // In mode "0" the type must be in tbDefi: 3 passes and 6 gives 3701. An empty indicator, or an
    // empty type with indicator 1, also fails.
    caso("CriticaTipoDeficiencia", "indicador vazio", {"1", "", "0"}, "3701");
    caso("CriticaTipoDeficiencia", "tipo vazio com deficiencia", {"", "1", "0"}, "3701");
    caso("CriticaTipoDeficiencia", "tipo sem deficiencia", {"3", "2", "0"}, "3701");
    caso("CriticaTipoDeficiencia", "tipo fora da tabela", {"6", "1", "0"}, "3701");
    caso("CriticaTipoDeficiencia", "tipo na tabela", {"3", "1", "0"}, "0000");
    caso("CriticaTipoDeficiencia", "0 sem deficiencia", {"0", "2", "0"}, "0000");

    // Arguments are permit indicator, birth date, link and base year. Without a permit (2), a
    // non-apprentice aged 2007 − 1995 = 12 gets the bare answer "1", while 2007 − 1991 = 16
    // passes. A permit (1) for age 16 or for link 55 gives 3531. An invalid indicator or an
    // unreadable date passes.
    caso("CriticaAlvara", "indicador invalido", {"0", "01011995", "10", "2007"}, "0000");
    caso("CriticaAlvara", "menor de 16 sem alvara", {"2", "01011995", "10", "2007"}, "1");
    caso("CriticaAlvara", "16 anos sem alvara", {"2", "01011991", "10", "2007"}, "0000");
    caso("CriticaAlvara", "aprendiz sem alvara", {"2", "01011995", "55", "2007"}, "0000");
    caso("CriticaAlvara", "alvara acima de 15", {"1", "01011991", "10", "2007"}, "3531");
    caso("CriticaAlvara", "alvara de aprendiz", {"1", "01011995", "55", "2007"}, "3531");
    caso("CriticaAlvara", "alvara de menor", {"1", "01011995", "10", "2007"}, "0000");
    caso("CriticaAlvara", "data ilegivel", {"1", "01/01/95", "10", "2007"}, "0000");
}

// Admission dates are DDMMYYYY. Empty and zeros give 0392, seven characters 0040, and a
// nonexistent day 0390.
void TstRegrasVinculo::contrato_data()
{
    colunas();
    caso("CriticaDataAdmissao", "vazia", {""}, "0392");
    caso("CriticaDataAdmissao", "zeros", {"00000000"}, "0392");
    caso("CriticaDataAdmissao", "curta", {"0101200"}, "0040");
    caso("CriticaDataAdmissao", "inexistente", {"32012007"}, "0390");
    caso("CriticaDataAdmissao", "valida", {"01012007"}, "0000");

    caso("CriticaAdmissaoAnoBase", "depois do ano-base", {"01012008", "2007"}, "0391");
    caso("CriticaAdmissaoAnoBase", "no ano-base", {"31122007", "2007"}, "0000");
    caso("CriticaAdmissaoAnoBase", "zeros", {"00000000", "2007"}, "0000");

    // Arguments are closing date then admission date. A closing date before the admission date
    // gives 0394; the same day passes and zeros skip.
    caso("CriticaAdmissaoEncerramento", "encerrado antes", {"31122006", "01012007"}, "0394");
    caso("CriticaAdmissaoEncerramento", "mesmo dia", {"01012007", "01012007"}, "0000");
    caso("CriticaAdmissaoEncerramento", "sem encerramento", {"00000000", "01012007"}, "0000");

    // Arguments are arrival year, admission date and nationality. Admission in a year before
    // arrival gives 0194 only for a non-Brazilian; a "0000" arrival skips the check.
    caso("CriticaAdmissaoChegada", "admitido antes de chegar", {"2008", "01012007", "30"}, "0194");
    caso("CriticaAdmissaoChegada", "chegou no ano", {"2007", "01012007", "30"}, "0000");
    caso("CriticaAdmissaoChegada", "brasileiro", {"2008", "01012007", "10"}, "0000");
    caso("CriticaAdmissaoChegada", "sem chegada", {"0000", "01012007", "30"}, "0000");

    // Age here counts full days, unlike the year-only rule: born 15061990, on 14062004 the age is
    // still 13 (0171) and on 15062004 it is 14 (passes). Under 9 gives 0173.
    caso("CriticaIdadeAdmissao", "13 anos na vespera", {"15061990", "14062004"}, "0171");
    caso("CriticaIdadeAdmissao", "14 anos no dia", {"15061990", "15062004"}, "0000");
    caso("CriticaIdadeAdmissao", "8 anos", {"15061996", "14062005"}, "0173");
    caso("CriticaIdadeAdmissao", "9 anos", {"15061996", "15062005"}, "0171");
    caso("CriticaIdadeAdmissao", "nascimento zeros", {"00000000", "15062005"}, "0000");

    // The admission type is a single character: "12" gives "X", while empty and "0" give 0221.
    caso("CriticaTipoAdmissao", "vazio", {""}, "0221");
    caso("CriticaTipoAdmissao", "zero", {"0"}, "0221");
    caso("CriticaTipoAdmissao", "longo", {"12"}, "X");
    caso("CriticaTipoAdmissao", "fora da tabela", {"9"}, "0220");
    caso("CriticaTipoAdmissao", "na tabela", {"1"}, "0000");

    caso("CriticaVinculo", "vazio", {""}, "0273");
    caso("CriticaVinculo", "zeros", {"00"}, "0273");
    caso("CriticaVinculo", "um digito", {"1"}, "0040");
    caso("CriticaVinculo", "fora da tabela", {"99"}, "0270");
    caso("CriticaVinculo", "na tabela", {"55"}, "0000");

    // Arguments are link, inscription type and an optional earlier result. Type 1 refuses link 15,
    // type 3 refuses 10 but accepts 55, and type 2 returns the earlier result or 0000 without one.
    caso("CriticaVinculoTipoInscricao", "vinculo zeros", {"00", "1"}, "0000");
    caso("CriticaVinculoTipoInscricao", "tipo vazio", {"10", ""}, "0000");
    caso("CriticaVinculoTipoInscricao", "vinculo de CEI em CNPJ", {"15", "1"}, "0271");
    caso("CriticaVinculoTipoInscricao", "vinculo de CNPJ", {"97", "1"}, "0000");
    caso("CriticaVinculoTipoInscricao", "vinculo de CNPJ em CEI", {"10", "3"}, "0271");
    caso("CriticaVinculoTipoInscricao", "aprendiz em CEI", {"55", "3"}, "0000");
    caso("CriticaVinculoTipoInscricao", "outro tipo guarda o anterior", {"10", "2", "0271"}, "0271");
    caso("CriticaVinculoTipoInscricao", "outro tipo sem anterior", {"10", "2"}, "0000");

    // With link 10, PIS numbers starting 109 to 119 give 0272, while 108 and 120 pass. Links 35
    // and 80, or an empty link, are exempt.
    caso("CriticaVinculoPis", "PIS 109", {"10", "10912345678"}, "0272");
    caso("CriticaVinculoPis", "PIS 119", {"10", "11912345678"}, "0272");
    caso("CriticaVinculoPis", "PIS 109 vinculo 35", {"35", "10912345678"}, "0000");
    caso("CriticaVinculoPis", "PIS 109 vinculo 80", {"80", "10912345678"}, "0000");
    caso("CriticaVinculoPis", "PIS 108", {"10", "10812345678"}, "0000");
    caso("CriticaVinculoPis", "PIS 120", {"10", "12012345678"}, "0000");
    caso("CriticaVinculoPis", "vinculo vazio", {"", "10912345678"}, "0000");

    // Link 10 with CNAE 8411600 gives 3507 and with legal nature 1031 gives 3519; link 30 or 97
    // lifts the respective check.
    caso("CriticaVinculoCnae", "administracao publica", {"10", "8411600"}, "3507");
    caso("CriticaVinculoCnae", "estatutario", {"30", "8411600"}, "0000");
    caso("CriticaVinculoCnae", "comercio", {"10", "4711301"}, "0000");
    caso("CriticaVinculoNatureza", "orgao publico", {"10", "1031"}, "3519");
    caso("CriticaVinculoNatureza", "orgao publico vinculo 97", {"97", "1031"}, "0000");
    caso("CriticaVinculoNatureza", "empresa", {"10", "2062"}, "0000");

    // Arguments are link, birth date, base year and deficiency type. Outside apprenticeship, 2007
    // − 1992 = 15 gives 3510 and 16 passes. Four characters or slashes give 0040, nine characters
    // "X", and an empty birth or link skips the check.
    caso("CriticaIdadeVinculo", "15 anos", {"10", "01011992", "2007", "0"}, "3510");
    caso("CriticaIdadeVinculo", "16 anos", {"10", "01011991", "2007", "0"}, "0000");
    caso("CriticaIdadeVinculo", "nascimento vazio", {"10", "", "2007", "0"}, "0000");
    caso("CriticaIdadeVinculo", "vinculo vazio", {"", "01011995", "2007", "0"}, "0000");
    caso("CriticaIdadeVinculo", "nascimento sem ano", {"10", "1506", "2007", "0"}, "0040");
    caso("CriticaIdadeVinculo", "nascimento com barras", {"10", "01/01/95", "2007", "0"}, "0040");
    caso("CriticaIdadeVinculo", "nascimento longo", {"10", "010119950", "2007", "0"}, "X");
    // For apprentices the ages 14 to 24 by year difference pass, 13 and 25 give 3502, and
    // deficiency type 3 lifts the upper limit. A four-character date passes here although slashes
    // still give 0040.
    caso("CriticaIdadeVinculo", "aprendiz com data ilegivel", {"55", "01/01/95", "2007", "0"}, "0040");
    caso("CriticaIdadeVinculo", "aprendiz com data curta", {"55", "0101", "2007", "0"}, "0000");
    caso("CriticaIdadeVinculo", "aprendiz 14 anos", {"55", "31121993", "2007", "0"}, "0000");
    caso("CriticaIdadeVinculo", "aprendiz 13 anos", {"55", "01011994", "2007", "0"}, "3502");
    caso("CriticaIdadeVinculo", "aprendiz 24 anos", {"55", "01011983", "2007", "0"}, "0000");
    caso("CriticaIdadeVinculo", "aprendiz 25 anos", {"55", "01011982", "2007", "0"}, "3502");
    caso("CriticaIdadeVinculo", "aprendiz com deficiencia", {"55", "01011982", "2007", "3"}, "0000");
    caso("CriticaIdadeVinculo", "aprendiz data zeros", {"55", "00000000", "2007", "0"}, "0000");

    // The contractual salary must be nine characters; five give 0040.
    caso("CriticaSalarioContratual", "curto", {"12345"}, "0040");
    caso("CriticaSalarioContratual", "nove digitos", {"000123456"}, "0000");

    caso("CriticaTipoSalario", "vazio", {""}, "0241");
    caso("CriticaTipoSalario", "zero", {"0"}, "0241");
    caso("CriticaTipoSalario", "letra", {"a"}, "0040");
    caso("CriticaTipoSalario", "fora da tabela", {"8"}, "0240");
    caso("CriticaTipoSalario", "na tabela", {"5"}, "0000");

    // Arguments are value, salary type and link. 000038000 is the lowest accepted value and
    // 005250000 the lowest value refused at the top (0231). Only type 1 with link 10 is checked;
    // type 5, link 30 and a non-numeric link pass.
    caso("CriticaSalarioMinimo", "zeros", {"000000000", "1", "10"}, "0000");
    caso("CriticaSalarioMinimo", "abaixo do minimo de dezembro", {"000037999", "1", "10"}, "0230");
    caso("CriticaSalarioMinimo", "no minimo", {"000038000", "1", "10"}, "0000");
    caso("CriticaSalarioMinimo", "abaixo do teto", {"005249999", "1", "10"}, "0000");
    caso("CriticaSalarioMinimo", "no teto", {"005250000", "1", "10"}, "0231");
    caso("CriticaSalarioMinimo", "salario horario", {"000037999", "5", "10"}, "0000");
    caso("CriticaSalarioMinimo", "estatutario", {"000037999", "1", "30"}, "0000");
    caso("CriticaSalarioMinimo", "vinculo nao numerico", {"000037999", "1", "1a"}, "0000");

    // Arguments are link then salary. A zero salary gives 0232 for links 10 and 90 but passes for
    // link 30; a short value gives 0040 first.
    caso("CriticaSalarioZero", "zero", {"10", "000000000"}, "0232");
    caso("CriticaSalarioZero", "curto", {"10", "123"}, "0040");
    caso("CriticaSalarioZero", "vinculo fora da lista", {"30", "000000000"}, "0000");
    caso("CriticaSalarioZero", "com salario", {"90", "000038000"}, "0000");

    // Two digits: empty and "00" give 0251, 45 gives 0250, and 44 is the largest accepted.
    caso("CriticaHorasSemanais", "vazias", {""}, "0251");
    caso("CriticaHorasSemanais", "um digito", {"4"}, "0040");
    caso("CriticaHorasSemanais", "00", {"00"}, "0251");
    caso("CriticaHorasSemanais", "45", {"45"}, "0250");
    caso("CriticaHorasSemanais", "44", {"44"}, "0000");

    // 111105 is refused with 3645 before any table lookup. Five characters give 0030, which is not
    // the 0040 used for length by most rules, and a letter gives 0040.
    caso("CriticaCbo", "cargo eletivo", {"111105"}, "3645");
    caso("CriticaCbo", "vazio", {""}, "0261");
    caso("CriticaCbo", "zeros", {"000000"}, "0261");
    caso("CriticaCbo", "cinco caracteres", {"12345"}, "0030");
    caso("CriticaCbo", "letra", {"12345a"}, "0040");
    caso("CriticaCbo", "fora da tabela", {"999999"}, "0260");
    caso("CriticaCbo", "na tabela", {"717020"}, "0000");

    // Arguments are instruction then CBO. The results follow the two flag columns filled in
    // initTestCase; instruction "00" or a CBO missing from the table skip the check.
    caso("CriticaCboInstrucao", "ocupacao de nivel superior", {"05", "223505"}, "3501");
    caso("CriticaCboInstrucao", "nivel superior atendido", {"09", "223505"}, "0000");
    caso("CriticaCboInstrucao", "analfabeto em ocupacao marcada", {"01", "514320"}, "3635");
    caso("CriticaCboInstrucao", "alfabetizado", {"05", "514320"}, "0000");
    caso("CriticaCboInstrucao", "instrucao zeros", {"00", "223505"}, "0000");
    caso("CriticaCboInstrucao", "ocupacao fora da tabela", {"05", "999999"}, "0000");

    // Municipality codes are seven digits and must be in TB8MUNIC.
    caso("CriticaMunicipioTrabalho", "curto", {"355030"}, "0040");
    caso("CriticaMunicipioTrabalho", "fora da tabela", {"9999999"}, "0090");
    caso("CriticaMunicipioTrabalho", "na tabela", {"3550308"}, "0000");
}

// A single-digit cause gives 3648 rather than 0040, three digits "X", and "00" passes. A code
// absent from TB8DESL gives 0280, the same answer as empty.
void TstRegrasVinculo::desligamento_data()
{
    colunas();
    caso("CriticaCausaDesligamento", "vazia", {""}, "0280");
    caso("CriticaCausaDesligamento", "um digito", {"1"}, "3648");
    caso("CriticaCausaDesligamento", "longa", {"111"}, "X");
    caso("CriticaCausaDesligamento", "zeros", {"00"}, "0000");
    caso("CriticaCausaDesligamento", "fora da tabela", {"99"}, "0280");
    caso("CriticaCausaDesligamento", "na tabela", {"11"}, "0000");

    // Dates here are DDMM with the base year supplying the year, so 2902 is invalid in 2007 and
    // valid in 2008. "0000" passes, and empty gives the same 0292 as an invalid date.
    caso("CriticaDataDesligamento", "vazia", {"", "2007"}, "0292");
    caso("CriticaDataDesligamento", "curta", {"315", "2007"}, "0040");
    caso("CriticaDataDesligamento", "zeros", {"0000", "2007"}, "0000");
    caso("CriticaDataDesligamento", "29 de fevereiro de 2007", {"2902", "2007"}, "0292");
    caso("CriticaDataDesligamento", "29 de fevereiro de 2008", {"2902", "2008"}, "0000");
    caso("CriticaDataDesligamento", "31 de dezembro", {"3112", "2007"}, "0000");

    // Arguments are date and cause. A non-numeric date skips the check. Cause 71 must not carry a
    // date (3512) while 80 passes without one. Cause 11 needs a date (0291), and a date without a
    // cause gives 0293.
    caso("CriticaDesligamentoCausa", "data nao numerica", {"ab", "11"}, "0000");
    caso("CriticaDesligamentoCausa", "causa sem data com data", {"1505", "71"}, "3512");
    caso("CriticaDesligamentoCausa", "causa sem data sem data", {"0000", "80"}, "0000");
    caso("CriticaDesligamentoCausa", "causa sem a data", {"0000", "11"}, "0291");
    caso("CriticaDesligamentoCausa", "causa e data", {"1505", "11"}, "0000");
    caso("CriticaDesligamentoCausa", "data sem causa", {"1505", "00"}, "0293");
    caso("CriticaDesligamentoCausa", "nenhuma", {"0000", "00"}, "0000");

    // Arguments are dismissal DDMM, admission DDMMYYYY and base year. The comparison applies only
    // when admission falls in the base year: 14/03 against 15/03 gives 0290. A short or zero
    // dismissal skips the check.
    caso("CriticaDesligamentoAntesAdmissaoMes", "dia anterior", {"1403", "15032007", "2007"}, "0290");
    caso("CriticaDesligamentoAntesAdmissaoMes", "mes anterior", {"2802", "15032007", "2007"}, "0290");
    caso("CriticaDesligamentoAntesAdmissaoMes", "mesmo dia", {"1503", "15032007", "2007"}, "0000");
    caso("CriticaDesligamentoAntesAdmissaoMes", "admitido antes do ano", {"1403", "15032006", "2007"}, "0000");
    caso("CriticaDesligamentoAntesAdmissaoMes", "sem desligamento", {"0000", "15032007", "2007"}, "0000");
    caso("CriticaDesligamentoAntesAdmissaoMes", "desligamento curto", {"140", "15032007", "2007"}, "0000");

    // A dismissal after a closing date in the same base year gives 3603, by day or by month; a
    // closing date in another year, or zeros, skips the check.
    caso("CriticaDesligamentoAposEncerramento", "dia seguinte", {"1606", "15062007", "2007"}, "3603");
    caso("CriticaDesligamentoAposEncerramento", "mes seguinte", {"0107", "15062007", "2007"}, "3603");
    caso("CriticaDesligamentoAposEncerramento", "mesmo dia", {"1506", "15062007", "2007"}, "0000");
    caso("CriticaDesligamentoAposEncerramento", "encerrado noutro ano", {"1606", "15062006", "2007"}, "0000");
    caso("CriticaDesligamentoAposEncerramento", "sem encerramento", {"1606", "00000000", "2007"}, "0000");

    // Arguments are closing indicator, closing year, cause and base year. Indicator 1 with closing
    // in the base year needs a cause other than "00" or empty.
    caso("CriticaCausaEncerramento", "encerrada sem causa", {"1", "2007", "00", "2007"}, "0281");
    caso("CriticaCausaEncerramento", "encerrada causa vazia", {"1", "2007", "", "2007"}, "0281");
    caso("CriticaCausaEncerramento", "encerrada com causa", {"1", "2007", "11", "2007"}, "0000");
    caso("CriticaCausaEncerramento", "nao encerrada", {"2", "2007", "00", "2007"}, "0000");
    caso("CriticaCausaEncerramento", "encerrada noutro ano", {"1", "2006", "00", "2007"}, "0000");

    // This rule accepts any text, as "abc" passing shows.
    caso("CriticaAvisoPrevio", "qualquer", {"abc"}, "0000");
    caso("CriticaValorAvisoPrevio", "vazio", {""}, "0335");
    caso("CriticaValorAvisoPrevio", "curto", {"12"}, "0040");
    caso("CriticaValorAvisoPrevio", "nove digitos", {"000000000"}, "0000");

    // Arguments are cause and value. Without a cause ("00" or empty) a nonzero value gives 3675,
    // whether written as digits or with a comma. "0,00", "00000000" and "0" all count as zero.
    caso("CriticaVerbaSemDesligamento", "com causa", {"11", "00012345"}, "0000");
    caso("CriticaVerbaSemDesligamento", "valor sem causa", {"00", "00012345"}, "3675");
    caso("CriticaVerbaSemDesligamento", "valor digitado sem causa", {"", "1,00"}, "3675");
    caso("CriticaVerbaSemDesligamento", "0,00 sem causa", {"00", "0,00"}, "0000");
    caso("CriticaVerbaSemDesligamento", "zeros sem causa", {"", "00000000"}, "0000");
    caso("CriticaVerbaSemDesligamento", "0 sem causa", {"", "0"}, "0000");

    // The rescission value must be eight characters and the count two; other lengths give 3648.
    caso("CriticaValorRescisorio", "curto", {"0001234"}, "3648");
    caso("CriticaValorRescisorio", "vazio", {""}, "3648");
    caso("CriticaValorRescisorio", "oito digitos", {"00012345"}, "0000");
    caso("CriticaQuantidadeCompetencias", "um digito", {"1"}, "3648");
    caso("CriticaQuantidadeCompetencias", "dois digitos", {"01"}, "0000");

    // Arguments are value then months. Months without a value give 3681 here, 3682 for
    // CriticaDissidio and 3683 for CriticaGratificacoes. A value without months gives 3680 in all
    // three, and "0,00", "0" or empty count as zero.
    caso("CriticaBancoHoras", "nenhum", {"00000000", "00"}, "0000");
    caso("CriticaBancoHoras", "meses sem valor", {"", "03"}, "3681");
    caso("CriticaBancoHoras", "valor sem meses", {"00012345", "00"}, "3680");
    caso("CriticaBancoHoras", "ambos", {"00012345", "03"}, "0000");
    caso("CriticaBancoHoras", "0,00 e 0", {"0,00", "0"}, "0000");
    caso("CriticaDissidio", "meses sem valor", {"00000000", "03"}, "3682");
    caso("CriticaDissidio", "valor sem meses", {"00012345", ""}, "3680");
    caso("CriticaGratificacoes", "meses sem valor", {"0,00", "03"}, "3683");
    caso("CriticaGratificacoes", "valor sem meses", {"00012345", "0"}, "3680");
}

// Leave reasons are two digits: "00" and 70 pass, while 15 and 80 give 3629.
void TstRegrasVinculo::afastamentos_data()
{
    colunas();
    caso("CriticaMotivoAfastamento", "um digito", {"1"}, "0040");
    caso("CriticaMotivoAfastamento", "zeros", {"00"}, "0000");
    caso("CriticaMotivoAfastamento", "fora da lista", {"15"}, "3629");
    caso("CriticaMotivoAfastamento", "80", {"80"}, "3629");
    caso("CriticaMotivoAfastamento", "70", {"70"}, "0000");

    // DDMM dates with the base year: 3104 gives 3630 and 3004 passes.
    caso("CriticaDataAfastamento", "curta", {"123", "2007"}, "0040");
    caso("CriticaDataAfastamento", "zeros", {"0000", "2007"}, "0000");
    caso("CriticaDataAfastamento", "31 de abril", {"3104", "2007"}, "3630");
    caso("CriticaDataAfastamento", "30 de abril", {"3004", "2007"}, "0000");

    // Arguments are date and reason. Only "0000" counts as a missing date; an empty date with a
    // reason passes.
    caso("CriticaAfastamentoMotivo", "motivo sem data", {"0000", "10"}, "3639");
    caso("CriticaAfastamentoMotivo", "data sem motivo", {"1503", "00"}, "3646");
    caso("CriticaAfastamentoMotivo", "ambos", {"1503", "10"}, "0000");
    caso("CriticaAfastamentoMotivo", "data vazia", {"", "10"}, "0000");

    // Arguments are start and end. An end before the start, by month or by day, gives 3633. A
    // one-day leave passes, and an end of "0000" skips the check.
    caso("CriticaPeriodoAfastamento", "fim no mes anterior", {"1504", "1403"}, "3633");
    caso("CriticaPeriodoAfastamento", "fim no dia anterior", {"1503", "1403"}, "3633");
    caso("CriticaPeriodoAfastamento", "um dia", {"1403", "1403"}, "0000");
    caso("CriticaPeriodoAfastamento", "sem fim", {"1403", "0000"}, "0000");

    // Arguments are leave start, admission date and base year. Only an admission within the base
    // year is checked; a start before it gives 3632.
    caso("CriticaAfastamentoAntesAdmissao", "mes anterior", {"1402", "15032007", "2007"}, "3632");
    caso("CriticaAfastamentoAntesAdmissao", "dia anterior", {"1403", "15032007", "2007"}, "3632");
    caso("CriticaAfastamentoAntesAdmissao", "dia da admissao", {"1503", "15032007", "2007"}, "0000");
    caso("CriticaAfastamentoAntesAdmissao", "admitido antes do ano", {"1402", "15032006", "2007"}, "0000");
    caso("CriticaAfastamentoAntesAdmissao", "sem data", {"0000", "15032007", "2007"}, "0000");

    // Arguments are leave start, dismissal and base year. A start after dismissal, by day or
    // month, gives 3631; the same day passes.
    caso("CriticaAfastamentoAposDesligamento", "dia seguinte", {"1604", "1504", "2007"}, "3631");
    caso("CriticaAfastamentoAposDesligamento", "mes seguinte", {"0105", "3004", "2007"}, "3631");
    caso("CriticaAfastamentoAposDesligamento", "mesmo dia", {"1504", "1504", "2007"}, "0000");
    caso("CriticaAfastamentoAposDesligamento", "sem desligamento", {"1604", "0000", "2007"}, "0000");

    // A start without an end gives 3643; neither given passes.
    caso("CriticaAfastamentoSemFim", "inicio sem fim", {"1503", ""}, "3643");
    caso("CriticaAfastamentoSemFim", "inicio e fim", {"1503", "2003"}, "0000");
    caso("CriticaAfastamentoSemFim", "nenhum", {"", ""}, "0000");

    // The last entry is the day count, and "000" or empty count as none. A reason other than "00"
    // in the first or third slot then gives 3644.
    caso("CriticaDiasAfastamento", "primeiro motivo sem dias", {"10", "", "", "000"}, "3644");
    caso("CriticaDiasAfastamento", "terceiro motivo sem dias", {"00", "", "20", ""}, "3644");
    caso("CriticaDiasAfastamento", "sem motivo", {"00", "", "00", ""}, "0000");
    caso("CriticaDiasAfastamento", "motivo e dias", {"10", "", "", "030"}, "0000");

    // Three digits up to 365; 366 gives 3640 and a short value 0040.
    caso("CriticaQuantidadeDiasAfastamento", "curta", {"30"}, "0040");
    caso("CriticaQuantidadeDiasAfastamento", "zeros", {"000"}, "0000");
    caso("CriticaQuantidadeDiasAfastamento", "365", {"365"}, "0000");
    caso("CriticaQuantidadeDiasAfastamento", "366", {"366"}, "3640");
}

// The advance month is two digits: "00" to 12 pass, while empty, 13 and 99 give 0322.
void TstRegrasVinculo::decimoTerceiro_data()
{
    colunas();
    caso("CriticaMesAdiantamento13", "vazio", {""}, "0322");
    caso("CriticaMesAdiantamento13", "um digito", {"1"}, "0040");
    caso("CriticaMesAdiantamento13", "zeros", {"00"}, "0000");
    caso("CriticaMesAdiantamento13", "12", {"12"}, "0000");
    caso("CriticaMesAdiantamento13", "13", {"13"}, "0322");
    caso("CriticaMesAdiantamento13", "99", {"99"}, "0322");

    caso("CriticaValorAdiantamento13", "vazio", {""}, "0333");
    caso("CriticaValorAdiantamento13", "curto", {"1"}, "0040");
    caso("CriticaValorAdiantamento13", "nove digitos", {"000012345"}, "0000");
    // Unlike the advance month, the final-instalment month accepts 99 but still refuses 13.
    caso("CriticaMesParcelaFinal13Valida", "vazio", {""}, "0322");
    caso("CriticaMesParcelaFinal13Valida", "longo", {"123"}, "X");
    caso("CriticaMesParcelaFinal13Valida", "zeros", {"00"}, "0000");
    caso("CriticaMesParcelaFinal13Valida", "99", {"99"}, "0000");
    caso("CriticaMesParcelaFinal13Valida", "13", {"13"}, "0322");
    caso("CriticaValorParcelaFinal13", "vazio", {""}, "0334");
    caso("CriticaValorParcelaFinal13", "nove digitos", {"000012345"}, "0000");

    // Arguments are month then value; an empty month or value skips the check. 004500000 in April
    // gives 0332 but passes in May, where the top is 005250000, so the limit depends on the month.
    caso("CriticaAdiantamento13", "mes vazio", {"", "000012345"}, "0000");
    caso("CriticaAdiantamento13", "valor vazio", {"11", ""}, "0000");
    caso("CriticaAdiantamento13", "ambos zero", {"00", "000000000"}, "0000");
    caso("CriticaAdiantamento13", "valor sem mes", {"00", "000012345"}, "0324");
    caso("CriticaAdiantamento13", "mes sem valor", {"11", "000000000"}, "0330");
    caso("CriticaAdiantamento13", "teto de abril", {"04", "004500000"}, "0332");
    caso("CriticaAdiantamento13", "abaixo do teto de abril", {"04", "004499999"}, "0000");
    caso("CriticaAdiantamento13", "teto de abril em maio", {"05", "004500000"}, "0000");
    caso("CriticaAdiantamento13", "teto de maio", {"05", "005250000"}, "0332");
    // Month 99 is held to the same top as May onward (005250000 gives 0332).
    caso("CriticaParcelaFinal13", "valor sem mes", {"00", "000012345"}, "0325");
    caso("CriticaParcelaFinal13", "mes sem valor", {"12", "000000000"}, "0331");
    caso("CriticaParcelaFinal13", "teto em 99", {"99", "005250000"}, "0332");
    caso("CriticaParcelaFinal13", "dezembro", {"12", "000123456"}, "0000");

    // Arguments are advance month then final month. The final month must come after the advance
    // (same month gives 0323), and 99 with an advance gives 0326. "00" in either skips the check.
    caso("CriticaMesParcelaFinal13", "sem adiantamento", {"00", "05"}, "0000");
    caso("CriticaMesParcelaFinal13", "final antes", {"05", "04"}, "0323");
    caso("CriticaMesParcelaFinal13", "final no mesmo mes", {"05", "05"}, "0323");
    caso("CriticaMesParcelaFinal13", "final 99", {"05", "99"}, "0326");
    caso("CriticaMesParcelaFinal13", "final depois", {"05", "12"}, "0000");
    caso("CriticaMesParcelaFinal13", "sem final", {"05", "00"}, "0000");

    // Arguments are month, admission date and base year; a month before the admission month gives
    // 0320 only when admission falls in the base year. The Alt rule gives the same answers on its
    // rows.
    caso("CriticaMes13AntesAdmissao", "antes da admissao", {"03", "15042007", "2007"}, "0320");
    caso("CriticaMes13AntesAdmissao", "mes da admissao", {"04", "15042007", "2007"}, "0000");
    caso("CriticaMes13AntesAdmissao", "admitido antes do ano", {"03", "15042006", "2007"}, "0000");
    caso("CriticaMes13AntesAdmissao", "mes zeros", {"00", "15042007", "2007"}, "0000");
    caso("CriticaMes13AntesAdmissaoAlt", "antes da admissao", {"03", "15042007", "2007"}, "0320");
    caso("CriticaMes13AntesAdmissaoAlt", "depois da admissao", {"12", "15042007", "2007"}, "0000");

    // Arguments are month and dismissal DDMM. A month after the dismissal month gives 0321, while
    // the final instalment's 99 is not compared.
    caso("CriticaMes13AposDesligamento", "depois", {"11", "1510"}, "0321");
    caso("CriticaMes13AposDesligamento", "mesmo mes", {"10", "1510"}, "0000");
    caso("CriticaMes13AposDesligamento", "sem desligamento", {"11", "0000"}, "0000");
    caso("CriticaParcelaFinal13AposDesligamento", "depois", {"12", "1510"}, "0321");
    caso("CriticaParcelaFinal13AposDesligamento", "99", {"99", "1510"}, "0000");
}

void TstRegrasVinculo::remuneracaoMensal_data()
{
    // Every CriticaRemuneracaoMensal row gets base year 2007 appended as the eighth argument.
    colunas();
    // value, month, salary type, link type, legal nature, dismissal, admission, base year
    const auto mensal = [](const char *d, const char *valor, const char *mes, const char *tipo,
                           const char *vinculo, const char *natureza, const char *desligamento,
                           const char *admissao, const char *esperado) {
        caso("CriticaRemuneracaoMensal", d, {valor, mes, tipo, vinculo, natureza, desligamento, admissao, "2007"},
             esperado);
    };
    // Empty gives 0315, short 0040, and zeros pass. A non-numeric link or link 30 skips the check.
    // The top is 005250000 in May and 004500000 in April, so 004500000 in April gives 0313.
    mensal("vazio", "", "5", "1", "10", "2062", "0000", "01012006", "0315");
    mensal("curto", "123", "5", "1", "10", "2062", "0000", "01012006", "0040");
    mensal("zeros", "000000000", "5", "1", "10", "2062", "0000", "01012006", "0000");
    mensal("vinculo nao numerico", "000010000", "5", "1", "1a", "2062", "0000", "01012006", "0000");
    mensal("estatutario", "000010000", "5", "1", "30", "2062", "0000", "01012006", "0000");
    mensal("horista no teto de maio", "005250000", "5", "5", "10", "2062", "0000", "01012006", "0313");
    mensal("horista no teto de abril", "004500000", "4", "5", "10", "2062", "0000", "01012006", "0313");
    mensal("horista abaixo do teto", "004499999", "4", "5", "10", "2062", "0000", "01012006", "0000");
    // 000037999 is below the May minimum (0312) but passes in April, so the minimum rises between
    // the two months. Legal nature 1040 is exempt.
    mensal("mensal abaixo do minimo de maio", "000037999", "5", "1", "10", "2062", "0000", "01012006", "0312");
    mensal("mensal acima do minimo de abril", "000037999", "4", "1", "10", "2062", "0000", "01012006", "0000");
    mensal("mensal de orgao 1040", "000037999", "5", "1", "10", "1040", "0000", "01012006", "0000");
    mensal("mensal no teto", "005250000", "5", "1", "10", "2062", "0000", "01012006", "0313");
    // The dismissal month (1505 in month 5) skips the minimum check.
    mensal("mes do desligamento", "000010000", "5", "1", "10", "2062", "1505", "01012006", "0000");
    // With admission in the base year, the admission month skips the minimum but keeps the top
    // (005250000 still gives 0313). The next full month is checked again.
    mensal("admitido no ano, mes da admissao", "000010000", "3", "1", "10", "2062", "0000", "10032007", "0000");
    mensal("admitido no ano, teto no mes da admissao", "005250000", "3", "1", "10", "2062", "0000", "10032007",
           "0313");
    mensal("admitido no ano, mes cheio", "000010000", "4", "1", "10", "2062", "0000", "10032007", "0312");
    mensal("admitido no ano, mes do desligamento", "000010000", "6", "1", "10", "2062", "1006", "10032007",
           "0000");

    // value, month, salary type, admission, dismissal, link type, six leave dates, salary
    const auto abaixo = [](const char *d, const char *valor, const char *mes, const char *tipo,
                           const char *admissao, const char *desligamento, const char *vinculo,
                           const QStringList &afastamentos, const char *salario, const char *esperado) {
        // Builds the thirteen arguments: six fixed fields, the six leave dates, then the
        // contractual salary.
        caso("CriticaRemuneracaoAbaixoContratual", d,
             QStringList{valor, mes, tipo, admissao, desligamento, vinculo} + afastamentos + QStringList{salario},
             esperado);
    };
    // Threshold at 70% of the salary: 000070000 of 000100000 passes and 000069999 gives 3728. A
    // zero value, an empty salary, type 5, an unreadable dismissal or link 35 skip the check.
    abaixo("abaixo de 70%", "000069999", "5", "1", "01012006", "0000", "10", semAfastamentos, "000100000", "3728");
    abaixo("em 70%", "000070000", "5", "1", "01012006", "0000", "10", semAfastamentos, "000100000", "0000");
    abaixo("valor zero", "000000000", "5", "1", "01012006", "0000", "10", semAfastamentos, "000100000", "0000");
    abaixo("sem salario contratual", "000069999", "5", "1", "01012006", "0000", "10", semAfastamentos, "",
           "0000");
    abaixo("salario horario", "000069999", "5", "5", "01012006", "0000", "10", semAfastamentos, "000100000",
           "0000");
    abaixo("desligamento ilegivel", "000069999", "5", "1", "01012006", "ab", "10", semAfastamentos, "000100000",
           "0000");
    abaixo("estatutario", "000069999", "5", "1", "01012006", "0000", "35", semAfastamentos, "000100000", "0000");
    // A leave that starts or ends in month 5, in any of the three periods, exempts the month;
    // leave only in April does not.
    abaixo("inicio do primeiro afastamento", "000069999", "5", "1", "01012006", "0000", "10",
           {"1005", "2006", "0000", "0000", "0000", "0000"}, "000100000", "0000");
    abaixo("fim do segundo afastamento", "000069999", "5", "1", "01012006", "0000", "10",
           {"1003", "2003", "0104", "2005", "0000", "0000"}, "000100000", "0000");
    abaixo("inicio do terceiro afastamento", "000069999", "5", "1", "01012006", "0000", "10",
           {"0000", "0000", "0000", "0000", "0105", "3006"}, "000100000", "0000");
    abaixo("afastamento noutro mes", "000069999", "5", "1", "01012006", "0000", "10",
           {"0000", "0000", "0000", "0000", "0104", "3004"}, "000100000", "3728");
    // Admission on day 10 of the checked month exempts it, while admission on day 5 does not, and
    // the following month is checked either way.
    abaixo("admitido no mes depois do dia 5", "000069999", "5", "1", "10052007", "0000", "10", semAfastamentos,
           "000100000", "0000");
    abaixo("admitido no mes ate o dia 5", "000069999", "5", "1", "05052007", "0000", "10", semAfastamentos,
           "000100000", "3728");
    abaixo("admitido no ano, mes seguinte", "000069999", "6", "1", "10052007", "0000", "10", semAfastamentos,
           "000100000", "3728");

    // first leave reason, start, end, admission, cause, dismissal, total in cents [, base year]
    caso("CriticaSemRemuneracao", "nada explica", {"", "0000", "0000", "01012006", "00", "0000", "0"}, "1674");
    // Arguments are reason, start, end, admission, cause, dismissal, total and an optional base
    // year. Any nonzero total passes.
    caso("CriticaSemRemuneracao", "houve pagamento", {"", "0000", "0000", "01012006", "00", "0000", "100"}, "0000");
    // Leave ending on the dismissal day, leave over the whole year, or leave from admission in the
    // base year explain the zero total.
    caso("CriticaSemRemuneracao", "desligado no fim do afastamento",
         {"10", "0101", "1506", "01012006", "11", "1506", "0"}, "0000");
    caso("CriticaSemRemuneracao", "afastado o ano todo", {"10", "0101", "3112", "01012006", "00", "0000", "0"},
         "0000");
    caso("CriticaSemRemuneracao", "afastado desde a admissao", {"10", "1503", "3112", "15032007", "00", "0000", "0"},
         "0000");
    // Without the eighth argument, an admission in 2006 is not treated as the base year, so leave
    // from 15/03 does not explain the zero; passing "2006" does.
    caso("CriticaSemRemuneracao", "afastado desde a admissao noutro ano",
         {"10", "1503", "3112", "15032006", "00", "0000", "0"}, "1674");
    caso("CriticaSemRemuneracao", "afastado desde a admissao no ano-base dado",
         {"10", "1503", "3112", "15032006", "00", "0000", "0", "2006"}, "0000");
    // Cause 60 explains the zero on its own, cause 11 with a May dismissal does not, and a
    // dismissal in January does.
    caso("CriticaSemRemuneracao", "causa 60", {"", "0000", "0000", "01012006", "60", "1005", "0"}, "0000");
    caso("CriticaSemRemuneracao", "causa 11", {"", "0000", "0000", "01012006", "11", "1005", "0"}, "1674");
    caso("CriticaSemRemuneracao", "desligado em janeiro", {"", "0000", "0000", "01012006", "11", "2001", "0"},
         "0000");

    // Arguments are value, month and the previous month's value. Month 1, an empty previous value,
    // or both zero give no complaint.
    caso("CriticaValorDezVezes", "dez vezes", {"000100000", "2", "000010000"}, "0314");
    caso("CriticaValorDezVezes", "janeiro", {"000100000", "1", "000010000"}, "0000");
    caso("CriticaValorDezVezes", "anterior vazio", {"000100000", "2", ""}, "0000");
    caso("CriticaValorDezVezes", "quase dez vezes", {"000100001", "2", "000010000"}, "0000");
    caso("CriticaValorDezVezes", "ambos zero", {"000000000", "2", "000000000"}, "0000");

    // Arguments are month, link, birth, deficiency and base year. Born 15061983, the apprentice
    // turns 25 in June 2007: month 7 gives 3503 and month 6 passes. Born 15061993 turns 14 in
    // June: month 5 gives 3503. Deficiency "2" or link 10 skip the check.
    caso("CriticaAprendizMes", "faz 25 antes do mes", {"7", "55", "15061983", "0", "2007"}, "3503");
    caso("CriticaAprendizMes", "faz 25 no mes", {"6", "55", "15061983", "", "2007"}, "0000");
    caso("CriticaAprendizMes", "ainda com 13", {"5", "55", "15061993", "0", "2007"}, "3503");
    caso("CriticaAprendizMes", "faz 14 no mes", {"6", "55", "15061993", "0", "2007"}, "0000");
    caso("CriticaAprendizMes", "com deficiencia", {"7", "55", "15061983", "2", "2007"}, "0000");
    caso("CriticaAprendizMes", "nao aprendiz", {"7", "10", "15061983", "0", "2007"}, "0000");

    // Arguments are month, admission and base year: February against a March 2007 admission gives
    // 0310. For dismissal, a month after it gives 0311.
    caso("CriticaMesAntesAdmissao", "antes", {"2", "15032007", "2007"}, "0310");
    caso("CriticaMesAntesAdmissao", "mes da admissao", {"3", "15032007", "2007"}, "0000");
    caso("CriticaMesAntesAdmissao", "admitido antes do ano", {"2", "15032006", "2007"}, "0000");
    caso("CriticaMesAposDesligamento", "depois", {"7", "1506"}, "0311");
    caso("CriticaMesAposDesligamento", "mes do desligamento", {"6", "1506"}, "0000");
}

void TstRegrasVinculo::horas_data()
{
    colunas();
    // Worked hours must be digits: empty or a letter gives 0030. The limit rule accepts up to 080
    // and gives 3698 for 081.
    caso("CriticaHorasTrabalhadas", "vazias", {""}, "0030");
    caso("CriticaHorasTrabalhadas", "letra", {"8a"}, "0030");
    caso("CriticaHorasTrabalhadas", "digitos", {"080"}, "0000");
    caso("CriticaLimiteHorasTrabalhadas", "81", {"081"}, "3698");
    caso("CriticaLimiteHorasTrabalhadas", "80", {"080"}, "0000");

    // Arguments are hours, dismissal month, admission MMYYYY and month. Hours before an admission
    // in the base year, or after the dismissal month, give 3677. Zero hours or an admission in an
    // earlier year pass.
    caso("CriticaHorasForaPeriodo", "antes da admissao", {"040", "00", "032007", "2"}, "3677");
    caso("CriticaHorasForaPeriodo", "mes da admissao", {"040", "00", "032007", "3"}, "0000");
    caso("CriticaHorasForaPeriodo", "sem horas", {"000", "00", "032007", "2"}, "0000");
    caso("CriticaHorasForaPeriodo", "admitido antes do ano", {"040", "00", "032006", "2"}, "0000");
    caso("CriticaHorasForaPeriodo", "depois do desligamento", {"040", "06", "000000", "7"}, "3677");
    caso("CriticaHorasForaPeriodo", "mes do desligamento", {"040", "06", "", "6"}, "0000");

    // Arguments are hours and value. Hours with a zero value give 3677. The value must be nine
    // digits, so empty or "123,45" give 0040.
    caso("CriticaHorasSemRemuneracao", "horas sem valor", {"040", "000000000"}, "3677");
    caso("CriticaHorasSemRemuneracao", "nenhum", {"000", "000000000"}, "0000");
    caso("CriticaHorasSemRemuneracao", "horas e valor", {"040", "000012345"}, "0000");
    caso("CriticaHorasSemRemuneracao", "valor vazio", {"040", ""}, "0040");
    caso("CriticaHorasSemRemuneracao", "valor com virgula", {"040", "123,45"}, "0040");

    // entry, length of the hours, month, dismissal month, admission mmyyyy
    caso("CriticaMesInformado", "nada digitado", {"", "0", "2", "0", "032007"}, "0000");
    // Admission 032007 makes month 2 too early (3711), and dismissal month 6 makes month 7 too
    // late (3710). An empty entry with length 0 passes even in month 2, while with length 3 it
    // gives 3677.
    caso("CriticaMesInformado", "antes da admissao", {"12345", "3", "2", "0", "032007"}, "3711");
    caso("CriticaMesInformado", "horas sem valor", {"", "3", "4", "0", "032007"}, "3677");
    caso("CriticaMesInformado", "horas e valor", {"12345", "3", "4", "0", "032007"}, "0000");
    caso("CriticaMesInformado", "depois do desligamento", {"12345", "3", "7", "6", "032007"}, "3710");
    caso("CriticaMesInformado", "mes do desligamento", {"12345", "3", "6", "6", "032007"}, "0000");
}

// The rule takes the name by reference and trims it in place, so the caller's string loses its
// outer spaces while the result stays 0000.
void TstRegrasVinculo::nomeEmpregadoDevolveNomeAparado()
{
    QString nome = QStringLiteral("  MARIA DA SILVA  ");
    QCOMPARE(CriticaNomeEmpregado(nome, QString()), QStringLiteral("0000"));
    QCOMPARE(nome, QStringLiteral("MARIA DA SILVA"));
}

// atual() hands back the shared reference tables. A successful municipality check makes that row
// the current one. A failed lookup (0090) leaves the previous current row, so the second
// comparison still expects RIO DE JANEIRO.
void TstRegrasVinculo::municipioDeTrabalhoPassaASerOAtual()
{
    TabelasReferencia &t = TabelasReferencia::atual();
    QCOMPARE(CriticaMunicipioTrabalho(QStringLiteral("3304557")), QStringLiteral("0000"));
    QVERIFY(t.municipioAtual());
    QCOMPARE(t.municipioAtual()->nome, QStringLiteral("RIO DE JANEIRO"));
    QCOMPARE(CriticaMunicipioTrabalho(QStringLiteral("9999999")), QStringLiteral("0090"));
    QCOMPARE(t.municipioAtual()->nome, QStringLiteral("RIO DE JANEIRO"));
}

// Rules never throw and always answer with a code, whatever the texts.
void TstRegrasVinculo::todaRegraRespondeAEntradasQuaisquer()
{
    // The pattern covers the three answer forms used in the data rows: four digits, "X", or the
    // bare "1".
    static const QRegularExpression codigo(QStringLiteral("^([0-9]{4}|X|1)$"));
    // Every rule from acrescentaRegrasVinculo must also be reachable by name through regraExposta,
    // so this list and the catalogue agree.
    std::vector<RegraExposta> regras;
    acrescentaRegrasVinculo(regras);
    for (const RegraExposta &r : regras) {
        QVERIFY(regraExposta(r.nome));
        // Inputs cover empty, blanks, zero, a letter, twenty digits, a negative and a comma
        // decimal.
        for (const char *valor : {"", "   ", "0", "x", "99999999999999999999", "-1", "1,5"}) {
            // The optional inputs keep their defaults (a previous result comes back as given).
            const QString c = r.chama(QStringList(r.minimo, QString::fromLatin1(valor)));
            QVERIFY2(codigo.match(c).hasMatch(), qPrintable(r.nome + QStringLiteral(" -> ") + c));
        }
    }
}

// Runs without a GUI application object. The moc include is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_GUILESS_MAIN(TstRegrasVinculo)
#include "tst_regras_vinculo.moc"
