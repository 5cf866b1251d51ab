/*
 * Drives a progress bar, an optional label and an optional Cancel button from the engine's calls.
 * inicio resets the bar to 0 to 100, passo turns a count into a percentage, fim fills the bar, and
 * interromper turns a click into a stop. passo and interromper share one timer, restarted by
 * atende, so pending events are processed at most every 40 ms.
 */
#include "ProgressoJanela.h"

#include "data/Mensagens.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace kova {

namespace {
// Pending events are processed at most this often: the bar moves and Cancel
// is answered at once, while a step per record stays cheap.
constexpr qint64 kIntervaloMs = 40;
}  // namespace

ProgressoJanela::ProgressoJanela(QProgressBar *barra, QAbstractButton *cancelar, QLabel *descricao, bool pergunta)
    : m_barra(barra), m_cancelar(cancelar), m_descricao(descricao), m_pergunta(pergunta)
{
    if (m_cancelar)
        m_conexao = QObject::connect(m_cancelar, &QAbstractButton::clicked, [this] { m_pedido = true; });
    m_relogio.start();
}

ProgressoJanela::~ProgressoJanela() { QObject::disconnect(m_conexao); }

void ProgressoJanela::inicio(const QString &descricao, qint64 total)
{
    m_total = total;
    if (m_descricao && !descricao.isEmpty()) m_descricao->setText(descricao);
    if (m_barra) {
        m_barra->setRange(0, 100);
        m_barra->setValue(0);
    }
    atende();
}

void ProgressoJanela::passo(qint64 atual)
{
    if (m_relogio.elapsed() < kIntervaloMs) return;
    if (m_barra) {
        // With a total of 0 or less, the count itself is taken as the percentage; with a total of
        // 600, a count of 150 gives 25.
        const qint64 v = m_total > 0 ? atual * 100 / m_total : atual;
        const int pct = int(std::clamp<qint64>(v, 0, 100));
        m_barra->setValue(pct);
    }
    atende();
}

void ProgressoJanela::fim()
{
    if (m_barra) m_barra->setValue(100);
    QCoreApplication::processEvents();
}

void ProgressoJanela::atende()
{
    m_relogio.restart();
    QCoreApplication::processEvents();
}

bool ProgressoJanela::interromper()
{
    if (m_parar) return true;
    // Events are processed here as well, so a click can still arrive while passo is not being
    // called.
    if (!m_pedido && m_relogio.elapsed() >= kIntervaloMs) atende();
    if (!m_pedido) return false;
    m_pedido = false;
    // m_pedido is cleared first, so after a refused confirmation the work goes on until the next
    // click; once m_parar is set, every later call returns true without asking again.
    m_parar = !m_pergunta || ConfirmaInterrupcao();
    return m_parar;
}

}  // namespace kova
