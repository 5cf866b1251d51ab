// Structure analysis of a declaration file: framing, every structure check
// with its error rows, the staging rows of both layouts, interruption.
#include "Apoio.h"
#include "ArquivoTeste.h"
#include "data/BancoDados.h"
#include "import/ugAnaliseEstrutura.h"
#include "output/ugCodificacao.h"
#include "platform/Progresso.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace kova;
using namespace kova::teste;

namespace {

// Inscriptions of establishments A and B in base().
const QString kInscA = QStringLiteral("11222333000181");
const QString kInscB = QStringLiteral("44555666000172");
// Each is an inscription followed by its 2-digit prefix, 16 characters, as written at column 7 of
// a record and as shown in the InscricaoPrefixo part of error rows. kX belongs to no establishment
// in base().
const QByteArray kA = "1122233300018101";
const QByteArray kB = "4455566600017202";
const QByteArray kX = "9988877700016603";

// Overwrites in place from a 1-based column without changing the record's size. For example,
// poe(r, 23, "1") replaces byte index 22, the record type.
void poe(QByteArray &registro, int posicao, const QByteArray &texto) { registro.replace(posicao - 1, texto.size(), texto); }

// The -1 defaults show that AnalisarArquivo never set a count.
struct Execucao {
    int bits = -1;
    int estabelecimentos = -1;
    int vinculos = -1;
    int mensagem = 0;
    QStringList linhas;   // Te8stru: "Sequencia|InscricaoPrefixo|TipoCampo|PosicaoInicial|Conteudo"
};

// Calls `Interromper` when told the n-th record.
class ProgressoInterrompe final : public Progresso {
public:
    // Only calls with a value of at least 8 are counted, and Interromper fires on the `quando`-th
    // of them. m_maior keeps the highest value seen.
    ProgressoInterrompe(TAnaliseEstrutura &a, int quando) : m_a(a), m_quando(quando) {}
    void passo(qint64 atual) override
    {
        if (atual >= 8 && ++m_registros == m_quando) m_a.Interromper();
        m_maior = std::max(m_maior, atual);
    }
    qint64 m_maior = 0;

private:
    TAnaliseEstrutura &m_a;
    int m_quando;
    int m_registros = 0;
};

}  // namespace

class TstAnaliseEstrutura : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void enquadramentoCorreto_data();
    void enquadramentoCorreto();
    void errosDeEstrutura_data();
    void errosDeEstrutura();
    void idaEVolta();
    void mapeamentosEspeciais();
    void anoAnteriorImportacao();
    void anoAnteriorAnalisador();
    void anoAnteriorComAnoErrado();
    void interrupcao_data();
    void interrupcao();
    void arquivoInexistente();
    void qualquerByteNosCampos();

private:
    QList<QByteArray> base();
    Execucao analisa(const QByteArray &conteudo, bool anoAnterior = false, bool importacao = false,
                     Progresso *progresso = nullptr, TAnaliseEstrutura *analise = nullptr);
    QSqlRecord linha(const QString &sql, const QVariantList &valores = {});
    int conta(const QString &tabela);

    ProgramaTeste m_programa;
};

// Header, establishment A with two links (the second a foreigner),
// establishment B declared without employees, trailer.
QList<QByteArray> TstAnaliseEstrutura::base()
{
    QSqlDatabase db = m_programa.db();
    return registrosDeclaracao(linhaResponsavel(db),
                               {{linhaEstabelecimento(db, kInscA, QStringLiteral("01"), false),
                                 {linhaVinculo(db, 1), linhaVinculo(db, 2, QStringLiteral("20"))}},
                                {linhaEstabelecimento(db, kInscB, QStringLiteral("02"), true), {}}});
}

