/*
 * Each entry point builds a fresh wizard state and runs the first page as a modal dialog, so the
 * state and the page last only for the call and nothing carries over between runs.
 */
#include "Assistentes.h"

#include "data/Auxiliares.h"
#include "import/EscolhaImportacao.h"
#include "PecasAssistentes.h"
#include "ufmAnalis00.h"
#include "ufmImport00.h"
#include "ufmVerInco00.h"

#include <QLineEdit>

namespace kova {

void AbreImportacao(QWidget *parent, bool anoAnterior)
{
    EstadoAssistente estado;
    TfmImport00 pagina(estado, TextoAnoImportacao(anoAnterior, AnoBaseAtual), parent);
    pagina.exec();
}

void AbreAnalisador(QWidget *parent, const QString &arquivo)
{
    EstadoAssistente estado;
    TfmAnalis00 pagina(estado, parent);
    // Filling the edit emits its change signal, which enables the page's advance button; the
    // constructor had already cleared the edit.
    if (!arquivo.isEmpty()) pagina.escolha()->arquivo()->setText(arquivo);
    pagina.exec();
}

void AbreVerificacao(QWidget *parent)
{
    EstadoAssistente estado;
    TfmVerInco00 pagina(estado, parent);
    pagina.exec();
}

}  // namespace kova
