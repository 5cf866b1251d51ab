#pragma once
// The main window: the program's frame and the facts about the running program.

#include <QMainWindow>

namespace kova {

class TfmPLKOVA : public QMainWindow {
    Q_OBJECT
public:
    explicit TfmPLKOVA(QWidget *parent = nullptr);

    static constexpr int AnoBaseAtual = 2007;
    static QString VersaoPrograma();

    // Brings the window forward (asked by a second start of the program).
    void trazParaFrente();

protected:
    void showEvent(QShowEvent *e) override;
};

}  // namespace kova
