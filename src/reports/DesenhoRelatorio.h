#pragma once
// Lays a report document out on pages and draws them: a heading with the
// title, base year and version on every page, the blocks in order (a table
// that runs over a page repeats its column titles), and a footer with
// "Página n de m".

#include "reports/DocumentoRelatorio.h"

#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace kova::relatorio {

// Sets the page (A4, the document's orientation, margins) of `dispositivo`.
void PreparaPagina(const Documento &documento, QPagedPaintDevice &dispositivo);
// Draws every page on `dispositivo` (already prepared); answers the number of pages.
int DesenhaDocumento(const Documento &documento, QPagedPaintDevice &dispositivo);
// Writes the document as a PDF file (replaced only when complete); false on a
// write error.
bool GravaPdf(const Documento &documento, const QString &arquivo);
// The number of pages the document takes, and the texts on each page (for
// checks without drawing).
QList<QStringList> TextosPorPagina(const Documento &documento);

}  // namespace kova::relatorio
