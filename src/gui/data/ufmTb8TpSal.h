#pragma once
// Picker of contractual salary types for the link.

#include "SeletorReferencia.h"

namespace kova {

class TfmTb8TpSal final : public TfmSeletorReferencia {
public:
    explicit TfmTb8TpSal(QWidget *parent = nullptr) : TfmSeletorReferencia(Seletor::Salario, parent) {}
};

}  // namespace kova
