#pragma once
// The import wizard's selection page: the staged establishments in a check
// list ("Selecionar Todos", "Limpar Todos"; a prefix that is not two
// characters cannot be ticked), then the import with its gauge ("C&oncluir")
// and the closing page. The analyser's correction opens it too.

#include "wizard/PaginaAssistente.h"

class QButtonGroup;
class QLabel;
class QProgressBar;
class QRadioButton;

namespace kova {

class TfmImport02 : public PaginaAssistente {
    Q_OBJECT
public:
    TfmImport02(EstadoAssistente &estado, int anoImportacao, bool anoAnterior, QWidget *parent = nullptr);

    ListaMarcavel *empresas() const { return m_empresas; }
    QRadioButton *todos() const { return m_todos; }
    QRadioButton *limpar() const { return m_limpar; }
    QLabel *status() const { return m_status; }
    QProgressBar *barra() const { return m_barra; }
    // "Selecionar Todos" chosen.
    void selecionaTodos();

protected:
    void avancar() override;
    void cancelar() override;

private:
    void linhaAlterada();
    void limpaOpcoes();
    int m_anoImportacao;
    bool m_importando = false;
    QLabel *m_status;
    QWidget *m_pnSelecao, *m_pnImportacao;
    ListaMarcavel *m_empresas;
    QButtonGroup *m_grupo;
    QRadioButton *m_todos, *m_limpar;
    QProgressBar *m_barra;
};

}  // namespace kova
