#pragma once
// Progress of long work shown in a window: a bar that moves, the window kept
// alive (pending events processed at most every few milliseconds, so the
// engine's per-record calls stay cheap) and a Cancel button whose request the
// engine reads at its next step, after "Deseja interromper?" when asked for.

#include "platform/Progresso.h"

#include <QElapsedTimer>
#include <QPointer>

class QAbstractButton;
class QLabel;
class QProgressBar;

namespace kova {

class ProgressoJanela final : public Progresso {
public:
    // `cancelar` (optional) becomes a stop request; with `pergunta` the user
    // confirms it with ConfirmaInterrupcao before the engine stops.
    ProgressoJanela(QProgressBar *barra, QAbstractButton *cancelar = nullptr, QLabel *descricao = nullptr,
                    bool pergunta = true);
    ~ProgressoJanela() override;

    void inicio(const QString &descricao, qint64 total) override;
    void passo(qint64 atual) override;
    void fim() override;
    bool interromper() override;

    void pedeInterrupcao() { m_pedido = true; }
    bool interrompido() const { return m_parar; }

private:
    void atende();
    QPointer<QProgressBar> m_barra;
    QPointer<QAbstractButton> m_cancelar;
    QPointer<QLabel> m_descricao;
    bool m_pergunta;
    qint64 m_total = 0;
    bool m_pedido = false, m_parar = false;
    QElapsedTimer m_relogio;
    QMetaObject::Connection m_conexao;
};

}  // namespace kova
