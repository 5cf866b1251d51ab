#pragma once
// Test support for windows (GUI tests only): showing a window active and
// moving the focus as the user would.

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace kova::teste {

// Shows the window and waits until it is the active one.
inline void mostra(QWidget *w)
{
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Puts the focus on the control as Tab would (the control left runs its exit check).
inline void vaiPara(QWidget *w)
{
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

}  // namespace kova::teste
