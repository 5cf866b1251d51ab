#pragma once
// The writing wizard's choice of establishments: a check list of the
// establishments of the base year, one line each.

#include "EstadoGravacao.h"

class QCheckBox;

namespace kova {

class TfmGravaDecl02 : public PaginaAssistente {
    Q_OBJECT
public:
    explicit TfmGravaDecl02(EstadoGravacao &estado, QWidget *parent = nullptr);
    ListaMarcavel *clEmpresas() const { return m_lista; }
    QCheckBox *cbTodas() const { return m_todas; }

protected:
    void avancar() override;

private:
    EstadoGravacao &m_estado;
    ListaMarcavel *m_lista;
    QCheckBox *m_todas;
};

}  // namespace kova
