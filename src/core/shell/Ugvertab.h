#pragma once
// Required tables of the data folder and rebuilding of their indexes.

#include <QSqlDatabase>
#include <QString>

namespace kova {

// True when the database holds each of the 25 required tables; missing
// indexes are rebuilt on the way (their outcome does not change the result).
// False at the first missing table, or when the database file is missing.
bool VerificaTabelas(const QString &arquivoBanco);
bool VerificaTabelas(QSqlDatabase db);

// Rebuilds one index. `tabelaIndice` names it in "Tabela.indice" form
// ("TB8MSG.PX"); `opcoes` are Indice::Opcao flags. Warns through the
// message seam and returns false when the table is in use or the index
// cannot be built.
bool RecriaIndice(QSqlDatabase db, const QString &tabelaIndice, const QString &nomeIndice,
                  const QString &campos, int opcoes);

}  // namespace kova
