#pragma once
// Progress of the command-line tool: a bar on standard error, and Ctrl-C
// turned into an interruption request that the engine reads at its next step.

#include "platform/Progresso.h"

#include <QElapsedTimer>

namespace kova {

class ProgressoTerminal final : public Progresso {
public:
    ProgressoTerminal();
    ~ProgressoTerminal() override;
    void inicio(const QString &descricao, qint64 total) override;
    void passo(qint64 atual) override;
    void fim() override;
    bool interromper() override;

private:
    QString m_descricao;
    qint64 m_total = 0;
    int m_ultimo = -1;
    bool m_terminal = false;
    QElapsedTimer m_relogio;
};

}  // namespace kova
