#pragma once
// Builders of the reports of CatalogoRelatorios, one file per family.

#include "CatalogoRelatorios.h"

namespace kova::relatorio {

// A document with its heading filled.
Documento documento(const QString &titulo, const QString &subtitulo, const QString &anoBase, const QString &versao);
QString parametro(const ParametrosRelatorio &p, const QString &nome);
// The stored text of a field without surrounding blanks (empty for NULL).
QString valor(const QSqlRecord &r, const char *campo);
// "street, number - complement"; the number without leading zeros, absent parts left out.
QString endereco(const QString &logradouro, const QString &numero, const QString &complemento);
// "(DD) 3333-4444"; blank when the number is blank or zeros.
QString telefone(const QString &ddd, const QString &numero);
// "code - name / UF" of a municipality; absent parts left out.
QString municipio(const QString &codigo, const QString &nome, const QString &uf);

Documento RelatorioProtocolo(QSqlDatabase db, const ParametrosRelatorio &p);
Documento RelatorioEtiqueta(QSqlDatabase db, const ParametrosRelatorio &p);
std::unique_ptr<Fonte> RelatorioDeclaracao(QSqlDatabase db, const ParametrosRelatorio &p, const ConsultaDeclaracao &c,
                                           bool completo);
Documento RelatorioCartela(const ParametrosRelatorio &p);
Documento RelatorioTransmissao(const ParametrosRelatorio &p);
std::unique_ptr<Fonte> RelatorioErros(QSqlDatabase db, const ParametrosRelatorio &p);
Documento RelatorioErrosEstrutura(QSqlDatabase db, const ParametrosRelatorio &p);
Documento RelatorioImportacao(QSqlDatabase db, const ParametrosRelatorio &p);

}  // namespace kova::relatorio
