#pragma once
// The declaration report wizard: "Assistente de Impressão" (declaration or
// protocol), the report type, the order, and the choice of establishments and
// employees with the preview and printing. Its pages share one selection of
// the core (SelecaoRelatorio) over the declaration tables or the staged copy
// of a consulted file.

#include "reports/SelecaoRelatorio.h"
#include "wizard/PaginaAssistente.h"

class QWidget;

namespace kova {

struct EstadoRelatorio {
    EstadoAssistente assistente;
    SelecaoRelatorio selecao;
    bool imprimeProtocolo = false;   // the first page chose the transmission protocol
};

// Opens the wizard over `tabelaEstabelecimentos`/`tabelaVinculos` of `anoBase`.
// `desdeInicio` starts at the choice between declaration and protocol
// (TfmRelatorio03); otherwise at the report type, without "< &Voltar".
// Choosing the protocol closes the wizard and opens the transmission window
// in its printing mode.
void AbreAssistenteRelatorio(QWidget *parent, bool desdeInicio,
                             const QString &tabelaEstabelecimentos = QStringLiteral("BD8Emp"),
                             const QString &tabelaVinculos = QStringLiteral("BD8Vinc"), int anoBase = AnoBaseAtual);

}  // namespace kova
