#pragma once
// The verification wizard's introduction: the base year and what the wizard
// does; without establishments in the year, message 1700 and no way forward.

#include "wizard/PaginaAssistente.h"

#include <QStringList>

namespace kova {

class TfmVerInco00 : public PaginaAssistente {
    Q_OBJECT
public:
    explicit TfmVerInco00(EstadoAssistente &estado, QWidget *parent = nullptr);
    static QString Titulo();

protected:
    void avancar() override;
    void showEvent(QShowEvent *e) override;

private:
    QStringList m_linhas;
    bool m_primeiraVez = true;
};

}  // namespace kova
