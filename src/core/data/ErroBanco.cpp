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

ErroBanco ErroBanco::de(const QSqlError &e, const QString &contexto)
{
    bool ok = false;
    int codigo = e.nativeErrorCode().toInt(&ok);
    if (!ok) codigo = SQLITE_ERROR;
    QString texto = e.databaseText();
    if (texto.isEmpty()) texto = e.driverText();
    return ErroBanco({{codigo, texto}}, contexto);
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
