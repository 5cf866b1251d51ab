#include "Icones.h"

#include <QDir>

namespace kova {

namespace {
void escolheTema()
{
    static bool feito = false;
    if (feito) return;
    feito = true;
    // One consistent set whatever the desktop: Breeze when installed.
    for (const QString &pasta : QIcon::themeSearchPaths()) {
        if (QDir(pasta + QStringLiteral("/breeze")).exists(QStringLiteral("index.theme"))) {
            QIcon::setThemeName(QStringLiteral("breeze"));
            return;
        }
    }
}
}  // namespace

QIcon Icone(const char *nome)
{
    escolheTema();
    return QIcon::fromTheme(QLatin1String(nome));
}

}  // namespace kova
