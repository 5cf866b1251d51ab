// kova relatorio NOME ... --pdf ARQUIVO: any of the printed reports as PDF.
#include "Comandos.h"
#include "ComandoRelatorio.h"

namespace kova::cli {

int relatorio(const QStringList &args) { return ComandoRelatorio(args); }

}  // namespace kova::cli
