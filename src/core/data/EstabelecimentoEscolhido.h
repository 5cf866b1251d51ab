#pragma once

#include <QString>

namespace kova {

// An establishment named by registration number and prefix, as chosen by the
// user for an operation (check, writing, import, report).
struct EstabelecimentoEscolhido {
    QString inscricao;   // 14 characters (a 12-digit CEI with "00" in front)
    QString prefixo;
};

// Reads "INSCRICAO/PREFIXO" as typed on the command line: the prefix follows
// the last "/" (a formatted CNPJ has a slash of its own), the number loses its
// separators and a shorter number gets zeros in front ("11.222.333/0001-81/01"
// -> "11222333000181", "01"). False when the number or the prefix is missing.
bool LeEstabelecimentoEscolhido(const QString &texto, EstabelecimentoEscolhido &e);

}  // namespace kova