// Writes the content to "entrada.txt" and analyses it for base year 2007 with PastaDados(). A
// caller may pass its own analyser, so a progress object can reach the same instance.
Execucao TstAnaliseEstrutura::analisa(const QByteArray &conteudo, bool anoAnterior, bool importacao,
                                      Progresso *progresso, TAnaliseEstrutura *analise)
{
    const QString caminho = m_programa.pasta() + QStringLiteral("/entrada.txt");
    gravaArquivo(caminho, conteudo);
    TAnaliseEstrutura propria;
    TAnaliseEstrutura &a = analise ? *analise : propria;
    a.DefineAnoAnterior(anoAnterior);
    Execucao r;
    r.bits = a.AnalisarArquivo(caminho, 2007, importacao, PastaDados(), progresso ? *progresso : semProgresso(),
                               r.estabelecimentos, r.vinculos);
    r.mensagem = a.UltimaMensagem();
    // Te8stru rows are read in insertion order. A row whose AnBase or CoMsg disagrees with the run
    // adds a marker line, so the test's comparison of `linhas` fails.
    if (existeTabela(m_programa.db(), QStringLiteral("Te8stru"))) {
        QSqlQuery q = executa(m_programa.db(), QStringLiteral("SELECT AnBase, CoMsg, Sequencia, InscricaoPrefixo, "
                                                              "TipoCampo, PosicaoInicial, Conteudo FROM Te8stru ORDER BY rowid"));
        while (q.next()) {
            if (q.value(0).toString() != QLatin1String("2007") || q.value(1).toInt() != r.mensagem)
                r.linhas << QStringLiteral("AnBase/CoMsg errados");
            QStringList c;
            for (int i = 2; i < 7; ++i) c << q.value(i).toString();
            r.linhas << c.join(QLatin1Char('|'));
        }
    }
    // The working copy never stays behind.
    if (QFile::exists(PastaDados() + QLatin1Char('/') + TAnaliseEstrutura::NomeCopiaTrabalho()))
        r.linhas << QStringLiteral("cópia de trabalho ficou");
    return r;
}

// Returns the first row, or an empty record when the query fails or finds nothing.
QSqlRecord TstAnaliseEstrutura::linha(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(m_programa.db());
    q.prepare(sql);
    for (const QVariant &v : valores) q.addBindValue(v);
    if (!q.exec() || !q.next()) return {};
    return q.record();
}

// -1 means the table does not exist, which the tests keep apart from an empty table.
int TstAnaliseEstrutura::conta(const QString &tabela)
{
    if (!existeTabela(m_programa.db(), tabela)) return -1;
    return valorUnico(m_programa.db(), QStringLiteral("SELECT count(*) FROM ") + tabela).toInt();
}

// Every line-end style is accepted, including none at all, as is a trailing 0x1A. base() holds 2
// establishments and 2 links.
void TstAnaliseEstrutura::enquadramentoCorreto_data()
{
    QTest::addColumn<QByteArray>("arquivo");
    QTest::addColumn<int>("estabelecimentos");
    QTest::addColumn<int>("vinculos");
    const QList<QByteArray> r = base();
    QTest::newRow("CR LF") << junta(r) << 2 << 2;
    QTest::newRow("LF") << junta(r, "\n") << 2 << 2;
    QTest::newRow("CR") << junta(r, "\r") << 2 << 2;
    QTest::newRow("LF CR") << junta(r, "\n\r") << 2 << 2;
    QTest::newRow("sem fim de linha") << junta(r, "") << 2 << 2;
    QTest::newRow("CR LF e 0x1A") << junta(r) + '\x1A' << 2 << 2;
    QTest::newRow("sem fim de linha e 0x1A") << junta(r, "") + "\x1A\r\n" << 2 << 2;
    QSqlDatabase db = m_programa.db();
    const QList<QByteArray> negativo =
        registrosDeclaracao(linhaResponsavel(db), {{linhaEstabelecimento(db, kInscB, QStringLiteral("02"), true), {}}});
    // Header, one establishment without employees and trailer: three records, the least a file can
    // hold.
    QTest::newRow("só um estabelecimento sem empregados") << junta(negativo) << 1 << 0;
    QTest::newRow("três registros sem fim de linha") << junta(negativo, "") << 1 << 0;
}

// A correct file fills the three staging tables and creates no Te8stru.
void TstAnaliseEstrutura::enquadramentoCorreto()
{
    QFETCH(QByteArray, arquivo);
    QFETCH(int, estabelecimentos);
    QFETCH(int, vinculos);
    const Execucao e = analisa(arquivo);
    QCOMPARE(e.linhas, QStringList());
    QCOMPARE(e.bits, 0);
    QCOMPARE(e.estabelecimentos, estabelecimentos);
    QCOMPARE(e.vinculos, vinculos);
    QCOMPARE(conta(QStringLiteral("Te8resp")), 1);
    QCOMPARE(conta(QStringLiteral("Te8emp")), estabelecimentos);
    QCOMPARE(conta(QStringLiteral("Te8vinc")), vinculos);
    QCOMPARE(conta(QStringLiteral("Te8stru")), -1);
}

