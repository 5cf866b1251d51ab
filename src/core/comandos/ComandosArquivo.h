#pragma once
// Commands of the `kova` tool on declaration files. Each takes the arguments
// after its name and returns the process exit code:
//   analisar ARQUIVO [--ano-anterior]  structure analysis, then the whole-declaration
//                                      check of a sound file: 0 clean, 1 structure
//                                      errors, 2 usage error, 3 warnings only,
//                                      4 errors, 5 interrupted; --relatorio ARQUIVO.pdf
//                                      also writes the structure-error report, or
//                                      the error and warning report, as PDF
//   consultar ARQUIVO [--estabelecimento INSCRICAO/PREFIXO]
//                                      the readable view of a written file (responsible
//                                      person, establishments, links); 0 shown, 1 refused
//                                      (structure errors listed), 2 usage, 5 interrupted
//   hash ARQUIVO                       prints the file's hash; 0, or 2
//   conferir ARQUIVO                   "confere" (0) or "não confere" (1); 2 usage
// Results go to standard output, usage errors and progress to standard error.
// Every command ends with 6 when the environment failed it (disk full, no
// permission, data in use by another process; the cause on standard error)
// and with 7 on an unforeseen failure.

#include <QSqlDatabase>
#include <QStringList>
#include <exception>
#include <functional>

namespace kova::comandos {

inline constexpr int kSaidaCorreta = 0;
inline constexpr int kSaidaErros = 1;
inline constexpr int kSaidaUso = 2;
inline constexpr int kSaidaInterrompida = 5;
inline constexpr int kSaidaAmbiente = 6;
inline constexpr int kSaidaFalha = 7;

int Analisar(const QStringList &args);
int Consultar(const QStringList &args);
int Hash(const QStringList &args);
int Conferir(const QStringList &args);

// Runs one command of the tool; an exception that leaves it is told on
// standard error and ends it with kSaidaAmbiente or kSaidaFalha.
int ExecutaComando(const std::function<int(const QStringList &)> &comando, const QStringList &args);
// Tells an exception the way ExecutaComando does and answers that exit code.
int SaidaDeExcecao(std::exception_ptr e);

// Prints the structure fault `mensagem` of the last analysis and its rows of Te8stru.
void ImprimeErrosEstrutura(QSqlDatabase db, int mensagem);

}  // namespace kova::comandos
