#pragma once
// Commands of the `kova` tool on declaration files. Each takes the arguments
// after its name and returns the process exit code:
//   analisar ARQUIVO [--ano-anterior]  structure analysis, then the whole-declaration
//                                      check of a sound file: 0 clean, 1 structure
//                                      errors, 2 usage error, 3 warnings only,
//                                      4 errors, 5 interrupted; --relatorio ARQUIVO.pdf
//                                      also writes the structure-error report, or
//                                      the error and warning report, as PDF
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
int Hash(const QStringList &args);
int Conferir(const QStringList &args);

// Prints the structure fault `mensagem` of the last analysis and its rows of Te8stru.
void ImprimeErrosEstrutura(QSqlDatabase db, int mensagem);

}  // namespace kova::comandos