// `linhas` are the expected Te8stru rows as
// "Sequencia|InscricaoPrefixo|TipoCampo|PosicaoInicial|Conteudo".
void TstAnaliseEstrutura::errosDeEstrutura_data()
{
    QTest::addColumn<QByteArray>("arquivo");
    QTest::addColumn<int>("mensagem");
    QTest::addColumn<QStringList>("linhas");
    const QString a = QString::fromLatin1(kA), b = QString::fromLatin1(kB), x = QString::fromLatin1(kX);
    auto caso = [&](const char *nome, const QByteArray &arquivo, int mensagem, const QStringList &linhas) {
        QTest::newRow(nome) << arquivo << mensagem << linhas;
    };
    QList<QByteArray> r;

    // 1649 bytes is less than three 550-byte records (1650), so header, establishment and trailer
    // cannot all fit.
    caso("1924 menor que três registros", junta(base()).left(1649), 1924, {"000001|" + a + "|||"});
    r = base();
    // A 549-byte second line puts its CR at column 550, reported in hex.
    r[1].chop(1);
    caso("1923 segunda linha curta", junta(r), 1923, {"000002|" + a + "|5|550|0D(hexadecimal)"});
    r = base();
    r[1] += 'X';
    caso("1900 segunda linha longa", junta(r), 1900, {"000002|" + a + "|5|551|X0D(hexadecimal)"});
    r = base();
    caso("1900 LF CR em arquivo CR LF", r[0] + "\r\n" + r[1] + "\n\r" + junta(r.mid(2)), 1900,
         {"000002|" + a + "|5|551|0A0D(hexadecimal)"});
    caso("1900 LF em arquivo CR", r[0] + "\r" + r[1] + "\n" + junta(r.mid(2), "\r"), 1900,
         {"000002|" + a + "|5|551|0A(hexadecimal)"});
    r = base();
    // Record 3 jumps to 4. Both record 2 (the last good one) and record 3 get a row.
    poe(r[2], 1, "000004");
    caso("1902 sequência 1, 2, 4", junta(r), 1902, {"000002|" + a + "|0||000002", "000003|" + a + "|0||000004"});
    r = base();
    poe(r[0], 1, "000002");
    caso("1902 no primeiro registro", junta(r), 1902, {"000001|" + a + "|0||000002"});
    r = base();
    // The trailer appears twice. The row for record 6 shows where the file should have ended, and
    // the row for record 7 shows what followed.
    caso("1903 dados após o trailer", junta(r) + r.last() + "\r\n", 1903,
         {"000006|" + b + "|1||9", "000007|" + b + "|5|1|0"});
    caso("1903 0x1A seguido de mais de uma linha", junta(r) + '\x1A' + QByteArray(552, ' '), 1903,
         {"000006|" + b + "|1||9", "000007|                |5|1|1A(hexadecimal)"});
    // Removes CR LF plus 8 data bytes, so the trailer keeps 542 of its 552 bytes; both numbers
    // appear in the rows.
    caso("1904 último registro incompleto", junta(r).chopped(10), 1904,
         {"000006|" + b + "|9||552", "000006|" + b + "|A||542"});
    r = base();
    r.removeLast();
    caso("1905 sem trailer", junta(r), 1905, {"000005|" + b + "|1||1"});
    r = base();
    // renumera rewrites the sequence numbers, so only the second header's type is at fault.
    r.insert(1, r[0]);
    renumera(r);
    caso("1906 segundo cabeçalho", junta(r), 1906, {"000002|" + a + "|1||0"});
    r = base();
    poe(r[0], 23, "1");
    caso("1907 primeiro registro não é cabeçalho", junta(r), 1907, {"000001|" + a + "|1||1"});
    r = base();
    poe(r[0], 7, kB);
    caso("1908 estabelecimento diferente do cabeçalho", junta(r), 1908,
         {"000001|" + b + "|1||0", "000002|" + a + "|1||1"});
    r = base();
    // Control bytes inside the inscription leave the record's InscricaoPrefixo empty in its row.
    poe(r[1], 21, "\x01\x01");
    caso("1908 inscrição não imprimível fica vazia", junta(r), 1908, {"000001|" + a + "|1||0", "000002||1||1"});
    r = base();
    // Dropping both links leaves A flagged with employees directly followed by B.
    r.remove(2, 2);
    renumera(r);
    caso("1909 dois estabelecimentos, o primeiro com empregados", junta(r), 1909,
         {"000002|" + a + "|1||1", "000002|" + a + "|2||0", "000003|" + b + "|1||1"});
    r = base();
    r.remove(2, 2);
    // A is flagged negative so the fault left is the repeat: B's record carries A's inscription
    // right after A.
    poe(r[1], 280, "1");
    poe(r[2], 7, kA);
    renumera(r);
    caso("1910 estabelecimento repetido em seguida", junta(r), 1910, {"000002|" + a + "|1||1", "000003|" + a + "|1||1"});
    r = base();
    // A copy of A goes before the trailer, after its own establishment already appeared.
    r.insert(5, r[1]);
    poe(r[5], 280, "1");
    renumera(r);
    caso("1910 estabelecimento já lido", junta(r), 1910, {"000002|" + a + "|1||1", "000006|" + a + "|1||1"});
    r = base();
    poe(r[1], 295, "2006");
    caso("1911 ano-base", junta(r), 1911, {"000002|" + a + "|5|295|2006"});
    r = base();
    poe(r[1], 280, "2");
    caso("1912 tipo de KOVA", junta(r), 1912, {"000002|" + a + "|2||2"});
    r = base();
    // Removing A leaves its links directly after the header.
    r.removeAt(1);
    renumera(r);
    caso("1913 vínculo após o cabeçalho", junta(r), 1913, {"000002|" + a + "|1||2"});
    r = base();
    r.insert(5, r[2]);
    renumera(r);
    caso("1913 vínculo após estabelecimento negativo de outra inscrição", junta(r), 1913, {"000006|" + a + "|1||2"});
    r = base();
    // A is flagged without employees yet is followed by its links.
    poe(r[1], 280, "1");
    caso("1914 vínculo de estabelecimento negativo", junta(r), 1914,
         {"000002|" + a + "|1||1", "000002|" + a + "|2||1", "000003|" + a + "|1||2"});
    r = base();
    // B is flagged with employees but the trailer comes next.
    poe(r[4], 280, "0");
    caso("1915 trailer após estabelecimento com empregados", junta(r), 1915,
         {"000005|" + b + "|1||1", "000005|" + b + "|2||0", "000006|" + b + "|1||9"});
    r = base();
    poe(r[2], 7, kB);
    caso("1915 vínculo de outro estabelecimento", junta(r), 1915,
         {"000002|" + a + "|1||1", "000002|" + a + "|2||0", "000003|" + b + "|1||2"});
    r = base();
    poe(r[3], 7, kX);
    caso("1916 vínculo de outro estabelecimento após vínculo", junta(r), 1916,
         {"000003|" + a + "|1||2", "000004|" + x + "|1||2"});
    r = base();
    // The order becomes header, trailer, B; the trailer gets A's inscription so only its position
    // is wrong.
    r = {r[0], r[5], r[4]};
    poe(r[1], 7, kA);
    renumera(r);
    caso("1917 trailer após o cabeçalho", junta(r), 1917, {"000001|" + a + "|1||0", "000002|" + a + "|1||9"});
    r = base();
    poe(r[5], 7, kA);
    caso("1918 inscrição do trailer", junta(r), 1918, {"000005|" + b + "|1||1", "000006|" + a + "|1||9"});
    r = base();
    // Columns 24–29 carry the trailer's establishment total. The rows show the written value and
    // the counted 000002.
    poe(r[5], 24, "00000A");
    caso("1919 total de estabelecimentos com letra", junta(r), 1919,
         {"000006|" + b + "|1||9", "000006|" + b + "|3||00000A", "000006|" + b + "|6||000002"});
    r = base();
    // Columns 30–35 carry the link total; 000009 is compared against the 2 links read.
    poe(r[5], 30, "000009");
    caso("1920 total de vínculos", junta(r), 1920,
         {"000006|" + b + "|1||9", "000006|" + b + "|3||000009", "000006|" + b + "|7||000002"});
    r = base();
    poe(r[2], 23, "5");
    caso("1921 tipo de registro", junta(r), 1921, {"000003|" + a + "|1||5"});
    r = base();
    poe(r[2], 1, "00A003");
    caso("1922 sequência com letra", junta(r), 1922, {"000003|" + a + "|0|3|00A003"});
    r = base();
    poe(r[2], 1, "00\x01" "003");
    caso("1922 sequência com controle", junta(r), 1922, {"000003|" + a + "|0|3|01(hexadecimal)"});
    r = base();
    // A letter in the inscription is shown as the raw 16 characters and as the 14-digit part at
    // column 10.
    poe(r[2], 10, "X");
    caso("1922 inscrição", junta(r), 1922, {"000003|112X233300018101|8|10|112X2333000181"});
    r = base();
    poe(r[2], 23, "A");
    caso("1922 tipo de registro", junta(r), 1922, {"000003|" + a + "|1|23|A"});
    r = base();
    poe(r[1], 280, "N");
    caso("1922 tipo de KOVA", junta(r), 1922, {"000002|" + a + "|2|280|N"});
    r = base();
    // A control byte in an establishment field is reported in hex at its column.
    poe(r[1], 230, "\x01");
    caso("1901 estabelecimento", junta(r), 1901, {"000002|" + a + "|5|230|01(hexadecimal)"});
    r = base();
    // A byte above 126 counts as unprintable even though the row shows it as a character rather
    // than in hex.
    poe(r[0], 275, "\xC9");
    caso("1901 cabeçalho só aceita ASCII", junta(r), 1901, {"000001|" + a + QStringLiteral("|5|275|É")});
    r = base();
    poe(r[5], 100, "\t");
    caso("1901 trailer", junta(r), 1901, {"000006|" + b + "|5|100|09(hexadecimal)"});
    // Printable is codes 32 to 126 in every span: a letter of the code page is not.
    r = base();
    poe(r[1], 240, "\xE7");
    caso("1901 estabelecimento só aceita ASCII", junta(r), 1901, {"000002|" + a + QStringLiteral("|5|240|ç")});
    r = base();
    poe(r[5], 280, "\xC9");
    caso("1901 trailer só aceita ASCII", junta(r), 1901, {"000006|" + b + QStringLiteral("|5|280|É")});
    // An empty file is reported like a short one, with only sequence 000001 in its row.
    caso("arquivo vazio", QByteArray(), 1924, {"000001||||"});
    caso("binário", QByteArray(4000, '\0'), 1922, {"000001||0|1|00(hexadecimal)"});
    // No line end at all: the first 550 bytes are read as one record, and its sequence "777777"
    // fails.
    caso("uma linha enorme", QByteArray(100000, '7'), 1902, {"000001|7777777777777777|0||777777"});
}

