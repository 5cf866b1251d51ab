#pragma once

#include <QString>

namespace kova {

// An establishment named by registration number and prefix, as chosen by the
// user for an operation (check, writing, import).
struct EstabelecimentoEscolhido {
    QString inscricao;   // 14 characters (a 12-digit CEI with "00" in front)
    QString prefixo;
};

}  // namespace kova
