#pragma once
// Rules of a link's dismissal and of the values paid on rescission. The
// dismissal date is ddmm inside the base year; values are stored digits with
// two implied decimals. Each rule returns "0000" or the number of a message
// of TB8MSG.

#include <QString>

namespace kova {

QString CriticaCausaDesligamento(const QString &codigo);
QString CriticaDataDesligamento(const QString &ddmm, int anoBase);
QString CriticaDesligamentoCausa(const QString &desligamento, const QString &causa);
QString CriticaDesligamentoAntesAdmissaoMes(const QString &desligamento, const QString &admissao, int anoBase);
QString CriticaDesligamentoAposEncerramento(const QString &desligamento, const QString &daEncerramentoAtividade,
                                            int anoBase);
QString CriticaCausaEncerramento(const QString &inEncerramentoAtividade, const QString &anoEncerramento,
                                 const QString &causa, int anoBase);

QString CriticaAvisoPrevio(const QString &vaAvisoPrevio);
QString CriticaValorAvisoPrevio(const QString &vaAvisoPrevio);
// For VaGlobalFerias, VaGlobalMultas, VaGlobalBcoHoras, VaGlobalDissidio and
// VaGlobalGratificacoes: a value without a dismissal cause.
QString CriticaVerbaSemDesligamento(const QString &causa, const QString &valor);
QString CriticaValorRescisorio(const QString &valor);
// For QtCompBcoHoras, QtCompDissidio and QtCompGratificacoes.
QString CriticaQuantidadeCompetencias(const QString &quantidade);
QString CriticaBancoHoras(const QString &vaGlobalBcoHoras, const QString &qtCompBcoHoras);
QString CriticaDissidio(const QString &vaGlobalDissidio, const QString &qtCompDissidio);
QString CriticaGratificacoes(const QString &vaGlobalGratificacoes, const QString &qtCompGratificacoes);

}  // namespace kova
