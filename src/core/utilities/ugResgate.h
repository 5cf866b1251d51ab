#pragma once
// Salvage of a damaged database file: every row that can still be read is
// copied, table by table and row by row (a damaged page skips only the rows
// it holds), into a new database built like a first installation; the
// damaged file is kept aside under a name of its own and the new one takes
// its place. Also the quick integrity check the start runs, and the reader of
// readable rows that the backup of a damaged database uses.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace kova {

class Progresso;

// The quick integrity check of a database file (SQLite's quick_check, which
// also fails when the file is no database): empty when sound, otherwise the
// engine's first complaint. The server's database is never checked here.
QString ProblemaIntegridade(const QString &arquivoBanco);

// The sentence that tells the user the database is damaged and how to save what it holds.
QString TextoBancoDanificado(const QString &problema);

// What the salvage (or a backup of a damaged database) did with one table.
struct ResgateTabela {
    QString tabela;
    qint64 salvas = 0;
    qint64 perdidas = 0;       // rows known to be lost; -1 when their number cannot be read
    bool reinstalada = false;  // a reference table unreadable in part: the shipped one took its place
};

// Reads every readable row of `tabela` from `origem` in rowid order,
// skipping the rows of pages that cannot be read, and hands each to `linha`
// (a statement stepped onto the row; its columns are those of `colunas` in
// order). Returns what was read and how many rows are known to be lost.
ResgateTabela LeLinhasLegiveis(sqlite3 *origem, const QString &tabela, const QStringList &colunas,
                               const std::function<bool(sqlite3_stmt *)> &linha);

// The backup's form of a damaged database: the files of the three
// declaration tables (as CopiaTabelasDeclaracao writes them) with every row
// that can be read; `perdas` receives what each table saved and lost.
// Throws ErroBanco / ErroAmbiente when a file cannot be written.
QStringList CopiaLegivelDeclaracao(const QString &arquivoBanco, const QString &pasta, QList<ResgateTabela> &perdas);

struct ResultadoResgate {
    bool danificado = false;     // the check found a fault (otherwise nothing was done)
    bool feito = false;          // the new database took the damaged one's place
    QString guardado;            // where the damaged file was kept
    QList<ResgateTabela> tabelas;
    QString problema;            // the check's complaint
};

// Salvages the database file `arquivoBanco` (no connection may be open on it
// in this process). A sound file is left untouched. Throws ErroBanco /
// ErroAmbiente when the new database cannot be built.
ResultadoResgate ResgataBanco(const QString &arquivoBanco, Progresso &p);

// The report for the user: one line per table that lost rows or was
// reinstalled, the total saved, and where the damaged file was kept.
QString TextoResultadoResgate(const ResultadoResgate &r);

}  // namespace kova
