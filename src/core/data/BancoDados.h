#pragma once
// Folders, the named database session and the small SQL helpers every engine uses.

#include "Esquema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace kova {

// Program folder: $KOVA_HOME; else the executable's folder when a DADOS folder
// stands beside it; else the user's application-data folder. Ends without a separator.
QString PastaPrograma();
QString PastaDados();          // PastaPrograma() + "/DADOS"
QString ArquivoBanco();        // PastaDados() + "/kova.db"
QString PastaTransmite();      // PastaPrograma() + "/Transmite"

inline constexpr const char *kNomeSessao = "PLKOVA";

// Opens (or returns the already open) connection of the session "PLKOVA" on
// the database file. Throws ErroBanco when it cannot be opened.
// When the settings choose a PostgreSQL server (Configuracao::servidor), the
// data folder's database (ArquivoBanco()) is the server's: every connection
// opened on that path reaches the server instead; any other path is a file.
QSqlDatabase abreSessao(const QString &arquivo = ArquivoBanco());
QSqlDatabase sessao();         // the open session; throws ErroDataBase when closed
void fechaSessao();

// Opens a private connection on a database file (used by the installer and tools).
// Every connection waits up to kEsperaOcupadoMs for a lock another process holds.
inline constexpr int kEsperaOcupadoMs = 15000;
QSqlDatabase abreConexao(const QString &nomeConexao, const QString &arquivo);
// A connection on the database file `arquivo` itself, whatever the settings choose.
QSqlDatabase abreConexaoArquivo(const QString &nomeConexao, const QString &arquivo);
// Whether a connection opened on `arquivo` reaches the server.
bool bancoNoServidor(const QString &arquivo = ArquivoBanco());

// The two dialects the storage layer speaks. Everything that differs between
// them is decided through these, in the storage layer alone.
Dialeto dialeto(const QSqlDatabase &db);
inline bool ehServidor(const QSqlDatabase &db) { return dialeto(db) == Dialeto::Postgres; }
// A table, column or index name as a quoted identifier of the dialect. The
// server folds names written unquoted to lower case, so there every name
// is kept in lower case and the program's statements may spell it any way.
QString identificador(Dialeto d, const QString &nome);
inline QString identificador(const QSqlDatabase &db, const QString &nome) { return identificador(dialeto(db), nome); }
// A column name as the catalogue spells it ("anbase" from the server -> "AnBase"),
// as `tabela` spells it when given; empty for the server's hidden row number "rowid".
QString nomeCatalogo(const QString &nomeColuna, const Tabela *tabela = nullptr);

// Makes `q` forward-only where that is safe: on the server a forward-only
// query streams its rows and loses the rest as soon as another statement runs
// on the connection, so there the result is fetched whole. Reads that walk
// whole tables take a CursorLeitura instead, which the server hands over in
// batches.
void leituraSequencial(QSqlQuery &q);

// Runs one statement with bound values (positional '?' or named ':x' with
// QVariantMap); throws ErroBanco on failure and returns the active query.
using Parametros = std::initializer_list<QVariant>;
QSqlQuery executa(QSqlDatabase db, const QString &sql, Parametros valores = {});
QSqlQuery executaNomeado(QSqlDatabase db, const QString &sql, const QVariantMap &valores);
// First column of the first row, or an invalid QVariant when there is no row.
QVariant valorUnico(QSqlDatabase db, const QString &sql, Parametros valores = {});

// Whether the table exists: a table of the database file, or a work table of
// this connection.
bool existeTabela(QSqlDatabase db, const QString &tabela);
// A work or staging table (Te8emp, Te8ErrWa, te8ProID...), whatever the case.
bool ehTabelaTrabalho(const QString &nome);

// A number that changes whenever the session is opened or closed or reference
// tables are reloaded; in-memory copies of reference tables compare it to know
// when to read the tables again.
quint64 versaoReferencias();
void referenciasAlteradas();
bool existeIndice(QSqlDatabase db, const QString &arquivoIndice);

// A transaction that rolls back unless committed (early returns and exceptions included).
// `Dados` (the default) takes the database file's write lock at the start,
// waiting for another process that holds it; `Trabalho` is for transactions
// that write only this connection's work tables and so never wait on others.
class Transacao {
public:
    enum Escrita { Dados, Trabalho };
    explicit Transacao(QSqlDatabase db, Escrita escrita = Dados);
    ~Transacao();
    void commit();
    // Rolls back now (the server refuses every statement of a transaction
    // after a failed one, so a message that reads the database comes after this).
    void desfaz();
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

private:
    QSqlDatabase m_db;
    bool m_ativa = false;
};

// While alive, the database file does not evaluate CHECK constraints on this
// connection: for a copy between tables of one definition, whose rows passed
// those constraints on the way into the source (evaluating them again costs a
// copy of every text value). Values the copy substitutes must be checked some
// other way. The server evaluates its constraints as always.
class RestricoesJaConferidas {
public:
    explicit RestricoesJaConferidas(QSqlDatabase db);
    ~RestricoesJaConferidas();
    RestricoesJaConferidas(const RestricoesJaConferidas &) = delete;
    RestricoesJaConferidas &operator=(const RestricoesJaConferidas &) = delete;

private:
    QSqlDatabase m_db;
    bool m_ativa = false;
};

}  // namespace kova
