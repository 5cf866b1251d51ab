/*
 * Page for a file that failed the structure analysis: one explanation, plus the closing controls
 * for the structure-error report, whose "anobase" parameter gets the year text exactly as the
 * wizard received it.
 */
#include "ufmImport01.h"

#include "PecasAssistentes.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kova {

TfmImport01::TfmImport01(EstadoAssistente &estado, const QString &textoAno, QWidget *parent)
    : PaginaAssistente(estado, "dialog-error", parent)
{
    setObjectName(QStringLiteral("fmImport01"));
    corpo()->addWidget(texto(QStringLiteral("A importação não poderá ser realizada. O arquivo não atende as especificações "
                                            "definidas para o ano-base.")));
    PaginaFinalComRelatorio(this, QStringLiteral("rptErrosEstrutura"), {{QStringLiteral("anobase"), textoAno}});
}

}  // namespace kova
