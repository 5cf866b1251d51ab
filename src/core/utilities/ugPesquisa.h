#pragma once
// The satisfaction survey's answers: 22 grades kept as one 22-character text
// in NuRespostaPesquisa of BD8Resp (character n answers question n), which the
// writer copies into the trailer of every declaration file. "01".."09" are
// kept as "1".."9", "10" as "A", "77" ("Não se aplica") as "X", "00" or
// nothing as "B" (no answer).

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kova {

inline constexpr int kQuestoesPesquisa = 22;

// 22 "B": no question answered.
QString RespostasEmBranco();
// The code of a typed grade (padded on the left with "0" to two characters);
// nullopt for a grade outside the scale ("11".."76", "78".."99", letters).
std::optional<QChar> CodigoResposta(const QString &grade);
// The grade a code shows: "10" for "A", "77" for "X", nothing for "B",
// otherwise the character padded to two ("5" -> "05").
QString GradeResposta(QChar codigo);

// The stored answers: the first row's text over 22 "B" (at most 22 characters
// taken; shorter texts keep "B" after them); 22 "B" when the table is empty.
QString LeRespostasPesquisa(QSqlDatabase db);
// Stores the answers: one new row when the table is empty, otherwise every
// row (every base year) gets the same text. One transaction.
void GravaRespostasPesquisa(QSqlDatabase db, const QString &respostas);

}  // namespace kova
