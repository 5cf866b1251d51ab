// Import of staged establishments and links into the declaration tables: the
// merge cases, the summary rows of TE8Imp and the message numbering. The
// staging tables are filled directly here; the command-line tests go through
// a real file.
#include "Apoio.h"
#include "data/BancoDados.h"
#include "data/TabelasTrabalho.h"
#include "entry/TravaEstabelecimento.h"
#include "import/ugImportacao.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace kova;

namespace {

// The four inscriptions are used throughout. kCeiA and kCeiB begin with "00", and
// estabelecimento() below keys the registration type on that prefix. kCnpjA and kCnpjB do not
// begin with "00".
const QString kCnpjA = QStringLiteral("11222333000181");
const QString kCnpjB = QStringLiteral("11444777000161");
const QString kCeiA = QStringLiteral("00123456789010");
const QString kCeiB = QStringLiteral("00987654321090");
const QString kZeros14 = QStringLiteral("00000000000000");
// kAlvo is the target year of every import here, and the SQL literals '2007' in the queries below
// must match it.
constexpr int kAlvo = 2007;

// Builds a named-parameter INSERT from the map, so every key must be a column of `tabela`. Names
// and placeholders come from the same key-ordered walk of the QVariantMap, so they stay aligned.
// For example, {"A":1,"B":2} gives INSERT INTO t (A,B) VALUES (:A,:B).
void insere(QSqlDatabase db, const QString &tabela, const QVariantMap &campos)
{
    QStringList nomes, marcas;
    for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
        nomes << it.key();
        marcas << QLatin1Char(':') + it.key();
    }
    executaNomeado(db, QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + nomes.join(QLatin1Char(','))
                           + QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                   campos);
}

// Returns a complete establishment row with every value as a string. The type is "3" when the
// number starts with "00" and "1" otherwise. The name is "EMPRESA " plus the prefix, so tests can
// tell which row's name survived a merge. The union CNPJ is zeroed and the centralising one is
// kCnpjB, which mesmoArquivoDuasVezes checks after the copy.
QVariantMap estabelecimento(int ano, const QString &cgc, const QString &prefixo, const QString &negativa = QStringLiteral("0"),
                            const QString &vinculado = kZeros14)
{
    return {{QStringLiteral("AnBase"), QString::number(ano)},
            {QStringLiteral("CoCgcCeiEstabelecimento"), cgc},
            {QStringLiteral("NuPrefixoEstabelecimento"), prefixo},
            {QStringLiteral("CoCgcVinculado"), vinculado},
            {QStringLiteral("InInscrEstabelecimento"), cgc.startsWith(QLatin1String("00")) ? QStringLiteral("3") : QStringLiteral("1")},
            {QStringLiteral("InKovaNegEstabelecimento"), negativa},
            {QStringLiteral("NoRazaoEstabelecimento"), QString(QStringLiteral("EMPRESA ") + prefixo)},
            {QStringLiteral("NuVinculosEstabelecimento"), QStringLiteral("000000")},
            {QStringLiteral("NuSequencialRegistro"), QStringLiteral("000002")},
            {QStringLiteral("CoCNPJSindical"), kZeros14},
            {QStringLiteral("CoCNPJCentralizada"), kCnpjB}};
}

// Returns link number `n`. The PIS is "1000000000" followed by n, and the sequential record is n +
// 2 padded to six digits, so n = 1 gives "10000000001" and "000003". A dismissal date is filled in
// only when the cause is not "00".
QVariantMap vinculo(int ano, const QString &cgc, const QString &prefixo, int n, const QString &causa = QStringLiteral("00"))
{
    return {{QStringLiteral("AnBase"), QString::number(ano)},
            {QStringLiteral("CoCgcCeiEstabelecimento"), cgc},
            {QStringLiteral("NuPrefixoEstabelecimento"), prefixo},
            {QStringLiteral("CoPisPasepEmpregado"), QString(QStringLiteral("1000000000") + QString::number(n))},
            {QStringLiteral("DaAdmissaoEmpregado"), QStringLiteral("01022003")},
            {QStringLiteral("NoEmpregado"), QString(QStringLiteral("EMPREGADO ") + QString::number(n))},
            {QStringLiteral("NuSequencialRegistro"), QStringLiteral("%1").arg(n + 2, 6, 10, QLatin1Char('0'))},
            {QStringLiteral("CoCausaDesligamento"), causa},
            {QStringLiteral("DaDesligamentoEmpregado"), causa == QLatin1String("00") ? QString() : QStringLiteral("1503")},
            {QStringLiteral("QtDiasAfas"), QStringLiteral("   ")},
            {QStringLiteral("CoDeficienteFisico"), QStringLiteral("1")},
            {QStringLiteral("CoCNPJPrimAssociativa"), kZeros14},
            {QStringLiteral("CoCNPJSindical"), kCnpjA},
            {QStringLiteral("HoTrabalhadasJaneiro"), QStringLiteral("176")},
            {QStringLiteral("HoTrabalhadasDezembro"), QStringLiteral("160")},
            {QStringLiteral("VaJaneiroEmpregado"), QStringLiteral("000123456")}};
}

