// The office's server reached over TLS: a server of its own for this test,
// with a certificate the test makes (an authority of its own signs it, for
// the name "localhost" only). With the root certificate set and no mode, the
// program checks the certificate and the server's name (verify-full): the
// right authority and name connect, encrypted; another authority, or the
// server reached by another name, are refused; verify-ca lets the name pass.
#include "Apoio.h"

#include "data/BancoDados.h"
#include "data/FalhaAmbiente.h"
#include "data/PreparoServidor.h"
#include "data/Servidor.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kova;
using namespace kova::teste;

namespace {

// Runs the program and waits up to 120 seconds. A timeout, a crash or a nonzero exit code counts
// as failure, and the command and its standard error are logged. On success, standard output is
// copied into saida when a buffer is given.
bool roda(const QString &programa, const QStringList &args, QByteArray *saida = nullptr)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning().noquote() << programa << args.join(QLatin1Char(' ')) << p.readAllStandardError();
        return false;
    }
    if (saida) *saida = p.readAllStandardOutput();
    return true;
}

}  // namespace

class TstServidorTls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void certificadoConferido_data();
    void certificadoConferido();

private:
    // Holds the two authorities, the server key, request and certificate, and ext.cnf; the paths
    // handed to openssl, the start script and ServidorBanco all point into it.
    QTemporaryDir m_dir;
    QString m_script = QStringLiteral(KOVA_FONTE_DIR "/scripts/servidor-pg.sh");
    QString m_pastaServidor;
    // Set only once the start script has succeeded, so cleanupTestCase asks the script to stop a
    // server only when one was started.
    bool m_iniciado = false;
    // The port parsed from the script's "PGPORT=" output; every connection in the test uses it.
    int m_porta = 0;
    std::unique_ptr<ProgramaTeste> m_programa;
};

void TstServidorTls::initTestCase()
{
    // Once, in the run on the database file: the server here is the test's own.
    if (testeNoServidor()) QSKIP("runs in the first pass, with a server of its own");
    // Checked before any certificate is made, since every later step depends on openssl.
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) QSKIP("openssl not installed");
    const auto caminho = [&](const char *nome) { return m_dir.filePath(QLatin1String(nome)); };
    {
        QFile ext(caminho("ext.cnf"));
        QVERIFY(ext.open(QIODevice::WriteOnly));
        ext.write("subjectAltName=DNS:localhost\n");
    }
    const QString openssl = QStringLiteral("openssl");
    // Two self-signed authorities with unencrypted keys (-nodes): "ac" signs the server
    // certificate, and "outra" only serves as the wrong root in the refused case.
    for (const char *ac : {"ac", "outra"})
        QVERIFY(roda(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                               QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                               QStringLiteral("/CN=Autoridade de teste %1").arg(QLatin1String(ac)), QStringLiteral("-keyout"),
                               caminho(ac) + QStringLiteral(".key"), QStringLiteral("-out"), caminho(ac) + QStringLiteral(".crt")}));
    QVERIFY(roda(openssl, {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"), QStringLiteral("-nodes"),
                           QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-keyout"), caminho("servidor.key"),
                           QStringLiteral("-out"), caminho("servidor.csr")}));
    // The request is signed with ac's key and the extension file. -CAcreateserial lets openssl
    // create the serial file that x509 signing needs.
    QVERIFY(roda(openssl, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), caminho("servidor.csr"),
                           QStringLiteral("-CA"), caminho("ac.crt"), QStringLiteral("-CAkey"), caminho("ac.key"),
                           QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"),
                           caminho("ext.cnf"), QStringLiteral("-out"), caminho("servidor.crt")}));
    if (!QFile::exists(QStringLiteral("/usr/lib/postgresql"))) QSKIP("PostgreSQL not installed");
    QByteArray ambiente;
    // Beside the other folders, not inside this one: the server may run as another user.
    m_pastaServidor = QDir::tempPath() + QStringLiteral("/kova-pg-tls-%1").arg(QCoreApplication::applicationPid());
    QVERIFY(roda(m_script, {QStringLiteral("inicia"), m_pastaServidor, caminho("servidor.crt"), caminho("servidor.key")}, &ambiente));
    // Set before the port is parsed, because a failing QVERIFY returns at once; cleanup must still
    // stop a server that did start.
    m_iniciado = true;
    // Takes the digits after "PGPORT=" anywhere in the script's output; for example "PGPORT=54321"
    // gives 54321. With no such line, the match fails and so does the test.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("PGPORT=(\\d+)")).match(QString::fromUtf8(ambiente));
    QVERIFY(m.hasMatch());
    m_porta = m.captured(1).toInt();

    // The office's database, prepared by the administrator over the encrypted link.
    m_programa = std::make_unique<ProgramaTeste>(false);
    // Host localhost matches the certificate's only name, and the root is ac with no TLS mode, so
    // this preparation runs under the same conditions as the first data row.
    ServidorBanco s{QStringLiteral("localhost"), m_porta, QStringLiteral("kova"), QStringLiteral("kova"), QStringLiteral("escritorio")};
    s.certificadoRaiz = caminho("ac.crt");
    QCOMPARE(PreparaServidor(s, PapeisPadrao(s.esquema)).desfecho, ResultadoPreparo::Criado);
}

