#pragma once
// TfmConsulta04, "Consulta Arquivo Kova - Seleção de Empregados/Servidores":
// the links of the current establishment, by PIS or by name.

#include "EstadoConsulta.h"

class QRadioButton;
class QTableView;

namespace kova {

class TfmConsulta04 final : public JanelaConsulta {
    Q_OBJECT
public:
    TfmConsulta04(EstadoConsulta &estado, QWidget *parent = nullptr);
    QTableView *grade() const { return m_grade; }

private:
    void carrega();
    void consultar();
    QTableView *m_grade;
    class ModeloVinculos *m_modelo;
    QRadioButton *m_pis, *m_nome;
    QPushButton *m_consultar;
};

}  // namespace kova
