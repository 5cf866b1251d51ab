#pragma once
// Text of the application-wide error handler: every unexpected error ends
// the program after one of three messages.

#include <QString>
#include <exception>

namespace kova {

// The message for the exception held by `e`; empty when nothing is to be
// shown (a driver error 10756 while a look-up list has the focus). A failure
// of the environment (disk full, no permission, data in use by another
// process) is told by its cause in Portuguese.
QString TextoExcecao(std::exception_ptr e, bool focoEmListaPesquisa = false);
// Whether the warning beep is sounded before the message.
bool BipeExcecao(std::exception_ptr e);

// Shows the message through the message seam (error box, OK) and asks the
// application to end. The desktop installs it as the handler of every
// exception that no window handles.
void TrataExcecao(std::exception_ptr e, bool focoEmListaPesquisa = false);

}  // namespace kova
