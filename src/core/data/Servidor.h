#pragma once
// The office's PostgreSQL server as the program's database: opening a
// connection (password from libpq's password file, or asked once through the
// message seam and kept in memory only), the schema of the tables, and the
// installation of the tables and reference rows on a server that has none.

#include "platform/Configuracao.h"

#include <QSqlDatabase>
#include <QString>

namespace kova {

// Opens the connection `nomeConexao` on the server. Throws ErroBanco.
QSqlDatabase abreConexaoServidor(const QString &nomeConexao, const ServidorBanco &s);
// The server of the settings; throws ErroDataBase when they choose none.
ServidorBanco servidorConfigurado();

// A connection of the server without the program's schema: for the
// administration the tests and the migration need (creating a schema).
QSqlDatabase abreConexaoAdministracao(const QString &nomeConexao, const ServidorBanco &s);

// Creates the program's tables and loads the shipped reference rows when the
// server's schema has none yet; one transaction, serialized between desks
// starting at once. Returns true when it installed.
bool InstalaServidorSeNecessario(QSqlDatabase db);

// Text that tells a desk: this host and user ("maquina (usuario)").
QString identificacaoEstacao();

}  // namespace kova
