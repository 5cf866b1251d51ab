#pragma once
// Setting one link code (CoVinculo) on every link of an establishment. The
// marker "5" is committed on the row first; the update and the clearing of
// the marker are one transaction.

#include "entry/RegistroCampos.h"
#include "platform/Progresso.h"

#include <QSqlDatabase>

namespace kova {

// The registration type the link code is checked against: "1" for a valid
// CNPJ, "3" for a valid CEI, the stored type when valid as both.
QString TipoParaVinculo(const QString &inscricao, const QString &tipoGravado);

// Whether `codigo` suits the establishment: "1306" empty, the code of
// CriticaVinculo when it is not in the table, "1307" when it does not fit the
// registration type; "0000" otherwise.
QString CriticaCodigoVinculo(const QString &codigo, const QString &inscricao, const QString &tipoGravado);

// Checks the code as above, "1304" without links, kTravado when another desk
// has the establishment open; otherwise changes every link and returns "1305".
QString AlteraCodigoVinculo(QSqlDatabase db, const ChaveEstabelecimento &chave, const QString &codigo,
                            Progresso &progresso = semProgresso());

}  // namespace kova
