#pragma once
// A declaration that the whole-declaration check passes without findings: the
// reference rows its codes need, the responsible person, one establishment
// with links and one declared without employees.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kova::teste {

inline const QString kInscricaoLimpa = QStringLiteral("11222333000181");

// Stores it in the declaration tables; the links of prefix "01" are `vinculos`
// admissions of one worker on different days.
void gravaDeclaracaoLimpa(QSqlDatabase db, int vinculos);

// The same declaration as a declaration file in `pasta`, after the statements
// `ajustes` ran on the stored rows (to plant a warning or an error); the
// declaration tables are left empty. Returns the file's path.
QString arquivoDeclaracaoLimpa(QSqlDatabase db, int vinculos, const QString &pasta, const QStringList &ajustes = {});

}  // namespace kova::teste
