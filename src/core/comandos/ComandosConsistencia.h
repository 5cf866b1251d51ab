#pragma once
// Commands of the `kova` tool that run the whole-declaration check:
//   verificar [--estabelecimento INSCRICAO/PREFIXO]... [--relatorio ARQUIVO.pdf]
//       checks the stored declarations of the base year (all, or the
//       establishments named); with --relatorio the error and warning report
//       is also written as PDF;
//   analisar ARQUIVO (see ComandosArquivo.h) checks a staged file once its
//       structure is sound.
// Findings are listed on standard output, one per line:
//   err|war  record  establishment  link  field label: content  code message
// Exit codes: 0 clean, 3 warnings only, 4 errors, 2 usage error, 5 interrupted.

#include <QSqlDatabase>
#include <QStringList>

namespace kova {
class Progresso;
}

namespace kova::comandos {

inline constexpr int kSaidaAvisos = 3;
inline constexpr int kSaidaErrosConsistencia = 4;

int Verificar(const QStringList &args);

// Checks the staged file (work tables, responsible person, file mode), lists
// the findings (and writes the report to `relatorio` when given) and answers
// the exit code.
int ConsisteArquivoAnalisado(QSqlDatabase db, Progresso &progresso, const QString &relatorio = {});

}  // namespace kova::comandos