// After a structure error, none of the staging tables is created.
void TstAnaliseEstrutura::errosDeEstrutura()
{
    QFETCH(QByteArray, arquivo);
    QFETCH(int, mensagem);
    QFETCH(QStringList, linhas);
    const Execucao e = analisa(arquivo);
    QCOMPARE(e.linhas, linhas);
    QCOMPARE(e.mensagem, mensagem);
    QCOMPARE(e.bits, int(TAnaliseEstrutura::ErroEstrutura));
    for (const char *t : {"Te8resp", "Te8emp", "Te8vinc"}) QCOMPARE(conta(QLatin1String(t)), -1);
}

// Rows -> builders -> file -> analysis -> staging rows equal to the rows.
void TstAnaliseEstrutura::idaEVolta()
{
    // The establishment without employees comes first here, the reverse of base(), so A's record
    // gets sequence 000003.
    QSqlDatabase db = m_programa.db();
    const QSqlRecord resp = linhaResponsavel(db);
    QSqlRecord negativo = linhaEstabelecimento(db, kInscB, QStringLiteral("02"), true);
    negativo.setValue(QStringLiteral("NuVinculosEstabelecimento"), QStringLiteral("000000"));
    negativo.setValue(QStringLiteral("NuEstrangeirosEstabelec"), QStringLiteral("00000"));
    QSqlRecord comVinculos = linhaEstabelecimento(db, kInscA, QStringLiteral("01"), false);
    comVinculos.setValue(QStringLiteral("NuVinculosEstabelecimento"), QStringLiteral("000002"));
    comVinculos.setValue(QStringLiteral("NuEstrangeirosEstabelec"), QStringLiteral("00001"));
    const QList<QSqlRecord> vinculos = {linhaVinculo(db, 1), linhaVinculo(db, 2, QStringLiteral("20"))};
    const Execucao e = analisa(junta(registrosDeclaracao(resp, {{negativo, {}}, {comVinculos, vinculos}})));
    QCOMPARE(e.linhas, QStringList());
    QCOMPARE(e.bits, 0);

    // Fields null in the source are skipped. The field name is appended to both sides so a
    // mismatch names the field.
    const auto compara = [](const QSqlRecord &origem, const QSqlRecord &lida, const QStringList &ignorar) {
        QVERIFY(!lida.isEmpty());
        for (int i = 0; i < origem.count(); ++i) {
            const QString nome = origem.fieldName(i);
            if (ignorar.contains(nome, Qt::CaseInsensitive) || origem.value(i).isNull()) continue;
            // Fields kept as they stand come back padded to their width.
            QCOMPARE(lida.value(nome).toString().trimmed() + QLatin1Char('|') + nome,
                     origem.value(i).toString() + QLatin1Char('|') + nome);
        }
    };
    const QString sqlEmp = QStringLiteral("SELECT * FROM Te8emp WHERE CoCgcCeiEstabelecimento = ?");
    compara(negativo, linha(sqlEmp, {kInscB}), {});
    compara(comVinculos, linha(sqlEmp, {kInscA}), {});
    // Checks the sequence against the record's position in the file: A is written after the header
    // and B.
    QCOMPARE(linha(sqlEmp, {kInscA}).value(QStringLiteral("NuSequencialRegistro")).toString(), QStringLiteral("000003"));
    const QString sqlVinc = QStringLiteral("SELECT * FROM Te8vinc WHERE CoPisPasepEmpregado = ?");
    for (const QSqlRecord &v : vinculos) {
        // Link rows are built without their establishment's keys, so the expected row takes them
        // from A before comparing.
        QSqlRecord esperado = v;
        esperado.setValue(QStringLiteral("AnBase"), QStringLiteral("2007"));
        esperado.setValue(QStringLiteral("CoCgcCeiEstabelecimento"), kInscA);
        esperado.setValue(QStringLiteral("NuPrefixoEstabelecimento"), QStringLiteral("01"));
        compara(esperado, linha(sqlVinc, {v.value(QStringLiteral("CoPisPasepEmpregado"))}), {});
    }
    compara(resp, linha(QStringLiteral("SELECT * FROM Te8resp")), {});
    const QSqlRecord r = linha(QStringLiteral("SELECT * FROM Te8resp"));
    QCOMPARE(r.value(QStringLiteral("NoResponsavelArquivo")).toString(), QStringLiteral("ESCRITÓRIO CONTÁBIL AÇÃO"));
    QCOMPARE(r.value(QStringLiteral("DaGeracao")).toString(), QStringLiteral("15032008"));
    QCOMPARE(r.value(QStringLiteral("InReciboParaRespArquivo")).toInt(), 1);
    QCOMPARE(r.value(QStringLiteral("InRetificacao")).toInt(), 0);
    QCOMPARE(linha(sqlVinc, {QStringLiteral("12345670001")}).value(QStringLiteral("NoEmpregado")).toString(),
             QStringLiteral("JOÃO DA SILVA 0001"));
}

