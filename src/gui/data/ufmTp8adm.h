#pragma once
// Picker of admission types for the link.

#include "SeletorReferencia.h"

namespace kova {

class TfmTp8adm final : public TfmSeletorReferencia {
public:
    explicit TfmTp8adm(QWidget *parent = nullptr) : TfmSeletorReferencia(Seletor::Admissao, parent) {}
};

}  // namespace kova
