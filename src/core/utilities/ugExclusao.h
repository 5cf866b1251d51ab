#pragma once
// Deleting an establishment of a base year with all its links, and deleting
// chosen links of one establishment (BD8Emp, BD8Vinc). Each runs in one
// transaction after its marker ("1", "4") has been committed on the row: a
// stop in the middle leaves the data as before with the marker to report.

#include "entry/RepositorioVinculo.h"
#include "platform/Progresso.h"

#include <QList>
#include <QSqlDatabase>

namespace kova {

inline const QString kTextoExclusaoEstab = QStringLiteral("Estabelecimento excluído com sucesso.");
inline const QString kSufixoExclusaoVinculos = QStringLiteral(" Empregado(s) excluído(s) com sucesso.");

// Deletes the row and its links; the bar counts the links plus one. False
// when the establishment does not exist, or another desk has it open (the
// user told which).
bool ExcluiEstabelecimento(QSqlDatabase db, const ChaveEstabelecimento &chave, Progresso &progresso = semProgresso());

struct ResultadoExclusaoVinculos {
    int excluidos = 0;     // links found and deleted (a key not found is skipped)
    int restantes = 0;     // links left, written to NuVinculosEstabelecimento
    bool travado = false;  // another desk has the establishment open: nothing deleted (the user told)
};
// Deletes the links of `chaves` (their establishment is `estab`; a zero PIS
// matches only with its name), recounts the establishment and clears the marker.
ResultadoExclusaoVinculos ExcluiVinculos(QSqlDatabase db, const ChaveEstabelecimento &estab,
                                         const QList<ChaveVinculo> &chaves, Progresso &progresso = semProgresso());

// The number deleted followed by " Empregado(s) excluído(s) com sucesso.".
QString TextoExclusaoVinculos(int excluidos);

}  // namespace kova
