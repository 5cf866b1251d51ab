// The reports of a large declaration: for each size, the time to read the
// links (SELECT * FROM BD8Vinc) and, for each report written as PDF (and the
// summary as text), its CPU time as a multiple of that reading, its pages,
// pages per second and the peak memory of the process that wrote it; then the
// time the preview takes to lay out its first page. Each report runs in a
// process of its own, so that each peak is its own.
//   bench_relatorios [VINCULOS...]   (default 20000 100000)
// KOVA_BENCH_RELATORIOS=rptErros,RelatorioCompleto.txt runs only those reports
// (NAME.txt: as text; the previews of those named); KOVA_BENCH_MANTEM=PASTA
// keeps the files written there.
// Targets: every report under 150 MB at 100,000 links; the preview's first
// page of 100,000 links in under 2 s.
#include "DesenhoRelatorio.h"
#include "TdmRaveRelatorios.h"
#include "data/BancoDados.h"
#include "data/CursorLeitura.h"
#include "data/Instalacao.h"
#include "output/ugConsistencia.h"
#include "platform/Progresso.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

using namespace kova;

namespace {

double cpuSegundos()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

long picoMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// Ten establishments sharing the links; every month paid, some warnings to find.
void geraDeclaracao(QSqlDatabase db, int vinculos)
{
    Transacao t(db);
    const int estabelecimentos = 10;
    for (int e = 0; e < estabelecimentos; ++e)
        executa(db, QStringLiteral("INSERT INTO BD8Emp (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                                   "InInscrEstabelecimento, NoRazaoEstabelecimento, InKovaNegEstabelecimento, "
                                   "NuVinculosEstabelecimento) VALUES ('2007', '11222333000181', ?, '1', ?, '0', ?)"),
                {QStringLiteral("%1").arg(e + 1, 2, 10, QLatin1Char('0')), QStringLiteral("EMPRESA GRANDE LTDA FILIAL %1").arg(e + 1),
                 QStringLiteral("%1").arg(vinculos / estabelecimentos, 6, 10, QLatin1Char('0'))});
    QString meses;
    for (const char *m : {"Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                          "Outubro", "Novembro", "Dezembro"})
        meses += QStringLiteral(", Va%1Empregado").arg(QLatin1String(m));
    executa(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                               "INSERT INTO BD8Vinc (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                               "CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado, DaNascimentoEmpregado, "
                               "VaSalContratualEmpregado, CoCausaDesligamento, CoCbo, CoVinculo, TxUsoEmpregado")
                    + meses
                    + QStringLiteral(", Va13AdiantamentoEmpregado, Va13ParcelaFinalEmpregado) "
                                     "SELECT '2007', '11222333000181', substr('0' || CAST(1 + i % 10 AS TEXT), -2), "
                                     "CAST(10000000000 + i AS TEXT), '01012007', 'EMPREGADO NUMERO ' || CAST(i AS TEXT), "
                                     "'15031980', '000123456', '00', '411005', '10', 'USO ' || CAST(i AS TEXT)")
                    + QString(QStringLiteral(", '000123456'")).repeated(12)
                    + QStringLiteral(", '000061728', '000061728' FROM n"),
            {vinculos - 1});
    t.commit();
}

// One report in this process: "um NOME ARQUIVO" prints "cpu paginas pico".
int umRelatorio(const QString &nome, const QString &arquivo)
{
    QSqlDatabase db = abreSessao();
    TdmRaveRelatorios dm(db);
    const ParametrosRelatorio p = ParametrosPadrao(nome);
    for (auto it = p.cbegin(); it != p.cend(); ++it) dm.defineParametro(it.key(), it.value());
    const double antes = cpuSegundos();
    struct Conta final : Progresso {
        qint64 paginas = 0;
        void passo(qint64 n) override { paginas = n; }
    } conta;
    const auto fonte = dm.Fonte(nome);
    if (!relatorio::GravaRelatorio(*fonte, arquivo, relatorio::FormatoDoArquivo(arquivo), conta)) return 1;
    std::printf("%f %lld %ld\n", cpuSegundos() - antes, conta.paginas, picoMiB());
    return 0;
}

// The preview's first page: "primeira NOME" prints the seconds it took.
int primeiraPagina(const QString &nome)
{
    QSqlDatabase db = abreSessao();
    TdmRaveRelatorios dm(db);
    const ParametrosRelatorio p = ParametrosPadrao(nome);
    for (auto it = p.cbegin(); it != p.cend(); ++it) dm.defineParametro(it.key(), it.value());
    QElapsedTimer relogio;
    relogio.start();
    const auto fonte = dm.Fonte(nome);
    QBuffer nada;
    nada.open(QIODevice::WriteOnly);
    QPdfWriter modelo(&nada);
    modelo.setResolution(96);
    relatorio::PreparaPagina(fonte->cabecalho(), modelo);
    relatorio::GeraPaginas(*fonte, modelo, [](const QByteArray &, int) { return false; });
    std::printf("%f\n", relogio.elapsed() / 1000.0);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == u"um") return umRelatorio(args.value(1), args.value(2));
    if (args.value(0) == u"primeira") return primeiraPagina(args.value(1));

    QList<int> tamanhos;
    for (const QString &a : args) tamanhos << a.toInt();
    if (tamanhos.isEmpty()) tamanhos = {20000, 100000};
    for (int vinculos : std::as_const(tamanhos)) {
        QTemporaryDir pasta;
        qputenv("KOVA_HOME", pasta.path().toUtf8());
        InstalaSeNecessario();
        QSqlDatabase db = abreSessao();
        geraDeclaracao(db, vinculos);
        // The findings of the error report: a check of the declaration, as `kova verificar` runs it.
        OpcoesConsistencia o;
        o.anoBase = AnoBaseAtual;
        ConsisteDeclaracao(db, o, semProgresso());

        QElapsedTimer relogio;
        relogio.start();
        const double antes = cpuSegundos();
        {
            CursorLeitura q(db, QStringLiteral("SELECT * FROM BD8Vinc"));
            q.executa();
            QString t;
            while (q.proxima())
                for (int i = 0; i < q.colunas(); ++i) q.texto(i, t);
        }
        const double leitura = qMax(1e-3, cpuSegundos() - antes);
        QSqlQuery ocorrencias = executa(db, QStringLiteral("SELECT count(*) FROM Te8ErrWa"));
        const qint64 nOcorrencias = ocorrencias.next() ? ocorrencias.value(0).toLongLong() : 0;
        std::printf("%d vínculos (%lld ocorrências da verificação): SELECT * FROM BD8Vinc %.2f s de CPU\n", vinculos,
                    nOcorrencias, leitura);
        fechaSessao();

        const QStringList escolhidos =
            qEnvironmentVariable("KOVA_BENCH_RELATORIOS").split(u',', Qt::SkipEmptyParts);
        auto roda = [&](const char *nome) { return escolhidos.isEmpty() || escolhidos.contains(QLatin1String(nome)); };
        const QStringList relatorios = escolhidos.isEmpty()
                                           ? QStringList{QStringLiteral("RelatorioCompleto"), QStringLiteral("RelatorioResumido"),
                                                         QStringLiteral("RelatorioResumido.txt"), QStringLiteral("rptErros")}
                                           : escolhidos;
        for (const QString &nomeRelatorio : relatorios) {
            const QByteArray nomeLatin = nomeRelatorio.toLatin1();
            const char *nome = nomeLatin.constData();
            QString relatorio = nomeRelatorio;
            QString extensao = QStringLiteral(".pdf");
            if (relatorio.endsWith(QStringLiteral(".txt"))) {
                relatorio.chop(4);
                extensao = QStringLiteral(".txt");
            }
            const QString arquivo = pasta.filePath(relatorio + extensao);
            QProcess filho;
            filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("um"), relatorio, arquivo});
            filho.waitForFinished(-1);
            const QStringList r = QString::fromUtf8(filho.readAllStandardOutput()).simplified().split(u' ');
            if (filho.exitCode() != 0 || r.size() < 3) {
                std::printf("  %-22s falhou\n", nome);
                continue;
            }
            const double cpu = r[0].toDouble();
            const qint64 paginas = r[1].toLongLong();
            std::printf("  %-22s %7.1f s CPU = %6.1f x leitura  %7lld páginas  %7.1f páginas/s  pico %5ld MiB  %lld KiB\n",
                        nome, cpu, cpu / leitura, paginas, cpu > 0 ? paginas / cpu : 0.0, r[2].toLong(),
                        QFileInfo(arquivo).size() / 1024);
            if (qEnvironmentVariableIsSet("KOVA_BENCH_MANTEM"))
                QFile::copy(arquivo, qEnvironmentVariable("KOVA_BENCH_MANTEM") + u'/' + QFileInfo(arquivo).fileName());
            QFile::remove(arquivo);
        }
        for (const char *nome : {"RelatorioCompleto", "RelatorioResumido"}) {
            if (!roda(nome)) continue;
            QProcess filho;
            filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("primeira"), QLatin1String(nome)});
            filho.waitForFinished(-1);
            std::printf("  visualização de %s: primeira página em %s s\n", nome,
                        qPrintable(QString::fromUtf8(filho.readAllStandardOutput()).trimmed()));
        }
    }
    return 0;
}
