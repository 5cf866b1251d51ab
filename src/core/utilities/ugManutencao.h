#pragma once
// What the maintenance operations share (deleting an establishment or links,
// moving links, changing the link code): the check of the establishment the
// user chose, and the marker InOpcaoAberta committed on its own before an
// operation's transaction, so that a stop in the middle is reported at the
// next opening of the establishment while the data stay as they were.

#include "entry/RegistroCampos.h"

#include <QSqlDatabase>
#include <QString>

namespace kova {

inline constexpr const char *kMarcaExclusaoEstab = "1";
inline constexpr const char *kMarcaTransferencia = "3";
inline constexpr const char *kMarcaExclusaoVinculos = "4";
inline constexpr const char *kMarcaAlteraVinculo = "5";

// What an operation returns when another desk holds one of the establishments
// it would change: nothing changed, and the user has been told which desk
// holds it (TravaOperacao).
inline const QString kTravado = QStringLiteral("trava");

enum class OperacaoManutencao { ExclusaoVinculos, Transferencia, AlteracaoVinculo };

// The establishment chosen for an operation on its links, in the order the
// wizards check it: "1301" when there is no such row; the registration-number
// class when it is not a CNPJ or CEI; an interrupted earlier operation is
// reported and cleared (AvisaOperacaoAberta); for a transfer "1311" when the
// linked CEI is not valid; "1302" without links. "0000" when it may go on.
// kTravado (the user told) when another desk has the establishment open.
QString ConfereOrigem(QSqlDatabase db, const ChaveEstabelecimento &chave, OperacaoManutencao operacao);

// Shows the catalogue message of an operation's result; kTravado shows
// nothing (the user has been told which desk holds the establishment).
void MostraResultadoManutencao(const QString &codigo);

// Writes and commits the marker on the establishment row.
void MarcaOperacao(QSqlDatabase db, const ChaveEstabelecimento &chave, const QString &marcador);

}  // namespace kova
