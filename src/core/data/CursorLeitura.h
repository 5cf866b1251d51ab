#pragma once
// A forward-only reading of the rows of one statement, for the engines that
// walk whole tables (the check, the writer, the findings listing). On SQLite
// it steps the engine's statement; on the PostgreSQL server it reads a cursor
// of the server in batches (other statements may run on the connection
// between rows, and a cursor outlives the commit of the transaction it was
// opened in); both hand out each column's text without QVariant bookkeeping.
// Any other driver falls back to a QSqlQuery. Placeholders are positional
// '?'. Memory stays one row (one batch on the server).

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <initializer_list>

struct sqlite3_stmt;
struct pg_conn;
struct pg_result;

namespace kova {

class CursorLeitura {
public:
    CursorLeitura(QSqlDatabase db, const QString &sql);   // throws ErroBanco
    ~CursorLeitura();
    CursorLeitura(const CursorLeitura &) = delete;
    CursorLeitura &operator=(const CursorLeitura &) = delete;

    // Runs the statement (again) with these values bound; throws ErroBanco.
    void executa(std::initializer_list<QString> valores = {});
    void executaLista(const QStringList &valores);
    // The next row; false after the last one (throws ErroBanco on failure).
    bool proxima();

    int colunas() const;
    QStringList nomesColunas() const;
    // Column `i` (0-based) of the current row; a NULL reads as a null QString.
    QString texto(int i) const;
    // The same into `destino`, reusing its buffer when it is not shared: rows
    // read one after the other into the same strings allocate almost nothing.
    void texto(int i, QString &destino) const;
    // The same as UTF-8 bytes, valid until the next row.
    QByteArrayView utf8(int i) const;

    // Rows the server hands over at a time.
    static constexpr int kLote = 5000;

private:
    // The current row's column `i` as UTF-8; nullptr for NULL.
    const char *bruto(int i, int &tamanho) const;
    void fechaCursor();
    void buscaLote();

    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;
    // The server: the statement in its own dialect ($1, $2...), the cursor's
    // name, the batch in hand and the row within it.
    pg_conn *m_pg = nullptr;
    QByteArray m_sqlServidor, m_cursor;
    int m_parametros = 0;   // the statement's '?'
    pg_result *m_lote = nullptr;
    int m_linha = -1, m_linhasLote = 0;
    bool m_aberto = false;
    bool m_naTransacao = false;  // declared inside a transaction (it goes if that one is rolled back)
    bool m_ultimoLote = false;   // the rows in hand are the last ones (SQLite: the statement is done)
    mutable QStringList m_nomes;
    mutable QSqlQuery m_query;   // other drivers
    mutable QByteArray m_bytes;
};

// The PostgreSQL connection under `db`; nullptr for any other driver.
pg_conn *ConexaoPostgres(const QSqlDatabase &db);

}  // namespace kova
