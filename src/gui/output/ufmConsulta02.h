#pragma once
// TfmConsulta02, "Consulta Arquivo Kova - Seleção de Estabelecimento": the
// grid of the establishments of the consulted file.

#include "EstadoConsulta.h"

class QTableView;
class QTableWidget;

namespace kova {

class TfmConsulta02 final : public JanelaConsulta {
    Q_OBJECT
public:
    TfmConsulta02(EstadoConsulta &estado, QWidget *parent = nullptr);
    QTableWidget *grade() const { return m_grade; }

private:
    void consultar();
    QTableWidget *m_grade;
};

// A read-only grid of whole rows with `titulos` (shared by the two grids of the consultation).
QTableWidget *GradeConsulta(QWidget *pai, const char *nome, const QStringList &titulos);
// A consultation grid's behaviour: read-only, whole rows, one at a time, no row numbers.
void PreparaGradeConsulta(QTableView *g);
void PreencheGrade(QTableWidget *grade, const QList<QStringList> &linhas);

}  // namespace kova
