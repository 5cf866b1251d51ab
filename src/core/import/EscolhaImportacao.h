#pragma once
// What the import, the analyser and the verification share besides their
// engines: the import year read from the wizard's year text, the lines of the
// selection lists and the keys read back from them, the options of the check
// of an analysed file, the responsible person taken from a file's header, and
// the work tables each of them drops when it ends.

#include "data/EstabelecimentoEscolhido.h"
#include "import/ugImportacao.h"
#include "output/ugConsistencia.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kova {

// The year text the main window gives the import wizard: "Atual - Ano 2007"
// or "Anterior - Ano 2006".
QString TextoAnoImportacao(bool anoAnterior, int anoBase);
// The import year of a year text (0 when it is neither form); the previous
// year's layout is read when the text contains "Anterior".
int AnoImportacao(const QString &textoAno);
bool LeiauteAnoAnterior(const QString &textoAno);

// One line of the import's selection list: the number formatted by its type
// padded to 18, two blanks, the prefix, two blanks, the name padded or cut to
// 30, two blanks, the number of links.
QString LinhaEstabelecimentoPreparado(const EstabelecimentoPreparado &e);
QStringList LinhasEstabelecimentosPreparados(QSqlDatabase db, int anoImportacao);
// The key of such a line: characters 1 to 18 without '.', '/' and '-',
// trimmed, "00" in front when shorter than 14; the prefix is characters 21-22.
EstabelecimentoEscolhido EscolhaDaLinhaImportacao(const QString &linha);

// True when the staged header declares a rectification.
bool ArquivoPreparadoRetificacao(QSqlDatabase db);

// The options of the check of an analysed file: the staging tables, every
// establishment, the responsible person first, file mode.
OpcoesConsistencia OpcoesArquivoAnalisado();

// Stores the staged header (Te8resp) as the responsible person when none is
// stored yet (no row, or a row without a registration number). True when stored.
bool ImportaResponsavel(QSqlDatabase db);

// The work tables an import leaves (staging, TE8Imp, Te8stru), and those the
// analyser leaves (staging, Te8ErrWa, Te8stru); dropped when the wizard or
// the command ends.
void ApagaTabelasImportacao(QSqlDatabase db);
void ApagaTabelasAnalisador(QSqlDatabase db);
// The protocol of a file the analyser wrote again goes when its closing page
// closes: this connection's tables and the desk's published copy, so that no
// later protocol report prints it.
void ApagaProtocoloAnalisador(QSqlDatabase db);

}  // namespace kova