// A staged file: establishments, each with its links (negative when it has none and `negativa`).
struct Arquivo {
    // Default year of the staged rows. The previous-year tests set it before calling estab,
    // because estab stamps the year into each row as it is added.
    int ano = kAlvo;
    QList<QVariantMap> estabelecimentos, vinculos;

    // Appends one establishment and `links` links to it. With zero links the establishment is
    // marked negative ("1"). The declared count is padded, so 3 becomes "000003". Causes are taken
    // by position, and any link beyond `causas` gets "00". The method returns *this so calls can
    // be chained.
    Arquivo &estab(const QString &cgc, const QString &prefixo, int links, const QStringList &causas = {},
                   const QString &vinculado = kZeros14)
    {
        QVariantMap e = estabelecimento(ano, cgc, prefixo, links == 0 ? QStringLiteral("1") : QStringLiteral("0"), vinculado);
        e[QStringLiteral("NuVinculosEstabelecimento")] = QStringLiteral("%1").arg(links, 6, 10, QLatin1Char('0'));
        estabelecimentos << e;
        for (int i = 0; i < links; ++i)
            vinculos << vinculo(ano, cgc, prefixo, i, causas.value(i, QStringLiteral("00")));
        return *this;
    }

    // Sets up the staging tables Te8emp and Te8vinc through CopiaEstrutura from BD8Emp and
    // BD8Vinc, then fills them. mesmoArquivoDuasVezes calls it twice on one database and still
    // sees three links declared, so rows staged by an earlier call do not accumulate.
    void prepara(QSqlDatabase db) const
    {
        CopiaEstrutura(db, QStringLiteral("BD8Emp"), QStringLiteral("Te8emp"), true);
        CopiaEstrutura(db, QStringLiteral("BD8Vinc"), QStringLiteral("Te8vinc"), true);
        for (const QVariantMap &e : estabelecimentos) insere(db, QStringLiteral("Te8emp"), e);
        for (const QVariantMap &v : vinculos) insere(db, QStringLiteral("Te8vinc"), v);
    }
};

// The order used here is staging, then construction with source year and target year, then
// Seleciona, then Importa, then resumo. An empty list means Importa returned false;
// outraEstacaoImpedeImportacao relies on that to detect a refusal.
QList<ResumoImportacao> importa(QSqlDatabase db, const Arquivo &arq, const QList<EstabelecimentoEscolhido> &escolhidos)
{
    arq.prepara(db);
    TImportacao imp(db, arq.ano, kAlvo);
    imp.Seleciona(escolhidos);
    if (!imp.Importa()) return {};   // refused: another desk holds an establishment
    return imp.resumo();
}

// Reads one value and converts it to int, so a NULL or empty result counts as 0.
int conta(QSqlDatabase db, const QString &sql, Parametros p = {}) { return valorUnico(db, sql, p).toInt(); }

// Counts the stored links of one establishment in the target year only.
int vinculosNaBase(QSqlDatabase db, const QString &cgc, const QString &prefixo)
{
    return conta(db, QStringLiteral("SELECT count(*) FROM BD8Vinc WHERE AnBase = '2007' AND CoCgcCeiEstabelecimento = ? "
                                    "AND NuPrefixoEstabelecimento = ?"),
                 {cgc, prefixo});
}

}  // namespace