void TstServidorTls::cleanupTestCase()
{
    // The program is released before the server is stopped, the reverse of the setup order.
    m_programa.reset();
    if (m_iniciado) roda(m_script, {QStringLiteral("para"), m_pastaServidor});
}

void TstServidorTls::certificadoConferido_data()
{
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("autoridade");
    QTest::addColumn<bool>("conecta");
    // An empty mode must behave like verify-full: the first two rows expect the same outcome, and
    // the last check shows the mode as verify-full.
    QTest::newRow("nome e autoridade certos") << "localhost" << "" << "ac" << true;
    QTest::newRow("verify-full escrito") << "localhost" << "verify-full" << "ac" << true;
    QTest::newRow("outra autoridade") << "localhost" << "" << "outra" << false;
    QTest::newRow("outro nome do servidor") << "127.0.0.1" << "" << "ac" << false;
    QTest::newRow("outro nome, verify-ca") << "127.0.0.1" << "verify-ca" << "ac" << true;
}

void TstServidorTls::certificadoConferido()
{
    QFETCH(QString, servidor);
    QFETCH(QString, modo);
    QFETCH(QString, autoridade);
    QFETCH(bool, conecta);
    ServidorBanco s{servidor, m_porta, QStringLiteral("kova"), QStringLiteral("kova"), QStringLiteral("escritorio")};
    s.modoTls = modo;
    // autoridade names the root file, "ac.crt" or "outra.crt", in the temporary folder.
    s.certificadoRaiz = m_dir.filePath(autoridade + QStringLiteral(".crt"));
    const QString nome = QStringLiteral("tst-tls");
    {
        // The exception is captured instead of propagating, so the row can compare whether the
        // connection worked against conecta.
        std::exception_ptr falha;
        try {
            QSqlDatabase db = abreConexaoServidor(nome, s);
            // pg_stat_ssl for the connection's own backend tells whether the link is encrypted,
            // not just open.
            QVERIFY(valorUnico(db, QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")).toBool());
            // BD8Emp comes from PreparaServidor in initTestCase; finding it shows the session
            // reached the prepared database.
            QVERIFY(existeTabela(db, QStringLiteral("BD8Emp")));
            db.close();
        } catch (...) {
            falha = std::current_exception();
        }
        // No exception means a connection; this must match the row's expectation in both
        // directions.
        QCOMPARE(!falha, conecta);
        if (falha) {
            // A refused certificate must be classified as an unreachable server, and its text must
            // mention the certificate in English or Portuguese.
            QCOMPARE(CausaAmbienteDe(falha), CausaAmbiente::ServidorInacessivel);
            QVERIFY2(TextoFalhaAmbiente(falha).contains(QStringLiteral("certificate"), Qt::CaseInsensitive)
                         || TextoFalhaAmbiente(falha).contains(QStringLiteral("certificado"), Qt::CaseInsensitive),
                     qPrintable(TextoFalhaAmbiente(falha)));
        }
    }
    // Runs after the inner block has destroyed its QSqlDatabase, so the named connection is no
    // longer in use and the next row can reuse the name.
    QSqlDatabase::removeDatabase(nome);
    // What "Testar conexão" tells.
    const ResultadoTesteConexao t = TestaConexao(s);
    QCOMPARE(t.ok, conecta);
    // The mode in the text is the one set, or verify-full when none is set.
    if (conecta)
        QVERIFY2(t.texto.contains(QStringLiteral("Conexão criptografada")) && t.texto.contains(QStringLiteral("certificado do servidor conferido"))
                     && t.texto.contains(QStringLiteral("modo TLS: %1").arg(modo.isEmpty() ? QStringLiteral("verify-full") : modo)),
                 qPrintable(t.texto));
}

QTEST_GUILESS_MAIN(TstServidorTls)
#include "tst_servidor_tls.moc"
