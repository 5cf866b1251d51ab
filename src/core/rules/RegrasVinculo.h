#pragma once
// Every field rule of an employment link (a BD8Vinc row), for the link window
// and the whole-declaration check.

#include "RegrasVinculoAfastamento.h"
#include "RegrasVinculoContrato.h"
#include "RegrasVinculoDesligamento.h"
#include "RegrasVinculoRemuneracao.h"
#include "RegrasVinculoTrabalhador.h"
