#pragma once
// The first page of the writing wizard: welcome, the base year, and the
// establishments of the year read for the choice of the next page.

#include "EstadoGravacao.h"

namespace kova {

class TfmGravaDecl00 : public PaginaAssistente {
    Q_OBJECT
public:
    explicit TfmGravaDecl00(EstadoGravacao &estado, QWidget *parent = nullptr);

protected:
    void avancar() override;

private:
    EstadoGravacao &m_estado;
};

}  // namespace kova
