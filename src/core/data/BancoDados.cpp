#include "BancoDados.h"

#include "ErroBanco.h"
#include "Esquema.h"
#include "Servidor.h"
#include "platform/Configuracao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QStandardPaths>
#include <atomic>

namespace kova {

namespace {

// Work tables live with their connection (see TabelasTrabalho.h). A database
// file written by an older release may still hold some: they would answer for
// this connection's own when it has none, so they go when the file is opened.
void removeTabelasTrabalhoDoArquivo(QSqlDatabase db)
{
    if (ehServidor(db)) return;   // there they belong to the connection from the start
    QStringList antigas;
    {
        QSqlQuery q = executa(db, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table'"));
        while (q.next()) {
            const QString nome = q.value(0).toString();
            if (ehTabelaTrabalho(nome)) antigas << nome;
        }
    }
    if (antigas.isEmpty()) return;
    try {
        {
            Transacao t(db);
            for (const QString &nome : std::as_const(antigas))
                executa(db, QStringLiteral("DROP TABLE main.\"%1\"").arg(nome));
            t.commit();
        }
        // Their pages go back to the disk, once.
        executa(db, QStringLiteral("VACUUM main"));
    } catch (const ErroBanco &) {
        // A folder that cannot be written (or a file in use) keeps them; they are only read then.
    }
}

}  // namespace

bool ehTabelaTrabalho(const QString &nome)
{
    static const QStringList kEstagio = {QStringLiteral("Te8emp"), QStringLiteral("Te8vinc"), QStringLiteral("Te8resp")};
    if (kEstagio.contains(nome, Qt::CaseInsensitive)) return true;
    const Tabela *t = tabelaPorNome(nome);
    return t && t->grupo == Tabela::Trabalho;
}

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

bool bancoNoServidor(const QString &arquivo)
{
    return QDir::cleanPath(arquivo) == ArquivoBanco() && Configuracao::atual().servidor().has_value();
}

Dialeto dialeto(const QSqlDatabase &db)
{
    return db.driverName() == QLatin1String("QPSQL") ? Dialeto::Postgres : Dialeto::Sqlite;
}

QString identificador(Dialeto d, const QString &nome)
{
    // A quotation mark inside the name (a schema named in the settings) is doubled, as SQL quotes it.
    QString n = d == Dialeto::Postgres ? nome.toLower() : nome;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString nomeCatalogo(const QString &nomeColuna, const Tabela *tabela)
{
    static const QHash<QString, QString> kNomes = [] {
        QHash<QString, QString> h;
        // The declaration tables come first in the catalogue, and their spelling wins.
        for (const Tabela &t : catalogoTabelas())
            for (const Campo &c : t.campos)
                if (!h.contains(QString::fromLatin1(c.nome).toLower()))
                    h.insert(QString::fromLatin1(c.nome).toLower(), QString::fromLatin1(c.nome));
        return h;
    }();
    if (nomeColuna == QLatin1String("rowid")) return {};
    if (tabela) {
        const int k = tabela->indiceCampo(nomeColuna);
        if (k >= 0) return QString::fromLatin1(tabela->campos[size_t(k)].nome);
    }
    return kNomes.value(nomeColuna, nomeColuna);
}

QSqlDatabase abreConexao(const QString &nomeConexao, const QString &arquivo)
{
    if (bancoNoServidor(arquivo)) return abreConexaoServidor(nomeConexao, servidorConfigurado());
    return abreConexaoArquivo(nomeConexao, arquivo);
}

QSqlDatabase abreConexaoArquivo(const QString &nomeConexao, const QString &arquivo)
{
    if (QSqlDatabase::contains(nomeConexao) && QSqlDatabase::database(nomeConexao, false).driverName() != QLatin1String("QSQLITE"))
        QSqlDatabase::removeDatabase(nomeConexao);
    QSqlDatabase db = QSqlDatabase::contains(nomeConexao)
                          ? QSqlDatabase::database(nomeConexao, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao);
    if (db.isOpen() && db.databaseName() == arquivo) return db;
    db.close();
    db.setDatabaseName(arquivo);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kEsperaOcupadoMs));
    if (!db.open()) throw ErroBanco::de(db.lastError(), arquivo);
    executa(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
    executa(db, QStringLiteral("PRAGMA synchronous = FULL"));
    removeTabelasTrabalhoDoArquivo(db);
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

void leituraSequencial(QSqlQuery &q) { q.setForwardOnly(q.driver() && q.driver()->dbmsType() != QSqlDriver::PostgreSQL); }

QSqlQuery executa(QSqlDatabase db, const QString &sql, Parametros valores)
{
    QSqlQuery q(db);
    leituraSequencial(q);
    // The server prepares only queries and row changes: a statement without
    // values (schema, transaction, settings) goes as it is.
    if (valores.size() == 0 && ehServidor(db)) {
        if (!q.exec(sql)) throw ErroBanco::de(q.lastError(), sql);
        return q;
    }
    if (!q.prepare(sql)) throw ErroBanco::de(q.lastError(), sql);
    for (const QVariant &v : valores) q.addBindValue(v);
    if (!q.exec()) throw ErroBanco::de(q.lastError(), sql);
    return q;
}

QSqlQuery executaNomeado(QSqlDatabase db, const QString &sql, const QVariantMap &valores)
{
    QSqlQuery q(db);
    leituraSequencial(q);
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

namespace {
bool existeObjeto(QSqlDatabase db, const char *tipo, const QString &nome)
{
    if (ehServidor(db))
        // A table of the program's schema, or a work table of this connection.
        return valorUnico(db,
                          QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class c WHERE c.relname = lower(?) AND c.relkind = ? "
                                         "AND (c.relnamespace = pg_catalog.pg_my_temp_schema() "
                                         "OR c.relnamespace = (SELECT oid FROM pg_catalog.pg_namespace WHERE nspname = current_schema()))"),
                          {nome, QString::fromLatin1(qstrcmp(tipo, "index") == 0 ? "i" : "r")}).toInt() > 0;
    return valorUnico(db,
                      QStringLiteral("SELECT (SELECT count(*) FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE)"
                                     " + (SELECT count(*) FROM sqlite_temp_master WHERE type = ? AND name = ? COLLATE NOCASE)"),
                      {QString::fromLatin1(tipo), nome, QString::fromLatin1(tipo), nome}).toInt() > 0;
}
}  // namespace

bool existeTabela(QSqlDatabase db, const QString &tabela) { return existeObjeto(db, "table", tabela); }

bool existeIndice(QSqlDatabase db, const QString &arquivoIndice) { return existeObjeto(db, "index", arquivoIndice); }

Transacao::Transacao(QSqlDatabase db, Escrita escrita) : m_db(db)
{
    // Taking the write lock first lets the wait for another process work: a
    // transaction that has read and then wants to write would fail at once.
    // The server locks row by row, so a plain start serves both kinds there.
    executa(m_db, escrita == Dados && !ehServidor(m_db) ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    m_ativa = true;
}

Transacao::~Transacao()
{
    if (m_ativa) m_db.rollback();
}

void Transacao::desfaz()
{
    if (m_ativa) m_db.rollback();
    m_ativa = false;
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

RestricoesJaConferidas::RestricoesJaConferidas(QSqlDatabase db) : m_db(db)
{
    if (ehServidor(db)) return;
    executa(db, QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    m_ativa = true;
}

RestricoesJaConferidas::~RestricoesJaConferidas()
{
    if (!m_ativa) return;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
}

}  // namespace kova
