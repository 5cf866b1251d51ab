#include "ErroBanco.h"

#include <sqlite3.h>

namespace kova {

namespace {
std::string textoDe(const std::vector<RegistroErro> &r, const QString &contexto)
{
    QString t = r.empty() ? QString() : r.back().texto;
    if (!contexto.isEmpty()) t = contexto + QStringLiteral(": ") + t;
    return t.toStdString();
}
}  // namespace

ErroBanco::ErroBanco(std::vector<RegistroErro> registros, const QString &contexto)
    : std::runtime_error(textoDe(registros, contexto)), m_registros(std::move(registros))
{
}

namespace {
// The server's error classes (SQLSTATE, five characters) as the embedded
// engine's codes, so that one reading serves both: disk full, permission,
// in use, input/output, refused row.
int codigoDoEstado(const QString &estado)
{
    static const std::pair<const char *, int> kEstados[] = {
        {"53100", SQLITE_FULL},   {"42501", SQLITE_PERM},  {"28P01", SQLITE_AUTH}, {"28000", SQLITE_AUTH},
        {"55P03", SQLITE_BUSY},   {"40P01", SQLITE_BUSY},  {"40001", SQLITE_BUSY}, {"57014", SQLITE_INTERRUPT},
        {"58030", SQLITE_IOERR},  {"23505", SQLITE_CONSTRAINT}, {"23514", SQLITE_CONSTRAINT},
        {"23502", SQLITE_CONSTRAINT},
    };
    for (const auto &[e, c] : kEstados)
        if (estado == QLatin1String(e)) return c;
    if (estado.startsWith(QLatin1String("08"))) return SQLITE_CANTOPEN;   // the connection failed
    return SQLITE_ERROR;
}
}  // namespace

ErroBanco ErroBanco::de(const QSqlError &e, const QString &contexto)
{
    const QString nativo = e.nativeErrorCode();
    bool ok = false;
    int codigo = nativo.toInt(&ok);
    // The embedded engine's codes have at most four digits; the server's are SQLSTATEs.
    if (nativo.size() == 5) {
        codigo = codigoDoEstado(nativo);
    } else if (!ok) {
        // No code at all: a server connection that was refused says so only in words.
        codigo = e.type() == QSqlError::ConnectionError ? SQLITE_CANTOPEN : SQLITE_ERROR;
    }
    QString texto = e.databaseText();
    if (texto.isEmpty()) texto = e.driverText();
    ErroBanco r({{codigo, texto}}, contexto);
    if (nativo.size() == 5) r.m_estado = nativo;
    return r;
}

QString ErroBanco::mensagem() const { return QString::fromUtf8(what()); }

bool ErroBanco::ocupado() const
{
    const int primario = codigo() & 0xff;
    return primario == SQLITE_BUSY || primario == SQLITE_LOCKED;
}

ErroDataBase::ErroDataBase(const QString &mensagem) : std::runtime_error(mensagem.toStdString()) {}

void verificaErro(const QSqlError &e, const QString &contexto)
{
    if (e.isValid() && e.type() != QSqlError::NoError) throw ErroBanco::de(e, contexto);
}

}  // namespace kova
