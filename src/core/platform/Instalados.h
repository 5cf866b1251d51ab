#pragma once
// Where the pieces that come with the program are found: the transmission
// program and its check-value library (the program folder first, where a user
// may have put a copy of their own; then the libexec folder of an installed
// program; then beside the program, as the build folder holds them), and Qt's
// own translations for the dialogs Qt draws.

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace kova {

// The folders that hold the pieces shipped with the program, most specific
// first: the libexec folder of an install, then the program's own folder.
QStringList PastasProgramasAuxiliares();

// The full name of `relativo` ("DuzeDav2007/DuzeDav2007") inside the program
// folder when it stands there; otherwise the first shipped copy; otherwise
// the program folder's name (so that a missing program is reported there).
QString LocalizaProgramaAuxiliar(const QString &relativo);

// Installs the translations of Qt's own texts (file dialogs, printing, print
// preview, standard buttons) in Brazilian Portuguese, or in the system's
// language when it is another variant of Portuguese. Returns the languages loaded.
QStringList CarregaTraducoesQt(QCoreApplication &app);

}  // namespace kova
