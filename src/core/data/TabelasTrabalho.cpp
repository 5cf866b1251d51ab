/*
 * Creates, copies and drops a connection's temporary work tables on SQLite and PostgreSQL,
 * choosing the SQL by ehServidor. CopiaEstrutura clones a table's definition, optionally with its
 * indexes renamed for the target. CriaTabelaTrabalho builds a catalogue work table as TEMP. Both
 * first drop any table of the target name, and the drop and creation run inside one Transacao.
 * ApagaTabelasTrabalho lists the connection's temporary tables and drops each.
 */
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
    // Only text starting with "CREATE TABLE " in any case is changed; any other statement passes
    // through as given.
    static const QString kCria = QStringLiteral("CREATE TABLE ");
    if (!sqlCriacao.startsWith(kCria, Qt::CaseInsensitive)) return sqlCriacao;
    return QStringLiteral("CREATE TEMP TABLE ") + sqlCriacao.mid(kCria.size());
}
}  // namespace

void ApagaTabela(QSqlDatabase db, const QString &nome)
{
    if (ehServidor(db)) {
        // The temporary-schema qualifier confines the drop to this session's table, never a
        // permanent table of the same name; IF EXISTS makes a missing one no error.
        executa(db, QStringLiteral("DROP TABLE IF EXISTS pg_temp.") + identificador(db, nome));
        return;
    }
    executa(db, QStringLiteral("DROP TABLE IF EXISTS temp.") + aspas(nome));
}

void ApagaTabelasTrabalho(QSqlDatabase db)
{
    QStringList nomes;
    {
        // The names are gathered and the query released at the block's end before any DROP runs,
        // so the catalogue is not being read while it changes.
        QSqlQuery q = executa(db, ehServidor(db) ? QStringLiteral("SELECT relname FROM pg_catalog.pg_class WHERE relkind = 'r' "
                                                                  "AND relnamespace = pg_catalog.pg_my_temp_schema()")
                                                 : QStringLiteral("SELECT name FROM sqlite_temp_master WHERE type = 'table'"));
        while (q.next()) nomes << q.value(0).toString();
    }
    for (const QString &n : std::as_const(nomes)) ApagaTabela(db, n);
}

namespace {
// The server's form: the target takes the source's columns, checks and row
// number; its indexes are those the catalogue gives the source.
void copiaEstruturaServidor(QSqlDatabase db, const QString &origem, const QString &destino, bool copiaIndices)
{
    // Same error text as the SQLite path, so a missing source fails alike on both.
    if (!existeTabela(db, origem)) throw ErroBanco({{1, QStringLiteral("no such table: ") + origem}});
    QStringList indices;
    if (copiaIndices)
        for (const Indice &i : indicesRequeridos())
            if (i.tabela().compare(origem, Qt::CaseInsensitive) == 0) {
                const QString arquivo = QString::fromLatin1(i.arquivo);
                // The target's upper-case name takes the source index's extension from its first
                // '.': "ORIG.X1" with target "tmp" gives "TMP.X1". nome must outlive copia, whose
                // name points into it.
                const QByteArray nome = (destino.toUpper() + arquivo.mid(arquivo.indexOf(QLatin1Char('.')))).toLatin1();
                const Indice copia{nome.constData(), i.nome, i.campos, i.opcoes};
                indices << sqlCriaIndice(copia, destino, Dialeto::Postgres);
            }
    Transacao tr(db, Transacao::Trabalho);
    ApagaTabela(db, destino);
    executa(db, QStringLiteral("CREATE TEMP TABLE ") + identificador(db, destino) + QStringLiteral(" (LIKE ")
                    + identificador(db, origem) + QStringLiteral(" INCLUDING DEFAULTS INCLUDING CONSTRAINTS INCLUDING IDENTITY)"));
    for (const QString &i : std::as_const(indices)) executa(db, i);
    tr.commit();
}
}  // namespace

void CopiaEstrutura(QSqlDatabase db, const QString &origem, const QString &destino, bool copiaIndices)
{
    if (ehServidor(db)) return copiaEstruturaServidor(db, origem, destino, copiaIndices);
    QSqlQuery q = executa(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                          {origem});
    if (!q.next()) throw ErroBanco({{1, QStringLiteral("no such table: ") + origem}});
    QString sql = q.value(0).toString();
    q.finish();
    // "CREATE TABLE <name> (" -> "CREATE TABLE "destino" ("
    const int abre = sql.indexOf(QLatin1Char('('));
    // Everything before the first '(' is replaced: 'CREATE TABLE Orig (a TEXT)' with destino w
    // becomes 'CREATE TEMP TABLE "w" (a TEXT)'.
    sql = QStringLiteral("CREATE TEMP TABLE ") + aspas(destino) + QLatin1Char(' ') + sql.mid(abre);

    QStringList indices;
    if (copiaIndices) {
        // sql IS NOT NULL leaves out SQLite's automatic indexes of UNIQUE and PRIMARY KEY
        // constraints, which the copied definition recreates.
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
            // 'CREATE INDEX "ORIG.I1" ON Orig (a)' with destino w becomes 'CREATE INDEX "W.I1" ON
            // "w" (a)'.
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
        // Every exception becomes false; the error itself is not passed on.
        return false;
    }
}

void CriaTabelaTrabalho(QSqlDatabase db, const QString &nome)
{
    const Tabela *t = tabelaPorNome(nome);
    // Only catalogue tables of the Trabalho group are accepted; an unknown name throws before
    // anything is dropped.
    if (!t || t->grupo != Tabela::Trabalho) throw ErroDataBase(QStringLiteral("Tabela de trabalho desconhecida: ") + nome);
    Transacao tr(db, Transacao::Trabalho);
    ApagaTabela(db, QLatin1String(t->nome));
    executa(db, daConexao(sqlCriaTabela(*t, {}, dialeto(db))));
    tr.commit();
}

}  // namespace kova
