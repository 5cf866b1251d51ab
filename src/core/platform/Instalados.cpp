/*
 * Finds the helper programs shipped with the program and installs Qt's translations.
 * LocalizaProgramaAuxiliar tries the program folder, then each folder from
 * PastasProgramasAuxiliares in order. CarregaTraducoesQt makes the application the parent of every
 * translator it keeps, so each lives as long as the application.
 */
#include "Instalados.h"

#include "data/BancoDados.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kova {

QStringList PastasProgramasAuxiliares()
{
    QStringList r;
    // Without an application object its folder cannot be asked for, so the list is empty.
    if (!QCoreApplication::instance()) return r;
    const QString exe = QCoreApplication::applicationDirPath();
    // The build-defined path is appended to the executable's folder and cleaned; it is listed only
    // when it exists.
    const QString libexec = QDir::cleanPath(exe + QStringLiteral("/" KOVA_BIN_PARA_LIBEXEC));
    if (QFileInfo(libexec).isDir()) r << libexec;
    r << exe;
    return r;
}

QString LocalizaProgramaAuxiliar(const QString &relativo)
{
    const QString proprio = PastaPrograma() + QLatin1Char('/') + relativo;
    if (QFileInfo(proprio).isFile()) return proprio;
    for (const QString &pasta : PastasProgramasAuxiliares()) {
        const QString c = pasta + QLatin1Char('/') + relativo;
        if (QFileInfo(c).isFile()) return c;
    }
    // When no copy exists, the program folder's name is still answered, so the failure names that
    // place.
    return proprio;
}

QStringList CarregaTraducoesQt(QCoreApplication &app)
{
    QLocale local = QLocale::system();
    // A non-Portuguese system language becomes pt_BR; a Portuguese one of another country is kept.
    if (local.language() != QLocale::Portuguese) local = QLocale(QLocale::Portuguese, QLocale::Brazil);
    const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QStringList carregadas;
    for (const char *base : {"qtbase", "qt"}) {
        auto *t = new QTranslator(&app);
        if (t->load(local, QString::fromLatin1(base), QStringLiteral("_"), pasta)) {
            QCoreApplication::installTranslator(t);
            carregadas << t->language();
            break;   // "qt" is only the meta file of the same texts
        }
        // A translator that failed to load is deleted at once instead of staying a child of the
        // application.
        delete t;
    }
    // The help viewer's own texts (search box, hit counts).
    auto *ajuda = new QTranslator(&app);
    if (ajuda->load(local, QStringLiteral("qt_help"), QStringLiteral("_"), pasta)) {
        QCoreApplication::installTranslator(ajuda);
        carregadas << ajuda->language();
    } else {
        delete ajuda;
    }
    return carregadas;
}

}  // namespace kova
