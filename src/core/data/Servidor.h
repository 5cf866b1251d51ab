#pragma once
// The office's PostgreSQL server as the program's database: opening a
// connection (password from libpq's password file, or asked once through the
// message seam and kept in memory only) on the schema of the office's tables,
// checked as it opens (PreparoServidor.h).

#include "platform/Configuracao.h"

#include <QSqlDatabase>
#include <QString>

namespace kova {

// Opens the connection `nomeConexao` on the server and its schema, checked
// and brought up to date (ConfereBancoServidor). Throws ErroBanco / ErroAmbiente.
QSqlDatabase abreConexaoServidor(const QString &nomeConexao, const ServidorBanco &s);
// The server of the settings; throws ErroDataBase when they choose none.
ServidorBanco servidorConfigurado();

// A connection of the server without the program's schema: for the
// administration the tests and the preparation need (creating a schema).
QSqlDatabase abreConexaoAdministracao(const QString &nomeConexao, const ServidorBanco &s);

// Text that tells a desk: this host and user ("maquina (usuario)").
QString identificacaoEstacao();

}  // namespace kova
