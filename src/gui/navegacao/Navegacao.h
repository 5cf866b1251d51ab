#pragma once
// The hand-overs between the data-entry windows: from the establishment window
// to the link window or the link browser, and back to the establishment browser.

class QWidget;

namespace kova {

// Which year the establishment browser lists when it is next activated: true
// the working base year, false the following year.
bool &ListaAnoBase();
// Set by the link window when no link is left: the user goes back to the establishment browser.
bool &VoltaAoNavegador();

// After the establishment window saved a declaration with employees (the
// contexts filled): the link window for a new link when the establishment has
// none, otherwise the link browser. Returns when the user leaves them.
void AbreVinculos(QWidget *parent);

// The writing wizard, and the rectification (its rules, then its wizard).
void AbreGravacao(QWidget *parent);
void AbreRetificacao(QWidget *parent);

// The transmission window: false the "&Transmitir" mode of the main window,
// true the protocol printing ("Imprimir Protocolo de Transmissão").
void AbreTransmissao(QWidget *parent, bool impressaoProtocolo);

}  // namespace kova
