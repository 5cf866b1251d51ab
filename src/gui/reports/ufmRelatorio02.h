#pragma once
// TfmRelatorio02, "Assistente para Imprimir Declaração": complete or summary report.

#include "AssistenteRelatorio.h"

class QRadioButton;

namespace kova {

class TfmRelatorio02 final : public PaginaAssistente {
    Q_OBJECT
public:
    // Without `comVoltar` (the wizard starts here) "< &Voltar" is hidden.
    TfmRelatorio02(EstadoRelatorio &estado, bool comVoltar, QWidget *parent = nullptr);

protected:
    void avancar() override;

private:
    EstadoRelatorio &m_estado;
    QRadioButton *m_completo, *m_resumido;
};

}  // namespace kova
