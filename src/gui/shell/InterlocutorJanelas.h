#pragma once
// Message boxes of the desktop, and the recording interlocutor that scripted
// whole-program runs use (KOVA_INTERLOCUTOR=registro:<arquivo>: every box is
// appended to the file and answered with its default button).

#include "platform/Interlocutor.h"

#include <QString>

namespace kova {

class InterlocutorJanelas final : public Interlocutor {
public:
    int mostra(const Caixa &c) override;
    QString pedeSenha(const QString &texto) override;
};

class InterlocutorRegistro final : public Interlocutor {
public:
    explicit InterlocutorRegistro(const QString &arquivo) : m_arquivo(arquivo) {}
    int mostra(const Caixa &c) override;

private:
    QString m_arquivo;
};

// Installs the interlocutor chosen by the environment (windows by default).
void instalaInterlocutorPadrao();

}  // namespace kova
