/*
 * Message boxes and password prompts for the terminal, written to standard error and answered from
 * standard input. The constructor records whether standard input is a terminal and which
 * interlocutor was installed before, then installs itself. The destructor reinstalls that earlier
 * one, so nested instances must be destroyed in reverse order of creation.
 */
#include "InterlocutorTerminal.h"

#include <QTextStream>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace kova {

// The interlocutor installed (nullptr when the default serves); see Interlocutor.cpp.
Interlocutor *interlocutorDefinido();

InterlocutorTerminal::InterlocutorTerminal() : m_interativo(isatty(STDIN_FILENO) != 0), m_anterior(interlocutorDefinido())
{
    defineInterlocutor(this);
}

InterlocutorTerminal::~InterlocutorTerminal() { defineInterlocutor(m_anterior); }

QString InterlocutorTerminal::pedeSenha(const QString &texto)
{
    // Without a terminal no prompt is written and an empty password is returned.
    if (!m_interativo) return {};
    std::fprintf(stderr, "%s ", qUtf8Printable(texto));
    std::fflush(stderr);
    // Echo is switched off only when tcgetattr succeeds, and the saved settings are restored after
    // the line is read. The trailing newline replaces the Enter that was not echoed.
    termios antes{};
    const bool terminal = tcgetattr(STDIN_FILENO, &antes) == 0;
    if (terminal) {
        termios semEco = antes;
        semEco.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
    }
    QTextStream entrada(stdin);
    const QString senha = entrada.readLine();
    if (terminal) tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
    std::fprintf(stderr, "\n");
    return senha;
}

int InterlocutorTerminal::mostra(const Caixa &c)
{
    QString texto = c.texto;
    // Carriage returns used as line breaks become newlines, and one pass collapses doubled breaks,
    // so "a\r\rb" prints as "a\nb".
    texto.replace(QChar(13), QChar(10)).replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    std::fprintf(stderr, "%s\n", qUtf8Printable(c.titulo + QStringLiteral(": ") + texto));
    const bool simNao = (c.botoes & BotaoSim) && (c.botoes & BotaoNao);
    const bool okCancelar = (c.botoes & BotaoOk) && (c.botoes & BotaoCancelar);
    // A box that is neither yes/no nor OK/Cancel asks nothing and returns its default button.
    if (!simNao && !okCancelar) return c.padrao;
    if (!m_interativo) return okCancelar ? int(BotaoCancelar) : c.padrao;
    std::fprintf(stderr, "%s", simNao ? "[s/n] " : "[Enter = OK, c = Cancelar] ");
    QTextStream in(stdin);
    const QString r = in.readLine().trimmed().toLower();
    // An answer starting with s or n decides; anything else, including an empty line, gives the
    // default. In OK/Cancel only c cancels, so a bare Enter is OK.
    if (simNao) return r.startsWith(QLatin1Char('s')) ? BotaoSim : r.startsWith(QLatin1Char('n')) ? BotaoNao : c.padrao;
    return r.startsWith(QLatin1Char('c')) ? BotaoCancelar : BotaoOk;
}

}  // namespace kova
