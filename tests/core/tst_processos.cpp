// Several processes on one program folder, and a program folder the
// environment fails: the kova tool run as child processes.
#include "Apoio.h"
#include "ArquivoTeste.h"
#include "DeclaracaoLimpa.h"
#include "data/BancoDados.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <unistd.h>

using namespace kova;
using namespace kova::teste;

namespace {

struct Saida {
    int codigo = -1;
    QString texto;   // standard output and standard error
};

std::unique_ptr<QProcess> inicia(const QString &home, const QStringList &args)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOVA_HOME"), home);
    p->setProcessEnvironment(env);
    // The output goes to a file: a child is never held up by a full pipe that
    // this test reads only when it waits for that child.
    static int n = 0;
    const QString saida = QDir::temp().filePath(QStringLiteral("tst_processos-%1-%2.txt").arg(QCoreApplication::applicationPid()).arg(++n));
    p->setProperty("saida", saida);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->setStandardOutputFile(saida);
    p->start(QStringLiteral(KOVA_BIN_DIR "/kova"), args);
    return p;
}

Saida espera(QProcess &p)
{
    if (!p.waitForFinished(300000)) return {};
    QFile f(p.property("saida").toString());
    const QString texto = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    f.remove();
    return {p.exitCode(), texto};
}

Saida roda(const QString &home, const QStringList &args) { return espera(*inicia(home, args)); }

// A count in the database of a program folder, through a connection of its own.
qint64 conta(const QString &home, const QString &sql)
{
    const QString nome = QStringLiteral("contagem");
    qint64 n = -1;
    {
        QSqlDatabase db = abreConexao(nome, home + QStringLiteral("/DADOS/kova.db"));
        n = valorUnico(db, sql).toLongLong();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return n;
}

// A small file system of its own (tmpfs) when this process may mount one.
class Montagem {
public:
    explicit Montagem(const QString &opcoes)
    {
        m_ok = geteuid() == 0
               && QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                              opcoes, QStringLiteral("tmpfs"), m_dir.path()}) == 0;
    }
    ~Montagem()
    {
        if (m_ok) QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
    }
    bool ok() const { return m_ok; }
    QString pasta() const { return m_dir.path(); }
    bool remonta(const QString &opcoes)
    {
        return QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,") + opcoes,
                                                          m_dir.path()}) == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

}  // namespace

class TstProcessos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void duasInstalacoesAoMesmoTempo();
    void duasImportacoesAoMesmoTempo();
    void pastaSomenteLeitura();
    void pastaSemNomeValido_data();
    void pastaSemNomeValido();
    void discoCheio();

private:
    // A sound declaration file of one establishment with `vinculos` links.
    QString arquivo(const QString &nome, const QString &inscricao, int primeiro, int vinculos);

    ProgramaTeste m_programa;   // builds the files
};

void TstProcessos::initTestCase()
{
    // These are the database file's cases (several processes on one file, its folder
    // read-only or full); the server's counterpart is tst_servidor.
    if (testeNoServidor()) QSKIP("several processes on one database file and the file's folder failing");
    QVERIFY(QFileInfo::exists(QStringLiteral(KOVA_BIN_DIR "/kova")));
}

QString TstProcessos::arquivo(const QString &nome, const QString &inscricao, int primeiro, int vinculos)
{
    QSqlDatabase db = m_programa.db();
    QSqlRecord resp = linhaResponsavel(db);
    resp.setValue(QStringLiteral("CoCgcCeiResponsavel"), inscricao);
    EstabelecimentoTeste e{linhaEstabelecimento(db, inscricao, QStringLiteral("01"), false), {}};
    for (int i = 0; i < vinculos; ++i) e.vinculos << linhaVinculo(db, primeiro + i);
    const QString caminho = m_programa.pasta() + QLatin1Char('/') + nome;
    gravaArquivo(caminho, junta(registrosDeclaracao(resp, {e})));
    return caminho;
}

