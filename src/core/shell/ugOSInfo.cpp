/*
 * Turns the running kernel's type and version into a one-digit code: the version picks a name, and
 * that name's position in a fixed list is the code. IndiceSistema holds the mapping, and
 * CodigoSistemaOperacional feeds it the live values.
 */
#include "ugOSInfo.h"

#include <QSysInfo>
#include <QVersionNumber>

namespace kova {

const QStringList &NomesSistemas()
{
    static const QStringList k = {
        QStringLiteral("osUnknown"), QStringLiteral("osWin95"),   QStringLiteral("osWin98"),
        QStringLiteral("osWinMe"),   QStringLiteral("osWinNT4"),  QStringLiteral("osWin2000"),
        QStringLiteral("osWinXP"),   QStringLiteral("osWinServer2003"), QStringLiteral("osWinVista"),
    };
    return k;
}

int IndiceSistema(FamiliaSistema familia, int versaoMaior, int versaoMenor)
{
    // Any family or version not matched below keeps this name, at index 0. Windows 9x needs major
    // 4 with minor 0, 10 or 90, and any NT 6.x counts as Vista.
    QString nome = QStringLiteral("osUnknown");
    if (familia == FamiliaSistema::Windows9x && versaoMaior == 4) {
        if (versaoMenor == 0) nome = QStringLiteral("osWin95");
        else if (versaoMenor == 10) nome = QStringLiteral("osWin98");
        else if (versaoMenor == 90) nome = QStringLiteral("osWinMe");
    } else if (familia == FamiliaSistema::WindowsNT) {
        if (versaoMaior == 4 && versaoMenor == 0) nome = QStringLiteral("osWinNT4");
        else if (versaoMaior == 5 && versaoMenor == 0) nome = QStringLiteral("osWin2000");
        else if (versaoMaior == 5 && versaoMenor == 1) nome = QStringLiteral("osWinXP");
        else if (versaoMaior == 5 && versaoMenor == 2) nome = QStringLiteral("osWinServer2003");
        else if (versaoMaior == 6) nome = QStringLiteral("osWinVista");
    }
    return int(NomesSistemas().indexOf(nome));
}

QString CodigoSistemaOperacional()
{
    FamiliaSistema familia = FamiliaSistema::Outra;
    // Only the winnt kernel type is told apart here, so this path never yields the 9x codes, and
    // every other kernel maps to 0.
    if (QSysInfo::kernelType() == QLatin1String("winnt")) familia = FamiliaSistema::WindowsNT;
    // Kernel version "5.1.2600" gives major 5 and minor 1, then osWinXP at index 6, so the code is
    // "6". "10.0.19045" matches no NT case, so the code is "0".
    const QVersionNumber v = QVersionNumber::fromString(QSysInfo::kernelVersion());
    return QString::number(IndiceSistema(familia, v.majorVersion(), v.minorVersion()));
}

}  // namespace kova
