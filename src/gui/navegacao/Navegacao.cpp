/*
 * Opens the data-entry and output windows modally and keeps two process-wide flags that those
 * windows read and set. Each Abre function builds its dialogs on the stack and returns once their
 * exec() loops end.
 */
#include "Navegacao.h"

#include "entry/ufmConEmpreg.h"
#include "entry/ufmDadosEmpreg.h"
#include "output/ufmGravaDecl00.h"
#include "output/ufmRetifDecl01.h"
#include "output/ufmRetifRegras.h"
#include "output/ufmTransmite.h"

#include "data/BancoDados.h"
#include "entry/Contextos.h"

namespace kova {

// Function-local statics returned by reference, so every window reads and writes the same flag.
bool &ListaAnoBase()
{
    static bool lista = true;
    return lista;
}

bool &VoltaAoNavegador()
{
    static bool volta = false;
    return volta;
}

void AbreVinculos(QWidget *parent)
{
    // Cleared first, so a true left from an earlier pass cannot send the user back when the link
    // window is skipped.
    VoltaAoNavegador() = false;
    const DadosContextoEstabelecimento &e = ContextoEstabelecimento();
    RepositorioVinculo repo(sessao());
    QString pis;
    // With no link counted for this base year, registration and prefix, the link window opens
    // first. Leaving it with the back flag set skips the browser. Otherwise its PIS becomes the
    // browser's starting search.
    if (repo.ContaVinculos({e.anoBase, e.inscricao, e.prefixo}).vinculos == 0) {
        TfmDadosEmpreg janela(parent);
        janela.CarregaVinculo();
        janela.exec();
        VoltaAoNavegador() = janela.voltaAoNavegador();
        if (VoltaAoNavegador()) return;
        pis = janela.pisParaPesquisa();
    }
    // The browser starts at its first row each time.
    TfmConEmpreg::LinhaVinculo() = 0;
    TfmConEmpreg navegador(parent);
    navegador.definePisInicial(pis);
    navegador.exec();
}

void AbreGravacao(QWidget *parent)
{
    EstadoGravacao estado;
    estado.titulo = QStringLiteral("Assistente para Gravação ");
    TfmGravaDecl00 pagina(estado, parent);
    pagina.exec();
}

void AbreRetificacao(QWidget *parent)
{
    TfmRetifRegras regras(parent);
    regras.exec();
    EstadoGravacao estado;
    estado.titulo = QStringLiteral("Assistente para Retificação de Declaração");
    TfmRetifDecl01 pagina(estado, parent);
    // The rules dialog always shows, but the wizard runs only when its tables were created.
    if (pagina.tabelasCriadas()) pagina.exec();
}

void AbreTransmissao(QWidget *parent, bool impressaoProtocolo)
{
    TfmTransmite janela(impressaoProtocolo, parent);
    janela.exec();
}

}  // namespace kova
