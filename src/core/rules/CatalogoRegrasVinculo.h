#pragma once
// The link rules by name, for callers that hold the rule as text: the command
// line ("kova regra CriticaPis 12345678919") and table-driven checks. Every
// input is given as text in the order the rule lists it: numbers (month,
// base year, totals in cents) as digits, the flags as "1"/"0" or "sim"/"não".

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kova {

struct RegraVinculo {
    QString nome;
    QStringList entradas;       // the inputs' names, in order
    QStringList padroes;        // values of the trailing inputs that may be left out
    std::function<QString(const QStringList &)> executa;   // takes every input
};

const QList<RegraVinculo> &CatalogoRegrasVinculo();
// Null when no link rule has that name (compared without case).
const RegraVinculo *RegraVinculoPorNome(const QString &nome);
// The rule's code for the inputs; empty when their number does not fit.
std::optional<QString> ExecutaRegraVinculo(const RegraVinculo &regra, const QStringList &argumentos);
// "CriticaPis pis": the rule's name and its inputs, optional ones in brackets.
QString UsoRegraVinculo(const RegraVinculo &regra);

}  // namespace kova
