#pragma once
// TfmConsulta01, "Consulta Arquivo KOVA": the responsible person of the
// consulted file, the way into its content and the declaration report.

#include "EstadoConsulta.h"

namespace kova {

class TfmConsulta01 final : public JanelaConsulta {
    Q_OBJECT
public:
    TfmConsulta01(EstadoConsulta &estado, QWidget *parent = nullptr);

private:
    void conteudo();
};

}  // namespace kova
