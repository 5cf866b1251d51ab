#pragma once
// The rectification wizard's choice: the establishments of the year and, for
// the one acted on, its links; the links ticked are the ones sent again.

#include "EstadoGravacao.h"

class QCheckBox;

namespace kova {

class TfmRetifDecl02 : public PaginaAssistente {
    Q_OBJECT
public:
    explicit TfmRetifDecl02(EstadoGravacao &estado, QWidget *parent = nullptr);
    ~TfmRetifDecl02() override;

    ListaMarcavel *clEmpresas() const { return m_empresas; }
    ListaMarcavel *clVinculos() const { return m_vinculos; }
    QCheckBox *cbTodos() const { return m_todos; }
    const EscolhaRetificacao &escolha() const { return m_escolha; }

protected:
    void avancar() override;

private:
    void empresaAlterada();
    void vinculoAlterado();
    void todosClicado(bool marcado);
    void carregaVinculos(int empresa);
    void esvaziaVinculos();
    // The current establishment, chosen with links and none of them: "1304" and it is unchecked.
    bool recusaSemVinculos(int empresa);

    EstadoGravacao &m_estado;
    EscolhaRetificacao m_escolha;
    QList<VinculoListado> m_listados;   // the lines of clVinculos
    ListaMarcavel *m_empresas, *m_vinculos;
    QCheckBox *m_todos;
    bool m_emMassa = false;
};

}  // namespace kova
