#include "CursorLeitura.h"

#include "ErroBanco.h"
#include "BancoDados.h"
#include "InsercaoPreparada.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QVariant>

#include <sqlite3.h>

namespace kova {

CursorLeitura::CursorLeitura(QSqlDatabase db, const QString &sql) : m_sql(sql)
{
    if (sqlite3 *c = ConexaoSqlite(db)) {
        const int r = sqlite3_prepare16_v2(c, sql.utf16(), int(sql.size() * 2), &m_stmt, nullptr);
        if (r != SQLITE_OK) throw ErroBanco({{r, QString::fromUtf8(sqlite3_errmsg(c))}}, sql);
        return;
    }
    m_query = QSqlQuery(db);
    leituraSequencial(m_query);
    if (!m_query.prepare(sql)) throw ErroBanco::de(m_query.lastError(), sql);
}

CursorLeitura::~CursorLeitura()
{
    if (m_stmt) sqlite3_finalize(m_stmt);
}

void CursorLeitura::executa(std::initializer_list<QString> valores)
{
    if (!m_stmt) {
        int i = 0;
        for (const QString &v : valores) m_query.bindValue(i++, v);
        if (!m_query.exec()) throw ErroBanco::de(m_query.lastError(), m_sql);
        return;
    }
    sqlite3_reset(m_stmt);
    int i = 1;
    for (const QString &v : valores)
        sqlite3_bind_text16(m_stmt, i++, v.utf16(), int(v.size() * 2), SQLITE_TRANSIENT);
}

bool CursorLeitura::proxima()
{
    if (!m_stmt) return m_query.next();
    const int r = sqlite3_step(m_stmt);
    if (r == SQLITE_ROW) return true;
    if (r == SQLITE_DONE) return false;
    const ErroBanco e({{r, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt)))}}, m_sql);
    sqlite3_reset(m_stmt);
    throw e;
}

int CursorLeitura::colunas() const { return m_stmt ? sqlite3_column_count(m_stmt) : m_query.record().count(); }

QStringList CursorLeitura::nomesColunas() const
{
    QStringList r;
    if (!m_stmt) {
        // Another driver may know the columns only once the statement has run:
        // it runs once with every value NULL, which finds no row.
        if (m_query.record().isEmpty() && !m_query.isActive()) {
            for (int i = 0, n = int(m_sql.count(QLatin1Char('?'))); i < n; ++i) m_query.bindValue(i, QVariant());
            if (!m_query.exec()) throw ErroBanco::de(m_query.lastError(), m_sql);
        }
        const QSqlRecord rec = m_query.record();
        for (int i = 0; i < rec.count(); ++i) {
            const QString n = nomeCatalogo(rec.fieldName(i));
            r << (n.isEmpty() ? rec.fieldName(i) : n);
        }
        return r;
    }
    for (int i = 0; i < sqlite3_column_count(m_stmt); ++i) r << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
    return r;
}

QString CursorLeitura::texto(int i) const
{
    if (!m_stmt) {
        const QVariant v = m_query.value(i);
        return v.isNull() ? QString() : v.toString();
    }
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    if (!t) return QString();
    return QString::fromUtf8(t, sqlite3_column_bytes(m_stmt, i));
}

void CursorLeitura::texto(int i, QString &destino) const
{
    if (!m_stmt) {
        destino = texto(i);
        return;
    }
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    if (!t) {
        destino = QString();
        return;
    }
    const int n = sqlite3_column_bytes(m_stmt, i);
    if (n == 0 || !destino.isDetached() || destino.capacity() < n) {
        destino = QString::fromUtf8(t, n);
        return;
    }
    // ASCII (nearly every field) widened in one pass; anything else converted again.
    if (destino.size() != n) destino.resize(n);   // fields of fixed width keep their size
    const auto *u = reinterpret_cast<const uchar *>(t);
    char16_t *d = reinterpret_cast<char16_t *>(destino.data());
    uchar bits = 0;
    for (int k = 0; k < n; ++k) {
        bits |= u[k];
        d[k] = u[k];
    }
    if (bits & 0x80) destino = QString::fromUtf8(t, n);
}

QByteArrayView CursorLeitura::utf8(int i) const
{
    if (!m_stmt) {
        m_bytes = m_query.value(i).toString().toUtf8();
        return m_bytes;
    }
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    return t ? QByteArrayView(t, sqlite3_column_bytes(m_stmt, i)) : QByteArrayView();
}

}  // namespace kova
