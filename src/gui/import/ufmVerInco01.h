#pragma once
// The verification wizard's selection page: the establishments of the base
// year in a check list, then the whole-declaration check of the ticked ones
// (cancellable) and the outcome page.

#include "data/EstabelecimentoEscolhido.h"
#include "wizard/PaginaAssistente.h"

#include <QList>

class QCheckBox;
class QProgressBar;

namespace kova {

class TfmVerInco01 : public PaginaAssistente {
    Q_OBJECT
public:
    TfmVerInco01(EstadoAssistente &estado, const QStringList &linhas, QWidget *parent = nullptr);

    ListaMarcavel *empresas() const { return m_empresas; }
    QCheckBox *todas() const { return m_todas; }
    // The establishments passed to the last check.
    const QList<EstabelecimentoEscolhido> &escolhidos() const { return m_escolhidos; }

protected:
    void avancar() override;
    void cancelar() override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void mostraSelecao();
    bool m_verificando = false;
    QWidget *m_pnSelecao, *m_pnProgresso;
    ListaMarcavel *m_empresas;
    QCheckBox *m_todas;
    QProgressBar *m_barra;
    QList<EstabelecimentoEscolhido> m_escolhidos;
};

}  // namespace kova
