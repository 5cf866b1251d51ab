#pragma once
// The check sequences of the link window's pay pages: monthly remunerations
// and hours, 13th salary, leaves, union contributions and amounts paid on
// dismissal. Same conventions as CriticaVinculoCampos.h.

#include "CriticaVinculoCampos.h"

namespace kova {

// Field names of month 1 to 12.
QString CampoValorMes(int mes);   // "VaJaneiroEmpregado"
QString CampoHorasMes(int mes);   // "HoTrabalhadasJaneiro"

// Money entry: reads the text, converts it to `largura` digits, runs `regra`
// on the digits and writes the money text back ("0040", "0315" or the rule's
// code block; on failure the text is left without separators).
using RegraValor = QString (*)(const QString &);
Critica EntradaValor(RegistroCampos &r, const QString &campo, int largura, RegraValor regra);

// Exit of a month's value. "3728" asks (kPerguntaAbaixoContratual).
Critica CriticaValorMes(int mes, RegistroCampos &r, const AmbienteVinculo &amb);
// After December's value: "3679" (focus December's hours) for the month of an
// admission inside the year left unpaid and unexplained, then "1060" as a warning.
Critica CriticaDezembroCompleto(const RegistroCampos &r, int anoReferencia = AnoBaseAtual);
// Exit of a month's hours. "3699" asks: yes goes to the next month's value.
Critica CriticaHorasMes(int mes, RegistroCampos &r, const AmbienteVinculo &amb);

// 13th salary.
Critica CriticaMesAdiantamento(RegistroCampos &r, const AmbienteVinculo &amb, Momento momento);
Critica CriticaValorAdiantamento(RegistroCampos &r, Momento momento);
Critica CriticaMesParcelaFinal(RegistroCampos &r, const AmbienteVinculo &amb, Momento momento);
Critica CriticaValorParcelaFinal(RegistroCampos &r, Momento momento);
// Leaving the final value: "1061" among the warnings when both values are zero.
Critica Critica13Zerado(const RegistroCampos &r);
// "3508" when the 13th salary exceeds one and a half times the average month.
bool Plausibilidade13(const RegistroCampos &r);

// Leaves (numero 1 to 3).
Critica CriticaMotivoAfastamentoCampo(int numero, RegistroCampos &r);
Critica CriticaInicioAfastamento(int numero, RegistroCampos &r, const AmbienteVinculo &amb);
Critica CriticaFimAfastamento(int numero, RegistroCampos &r, const AmbienteVinculo &amb);
Critica CriticaTotalDiasAfastamento(RegistroCampos &r, bool guarda);
QString TextoAnoBaseAfastamento(int anoBase);

// Union contributions. `campoCnpj` one of CoCNPJSindical, CoCNPJPrimAssociativa,
// CoCNPJSegAssociativa, CoCNPJAssistencial, CoCNPJConfederativa.
Critica CriticaCnpjContribuicaoVinculo(const QString &campoCnpj, RegistroCampos &r, const AmbienteVinculo &amb,
                                       Momento momento);
// The table question on exit: true (with its text) when the CNPJ is not an entity of the table.
bool PerguntaEntidadeVinculo(const QString &campoCnpj, const RegistroCampos &r, QString *pergunta);
Critica CriticaValorContribuicaoVinculo(const QString &campoValor, RegistroCampos &r, Momento momento);
Critica CriticaSindicalizado(const RegistroCampos &r);

// Amounts paid on dismissal: "3675" is a warning (focus the next amount).
Critica CriticaVerbaRescisoria(const QString &campo, RegistroCampos &r);
Critica CriticaCompetencias(const QString &campoQuantidade, RegistroCampos &r);

// Save checks of these pages (position 25 of the save).
Critica CriticaGravacaoPagamentos(RegistroCampos &r, const AmbienteVinculo &amb);

}  // namespace kova
