#pragma once
// Moving an office's data between the embedded database file (DADOS/kova.db)
// and the PostgreSQL server: the declaration tables and the reference tables
// are copied into the other one in a single transaction there, then compared
// row for row (counts and content) before that transaction is committed; a
// difference leaves the target as it was. A target that already holds
// declarations is refused unless it is to be replaced. A server whose schema
// has no tables is prepared first (PreparaServidor). Once migrated, section
// [Banco] chooses the target, and a database file left behind is renamed
// "kova-migrado-para-servidor-<date>.db" in the data folder.

#include <QString>
#include <QStringList>

namespace kova {

enum class DestinoMigracao { Servidor, Arquivo };

struct ResultadoMigracao {
    enum Desfecho { Migrado, DestinoComDados, Divergencia } desfecho = Migrado;
    QStringList linhas;   // one per table: "BD8Vinc: 1234 linhas copiadas e conferidas"
    QStringList preparo;  // the server's preparation, when the migration made it (ResultadoPreparo::relatorio)
    QString arquivoAntigo;   // where the database file went after a migration to the server
};

// Copies from the database the program works on now (the other one) into `destino`.
// Throws ErroBanco / ErroDataBase on a fault of either side.
ResultadoMigracao Migra(DestinoMigracao destino, bool substituir);

}  // namespace kova
