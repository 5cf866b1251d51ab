#pragma once
// TfmRelatorio03, "Assistente de Impressão": print the declaration or the
// transmission protocol.

#include "AssistenteRelatorio.h"

class QRadioButton;

namespace kova {

class TfmRelatorio03 final : public PaginaAssistente {
    Q_OBJECT
public:
    TfmRelatorio03(EstadoRelatorio &estado, QWidget *parent = nullptr);

protected:
    void avancar() override;

private:
    EstadoRelatorio &m_estado;
    QRadioButton *m_declaracao, *m_protocolo;
};

}  // namespace kova
