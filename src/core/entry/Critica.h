#pragma once
// The result of a check sequence of a data-entry window: the blocking code and
// the control that receives the focus, plus the warnings to show on the way.

#include "rules/RegrasComuns.h"

#include <QString>
#include <QStringList>

namespace kova {

// Field exit, or the save that runs every check again.
enum class Momento { Saida, Gravacao };

struct Critica {
    QString codigo = kOk;   // "0000" passes; otherwise the message that blocks
    QString foco;           // name of the control that receives the focus when it blocks
    QStringList avisos;     // codes shown before going on (or before the blocking message)
    bool ok() const { return codigo == kOk; }

    static Critica falha(const QString &codigo, const QString &foco) { return {codigo, foco, {}}; }
};

}  // namespace kova
