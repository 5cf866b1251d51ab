#pragma once
// The state the pages of the writing wizard share (and the rectification
// wizard, whose pages lead into the writing pages from the responsible
// person on): the establishments listed, the ones chosen, the check result.

#include "output/ugListasGravacao.h"
#include "output/ugRetificacao.h"
#include "wizard/PaginaAssistente.h"

#include <QList>

class QLabel;

namespace kova {

struct EstadoGravacao : EstadoAssistente {
    bool retificacao = false;
    int resultadoConsistencia = 0;       // bits of ConsisteDeclaracao
    QString anoBase;                     // set by the first page
    QList<EmpresaListada> empresas;      // the establishments of the base year, in key order
    QList<bool> selecionadas;            // parallel to `empresas`: chosen for writing
    EscolhaRetificacao *escolha = nullptr;   // a rectification: the choice of its second page

    QStringList chavesSelecionadas() const
    {
        QStringList r;
        for (int i = 0; i < empresas.size(); ++i)
            if (selecionadas.value(i)) r << empresas[i].chave;
        return r;
    }
};

// The label "Declaração Ano-Base " + base year of a wizard's first page, in large bold.
QLabel *RotuloAnoBase(PaginaAssistente &pagina);

// The first pages' step: the base year and its establishments into `estado`;
// none gives "1700" with the focus on Cancel, and false.
bool LeEmpresasDoAno(PaginaAssistente &pagina, EstadoGravacao &estado);

}  // namespace kova