// Each slot is an independent test, and the slots that touch a database build their own
// teste::ProgramaTeste for it.
class TstImportacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sequenciaDePrefixos_data();
    void sequenciaDePrefixos();
    void mesmoArquivoDuasVezes();
    void duplicadosNoProprioArquivo();
    void outroCeiVinculadoRecebePrefixoNovo_data();
    void outroCeiVinculadoRecebePrefixoNovo();
    void estabelecimentoExistente_data();
    void estabelecimentoExistente();
    void regrasRecusamEstabelecimento_data();
    void regrasRecusamEstabelecimento();
    void numeracaoDasMensagens();
    void anoAnteriorSoDesligados();
    void anoAnteriorLevaCausa71ComPadroes();
    void anoAnteriorNegativaNaBase();
    void outraEstacaoImpedeImportacao();
};

// Each prefix character runs 0–9 and then A–Z. The last character advances and carries into the
// first, and ZZ wraps round to 00.
void TstImportacao::sequenciaDePrefixos_data()
{
    QTest::addColumn<QString>("atual");
    QTest::addColumn<QString>("proximo");
    QTest::newRow("digito") << "G0" << "G1";
    QTest::newRow("nove para letra") << "G9" << "GA";
    QTest::newRow("Z volta a zero") << "GZ" << "H0";
    QTest::newRow("ZZ para 00") << "ZZ" << "00";
    QTest::newRow("09 para 0A") << "09" << "0A";
}

void TstImportacao::sequenciaDePrefixos()
{
    QFETCH(QString, atual);
    QFETCH(QString, proximo);
    QCOMPARE(ProximoPrefixo(atual), proximo);
    // These checks do not depend on the data row: a blank in either position makes a prefix
    // unselectable, while "01" is accepted.
    QVERIFY(!PrefixoSelecionavel(QStringLiteral("1 ")));
    QVERIFY(!PrefixoSelecionavel(QStringLiteral(" 1")));
    QVERIFY(PrefixoSelecionavel(QStringLiteral("01")));
}

// Imports the same file twice: the first run stores every link, and the second finds each of them
// already in the base.
void TstImportacao::mesmoArquivoDuasVezes()
{
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    Arquivo arq;
    arq.estab(kCnpjA, QStringLiteral("01"), 3).estab(kCnpjB, QStringLiteral("00"), 2);
    const QList<EstabelecimentoEscolhido> escolhidos = {{kCnpjA, QStringLiteral("01")}, {kCnpjB, QStringLiteral("00")}};

    // The summary holds one entry per chosen establishment, in the order of `escolhidos`; a coImp
    // of "" means no message was raised.
    QList<ResumoImportacao> r = importa(db, arq, escolhidos);
    QCOMPARE(r.size(), 2);
    QCOMPARE(r[0].importados, 3);
    QCOMPARE(r[1].importados, 2);
    QCOMPARE(r[0].desfecho, ResumoImportacao::Importado);
    QVERIFY(r[0].coImp.isEmpty());

    // Every stored row carries the target year; zeroed union CNPJs are stored empty.
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM BD8Emp WHERE AnBase = '2007'")), 2);
    // If the zeroed union CNPJ were NULL, the `||` concatenation would yield NULL. The result
    // starting with "|" therefore shows it is stored as an empty string. The centralising CNPJ is
    // kept, and InAvisoCnae is 0 for a current-year file.
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT CoCNPJSindical || '|' || CoCNPJCentralizada || '|' || InAvisoCnae "
                                           "FROM BD8Emp WHERE CoCgcCeiEstabelecimento = ?"),
                        {kCnpjA}).toString(),
             QStringLiteral("|") + kCnpjB + QStringLiteral("|0"));
    // On the link, the zeroed associative CNPJ becomes empty, while the non-zero union CNPJ, the
    // January hours and the disability flag are copied unchanged.
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT CoCNPJPrimAssociativa || '|' || CoCNPJSindical || '|' || HoTrabalhadasJaneiro "
                                           "|| '|' || CoDeficienteFisico FROM BD8Vinc WHERE NoEmpregado = 'EMPREGADO 0' "
                                           "AND CoCgcCeiEstabelecimento = ?"),
                        {kCnpjA}).toString(),
             QStringLiteral("|") + kCnpjA + QStringLiteral("|176|1"));

    // The second run stages the same rows again; every link matches a stored one, so nothing is
    // added and the 3 + 2 links remain 5.
    r = importa(db, arq, escolhidos);
    QCOMPARE(r[0].importados, 0);
    QCOMPARE(r[0].duplicados, 3);
    QCOMPARE(r[1].duplicados, 2);
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM BD8Vinc")), 5);
    // The TE8Imp row of kCnpjA records 0 imported and 3 duplicates, next to the link count the
    // file declared ("000003").
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT NuTotalImportados || '/' || NuTotalDuplicados || '/' || "
                                           "NuVinculosEstabelecimento FROM TE8Imp WHERE CoCgcCeiEstabelecimento = ?"),
                        {kCnpjA}).toString(),
             QStringLiteral("0/3/000003"));

    // The copy does not evaluate the stored table's constraints again; afterwards
    // they are in force: a value too long for its column is refused.
    QSqlQuery q(db);
    // exec returns false instead of throwing, so the count on the next line confirms that no row
    // took the oversized value.
    QVERIFY(!q.exec(QStringLiteral("UPDATE BD8Vinc SET NuPrefixoEstabelecimento = '123'")));
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM BD8Vinc WHERE NuPrefixoEstabelecimento = '123'")), 0);
}

