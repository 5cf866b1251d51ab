/*
 * Draws a 40-character progress bar on standard error and turns SIGINT into a flag. The
 * constructor clears the flag and installs the handler; the destructor restores the previous
 * handler. interromper reports whether Ctrl-C arrived, inicio resets the bar, passo redraws it and
 * fim ends its line.
 */
#include "ProgressoTerminal.h"

#include <QByteArray>
#include <cstdio>
#include <unistd.h>

namespace kova {

namespace {
// The handler only stores to a volatile sig_atomic_t, the kind of write a signal handler may
// portably make.
volatile std::sig_atomic_t gInterrompido = 0;
extern "C" void aoInterromper(int) { gInterrompido = 1; }
}  // namespace

ProgressoTerminal::ProgressoTerminal() : m_terminal(isatty(STDERR_FILENO) != 0)
{
    gInterrompido = 0;
    m_anterior = std::signal(SIGINT, aoInterromper);
    m_relogio.start();
}

ProgressoTerminal::~ProgressoTerminal() { std::signal(SIGINT, m_anterior); }

void ProgressoTerminal::inicio(const QString &descricao, qint64 total)
{
    m_descricao = descricao;
    m_total = total;
    m_ultimo = -1;
    m_relogio.restart();
}

void ProgressoTerminal::passo(qint64 atual)
{
    if (!m_terminal) return;
    // With a total, the percent is atual*100/total, so 30 of 120 gives 25. Without a total, atual
    // is taken as the percent. The result is clamped to 0–100.
    const int pct = int(qBound(qint64(0), m_total > 0 ? atual * 100 / m_total : atual, qint64(100)));
    // Redraws only on a new percent and at most once every 100 ms, except the first draw and 100%,
    // which always show.
    if (pct == m_ultimo || (pct < 100 && m_ultimo >= 0 && m_relogio.elapsed() < 100)) return;
    m_ultimo = pct;
    m_relogio.restart();
    const int cheios = pct * 40 / 100;
    std::fprintf(stderr, "\r%s%s[%s%s] %3d%%", qUtf8Printable(m_descricao), m_descricao.isEmpty() ? "" : " ",
                 QByteArray(cheios, '#').constData(), QByteArray(40 - cheios, '.').constData(), pct);
    std::fflush(stderr);
}

void ProgressoTerminal::fim()
{
    // The newline is written only if a bar was drawn, so the next output starts on a fresh line.
    if (m_terminal && m_ultimo >= 0) std::fprintf(stderr, "\n");
    m_ultimo = -1;
}

bool ProgressoTerminal::interromper() { return gInterrompido != 0; }

}  // namespace kova
