#pragma once
// The desktop's report destinations: the preview window "Visualização do
// Relatório" (maximised, 100 %), the print dialog, and the list of installed
// printers that decides the no-printer cases.

namespace kova {

// Installs the desktop preview, printing and printer list (for the whole run).
void instalaSaidaRelatorios();

}  // namespace kova
