#pragma once
// Output shared by the commands of the kova tool.

#include "output/ugCodificacao.h"

#include <QString>
#include <cstdio>

namespace kova::comandos {

// One line of text on `f` (UTF-8). A control character (a NUL of a file's
// name field, for one) is shown as "00(hexadecimal)", never sent as itself.
inline void escreve(std::FILE *f, const QString &texto)
{
    std::fprintf(f, "%s\n", qUtf8Printable(cp1252::mostraNaoImprimiveis(texto)));
}

// "Uso: kova <texto>" on standard error; returns the usage-error exit code 2.
inline int uso(const char *texto)
{
    std::fprintf(stderr, "Uso: kova %s\n", texto);
    return 2;
}

}  // namespace kova::comandos
