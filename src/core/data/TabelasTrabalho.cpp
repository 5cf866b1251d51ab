#include "TabelasTrabalho.h"

#include "BancoDados.h"
#include "ErroBanco.h"
#include "Esquema.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace kova {

namespace {
QString aspas(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// "CREATE TABLE x (...)" -> "CREATE TEMP TABLE x (...)": a table of this connection.
QString daConexao(const QString &sqlCriacao)
{
    static const QString kCria = QStringLiteral("CREATE TABLE ");
    if (!sqlCriacao.startsWith(kCria, Qt::CaseInsensitive)) return sqlCriacao;
    return QStringLiteral("CREATE TEMP TABLE ") + sqlCriacao.mid(kCria.size());
}
}  // namespace

void ApagaTabela(QSqlDatabase db, const QString &nome)
{
    executa(db, QStringLiteral("DROP TABLE IF EXISTS temp.") + aspas(nome));
}

void ApagaTabelasTrabalho(QSqlDatabase db)
{
    QStringList nomes;
    {
        QSqlQuery q = executa(db, QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'table'"));
        while (q.next()) nomes << q.value(0).toString();
    }
    for (const QString &n : std::as_const(nomes)) ApagaTabela(db, n);
}

void CopiaEstrutura(QSqlDatabase db, const QString &origem, const QString &destino, bool copiaIndices)
{
    QSqlQuery q = executa(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                          {origem});
    if (!q.next()) throw ErroBanco({{1, QStringLiteral("no such table: ") + origem}});
    QString sql = q.value(0).toString();
    q.finish();
    // "CREATE TABLE <name> (" -> "CREATE TABLE "destino" ("
    const int abre = sql.indexOf(QLatin1Char('('));
    sql = QStringLiteral("CREATE TEMP TABLE ") + aspas(destino) + QLatin1Char(' ') + sql.mid(abre);

    QStringList indices;
    if (copiaIndices) {
        QSqlQuery qi = executa(db,
                               QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                              "COLLATE NOCASE AND sql IS NOT NULL ORDER BY rowid"),
                               {origem});
        while (qi.next()) {
            const QString nome = qi.value(0).toString();
            const QString extensao = nome.mid(nome.indexOf(QLatin1Char('.')));
            QString s = qi.value(1).toString();
            const int on = s.indexOf(QStringLiteral(" ON "), 0, Qt::CaseInsensitive);
            const int parenteses = s.indexOf(QLatin1Char('('), on);
            const bool unico = s.startsWith(QStringLiteral("CREATE UNIQUE"), Qt::CaseInsensitive);
            indices << QStringLiteral("CREATE ") + (unico ? QStringLiteral("UNIQUE ") : QString())
                           + QStringLiteral("INDEX ") + aspas(destino.toUpper() + extensao) + QStringLiteral(" ON ")
                           + aspas(destino) + QLatin1Char(' ') + s.mid(parenteses);
        }
        qi.finish();
    }
    Transacao tr(db, Transacao::Trabalho);
    ApagaTabela(db, destino);
    executa(db, sql);
    for (const QString &i : indices) executa(db, i);
    tr.commit();
}

bool CopiaEstruturaSegura(QSqlDatabase db, const QString &origem, const QString &destino, bool copiaIndices) noexcept
{
    try {
        CopiaEstrutura(db, origem, destino, copiaIndices);
        return true;
    } catch (...) {
        return false;
    }
}

void CriaTabelaTrabalho(QSqlDatabase db, const QString &nome)
{
    const Tabela *t = tabelaPorNome(nome);
    if (!t || t->grupo != Tabela::Trabalho) throw ErroDataBase(QStringLiteral("Tabela de trabalho desconhecida: ") + nome);
    Transacao tr(db, Transacao::Trabalho);
    ApagaTabela(db, QLatin1String(t->nome));
    executa(db, daConexao(sqlCriaTabela(*t)));
    tr.commit();
}

}  // namespace kova
