// Whole-program start-up: installation, the required tables and the two guards,
// run on the real executable with messages recorded to a file.
#include "Apoio.h"
#include "data/BancoDados.h"
#include "DeclaracaoLimpa.h"
#include "data/Instalacao.h"
#include "utilities/ugResgate.h"
#include "shell/ugMultInst.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace kova;

namespace {

struct Execucao {
    int codigo = -1;
    QStringList mensagens;
};

class Programa {
public:
    Programa()
    {
        qputenv("KOVA_HOME", m_dir.path().toUtf8());
        m_registro = m_dir.path() + QStringLiteral("/mensagens.txt");
    }
    QString pasta() const { return m_dir.path(); }

    QProcess *inicia()
    {
        auto *p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KOVA_HOME"), m_dir.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KOVA_INTERLOCUTOR"), QStringLiteral("registro:") + m_registro);
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(KOVA_BIN_DIR "/plkova"), {});
        return p;
    }

    // Runs the program until it ends by itself or, once started (its early
    // guard listens), until it is asked to end as the session would (SIGTERM).
    // `sozinho`: another copy listens already; this one must end by itself.
    Execucao executa(bool sozinho = false)
    {
        std::unique_ptr<QProcess> p(inicia());
        Execucao r;
        QElapsedTimer relogio;
        relogio.start();
        while (!p->waitForFinished(100)) {
            if (p->state() == QProcess::NotRunning) break;
            if (relogio.elapsed() > 30000) {
                p->kill();
                p->waitForFinished(5000);
                return r;
            }
            if (!sozinho && ouvindo()) {
                p->terminate();
                if (!p->waitForFinished(15000)) {
                    p->kill();
                    p->waitForFinished(5000);
                    return r;
                }
                break;
            }
        }
        r.codigo = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -2;
        r.mensagens = mensagens();
        return r;
    }

    // Whether a running copy's early guard answers.
    static bool ouvindo()
    {
        QLocalSocket sonda;
        sonda.connectToServer(GuardaInicial::nomePadrao());
        const bool ok = sonda.waitForConnected(100);
        sonda.abort();
        return ok;
    }

    QStringList mensagens() const
    {
        QFile f(m_registro);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QTemporaryDir m_dir;
    QString m_registro;
};

QByteArray resumo(const QString &arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

class TstInicio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void primeiroInicioInstala();
    void tabelaAusenteRecusa();
    void guardaPrincipalOcupada();
    void segundaCopiaSaiEmSilencio();
    void bancoDanificadoResgatado();
    void gravacaoIncompletaAvisada();
    void pastaSemGravacao();
    void arquivosEntreguesACopiaAberta();
};

void TstInicio::primeiroInicioInstala()
{
    Programa prog;
    const Execucao r = prog.executa();
    QCOMPARE(r.codigo, 0);
    QVERIFY2(r.mensagens.isEmpty(), qPrintable(r.mensagens.join(QLatin1Char('\n'))));
    QVERIFY(QFile::exists(prog.pasta() + QStringLiteral("/DADOS/kova.db")));
    QVERIFY(QFileInfo(prog.pasta() + QStringLiteral("/Transmite")).isDir());
    // A second start on the installed folder starts as well.
    QCOMPARE(prog.executa().codigo, 0);
}

