#include "CursorMascara.h"

#include <QEvent>
#include <QLineEdit>

namespace kova {

void LimitaCursorMascara(QLineEdit *edit)
{
    if (!edit || edit->inputMask().isEmpty() || edit->hasSelectedText()) return;
    // The mask's blank character (after its last ";"; a space when none is named).
    const QString mascara = edit->inputMask();
    const int ponto = mascara.lastIndexOf(QLatin1Char(';'));
    const QChar branco = ponto >= 0 && ponto + 1 < mascara.size() ? mascara.at(ponto + 1) : QLatin1Char(' ');
    // The first empty position after what was typed (the end when it is full).
    const QString t = edit->displayText();
    int fim = 0;
    for (int i = 0; i < t.size(); ++i)
        if (t.at(i) != branco && t.at(i).isLetterOrNumber()) fim = i + 1;
    int vazio = t.size();
    for (int i = fim; i < t.size(); ++i)
        if (t.at(i) == branco) {
            vazio = i;
            break;
        }
    if (edit->cursorPosition() > vazio) edit->setCursorPosition(vazio);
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
