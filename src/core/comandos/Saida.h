#pragma once
// Output shared by the commands of the kova tool.

#include <QString>
#include <cstdio>

namespace kova::comandos {

// One line of text on `f` (UTF-8).
inline void escreve(std::FILE *f, const QString &texto) { std::fprintf(f, "%s\n", qUtf8Printable(texto)); }

// "Uso: kova <texto>" on standard error; returns the usage-error exit code 2.
inline int uso(const char *texto)
{
    std::fprintf(stderr, "Uso: kova %s\n", texto);
    return 2;
}

}  // namespace kova::comandos
