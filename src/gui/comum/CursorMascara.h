#pragma once
// The caret of a masked edit never stands past what was typed: a click into
// the empty part of any masked edit of any window puts it at the first empty
// position, where a typed digit lands (a click that selects is left alone).
// Installed on the application by the main window.

#include <QObject>

class QLineEdit;

namespace kova {

// Moves the caret of a masked edit back to the first empty position when it stands beyond it.
void LimitaCursorMascara(QLineEdit *edit);

class FiltroCursorMascara final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};

}  // namespace kova
