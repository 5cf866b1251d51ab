#pragma once
// The program's start-up sequence and its exception-safe application object.

#include <QApplication>

namespace kova {

class AplicacaoKova : public QApplication {
public:
    AplicacaoKova(int &argc, char **argv);
    // Every exception that escapes an event handler ends in TrataExcecao.
    bool notify(QObject *receptor, QEvent *evento) override;
};

// Runs the start-up in its fixed order and the message loop; returns the exit code.
int ExecutaPLKova(int argc, char **argv);

}  // namespace kova
