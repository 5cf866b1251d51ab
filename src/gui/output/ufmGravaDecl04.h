#pragma once
// The closing page of the writing wizard (and of the analyser, under its own
// caption): the file was written; "&Resumo" and "&Etiqueta" print the protocol
// reports of the run, "&Fechar" offers the hand-off to the transmission
// program and folds the wizard.

#include "wizard/PaginaAssistente.h"

#include <functional>

namespace kova {

class TfmGravaDecl04 : public PaginaAssistente {
    Q_OBJECT
public:
    // The page takes the caption of `estado`; the base year printed on the
    // summary is the program's.
    explicit TfmGravaDecl04(EstadoAssistente &estado, QWidget *parent = nullptr);

    QPushButton *bbResumo() const { return m_bbResumo; }
    QPushButton *bbEtiqueta() const { return m_bbEtiqueta; }
    QPushButton *bbFechar() const { return botaoCancelar(); }
    // "Abrir &pasta": the folder of the files written (absent when none was).
    QPushButton *bbPasta() const { return m_bbPasta; }
    // Opens a folder in the desktop's file manager; tests put a function of theirs here.
    std::function<void(const QString &)> abrePasta;

protected:
    void cancelar() override;   // "&Fechar" (and Escape)
    void showEvent(QShowEvent *e) override;

private:
    void imprime(QPushButton *botao, const QString &relatorio);
    QPushButton *m_bbResumo, *m_bbEtiqueta, *m_bbPasta = nullptr;
    bool m_primeiraVez = true;
};

}  // namespace kova
