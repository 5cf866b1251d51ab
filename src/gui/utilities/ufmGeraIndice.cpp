/*
 * Builds the "Indexar Arquivos" utility window on the shared utility frame, with its explanation
 * text and progress caption, and runs GeraIndices on the session when it is started. Progress goes
 * through a local wrapper that forwards start, step and end to the frame's own reporter. When the
 * rebuild ends, the wrapper also hides the window's bar and label, and it never asks for the run
 * to stop.
 */
#include "ufmGeraIndice.h"

#include "data/BancoDados.h"
#include "utilities/ugGeraIndice.h"

#include <QLabel>
#include <QProgressBar>

namespace kova {

namespace {

// The bar spans the rebuild positions; the label and the bar are hidden before the closing message.
class ProgressoIndices final : public Progresso {
public:
    ProgressoIndices(Progresso &base, QProgressBar *barra, QLabel *rotulo) : m_base(base), m_barra(barra), m_rotulo(rotulo) {}
    void inicio(const QString &d, qint64 total) override { m_base.inicio(d, total); }
    void passo(qint64 atual) override { m_base.passo(atual); }
    // The base reporter's end runs first, and only then are the bar and label hidden.
    void fim() override
    {
        m_base.fim();
        m_barra->hide();
        m_rotulo->hide();
    }
    // Always false, so a rebuild that has started is never stopped from here.
    bool interromper() override { return false; }

private:
    Progresso &m_base;
    QProgressBar *m_barra;
    QLabel *m_rotulo;
};

}  // namespace

TfmGeraIndice::TfmGeraIndice(QWidget *parent)
    : JanelaUtilitario(
          QStringLiteral("fmGeraIndice"), QStringLiteral("Indexar Arquivos"),
          {QStringLiteral("Esta opção deve ser utilizada quando ocorrer interrupções não previstas (queda de "),
           QStringLiteral("força...) que possam comprometer o acesso dos dados pela opção do sistema. "),
           QStringLiteral("Essa opção poderá não ser bem sucedida caso existam arquivos corrompidos, neste "),
           QStringLiteral("caso proceda a restauração de cópia de segurança."),
           QString(),
           QStringLiteral("Clique no botão <Iniciar> para recriar os índices através dos arquivos de dados da "),
           QStringLiteral("base do sistema.")},
          QStringLiteral("Indexando arquivos ..."), QString(), parent)
{
}

void TfmGeraIndice::executa(Progresso &p)
{
    // The wrapper holds a reference to p and lives only for this call, so p outlives every use of
    // it inside GeraIndices.
    ProgressoIndices indices(p, barra(), rotulo());
    GeraIndices(sessao(), indices);
}

}  // namespace kova
