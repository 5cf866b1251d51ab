#include "CursorLeitura.h"

#include "ErroBanco.h"
#include "BancoDados.h"
#include "InsercaoPreparada.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QVariant>

#include <atomic>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

namespace kova {

pg_conn *ConexaoPostgres(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the handle's type by the structure or by its libpq typedef.
    if (!v.isValid() || (qstrcmp(v.typeName(), "pg_conn*") != 0 && qstrcmp(v.typeName(), "PGconn*") != 0)) return nullptr;
    return *static_cast<PGconn *const *>(v.constData());
}

namespace {

// The statement with its positional '?' as the server's $1, $2... (quoted
// text and quoted names are left as they are); `n` counts them.
QByteArray marcadoresServidor(const QString &sql, int &n)
{
    QString r;
    r.reserve(sql.size() + 16);
    QChar aspas;
    n = 0;
    for (const QChar c : sql) {
        if (!aspas.isNull()) {
            if (c == aspas) aspas = QChar();
        } else if (c == u'\'' || c == u'"') {
            aspas = c;
        } else if (c == u'?') {
            r += u'$' + QString::number(++n);
            continue;
        }
        r += c;
    }
    return r.toUtf8();
}

// The server's answer `r` (taken) as the error of the statement `sql`.
[[noreturn]] void falhaServidor(PGconn *c, PGresult *r, const QString &sql)
{
    const char *estado = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    QString texto = QString::fromUtf8(r ? PQresultErrorMessage(r) : "").trimmed();
    if (texto.isEmpty()) texto = QString::fromUtf8(PQerrorMessage(c)).trimmed();
    const bool conexao = PQstatus(c) != CONNECTION_OK;
    const QSqlError e(QString(), texto, conexao ? QSqlError::ConnectionError : QSqlError::StatementError,
                      QString::fromLatin1(estado ? estado : ""));
    if (r) PQclear(r);
    throw ErroBanco::de(e, sql);
}

// Runs `comando` (no values) and checks that it gave `esperado`; returns the answer.
PGresult *comandoServidor(PGconn *c, const QByteArray &comando, ExecStatusType esperado, const QString &sql)
{
    PGresult *r = PQexec(c, comando.constData());
    if (PQresultStatus(r) != esperado) falhaServidor(c, r, sql);
    return r;
}

// UTF-8 `t` (`n` bytes) into `destino`, reusing its buffer when it is not
// shared and large enough: ASCII (nearly every field) widened in one pass,
// anything else converted again.
void paraString(const char *t, int n, QString &destino)
{
    if (!t) {
        destino = QString();
        return;
    }
    if (n == 0 || !destino.isDetached() || destino.capacity() < n) {
        destino = QString::fromUtf8(t, n);
        return;
    }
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

std::atomic<quint64> gCursores{0};

}  // namespace

CursorLeitura::CursorLeitura(QSqlDatabase db, const QString &sql) : m_sql(sql)
{
    if (sqlite3 *c = ConexaoSqlite(db)) {
        const int r = sqlite3_prepare16_v2(c, sql.utf16(), int(sql.size() * 2), &m_stmt, nullptr);
        if (r != SQLITE_OK) throw ErroBanco({{r, QString::fromUtf8(sqlite3_errmsg(c))}}, sql);
        return;
    }
    if ((m_pg = ConexaoPostgres(db))) {
        m_sqlServidor = marcadoresServidor(sql, m_parametros);
        m_cursor = "kova_leitura_" + QByteArray::number(++gCursores);
        return;
    }
    m_query = QSqlQuery(db);
    leituraSequencial(m_query);
    if (!m_query.prepare(sql)) throw ErroBanco::de(m_query.lastError(), sql);
}

CursorLeitura::~CursorLeitura()
{
    if (m_stmt) sqlite3_finalize(m_stmt);
    if (m_lote) PQclear(m_lote);
    try {
        fechaCursor();
    } catch (const ErroBanco &) {
        // The connection is failing: the server drops the cursor with it.
    }
}

void CursorLeitura::fechaCursor()
{
    if (!m_aberto) return;
    m_aberto = false;
    // In a failed transaction nothing may run: the cursor goes with the
    // transaction, or (declared outside one) with the session.
    const PGTransactionStatusType estado = PQtransactionStatus(m_pg);
    if (estado != PQTRANS_IDLE && estado != PQTRANS_INTRANS) return;
    if (m_naTransacao) {
        // Declared inside a transaction that was rolled back, it is gone: closing
        // it would fail the transaction running now.
        const char *nome = m_cursor.constData();
        PGresult *r = PQexecParams(m_pg, "SELECT 1 FROM pg_catalog.pg_cursors WHERE name = $1", 1, nullptr, &nome,
                                   nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) falhaServidor(m_pg, r, m_sql);
        const bool existe = PQntuples(r) > 0;
        PQclear(r);
        if (!existe) return;
    }
    PQclear(comandoServidor(m_pg, "CLOSE " + m_cursor, PGRES_COMMAND_OK, m_sql));
}

void CursorLeitura::executa(std::initializer_list<QString> valores) { executaLista(QStringList(valores)); }

void CursorLeitura::executaLista(const QStringList &valores)
{
    if (m_pg) {
        if (m_lote) PQclear(m_lote);
        m_lote = nullptr;
        m_linha = -1;
        m_linhasLote = 0;
        m_ultimoLote = false;
        fechaCursor();
        // Values as text (UTF-8); a null QString is NULL.
        std::vector<QByteArray> textos;
        for (const QString &v : valores) textos.push_back(v.toUtf8());
        std::vector<const char *> ponteiros;
        size_t k = 0;
        for (const QString &v : valores) {
            ponteiros.push_back(v.isNull() ? nullptr : textos[k].constData());
            ++k;
        }
        // WITH HOLD: the cursor outlives a commit of the transaction it is
        // declared in (and can be declared outside one).
        m_naTransacao = PQtransactionStatus(m_pg) == PQTRANS_INTRANS;
        const QByteArray declara = "DECLARE " + m_cursor + " NO SCROLL CURSOR WITH HOLD FOR " + m_sqlServidor;
        PGresult *r = PQexecParams(m_pg, declara.constData(), int(ponteiros.size()), nullptr, ponteiros.data(), nullptr,
                                   nullptr, 0);
        if (PQresultStatus(r) != PGRES_COMMAND_OK) falhaServidor(m_pg, r, m_sql);
        PQclear(r);
        m_aberto = true;
        return;
    }
    if (!m_stmt) {
        int i = 0;
        for (const QString &v : valores) m_query.bindValue(i++, v);
        if (!m_query.exec()) throw ErroBanco::de(m_query.lastError(), m_sql);
        return;
    }
    sqlite3_reset(m_stmt);
    m_ultimoLote = false;
    int i = 1;
    for (const QString &v : valores)
        sqlite3_bind_text16(m_stmt, i++, v.utf16(), int(v.size() * 2), SQLITE_TRANSIENT);
}

void CursorLeitura::buscaLote()
{
    if (m_lote) PQclear(m_lote);
    m_lote = nullptr;
    m_lote = comandoServidor(m_pg, "FETCH FORWARD " + QByteArray::number(kLote) + " FROM " + m_cursor, PGRES_TUPLES_OK,
                             m_sql);
    m_linhasLote = PQntuples(m_lote);
    m_linha = -1;
    if (m_linhasLote < kLote) {
        // The last batch: the cursor is given back at once.
        m_ultimoLote = true;
        fechaCursor();
    }
}

bool CursorLeitura::proxima()
{
    if (m_pg) {
        if (m_linha + 1 < m_linhasLote) {
            ++m_linha;
            return true;
        }
        if (m_ultimoLote || !m_aberto) return false;
        buscaLote();
        if (m_linhasLote == 0) return false;
        m_linha = 0;
        return true;
    }
    if (!m_stmt) return m_query.next();
    // SQLite would start the statement over when stepped past its end.
    if (m_ultimoLote) return false;
    const int r = sqlite3_step(m_stmt);
    if (r == SQLITE_ROW) return true;
    if (r == SQLITE_DONE) {
        m_ultimoLote = true;
        return false;
    }
    const ErroBanco e({{r, QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt)))}}, m_sql);
    sqlite3_reset(m_stmt);
    throw e;
}

