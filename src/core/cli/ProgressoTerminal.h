#pragma once
// Progress of the command-line tool: a bar on standard error (only on a
// terminal), and Ctrl-C turned into an interruption request that the running
// operation reads at its next step.

#include "platform/Progresso.h"

#include <QElapsedTimer>
#include <csignal>

namespace kova {

class ProgressoTerminal final : public Progresso {
public:
    ProgressoTerminal();
    ~ProgressoTerminal() override;
    // With a total, `passo` counts units of it; without one, whole percents.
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
    void (*m_anterior)(int) = SIG_DFL;
};

}  // namespace kova
