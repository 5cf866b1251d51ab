/*
 * Keeps the PDF writer the tool installs and writes a named report through it, with the defaults
 * merged first.
 */
#include "RelatorioPdf.h"

#include <cstdio>

namespace kova {

namespace {
GravadorPdf gGravador = nullptr;
}  // namespace

void defineGravadorPdf(GravadorPdf gravador) { gGravador = gravador; }

bool GravaRelatorioPdf(QSqlDatabase db, const QString &nome, const ParametrosRelatorio &parametros,
                       const QString &arquivo)
{
    ParametrosRelatorio p = ParametrosPadrao(nome);
    p.insert(parametros);
    // No writer, or a writer answering false, ends in the message and false.
    if (gGravador && gGravador(db, nome, p, arquivo)) return true;
    std::fprintf(stderr, "kova: não foi possível gravar %s\n", qUtf8Printable(arquivo));
    return false;
}

}  // namespace kova
