#pragma once
// Messages of the rule catalogue (TB8MSG) shown through the message seam,
// and the notice of an operation that was interrupted on an establishment.

#include "platform/Interlocutor.h"

#include <QString>

namespace kova {

// Text of a catalogue message (empty when the number is unknown).
QString TextoMensagem(const QString &codigo);

// Shows message `codigo` in the box its TpMensagem chooses: "CNF" Yes/No
// ("Confirmação"), "WAR" OK ("Atenção"), "INF" OK ("Aviso"), "ERR" OK ("Erro").
// Returns the button pressed: "mrOk", "mrYes" or "mrNo". A message of another
// type shows nothing and returns an empty text. An unknown number shows an
// error box naming it, so the user is never left without a word. `padrao` is
// the button Enter presses on a yes/no question: "Não" for a question whose
// "Sim" deletes or discards.
QString MostraMensagem(const QString &codigo, int padrao = BotaoSim);

// Information box: the registration number formatted by type, the prefix, the
// name and, on the next line, the text of message `codigo`.
QString MostraMensagemEstabelecimento(const QString &codigo, const QString &inscricao, const QString &prefixo,
                                      const QString &nome, const QString &tipo);

// "Deseja interromper?" with Yes and No; true when Yes.
bool ConfirmaInterrupcao();

// Reports once an operation left open on the establishment (InOpcaoAberta
// "0", "1", "3", "4" or "5" -> messages "0500" to "0504") and clears the marker.
// A marker on an establishment another desk holds is left alone: it is that
// desk's operation, still running.
void AvisaOperacaoAberta(const QString &anoBase, const QString &inscricao, const QString &prefixo);

}  // namespace kova
