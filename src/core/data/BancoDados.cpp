#include "BancoDados.h"

#include "ErroBanco.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QStandardPaths>
#include <atomic>

namespace kova {

QString PastaPrograma()
{
    const QString home = qEnvironmentVariable("KOVA_HOME");
    if (!home.isEmpty()) return QDir::cleanPath(QDir(home).absolutePath());
    if (QCoreApplication::instance()) {
        const QString exe = QCoreApplication::applicationDirPath();
        if (QFileInfo(exe + QStringLiteral("/DADOS")).isDir()) return QDir::cleanPath(exe);
    }
    QString dados = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dados.isEmpty()) dados = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dados + QStringLiteral("/PLKova"));
}

QString PastaDados() { return PastaPrograma() + QStringLiteral("/DADOS"); }
QString ArquivoBanco() { return PastaDados() + QStringLiteral("/kova.db"); }
QString PastaTransmite() { return PastaPrograma() + QStringLiteral("/Transmite"); }

QSqlDatabase abreConexao(const QString &nomeConexao, const QString &arquivo)
{
    QSqlDatabase db = QSqlDatabase::contains(nomeConexao)
                          ? QSqlDatabase::database(nomeConexao, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao);
    if (db.isOpen() && db.databaseName() == arquivo) return db;
    db.close();
    db.setDatabaseName(arquivo);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open()) throw ErroBanco::de(db.lastError(), arquivo);
    executa(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
    executa(db, QStringLiteral("PRAGMA synchronous = FULL"));
    return db;
}

namespace {
std::atomic<quint64> gVersaoReferencias{1};
}

quint64 versaoReferencias() { return gVersaoReferencias.load(std::memory_order_relaxed); }
void referenciasAlteradas() { gVersaoReferencias.fetch_add(1, std::memory_order_relaxed); }

QSqlDatabase abreSessao(const QString &arquivo)
{
    referenciasAlteradas();
    return abreConexao(QString::fromLatin1(kNomeSessao), arquivo);
}

QSqlDatabase sessao()
{
    QSqlDatabase db = QSqlDatabase::database(QString::fromLatin1(kNomeSessao), false);
    if (!db.isValid() || !db.isOpen()) throw ErroDataBase(QStringLiteral("A sessão PLKOVA não está aberta."));
    return db;
}

void fechaSessao()
{
    referenciasAlteradas();
    const QString nome = QString::fromLatin1(kNomeSessao);
    if (!QSqlDatabase::contains(nome)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(nome, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

QSqlQuery executa(QSqlDatabase db, const QString &sql, Parametros valores)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw ErroBanco::de(q.lastError(), sql);
    for (const QVariant &v : valores) q.addBindValue(v);
    if (!q.exec()) throw ErroBanco::de(q.lastError(), sql);
    return q;
}

QSqlQuery executaNomeado(QSqlDatabase db, const QString &sql, const QVariantMap &valores)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw ErroBanco::de(q.lastError(), sql);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
    if (!q.exec()) throw ErroBanco::de(q.lastError(), sql);
    return q;
}

QVariant valorUnico(QSqlDatabase db, const QString &sql, Parametros valores)
{
    QSqlQuery q = executa(db, sql, valores);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    return v;
}

bool existeTabela(QSqlDatabase db, const QString &tabela)
{
    return valorUnico(db,
                      QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                      {tabela}).toInt() > 0;
}

bool existeIndice(QSqlDatabase db, const QString &arquivoIndice)
{
    return valorUnico(db,
                      QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
                      {arquivoIndice}).toInt() > 0;
}

Transacao::Transacao(QSqlDatabase db) : m_db(db)
{
    if (!m_db.transaction()) throw ErroBanco::de(m_db.lastError(), QStringLiteral("BEGIN"));
    m_ativa = true;
}

Transacao::~Transacao()
{
    if (m_ativa) m_db.rollback();
}

void Transacao::commit()
{
    if (!m_ativa) return;
    if (!m_db.commit()) {
        const QSqlError e = m_db.lastError();
        m_db.rollback();
        m_ativa = false;
        throw ErroBanco::de(e, QStringLiteral("COMMIT"));
    }
    m_ativa = false;
}

}  // namespace kova