void TstAnaliseEstrutura::mapeamentosEspeciais()
{
    QList<QByteArray> r = base();
    // Changes column 24 and column 223 of the header. The run is then expected to report
    // ArquivoRetificacao, and Te8resp to get InRetificacao 1 and InReciboParaRespArquivo 1.
    poe(r[0], 24, "x");
    poe(r[0], 223, "X");
    poe(r[1], 299, "4x3");   // size 4, Simples "x", PAT "3"
    poe(r[1], 332, "x");
    poe(r[4], 299, "3 ");
    poe(r[4], 301, " ");
    const Execucao e = analisa(junta(r));
    QCOMPARE(e.bits, int(TAnaliseEstrutura::ArquivoRetificacao));
    const QSqlRecord resp = linha(QStringLiteral("SELECT * FROM Te8resp"));
    QCOMPARE(resp.value(QStringLiteral("InReciboParaRespArquivo")).toInt(), 1);
    QCOMPARE(resp.value(QStringLiteral("InRetificacao")).toInt(), 1);
    const QString sql = QStringLiteral("SELECT InPorte, InOptanteSimples, InParticipaPAT, InEncerramentoAtividade, "
                                       "CoCgcVinculado, NuVinculosEstabelecimento, NuEstrangeirosEstabelec "
                                       "FROM Te8emp WHERE CoCgcCeiEstabelecimento = ?");
    // Expected mappings for A: size "4" is stored as null, Simples "x" as "1", and PAT "3" kept.
    // For B: size "3" kept, and blank Simples and PAT stored as "2".
    const QSqlRecord a = linha(sql, {kInscA});
    QVERIFY(a.value(0).isNull());
    QCOMPARE(a.value(1).toString(), QStringLiteral("1"));
    QCOMPARE(a.value(2).toString(), QStringLiteral("3"));
    QCOMPARE(a.value(3).toString(), QStringLiteral("1"));
    QCOMPARE(a.value(4).toString(), QStringLiteral("00123456789012"));
    QCOMPARE(a.value(5).toString(), QStringLiteral("000002"));
    QCOMPARE(a.value(6).toString(), QStringLiteral("00001"));
    const QSqlRecord b = linha(sql, {kInscB});
    QCOMPARE(b.value(0).toString(), QStringLiteral("3"));
    QCOMPARE(b.value(1).toString(), QStringLiteral("2"));
    QCOMPARE(b.value(2).toString(), QStringLiteral("2"));
    QCOMPARE(b.value(3).toString(), QStringLiteral("2"));
    QCOMPARE(b.value(5).toString(), QStringLiteral("000000"));
}

