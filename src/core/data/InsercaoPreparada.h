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

struct sqlite3_stmt;

namespace kova {

class InsercaoPreparada {
public:
    InsercaoPreparada(QSqlDatabase db, const QString &sql);   // throws ErroBanco
    ~InsercaoPreparada();
    InsercaoPreparada(const InsercaoPreparada &) = delete;
    InsercaoPreparada &operator=(const InsercaoPreparada &) = delete;

    // Binds parameter `i` (0-based): a null QString binds NULL.
    void texto(int i, const QString &valor);
    // Binds UTF-8 text without a copy: the bytes must stay valid until
    // executa(). Empty binds an empty text, not NULL.
    void utf8(int i, QByteArrayView valor);
    void inteiro(int i, qint64 valor);
    void nulo(int i);
    // Runs the statement with the values bound; throws ErroBanco on failure.
    void executa();

private:
    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;
    QSqlQuery m_query;   // other drivers
};

}  // namespace kova
