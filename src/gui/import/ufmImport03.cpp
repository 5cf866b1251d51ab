/*
 * Closing page after a successful import: a message, plus the controls that send the import report
 * to the preview or the printer, with the import year passed in digits as the "anobase" parameter.
 */
#include "ufmImport03.h"

#include "PecasAssistentes.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kova {

TfmImport03::TfmImport03(EstadoAssistente &estado, int anoImportacao, QWidget *parent)
    : PaginaAssistente(estado, "document-import", parent)
{
    setObjectName(QStringLiteral("fmImport03"));
    corpo()->addWidget(texto(QStringLiteral("Os estabelecimentos selecionados foram importados.\n\n"
                                            "Clique em <Visualizar> para ver na tela ou em <Relatório> para imprimir "
                                            "o relatório de contabilização da importação.")));
    PaginaFinalComRelatorio(this, QStringLiteral("rptImportacao"), {{QStringLiteral("anobase"), QString::number(anoImportacao)}});
}

}  // namespace kova