void TstImportacao::duplicadosNoProprioArquivo()
{
    // A link repeated later in the same file is a duplicate, across the blocks
    // in which links are copied too; workers without PIS differ by name.
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    Arquivo arq;
    // With zero links the establishment is staged as negative. It is then reset to "0" because its
    // links are inserted below by SQL rather than through estab.
    arq.estab(kCnpjA, QStringLiteral("01"), 0);
    arq.estabelecimentos[0][QStringLiteral("InKovaNegEstabelecimento")] = QStringLiteral("0");
    // Staging happens before the bulk insert so that the generated links land in the freshly
    // set-up Te8vinc.
    arq.prepara(db);
    // The number zero-filled to `n` digits, in SQL both databases speak.
    const auto zeros = [](const char *expressao, int n) {
        const QString z = QStringLiteral("('%1' || %2)").arg(QString(n, QLatin1Char('0')), QLatin1String(expressao));
        return QStringLiteral("substr(%1, length(%1) - %2, %3)").arg(z).arg(n - 1).arg(n);
    };
    // Generates 10005 links for kCnpjA/01. Rows 1 to 10002 get distinct PIS values '1' plus ten
    // digits. Row 10003 repeats row 5's PIS '10000000005'. Rows 10004 and 10005 have a zeroed PIS
    // and differ only in name, 'A' against 'B'. Sequential numbers are i + 2.
    executa(db, QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10005) "
                    "INSERT INTO Te8vinc (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, CoPisPasepEmpregado, "
                    "DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro, CoCausaDesligamento) "
                    "SELECT '2007', ?, '01', CASE WHEN i = 10003 THEN '10000000005' WHEN i > 10003 THEN '00000000000' "
                    "ELSE '1' || %1 END, '01022003', CASE WHEN i = 10005 THEN 'B' ELSE 'A' END, "
                    "%2, '00' FROM n").arg(zeros("i", 10), zeros("(i + 2)", 6)),
            {kCnpjA});
    // Checks that the zero-filling produced the expected first row before relying on it.
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM Te8vinc WHERE CoPisPasepEmpregado = '10000000001' "
                                      "AND NuSequencialRegistro = '000003'")),
             1);
    // Source and target year are the same, so the links keep their year.
    TImportacao imp(db, kAlvo, kAlvo);
    imp.Seleciona({{kCnpjA, QStringLiteral("01")}});
    QVERIFY(imp.Importa());
    QCOMPARE(imp.resumo()[0].importados, 10004);   // 10003 repeats 5; 10004 and 10005 differ by name
    QCOMPARE(imp.resumo()[0].duplicados, 1);
    QCOMPARE(vinculosNaBase(db, kCnpjA, QStringLiteral("01")), 10004);
    // The copy that stays is the earlier one, row 5 with sequence '000007', not row 10003's copy.
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM BD8Vinc WHERE CoPisPasepEmpregado = '10000000005' AND "
                                      "NuSequencialRegistro = '000007'")),
             1);
}

