#pragma once
// Lays a report out on pages and emits them one at a time: a heading with the
// title, base year and version on every page, the blocks in order (a table
// that runs over a page repeats its column titles), and a footer with
// "Página n de m". A first pass counts the pages; nothing holds the whole
// report. Outputs: a printer, the preview (pages as compact blobs), a PDF file
// (with an outline of the establishments and employees) and a text file of
// 10 characters and 6 lines per inch.

#include "platform/Progresso.h"
#include "reports/DocumentoRelatorio.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace kova::relatorio {

// The resolution PDF pages are laid out at; the preview lays them out alike,
// so both break pages at the same places.
constexpr int kDpiPdf = 300;

enum class FormatoArquivo { Pdf, Texto };
// ".txt" is text; anything else is PDF.
FormatoArquivo FormatoDoArquivo(const QString &arquivo);

// Sets the page (A4, the document's orientation, margins) of `dispositivo`.
void PreparaPagina(const Documento &cabecalho, QPagedPaintDevice &dispositivo);

// Writes the report to `arquivo`, telling "Gerando página %p" through
// `progresso`, which may stop it. The file appears whole (replacing one of
// that name) or not at all: false when stopped or on a write error.
bool GravaRelatorio(Fonte &fonte, const QString &arquivo, FormatoArquivo formato, Progresso &progresso);
// Prints on `impressora` (prepared), telling "Imprimindo página %p"; false when stopped.
bool ImprimeRelatorio(Fonte &fonte, QPagedPaintDevice &impressora, Progresso &progresso);

// For the preview: each page, as soon as it is laid out on `modelo`'s pages,
// goes to `cada` as a compact blob (`cada` answers false to stop). Answers the
// number of pages, or -1 when stopped.
int GeraPaginas(Fonte &fonte, const QPaintDevice &modelo, const std::function<bool(const QByteArray &, int)> &cada);
// Draws a page of GeraPaginas; `total` is 0 while the count is not known.
void DesenhaPagina(QPainter &p, const QByteArray &pagina, int numero, int total);

// Small reports, whole in memory.
int DesenhaDocumento(const Documento &documento, QPagedPaintDevice &dispositivo);
bool GravaPdf(const Documento &documento, const QString &arquivo);
// The texts on each page (for checks without drawing).
QList<QStringList> TextosPorPagina(const Documento &documento);
QList<QStringList> TextosPorPagina(Fonte &fonte);

}  // namespace kova::relatorio
