#pragma once
// Moving chosen links of one establishment to a new establishment of the same
// base year (registration number and prefix) that the move creates without
// the origin's registration data. The destination row, the moved links and
// both recounts are one transaction: a stop leaves the data as before (no
// destination) or after.

#include "entry/RepositorioVinculo.h"
#include "platform/Progresso.h"

#include <QList>
#include <QSqlDatabase>

namespace kova {

// The destination as typed: the number (12 digits get "00" in front) is
// classified; "0051" CNPJ (type "1"), "0052" CEI (type "3"), "0050" valid as
// both (the caller asks which and sets `tipo`), anything else the code to show.
// An empty prefix becomes "00"; another must pass CriticaPrefixo.
struct DestinoTransferencia {
    QString codigo;      // "0000" when number and prefix may be used
    QString inscricao;   // 14 characters
    QString tipo;        // "1", "3", or empty while "0050" waits for the answer
    QString prefixo;
};
DestinoTransferencia ClassificaDestino(const QString &numero, const QString &prefixo);

struct ResultadoTransferencia {
    QString codigo;        // "1309" done; "1308" the destination exists (nothing changed);
                           // kTravado another desk has the origin or the destination open
    int transferidos = 0;  // links found and moved
};
// Creates the destination (InOpcaoAberta "3" while the links move, cleared at
// the end), moves the links of `chaves` and recounts origin and destination.
ResultadoTransferencia TransfereVinculos(QSqlDatabase db, const ChaveEstabelecimento &origem,
                                         const DestinoTransferencia &destino, const QList<ChaveVinculo> &chaves,
                                         Progresso &progresso = semProgresso());

}  // namespace kova
