#include "Icones.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QStyleOption>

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
    const QIcon tema = QIcon::fromTheme(QLatin1String(nome));
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (tema.isNull() || !app) return tema;
    // Scalable theme icons keep their colours when disabled: each size carries
    // the style's disabled look explicitly.
    QIcon icone;
    QStyleOption opcao;
    opcao.palette = QApplication::palette();
    for (const int lado : {16, 22, 24, 32, 48}) {
        const QPixmap normal = tema.pixmap(QSize(lado, lado));
        if (normal.isNull()) continue;
        icone.addPixmap(normal, QIcon::Normal);
        icone.addPixmap(QApplication::style()->generatedIconPixmap(QIcon::Disabled, normal, &opcao), QIcon::Disabled);
    }
    return icone.isNull() ? tema : icone;
}

}  // namespace kova
