#include "ProgressoTerminal.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace kova {

namespace {
std::atomic<bool> gInterrompido{false};
void aoInterromper(int) { gInterrompido = true; }
}  // namespace

ProgressoTerminal::ProgressoTerminal()
{
    m_terminal = isatty(STDERR_FILENO);
    std::signal(SIGINT, aoInterromper);
}

ProgressoTerminal::~ProgressoTerminal() { std::signal(SIGINT, SIG_DFL); }

void ProgressoTerminal::inicio(const QString &descricao, qint64 total)
{
    m_descricao = descricao;
    m_total = total;
    m_ultimo = -1;
    m_relogio.start();
}

void ProgressoTerminal::passo(qint64 atual)
{
    if (!m_terminal || m_total <= 0) return;
    const int pct = int(atual * 100 / m_total);
    if (pct == m_ultimo || m_relogio.elapsed() < 100) return;
    m_ultimo = pct;
    m_relogio.restart();
    const int cheio = pct / 5;
    std::fprintf(stderr, "\r%s [%-20s] %3d%%", qUtf8Printable(m_descricao),
                 QByteArray(cheio, '#').constData(), pct);
    std::fflush(stderr);
}

void ProgressoTerminal::fim()
{
    if (m_terminal && m_ultimo >= 0) std::fprintf(stderr, "\r\033[K");
}

bool ProgressoTerminal::interromper() { return gInterrompido.load(); }

}  // namespace kova
