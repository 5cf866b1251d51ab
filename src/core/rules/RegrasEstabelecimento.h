/*
 * Declares the checks on an establishment's attributes, its food-programme figures and its union
 * contributions; each takes field texts and returns a QString result. Several also take the record
 * kind as `registro` and the caller's earlier result as `anterior`, which defaults to "0000", so a
 * chain of checks can pass its running result through a rule that may leave it unchanged. The
 * closing-date check has two overloads. One writes the trimmed date back into the caller's string.
 * The inline one at the end serves callers that hold a const string.
 */
#pragma once
// Rules on the establishment's attributes, the workers' food programme (PAT)
// and the union contributions. `registro` is 0 for the establishment record and
// 1 for the link record (codes "3649" and "3714"). Rules that may leave the
// result as the caller had it take that result as `anterior`.

#include "data/Auxiliares.h"

#include <QString>

namespace kova {

// --- Attributes -----------------------------------------------------------------
QString CriticaCnae(const QString &cnae);
QString CriticaNaturezaJuridica(const QString &natureza);
QString CriticaNaturezaPrefeitura(const QString &natureza, const QString &nome);
QString CriticaCnaeNome(const QString &cnae, const QString &nome);
QString CriticaMesDataBase(const QString &mes);
QString CriticaMesDataBaseNegativa(const QString &mes, const QString &indicadorNegativa);
QString CriticaIndicadorNegativa(const QString &indicador);
QString CriticaPorte(const QString &porte);
QString CriticaOptanteSimples(const QString &optante);
QString CriticaSimplesPorte(const QString &optante, const QString &porte);
QString CriticaAtividadeAnoBase(const QString &indicador);
QString CriticaSindicalizado(const QString &indicador);
// The date is written back trimmed when the establishment is closed (indicator "1").
QString CriticaDataEncerramento(const QString &indicador, QString &data, int anoBase = AnoBaseAtual,
                                bool estrito = false);

// --- Workers' food programme ------------------------------------------------------
QString CriticaParticipaPat(const QString &indicador);
QString CriticaQuantidadePat(const QString &quantidade);
// `anterior` defaults to "0000", the code the other rules return when they find nothing. A caller
// with no earlier result therefore gets "0000" whenever this rule keeps the result as it was.
QString CriticaTotalPat(const QString &indicador, const QString &maior5, const QString &menor5,
                        const QString &anterior = QStringLiteral("0000"));
QString CriticaPercentualPat(const QString &percentual);
QString CriticaPercentuaisPat(const QString &indicador, const QString &servicoProprio, const QString &admCozinha,
                              const QString &refeicaoConvenio, const QString &refeicaoTransportadora,
                              const QString &cestaAlimento, const QString &alimentacaoConvenio);

// --- Union contributions ------------------------------------------------------------
// Kinds of contribution: "sindical", "associativa", "assistencial", "confederativa".
QString CriticaObrigatorio(const QString &valor, bool obrigatorio);
QString CriticaCnpjContribuicao(const QString &cnpj, int registro);
QString CriticaCnpjEntidade(const QString &cnpj, const QString &tipo, int registro,
                            const QString &anterior = QStringLiteral("0000"));
QString CriticaCnpjEntidadeProibida(const QString &cnpj, const QString &proprio, int registro,
                                    const QString &anterior = QStringLiteral("0000"));
QString CriticaEntidadeTrabalhadores(const QString &cnpj);
QString CriticaEntidadeEmpregadores(const QString &cnpj);
QString CriticaValorGlobal(const QString &valor);
QString CriticaContribuicaoSemCnpj(const QString &cnpj, const QString &valor, const QString &tipo, int registro,
                                   bool preenchido, const QString &coVinculo);
QString CriticaCnpjCentralizadora(const QString &cnpj, const QString &proprio);
// `armazenado`: stored values, where "00000000000000" also means absent.
QString CriticaSindicalOuCentralizada(const QString &cnpjSindical, const QString &cnpjCentralizada, bool armazenado);
QString CriticaCentralizadora(const QString &tipoInscricao, const QString &cnpjCentralizada,
                              const QString &inCentralizada, bool armazenado);
QString CriticaSindicalCentralizada(const QString &cnpjSindical, const QString &cnpjCentralizada,
                                    const QString &indicadorNegativa, bool armazenado, const QString &optanteSimples,
                                    const QString &natureza);
QString CriticaCnpjSindicalizado(const QString &cnpj, const QString &sindicalizado);
QString CriticaCnpjAssociativaSindicalizada(const QString &cnpj, const QString &sindicalizada);

// Overload resolution picks this one when `data` is const or a temporary. A non-const QString
// lvalue binds to the writing overload declared earlier, which wins because its reference needs no
// added const.
inline QString CriticaDataEncerramento(const QString &indicador, const QString &data, int anoBase = AnoBaseAtual,
                                       bool estrito = false)
{
    // The local copy gives the writing overload a string to trim into. The trimmed date dies with
    // the copy, so only the returned code reaches the caller.
    QString c = data;
    return CriticaDataEncerramento(indicador, c, anoBase, estrito);
}

}  // namespace kova
