#pragma once
// TfmConsulta05, "Consulta Empregados/Servidores": one link of the consulted
// file, with "< &Anterior" / "&Próximo >" through the listed links.

#include "EstadoConsulta.h"

class QTabWidget;

namespace kova {

class TfmConsulta05 final : public JanelaConsulta {
    Q_OBJECT
public:
    TfmConsulta05(EstadoConsulta &estado, QWidget *parent = nullptr);

private:
    void mostra();
    QList<CampoMostrado> m_campos;
    QPushButton *m_anterior, *m_proximo;
    QTabWidget *m_paginas;
};

}  // namespace kova
