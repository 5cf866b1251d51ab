// Office mode: several desks on one PostgreSQL database. Runs only when the
// test run is given a server (KOVA_BANCO=postgresql and the PG* variables);
// the migration also runs on the embedded file's side then.
#include "Apoio.h"
#include "ArquivoTeste.h"
#include "DeclaracaoLimpa.h"

#include "data/BancoDados.h"
#include "data/Servidor.h"
#include "entry/TravaEstabelecimento.h"
#include "utilities/ugMigracao.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

using namespace kova;
using namespace kova::teste;

namespace {

const ChaveEstabelecimento kChave{QStringLiteral("2007"), kInscricaoLimpa, QStringLiteral("01")};

qint64 conta(QSqlDatabase db, const char *tabela)
{
    return valorUnico(db, QStringLiteral("SELECT count(*) FROM ") + QLatin1String(tabela)).toLongLong();
}

// A sound declaration file of one establishment with `vinculos` links from number `primeiro`.
QString arquivo(QSqlDatabase db, const QString &caminho, const QString &inscricao, int primeiro, int vinculos)
{
    QSqlRecord resp = linhaResponsavel(db);
    resp.setValue(QStringLiteral("CoCgcCeiResponsavel"), inscricao);
    EstabelecimentoTeste e{linhaEstabelecimento(db, inscricao, QStringLiteral("01"), false), {}};
    for (int i = 0; i < vinculos; ++i) e.vinculos << linhaVinculo(db, primeiro + i);
    gravaArquivo(caminho, junta(registrosDeclaracao(resp, {e})));
    return caminho;
}

}  // namespace

class TstServidor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void segundaEstacaoRecusada();
    void duasImportacoesAoMesmoTempo();
    void migracaoIdaEVolta();
};

void TstServidor::init()
{
    if (!testeNoServidor()) QSKIP("no PostgreSQL server given (KOVA_BANCO=postgresql)");
}

// The first desk holds the establishment; the second is refused with the
// first one's name, until the first desk's connection ends.
void TstServidor::segundaEstacaoRecusada()
{
    ProgramaTeste p;
    const QString nome = QStringLiteral("outra-estacao");
    {
        QSqlDatabase outra = abreConexao(nome, ArquivoBanco());
        QCOMPARE(TravaEstabelecimento(p.db(), kChave), std::nullopt);
        const std::optional<QString> dono = TravaEstabelecimento(outra, kChave);
        QVERIFY(dono.has_value());
        QCOMPARE(*dono, identificacaoEstacao());
        QVERIFY(TextoEstabelecimentoTravado(kChave, *dono).contains(identificacaoEstacao()));
        // Another establishment is free.
        QCOMPARE(TravaEstabelecimento(outra, {QStringLiteral("2007"), kInscricaoLimpa, QStringLiteral("02")}), std::nullopt);
        // Given back, the lock passes to the other desk.
        LiberaEstabelecimento(p.db(), kChave);
        QCOMPARE(TravaEstabelecimento(outra, kChave), std::nullopt);
        QVERIFY(TravaEstabelecimento(p.db(), kChave).has_value());
        // A desk that goes away (its row stays behind) holds nothing any more.
        // (the server lets go of it as soon as it has seen the connection end).
        outra.close();
        QTRY_VERIFY_WITH_TIMEOUT(!TravaEstabelecimento(p.db(), kChave).has_value(), 10000);
    }
    QSqlDatabase::removeDatabase(nome);
}

// Two kova processes import different files into the one database at once: every row arrives.
void TstServidor::duasImportacoesAoMesmoTempo()
{
    ProgramaTeste p;
    const int n = 800;
    const QString a = arquivo(p.db(), p.pasta() + QStringLiteral("/a.dec"), QStringLiteral("11222333000181"), 1, n);
    const QString b = arquivo(p.db(), p.pasta() + QStringLiteral("/b.dec"), QStringLiteral("11444777000161"), n + 1, n);
    QList<QProcess *> processos;
    for (const QString &f : {a, b}) {
        auto *proc = new QProcess(this);
        proc->setProcessChannelMode(QProcess::MergedChannels);
        proc->start(QStringLiteral(KOVA_BIN_DIR "/kova"), {QStringLiteral("importar"), f, QStringLiteral("--todos")});
        processos << proc;
    }
    for (QProcess *proc : std::as_const(processos)) {
        QVERIFY(proc->waitForFinished(300000));
        QVERIFY2(proc->exitCode() == 0, proc->readAll().constData());
        delete proc;
    }
    QCOMPARE(conta(p.db(), "BD8Emp"), 2);
    QCOMPARE(conta(p.db(), "BD8Vinc"), 2 * n);
    QCOMPARE(valorUnico(p.db(), QStringLiteral("SELECT count(DISTINCT CoPisPasepEmpregado) FROM BD8Vinc")).toLongLong(), 2 * n);
}

// The server's declarations go to the file and back, checked row for row; a
// target with declarations is refused unless replacing is asked for.
void TstServidor::migracaoIdaEVolta()
{
    ProgramaTeste p;
    gravaDeclaracaoLimpa(p.db(), 5);
    const qint64 vinculos = conta(p.db(), "BD8Vinc");
    QVERIFY(vinculos >= 5);

    ResultadoMigracao r = Migra(DestinoMigracao::Arquivo, false);
    QCOMPARE(r.desfecho, ResultadoMigracao::Migrado);
    QVERIFY(r.linhas.contains(QStringLiteral("BD8Vinc: %1 linhas copiadas, conferidas").arg(vinculos)));
    QVERIFY(QFileInfo::exists(ArquivoBanco()));
    QCOMPARE(Migra(DestinoMigracao::Arquivo, false).desfecho, ResultadoMigracao::DestinoComDados);

    // Back: the program now works on the file; the server's copy is replaced.
    executa(p.db(), QStringLiteral("DELETE FROM BD8Vinc WHERE CoPisPasepEmpregado = (SELECT min(CoPisPasepEmpregado) FROM BD8Vinc)"));
    fechaSessao();
    qputenv("KOVA_BANCO", "sqlite");
    QCOMPARE(Migra(DestinoMigracao::Servidor, false).desfecho, ResultadoMigracao::DestinoComDados);
    r = Migra(DestinoMigracao::Servidor, true);
    qputenv("KOVA_BANCO", "postgresql");
    QCOMPARE(r.desfecho, ResultadoMigracao::Migrado);
    QCOMPARE(conta(abreSessao(), "BD8Vinc"), vinculos);
}

QTEST_GUILESS_MAIN(TstServidor)
#include "tst_servidor.moc"
