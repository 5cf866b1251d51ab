/*
 * Opens the report wizard over the given tables and year, at the first page (TfmRelatorio03) or at
 * the report type (TfmRelatorio02), sharing one state between its pages. After it closes, the
 * working directory is reset to the program folder. When the protocol was chosen, the transmission
 * window opens in printing mode.
 */
#include "AssistenteRelatorio.h"
#include "ufmRelatorio02.h"
#include "ufmRelatorio03.h"

#include "data/BancoDados.h"
#include "navegacao/Navegacao.h"

#include <QDir>

namespace kova {

void AbreAssistenteRelatorio(QWidget *parent, bool desdeInicio, const QString &tabelaEstabelecimentos,
                             const QString &tabelaVinculos, int anoBase)
{
    EstadoRelatorio estado{{false, QStringLiteral("Assistente de Impressão")},
                           SelecaoRelatorio(sessao(), tabelaEstabelecimentos, tabelaVinculos, anoBase)};
    if (desdeInicio) {
        TfmRelatorio03 janela(estado, parent);
        janela.exec();
    } else {
        TfmRelatorio02 janela(estado, false, parent);
        janela.exec();
    }
    QDir::setCurrent(PastaPrograma());
    if (estado.imprimeProtocolo) AbreTransmissao(parent, true);
}

}  // namespace kova