void TstInicio::tabelaAusenteRecusa()
{
    Programa prog;
    InstalaSeNecessario();
    const QString banco = prog.pasta() + QStringLiteral("/DADOS/kova.db");
    {
        QSqlDatabase db = abreConexao(QStringLiteral("teste"), banco);
        QSqlQuery(db).exec(QStringLiteral("DROP TABLE TB8MSG"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("teste"));
    const QByteArray antes = resumo(banco);
    const Execucao r = prog.executa();
    QCOMPARE(r.codigo, 0);
    QCOMPARE(r.mensagens,
             QStringList{QStringLiteral("Atenção||Faltam arquivos para execução do sistema. Instale novamente o PLKOVA.")});
    QCOMPARE(resumo(banco), antes);
}

void TstInicio::guardaPrincipalOcupada()
{
    Programa prog;
    QDir().mkpath(prog.pasta());
    QLockFile trava(prog.pasta() + QStringLiteral("/PLKova.lock"));
    QVERIFY(trava.tryLock(0));
    // QLockFile refuses a second lock from the same process too, which is
    // what another copy would meet.
    const Execucao r = prog.executa();
    QCOMPARE(r.codigo, 0);
    QCOMPARE(r.mensagens, QStringList{QStringLiteral("Aviso||Este programa já está sendo executado.")});
    QVERIFY(!QFile::exists(prog.pasta() + QStringLiteral("/DADOS")));
}

void TstInicio::segundaCopiaSaiEmSilencio()
{
    Programa prog;
    std::unique_ptr<QProcess> primeira(prog.inicia());
    // Wait until the first copy listens.
    QTRY_VERIFY_WITH_TIMEOUT(Programa::ouvindo(), 20000);
    const Execucao r = prog.executa(true);
    QCOMPARE(r.codigo, 0);
    QVERIFY(r.mensagens.isEmpty());
    QCOMPARE(primeira->state(), QProcess::Running);
    // Asked to end as the session would, it closes in order.
    primeira->terminate();
    QVERIFY(primeira->waitForFinished(15000));
    QCOMPARE(primeira->exitStatus(), QProcess::NormalExit);
    QCOMPARE(primeira->exitCode(), 0);
}

// A page of the links made unreadable: the start says the database is
// damaged, offers the salvage and, accepted, tells what it saved; the damaged
// file stays beside the new one and the program goes on.
void TstInicio::bancoDanificadoResgatado()
{
    Programa prog;
    InstalaSeNecessario();
    const QString banco = prog.pasta() + QStringLiteral("/DADOS/kova.db");
    {
        QSqlDatabase db = abreConexao(QStringLiteral("teste"), banco);
        teste::gravaDeclaracaoLimpa(db, 200);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("teste"));
    // The last page of the file that is a table's leaf: its type byte overwritten.
    {
        QFile f(banco);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QByteArray dados = f.readAll();
        const int pagina = (quint8(dados[16]) << 8) | quint8(dados[17]);
        qsizetype alvo = -1;
        for (qsizetype p = pagina; p + pagina <= dados.size(); p += pagina)
            if (dados[p] == 0x0D && dados.mid(p, pagina).contains("MARIA DA SILVA")) alvo = p;
        QVERIFY(alvo > 0);
        f.seek(alvo);
        f.write("\x55", 1);
    }
    QVERIFY(!ProblemaIntegridade(banco).isEmpty());
    const Execucao r = prog.executa();
    QCOMPARE(r.codigo, 0);
    const QString tudo = r.mensagens.join(QLatin1Char('\n'));
    QVERIFY2(tudo.contains(QStringLiteral("O banco de dados está danificado")), qPrintable(tudo));
    QVERIFY2(tudo.contains(QStringLiteral("Resgatar agora os dados legíveis?")), qPrintable(tudo));
    QVERIFY2(tudo.contains(QStringLiteral("BD8Vinc: ")) && tudo.contains(QStringLiteral(" perdidas.")), qPrintable(tudo));
    QVERIFY(ProblemaIntegridade(banco).isEmpty());
    QCOMPARE(QDir(prog.pasta() + QStringLiteral("/DADOS")).entryList({QStringLiteral("kova.db.danificado-*")}).size(), 1);
}

// A writing killed after some of its files: the next start says the set is incomplete.
void TstInicio::gravacaoIncompletaAvisada()
{
    Programa prog;
    InstalaSeNecessario();
    QFile marca(prog.pasta() + QStringLiteral("/DADOS/gravacao-em-andamento-999999999.txt"));
    QVERIFY(marca.open(QIODevice::WriteOnly));
    marca.write("inicio\t13/12/2026 10:00\nunidade\tC\nprevistos\t13\n"
                "arquivo\t/x/Transmite/Kova2007_1122233300018101G.dec\n");
    marca.close();
    const Execucao r = prog.executa();
    QCOMPARE(r.codigo, 0);
    QCOMPARE(r.mensagens,
             QStringList{QStringLiteral("Atenção||A gravação da declaração iniciada em 13/12/2026 10:00 (unidade C:) não "
                                        "terminou: foram gravados 1 de 13 arquivos (Kova2007_1122233300018101G.dec). Esse "
                                        "conjunto está incompleto e não deve ser transmitido; grave a declaração novamente.")});
}

// A data folder that cannot be written is named as such, not as another running copy.
void TstInicio::pastaSemGravacao()
{
    Programa prog;
    InstalaSeNecessario();
    const QString dados = prog.pasta() + QStringLiteral("/DADOS");
    if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), dados, dados}) != 0) QSKIP("montar uma pasta só de leitura pede o administrador");
    const bool somenteLeitura = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), dados}) == 0;
    Execucao r;
    if (somenteLeitura) r = prog.executa();
    QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), dados});
    if (!somenteLeitura) QSKIP("montar uma pasta só de leitura pede o administrador");
    QCOMPARE(r.codigo, 6);
    QCOMPARE(r.mensagens.size(), 1);
    QVERIFY2(r.mensagens.first().startsWith(QStringLiteral("Erro||A pasta do programa está protegida contra gravação (somente leitura): ")
                                            + dados),
             qPrintable(r.mensagens.first()));
}

// A second start hands the running copy the files it was given, whatever
// their names hold; a socket left by a killed copy is no running copy and is
// replaced; the guard lives in the user's runtime folder.
void TstInicio::arquivosEntreguesACopiaAberta()
{
    QTemporaryDir pasta;
    const QString nome = pasta.filePath(QStringLiteral("guarda"));
    {   // What a killed copy leaves: a socket file nobody listens on.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un endereco{};
        endereco.sun_family = AF_UNIX;
        qstrncpy(endereco.sun_path, QFile::encodeName(nome).constData(), sizeof endereco.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(nome));
    }
    GuardaInicial primeira(nome);
    QVERIFY(!primeira.outraCopiaAtiva());
    QList<QStringList> recebidos;
    primeira.escuta([&](const QStringList &arquivos) { recebidos << arquivos; });

    const QStringList arquivos{QStringLiteral("/tmp/declaração 2007.dec"), QStringLiteral("/home/maria/b.dec")};
    QVERIFY(GuardaInicial(nome).outraCopiaAtiva(arquivos));
    QVERIFY(GuardaInicial(nome).outraCopiaAtiva());
    QTRY_COMPARE(recebidos.size(), 2);
    QVERIFY(recebidos.contains(arquivos));
    QVERIFY(recebidos.contains(QStringList{}));

    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QVERIFY2(GuardaInicial::nomePadrao().startsWith(runtime + QLatin1Char('/')), qPrintable(GuardaInicial::nomePadrao()));
}

QTEST_MAIN(TstInicio)
#include "tst_inicio.moc"