// `ocupados` lists extra prefixes of kCnpjA tied to kCeiA in the base. The last row walks
// ProximoPrefixo from G0 to H0, which occupies all 36 prefixes G0–G9 and GA–GZ.
void TstImportacao::outroCeiVinculadoRecebePrefixoNovo_data()
{
    QTest::addColumn<QStringList>("ocupados");   // prefixes of the number already in the base (besides "01")
    QTest::addColumn<QString>("esperado");
    QTest::newRow("G0 livre") << QStringList() << "G0";
    QTest::newRow("G0 ocupado") << QStringList{QStringLiteral("G0")} << "G1";
    QStringList serieG;
    for (QString p = QStringLiteral("G0"); p != QLatin1String("H0"); p = ProximoPrefixo(p)) serieG << p;
    QTest::newRow("serie G inteira") << serieG << "H0";
}

// The base holds kCnpjA/01 tied to kCeiA, and the file brings 01 tied to kCeiB. The file's
// establishment is not merged into 01: it is stored under the first free prefix from G0 on, with
// message 1505 numbered 1. The stored 01 gets none of its links.
void TstImportacao::outroCeiVinculadoRecebePrefixoNovo()
{
    QFETCH(QStringList, ocupados);
    QFETCH(QString, esperado);
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    insere(db, QStringLiteral("BD8Emp"), estabelecimento(kAlvo, kCnpjA, QStringLiteral("01"), QStringLiteral("0"), kCeiA));
    for (const QString &p : ocupados)
        insere(db, QStringLiteral("BD8Emp"), estabelecimento(kAlvo, kCnpjA, p, QStringLiteral("0"), kCeiA));

    Arquivo arq;
    arq.estab(kCnpjA, QStringLiteral("01"), 2, {}, kCeiB);
    const QList<ResumoImportacao> r = importa(db, arq, {{kCnpjA, QStringLiteral("01")}});
    // `prefixo` is where the establishment was stored, and `prefixoArquivo` is the prefix the file
    // declared.
    QCOMPARE(r[0].prefixo, esperado);
    QCOMPARE(r[0].prefixoArquivo, QStringLiteral("01"));
    QCOMPARE(r[0].coImp, QStringLiteral("1505"));
    QCOMPARE(r[0].importados, 2);
    QCOMPARE(vinculosNaBase(db, kCnpjA, esperado), 2);
    QCOMPARE(vinculosNaBase(db, kCnpjA, QStringLiteral("01")), 0);
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT CoCgcVinculado FROM BD8Emp WHERE NuPrefixoEstabelecimento = ?"), {esperado})
                 .toString(),
             kCeiB);
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT NuPrefixoEstabelecimento || '/' || CoImp || '/' || Seq FROM TE8Imp")).toString(),
             esperado + QStringLiteral("/1505/1"));
}

// The base always holds kCnpjA/00 named "NOME ANTIGO". The rows cover its negative flag against
// links in the file. A negative base with links in the file takes the file's name "EMPRESA 00".
// Links on both sides keep the old name with no message. A negative file imports nothing, with
// 1501.
void TstImportacao::estabelecimentoExistente_data()
{
    QTest::addColumn<QString>("negativaNaBase");
    QTest::addColumn<int>("vinculosNoArquivo");
    QTest::addColumn<QString>("coImp");
    QTest::addColumn<QString>("nomeFinal");
    QTest::addColumn<int>("vinculosFinais");
    QTest::newRow("negativa na base, com vinculos no arquivo") << "1" << 2 << "1502" << "EMPRESA 00" << 2;
    QTest::newRow("com vinculos nos dois") << "0" << 2 << "" << "NOME ANTIGO" << 2;
    QTest::newRow("negativa no arquivo") << "0" << 0 << "1501" << "NOME ANTIGO" << 0;
    QTest::newRow("negativa nos dois") << "1" << 0 << "1501" << "NOME ANTIGO" << 0;
}

