#pragma once
// TfmRelatorio01: the establishments to print ("Total"), or one establishment
// and some of its employees ("Parcial"), listed in the chosen order ASC or
// DESC; "Vi&sualizar" and "&Imprimir" run the declaration report.

#include "AssistenteRelatorio.h"

class QRadioButton;

namespace kova {

class TfmRelatorio01 final : public PaginaAssistente {
    Q_OBJECT
public:
    TfmRelatorio01(EstadoRelatorio &estado, QWidget *parent = nullptr);

    // The two check lists (for the tests as much as for the page).
    ListaMarcavel *empresas() const { return m_empresas; }
    ListaMarcavel *empregados() const { return m_empregados; }
    // Runs the report to the preview or the printer; false when refused.
    bool executa(bool imprimir);

private:
    void empresaAlterada();
    void parcialEscolhido();
    void preencheEmpregados();
    void recolheSelecao();

    EstadoRelatorio &m_estado;
    ListaMarcavel *m_empresas, *m_empregados;
    QRadioButton *m_total, *m_parcial, *m_asc, *m_desc;
    QList<LinhaEstabelecimentoRelatorio> m_linhasEmpresas;
    QList<LinhaEmpregadoRelatorio> m_linhasEmpregados;
    int m_atual = -1;   // the current establishment's line
};

}  // namespace kova
