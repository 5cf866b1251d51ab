#pragma once
// Work and staging tables: created on demand by the operation that needs them,
// and dropped by it. They belong to the connection that made them: each
// process (and each connection) has its own set, outside the database file,
// so two runs never share staging tables and the file keeps no pages of them.
// They vanish when the connection closes, whatever way the process ends.
// Statements name them unqualified, like any table.

#include <QSqlDatabase>
#include <QString>

namespace kova {

// Creates `destino` with the fields of `origem` in order (widths and checks
// included); with `copiaIndices`, every index of `origem` is added to the
// target under the target's name ("BD8EMP.PX" -> "TE8EMP.PX"). An existing
// target is replaced. Throws ErroBanco on failure.
void CopiaEstrutura(QSqlDatabase db, const QString &origem, const QString &destino, bool copiaIndices);
// The same, returning false instead of throwing.
bool CopiaEstruturaSegura(QSqlDatabase db, const QString &origem, const QString &destino, bool copiaIndices) noexcept;

// Creates (replacing) one of the work tables of fixed structure: Te8ErrWa,
// te8ProID, te8ProES, Te8stru, TE8Imp.
void CriaTabelaTrabalho(QSqlDatabase db, const QString &nome);
// Drops the work table `nome` of this connection, when it exists.
void ApagaTabela(QSqlDatabase db, const QString &nome);
// Drops every work table of this connection.
void ApagaTabelasTrabalho(QSqlDatabase db);

}  // namespace kova
