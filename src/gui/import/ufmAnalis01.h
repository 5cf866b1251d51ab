#pragma once
// The analyser's results page: one of three panels (no findings, warnings
// only, errors) with the error and warning report, the file written again to a
// chosen drive ("&Gravar", cancellable) and then the closing page, or, for a
// file with errors, its correction through the import ("C&orrigir no PLKova").

#include "wizard/PaginaAssistente.h"

class QComboBox;
class QProgressBar;

namespace kova {

class TfmAnalis01 : public PaginaAssistente {
    Q_OBJECT
public:
    // `desfecho`: "1" errors, "0" warnings only, "2" neither.
    TfmAnalis01(EstadoAssistente &estado, const QString &desfecho, bool retificacao, QWidget *parent = nullptr);

    QWidget *painel(const QString &nome) const;   // "POk", "PDist", "PInco"
    QComboBox *drive() const;                     // the list of the visible panel
    QPushButton *gravar() const { return botaoAvancar(); }
    QPushButton *corrigir() const { return m_corrigir; }

protected:
    void avancar() override;   // "&Gravar"
    void cancelar() override;
    void closeEvent(QCloseEvent *e) override;

private:
    void corrige();
    QString m_desfecho;
    bool m_retificacao, m_gravando = false;
    QWidget *m_pOk, *m_pDist, *m_pInco;
    QComboBox *m_cbDrive, *m_cbDriveAvisos;
    QPushButton *m_corrigir;
    QProgressBar *m_barra;
};

}  // namespace kova
