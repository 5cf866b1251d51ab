// Office mode: several desks on one PostgreSQL database. Runs only when the
// test run is given a server (KOVA_BANCO=postgresql and the PG* variables);
// the migration also runs on the embedded file's side then.
#include "Apoio.h"
#include "ArquivoTeste.h"
#include "DeclaracaoLimpa.h"
#include "DeclaracaoTeste.h"

#include "data/BancoDados.h"
#include "data/FalhaAmbiente.h"
#include "data/Instalacao.h"
#include "data/PreparoServidor.h"
#include "data/Servidor.h"
#include "platform/Configuracao.h"
#include "entry/RepositorioEstabelecimento.h"
#include "entry/TravaEstabelecimento.h"
#include "platform/Progresso.h"
#include "utilities/ugAltVinculo.h"
#include "utilities/ugBackup.h"
#include "utilities/ugExclusao.h"
#include "utilities/ugManutencao.h"
#include "utilities/ugMigracao.h"
#include "utilities/ugTransferencia.h"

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

struct Saida {
    int codigo = -1;
    QString texto;
};

// The kova tool run with `ambiente` added to this process's environment.
Saida rodaKova(const QStringList &args, const QHash<QString, QString> &ambiente = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = ambiente.cbegin(); it != ambiente.cend(); ++it) env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KOVA_BIN_DIR "/kova"), args);
    if (!p.waitForFinished(120000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// Statements of the server's administrator (the test server's superuser).
void administra(const QString &sql)
{
    const QString nome = QStringLiteral("tst-administracao");
    {
        QSqlDatabase db = abreConexaoAdministracao(nome, ServidorBanco{});
        executa(db, sql);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// A person's login in the desks' group of the test's schema, dropped with the object.
class LoginEstacao {
public:
    LoginEstacao() : m_nome(qEnvironmentVariable("KOVA_PG_ESQUEMA") + QStringLiteral("_mesa"))
    {
        administra(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2").arg(m_nome, PapeisPadrao(qEnvironmentVariable("KOVA_PG_ESQUEMA")).grupo));
    }
    ~LoginEstacao()
    {
        if (QSqlDatabase::contains(m_nome)) {
            QSqlDatabase::database(m_nome, false).close();
            QSqlDatabase::removeDatabase(m_nome);
        }
        administra(QStringLiteral("DROP ROLE %1").arg(m_nome));
    }
    const QString &nome() const { return m_nome; }
    // A connection of this login on the office's schema, as a desk opens it.
    QSqlDatabase conexao() const
    {
        ServidorBanco s = Configuracao::atual().parametrosServidor();
        s.usuario = m_nome;
        return abreConexaoServidor(m_nome, s);
    }

private:
    QString m_nome;
};

// The exception `acao` throws, for CausaAmbienteDe and TextoFalhaAmbiente.
template <typename Acao>
std::exception_ptr falha(Acao acao)
{
    try {
        acao();
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

}  // namespace

class TstServidor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void segundaEstacaoRecusada();
    void manutencaoRecusada_data();
    void manutencaoRecusada();
    void duasImportacoesAoMesmoTempo();
    void servidorPerdidoDuranteImportacao();
    void migracaoIdaEVolta();
    void estacaoDoGrupo();
    void esquemaAusenteRecusado_data();
    void esquemaAusenteRecusado();
    void versoesDoEsquema();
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
        QVERIFY(!TravaEstabelecimento(p.db(), kChave));
        QVERIFY(!EstacaoComTrava(p.db(), kChave));
        const std::optional<EstabelecimentoTravado> dono = TravaEstabelecimento(outra, kChave);
        QVERIFY(dono.has_value());
        QCOMPARE(dono->estacao, identificacaoEstacao());
        QCOMPARE(EstacaoComTrava(outra, kChave)->estacao, identificacaoEstacao());
        // The number as the program shows it: a CNPJ not stored yet as the number is valid...
        QCOMPARE(TextoEstabelecimentoTravado(*dono).section(QLatin1Char('\r'), 0, 0),
                 QStringLiteral("O estabelecimento 11.222.333/0001-81, prefixo 01, está aberto na estação %1.")
                     .arg(identificacaoEstacao()));
        // ... a stored one by its stored type.
        const ChaveEstabelecimento cei{QStringLiteral("2007"), QStringLiteral("00123456789010"), QStringLiteral("03")};
        insereEstabelecimento(p.db(), cei.inscricao, cei.prefixo, false);
        executa(p.db(), QStringLiteral("UPDATE BD8Emp SET InInscrEstabelecimento = '3' WHERE NuPrefixoEstabelecimento = '03'"));
        QVERIFY(!TravaEstabelecimento(p.db(), cei));
        QVERIFY(TextoEstabelecimentoTravado(*TravaEstabelecimento(outra, cei)).startsWith(QStringLiteral("O estabelecimento 12-345-67.890-1/0, prefixo 03,")));
        // Another establishment is free.
        QVERIFY(!TravaEstabelecimento(outra, {QStringLiteral("2007"), kInscricaoLimpa, QStringLiteral("02")}));
        // Given back, the lock passes to the other desk.
        LiberaEstabelecimento(p.db(), kChave);
        QVERIFY(!TravaEstabelecimento(outra, kChave));
        QVERIFY(TravaEstabelecimento(p.db(), kChave).has_value());
        // A desk that goes away (its row stays behind) holds nothing any more.
        // (the server lets go of it as soon as it has seen the connection end).
        outra.close();
        QTRY_VERIFY_WITH_TIMEOUT(!TravaEstabelecimento(p.db(), kChave).has_value(), 10000);
    }
    QSqlDatabase::removeDatabase(nome);
}

// Every maintenance operation takes the lock of the establishments it
// changes: refused (nothing changed, the holder named) while another desk
// holds one, done once it has let go.
void TstServidor::manutencaoRecusada_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<bool>("travaDestino");   // the other desk holds the transfer's destination
    QTest::newRow("exclusao de estabelecimento") << "estabelecimento" << false;
    QTest::newRow("exclusao de vinculos") << "vinculos" << false;
    QTest::newRow("transferencia, origem") << "transferir" << false;
    QTest::newRow("transferencia, destino") << "transferir" << true;
    QTest::newRow("codigo de vinculo") << "alterar" << false;
    QTest::newRow("escolha nos assistentes") << "conferir" << false;
    QTest::newRow("restauracao de copia") << "restaurar" << false;
}

void TstServidor::manutencaoRecusada()
{
    QFETCH(QString, operacao);
    QFETCH(bool, travaDestino);
    ProgramaTeste p;
    InterlocutorRoteiro roteiro;
    insereEstabelecimento(p.db(), kInscricaoLimpa, QStringLiteral("01"), true);
    insereVinculos(p.db(), kInscricaoLimpa, QStringLiteral("01"), 4);
    RepositorioVinculo(p.db()).RecontaEstabelecimento(kChave);
    // The other desk's window keeps its marker on the row.
    RepositorioEstabelecimento(p.db()).defineOpcaoAberta(kChave, QStringLiteral("0"));
    const DestinoTransferencia destino = ClassificaDestino(cnpj(QStringLiteral("998877660001")), QString());
    const ChaveEstabelecimento travada = travaDestino ? ChaveEstabelecimento{kChave.anoBase, destino.inscricao, destino.prefixo} : kChave;
    const auto vinculo = [](int i) { return ChaveVinculo{kChave, QString::number(i).rightJustified(11, QLatin1Char('0')), QStringLiteral("01022005"), {}}; };
    const auto roda = [&] {   // true when done
        if (operacao == u"estabelecimento") return ExcluiEstabelecimento(p.db(), kChave);
        if (operacao == u"vinculos") return !ExcluiVinculos(p.db(), kChave, {vinculo(1), vinculo(2)}).travado;
        if (operacao == u"transferir") return TransfereVinculos(p.db(), kChave, destino, {vinculo(3)}).codigo == u"1309";
        if (operacao == u"alterar") return AlteraCodigoVinculo(p.db(), kChave, QStringLiteral("20")) == u"1305";
        if (operacao == u"restaurar") return RestauraBackup(p.db(), ArquivoBackupPadrao(), semProgresso()) == ResultadoCopia::Sucesso;
        return ConfereOrigem(p.db(), kChave, OperacaoManutencao::ExclusaoVinculos) == u"0000";
    };
    if (operacao == u"restaurar") {   // a copy with every link, then one link gone
        QCOMPARE(GravaBackup(p.db(), ArquivoBackupPadrao(), semProgresso()), ResultadoCopia::Sucesso);
        executa(p.db(), QStringLiteral("DELETE FROM BD8Vinc WHERE CoPisPasepEmpregado = '00000000004'"));
        roteiro.limpa();
    }
    const auto retrato = [&] {
        return valorUnico(p.db(), QStringLiteral("SELECT (SELECT string_agg(CoCgcCeiEstabelecimento || NuPrefixoEstabelecimento || "
                                                 "NuVinculosEstabelecimento || coalesce(InOpcaoAberta, '-'), ',' ORDER BY 1) FROM BD8Emp) || ';' || "
                                                 "(SELECT string_agg(CoCgcCeiEstabelecimento || CoPisPasepEmpregado || coalesce(CoVinculo, '-'), "
                                                 "',' ORDER BY 1) FROM BD8Vinc)")).toString();
    };
    const QString nome = QStringLiteral("outra-estacao");
    {
        QSqlDatabase outra = abreConexao(nome, ArquivoBanco());
        QVERIFY(!TravaEstabelecimento(outra, travada));
        const QString antes = retrato();
        QVERIFY(!roda());
        QCOMPARE(retrato(), antes);
        QCOMPARE(roteiro.textos(), QStringList{TextoEstabelecimentoTravado({travada, QStringLiteral("1"), identificacaoEstacao()})});
        QVERIFY(roteiro.textos().constFirst().contains(travaDestino ? QStringLiteral("99.887.766/0001-") : QStringLiteral("11.222.333/0001-81")));

        LiberaEstabelecimento(outra, travada);
        roteiro.limpa();
        QVERIFY(roda());
        QVERIFY(retrato() != antes);
        // The operation has let go of its locks.
        QVERIFY(!TravaEstabelecimento(outra, kChave));
        QVERIFY(!TravaEstabelecimento(outra, travada));
        outra.close();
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

// The server ends the import's session half-way: the import stops with exit 6
// and says the connection fell, and the establishment is all there or not at all.
void TstServidor::servidorPerdidoDuranteImportacao()
{
    ProgramaTeste p;
    const int n = 4000;
    const QString a = arquivo(p.db(), p.pasta() + QStringLiteral("/a.dec"), QStringLiteral("11222333000181"), 1, n);
    const QString inicio = valorUnico(p.db(), QStringLiteral("SELECT clock_timestamp()::text")).toString();
    QProcess proc;
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(QStringLiteral(KOVA_BIN_DIR "/kova"), {QStringLiteral("importar"), a, QStringLiteral("--todos")});
    QVERIFY(proc.waitForStarted());
    // Only the sessions this import opened, once it is at work.
    const QString sql = QStringLiteral(
        "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = current_database() "
        "AND pid <> pg_backend_pid() AND application_name = 'PLKova' AND backend_start > '%1'::timestamptz "
        "AND state IN ('active', 'idle in transaction')").arg(inicio);
    bool derrubada = false;
    for (int i = 0; i < 2000 && !derrubada && proc.state() != QProcess::NotRunning; ++i) {
        const QString nome = QStringLiteral("tst-derruba");
        {
            QSqlDatabase adm = abreConexaoAdministracao(nome, ServidorBanco{});
            derrubada = valorUnico(adm, sql).toInt() > 0;
            adm.close();
        }
        QSqlDatabase::removeDatabase(nome);
        if (!derrubada) QTest::qWait(5);
    }
    if (!derrubada) QSKIP("a importação terminou antes de a sessão ser derrubada");
    QVERIFY(proc.waitForFinished(120000));
    const QString saida = QString::fromUtf8(proc.readAll());
    QCOMPARE(proc.exitCode(), 6);
    QVERIFY2(saida.contains(QStringLiteral("caiu durante o trabalho")), qPrintable(saida));
    const qint64 vinculos = conta(p.db(), "BD8Vinc");
    QVERIFY2(vinculos == 0 || vinculos == n, qPrintable(QString::number(vinculos)));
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

// One login per person, in the desks' group: it imports, checks and writes
// (the establishments' locks included), and is refused every change of the
// tables' structure, the reference tables and the re-indexing, each told as
// the server's refusal in Portuguese.
void TstServidor::estacaoDoGrupo()
{
    ProgramaTeste p;
    const QString arquivo = arquivoDeclaracaoLimpa(p.db(), 3, p.pasta());
    LoginEstacao mesa;
    const QHash<QString, QString> comoMesa{{QStringLiteral("PGUSER"), mesa.nome()}};

    Saida s = rodaKova({QStringLiteral("importar"), arquivo, QStringLiteral("--todos"), QStringLiteral("--responsavel")}, comoMesa);
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    s = rodaKova({QStringLiteral("verificar")}, comoMesa);
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    s = rodaKova({QStringLiteral("gravar"), QStringLiteral("--unidade"), QStringLiteral("C"), QStringLiteral("--data"),
                  QStringLiteral("15012008")}, comoMesa);
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    QCOMPARE(QDir(PastaTransmite()).entryList({QStringLiteral("*.dec")}).size(), 1);
    QVERIFY(conta(p.db(), "BD8Vinc") >= 3);

    QSqlDatabase db = mesa.conexao();
    QVERIFY(!TravaEstabelecimento(db, kChave));
    LiberaEstabelecimento(db, kChave);
    for (const QString &ddl : {QStringLiteral("CREATE TABLE intrusa (a INTEGER)"), QStringLiteral("DROP TABLE BD8Vinc"),
                               QStringLiteral("ALTER TABLE BD8Emp ADD COLUMN x INTEGER"),
                               QStringLiteral("CREATE INDEX intruso ON BD8Emp (NoRazaoEstabelecimento)"),
                               QStringLiteral("UPDATE TB8MUNIC SET NoMunicipio = 'X'"), QStringLiteral("DELETE FROM KovaVersao")}) {
        const std::exception_ptr e = falha([&] { executa(db, ddl); });
        QVERIFY2(e, qPrintable(ddl));
        QCOMPARE(CausaAmbienteDe(e), CausaAmbiente::ServidorSemPermissao);
        QVERIFY2(TextoFalhaAmbiente(e).startsWith(QStringLiteral("O servidor de banco de dados do escritório recusou a operação")),
                 qPrintable(TextoFalhaAmbiente(e)));
    }
    QCOMPARE(conta(p.db(), "BD8Vinc"), conta(db, "BD8Vinc"));

    s = rodaKova({QStringLiteral("indexar")}, comoMesa);
    QCOMPARE(s.codigo, 1);
    QVERIFY2(s.texto.contains(PapeisPadrao(qEnvironmentVariable("KOVA_PG_ESQUEMA")).dono), qPrintable(s.texto));
    {
        QFile racas(p.pasta() + QStringLiteral("/referencias/TB8RACA.csv"));
        QVERIFY(QDir().mkpath(QFileInfo(racas).path()) && racas.open(QIODevice::WriteOnly));
        racas.write("CoRaca;NoRaca\n1;Indigena\n");
    }
    s = rodaKova({QStringLiteral("referencias"), QStringLiteral("importar"), p.pasta() + QStringLiteral("/referencias")}, comoMesa);
    QCOMPARE(s.codigo, 6);
    QVERIFY2(s.texto.contains(QStringLiteral("recusou a operação")) && !s.texto.contains(QStringLiteral("arquivo ou a pasta")),
             qPrintable(s.texto));
    // The administrator's login rebuilds them.
    QVERIFY2(rodaKova({QStringLiteral("indexar")}).codigo == 0, "indexar");
    // Preparing again changes nothing and keeps the desks' rights.
    ServidorBanco servidor = Configuracao::atual().parametrosServidor();
    QCOMPARE(PreparaServidor(servidor, PapeisPadrao(servidor.esquema)).desfecho, ResultadoPreparo::JaPreparado);
    QVERIFY(rodaKova({QStringLiteral("verificar")}, comoMesa).codigo == 0);
}

// A misspelt or never prepared schema is refused naming it and the
// preparation step; nothing is created on the server.
void TstServidor::esquemaAusenteRecusado_data()
{
    QTest::addColumn<bool>("esquemaExiste");
    QTest::newRow("esquema inexistente") << false;
    QTest::newRow("esquema sem tabelas") << true;
}

void TstServidor::esquemaAusenteRecusado()
{
    QFETCH(bool, esquemaExiste);
    ProgramaTeste p(false);
    const QString errado = qEnvironmentVariable("KOVA_PG_ESQUEMA") + QStringLiteral("x");
    if (esquemaExiste) administra(QStringLiteral("CREATE SCHEMA ") + errado);
    const QHash<QString, QString> ambiente{{QStringLiteral("KOVA_PG_ESQUEMA"), errado}};
    const Saida s = rodaKova({QStringLiteral("verificar")}, ambiente);
    QCOMPARE(s.codigo, 6);
    QVERIFY2(s.texto.contains(QStringLiteral("esquema \"%1\"").arg(errado)) && s.texto.contains(QStringLiteral("kova servidor preparar")),
             qPrintable(s.texto));
    QVERIFY(!s.texto.contains(QStringLiteral("Erros: 0")));
    const auto tabelas = [&] {
        const QString nome = QStringLiteral("tst-conferencia");
        qint64 n = -1;
        {
            QSqlDatabase db = abreConexaoAdministracao(nome, ServidorBanco{});
            n = valorUnico(db, QStringLiteral("SELECT (SELECT count(*) FROM pg_namespace WHERE nspname = ?) * 1000 + "
                                              "(SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                              "WHERE n.nspname = ?)"), {errado, errado}).toLongLong();
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
        return n;
    };
    QCOMPARE(tabelas(), esquemaExiste ? 1000 : 0);
    // In the engine: the environment's failure, and the desktop's start offers the settings.
    qputenv("KOVA_PG_ESQUEMA", errado.toUtf8());
    const std::exception_ptr e = falha([] { abreSessao(); });
    qputenv("KOVA_PG_ESQUEMA", errado.chopped(1).toUtf8());
    fechaSessao();
    QCOMPARE(CausaAmbienteDe(e), CausaAmbiente::BancoNaoPreparado);
    if (esquemaExiste) administra(QStringLiteral("DROP SCHEMA ") + errado);
}

// A schema of a newer release is refused; an older one is brought up to date
// by the administrator's login (under the installation's lock), while a
// desk's login is told that the administrator must do it.
void TstServidor::versoesDoEsquema()
{
    ProgramaTeste p;
    executa(p.db(), QStringLiteral("UPDATE KovaVersao SET Versao = 99"));
    fechaSessao();
    std::exception_ptr e = falha([] { abreSessao(); });
    QCOMPARE(CausaAmbienteDe(e), CausaAmbiente::BancoMaisNovo);
    QVERIFY2(TextoFalhaAmbiente(e).contains(QStringLiteral("versão 99, mais nova que a deste programa (%1)").arg(kVersaoEsquema)),
             qPrintable(TextoFalhaAmbiente(e)));
    Saida s = rodaKova({QStringLiteral("verificar")});
    QCOMPARE(s.codigo, 6);
    QVERIFY2(s.texto.contains(QStringLiteral("versão 99")), qPrintable(s.texto));

    administra(QStringLiteral("UPDATE %1.kovaversao SET versao = 1; UPDATE %1.tb8munic SET nomunicipio = 'Cidade Pequena' "
                              "WHERE comunicipio = (SELECT min(comunicipio) FROM %1.tb8munic)").arg(qEnvironmentVariable("KOVA_PG_ESQUEMA")));
    {
        LoginEstacao mesa;
        e = falha([&] { mesa.conexao(); });
        QCOMPARE(CausaAmbienteDe(e), CausaAmbiente::BancoNaoPreparado);
        QVERIFY2(TextoFalhaAmbiente(e).contains(QStringLiteral("versão 1 e este programa usa a versão %1").arg(kVersaoEsquema)),
                 qPrintable(TextoFalhaAmbiente(e)));
    }
    QSqlDatabase db = abreSessao();
    QCOMPARE(VersaoEsquema(db), kVersaoEsquema);
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT count(*) FROM TB8MUNIC WHERE NoMunicipio = 'CIDADE PEQUENA'")).toInt(), 1);
    // What the upgrade made is the owner's, and the desks keep their rights.
    LoginEstacao mesa;
    QVERIFY(!TravaEstabelecimento(mesa.conexao(), kChave));
}

QTEST_GUILESS_MAIN(TstServidor)
#include "tst_servidor.moc"
