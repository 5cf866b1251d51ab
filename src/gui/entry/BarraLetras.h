#pragma once
// The row of letter buttons of the browsers: "Todos" and the initial letters,
// one button down at a time.

#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace kova {

class BarraLetras : public QWidget {
    Q_OBJECT
public:
    explicit BarraLetras(QWidget *parent = nullptr);
    // Puts "Todos" down without a signal.
    void todos();
    QToolButton *botao(const QString &letras) const;   // "Todos", "A", "VW"...

Q_SIGNALS:
    // "Todos" (both empty) or the letters of the button pressed ("V", "W").
    void escolhido(const QString &primeira, const QString &segunda);

private:
    QButtonGroup *m_grupo;
};

}  // namespace kova
