// The same work on the embedded database file and on a PostgreSQL server, in
// one run: the kova tool imports a generated declaration (bench_comandos'
// generator, 10 establishments), checks it and writes it to drive C:. Each
// command's processor time (of the kova process; the server's own time is not
// in it) and wall time are printed for both, with the ratio server / file.
//
//   bench_postgresql [VINCULOS]      (default 100000)
//
// The server is the one the PG* variables name (PGHOST, PGPORT, PGUSER,
// PGDATABASE; scripts/servidor-pg.sh starts a throw-away one); without them
// the program says so and measures nothing. Its tables go to a schema of
// their own, dropped at the end.
#include "data/BancoDados.h"
#include "data/PreparoServidor.h"
#include "data/Servidor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

using namespace kova;

namespace {

struct Medida {
    double cpu = 0;      // user + system of the children, seconds
    double parede = 0;   // seconds
    int saida = 0;       // the exit code (the last one of several runs)
};

double cpuFilhos()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

Medida roda(const QProcessEnvironment &env, const QString &programa, const QStringList &args)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    const double antes = cpuFilhos();
    QElapsedTimer relogio;
    relogio.start();
    p.start(programa, args);
    p.waitForFinished(-1);
    return {cpuFilhos() - antes, double(relogio.elapsed()) / 1000.0, p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1};
}

struct Rodada {
    Medida importar, verificar, gravar;
};

Rodada cadeia(const QProcessEnvironment &env, const QStringList &arquivos)
{
    const QString kova = QStringLiteral(KOVA_BIN_DIR "/kova");
    Rodada r;
    bool primeiro = true;
    for (const QString &a : arquivos) {
        QStringList args{QStringLiteral("importar"), a, QStringLiteral("--todos")};
        if (primeiro) args << QStringLiteral("--responsavel");
        primeiro = false;
        const Medida m = roda(env, kova, args);
        r.importar.cpu += m.cpu;
        r.importar.parede += m.parede;
        r.importar.saida = std::max(r.importar.saida, m.saida);
    }
    r.verificar = roda(env, kova, {QStringLiteral("verificar")});
    // The generated declaration keeps a few warnings and errors on purpose:
    // the writing measured is the check and the refusal or the files.
    r.gravar = roda(env, kova, {QStringLiteral("gravar"), QStringLiteral("--unidade"), QStringLiteral("C"),
                                QStringLiteral("--data"), QStringLiteral("15012008")});
    return r;
}

void linha(const char *nome, const Medida &a, const Medida &s)
{
    std::printf("  %-10s %9.2f %9.2f %9.2f %9.2f %8.2f %8.2f   saída %d / %d\n", nome, a.cpu, a.parede, s.cpu, s.parede,
                a.cpu > 0 ? s.cpu / a.cpu : 0.0, a.parede > 0 ? s.parede / a.parede : 0.0, a.saida, s.saida);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const qint64 vinculos = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100000;
    if (qEnvironmentVariableIsEmpty("PGHOST") && qEnvironmentVariableIsEmpty("PGPORT")
        && qEnvironmentVariableIsEmpty("PGDATABASE")) {
        std::printf("bench_postgresql: nenhum servidor PostgreSQL indicado (PGHOST, PGPORT, PGUSER, PGDATABASE); "
                    "nada medido.\n");
        return 0;
    }
    QTemporaryDir dir;
    // The declaration, generated once on the file's side.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOVA_BANCO"), QStringLiteral("sqlite"));
    env.insert(QStringLiteral("BENCH_PASTA"), dir.filePath(QStringLiteral("gera")));
    env.insert(QStringLiteral("BENCH_SO_GERA"), QStringLiteral("1"));
    env.insert(QStringLiteral("KOVA_HOME"), dir.filePath(QStringLiteral("gera")));
    if (roda(env, QStringLiteral(KOVA_BIN_DIR "/bench_comandos"), {QString::number(vinculos)}).saida != 0)
        qFatal("bench_comandos could not generate the declaration");
    const QDir gerada(dir.filePath(QStringLiteral("gera/%1").arg(vinculos)));
    QStringList arquivos;
    for (const QString &f : gerada.entryList({QStringLiteral("declaracao_*.dec")}, QDir::Files, QDir::Name))
        arquivos << gerada.filePath(f);
    std::printf("Declaração: %lld vínculos em %d arquivo(s)\n", static_cast<long long>(vinculos), int(arquivos.size()));

    env.remove(QStringLiteral("BENCH_PASTA"));
    env.remove(QStringLiteral("BENCH_SO_GERA"));
    env.insert(QStringLiteral("KOVA_HOME"), dir.filePath(QStringLiteral("arquivo")));
    const Rodada arquivo = cadeia(env, arquivos);

    const QString esquema = QStringLiteral("bench_%1").arg(QCoreApplication::applicationPid());
    env.insert(QStringLiteral("KOVA_BANCO"), QStringLiteral("postgresql"));
    env.insert(QStringLiteral("KOVA_PG_ESQUEMA"), esquema);
    env.insert(QStringLiteral("KOVA_HOME"), dir.filePath(QStringLiteral("servidor")));
    {
        ServidorBanco s;
        s.esquema = esquema;
        PreparaServidor(s, PapeisPadrao(esquema));
    }
    const Rodada servidor = cadeia(env, arquivos);

    std::printf("  %-10s %9s %9s %9s %9s %8s %8s\n", "comando", "arq CPU", "arq par.", "srv CPU", "srv par.", "CPU x",
                "parede x");
    linha("importar", arquivo.importar, servidor.importar);
    linha("verificar", arquivo.verificar, servidor.verificar);
    linha("gravar", arquivo.gravar, servidor.gravar);
    const auto soma = [](const Rodada &r) {
        return Medida{r.importar.cpu + r.verificar.cpu + r.gravar.cpu,
                      r.importar.parede + r.verificar.parede + r.gravar.parede, 0};
    };
    linha("cadeia", soma(arquivo), soma(servidor));
    std::printf("  (CPU: o processo kova; o do servidor não entra. Saídas iguais: o mesmo desfecho nas duas bases.)\n");

    {
        const QString nome = QStringLiteral("bench-administracao");
        QSqlDatabase db = abreConexaoAdministracao(nome, ServidorBanco{});
        executa(db, QStringLiteral("DROP SCHEMA IF EXISTS ") + identificador(db, esquema) + QStringLiteral(" CASCADE"));
        const PapeisServidor papeis = PapeisPadrao(esquema);
        executa(db, QStringLiteral("DROP OWNED BY %1, %2").arg(papeis.dono, papeis.grupo));
        executa(db, QStringLiteral("DROP ROLE %1, %2").arg(papeis.dono, papeis.grupo));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(nome);
    }
    return 0;
}
