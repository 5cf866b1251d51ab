#pragma once
// The lines the writing and rectification wizards list: the establishments of
// a base year (the selection key the writer reads and the text of the check
// list) and the links of one establishment for a rectification.

#include "ugRetificacao.h"

#include <QList>
#include <QString>

namespace kova {

struct EmpresaListada {
    QString chave;   // base year (4) + registration number (14) + prefix (2)
    QString texto;   // formatted number (18), prefix, name (30), number of links
};

// Every establishment of `anoBase` in key order (registration number, prefix).
QList<EmpresaListada> EmpresasDoAno(const QString &anoBase);

struct VinculoListado {
    VinculoEscolhido vinculo;   // `indice` is the line of the list
    QString texto;              // PIS/PASEP, admission date, name
};

// The links of an establishment in key order (PIS/PASEP, admission, name).
QList<VinculoListado> VinculosDoEstabelecimento(const EstabelecimentoEscolha &e);

}  // namespace kova
