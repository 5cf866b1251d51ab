#pragma once
// Picker of dismissal causes for the link.

#include "SeletorReferencia.h"

namespace kova {

class TfmTb8Desl final : public TfmSeletorReferencia {
public:
    explicit TfmTb8Desl(QWidget *parent = nullptr) : TfmSeletorReferencia(Seletor::Desligamento, parent) {}
};

}  // namespace kova