// Only message 1501 leads to NadaImportado; the other rows are Importado.
void TstImportacao::estabelecimentoExistente()
{
    QFETCH(QString, negativaNaBase);
    QFETCH(int, vinculosNoArquivo);
    QFETCH(QString, coImp);
    QFETCH(QString, nomeFinal);
    QFETCH(int, vinculosFinais);
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    QVariantMap existente = estabelecimento(kAlvo, kCnpjA, QStringLiteral("00"), negativaNaBase);
    existente[QStringLiteral("NoRazaoEstabelecimento")] = QStringLiteral("NOME ANTIGO");
    insere(db, QStringLiteral("BD8Emp"), existente);

    Arquivo arq;
    arq.estab(kCnpjA, QStringLiteral("00"), vinculosNoArquivo);
    const QList<ResumoImportacao> r = importa(db, arq, {{kCnpjA, QStringLiteral("00")}});
    QCOMPARE(r[0].coImp, coImp);
    QCOMPARE(r[0].desfecho, coImp == QLatin1String("1501") ? ResumoImportacao::NadaImportado : ResumoImportacao::Importado);
    QCOMPARE(r[0].importados, vinculosFinais);
    // max(name) and count(*) together show that there is still exactly one establishment row, and
    // which name it ended with.
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT max(NoRazaoEstabelecimento) || '/' || count(*) FROM BD8Emp")).toString(),
             nomeFinal + QStringLiteral("/1"));
    QCOMPARE(vinculosNaBase(db, kCnpjA, QStringLiteral("00")), vinculosFinais);
    // The stored count follows the links the establishment now has.
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT NuVinculosEstabelecimento FROM BD8Emp")).toString(),
             QStringLiteral("%1").arg(vinculosFinais, 6, 10, QLatin1Char('0')));
}

// Each row spoils the registration number, its type or the prefix, and expects one refusal code.
// Some rows also carry other odd fields: the first has type "9" and a one-character prefix, but
// only 0053 is expected.
void TstImportacao::regrasRecusamEstabelecimento_data()
{
    QTest::addColumn<QString>("inscricao");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("prefixo");
    QTest::addColumn<QString>("codigo");
    QTest::newRow("numero invalido") << "11222333000182" << "9" << "A" << "0053";
    QTest::newRow("numero zerado") << kZeros14 << "1" << "00" << "0055";
    QTest::newRow("tipo fora da tabela") << kCnpjA << "2" << "A" << "0130";
    QTest::newRow("tipo em branco") << kCnpjA << " " << "00" << "0132";
    QTest::newRow("CNPJ declarado como CEI") << kCnpjA << "3" << "A" << "0131";
    QTest::newRow("prefixo de um caractere") << kCnpjA << "1" << "1" << "0062";
    QTest::newRow("prefixo com branco") << kCnpjA << "1" << "1 " << "0062";
    QTest::newRow("prefixo minusculo") << kCeiA << "3" << "a1" << "0060";
}

// The same inscription and prefix are passed as the choice, so selection finds the staged row. A
// refusal must write nothing to either table and still leave its code in TE8Imp.
void TstImportacao::regrasRecusamEstabelecimento()
{
    QFETCH(QString, inscricao);
    QFETCH(QString, tipo);
    QFETCH(QString, prefixo);
    QFETCH(QString, codigo);
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    Arquivo arq;
    arq.estab(inscricao, prefixo, 1);
    // Overrides the type that estabelecimento() derived from the number's leading digits.
    arq.estabelecimentos[0][QStringLiteral("InInscrEstabelecimento")] = tipo;
    const QList<ResumoImportacao> r = importa(db, arq, {{inscricao, prefixo}});
    QCOMPARE(r[0].coImp, codigo);
    QCOMPARE(r[0].desfecho, ResumoImportacao::Recusado);
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM BD8Emp")), 0);
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM BD8Vinc")), 0);
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT CoImp FROM TE8Imp")).toString(), codigo);
}

