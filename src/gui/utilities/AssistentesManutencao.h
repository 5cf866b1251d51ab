#pragma once
// The hand-over to the maintenance windows: the deletion of an establishment
// chosen in the browser, and the three wizards the browser opens with
// Alt+F3, Alt+F4 and Alt+F5. Each returns true when its operation ran.

#include "entry/RegistroCampos.h"

class QWidget;

namespace kova {

bool AbreExcluir(QWidget *parent, const ChaveEstabelecimento &chave);
bool AbreCopEstab(QWidget *parent);
bool AbreExclMult(QWidget *parent);
bool AbreAltVinculo(QWidget *parent);

}  // namespace kova
