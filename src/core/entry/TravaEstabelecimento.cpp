#include "TravaEstabelecimento.h"

#include "data/BancoDados.h"
#include "data/Servidor.h"
#include "entry/RepositorioEstabelecimento.h"
#include "platform/Interlocutor.h"
#include "rules/Inscricoes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kova {

namespace {

// First key of the program's advisory locks on establishments ("KOVE").
constexpr int kClasseEstabelecimento = 0x4b4f5645;
// The second key: the establishment within the program's schema, so that the
// offices (or test runs) that share one server in several schemas never meet.
const QString kChaveTrava = QStringLiteral("hashtext(current_schema() || '/' || ?)");
// An advisory lock of `kChaveTrava` held by a connection: pg_locks' condition.
const QString kTravaEmPgLocks = QStringLiteral(
    "l.locktype = 'advisory' AND l.granted AND l.classid = ?::oid AND l.objid = %1::oid AND l.objsubid = 2 "
    "AND l.database = (SELECT oid FROM pg_catalog.pg_database WHERE datname = current_database())")
                                        .arg(kChaveTrava);

QString chaveTexto(const ChaveEstabelecimento &c) { return c.anoBase + QLatin1Char('/') + c.inscricao + QLatin1Char('/') + c.prefixo; }

// Who holds `chave`: the desk `estacao` names and the establishment's stored
// registration type (for a row not written yet, the type its number is valid as).
EstabelecimentoTravado travado(QSqlDatabase db, const ChaveEstabelecimento &chave, const QString &estacao)
{
    EstabelecimentoTravado t{chave, {}, estacao.trimmed().isEmpty() ? QStringLiteral("outra estação") : estacao.trimmed()};
    if (const std::optional<QString> tipo = RepositorioEstabelecimento(db).tipoDaChave(chave)) t.tipo = *tipo;
    else t.tipo = CnpjValido(chave.inscricao) ? QStringLiteral("1") : CeiValido(chave.inscricao) ? QStringLiteral("3") : QString();
    return t;
}

// The desk the server's row names.
QString estacaoNoServidor(QSqlDatabase db, const ChaveEstabelecimento &chave)
{
    if (!existeTabela(db, QStringLiteral("kovatrava"))) return {};
    return valorUnico(db, QStringLiteral("SELECT estacao FROM kovatrava WHERE chave = ?"), {chaveTexto(chave)}).toString();
}

// On the database file every process of the folder (the desktop, any `kova`)
// is a desk of its own: an establishment's lock is an exclusive flock() on a
// file of its own in the folder "Travas" beside the database, which names the
// process holding it. The system lets go of it when that process ends, killed
// or not. Within a process the locks are counted per connection, as the
// server's are per session.
struct TravaArquivo {
    int fd = -1;
    int vezes = 0;
};

QMutex g_mutexTravas;
QHash<QString, TravaArquivo> g_travasArquivo;   // by connection and lock file

QString arquivoTrava(QSqlDatabase db, const ChaveEstabelecimento &chave)
{
    // Only letters and digits reach the file name; anything else goes as its code.
    QString nome;
    for (const QChar c : chaveTexto(chave)) {
        if (c.isLetterOrNumber() && c.unicode() < 128) nome += c;
        else nome += QStringLiteral("_%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    return QFileInfo(db.databaseName()).absolutePath() + QStringLiteral("/Travas/") + nome + QStringLiteral(".trava");
}

QString idTrava(QSqlDatabase db, const QString &arquivo) { return db.connectionName() + QLatin1Char('\n') + arquivo; }

// This process as another one names it.
QString estacaoDesteProcesso()
{
    QString programa = QCoreApplication::applicationName();
    if (programa.isEmpty()) programa = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return identificacaoEstacao() + QStringLiteral(", programa ") + programa + QStringLiteral(" (processo ")
           + QString::number(::getpid()) + QLatin1Char(')');
}

int abreArquivoTrava(const QString &arquivo)
{
    QDir().mkpath(QFileInfo(arquivo).absolutePath());
    return ::open(QFile::encodeName(arquivo).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

bool tentaFlock(int fd, int modo)
{
    int r;
    do r = ::flock(fd, modo | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

QString leEstacao(int fd)
{
    QByteArray b(512, '\0');
    const ssize_t n = ::pread(fd, b.data(), size_t(b.size()), 0);
    return n > 0 ? QString::fromUtf8(b.left(int(n))) : QString();
}

// nullopt when taken (or this connection holds it already); else who holds it.
std::optional<QString> travaNoArquivo(QSqlDatabase db, const ChaveEstabelecimento &chave)
{
    const QString arquivo = arquivoTrava(db, chave);
    QMutexLocker trava(&g_mutexTravas);
    if (auto it = g_travasArquivo.find(idTrava(db, arquivo)); it != g_travasArquivo.end()) {
        ++it->vezes;
        return std::nullopt;
    }
    const int fd = abreArquivoTrava(arquivo);
    // A folder where no lock can be made (read-only): nothing to coordinate with.
    if (fd < 0) return std::nullopt;
    if (!tentaFlock(fd, LOCK_EX)) {
        const QString estacao = leEstacao(fd);
        ::close(fd);
        return estacao;
    }
    const QByteArray eu = estacaoDesteProcesso().toUtf8();
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, eu.constData(), size_t(eu.size()), 0) < 0) {
        // The name is a courtesy to the other desks; the lock holds without it.
    }
    g_travasArquivo.insert(idTrava(db, arquivo), TravaArquivo{fd, 1});
    return std::nullopt;
}

void liberaNoArquivo(QSqlDatabase db, const ChaveEstabelecimento &chave)
{
    QMutexLocker trava(&g_mutexTravas);
    auto it = g_travasArquivo.find(idTrava(db, arquivoTrava(db, chave)));
    if (it == g_travasArquivo.end() || --it->vezes > 0) return;
    if (::ftruncate(it->fd, 0) != 0) {
        // Closing lets go of the lock all the same.
    }
    ::close(it->fd);
    g_travasArquivo.erase(it);
}

// Who holds `chave` when another connection or process does.
std::optional<QString> outraNoArquivo(QSqlDatabase db, const ChaveEstabelecimento &chave)
{
    const QString arquivo = arquivoTrava(db, chave);
    QMutexLocker trava(&g_mutexTravas);
    if (g_travasArquivo.contains(idTrava(db, arquivo))) return std::nullopt;
    if (!QFileInfo::exists(arquivo)) return std::nullopt;
    const int fd = abreArquivoTrava(arquivo);
    if (fd < 0) return std::nullopt;
    std::optional<QString> r;
    if (tentaFlock(fd, LOCK_SH)) ::flock(fd, LOCK_UN);
    else r = leEstacao(fd);
    ::close(fd);
    return r;
}

}  // namespace

QString sqlCriaTabelaTravas()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS kovatrava (chave TEXT PRIMARY KEY, estacao TEXT NOT NULL, "
                          "desde TIMESTAMP NOT NULL DEFAULT now())");
}

std::optional<EstabelecimentoTravado> TravaEstabelecimento(QSqlDatabase db, const ChaveEstabelecimento &chave)
{
    if (!ehServidor(db)) {
        if (const std::optional<QString> outra = travaNoArquivo(db, chave)) return travado(db, chave, *outra);
        return std::nullopt;
    }
    const QString k = chaveTexto(chave);
    if (!valorUnico(db, QStringLiteral("SELECT pg_try_advisory_lock(?, %1)").arg(kChaveTrava), {kClasseEstabelecimento, k}).toBool())
        return travado(db, chave, estacaoNoServidor(db, chave));
    // The table is the installation's (a desk creates nothing on the server).
    executa(db, QStringLiteral("INSERT INTO kovatrava (chave, estacao) VALUES (?, ?) "
                               "ON CONFLICT (chave) DO UPDATE SET estacao = EXCLUDED.estacao, desde = now()"),
            {k, identificacaoEstacao()});
    return std::nullopt;
}

void LiberaEstabelecimento(QSqlDatabase db, const ChaveEstabelecimento &chave)
{
    if (!ehServidor(db)) return liberaNoArquivo(db, chave);
    const QString k = chaveTexto(chave);
    executa(db, QStringLiteral("SELECT pg_advisory_unlock(?, %1)").arg(kChaveTrava), {kClasseEstabelecimento, k});
    // The row goes only when this connection gave back its last hold of the lock.
    executa(db,
            QStringLiteral("DELETE FROM kovatrava WHERE chave = ? AND estacao = ? AND NOT EXISTS "
                           "(SELECT 1 FROM pg_catalog.pg_locks l WHERE l.pid = pg_backend_pid() AND ")
                + kTravaEmPgLocks + QLatin1Char(')'),
            {k, identificacaoEstacao(), kClasseEstabelecimento, k});
}

std::optional<EstabelecimentoTravado> EstacaoComTrava(QSqlDatabase db, const ChaveEstabelecimento &chave)
{
    if (!ehServidor(db)) {
        if (const std::optional<QString> outra = outraNoArquivo(db, chave)) return travado(db, chave, *outra);
        return std::nullopt;
    }
    const bool outra = valorUnico(db,
                                  QStringLiteral("SELECT count(*) FROM pg_catalog.pg_locks l WHERE l.pid <> pg_backend_pid() AND ")
                                      + kTravaEmPgLocks,
                                  {kClasseEstabelecimento, chaveTexto(chave)}).toInt() > 0;
    if (!outra) return std::nullopt;
    return travado(db, chave, estacaoNoServidor(db, chave));
}

QString TextoEstabelecimentoTravado(const EstabelecimentoTravado &t)
{
    return QStringLiteral("O estabelecimento %1, prefixo %2, está aberto na estação %3.\r"
                          "Ele não pode ser alterado aqui enquanto estiver aberto lá. "
                          "Aguarde o fim do trabalho nessa estação e tente novamente.")
        .arg(FormataInscricao(t.chave.inscricao, t.tipo), t.chave.prefixo, t.estacao);
}

TravaOperacao::TravaOperacao(QSqlDatabase db, const QList<ChaveEstabelecimento> &chaves) : m_db(db)
{
    for (const ChaveEstabelecimento &c : chaves) {
        if (m_tomadas.contains(c)) continue;
        if (const std::optional<EstabelecimentoTravado> t = TravaEstabelecimento(db, c)) {
            libera();
            avisa(TextoEstabelecimentoTravado(*t));
            return;
        }
        m_tomadas << c;
    }
    m_concedida = true;
}

TravaOperacao::~TravaOperacao()
{
    try {
        libera();
    } catch (...) {
        // The connection is gone: the server has let go of its locks already.
    }
}

void TravaOperacao::libera()
{
    while (!m_tomadas.isEmpty()) LiberaEstabelecimento(m_db, m_tomadas.takeLast());
}

}  // namespace kova
