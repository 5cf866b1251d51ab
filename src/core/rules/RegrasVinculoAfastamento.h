#pragma once
// Rules of a link's leaves: up to three periods (reason, start ddmm, end ddmm)
// inside the base year and their total of days. Each rule returns "0000" or
// the number of a message of TB8MSG.

#include <QString>

namespace kova {

// The reason is not trimmed.
QString CriticaMotivoAfastamento(const QString &motivo);
QString CriticaDataAfastamento(const QString &ddmm, int anoBase);
QString CriticaAfastamentoMotivo(const QString &data, const QString &motivo);
QString CriticaPeriodoAfastamento(const QString &inicio, const QString &fim);
QString CriticaAfastamentoAntesAdmissao(const QString &data, const QString &admissao, int anoBase);
QString CriticaAfastamentoAposDesligamento(const QString &data, const QString &desligamento, int anoBase);
// Entry windows only.
QString CriticaAfastamentoSemFim(const QString &inicio, const QString &fim);
QString CriticaDiasAfastamento(const QString &motivo1, const QString &motivo2, const QString &motivo3,
                               const QString &qtDiasAfas);
QString CriticaQuantidadeDiasAfastamento(const QString &qtDiasAfas);

}  // namespace kova
