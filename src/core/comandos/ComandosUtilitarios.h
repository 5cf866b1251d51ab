#pragma once
// Commands of the `kova` tool on the data folder as a whole. Each takes the
// arguments after its name and returns the exit code: 0 done, 1 refused or
// failed (the message says why), 2 usage error, 3 stopped by the user.
//   backup ARQUIVO      backup archive of the declaration tables (volumes beside it)
//   restaurar ARQUIVO   replaces the declaration tables by those of a backup archive
//   indexar             integrity check, then every index rebuilt
//   resgatar            a damaged database file: every readable row into a new
//                       one, the damaged file kept aside; 0 nothing lost, 1 rows lost
//   migrar --para postgresql|sqlite [--substituir]
//                       copies the data into the server or back into the file, checked row for row

#include <QStringList>

namespace kova::comandos {

int Backup(const QStringList &args);
int Restaurar(const QStringList &args);
int Indexar(const QStringList &args);
int Resgatar(const QStringList &args);
inline constexpr const char *kUsoMigrar = "kova migrar --para postgresql|sqlite [--substituir]   copia os dados para o servidor PostgreSQL ou de volta ao arquivo, conferindo linha a linha";
int Migrar(const QStringList &args);
//   servidor preparar [--dono PAPEL] [--grupo PAPEL]
//                       prepares the office's database on the server of [Banco] (PreparaServidor)
//   servidor testar     connects to that server and says what it found
inline constexpr const char *kUsoServidor = "kova servidor preparar [--dono PAPEL] [--grupo PAPEL] | testar   prepara o banco do escritório no servidor PostgreSQL; testa a conexão";
int Servidor(const QStringList &args);

}  // namespace kova::comandos
