// Import of a 100,000-link declaration file: structure analysis plus merge into
// an empty base, then the same file again (every link a duplicate), next to the
// sqlite3 shell importing the same link rows from CSV into a table of the same
// structure. Prints wall-clock and CPU times and the ratios (target: each
// import within 3x the sqlite3 time).
//
//   bench_importacao [ESTABELECIMENTOS [VINCULOS_POR_ESTABELECIMENTO]]   (default 20 x 5000)
#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/Esquema.h"
#include "data/Instalacao.h"
#include "import/ugAnaliseEstrutura.h"
#include "import/ugImportacao.h"
#include "output/ugClArquivo.h"
#include "platform/Progresso.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace kova;

namespace {

// Both figures are elapsed milliseconds between two moments.
struct Tempo {
    qint64 parede = 0;   // ms
    qint64 cpu = 0;      // ms (user + system)
};

// `quem` is RUSAGE_SELF for this process, or RUSAGE_CHILDREN for children that have ended and been
// waited for. Microseconds are summed before dividing, as in the example 1 s 600000 µs + 500000 µs
// = 2100 ms.
qint64 cpuMs(int quem)
{
    rusage u{};
    getrusage(quem, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

// Takes a snapshot of wall clock and CPU when constructed. fim() returns the time since then and
// can be called more than once.
class Medida {
public:
    explicit Medida(int quem = RUSAGE_SELF) : m_quem(quem), m_cpu(cpuMs(quem)) { m_relogio.start(); }
    Tempo fim() const { return {m_relogio.elapsed(), cpuMs(m_quem) - m_cpu}; }

private:
    int m_quem;
    qint64 m_cpu;
    QElapsedTimer m_relogio;
};

QString zeros(int v, int largura) { return QStringLiteral("%1").arg(v, largura, 10, QLatin1Char('0')); }

// Every establishment and the responsible party share this registration. Establishments differ
// only by prefix.
const QString kCnpj = QStringLiteral("11222333000181");

// A current-year file of `nEstab` establishments (one CNPJ, prefixes 01, 02, …)
// with `nVinc` links each.
void geraArquivo(QSqlDatabase db, const QString &caminho, int nEstab, int nVinc)
{
    QFile f(caminho);
    // The file is truncated, so a run always starts from an empty file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(caminho));
    ParametrosArquivo p;
    p.DataGeracao = QStringLiteral("15032008");
    // One set of counters runs through every record written, and is finally handed to the
    // type-nine trailer.
    ContadoresArquivo c;

    QSqlRecord resp = db.record(QStringLiteral("BD8Resp"));
    resp.setValue(QStringLiteral("CoCgcCeiResponsavel"), kCnpj);
    resp.setValue(QStringLiteral("InInscrResponsavel"), QStringLiteral("1"));
    resp.setValue(QStringLiteral("NoResponsavelArquivo"), QStringLiteral("RESPONSAVEL"));
    // The responsible party's record is written first as the type-zero header.
    GravaRegistroTipoZero(f, resp, kCnpj, QStringLiteral("01"), p, c);

    QSqlRecord emp = db.record(QStringLiteral("BD8Emp"));
    // Both records are reused for every row. Only the fields set inside the loops change, so all
    // rows share the same other values.
    QSqlRecord vinc = db.record(QStringLiteral("BD8Vinc"));
    for (int e = 0; e < nEstab; ++e) {
        emp.setValue(QStringLiteral("AnBase"), QStringLiteral("2007"));
        emp.setValue(QStringLiteral("CoCgcCeiEstabelecimento"), kCnpj);
        // The prefix is e + 1 over two digits: "01", "02" and so on. From 100 establishments on,
        // it becomes three digits.
        emp.setValue(QStringLiteral("NuPrefixoEstabelecimento"), zeros(e + 1, 2));
        emp.setValue(QStringLiteral("CoCgcVinculado"), QStringLiteral("00000000000000"));
        emp.setValue(QStringLiteral("NoRazaoEstabelecimento"), QString(QStringLiteral("EMPRESA ") + zeros(e + 1, 2)));
        emp.setValue(QStringLiteral("InInscrEstabelecimento"), QStringLiteral("1"));
        emp.setValue(QStringLiteral("InKovaNegEstabelecimento"), QStringLiteral("0"));
        emp.setValue(QStringLiteral("CoMunicipio"), QStringLiteral("3550308"));
        emp.setValue(QStringLiteral("CoCnae2"), QStringLiteral("4711302"));
        GravaRegistroTipoUm(f, emp, p, c);
        for (int v = 0; v < nVinc; ++v) {
            // The PIS is "1" followed by v over ten digits, so v = 42 gives "10000000042". Each
            // establishment repeats the same PIS list.
            vinc.setValue(QStringLiteral("CoPisPasepEmpregado"), QString(QStringLiteral("1") + zeros(v, 10)));
            vinc.setValue(QStringLiteral("DaAdmissaoEmpregado"), QStringLiteral("01022003"));
            vinc.setValue(QStringLiteral("NoEmpregado"), QString(QStringLiteral("EMPREGADO NUMERO ") + QString::number(v)));
            vinc.setValue(QStringLiteral("DaNascimentoEmpregado"), QStringLiteral("15071980"));
            vinc.setValue(QStringLiteral("CoNacionalidade"), QStringLiteral("10"));
            vinc.setValue(QStringLiteral("CoCbo"), QStringLiteral("411010"));
            vinc.setValue(QStringLiteral("CoVinculo"), QStringLiteral("10"));
            vinc.setValue(QStringLiteral("CoCausaDesligamento"), QStringLiteral("00"));
            vinc.setValue(QStringLiteral("VaSalContratualEmpregado"), QStringLiteral("000150000"));
            // All twelve months get the same pay and 176 hours.
            for (const char *mes : {"Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho", "Julho", "Agosto",
                                    "Setembro", "Outubro", "Novembro", "Dezembro"}) {
                vinc.setValue(QString(QStringLiteral("Va") + QLatin1String(mes) + QStringLiteral("Empregado")), QStringLiteral("000150000"));
                vinc.setValue(QString(QStringLiteral("HoTrabalhadas") + QLatin1String(mes)), QStringLiteral("176"));
            }
            GravaRegistroTipoDois(f, vinc, c);
        }
    }
    // The trailer closes the file using the same parameters and counters. QFile closes the file
    // when `f` goes out of scope.
    GravaRegistroTipoNove(f, resp, p, c);
}

struct Rodada {
    Tempo analise, importacao, total;
    int importados = 0, duplicados = 0;
};

// The total timer covers both the structure analysis and the import. Each phase also has its own
// Medida.
Rodada importa(QSqlDatabase db, const QString &arquivo)
{
    Rodada r;
    Medida total;
    int nEstab = 0, nVinc = 0;
    {
        Medida m;
        TAnaliseEstrutura analise(db);
        // nEstab and nVinc are filled by the call.
        const int res = analise.AnalisarArquivo(arquivo, AnoBaseAtual, true, PastaDados(), semProgresso(), nEstab, nVinc);
        // The result is a bit mask. Either the structure-error flag or the user-interruption flag
        // stops the program.
        if (res & (TAnaliseEstrutura::ErroEstrutura | TAnaliseEstrutura::InterrompidoUsuario))
            qFatal("structure analysis failed: %d (message %d)", res, analise.UltimaMensagem());
        r.analise = m.fim();
    }
    Medida m;
    QList<EstabelecimentoEscolhido> escolhidos;
    // Every establishment prepared for the current year is selected, so the whole file is
    // imported.
    for (const EstabelecimentoPreparado &e : EstabelecimentosPreparados(db, AnoBaseAtual))
        escolhidos.append({e.inscricao, e.prefixo});
    TImportacao imp(db, AnoBaseAtual, AnoBaseAtual);
    imp.Seleciona(escolhidos);
    if (!imp.Importa()) qFatal("the import was refused");
    r.importacao = m.fim();
    r.total = total.fim();
    // Imported and duplicate counts are summed over the per-establishment summaries.
    for (const ResumoImportacao &x : imp.resumo()) {
        r.importados += x.importados;
        r.duplicados += x.duplicados;
    }
    return r;
}

QByteArray csv(const QVariant &v)
{
    // Embedded quotes are doubled and the value is wrapped in quotes, so a"b becomes "a""b". Every
    // field is quoted, even when empty.
    QByteArray t = v.toString().toUtf8();
    t.replace('"', "\"\"");
    return '"' + t + '"';
}

// The sqlite3 shell loading the link rows of BD8Vinc, exported to CSV, into a
// fresh database with the same table and key; nullopt when the shell is missing.
std::optional<Tempo> sqlite3Csv(QSqlDatabase db, const QString &pasta)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) return std::nullopt;
    const Tabela &t = *tabelaPorNome(QStringLiteral("BD8Vinc"));
    {
        QFile f(pasta + QStringLiteral("/vinculos.csv"));
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the CSV file");
        // BD8Vinc is exported after both imports. Because the second import added only duplicates,
        // it holds each link once.
        QSqlQuery q = executa(db, QStringLiteral("SELECT * FROM BD8Vinc"));
        const int n = q.record().count();
        while (q.next()) {
            QByteArray linha;
            for (int i = 0; i < n; ++i) linha += (i ? "," : "") + csv(q.value(i));
            f.write(linha + '\n');
        }
        QFile s(pasta + QStringLiteral("/esquema.sql"));
        if (!s.open(QIODevice::WriteOnly)) qFatal("cannot write the schema file");
        // The schema file holds the link table's CREATE TABLE and the index registered for
        // BD8VINC.PX, each ended by ";".
        s.write((sqlCriaTabela(t) + QStringLiteral(";\n") + sqlCriaIndice(*indicePorArquivo(QStringLiteral("BD8VINC.PX")))
                 + QStringLiteral(";\n")).toUtf8());
    }
    QProcess p;
    p.setWorkingDirectory(pasta);
    // Creating the schema runs before the measurement starts, so only the import is timed.
    p.start(shell, {QStringLiteral("csv.db"), QStringLiteral(".read esquema.sql")});
    p.waitForFinished(-1);
    // RUSAGE_CHILDREN accumulates every child that has been waited for. The baseline is taken
    // after the first sqlite3 run has ended, so the difference counts only the import run.
    Medida m(RUSAGE_CHILDREN);
    p.start(shell, {QStringLiteral("csv.db"), QStringLiteral(".import --csv vinculos.csv BD8Vinc")});
    p.waitForFinished(-1);
    const Tempo tempo = m.fim();
    // A non-zero exit stops the program with sqlite3's error output. This is checked after timing,
    // so the failed run still cost its time.
    if (p.exitCode() != 0) qFatal("sqlite3 failed: %s", p.readAllStandardError().constData());
    return tempo;
}

void mostra(const char *nome, const Tempo &t, const std::optional<Tempo> &base)
{
    std::printf("  %-34s %8lld ms  (CPU %6lld ms)", nome, static_cast<long long>(t.parede),
                static_cast<long long>(t.cpu));
    // Ratios are printed only when a sqlite3 timing exists and its wall time is above zero. A zero
    // CPU base shows 0.00.
    if (base && base->parede > 0)
        std::printf("   %.2fx sqlite3 (CPU %.2fx)", double(t.parede) / double(base->parede),
                    base->cpu > 0 ? double(t.cpu) / double(base->cpu) : 0.0);
    std::printf("\n");
}

void mede(const QString &pasta, int nEstab, int nVinc)
{
    QSqlDatabase db = abreSessao();
    const QString arquivo = pasta + QStringLiteral("/Kova2007.dec");
    geraArquivo(db, arquivo, nEstab, nVinc);
    std::printf("Arquivo: %d estabelecimentos, %d vínculos, %lld bytes\n", nEstab, nEstab * nVinc,
                static_cast<long long>(QFile(arquivo).size()));

    // Both imports go into the same database. The first starts empty; the second finds every link
    // already present.
    const Rodada primeira = importa(db, arquivo);
    const Rodada segunda = importa(db, arquivo);
    // With the default 20 × 5000, the first import must report 100000 imported, and the second
    // 100000 duplicates and 0 imported. Any other count stops the program.
    if (primeira.importados != nEstab * nVinc || segunda.duplicados != nEstab * nVinc || segunda.importados != 0)
        qFatal("unexpected counts: %d imported, then %d duplicates and %d imported", primeira.importados,
               segunda.duplicados, segunda.importados);

    const std::optional<Tempo> base = sqlite3Csv(db, pasta);
    if (base) {
        std::printf("sqlite3 .import do CSV dos mesmos vínculos: %lld ms (CPU %lld ms)\n",
                    static_cast<long long>(base->parede), static_cast<long long>(base->cpu));
    } else {
        std::printf("sqlite3 não encontrado: sem comparação\n");
    }
    std::printf("Base vazia:\n");
    mostra("análise de estrutura", primeira.analise, base);
    mostra("importação", primeira.importacao, base);
    mostra("total", primeira.total, base);
    std::printf("Mesmo arquivo de novo (todos duplicados):\n");
    mostra("análise de estrutura", segunda.analise, base);
    mostra("importação", segunda.importacao, base);
    mostra("total", segunda.total, base);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi turns non-numeric text into 0.
    const int nEstab = argc > 1 ? std::atoi(argv[1]) : 20;
    const int nVinc = argc > 2 ? std::atoi(argv[2]) : 5000;
    QTemporaryDir dir;
    // KOVA_HOME must be set before InstalaSeNecessario, so everything lands in the temporary
    // folder that QTemporaryDir removes on exit.
    qputenv("KOVA_HOME", dir.path().toUtf8());
    InstalaSeNecessario();
    mede(dir.path(), nEstab, nVinc);
    // The session opened inside mede is closed before the program returns.
    fechaSessao();
    return 0;
}
