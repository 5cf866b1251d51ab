#pragma once
// The import wizard's page for a file with structure errors: the explanation
// and the structure-error report to the preview or the printer; "&Fechar"
// closes the wizard.

#include "wizard/PaginaAssistente.h"

namespace kova {

class TfmImport01 : public PaginaAssistente {
    Q_OBJECT
public:
    TfmImport01(EstadoAssistente &estado, const QString &textoAno, QWidget *parent = nullptr);
};

}  // namespace kova
