// Structure analysis of a large declaration file (100 establishments,
// 100,000 links, about 55 MB): time and peak memory, beside the time the
// sqlite3 shell takes to import the same staged rows from CSV into empty
// tables of the same shape. Target: within 3x that import, under 150 MB.
//
// Usage: bench_analise_estrutura [establishments] [links per establishment]
#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "import/ugAnaliseEstrutura.h"
#include "output/ugClArquivo.h"
#include "platform/Progresso.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

using namespace kova;

namespace {

// Builds a record with the columns of `tabela`: every column gets the text "1", then each listed
// field is overwritten. For example, a BD8Vinc row with NoEmpregado "FULANO DE TAL" has "1" in
// every other column.
QSqlRecord linha(QSqlDatabase db, const char *tabela, std::initializer_list<std::pair<const char *, const char *>> v)
{
    QSqlRecord r = db.record(QLatin1String(tabela));
    // Filling every column first means no field is left null before the listed values are applied.
    for (int i = 0; i < r.count(); ++i) r.setValue(i, QString(QChar(u'1')).repeated(1));
    for (const auto &[campo, valor] : v) r.setValue(QLatin1String(campo), QString::fromUtf8(valor));
    return r;
}

// User plus system time of this process, in seconds. For example, utime 2.5 s and stime 0.3 s give
// 2.8. Only the difference around the analysis is reported.
double segundosCpu()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// ru_maxrss is a high-water mark that never decreases. So the reading after the analysis also
// covers the generation, and the reading taken before lets the two be told apart.
long picoMemoriaKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Writes the file record by record (the generator holds one record at a time).
qint64 geraArquivo(QSqlDatabase db, const QString &caminho, int estabelecimentos, int vinculosPorEstab)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
    const QSqlRecord resp = linha(db, "BD8Resp", {{"NoResponsavelArquivo", "ESCRITORIO CONTABIL"}});
    ParametrosArquivo p;
    p.DataGeracao = QStringLiteral("15032008");
    ContadoresArquivo c;
    // One link record is reused for every link, and only the PIS field changes between writes.
    QSqlRecord vinc = linha(db, "BD8Vinc", {{"NoEmpregado", "FULANO DE TAL"}, {"CoNacionalidade", "10"}});
    for (int e = 0; e < estabelecimentos; ++e) {
        // The 14-digit inscription is 11222333000100 plus the index, so e = 3 gives
        // "11222333000103".
        const QString inscricao = QStringLiteral("%1").arg(11222333000100LL + e, 14, 10, QLatin1Char('0'));
        QSqlRecord emp = linha(db, "BD8Emp", {{"InKovaNegEstabelecimento", "0"}, {"NoRazaoEstabelecimento", "EMPRESA"}});
        emp.setValue(QStringLiteral("CoCgcCeiEstabelecimento"), inscricao);
        emp.setValue(QStringLiteral("NuPrefixoEstabelecimento"), QStringLiteral("01"));
        // The type-zero header is written once, before the first establishment, and carries that
        // establishment's inscription.
        if (e == 0) GravaRegistroTipoZero(f, resp, inscricao, QStringLiteral("01"), p, c);
        GravaRegistroTipoUm(f, emp, p, c);
        for (int v = 0; v < vinculosPorEstab; ++v) {
            // The PIS is 10000000000 + v padded to 11 digits, so v = 42 gives "10000000042". The
            // same numbers repeat in each establishment.
            vinc.setValue(QStringLiteral("CoPisPasepEmpregado"), QStringLiteral("%1").arg(10000000000LL + v, 11, 10, QLatin1Char('0')));
            GravaRegistroTipoDois(f, vinc, c);
        }
    }
    // The type-nine trailer closes the file using the counters `c` that the record writers
    // accumulated.
    GravaRegistroTipoNove(f, resp, p, c);
    // Returns the file size in bytes, or -1 when the file cannot be opened.
    return f.size();
}

