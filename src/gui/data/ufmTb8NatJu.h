#pragma once
// Picker of legal natures; the establishment keeps the four-digit code.

#include "SeletorReferencia.h"

namespace kova {

class TfmTb8NatJu final : public TfmSeletorReferencia {
public:
    explicit TfmTb8NatJu(QWidget *parent = nullptr) : TfmSeletorReferencia(Seletor::NatJuridica, parent) {}
};

}  // namespace kova