// Each start installs under a name of its own; the one that finishes first wins.
void TstProcessos::duasInstalacoesAoMesmoTempo()
{
    for (int rodada = 0; rodada < 3; ++rodada) {
        QTemporaryDir home;
        auto a = inicia(home.path(), {QStringLiteral("referencias"), QStringLiteral("contar")});
        auto b = inicia(home.path(), {QStringLiteral("referencias"), QStringLiteral("contar")});
        const Saida sa = espera(*a), sb = espera(*b);
        QVERIFY2(sa.codigo == 0, qPrintable(sa.texto));
        QVERIFY2(sb.codigo == 0, qPrintable(sb.texto));
        QCOMPARE(sa.texto, sb.texto);
        QCOMPARE(QDir(home.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList({QStringLiteral("DADOS"), QStringLiteral("Transmite")}));
        QVERIFY(conta(home.path(), QStringLiteral("SELECT count(*) FROM TB8MUNIC")) > 5000);
    }
}

// Each run has its own working copy and staging tables, and waits for the
// other's writes: both files arrive whole.
void TstProcessos::duasImportacoesAoMesmoTempo()
{
    const int n = 1500;
    const QString a = arquivo(QStringLiteral("a.dec"), QStringLiteral("11222333000181"), 1, n);
    const QString b = arquivo(QStringLiteral("b.dec"), QStringLiteral("11444777000161"), n + 1, n);
    QTemporaryDir home;
    QCOMPARE(roda(home.path(), {QStringLiteral("referencias"), QStringLiteral("contar")}).codigo, 0);
    auto pa = inicia(home.path(), {QStringLiteral("importar"), a, QStringLiteral("--todos")});
    auto pb = inicia(home.path(), {QStringLiteral("importar"), b, QStringLiteral("--todos")});
    auto pc = inicia(home.path(), {QStringLiteral("analisar"), a});
    const Saida sa = espera(*pa), sb = espera(*pb), sc = espera(*pc);
    QVERIFY2(sa.codigo == 0, qPrintable(sa.texto));
    QVERIFY2(sb.codigo == 0, qPrintable(sb.texto));
    QVERIFY2(sc.texto.contains(QStringLiteral("Vínculos: %1").arg(n)), qPrintable(sc.texto.left(2000)));
    QCOMPARE(conta(home.path(), QStringLiteral("SELECT count(*) FROM BD8Emp")), 2);
    QCOMPARE(conta(home.path(), QStringLiteral("SELECT count(*) FROM BD8Vinc")), 2 * n);
    QCOMPARE(conta(home.path(), QStringLiteral("SELECT count(DISTINCT CoPisPasepEmpregado) FROM BD8Vinc")), 2 * n);
    // Nothing of either run stays in the folder or in the database file.
    QCOMPARE(QDir(home.path() + QStringLiteral("/DADOS")).entryList(QDir::Files), QStringList{QStringLiteral("kova.db")});
    QCOMPARE(conta(home.path(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'te8%'")), 0);
}

// A program folder that may not be written: the commands say so, with their own exit code.
void TstProcessos::pastaSomenteLeitura()
{
    const QString dec = arquivo(QStringLiteral("pequeno.dec"), QStringLiteral("11222333000181"), 1, 3);
    Montagem montagem(QStringLiteral("size=64m"));
    QTemporaryDir comum;
    const QString home = montagem.ok() ? montagem.pasta() : comum.path();
    QCOMPARE(roda(home, {QStringLiteral("referencias"), QStringLiteral("contar")}).codigo, 0);
    if (montagem.ok()) {
        QVERIFY(montagem.remonta(QStringLiteral("ro")));
    } else {
        if (geteuid() == 0) QSKIP("sem montagem, o administrador grava em qualquer pasta");
        for (const QString &p : QStringList{home, home + QStringLiteral("/DADOS"), home + QStringLiteral("/DADOS/kova.db")})
            QFile::setPermissions(p, QFile::permissions(p) & ~(QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    }
    // Every command that works on the data names the protected folder, none blames another user.
    const QList<QStringList> comandos = {
        {QStringLiteral("importar"), dec, QStringLiteral("--todos")},
        {QStringLiteral("analisar"), dec},
        {QStringLiteral("indexar")},
        {QStringLiteral("verificar")},
        {QStringLiteral("excluir"), QStringLiteral("estabelecimento"), QStringLiteral("11222333000181/01")},
    };
    for (const QStringList &comando : comandos) {
        const Saida s = roda(home, comando);
        const QByteArray dito = (comando.first() + QLatin1Char(' ') + QString::number(s.codigo) + QLatin1Char(' ') + s.texto).toUtf8();
        QVERIFY2(s.codigo == 6, dito.constData());
        QVERIFY2(s.texto.contains(QStringLiteral("protegida contra gravação (somente leitura)")), dito.constData());
        QVERIFY2(!s.texto.contains(QStringLiteral("Nenhum usuário")), dito.constData());
    }
    if (!montagem.ok())
        for (const QString &p : QStringList{home, home + QStringLiteral("/DADOS")})
            QFile::setPermissions(p, QFile::permissions(p) | QFile::WriteOwner);
}

// A program folder whose name is no valid text (a Latin-1 byte under UTF-8),
// or no home folder to put it under: exit 6 with the cause, nothing written anywhere.
void TstProcessos::pastaSemNomeValido_data()
{
    QTest::addColumn<QString>("ambiente");
    QTest::addColumn<QString>("causa");
    QTest::newRow("KOVA_HOME em Latin-1") << "KOVA_HOME=\"$BASE/caf$(printf '\\351')\"" << "KOVA_HOME";
    QTest::newRow("HOME em Latin-1") << "HOME=\"$BASE/caf$(printf '\\351')\"; unset KOVA_HOME XDG_DATA_HOME" << "variável HOME";
    QTest::newRow("sem HOME") << "unset KOVA_HOME HOME XDG_DATA_HOME" << "HOME vazia";
}
void TstProcessos::pastaSemNomeValido()
{
    QFETCH(QString, ambiente);
    QFETCH(QString, causa);
    QTemporaryDir base;
    const bool haviaRaiz = QFileInfo::exists(QStringLiteral("/.local/share/PLKova"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BASE"), base.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), ambiente + QStringLiteral("; exec \"$0\" referencias contar"),
                                        QStringLiteral(KOVA_BIN_DIR "/kova")});
    QVERIFY(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAll());
    QVERIFY2(p.exitCode() == 6, qPrintable(QString::number(p.exitCode()) + QLatin1Char(' ') + texto));
    QVERIFY2(texto.contains(causa), qPrintable(texto));
    QVERIFY2(QDir(base.path()).isEmpty(), qPrintable(QDir(base.path()).entryList().join(QLatin1Char(' '))));
    QCOMPARE(QFileInfo::exists(QStringLiteral("/.local/share/PLKova")), haviaRaiz);
}

// A full disk under the program folder: the import cannot copy the file, the
// writer cannot write the declaration; both name the cause.
void TstProcessos::discoCheio()
{
    Montagem montagem(QStringLiteral("size=16m"));
    if (!montagem.ok()) QSKIP("um sistema de arquivos pequeno só pode ser montado pelo administrador");
    const QString dec = arquivo(QStringLiteral("grande.dec"), QStringLiteral("11222333000181"), 1, 2000);
    const QString home = montagem.pasta();
    QCOMPARE(roda(home, {QStringLiteral("referencias"), QStringLiteral("contar")}).codigo, 0);
    {
        QSqlDatabase db = abreConexao(QStringLiteral("limpa"), home + QStringLiteral("/DADOS/kova.db"));
        gravaDeclaracaoLimpa(db, 3);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("limpa"));
    // Fill what is left.
    QFile enche(home + QStringLiteral("/enche"));
    QVERIFY(enche.open(QIODevice::WriteOnly));
    const QByteArray bloco(64 * 1024, 'x');
    while (enche.write(bloco) == bloco.size() && enche.flush()) {}
    for (int i = 0; i < 64 && enche.write("x", 1) == 1 && enche.flush(); ++i) {}
    enche.close();

    Saida s = roda(home, {QStringLiteral("importar"), dec, QStringLiteral("--todos")});
    QVERIFY2(s.codigo == 6 && s.texto.contains(QStringLiteral("disco cheio")), qPrintable(s.texto));
    s = roda(home, {QStringLiteral("gravar"), QStringLiteral("--unidade"), QStringLiteral("C"), QStringLiteral("--data"),
                    QStringLiteral("15012008")});
    QVERIFY2(s.codigo == 6 && s.texto.contains(QStringLiteral("disco cheio")), qPrintable(s.texto));
    QCOMPARE(QDir(home + QStringLiteral("/Transmite")).entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TstProcessos)
#include "tst_processos.moc"
