#pragma once
// Picker of education levels for the link.

#include "SeletorReferencia.h"

namespace kova {

class TfmTb8Instr final : public TfmSeletorReferencia {
public:
    explicit TfmTb8Instr(QWidget *parent = nullptr) : TfmSeletorReferencia(Seletor::Instrucao, parent) {}
};

}  // namespace kova
