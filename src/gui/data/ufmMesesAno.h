#pragma once
// Picker of the twelve months for the thirteenth salary: the caller tells
// whether it serves the advance or the final instalment.

#include "SeletorReferencia.h"

namespace kova {

class TfmMesesAno final : public TfmSeletorReferencia {
public:
    explicit TfmMesesAno(QWidget *parent = nullptr) : TfmSeletorReferencia(Seletor::MesesAno, parent) {}

    // True: Me13AdiantamentoEmpregado; false: Me13ParcelaFinalEmpregado.
    void defineAdiantamento(bool adiantamento) { m_adiantamento = adiantamento; }
    bool adiantamento() const { return m_adiantamento; }

protected:
    void aplicaEscolha(const QString &trecho) override
    {
        escreve(m_adiantamento ? QStringLiteral("Me13AdiantamentoEmpregado") : QStringLiteral("Me13ParcelaFinalEmpregado"),
                trecho);
    }

private:
    bool m_adiantamento = true;
};

}  // namespace kova
