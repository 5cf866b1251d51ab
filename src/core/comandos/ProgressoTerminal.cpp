/*
 * Draws a 40-column progress bar on standard error and turns Ctrl-C into a stop request. The
 * constructor resets the shared flag and installs the handler, passo redraws on each new
 * percentage, fim ends the line, and the destructor restores the previous handler.
 */
#include "ProgressoTerminal.h"

#include <QByteArray>
#include <cstdio>
#include <unistd.h>

namespace kova::comandos {

namespace {
volatile std::sig_atomic_t gInterrompido = 0;
extern "C" void aoInterromper(int) { gInterrompido = 1; }
}  // namespace

ProgressoTerminal::ProgressoTerminal() : m_terminal(isatty(STDERR_FILENO) != 0)
{
    gInterrompido = 0;
    m_anterior = std::signal(SIGINT, aoInterromper);
}

ProgressoTerminal::~ProgressoTerminal() { std::signal(SIGINT, m_anterior); }

void ProgressoTerminal::passo(qint64 atual)
{
    if (!m_terminal || atual == m_ultimo) return;
    m_ultimo = atual;
    // For example, 50 gives 20 '#' and 20 '.'.
    const int cheios = int(atual * 40 / 100);
    std::fprintf(stderr, "\r[%s%s] %3lld%%", QByteArray(cheios, '#').constData(),
                 QByteArray(40 - cheios, '.').constData(), static_cast<long long>(atual));
    std::fflush(stderr);
}

void ProgressoTerminal::fim()
{
    // The newline is written only if a bar was drawn; resetting m_ultimo to -1 lets the next passo
    // draw again, even for the same value.
    if (m_terminal && m_ultimo >= 0) std::fprintf(stderr, "\n");
    m_ultimo = -1;
}

bool ProgressoTerminal::interromper() { return gInterrompido != 0; }

}  // namespace kova::comandos