int CursorLeitura::colunas() const
{
    if (m_stmt) return sqlite3_column_count(m_stmt);
    if (m_pg) return m_lote ? PQnfields(m_lote) : int(nomesColunas().size());
    return m_query.record().count();
}

QStringList CursorLeitura::nomesColunas() const
{
    QStringList r;
    if (m_stmt) {
        for (int i = 0; i < sqlite3_column_count(m_stmt); ++i) r << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
        return r;
    }
    if (m_pg) {
        if (!m_nomes.isEmpty()) return m_nomes;
        // The server describes the statement without running it.
        PGresult *p = PQprepare(m_pg, "", m_sqlServidor.constData(), m_parametros, nullptr);
        if (PQresultStatus(p) != PGRES_COMMAND_OK) falhaServidor(m_pg, p, m_sql);
        PQclear(p);
        PGresult *d = PQdescribePrepared(m_pg, "");
        if (PQresultStatus(d) != PGRES_COMMAND_OK) falhaServidor(m_pg, d, m_sql);
        for (int i = 0; i < PQnfields(d); ++i) {
            const QString nome = QString::fromUtf8(PQfname(d, i));
            const QString catalogo = nomeCatalogo(nome);
            r << (catalogo.isEmpty() ? nome : catalogo);
        }
        PQclear(d);
        m_nomes = r;
        return r;
    }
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

const char *CursorLeitura::bruto(int i, int &tamanho) const
{
    if (m_pg) {
        if (!m_lote || m_linha < 0 || PQgetisnull(m_lote, m_linha, i)) return nullptr;
        tamanho = PQgetlength(m_lote, m_linha, i);
        return PQgetvalue(m_lote, m_linha, i);
    }
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
    tamanho = t ? sqlite3_column_bytes(m_stmt, i) : 0;
    return t;
}

QString CursorLeitura::texto(int i) const
{
    if (!m_stmt && !m_pg) {
        const QVariant v = m_query.value(i);
        return v.isNull() ? QString() : v.toString();
    }
    int n = 0;
    const char *t = bruto(i, n);
    return t ? QString::fromUtf8(t, n) : QString();
}

void CursorLeitura::texto(int i, QString &destino) const
{
    if (!m_stmt && !m_pg) {
        destino = texto(i);
        return;
    }
    int n = 0;
    const char *t = bruto(i, n);
    paraString(t, n, destino);
}

QByteArrayView CursorLeitura::utf8(int i) const
{
    if (!m_stmt && !m_pg) {
        m_bytes = m_query.value(i).toString().toUtf8();
        return m_bytes;
    }
    int n = 0;
    const char *t = bruto(i, n);
    return t ? QByteArrayView(t, n) : QByteArrayView();
}

}  // namespace kova
