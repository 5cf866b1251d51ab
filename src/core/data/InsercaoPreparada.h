#pragma once
// A statement prepared once and run for many rows (bulk inserts of staging
// tables). On SQLite it binds straight to the engine's statement, which is
// several times faster than QSqlQuery's bound-value bookkeeping; on any other
// driver it falls back to QSqlQuery. Placeholders are positional '?'.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringView>
#include <QByteArrayView>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace kova {

// The SQLite engine behind a connection (null for another driver), for the
// statements that step it directly.
sqlite3 *ConexaoSqlite(const QSqlDatabase &db);

class InsercaoPreparada {
public:
    InsercaoPreparada(QSqlDatabase db, const QString &sql);   // throws ErroBanco
    ~InsercaoPreparada();
    InsercaoPreparada(const InsercaoPreparada &) = delete;
    InsercaoPreparada &operator=(const InsercaoPreparada &) = delete;

    // Binds parameter `i` (0-based): a null QString binds NULL.
    void texto(int i, const QString &valor);
    // Binds UTF-8 text; empty binds an empty text, not NULL.
    void utf8(int i, QByteArrayView valor);
    void inteiro(int i, qint64 valor);
    void nulo(int i);
    // Runs the statement with the values bound; throws ErroBanco on failure.
    void executa();

private:
    char *reserva(qsizetype n);   // n bytes and a NUL in the row's area; nullptr when full

    QString m_sql;
    char m_area[16384];
    qsizetype m_usado = 0;
    sqlite3_stmt *m_stmt = nullptr;
    QSqlQuery m_query;   // other drivers
};

}  // namespace kova
