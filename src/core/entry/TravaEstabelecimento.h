#pragma once
// The lock a desk holds on an establishment while its entry window or a
// maintenance operation has it open. On the server it is a session advisory
// lock keyed by the establishment (it vanishes when the desk's connection
// ends, whatever way) plus a row of KovaTrava naming the desk, so that a
// second desk is told which one holds it; a row whose lock is free is stale
// and ignored. The embedded database file serves one desk: there every lock
// is granted.

#include "entry/RegistroCampos.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kova {

// Takes the lock of `chave` for this connection. nullopt when taken; else the
// desk that holds it ("maquina (usuario)"). Throws ErroBanco.
std::optional<QString> TravaEstabelecimento(QSqlDatabase db, const ChaveEstabelecimento &chave);
// Gives back a lock taken by TravaEstabelecimento.
void LiberaEstabelecimento(QSqlDatabase db, const ChaveEstabelecimento &chave);
// The text that tells the user the establishment is open on another desk.
QString TextoEstabelecimentoTravado(const ChaveEstabelecimento &chave, const QString &estacao);

// SQL that creates the table of the desks' locks on the server.
QString sqlCriaTabelaTravas();

}  // namespace kova
