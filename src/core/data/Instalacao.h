#pragma once
// First-start installation of the data folder and the loading of reference tables.

#include <QSqlDatabase>
#include <QString>

namespace kova {

inline constexpr int kVersaoEsquema = 2;

// Creates every declaration and reference table with its indexes in `db`
// (inside the caller's transaction), and the schema-version row.
void CriaEsquema(QSqlDatabase db);

// Loads every "<TABELA>.csv" of `pasta` (a folder or a resource path) into the
// reference table of that name, replacing its rows. Header names choose the
// fields; unknown columns are ignored. One transaction; returns the rows loaded.
// Throws ErroBanco on a refused row (a code wider than its field, a duplicate key).
qint64 CarregaReferencias(QSqlDatabase db, const QString &pasta);
// The same inside the caller's transaction.
qint64 CarregaReferenciasNaTransacao(QSqlDatabase db, const QString &pasta);

// Resource folder of the reference tables built into the program.
QString PastaReferenciasEmbutidas();

// When the data folder does not exist yet: creates it and the database with
// the shipped reference tables (written to a temporary name of this process
// and renamed when complete). Returns true when it installed, false when the
// folder already existed or another process installed it meanwhile. A folder
// that cannot be created throws ErroAmbiente. On the office's server only the
// program folder's folders are made: the database there is prepared once by
// its administrator (PreparoServidor.h).
bool InstalaSeNecessario();

// The schema version the database holds; 0 when it has no version row (no
// tables of the program).
int VersaoEsquema(QSqlDatabase db);
// Brings a database written by an older release up to kVersaoEsquema. A
// database of a newer release is refused (ErroAmbiente BancoMaisNovo). The
// server's is brought up to date when its connection opens (PreparoServidor.h).
void AtualizaEsquema(QSqlDatabase db);
// The upgrade steps from version `desde` to kVersaoEsquema, inside the
// caller's transaction (the version row updated).
void AtualizaEsquemaNaTransacao(QSqlDatabase db, int desde);
// The refusal of a database whose schema version `versao` is newer than the
// program's; `onde` names the database.
[[noreturn]] void RecusaBancoMaisNovo(int versao, const QString &onde);

}  // namespace kova
