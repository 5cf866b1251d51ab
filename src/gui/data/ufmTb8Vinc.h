#pragma once
// Picker of employment link types.

#include "SeletorReferencia.h"

namespace kova {

class TfmTb8Vinc final : public TfmSeletorReferencia {
public:
    explicit TfmTb8Vinc(QWidget *parent = nullptr) : TfmSeletorReferencia(Seletor::Vinculo, parent) {}
};

}  // namespace kova
