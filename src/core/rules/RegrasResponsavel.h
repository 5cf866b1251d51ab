#pragma once
// Rules on the dates of the declaration (responsible-person record).

#include "data/Auxiliares.h"

#include <QString>

namespace kova {

QString CriticaDataGeracao(const QString &data, int anoBase = AnoBaseAtual);
// The indicator is not consulted: only the date's format.
QString CriticaDataRetificacao(const QString &inRetificacao, const QString &data);

}  // namespace kova
