#include "ContextoAjuda.h"

#include "platform/Servicos.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include <utility>

namespace kova {

namespace {
const char *const kPropriedade = "contextoAjuda";

// The context of what the help key is pressed on.
int contextoDe(QObject *receptor)
{
    if (auto *menu = qobject_cast<QMenu *>(receptor)) {
        if (menu->activeAction()) {
            if (const int c = ContextoAjuda(menu->activeAction())) return c;
        }
        return ContextoAjuda(menu->menuAction());
    }
    // Key events go to the focused control first.
    const QWidget *foco = qobject_cast<const QWidget *>(receptor);
    for (const QWidget *w = foco ? foco : QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (const int c = ContextoAjuda(w)) return c;
        if (w->isWindow()) break;
    }
    return 0;
}
}  // namespace

namespace {
int g_contextoComando = 0;
}  // namespace

int ContextoComando() { return g_contextoComando; }

ComandoEmCurso::ComandoEmCurso(int contexto) : m_anterior(std::exchange(g_contextoComando, contexto)) {}

ComandoEmCurso::~ComandoEmCurso() { g_contextoComando = m_anterior; }

void DefineContextoAjuda(QObject *objeto, int contexto) { objeto->setProperty(kPropriedade, contexto); }

int ContextoAjuda(const QObject *objeto) { return objeto ? objeto->property(kPropriedade).toInt() : 0; }

bool FiltroAjuda::eventFilter(QObject *objeto, QEvent *evento)
{
    const auto tipo = evento->type();
    if (tipo != QEvent::ShortcutOverride && tipo != QEvent::KeyPress) return false;
    const auto *tecla = static_cast<QKeyEvent *>(evento);
    if (tecla->key() != Qt::Key_F1 || tecla->modifiers() != Qt::NoModifier) return false;
    const int contexto = contextoDe(objeto);
    if (contexto <= 0) {
        // The application's own F1 (the help contents) applies; a key press still arriving
        // means no shortcut took it (a modal window is open): the contents open from here.
        if (tipo != QEvent::KeyPress) return false;
        if (const int c = ContextoComando()) MostraAjudaContexto(c);
        else MostraAjuda();
        return true;
    }
    if (tipo == QEvent::ShortcutOverride) {
        evento->accept();   // the key comes back as a key press, handled below
        return true;
    }
    MostraAjudaContexto(contexto);
    return true;
}

}  // namespace kova