void TstImportacao::numeracaoDasMensagens()
{
    // Messages are numbered in the order first met, and a message met again
    // reuses its number; establishments not found in the file are reported.
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    // Both CNPJs have 01 tied to kCeiA. The file ties them to kCeiB, so each is moved to G0, which
    // is free per CNPJ, and both get 1505 with number 1. The "1 " prefix is refused with 0062 as
    // number 2. kCnpjB/02 is new and raises nothing, leaving code and number empty. kCnpjB/99 is
    // absent from the file.
    insere(db, QStringLiteral("BD8Emp"), estabelecimento(kAlvo, kCnpjA, QStringLiteral("01"), QStringLiteral("0"), kCeiA));
    insere(db, QStringLiteral("BD8Emp"), estabelecimento(kAlvo, kCnpjB, QStringLiteral("01"), QStringLiteral("0"), kCeiA));
    Arquivo arq;
    arq.estab(kCnpjA, QStringLiteral("01"), 1, {}, kCeiB)
        .estab(kCnpjA, QStringLiteral("1 "), 1)
        .estab(kCnpjB, QStringLiteral("02"), 1)
        .estab(kCnpjB, QStringLiteral("01"), 1, {}, kCeiB);
    arq.prepara(db);
    TImportacao imp(db, kAlvo, kAlvo);
    const QList<EstabelecimentoEscolhido> ausentes =
        imp.Seleciona({{kCnpjA, QStringLiteral("01")}, {kCnpjA, QStringLiteral("1 ")}, {kCnpjB, QStringLiteral("02")},
                       {kCnpjB, QStringLiteral("01")}, {kCnpjB, QStringLiteral("99")}});
    // Seleciona returns the chosen establishments that were not found in the staged file, here
    // only prefix 99.
    QCOMPARE(ausentes.size(), 1);
    QCOMPARE(ausentes[0].prefixo, QStringLiteral("99"));
    QVERIFY(imp.Importa());
    QStringList linhas;
    QSqlQuery q = executa(db, QStringLiteral("SELECT NuPrefixoEstabelecimento, CoImp, Seq FROM TE8Imp"));
    while (q.next()) linhas << q.value(0).toString() + u'/' + q.value(1).toString() + u'/' + q.value(2).toString();
    QCOMPARE(linhas, (QStringList{QStringLiteral("G0/1505/1"), QStringLiteral("1 /0062/2"), QStringLiteral("02//"),
                                  QStringLiteral("G0/1505/1")}));
    // The numbering lists each distinct message once, in the order it was first met.
    QCOMPARE(imp.numeracao().mensagens(), (QStringList{QStringLiteral("1505"), QStringLiteral("0062")}));
}

// A previous-year file whose only link was dismissed with cause 11: the link is counted as
// dismissed and not carried over, no establishment is created, and TE8Imp still records the
// dismissal total.
void TstImportacao::anoAnteriorSoDesligados()
{
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    Arquivo arq;
    arq.ano = kAlvo - 1;
    arq.estab(kCnpjA, QStringLiteral("00"), 1, {QStringLiteral("11")});
    const QList<ResumoImportacao> r = importa(db, arq, {{kCnpjA, QStringLiteral("00")}});
    QCOMPARE(r[0].desligados, 1);
    QCOMPARE(r[0].importados, 0);
    QVERIFY(r[0].coImp.isEmpty());
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM BD8Emp")), 0);
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM BD8Vinc")), 0);
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT NuTotalDesligados FROM TE8Imp")).toString(), QStringLiteral("1"));
}

