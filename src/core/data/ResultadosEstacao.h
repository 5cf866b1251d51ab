#pragma once
// What the last runs of a desk left for the reports: the findings of the
// whole-declaration check (Te8ErrWa), the structure errors of a file
// (Te8stru), the import summary (TE8Imp) and the protocol of the last writing
// (te8ProID, te8ProES). A run builds them in work tables of its own connection;
// when it ends it publishes them into a small database file of its desk
// ("DADOS/resultados/<machine>_<user>.<kind>.db"), written under a name of its
// own and renamed over the previous one. So another process of the same desk
// (the kova tool after `kova verificar`, the desktop after a restart) reads
// what the last run left; two desks, each with its own files, never meet; a
// killed run leaves the previous file whole; and the database file keeps
// nothing of them.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kova {

enum class Resultado { Ocorrencias, ErrosEstrutura, Importacao, Protocolo };

// The work tables of a kind of result.
QStringList TabelasResultado(Resultado r);
// The kind whose tables include `tabela` (case-insensitive); false when none.
bool ResultadoDaTabela(const QString &tabela, Resultado &r);
// The desk's file of a kind of result (it may not exist).
QString ArquivoResultado(Resultado r);

// Publishes this connection's tables of `r` as the desk's last result of that
// kind, replacing the previous one; when the connection holds none of them
// (a clean check, a stopped writing), the desk's previous result goes. A
// failure of the disk is reported on standard error and leaves the previous
// result: the run itself stands.
void PublicaResultado(QSqlDatabase db, Resultado r);

// Where a report reads a result table: the connection `db` itself when it
// holds the table (the run of this process), else the desk's published file,
// opened read-only for as long as this object lives.
class LeituraResultado {
public:
    LeituraResultado(QSqlDatabase db, const QString &tabela);
    ~LeituraResultado();
    LeituraResultado(const LeituraResultado &) = delete;
    LeituraResultado &operator=(const LeituraResultado &) = delete;

    // Whether there is anything to read (the table exists somewhere).
    bool existe() const { return m_existe; }
    QSqlDatabase db() const { return m_db; }

private:
    QSqlDatabase m_db;
    QString m_conexao;   // the private connection on the desk's file, when opened
    bool m_existe = false;
};

}  // namespace kova
