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
// that cannot be created throws ErroAmbiente.
bool InstalaSeNecessario();

// Brings a database written by an older release up to kVersaoEsquema.
void AtualizaEsquema(QSqlDatabase db);

}  // namespace kova
