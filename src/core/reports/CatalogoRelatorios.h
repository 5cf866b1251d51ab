#pragma once
// The nine printed reports by name, and how their pages' content is built from
// the data sets and the named parameters their callers set:
//   rptProtocolo (AnoBase), rptEtiqueta (VersaoEditada): the protocol tables
//       of the last writing run;
//   RelatorioCompleto, RelatorioResumido (Versao, AnoBase, Classificacao,
//       TipoRelatorio): the declaration query;
//   Cartela (Versao, AnoBase, TipoRelatorio): the declaration file layout;
//   Transmissao (AnoBase, CREA, CNPJ, QtdVinc, QtdEstab, CRCArqKova, Data,
//       Hora, Hash, CRCRecibo): the transmission receipt;
//   rptErros (AnoBase1, Versao): Te8ErrWa with the message texts;
//   rptErrosEstrutura (AnoBase1, Versao, anobase): Te8stru;
//   rptImportacao (AnoBase1, Versao, anobase): TE8Imp.
// Parameter names are case-sensitive ("AnoBase" and "anobase" differ).

#include "DocumentoRelatorio.h"
#include "udmRaveRelatorios.h"

#include <QMap>
#include <QSqlDatabase>
#include <QStringList>

#include <memory>

namespace kova {

using ParametrosRelatorio = QMap<QString, QString>;

const QStringList &NomesRelatorios();
bool RelatorioConhecido(const QString &nome);

// The parameters the program's windows pass to report `nome`: the base year
// ("AnoBase", "AnoBase1"), the version text ("Versao"; "VersaoEditada" as
// "2007,V.4"), and for the declaration reports the order and report type
// texts; "Cartela" gets "Descrição do arquivo KOVA" + the base year. The
// import year ("anobase") and the receipt fields of "Transmissao" are the
// caller's to add.
ParametrosRelatorio ParametrosPadrao(const QString &nome, OrdemDeclaracao ordem = OrdemDeclaracao::Pis);

// The content of report `nome`, handed out a block at a time (the large
// reports read their rows as they go); the declaration reports read
// `consulta`. Throws std::invalid_argument for an unknown name.
std::unique_ptr<relatorio::Fonte> AbreRelatorio(QSqlDatabase db, const QString &nome, const ParametrosRelatorio &parametros,
                                                const ConsultaDeclaracao &consulta = {});
// The same content whole, for small reports and checks.
relatorio::Documento MontaRelatorio(QSqlDatabase db, const QString &nome, const ParametrosRelatorio &parametros,
                                    const ConsultaDeclaracao &consulta = {});

}  // namespace kova
