#pragma once
// Commands of the `kova` tool on declaration files. Each takes the arguments
// after its name and returns the process exit code:
//   analisar ARQUIVO [--ano-anterior]  structure analysis, then the whole-declaration
//                                      check of a sound file: 0 clean, 1 structure
//                                      errors, 2 usage error, 3 warnings only,
//                                      4 errors, 5 interrupted
//   consultar ARQUIVO [--estabelecimento INSCRICAO/PREFIXO]
//                                      the readable view of a written file (responsible
//                                      person, establishments, links); 0 shown, 1 refused
//                                      (structure errors listed), 2 usage, 5 interrupted
//   hash ARQUIVO                       prints the file's hash; 0, or 2
//   conferir ARQUIVO                   "confere" (0) or "não confere" (1); 2 usage
// Results go to standard output, usage errors and progress to standard error.

#include <QSqlDatabase>
#include <QStringList>

namespace kova::comandos {

inline constexpr int kSaidaCorreta = 0;
inline constexpr int kSaidaErros = 1;
inline constexpr int kSaidaUso = 2;
inline constexpr int kSaidaInterrompida = 5;

int Analisar(const QStringList &args);
int Consultar(const QStringList &args);
int Hash(const QStringList &args);
int Conferir(const QStringList &args);

// Prints the structure fault `mensagem` of the last analysis and its rows of Te8stru.
void ImprimeErrosEstrutura(QSqlDatabase db, int mensagem);

}  // namespace kova::comandos