// A previous year's file imported: the establishment's newer fields and the
// link values come as zeros, the link's leaves, hours and unions stay empty.
void TstAnaliseEstrutura::anoAnteriorImportacao()
{
    QList<QByteArray> r;
    for (const QByteArray &x : base()) r << paraAnoAnterior(x);
    const Execucao e = analisa(junta(r), true, true);
    QCOMPARE(e.linhas, QStringList());
    QCOMPARE(e.bits, 0);
    QCOMPARE(e.estabelecimentos, 2);
    QCOMPARE(e.vinculos, 2);
    const QSqlRecord emp = linha(QStringLiteral("SELECT * FROM Te8emp WHERE CoCgcCeiEstabelecimento = ?"), {kInscA});
    QCOMPARE(emp.value(QStringLiteral("AnBase")).toString(), QStringLiteral("2006"));
    QCOMPARE(emp.value(QStringLiteral("NoRazaoEstabelecimento")).toString(), QStringLiteral("PADARIA PÃO DE AÇÚCAR LTDA"));
    QCOMPARE(emp.value(QStringLiteral("NuVinculoPatMenor5")).toString(), QStringLiteral("000000"));
    QCOMPARE(emp.value(QStringLiteral("PoCestaAlimento")).toString(), QStringLiteral("000"));
    QCOMPARE(emp.value(QStringLiteral("VaGlobalSindical")).toString(), QStringLiteral("00000000"));
    QCOMPARE(emp.value(QStringLiteral("CoCNPJCentralizada")).toString(), QStringLiteral("00000000000000"));
    QVERIFY(emp.value(QStringLiteral("InCentralizada")).isNull());
    QVERIFY(emp.value(QStringLiteral("InAtividadeAnoBase")).isNull());
    QCOMPARE(emp.value(QStringLiteral("InSindicalizada")).toString(), QStringLiteral("1"));
    QCOMPARE(emp.value(QStringLiteral("TxUsoEstabelecimento")).toString(), QStringLiteral("USO INTERNO1"));
    QCOMPARE(emp.value(QStringLiteral("CoCnae2")).toString(), QStringLiteral("1091101"));

    const QSqlRecord v = linha(QStringLiteral("SELECT * FROM Te8vinc WHERE CoPisPasepEmpregado = ?"), {QStringLiteral("12345670001")});
    QCOMPARE(v.value(QStringLiteral("AnBase")).toString(), QStringLiteral("2006"));
    QCOMPARE(v.value(QStringLiteral("NoEmpregado")).toString(), QStringLiteral("JOÃO DA SILVA 0001"));
    QCOMPARE(v.value(QStringLiteral("DaNascimentoEmpregado")).toString(), QStringLiteral("15071980"));
    QCOMPARE(v.value(QStringLiteral("CoCbo")).toString(), QStringLiteral("521110"));
    QCOMPARE(v.value(QStringLiteral("CoMunicipioTrabalho")).toString(), QStringLiteral("5300108"));
    QCOMPARE(v.value(QStringLiteral("TxUsoEmpregado")).toString(), QStringLiteral("MATRICULA 01"));
    QCOMPARE(v.value(QStringLiteral("VaSalContratualEmpregado")).toString(), QStringLiteral("000000000"));
    QCOMPARE(v.value(QStringLiteral("VaDezembroEmpregado")).toString(), QStringLiteral("000000000"));
    QCOMPARE(v.value(QStringLiteral("Me13ParcelaFinalEmpregado")).toString(), QStringLiteral("00"));
    QCOMPARE(v.value(QStringLiteral("VaGlobalMultas")).toString(), QStringLiteral("00000000"));
    QCOMPARE(v.value(QStringLiteral("InSindicalizadoVinculo")).toString(), QStringLiteral("2"));
    for (const char *c : {"InDeficienteFisico", "CoDeficienteFisico", "CoMotivoPrimAfas", "QtDiasAfas",
                          "HoTrabalhadasJaneiro", "CoCNPJSindical", "QtCompDissidio"})
        QVERIFY2(v.value(QLatin1String(c)).isNull(), c);
}

