// "kova importar" on real declaration files: the summary and exit codes, the
// previous year's layout, and a kill at a random moment, which must leave each
// establishment either fully imported or absent.
#include "Apoio.h"
#include "ArquivoTeste.h"
#include "data/BancoDados.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

using namespace kova;

namespace {

// One CNPJ for every establishment; only the prefixes tell the establishments apart.
const QString kCnpj = QStringLiteral("11222333000181");

// Gives i + 1 as two digits, so 0 becomes "01" and 39 becomes "40". The same function builds the
// file and queries the base, so the two always agree.
QString prefixo(int i) { return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')); }

// A file of `estabelecimentos` establishments of one CNPJ (prefixes 01, 02, …),
// each with `vinculos` links of dismissal cause `causa`.
QString criaArquivo(QSqlDatabase db, const QString &pasta, int estabelecimentos, int vinculos,
                    const QString &causa = QStringLiteral("00"), bool anoAnterior = false)
{
    QList<teste::EstabelecimentoTeste> lista;
    for (int e = 0; e < estabelecimentos; ++e) {
        // An establishment with no links is written as negative, and every link's dismissal cause
        // is overwritten with `causa`.
        teste::EstabelecimentoTeste et{teste::linhaEstabelecimento(db, kCnpj, prefixo(e), vinculos == 0), {}};
        for (int v = 0; v < vinculos; ++v) {
            QSqlRecord r = teste::linhaVinculo(db, v);
            r.setValue(QStringLiteral("CoCausaDesligamento"), causa);
            et.vinculos << r;
        }
        lista << et;
    }
    ParametrosArquivo p;
    // For the previous year the base year is 2006, and each record is then converted to the older
    // layout.
    if (anoAnterior) p.AnoBase = 2006;
    QList<QByteArray> registros = teste::registrosDeclaracao(teste::linhaResponsavel(db), lista, p);
    if (anoAnterior)
        for (QByteArray &r : registros) r = teste::paraAnoAnterior(r);
    // The file always has the same name inside `pasta`, so a second call on the same folder
    // replaces it.
    const QString caminho = pasta + QStringLiteral("/Kova2007.dec");
    teste::gravaArquivo(caminho, teste::junta(registros));
    return caminho;
}

// codigo stays -1 when the process timed out or did not exit normally.
struct Saida {
    int codigo = -1;
    QString texto;
};

// Waits up to 120 s and returns an empty Saida on timeout. Standard output and standard error are
// joined so a test can search either one.
Saida rodaKova(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KOVA_BIN_DIR "/kova"), args);
    if (!p.waitForFinished(120000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// Reads one value and converts it to int, so a NULL result counts as 0.
int conta(QSqlDatabase db, const QString &sql, Parametros p = {}) { return valorUnico(db, sql, p).toInt(); }

}  // namespace

class TstImportacaoComando : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importaDuasVezes();
    void escolhasRecusadas_data();
    void escolhasRecusadas();
    void anoAnterior();
    void interrompidoAQualquerMomento();
};

void TstImportacaoComando::importaDuasVezes()
{
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    const QString arquivo = criaArquivo(db, prog.pasta(), 2, 3);

    Saida s = rodaKova({QStringLiteral("importar"), arquivo, QStringLiteral("--todos")});
    QCOMPARE(s.codigo, 0);
    QVERIFY2(s.texto.contains(QStringLiteral("11.222.333/0001-81  prefixo 01")), qPrintable(s.texto));
    QVERIFY2(s.texto.contains(QStringLiteral("declarados 3, importados 3, duplicados 0, desligados 0")), qPrintable(s.texto));
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM BD8Vinc WHERE AnBase = '2007'")), 6);

    // Named by its formatted number; every link is now a duplicate.
    s = rodaKova({QStringLiteral("importar"), arquivo, QStringLiteral("--estabelecimento"),
              QStringLiteral("11.222.333/0001-81/02")});
    QCOMPARE(s.codigo, 0);
    QVERIFY2(s.texto.contains(QStringLiteral("declarados 3, importados 0, duplicados 3")), qPrintable(s.texto));
    // Only the chosen prefix 02 appears in the second summary.
    QVERIFY(!s.texto.contains(QStringLiteral("prefixo 01")));
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM BD8Vinc")), 6);
    // The command leaves no work table behind.
    QVERIFY(!existeTabela(db, QStringLiteral("Te8vinc")));
    QVERIFY(!existeTabela(db, QStringLiteral("TE8Imp")));
}

// Choices that are refused end with code 1 and leave the base untouched. An argument without a
// prefix ends with code 2 and names the expected form.
void TstImportacaoComando::escolhasRecusadas_data()
{
    QTest::addColumn<QStringList>("opcoes");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("prefixo de um caractere")
        << QStringList{QStringLiteral("--estabelecimento"), QStringLiteral("11222333000181/1")} << 1
        << "Este estabelecimento não poderá ser importado. Verifique Prefixo.";
    QTest::newRow("fora do arquivo") << QStringList{QStringLiteral("--estabelecimento"), QStringLiteral("11222333000181/07")}
                                     << 1 << "não encontrado no arquivo";
    QTest::newRow("nenhum escolhido") << QStringList() << 1 << "Nenhum estabelecimento escolhido";
    QTest::newRow("sem prefixo") << QStringList{QStringLiteral("--estabelecimento"), QStringLiteral("11222333000181")} << 2
                                 << "INSCRICAO/PREFIXO";
}

void TstImportacaoComando::escolhasRecusadas()
{
    QFETCH(QStringList, opcoes);
    QFETCH(int, codigo);
    QFETCH(QString, texto);
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    const QString arquivo = criaArquivo(db, prog.pasta(), 1, 1);
    const Saida s = rodaKova(QStringList{QStringLiteral("importar"), arquivo} + opcoes);
    QCOMPARE(s.codigo, codigo);
    QVERIFY2(s.texto.contains(texto), qPrintable(s.texto));
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM BD8Emp")), 0);
}

void TstImportacaoComando::anoAnterior()
{
    // The previous year's layout: the establishment whose only worker left is not created.
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    const QString arquivo = criaArquivo(db, prog.pasta(), 1, 1, QStringLiteral("11"), true);
    Saida s = rodaKova({QStringLiteral("importar"), arquivo, QStringLiteral("--todos")});
    // Without --ano-anterior the previous-year file does not match the current layout and is
    // refused with code 1.
    QVERIFY2(s.texto.contains(QStringLiteral("O arquivo não atende")), qPrintable(s.texto));   // not the current layout
    QCOMPARE(s.codigo, 1);

    s = rodaKova({QStringLiteral("importar"), arquivo, QStringLiteral("--ano-anterior"), QStringLiteral("--todos")});
    QCOMPARE(s.codigo, 0);
    // The only link has cause 11, so it is counted as dismissed and no establishment is created.
    QVERIFY2(s.texto.contains(QStringLiteral("declarados 1, importados 0, duplicados 0, desligados 1")), qPrintable(s.texto));
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM BD8Emp")), 0);
}

void TstImportacaoComando::interrompidoAQualquerMomento()
{
    // Half the kills fall anywhere in the run, the others while establishments
    // are being written (after the first one is seen in the base).
    constexpr int kEstabelecimentos = 40, kVinculos = 150, kRodadas = 6;
    // The file is written once into a folder that outlives every round, and each round then
    // imports it into a fresh database.
    QTemporaryDir modelo;
    QString arquivo;
    qint64 duracao = 0, duracaoEscrita = 0;
    auto estabelecimentosNaBase = [](QSqlDatabase db) { return conta(db, QStringLiteral("SELECT count(*) FROM BD8Emp")); };
    {
        teste::ProgramaTeste prog;
        arquivo = criaArquivo(prog.db(), modelo.path(), kEstabelecimentos, kVinculos);
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(QStringLiteral(KOVA_BIN_DIR "/kova"), {QStringLiteral("importar"), arquivo, QStringLiteral("--todos")});
        qint64 primeiro = -1;
        while (!p.waitForFinished(5))
            if (primeiro < 0 && estabelecimentosNaBase(prog.db()) > 0) primeiro = t.elapsed();
        QCOMPARE(p.exitCode(), 0);
        duracao = t.elapsed();
        duracaoEscrita = primeiro < 0 ? duracao : duracao - primeiro;
    }

    int parciais = 0;
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        teste::ProgramaTeste prog;
        QSqlDatabase db = prog.db();
        QProcess p;
        p.start(QStringLiteral(KOVA_BIN_DIR "/kova"), {QStringLiteral("importar"), arquivo, QStringLiteral("--todos")});
        QVERIFY(p.waitForStarted());
        if (rodada % 2 == 0) {
            // Even rounds kill after a random delay between 0 and the full duration.
            QTest::qWait(int(QRandomGenerator::global()->bounded(duracao + 1)));
        } else {
            while (p.state() == QProcess::Running && estabelecimentosNaBase(db) == 0) p.waitForFinished(2);
            QTest::qWait(int(QRandomGenerator::global()->bounded(duracaoEscrita + 1)));
        }
        p.kill();
        p.waitForFinished();

        int presentes = 0;
        for (int e = 0; e < kEstabelecimentos; ++e) {
            const bool emp = conta(db, QStringLiteral("SELECT count(*) FROM BD8Emp WHERE NuPrefixoEstabelecimento = ?"),
                                   {prefixo(e)}) == 1;
            const int vinc = conta(db, QStringLiteral("SELECT count(*) FROM BD8Vinc WHERE NuPrefixoEstabelecimento = ?"),
                                   {prefixo(e)});
            // Each establishment must be either stored once with all 150 links, or absent with
            // none.
            QCOMPARE(vinc, emp ? kVinculos : 0);
            presentes += emp;
        }
        // A round counts as partial when only some establishments were present; the number is
        // reported but not asserted, since the kill can fall before or after the writes.
        if (presentes > 0 && presentes < kEstabelecimentos) ++parciais;
    }
    qInfo("kills in the middle of the import: %d of %d", parciais, kRodadas);
}

QTEST_GUILESS_MAIN(TstImportacaoComando)
#include "tst_importacao_comando.moc"
