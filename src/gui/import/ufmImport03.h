#pragma once
// The import wizard's closing page: the import report ("rptImportacao") to
// the preview or the printer; "&Fechar" closes the wizard.

#include "wizard/PaginaAssistente.h"

namespace kova {

class TfmImport03 : public PaginaAssistente {
    Q_OBJECT
public:
    TfmImport03(EstadoAssistente &estado, int anoImportacao, QWidget *parent = nullptr);
};

}  // namespace kova
