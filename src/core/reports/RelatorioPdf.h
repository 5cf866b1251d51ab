#pragma once
// Writing a report as a PDF file from the commands of the kova tool. Drawing
// pages needs the reports library (Qt Gui), which the engine does not link:
// the tool installs the writer when it starts; without one nothing is written.

#include "CatalogoRelatorios.h"

#include <QSqlDatabase>
#include <QString>

namespace kova {

using GravadorPdf = bool (*)(QSqlDatabase db, const QString &nome, const ParametrosRelatorio &parametros,
                             const QString &arquivo);
void defineGravadorPdf(GravadorPdf gravador);   // nullptr removes it

// Writes report `nome` with `parametros` (those of ParametrosPadrao added
// first) to `arquivo`; reports a failure on standard error and answers false.
bool GravaRelatorioPdf(QSqlDatabase db, const QString &nome, const ParametrosRelatorio &parametros,
                       const QString &arquivo);

}  // namespace kova