// kCnpjA has links with causes 71, 12 and 78, of which two are carried and one counted as
// dismissed. kCnpjB is negative with no links. Both establishments are stored for 2007, and the
// count shows InAvisoCnae is 1 for each after a previous-year import.
void TstImportacao::anoAnteriorLevaCausa71ComPadroes()
{
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    Arquivo arq;
    arq.ano = kAlvo - 1;
    arq.estab(kCnpjA, QStringLiteral("00"), 3, {QStringLiteral("71"), QStringLiteral("12"), QStringLiteral("78")})
        .estab(kCnpjB, QStringLiteral("00"), 0);
    const QList<ResumoImportacao> r =
        importa(db, arq, {{kCnpjA, QStringLiteral("00")}, {kCnpjB, QStringLiteral("00")}});
    QCOMPARE(r[0].importados, 2);
    QCOMPARE(r[0].desligados, 1);
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM BD8Emp WHERE AnBase = '2007' AND InAvisoCnae = 1")), 2);

    // The carried link with cause 71 is moved to 2007. Every monthly hours field and the days away
    // become "000", and the disability flag becomes NULL. Its dismissal date "1503" is kept, and
    // the zeroed associative CNPJ becomes empty.
    QSqlQuery q = executa(db, QStringLiteral("SELECT * FROM BD8Vinc WHERE CoCausaDesligamento = '71'"));
    QVERIFY(q.next());
    const QSqlRecord v = q.record();
    QCOMPARE(v.value(QStringLiteral("AnBase")).toString(), QStringLiteral("2007"));
    for (const char *mes : {"Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                            "Outubro", "Novembro", "Dezembro"})
        QCOMPARE(v.value(QStringLiteral("HoTrabalhadas") + QLatin1String(mes)).toString(), QStringLiteral("000"));
    QCOMPARE(v.value(QStringLiteral("QtDiasAfas")).toString(), QStringLiteral("000"));
    QVERIFY(v.value(QStringLiteral("CoDeficienteFisico")).isNull());
    QCOMPARE(v.value(QStringLiteral("DaDesligamentoEmpregado")).toString(), QStringLiteral("1503"));
    QCOMPARE(v.value(QStringLiteral("CoCNPJPrimAssociativa")).toString(), QString());
}

void TstImportacao::anoAnteriorNegativaNaBase()
{
    // A negative establishment of the base is replaced when at least one link is
    // carried over; each link sets the message, the last one met stays.
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    // Both CNPJs are negative in the base. kCnpjA's file brings one active and one dismissed link,
    // while kCnpjB's only link is dismissed.
    insere(db, QStringLiteral("BD8Emp"), estabelecimento(kAlvo, kCnpjA, QStringLiteral("00"), QStringLiteral("1")));
    insere(db, QStringLiteral("BD8Emp"), estabelecimento(kAlvo, kCnpjB, QStringLiteral("00"), QStringLiteral("1")));
    Arquivo arq;
    arq.ano = kAlvo - 1;
    arq.estab(kCnpjA, QStringLiteral("00"), 2, {QStringLiteral("00"), QStringLiteral("11")})
        .estab(kCnpjB, QStringLiteral("00"), 1, {QStringLiteral("11")});
    const QList<ResumoImportacao> r =
        importa(db, arq, {{kCnpjA, QStringLiteral("00")}, {kCnpjB, QStringLiteral("00")}});
    // Both summaries end with 1504 as number 2, yet only kCnpjA's stored row stops being negative.
    QCOMPARE(r[0].coImp, QStringLiteral("1504"));
    QCOMPARE(r[0].seq, 2);   // 1502 met first
    QCOMPARE(r[0].importados, 1);
    QCOMPARE(r[0].desligados, 1);
    QCOMPARE(r[1].coImp, QStringLiteral("1504"));
    QCOMPARE(r[1].seq, 2);
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT InKovaNegEstabelecimento FROM BD8Emp WHERE CoCgcCeiEstabelecimento = ?"),
                        {kCnpjA}).toString(),
             QStringLiteral("0"));
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT InKovaNegEstabelecimento FROM BD8Emp WHERE CoCgcCeiEstabelecimento = ?"),
                        {kCnpjB}).toString(),
             QStringLiteral("1"));
}

// On an office server an establishment open on another desk is not changed by
// an import: nothing is imported and the desk is named; once it lets go, the
// same import goes through.
void TstImportacao::outraEstacaoImpedeImportacao()
{
    // A second connection sees the first one's hold only on a shared server database.
    if (!teste::testeNoServidor()) QSKIP("several desks share only a server's database");
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    teste::InterlocutorRoteiro roteiro;
    Arquivo arq;
    arq.estab(kCnpjA, QStringLiteral("01"), 3).estab(kCnpjB, QStringLiteral("00"), 2);
    const QList<EstabelecimentoEscolhido> escolhidos = {{kCnpjA, QStringLiteral("01")}, {kCnpjB, QStringLiteral("00")}};
    // The key of the held establishment: target year as text, kCnpjB, prefix 00.
    const ChaveEstabelecimento aberto{QStringLiteral("2007"), kCnpjB, QStringLiteral("00")};
    const QString nome = QStringLiteral("outra-estacao");
    {
        QSqlDatabase outra = abreConexao(nome, ArquivoBanco());
        // The test expects a false result from TravaEstabelecimento on the second connection for
        // kCnpjB/00.
        QVERIFY(!TravaEstabelecimento(outra, aberto));
        // The whole import is refused, so kCnpjA is not written either. Exactly one message is
        // shown, and it names the held establishment by its formatted number.
        QVERIFY(importa(db, arq, escolhidos).isEmpty());
        QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM BD8Emp")), 0);
        QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM BD8Vinc")), 0);
        QCOMPARE(roteiro.textos().size(), 1);
        QVERIFY(roteiro.textos().constFirst().startsWith(
            QStringLiteral("O estabelecimento 11.444.777/0001-61, prefixo 00, está aberto")));

        // Once released, the same Arquivo is staged again and both establishments go through, with
        // 3 + 2 links.
        LiberaEstabelecimento(outra, aberto);
        QCOMPARE(importa(db, arq, escolhidos).size(), 2);
        QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM BD8Vinc")), 5);
    }
    QSqlDatabase::removeDatabase(nome);
}

QTEST_GUILESS_MAIN(TstImportacao)
#include "tst_importacao.moc"
