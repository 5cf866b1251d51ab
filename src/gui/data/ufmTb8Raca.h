#pragma once
// Picker of race/colour; the link keeps the one-digit code.

#include "SeletorReferencia.h"

namespace kova {

class TfmTb8Raca final : public TfmSeletorReferencia {
public:
    explicit TfmTb8Raca(QWidget *parent = nullptr) : TfmSeletorReferencia(Seletor::Raca, parent) {}
};

}  // namespace kova
