#pragma once
// Rules of a link's contract: admission, type of admission and of link,
// contractual salary and its type, weekly hours, occupation (CBO) and the
// municipality of work. Inputs are stored-form texts; each rule returns
// "0000" or the number of a message of TB8MSG.

#include <QString>

namespace kova {

QString CriticaDataAdmissao(const QString &data);
QString CriticaAdmissaoAnoBase(const QString &admissao, int anoBase);
QString CriticaAdmissaoEncerramento(const QString &daEncerramentoAtividade, const QString &admissao);
QString CriticaAdmissaoChegada(const QString &chegada, const QString &admissao, const QString &coNacionalidade);
QString CriticaIdadeAdmissao(const QString &nascimento, const QString &admissao);
QString CriticaTipoAdmissao(const QString &codigo);

QString CriticaVinculo(const QString &codigo);
// Registration types other than "1" and "3" give back `anterior`.
QString CriticaVinculoTipoInscricao(const QString &coVinculo, const QString &inInscrEstabelecimento,
                                    const QString &anterior = QStringLiteral("0000"));
QString CriticaVinculoPis(const QString &coVinculo, const QString &pis);
QString CriticaVinculoCnae(const QString &coVinculo, const QString &coCnae2);
QString CriticaVinculoNatureza(const QString &coVinculo, const QString &coNaturezaJuridica);
// An unreadable birth date gives the code of its format check ("0040" or "X").
QString CriticaIdadeVinculo(const QString &coVinculo, const QString &nascimento, int anoBase,
                            const QString &coDeficienteFisico);

QString CriticaSalarioContratual(const QString &valor);
QString CriticaTipoSalario(const QString &codigo);
QString CriticaSalarioMinimo(const QString &salario, const QString &tipoSalario, const QString &coVinculo);
// Entry windows only.
QString CriticaSalarioZero(const QString &coVinculo, const QString &salario);
QString CriticaHorasSemanais(const QString &horas);

QString CriticaCbo(const QString &codigo);
QString CriticaCboInstrucao(const QString &coInstrucao, const QString &coCbo);
// A code found becomes the current municipality (see TabelasReferencia).
QString CriticaMunicipioTrabalho(const QString &codigo);

}  // namespace kova
