#pragma once
// Help context numbers of controls and menu items, and the handler of the
// help key for the whole application: F1 opens the topic of the highlighted
// menu item or of the focused control (or of its nearest parent that has one);
// the help contents when none has one.

#include <QObject>

namespace kova {

void DefineContextoAjuda(QObject *objeto, int contexto);   // a widget or an action
int ContextoAjuda(const QObject *objeto);                 // 0 when it has none

// The topic of the menu command at work, for F1 in its windows where neither
// the control nor the window has one (a wizard's explanation page): the
// command's own topic rather than the contents. 0 when none.
int ContextoComando();
class ComandoEmCurso {
public:
    explicit ComandoEmCurso(int contexto);
    ~ComandoEmCurso();
    ComandoEmCurso(const ComandoEmCurso &) = delete;
    ComandoEmCurso &operator=(const ComandoEmCurso &) = delete;

private:
    int m_anterior;
};

// Installed on the application by the main window.
class FiltroAjuda final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

}  // namespace kova
