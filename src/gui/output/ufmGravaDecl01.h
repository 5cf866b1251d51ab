#pragma once
// The writing wizard's page of the responsible person: the same fields and
// checks as the responsible-person window, then the whole-declaration check
// with its progress (Cancel asks it to stop).

#include "EstadoGravacao.h"

class QProgressBar;
class QWidget;

namespace kova {

class TfmDadosResp;

class TfmGravaDecl01 : public PaginaAssistente {
    Q_OBJECT
public:
    explicit TfmGravaDecl01(EstadoGravacao &estado, QWidget *parent = nullptr);
    TfmDadosResp *painelResponsavel() const { return m_resp; }
    bool verificando() const { return m_verificando; }

protected:
    void avancar() override;
    void cancelar() override;

private:
    void mostraCampos(bool campos);
    EstadoGravacao &m_estado;
    TfmDadosResp *m_resp;
    QWidget *m_painelVerificacao;
    QProgressBar *m_barra;
    bool m_verificando = false;
};

}  // namespace kova
