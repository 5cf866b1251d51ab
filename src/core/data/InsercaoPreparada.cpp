#include "InsercaoPreparada.h"

#include "ErroBanco.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <sqlite3.h>

#include <cstring>

namespace kova {

sqlite3 *ConexaoSqlite(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

namespace {

[[noreturn]] void falha(sqlite3 *c, int codigo, const QString &sql)
{
    throw ErroBanco({{codigo, QString::fromUtf8(sqlite3_errmsg(c))}}, sql);
}

}  // namespace

InsercaoPreparada::InsercaoPreparada(QSqlDatabase db, const QString &sql) : m_sql(sql)
{
    if (sqlite3 *c = ConexaoSqlite(db)) {
        const int r = sqlite3_prepare16_v2(c, sql.utf16(), int(sql.size() * 2), &m_stmt, nullptr);
        if (r != SQLITE_OK) falha(c, r, sql);
        return;
    }
    m_query = QSqlQuery(db);
    if (!m_query.prepare(sql)) throw ErroBanco::de(m_query.lastError(), sql);
}

InsercaoPreparada::~InsercaoPreparada()
{
    if (m_stmt) sqlite3_finalize(m_stmt);
}

// Text of the row being bound is kept, NUL-terminated, in one area that lives
// until the row is run: the engine then neither copies it nor, for the width
// checks of the table, copies it again to terminate it.
char *InsercaoPreparada::reserva(qsizetype n)
{
    if (m_usado + n + 1 > qsizetype(sizeof m_area)) return nullptr;
    char *p = m_area + m_usado;
    m_usado += n + 1;
    p[n] = '\0';
    return p;
}

void InsercaoPreparada::texto(int i, const QString &valor)
{
    if (!m_stmt) {
        m_query.bindValue(i, valor.isNull() ? QVariant() : QVariant(valor));
    } else if (valor.isNull()) {
        sqlite3_bind_null(m_stmt, i + 1);
    } else {
        // The database keeps UTF-8: ASCII text (nearly every field) is narrowed
        // here, anything else converted once.
        const qsizetype n = valor.size();
        const ushort *p = valor.utf16();
        qsizetype k = 0;
        while (k < n && p[k] < 0x80) ++k;
        if (k == n) {
            if (char *d = reserva(n)) {
                for (k = 0; k < n; ++k) d[k] = char(p[k]);
                sqlite3_bind_text(m_stmt, i + 1, d, -1, SQLITE_STATIC);
                return;
            }
        }
        const QByteArray utf8 = valor.toUtf8();
        sqlite3_bind_text(m_stmt, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
}

void InsercaoPreparada::utf8(int i, QByteArrayView valor)
{
    if (!m_stmt) {
        m_query.bindValue(i, QString::fromUtf8(valor.isNull() ? QByteArrayView("") : valor));
    } else if (char *d = reserva(valor.size())) {
        if (!valor.isEmpty()) std::memcpy(d, valor.data(), size_t(valor.size()));
        sqlite3_bind_text(m_stmt, i + 1, d, -1, SQLITE_STATIC);
    } else {
        sqlite3_bind_text(m_stmt, i + 1, valor.isNull() ? "" : valor.data(), int(valor.size()), SQLITE_TRANSIENT);
    }
}

void InsercaoPreparada::inteiro(int i, qint64 valor)
{
    if (m_stmt)
        sqlite3_bind_int64(m_stmt, i + 1, valor);
    else
        m_query.bindValue(i, valor);
}

void InsercaoPreparada::nulo(int i)
{
    if (m_stmt)
        sqlite3_bind_null(m_stmt, i + 1);
    else
        m_query.bindValue(i, QVariant());
}

void InsercaoPreparada::executa()
{
    if (!m_stmt) {
        if (!m_query.exec()) throw ErroBanco::de(m_query.lastError(), m_sql);
        return;
    }
    const int r = sqlite3_step(m_stmt);
    m_usado = 0;
    if (r != SQLITE_DONE) {
        const ErroBanco e({{r, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt)))}}, m_sql);
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        throw e;
    }
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);   // nothing may point into the area once it is reused
}

}  // namespace kova