// Dumps every row of `tabela` as CSV, with each value quoted. Returns false if the file cannot be
// opened or the SELECT fails.
bool exportaCsv(QSqlDatabase db, const QString &tabela, const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM ") + tabela)) return false;
    QByteArray linhaCsv;
    const QSqlRecord registro = q.record();
    const int colunas = registro.count();
    std::vector<bool> logico(static_cast<size_t>(colunas), false);
    // A column whose field type is not QString is treated as a flag. That is what allows a null in
    // it to be written as 0.
    for (int i = 0; i < colunas; ++i) logico[size_t(i)] = registro.field(i).metaType().id() != QMetaType::QString;
    while (q.next()) {
        linhaCsv.clear();
        for (int i = 0; i < colunas; ++i) {
            if (i) linhaCsv += ',';
            // CSV has no NULL: a missing flag is written as 0 so its CHECK holds.
            const QVariant valor = q.value(i);
            QByteArray v = (valor.isNull() && logico[size_t(i)]) ? QByteArray("0") : valor.toString().toUtf8();
            // Inner quotes are doubled, so ab"c becomes "ab""c".
            v.replace('"', "\"\"");
            linhaCsv += '"' + v + '"';
        }
        linhaCsv += '\n';
        f.write(linhaCsv);
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // With no arguments the defaults are 100 establishments times 1000 links, which gives 100,000
    // links.
    const int estabelecimentos = argc > 1 ? std::atoi(argv[1]) : 100;
    const int vinculos = argc > 2 ? std::atoi(argv[2]) : 1000;
    QTemporaryDir pasta;
    // KOVA_HOME points into the temporary folder, so the installation and database created next
    // are removed with it.
    qputenv("KOVA_HOME", pasta.path().toUtf8());
    InstalaSeNecessario();
    QSqlDatabase db = abreSessao();

    const QString arquivo = pasta.filePath(QStringLiteral("grande.dec"));
    QElapsedTimer tg;
    tg.start();
    const qint64 tamanho = geraArquivo(db, arquivo, estabelecimentos, vinculos);
    std::fprintf(stderr, "geração: %.2f s\n", double(tg.elapsed()) / 1000.0);
    std::printf("arquivo: %d estabelecimentos, %d vínculos, %.1f MB\n", estabelecimentos, estabelecimentos * vinculos,
                double(tamanho) / 1e6);
    const long memoriaAntes = picoMemoriaKb();

    TAnaliseEstrutura analise(db);
    int est = 0, vinc = 0;
    QElapsedTimer t;
    t.start();
    // CPU time is read only around AnalisarArquivo, which leaves the file generation out.
    const double cpuAntes = segundosCpu();
    const int r = analise.AnalisarArquivo(arquivo, 2007, false, PastaDados(), semProgresso(), est, vinc);
    const double segundos = double(t.elapsed()) / 1000.0;
    const double cpu = segundosCpu() - cpuAntes;
    const long pico = picoMemoriaKb();
    std::printf("análise: resultado %d, %d estabelecimentos, %d vínculos, %.2f s (CPU %.2f s), pico de memória "
                "%.1f MB (%.1f MB antes da análise)\n",
                r, est, vinc, segundos, cpu, double(pico) / 1024.0, double(memoriaAntes) / 1024.0);
    // Any result other than 0 ends the run with exit code 1, before the sqlite3 comparison.
    if (r != 0) return 1;

    // The same rows through the sqlite3 shell into empty tables of the same shape.
    QString esquema;
    QSqlQuery q(db);
    // Collects the CREATE statements for the staged tables and their indexes. Automatic indexes
    // have no SQL text, so they are skipped.
    q.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name IN ('Te8emp', 'Te8vinc') AND sql IS NOT NULL"));
    while (q.next()) esquema += q.value(0).toString() + QStringLiteral(";\n");
    const QString csvEmp = pasta.filePath(QStringLiteral("emp.csv")), csvVinc = pasta.filePath(QStringLiteral("vinc.csv"));
    if (!exportaCsv(db, QStringLiteral("Te8emp"), csvEmp) || !exportaCsv(db, QStringLiteral("Te8vinc"), csvVinc)) return 1;
    const QString banco = pasta.filePath(QStringLiteral("importacao.db"));
    QProcess cria;
    // The database path plus the whole schema as one SQL argument creates the empty tables. If the
    // process does not finish or exits non-zero, this is reported as sqlite3 being unavailable.
    cria.start(QStringLiteral("sqlite3"), {banco, esquema});
    if (!cria.waitForFinished(-1) || cria.exitCode() != 0) {
        std::printf("sqlite3 indisponível\n");
        return 1;
    }
    QProcess importa;
    // The timer is restarted here so that only the two imports are timed, not the table creation.
    t.restart();
    importa.start(QStringLiteral("sqlite3"),
                  {banco, QStringLiteral(".import --csv ") + csvEmp + QStringLiteral(" Te8emp"),
                   QStringLiteral(".import --csv ") + csvVinc + QStringLiteral(" Te8vinc")});
    importa.waitForFinished(-1);
    const double segundosSqlite = double(t.elapsed()) / 1000.0;
    std::printf("sqlite3 .import das mesmas linhas: %.2f s (código %d) %s\n", segundosSqlite, importa.exitCode(),
                importa.readAllStandardError().left(300).constData());
    // The ratio is wall time over wall time. For example, 6.0 s of analysis against 2.5 s of
    // import gives 2.40, within the target of 3. The peak is in kilobytes, so it is compared to
    // 150 * 1024.
    std::printf("razão: %.2f (alvo <= 3), memória: %s\n", segundos / segundosSqlite,
                pico < 150 * 1024 ? "dentro de 150 MB" : "ACIMA de 150 MB");
    return 0;
}
