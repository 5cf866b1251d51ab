#pragma once
// TfmConsulta03, "Consulta Estabelecimento": one establishment of the
// consulted file, with "< &Anterior" / "&Próximo >" through the file's
// establishments and "&Empregados" to its links.

#include "EstadoConsulta.h"

class QLabel;
class QTabWidget;

namespace kova {

class TfmConsulta03 final : public JanelaConsulta {
    Q_OBJECT
public:
    TfmConsulta03(EstadoConsulta &estado, QWidget *parent = nullptr);

private:
    void mostra();
    void empregados();
    QList<CampoMostrado> m_campos;
    QLabel *m_tipoKova, *m_ano, *m_porte, *m_encerramento, *m_pat;
    QPushButton *m_anterior, *m_proximo, *m_empregados;
    QTabWidget *m_paginas;
};

}  // namespace kova
