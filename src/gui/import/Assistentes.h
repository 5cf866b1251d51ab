#pragma once
// Where the main window opens the import wizard (current or previous year),
// the analyser and the verification of stored declarations.

class QWidget;

namespace kova {

void AbreImportacao(QWidget *parent, bool anoAnterior);
void AbreAnalisador(QWidget *parent);
void AbreVerificacao(QWidget *parent);

}  // namespace kova
