#pragma once
// Picker of occupations: three group levels (2, 3 and 4 characters) above the six-character occupations.

#include "SeletorReferencia.h"

namespace kova {

class TfmTb8CBO final : public TfmSeletorReferencia {
public:
    explicit TfmTb8CBO(QWidget *parent = nullptr) : TfmSeletorReferencia(Seletor::Cbo, parent) {}
};

}  // namespace kova
