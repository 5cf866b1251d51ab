#pragma once
// The first page of the rectification wizard: it makes the work tables the
// rectification is copied into, and reads the establishments of the year.

#include "EstadoGravacao.h"

namespace kova {

class TfmRetifDecl01 : public PaginaAssistente {
    Q_OBJECT
public:
    // Sets the rectification flag of `estado` and creates the work tables;
    // when they cannot be made the error is shown and tabelasCriadas() is false.
    explicit TfmRetifDecl01(EstadoGravacao &estado, QWidget *parent = nullptr);
    bool tabelasCriadas() const { return m_tabelas; }

protected:
    void avancar() override;

private:
    EstadoGravacao &m_estado;
    bool m_tabelas = false;
};

}  // namespace kova
