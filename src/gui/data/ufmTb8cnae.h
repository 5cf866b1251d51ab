#pragma once
// Picker of economic activities: divisions (two characters) above the activities. Built once at start-up and reused; the establishment's CoCnae2 receives the seven digits.

#include "SeletorReferencia.h"

namespace kova {

class TfmTb8Cnae final : public TfmSeletorReferencia {
public:
    explicit TfmTb8Cnae(QWidget *parent = nullptr) : TfmSeletorReferencia(Seletor::Cnae, parent) {}
};

}  // namespace kova
