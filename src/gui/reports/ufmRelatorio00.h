#pragma once
// TfmRelatorio00: the order of the employees in the declaration report.

#include "AssistenteRelatorio.h"

class QRadioButton;

namespace kova {

class TfmRelatorio00 final : public PaginaAssistente {
    Q_OBJECT
public:
    TfmRelatorio00(EstadoRelatorio &estado, QWidget *parent = nullptr);

protected:
    void avancar() override;

private:
    EstadoRelatorio &m_estado;
    QRadioButton *m_ordens[3];
};

}  // namespace kova
