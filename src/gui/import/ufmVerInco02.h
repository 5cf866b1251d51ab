#pragma once
// The verification wizard's outcome page: errors, warnings only or neither,
// with the error and warning report to the preview or the printer.

#include "wizard/PaginaAssistente.h"

namespace kova {

class TfmVerInco02 : public PaginaAssistente {
    Q_OBJECT
public:
    // `desfecho`: "1" errors, "2" warnings only, "3" neither.
    TfmVerInco02(EstadoAssistente &estado, const QString &desfecho, QWidget *parent = nullptr);
    QWidget *painel(const QString &nome) const;   // "PInco", "PDist", "POk"

private:
    QWidget *m_pInco, *m_pDist, *m_pOk;
};

}  // namespace kova
