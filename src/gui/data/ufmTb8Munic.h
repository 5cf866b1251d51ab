#pragma once
// Picker of municipalities: states (two characters) above their
// municipalities. Built once at start-up and reused; it holds the code
// chosen last in this run and writes it into the caller's field on every closing.

#include "SeletorReferencia.h"

namespace kova {

class TfrmT8Munic final : public TfmSeletorReferencia {
public:
    explicit TfrmT8Munic(QWidget *parent = nullptr) : TfmSeletorReferencia(Seletor::Municipio, parent) {}

    // Shows the picker modally and then assigns the held code to `campo` of `registro`.
    void mostra(RegistroEdicao &registro, const QString &campo);
    QString codigoMunicipio() const { return m_codigoMunicipio; }

protected:
    void aplicaEscolha(const QString &trecho) override { m_codigoMunicipio = trecho; }

private:
    QString m_codigoMunicipio;   // seven characters; empty until the first choice
};

}  // namespace kova
