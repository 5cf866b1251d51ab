#pragma once
// Picker of leave reasons: the caller tells which of the three leaves of the
// link receives the code.

#include "SeletorReferencia.h"

namespace kova {

class TfmTb8Afast final : public TfmSeletorReferencia {
public:
    explicit TfmTb8Afast(QWidget *parent = nullptr);

    // 1, 2 or 3: CoMotivoPrimAfas, CoMotivoSeguAfas or CoMotivoTercAfas.
    void defineNumeroAfastamento(int numero) { m_numero = numero; }
    int numeroAfastamento() const { return m_numero; }

protected:
    void aplicaEscolha(const QString &trecho) override;

private:
    int m_numero = 1;
};

}  // namespace kova
