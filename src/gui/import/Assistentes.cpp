#include "Assistentes.h"

#include "data/Auxiliares.h"
#include "import/EscolhaImportacao.h"
#include "ufmAnalis00.h"
#include "ufmImport00.h"
#include "ufmVerInco00.h"

namespace kova {

void AbreImportacao(QWidget *parent, bool anoAnterior)
{
    EstadoAssistente estado;
    TfmImport00 pagina(estado, TextoAnoImportacao(anoAnterior, AnoBaseAtual), parent);
    pagina.exec();
}

void AbreAnalisador(QWidget *parent)
{
    EstadoAssistente estado;
    TfmAnalis00 pagina(estado, parent);
    pagina.exec();
}

void AbreVerificacao(QWidget *parent)
{
    EstadoAssistente estado;
    TfmVerInco00 pagina(estado, parent);
    pagina.exec();
}

}  // namespace kova
