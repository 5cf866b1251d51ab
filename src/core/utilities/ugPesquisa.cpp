/*
 * Converts the survey grades the user types into the one-character codes stored in BD8Resp and
 * back, and reads and writes the stored 22-character text. The reader takes only the first row,
 * and the writer updates every row, so all rows end up holding the same answers.
 */
#include "ugPesquisa.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"

namespace kova {

QString RespostasEmBranco() { return QString(kQuestoesPesquisa, QLatin1Char('B')); }

std::optional<QChar> CodigoResposta(const QString &grade)
{
    const QString g = AjustaZeros(grade.trimmed(), 2).left(2);
    if (g == QLatin1String("00")) return QLatin1Char('B');
    if (g == QLatin1String("10")) return QLatin1Char('A');
    if (g == QLatin1String("77")) return QLatin1Char('X');
    // Only "01".."09" pass this test. For example, "7" is padded to "07" and gives '7', while "12"
    // falls through to nullopt.
    if (g.at(0) == QLatin1Char('0') && g.at(1) >= QLatin1Char('1') && g.at(1) <= QLatin1Char('9')) return g.at(1);
    return std::nullopt;
}

QString GradeResposta(QChar codigo)
{
    if (codigo == QLatin1Char('A')) return QStringLiteral("10");
    if (codigo == QLatin1Char('X')) return QStringLiteral("77");
    if (codigo == QLatin1Char('B')) return {};
    // Digits come back padded, so '4' shows as "04".
    return AjustaZeros(QString(codigo), 2);
}

QString LeRespostasPesquisa(QSqlDatabase db)
{
    QString r = RespostasEmBranco();
    QSqlQuery q = executa(db, QStringLiteral("SELECT NuRespostaPesquisa FROM BD8Resp"));
    if (q.next()) {
        const QString guardado = q.value(0).toString().left(kQuestoesPesquisa);
        // A stored text shorter than 22 characters overwrites only the leading positions, so the
        // rest keep 'B'.
        r.replace(0, guardado.size(), guardado);
    }
    return r;
}

void GravaRespostasPesquisa(QSqlDatabase db, const QString &respostas)
{
    Transacao tr(db);
    if (valorUnico(db, QStringLiteral("SELECT count(*) FROM BD8Resp")).toInt() == 0)
        executa(db, QStringLiteral("INSERT INTO BD8Resp (NuRespostaPesquisa) VALUES (?)"), {respostas});
    else
        executa(db, QStringLiteral("UPDATE BD8Resp SET NuRespostaPesquisa = ?"), {respostas});
    tr.commit();
}

}  // namespace kova