// The analyser reads a previous year's file with its values.
void TstAnaliseEstrutura::anoAnteriorAnalisador()
{
    QList<QByteArray> r;
    for (const QByteArray &x : base()) r << paraAnoAnterior(x);
    // With importacao false, the same file keeps its link values: December pay, hours and the
    // indicators checked below.
    QCOMPARE(analisa(junta(r), true, false).bits, 0);
    const QSqlRecord v = linha(QStringLiteral("SELECT * FROM Te8vinc WHERE CoPisPasepEmpregado = ?"), {QStringLiteral("12345670001")});
    QCOMPARE(v.value(QStringLiteral("VaDezembroEmpregado")).toString(), QStringLiteral("000150011"));
    QCOMPARE(v.value(QStringLiteral("InDeficienteFisico")).toString(), QStringLiteral("1"));
    QVERIFY(v.value(QStringLiteral("CoDeficienteFisico")).isNull());
    QCOMPARE(v.value(QStringLiteral("HoTrabalhadasDezembro")).toString(), QStringLiteral("181"));
    QCOMPARE(v.value(QStringLiteral("InSindicalizadoVinculo")).toString(), QStringLiteral("1"));
}

void TstAnaliseEstrutura::anoAnteriorComAnoErrado()
{
    QList<QByteArray> r;
    for (const QByteArray &x : base()) r << paraAnoAnterior(x);
    // A previous-year file must carry 2006 at column 295, so 2007 gives message 1911 on record 2.
    poe(r[1], 295, "2007");
    const Execucao e = analisa(junta(r), true, true);
    QCOMPARE(e.mensagem, 1911);
    QCOMPARE(e.linhas, QStringList{QStringLiteral("000002|%1|5|295|2007").arg(QString::fromLatin1(kA))});
    // A current-layout file read as the previous year's fails on its framing.
    QCOMPARE(analisa(junta(base()), true, true).bits, int(TAnaliseEstrutura::ErroEstrutura));
}

