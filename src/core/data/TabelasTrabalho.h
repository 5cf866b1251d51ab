#pragma once
// Work and staging tables: created on demand in the session's database by
// the operation that needs them, and dropped by it.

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
void ApagaTabela(QSqlDatabase db, const QString &nome);

}  // namespace kova
