#pragma once
// kova importar ARQUIVO [--ano-anterior] [--estabelecimento INSCRICAO/PREFIXO]... [--todos]
//               [--responsavel] [--relatorio ARQUIVO.pdf]
// Structure analysis of the file, import of the chosen establishments into the
// base year and the summary per establishment (links declared, imported,
// duplicated, dismissed; the messages). --responsavel also stores the file's
// header as the responsible person when none is stored yet; --relatorio writes
// the import report (or the structure-error report) as PDF. Exit codes: 0 every chosen
// establishment was imported; 1 structure errors, a missing file, nothing
// chosen, or an establishment not imported; 2 usage error; 5 analysis
// interrupted; 6 the environment failed it (the file could not be copied, the
// disk is full, the data is in use by another process); 7 unforeseen failure.

#include <QStringList>

namespace kova::comandos {

inline constexpr const char *kUsoImportar =
    "kova importar ARQUIVO [--ano-anterior] [--estabelecimento INSCRICAO/PREFIXO]... [--todos] [--responsavel] "
    "[--relatorio ARQUIVO.pdf]   "
    "importa estabelecimentos de um arquivo de declaração";

int Importar(const QStringList &args);

}  // namespace kova::comandos
