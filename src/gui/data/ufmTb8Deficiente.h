#pragma once
// Picker of deficiency types: writes the code into the link and its name into
// the link window's description box.

#include "SeletorReferencia.h"

class QLineEdit;

namespace kova {

class TfmTb8Deficiente final : public TfmSeletorReferencia {
public:
    explicit TfmTb8Deficiente(QWidget *parent = nullptr) : TfmSeletorReferencia(Seletor::Deficiente, parent) {}

    // The description box (edTxDeficiente) of the calling window (not owned).
    void defineCaixaDescricao(QLineEdit *edTxDeficiente) { m_edTxDeficiente = edTxDeficiente; }

protected:
    void aplicaEscolha(const QString &trecho) override;

private:
    QLineEdit *m_edTxDeficiente = nullptr;
};

}  // namespace kova
