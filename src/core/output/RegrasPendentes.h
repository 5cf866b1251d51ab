/*
 * Supplies inline check functions, one per field or combination of fields, each returning a
 * four-character code string. Every function except CriticaObrigatorio ignores its parameters, so
 * the signatures fix only what callers pass and in what order, while the result stays constant.
 * Some default arguments use AnoBaseAtual, which is why data/Auxiliares.h is included.
 */
#pragma once
// TEMPORARY: placeholders for the establishment and responsible-person field
// rules until they land in rules/. Every placeholder passes ("0000"), except
// CriticaObrigatorio. Delete this file when the real rules arrive.

#include "data/Auxiliares.h"

#include <QString>

namespace kova {

// Holds the passing code in one place: each placeholder returns through it, and CriticaObrigatorio
// also returns it whenever its check holds.
inline QString pendente() { return QStringLiteral("0000"); }

// The unnamed parameters are never read, so a call such as ClassificaInscricaoResponsavel(x, 2)
// returns "0000" for any x and any number.
inline QString ClassificaInscricao(const QString &) { return pendente(); }
inline QString ClassificaInscricaoResponsavel(const QString &, int) { return pendente(); }
inline QString CriticaTipoInscricaoResponsavel(const QString &) { return pendente(); }
inline QString CriticaTipoInscricaoEstabelecimento(const QString &) { return pendente(); }
inline QString CriticaInscricaoTipoEstabelecimento(const QString &, const QString &) { return pendente(); }
inline QString CriticaCeiVinculado(const QString &) { return pendente(); }
inline QString CriticaCeiVinculadoTipo(const QString &, const QString &) { return pendente(); }
inline QString CriticaNegativaInscricao(const QString &, const QString &, const QString &) { return pendente(); }

// A check that takes QString & by non-const reference lets a rule normalise the caller's value in
// place. These bodies leave the argument exactly as it was passed, so the caller's text is
// unchanged after the call.
inline QString CriticaNomeRazao(QString &, const QString &) { return pendente(); }
inline QString CriticaLogradouro(QString &) { return pendente(); }
inline QString CriticaNumeroEndereco(const QString &) { return pendente(); }
inline QString CriticaComplemento(QString &) { return pendente(); }
inline QString CriticaComplementoSemNumero(const QString &, const QString &) { return pendente(); }
inline QString CriticaBairro(QString &) { return pendente(); }
inline QString CriticaCep(const QString &) { return pendente(); }
inline QString CriticaMunicipio(const QString &) { return pendente(); }
inline QString CriticaNomeMunicipio(QString &) { return pendente(); }
inline QString CriticaUf(const QString &) { return pendente(); }
inline QString CriticaUfMunicipio(const QString &, const QString &) { return pendente(); }
inline QString CriticaCepMunicipio(const QString &, const QString &, int) { return pendente(); }
inline QString CriticaCepUf(const QString &, const QString &) { return pendente(); }
inline QString CriticaDdd(const QString &) { return pendente(); }
inline QString CriticaTelefone(const QString &) { return pendente(); }
inline QString CriticaTelefoneDdd(const QString &, const QString &) { return pendente(); }
inline QString CriticaDddUf(const QString &, const QString &) { return pendente(); }
inline QString CriticaEmail(QString &) { return pendente(); }
inline QString CriticaTextoUso(const QString &) { return pendente(); }
inline QString CriticaPrefixo(const QString &) { return pendente(); }

// CriticaPercentuaisPat takes its seven values as separate strings rather than as a list, so a
// caller must pass exactly seven.
inline QString CriticaCnae(const QString &) { return pendente(); }
inline QString CriticaNaturezaJuridica(const QString &) { return pendente(); }
inline QString CriticaNaturezaPrefeitura(const QString &, const QString &) { return pendente(); }
inline QString CriticaCnaeNome(const QString &, const QString &) { return pendente(); }
inline QString CriticaMesDataBase(const QString &) { return pendente(); }
inline QString CriticaMesDataBaseNegativa(const QString &, const QString &) { return pendente(); }
inline QString CriticaIndicadorNegativa(const QString &) { return pendente(); }
inline QString CriticaPorte(const QString &) { return pendente(); }
inline QString CriticaOptanteSimples(const QString &) { return pendente(); }
inline QString CriticaSimplesPorte(const QString &, const QString &) { return pendente(); }
inline QString CriticaAtividadeAnoBase(const QString &) { return pendente(); }
inline QString CriticaSindicalizado(const QString &) { return pendente(); }
// The year defaults to AnoBaseAtual and the flag to false, so a two-argument call compiles;
// neither default affects the returned code here.
inline QString CriticaDataEncerramento(const QString &, QString &, int = AnoBaseAtual, bool = false) { return pendente(); }
inline QString CriticaParticipaPat(const QString &) { return pendente(); }
inline QString CriticaQuantidadePat(const QString &) { return pendente(); }
inline QString CriticaTotalPat(const QString &, const QString &, const QString &) { return pendente(); }
inline QString CriticaPercentualPat(const QString &) { return pendente(); }
inline QString CriticaPercentuaisPat(const QString &, const QString &, const QString &, const QString &,
                                     const QString &, const QString &, const QString &) { return pendente(); }
// Only an empty value on a required field fails. ("", true) gives "0030", while ("", false) and ("
// ", true) both give "0000", because a single space is not empty and nothing trims it.
inline QString CriticaObrigatorio(const QString &valor, bool obrigatorio)
{
    return (!obrigatorio || !valor.isEmpty()) ? pendente() : QStringLiteral("0030");
}
inline QString CriticaCnpjContribuicao(const QString &, int) { return pendente(); }
inline QString CriticaCnpjEntidade(const QString &, const QString &, int) { return pendente(); }
inline QString CriticaCnpjEntidadeProibida(const QString &, const QString &, int) { return pendente(); }
inline QString CriticaEntidadeTrabalhadores(const QString &) { return pendente(); }
inline QString CriticaEntidadeEmpregadores(const QString &) { return pendente(); }
inline QString CriticaValorGlobal(const QString &) { return pendente(); }
inline QString CriticaContribuicaoSemCnpj(const QString &, const QString &, const QString &, int, bool,
                                          const QString &) { return pendente(); }
inline QString CriticaCnpjCentralizadora(const QString &, const QString &) { return pendente(); }
inline QString CriticaSindicalOuCentralizada(const QString &, const QString &, bool) { return pendente(); }
inline QString CriticaCentralizadora(const QString &, const QString &, const QString &, bool) { return pendente(); }
inline QString CriticaSindicalCentralizada(const QString &, const QString &, const QString &, bool, const QString &,
                                           const QString &) { return pendente(); }
inline QString CriticaCnpjSindicalizado(const QString &, const QString &) { return pendente(); }
inline QString CriticaCnpjAssociativaSindicalizada(const QString &, const QString &) { return pendente(); }
// Uses the same defaulted year as CriticaDataEncerramento, so a one-argument call compiles.
inline QString CriticaDataGeracao(const QString &, int = AnoBaseAtual) { return pendente(); }
inline QString CriticaDataRetificacao(const QString &, const QString &) { return pendente(); }

}  // namespace kova
