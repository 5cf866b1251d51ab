#pragma once
// Message boxes of the command-line tool, on standard error. At a terminal a
// question is put to the user; without one a box with "Cancelar" is cancelled
// (nobody can insert a diskette) and any other takes its default button.
// Installed as the interlocutor for the object's lifetime (the one before it
// comes back afterwards).

#include "platform/Interlocutor.h"

namespace kova {

class InterlocutorTerminal final : public Interlocutor {
public:
    InterlocutorTerminal();
    ~InterlocutorTerminal() override;
    int mostra(const Caixa &c) override;
    QString pedeSenha(const QString &texto) override;   // read from the terminal without echo

private:
    bool m_interativo;
    Interlocutor *m_anterior;
};

}  // namespace kova
