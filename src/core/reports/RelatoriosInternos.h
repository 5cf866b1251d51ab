#pragma once
// Builders of the reports of CatalogoRelatorios, one file per family.

#include "CatalogoRelatorios.h"

namespace kova::relatorio {

// A document with its heading filled.
Documento documento(const QString &titulo, const QString &subtitulo, const QString &anoBase, const QString &versao);
QString parametro(const ParametrosRelatorio &p, const QString &nome);

Documento RelatorioProtocolo(QSqlDatabase db, const ParametrosRelatorio &p);
Documento RelatorioEtiqueta(QSqlDatabase db, const ParametrosRelatorio &p);
Documento RelatorioDeclaracao(QSqlDatabase db, const ParametrosRelatorio &p, const ConsultaDeclaracao &c,
                              bool completo);
Documento RelatorioCartela(const ParametrosRelatorio &p);
Documento RelatorioTransmissao(const ParametrosRelatorio &p);
Documento RelatorioErros(QSqlDatabase db, const ParametrosRelatorio &p);
Documento RelatorioErrosEstrutura(QSqlDatabase db, const ParametrosRelatorio &p);
Documento RelatorioImportacao(QSqlDatabase db, const ParametrosRelatorio &p);

}  // namespace kova::relatorio
