#pragma once
// Rules on registration numbers and their declared types. The classification
// results ("0049" to "0056") tell the caller what kind of number was typed.

#include <QString>

namespace kova {

// The part of the classification that the check digits decide: `ambos` when
// valid as CNPJ and as CEI, "0051" CNPJ, "0052" CEI, otherwise `invalido`.
QString ClassificaVerificadores(const QString &numero, const QString &ambos, const QString &invalido);

// "0055" missing; "0050" valid as CNPJ and CEI; "0051" CNPJ; "0052" CEI; "0053" invalid.
QString ClassificaInscricao(const QString &numero);
// n = 11: a CPF in the 14-character field ("000" + 11 digits): "0056" valid CPF.
// Otherwise "0049" both, "0051" CNPJ, "0052" CEI, "0054" invalid; "0055" missing.
QString ClassificaInscricaoResponsavel(const QString &numero, int n);
QString CriticaTipoInscricaoResponsavel(const QString &tipo);
QString CriticaTipoInscricaoEstabelecimento(const QString &tipo);
// A CPF (type "4") may come as 11 digits or in the 14-character field.
QString CriticaInscricaoTipo(const QString &numero, const QString &tipo);
QString CriticaInscricaoTipoEstabelecimento(const QString &numero, const QString &tipo);
QString CriticaCeiVinculado(const QString &ceiVinculado);
QString CriticaCeiVinculadoTipo(const QString &tipo, const QString &ceiVinculado);
QString CriticaNegativaInscricao(const QString &indicadorNegativa, const QString &tipo, const QString &ceiVinculado);
// "0000" for a numeric PIS or types "1" and "3"; otherwise `anterior`.
QString CriticaPisTipoInscricao(const QString &pis, const QString &tipo, const QString &anterior = QStringLiteral("0000"));

}  // namespace kova
