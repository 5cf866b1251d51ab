#pragma once
// The operating-system code written into declarations: the index of the
// system's name in a fixed list ("0" for any system the list does not know).

#include <QString>
#include <QStringList>

namespace kova {

enum class FamiliaSistema { Windows9x, WindowsNT, Outra };

// "osUnknown", "osWin95", "osWin98", "osWinMe", "osWinNT4", "osWin2000",
// "osWinXP", "osWinServer2003", "osWinVista": the code is the position.
const QStringList &NomesSistemas();

// Index into NomesSistemas() for a platform and version.
int IndiceSistema(FamiliaSistema familia, int versaoMaior, int versaoMenor);

// The one-digit code of the system this program runs on.
QString CodigoSistemaOperacional();

}  // namespace kova
