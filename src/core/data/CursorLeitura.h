#pragma once
// A forward-only reading of the rows of one statement, for the engines that
// walk whole tables (the check, the writer, the findings listing). On SQLite
// it steps the engine's statement and hands out each column's text without
// QVariant bookkeeping; on any other driver it falls back to a forward-only
// QSqlQuery. Placeholders are positional '?'. Memory stays one row.

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <initializer_list>

struct sqlite3_stmt;

namespace kova {

class CursorLeitura {
public:
    CursorLeitura(QSqlDatabase db, const QString &sql);   // throws ErroBanco
    ~CursorLeitura();
    CursorLeitura(const CursorLeitura &) = delete;
    CursorLeitura &operator=(const CursorLeitura &) = delete;

    // Runs the statement (again) with these values bound; throws ErroBanco.
    void executa(std::initializer_list<QString> valores = {});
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

private:
    QString m_sql;
    sqlite3_stmt *m_stmt = nullptr;
    mutable QSqlQuery m_query;   // other drivers
    mutable QByteArray m_bytes;
};

}  // namespace kova
