#pragma once
// Test declarations: table rows with every field of the layout filled, and
// declaration files built from them with the record builders.

#include "output/ugClArquivo.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

namespace kova::teste {

QSqlRecord linhaResponsavel(QSqlDatabase db);
// `inscricao` 14 digits, `prefixo` 2; `negativo` declares no employees.
QSqlRecord linhaEstabelecimento(QSqlDatabase db, const QString &inscricao, const QString &prefixo, bool negativo);
// Link number `n` (distinct PIS and name); nationality "10" is Brazilian.
QSqlRecord linhaVinculo(QSqlDatabase db, int n, const QString &nacionalidade = QStringLiteral("10"));

struct EstabelecimentoTeste {
    QSqlRecord emp;
    QList<QSqlRecord> vinculos;
};

// The records of one file (550 bytes each, no line ends).
QList<QByteArray> registrosDeclaracao(const QSqlRecord &resp, const QList<EstabelecimentoTeste> &estabelecimentos,
                                      const ParametrosArquivo &p = {});
// Rewrites the sequence numbers 1..n.
void renumera(QList<QByteArray> &registros);
// A current-layout record re-laid in the previous year's layout (527 bytes).
QByteArray paraAnoAnterior(const QByteArray &registro);
QByteArray junta(const QList<QByteArray> &registros, const QByteArray &fimLinha = QByteArrayLiteral("\r\n"));
void gravaArquivo(const QString &caminho, const QByteArray &conteudo);

}  // namespace kova::teste
