#include "CursorMascara.h"

#include <QEvent>
#include <QLineEdit>

namespace kova {

void LimitaCursorMascara(QLineEdit *edit)
{
    if (!edit || edit->inputMask().isEmpty() || edit->hasSelectedText()) return;
    const QString t = edit->displayText();
    int fim = 0;
    for (int i = 0; i < t.size(); ++i)
        if (t.at(i).isLetterOrNumber()) fim = i + 1;
    if (edit->cursorPosition() > fim) edit->setCursorPosition(fim);
}

bool FiltroCursorMascara::eventFilter(QObject *objeto, QEvent *evento)
{
    // The press has placed the caret by the time the button is released.
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (auto *edit = qobject_cast<QLineEdit *>(objeto); edit && !edit->isReadOnly()) LimitaCursorMascara(edit);
    }
    return QObject::eventFilter(objeto, evento);
}

}  // namespace kova
