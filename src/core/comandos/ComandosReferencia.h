#pragma once
// Commands of the kova tool on the reference tables and the rule catalogue.

#include <QStringList>

namespace kova::comandos {

// kova referencias importar PASTA | contar
int Referencias(const QStringList &args);
// kova regra NOME [ARG...] | --lista
int Regra(const QStringList &args);

}  // namespace kova::comandos
