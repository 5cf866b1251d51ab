#pragma once
// Progress and cancellation of long operations. Engines call `passo` once per
// record or row and stop when `interromper` answers true. The desktop
// processes pending events in `passo`; the command line draws a bar and turns
// Ctrl-C into an interruption request.

#include <QString>

namespace kova {

class Progresso {
public:
    virtual ~Progresso() = default;
    virtual void inicio(const QString & /*descricao*/, qint64 /*total*/) {}
    virtual void passo(qint64 /*atual*/) {}
    virtual void fim() {}
    // True when the user asked to stop (and, where the operation asks, confirmed it).
    virtual bool interromper() { return false; }
};

// A progress that reports nothing and never interrupts.
Progresso &semProgresso();

}  // namespace kova
