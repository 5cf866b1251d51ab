#pragma once
// Rules of a link's worker: identification (PIS/PASEP, name, CPF, work book)
// and personal data (birth, nationality, arrival, education, race, sex,
// deficiency, permit for minors). Inputs are stored-form texts; each rule
// returns "0000" or the number of a message of TB8MSG.

#include <QString>

namespace kova {

// --- Identification --------------------------------------------------------

QString CriticaPis(const QString &pis);
// Writes the trimmed name back.
QString CriticaNomeEmpregado(QString &nome, const QString &pis);
QString CriticaCpf(const QString &cpf);
QString CriticaCtpsNumerica(const QString &numero);
QString CriticaCtpsObrigatoria(const QString &numero, const QString &coVinculo);
QString CriticaCtpsCpf(const QString &numero, const QString &cpf);
QString CriticaSerieCtpsTexto(const QString &serie);
QString CriticaCtpsSerie(const QString &numero, const QString &serie);
QString CriticaSerieCtps(const QString &serie, const QString &coNacionalidade, const QString &numero);

// --- Personal data -----------------------------------------------------------

QString CriticaDataNascimento(const QString &data);
QString CriticaIdadeAnoBase(const QString &nascimento, int anoBase);
QString CriticaNacionalidade(const QString &codigo);
QString CriticaAnoChegada(const QString &ano);
QString CriticaChegadaNacionalidade(const QString &chegada, const QString &coNacionalidade);
QString CriticaChegadaAnoBase(const QString &chegada, int anoBase, const QString &coNacionalidade);
QString CriticaChegadaNascimento(const QString &chegada, const QString &nascimento,
                                 const QString &coNacionalidade);
QString CriticaInstrucao(const QString &codigo);
QString CriticaRacaCor(const QString &codigo);
QString CriticaSexo(const QString &indicador);
QString CriticaIndicadorDeficiencia(const QString &indicador);
// `estrito`: the code must be a digit below 7 agreeing with the indicator;
// otherwise the code is looked up in tbDefi when the indicator is "1".
QString CriticaTipoDeficiencia(const QString &codigo, const QString &inDeficienteFisico, bool estrito);
QString CriticaIndicadorAlvara(const QString &indicador);
// "1" is a marker (under 16, no permit, not an apprentice): the caller picks its message.
QString CriticaAlvara(const QString &inAlvara, const QString &nascimento, const QString &coVinculo, int anoBase);

}  // namespace kova
