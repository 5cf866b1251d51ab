#pragma once
// Icons of the program: the Breeze icon theme when it is installed, the
// system's theme otherwise; a missing icon is an empty icon, never an error.

#include <QIcon>

namespace kova {

QIcon Icone(const char *nome);

}  // namespace kova
