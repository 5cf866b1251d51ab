// Temporary stand-in until the transmission window is merged: it defines the
// hand-over that window provides. Delete this file when merging it.
#include "platform/Interlocutor.h"

class QWidget;

namespace kova {

void AbreTransmissao(QWidget *, bool)
{
    informa(QStringLiteral("Esta função ainda não está disponível nesta versão do programa."));
}

}  // namespace kova
