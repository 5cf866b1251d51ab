#pragma once
// The declaration tables (BD8Emp, BD8Vinc, BD8Resp) as files for a backup:
// cut from one consistent snapshot of the database (VACUUM INTO on a
// connection of its own, never a copy of the live file), one small database
// file per table; and the replacement of the three tables from such files in
// one transaction.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace kova {

class Progresso;
struct Tabela;

struct ArquivoTabela {
    const char *tabela;    // "BD8Emp"
    const char *arquivo;   // the file it is kept under in a backup, "BD8EMP.DB"
};
// The three tables in backup order.
const std::vector<ArquivoTabela> &arquivosDeclaracao();

// Writes the files of the three tables of the database `arquivoBanco` into
// `pasta` and returns their paths in backup order. Throws ErroBanco.
QStringList CopiaTabelasDeclaracao(const QString &arquivoBanco, const QString &pasta);

// Copies the rows of `tabela` from `origem` into the same table of `destino`
// (in the catalogue's fields both hold), in the order they came in, inside the
// caller's transaction on `destino`. Returns the rows copied. Throws ErroBanco.
qint64 CopiaLinhas(QSqlDatabase origem, QSqlDatabase destino, const Tabela &tabela, const QStringList &campos);

// What keeps the table files in `pasta` from being restored, one line for the
// user per fault (empty when none): a file missing, damaged or without its
// table; values of another kind than the program stores (a number where the
// program keeps text loses its leading zeros) or longer than their field;
// rows of another base year than `anoBase`; links whose establishment is not
// among the restored ones. Reads the files only.
QStringList ProblemasDaCopia(const QString &pasta, int anoBase);

// Replaces every row of the three tables by the rows of their files in
// `pasta`, in one transaction on `db`. A missing or unsound file, a refused
// row or an interruption (asked of `p` after each table) changes nothing.
// Returns false when interrupted; throws ErroBanco / ErroDataBase on a fault.
bool SubstituiTabelasDeclaracao(QSqlDatabase db, const QString &pasta, Progresso &p);

}  // namespace kova
