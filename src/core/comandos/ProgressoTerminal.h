#pragma once
// Progress of the `kova` commands: a bar on standard error (only on a
// terminal); Ctrl-C asks the running operation to stop.

#include "platform/Progresso.h"

#include <csignal>

namespace kova::comandos {

class ProgressoTerminal final : public Progresso {
public:
    ProgressoTerminal();
    ~ProgressoTerminal() override;
    void passo(qint64 atual) override;
    void fim() override;
    bool interromper() override;

private:
    bool m_terminal;
    qint64 m_ultimo = -1;
    void (*m_anterior)(int) = SIG_DFL;
};

}  // namespace kova::comandos
