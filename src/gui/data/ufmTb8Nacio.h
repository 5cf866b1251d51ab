#pragma once
// Picker of nationalities for the link.

#include "SeletorReferencia.h"

namespace kova {

class TfmTb8Nacio final : public TfmSeletorReferencia {
public:
    explicit TfmTb8Nacio(QWidget *parent = nullptr) : TfmSeletorReferencia(Seletor::Nacionalidade, parent) {}
};

}  // namespace kova