void TstAnaliseEstrutura::interrupcao_data()
{
    QTest::addColumn<int>("resposta");
    QTest::newRow("sim") << int(BotaoSim);
    QTest::newRow("não") << int(BotaoNao);
}

// The third counted progress call triggers Interromper, which asks "Deseja interromper?". The
// script answers yes or no once.
void TstAnaliseEstrutura::interrupcao()
{
    QFETCH(int, resposta);
    InterlocutorRoteiro roteiro;
    roteiro.respostas << resposta;
    TAnaliseEstrutura a;
    ProgressoInterrompe progresso(a, 3);
    const Execucao e = analisa(junta(base()), false, false, &progresso, &a);
    QCOMPARE(roteiro.textos(), QStringList{QStringLiteral("Deseja interromper?")});
    QCOMPARE(conta(QStringLiteral("Te8stru")), -1);
    // "Yes" stops the run with InterrompidoUsuario and no staging tables. "No" lets it finish with
    // both links and a last progress value of 100.
    if (resposta == BotaoSim) {
        QCOMPARE(e.bits, int(TAnaliseEstrutura::InterrompidoUsuario));
        for (const char *t : {"Te8resp", "Te8emp", "Te8vinc"}) QCOMPARE(conta(QLatin1String(t)), -1);
    } else {
        QCOMPARE(e.bits, 0);
        QCOMPARE(e.vinculos, 2);
        QCOMPARE(conta(QStringLiteral("Te8vinc")), 2);
        QCOMPARE(progresso.m_maior, 100);
    }
}

// A missing file is reported as a copy error naming the path. AnalisarArquivo then returns
// InterrompidoUsuario and no staging tables are created.
void TstAnaliseEstrutura::arquivoInexistente()
{
    InterlocutorRoteiro roteiro;
    TAnaliseEstrutura a;
    int est = -1, vinc = -1;
    const QString caminho = m_programa.pasta() + QStringLiteral("/naoexiste.txt");
    QCOMPARE(a.AnalisarArquivo(caminho, 2007, false, {}, semProgresso(), est, vinc),
             int(TAnaliseEstrutura::InterrompidoUsuario));
    QCOMPARE(roteiro.textos(), QStringList{QStringLiteral("Ocorreu erro na cópia do arquivo ") + caminho});
    QCOMPARE(conta(QStringLiteral("Te8emp")), -1);
}

// Whatever byte a field holds, staging keeps one character for it and never a
// control character (a table's text must not carry one); only a line break
// inside a record is a structure fault. 301: the PAT indicator; 36: a letter
// of the first link's name.
void TstAnaliseEstrutura::qualquerByteNosCampos()
{
    // Each of the 256 byte values is tried at column 301 of A and at column 36 of the first link.
    // CR and LF split the record and give 1923. Any other byte must leave a correct file with
    // exactly one character at each spot and no code below 32 or equal to 127 in the staged text.
    for (int b = 0; b < 256; ++b) {
        QList<QByteArray> r = base();
        poe(r[1], 301, QByteArray(1, char(b)));
        poe(r[2], 36, QByteArray(1, char(b)));
        const Execucao e = analisa(junta(r));
        if (b == '\r' || b == '\n') {
            QCOMPARE(e.mensagem, 1923);
            continue;
        }
        QVERIFY2(e.bits == TAnaliseEstrutura::ArquivoCorreto, qPrintable(QString::number(b) + e.linhas.join(u' ')));
        const QString pat =
            linha(QStringLiteral("SELECT InParticipaPAT FROM Te8emp WHERE CoCgcCeiEstabelecimento = ?"), {kInscA}).value(0).toString();
        const QString nome = linha(QStringLiteral("SELECT NoEmpregado FROM Te8vinc ORDER BY NuSequencialRegistro")).value(0).toString();
        QCOMPARE(pat.size(), 1);
        QCOMPARE(nome.size(), QStringLiteral("JOÃO DA SILVA 0001").size());
        for (const QChar c : QString(pat + nome)) QVERIFY2(c.unicode() >= 32 && c.unicode() != 127, qPrintable(QString::number(b)));
    }
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TstAnaliseEstrutura)
#include "tst_analise_estrutura.moc"
