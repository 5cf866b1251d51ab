#pragma once
// Exceptions of the storage layer. `ErroBanco` carries the driver's error
// records (code and text), like the engine errors the error handler reports
// with "Erro BDE"; `ErroDataBase` is any other database failure.

#include <QSqlError>
#include <QString>
#include <stdexcept>
#include <vector>

namespace kova {

struct RegistroErro {
    int codigo = 0;
    QString texto;
};

class ErroBanco : public std::runtime_error {
public:
    explicit ErroBanco(std::vector<RegistroErro> registros, const QString &contexto = {});
    static ErroBanco de(const QSqlError &e, const QString &contexto = {});
    const std::vector<RegistroErro> &registros() const { return m_registros; }
    QString mensagem() const;
    int codigo() const { return m_registros.empty() ? 0 : m_registros.back().codigo; }
    bool ocupado() const;   // the table or database is in use by another program
    // The server's SQLSTATE ("23505"), empty for the embedded engine.
    QString estado() const { return m_estado; }

private:
    std::vector<RegistroErro> m_registros;
    QString m_estado;
};

class ErroDataBase : public std::runtime_error {
public:
    explicit ErroDataBase(const QString &mensagem);
    QString mensagem() const { return QString::fromUtf8(what()); }
};

// Throws ErroBanco when `e` is an error.
void verificaErro(const QSqlError &e, const QString &contexto = {});

}  // namespace kova
