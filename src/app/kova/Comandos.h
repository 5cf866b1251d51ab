#pragma once
// The commands of the kova tool; each lives in a file of its own beside main.cpp
// and calls the engine of the core library.

#include <QStringList>

namespace kova::cli {

int regra(const QStringList &args);
int referencias(const QStringList &args);
int relatorio(const QStringList &args);

}  // namespace kova::cli
