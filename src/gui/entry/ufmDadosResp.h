#pragma once
// The responsible-person window: the single row of BD8Resp, every field
// checked when it is left and all again on Ok; Cancel leaves the row as it was.

#include "comum/JanelaEntrada.h"
#include "entry/CriticaResponsavel.h"

#include <memory>

class QPushButton;

namespace kova {

// The data module of the window: the responsible-person table it edits.
class TdmDadosResp;

class TfmDadosResp : public JanelaEntrada {
    Q_OBJECT
public:
    // With `painel` the window is a panel inside another window (the writing
    // wizard's page): no buttons of its own, saved through GravaResponsavel.
    explicit TfmDadosResp(QWidget *parent = nullptr, bool painel = false);
    ~TfmDadosResp() override;

    bool PodeCriticarResp() const;
    // The checks of the save in order; when they pass, the row is written.
    // A failing check shows its message and takes the focus to its field.
    bool GravaResponsavel();
    const RegistroCampos &registro() const { return m_reg; }
    QPushButton *bbOk() const { return m_bbOk; }
    QPushButton *bbCancelar() const { return m_bbCancelar; }

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void montaTela();
    void ligaEventos();
    void carrega();
    void leControles();
    void escreveControles();
    void mostraInscricao(const ApresentacaoInscricao &a);
    // Runs a check on exit when the guard passes (and, with `seNaoVazio`, when the edit is not blank).
    void saida(const char *controle, Critica (VerificacoesResp::*verifica)(), bool seNaoVazio);
    void saiInscricao();
    void saiMunicipio();
    void escolheMunicipio();
    void bbOkClick();

    std::unique_ptr<TdmDadosResp> m_dm;
    RegistroCampos m_reg;
    VerificacoesResp m_verifica{m_reg};
    struct Ligacao {
        EditCampo *edit;
        QString campo;
    };
    QList<Ligacao> m_edits;
    QPushButton *m_bbOk = nullptr;
    QPushButton *m_bbCancelar = nullptr;
    bool m_primeiraVez = true;
    bool m_painel = false;
};

}  // namespace kova
