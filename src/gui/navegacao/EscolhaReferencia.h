#pragma once
// The reference-table pickers as the data-entry windows open them from a
// field: shows the picker modally and returns the code chosen (empty when
// none). Tests install their own chooser.

#include "data/ArvoreReferencia.h"

#include <QString>
#include <functional>

class QWidget;

namespace kova {

using EscolhedorReferencia = std::function<QString(Seletor, QWidget *)>;
QString EscolheReferencia(Seletor seletor, QWidget *parent);
void DefineEscolhedorReferencia(EscolhedorReferencia f);   // empty restores the pickers

}  // namespace kova
