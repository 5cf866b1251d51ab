#pragma once
// The establishment handed from the establishment window to the link windows,
// and the flag with which a failed field check refuses one page change.

#include <QString>

namespace kova {

struct DadosContextoEstabelecimento {
    QString anoBase;
    QString inscricao;          // 14 characters
    QString prefixo;
    QString nome;
    QString tipoInscricao;      // "1" CNPJ, "3" CEI
    bool encerraAnoSeguinte = false;   // closed in the year after the base year
};

struct DadosContextoVinculo : DadosContextoEstabelecimento {
    QString pis;                // empty: the link window starts a new link
    QString admissao;
    QString nomeEmpregado;      // tells apart the links whose PIS is all zeros
};

DadosContextoEstabelecimento &ContextoEstabelecimento();
DadosContextoVinculo &ContextoVinculo();

// True at rest; a failed field check sets it to false so that the page
// change that made the check run is refused.
extern bool PermiteTrocaPagina;

}  // namespace kova
