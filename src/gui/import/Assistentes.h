#pragma once
// Where the main window opens the import wizard (current or previous year),
// the analyser and the verification of stored declarations.

#include <QString>

class QWidget;

namespace kova {

void AbreImportacao(QWidget *parent, bool anoAnterior);
// With `arquivo`, the file choice comes filled in (a declaration file opened
// with the program from a file manager).
void AbreAnalisador(QWidget *parent, const QString &arquivo = {});
void AbreVerificacao(QWidget *parent);

}  // namespace kova
