/*
 * Salvages a damaged SQLite file by reading it through the engine in read-only mode and copying
 * each row it can still read into a new database built from the program's schema. LeLinhasLegiveis
 * walks one table in rowid order and, after a read error, probes forward for the next rowid it can
 * reach. copiaLegivel feeds each of those rows to an INSERT on the target. ResgataBanco checks the
 * file, builds the new one, copies each table under its own savepoint, checks the result again and
 * then swaps the files. CopiaLegivelDeclaracao reuses the same copier to write one backup file per
 * declaration table.
 */
#include "ugResgate.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/CopiaDeclaracao.h"
#include "data/ErroBanco.h"
#include "data/Esquema.h"
#include "data/FalhaAmbiente.h"
#include "data/InsercaoPreparada.h"
#include "data/Instalacao.h"
#include "platform/Progresso.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QSet>

#include <QHash>
#include <limits>
#include <optional>
#include <sqlite3.h>

namespace kova {

namespace {

// Doubles any inner quote so that a name can be spliced into SQL; for example, my"t becomes
// "my""t".
QString aspas(const QString &nome)
{
    QString n = nome;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// A statement of the engine, finalized on the way out.
class Comando {
public:
    // The length is given in bytes, two per UTF-16 unit. A failed prepare leaves ok() false, and
    // the destructor still finalizes, which SQLite accepts for a null statement.
    Comando(sqlite3 *db, const QString &sql) { m_rc = sqlite3_prepare16_v2(db, sql.utf16(), int(sql.size() * 2), &m_stmt, nullptr); }
    ~Comando() { sqlite3_finalize(m_stmt); }
    Comando(const Comando &) = delete;
    Comando &operator=(const Comando &) = delete;
    bool ok() const { return m_rc == SQLITE_OK && m_stmt; }
    sqlite3_stmt *stmt() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
    int m_rc = SQLITE_ERROR;
};

// The first column of the first row as a number; nullopt when it cannot be read.
std::optional<qint64> numero(sqlite3 *db, const QString &sql)
{
    Comando c(db, sql);
    if (!c.ok() || sqlite3_step(c.stmt()) != SQLITE_ROW) return std::nullopt;
    // A NULL first column, such as max(rowid) of an empty table, counts as unreadable.
    if (sqlite3_column_type(c.stmt(), 0) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(c.stmt(), 0);
}

// A database file opened for reading only by the engine itself.
class Origem {
public:
    explicit Origem(const QString &arquivo)
    {
        // A failed open can still hand back a handle, so it is closed and nulled; callers test
        // db() for null.
        if (sqlite3_open_v2(QFile::encodeName(arquivo).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~Origem() { sqlite3_close(m_db); }
    Origem(const Origem &) = delete;
    Origem &operator=(const Origem &) = delete;
    sqlite3 *db() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// The columns a table of `db` holds, as it spells them; empty when they cannot be read.
QStringList colunasDe(sqlite3 *db, const QString &tabela)
{
    QStringList r;
    Comando c(db, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    if (!c.ok()) return r;
    const QString t = tabela;
    // SQLITE_TRANSIENT makes the engine copy the text, so the QString need not outlive the bind.
    sqlite3_bind_text16(c.stmt(), 1, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
    while (sqlite3_step(c.stmt()) == SQLITE_ROW)
        r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(c.stmt(), 0)));
    return r;
}

// The tables of the source file (name -> its CREATE statement), as far as its schema can be read.
QList<std::pair<QString, QString>> tabelasDe(sqlite3 *db)
{
    QList<std::pair<QString, QString>> r;
    // The '!' escape keeps the underscore literal, so only the engine's internal sqlite_ tables
    // are skipped.
    Comando c(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite!_%' ESCAPE '!'"));
    if (!c.ok()) return r;
    while (sqlite3_step(c.stmt()) == SQLITE_ROW)
        r.append({QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(c.stmt(), 0))),
                  QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(c.stmt(), 1)))});
    return r;
}

// Groups thousands the Brazilian way, so 1234 becomes "1.234".
QString milhar(qint64 n) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n); }

}  // namespace

QString ProblemaIntegridade(const QString &arquivoBanco)
{
    // An empty result means no problem, so server databases and missing files count as sound here.
    if (bancoNoServidor(arquivoBanco) || !QFileInfo(arquivoBanco).isFile()) return {};
    Origem o(arquivoBanco);
    if (!o.db()) return QStringLiteral("o arquivo não pode ser aberto");
    Comando c(o.db(), QStringLiteral("PRAGMA quick_check(1)"));
    if (!c.ok()) return QString::fromUtf8(sqlite3_errmsg(o.db()));
    const int rc = sqlite3_step(c.stmt());
    if (rc != SQLITE_ROW) return QString::fromUtf8(sqlite3_errmsg(o.db()));
    const QString r = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(c.stmt(), 0)));
    // quick_check(1) stops at the first complaint; a sound file answers "ok".
    return r == QLatin1String("ok") ? QString() : r;
}

QString TextoBancoDanificado(const QString &problema)
{
    return QStringLiteral("O banco de dados está danificado (%1). Parte das declarações pode não ser lida. "
                          "Resgate agora as linhas que ainda podem ser lidas (na abertura do programa, ou com "
                          "\"kova resgatar\"): elas passam para um banco novo e o arquivo danificado é guardado à parte.")
        .arg(problema);
}

ResgateTabela LeLinhasLegiveis(sqlite3 *origem, const QString &tabela, const QStringList &colunas,
                               const std::function<bool(sqlite3_stmt *)> &linha)
{
    ResgateTabela r;
    r.tabela = tabela;
    const QString t = aspas(tabela);
    // Both figures are read before the walk; either may be nullopt when damage hides it, and the
    // loss count at the end adapts to that.
    const std::optional<qint64> total = numero(origem, QStringLiteral("SELECT count(*) FROM ") + t);
    const std::optional<qint64> maior = numero(origem, QStringLiteral("SELECT max(rowid) FROM ") + t);
    QStringList lista;
    for (const QString &c : colunas) lista << aspas(c);
    // The rowid lower bound lets the reading restart from any place after a failure.
    Comando le(origem, QStringLiteral("SELECT rowid, ") + lista.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + t
                           + QStringLiteral(" WHERE rowid >= ?1 ORDER BY rowid"));
    // Used only to find where reading can resume after a failed step.
    Comando sonda(origem, QStringLiteral("SELECT rowid FROM ") + t + QStringLiteral(" WHERE rowid >= ?1 ORDER BY rowid LIMIT 1"));
    if (!le.ok() || !sonda.ok()) {
        // When the statements cannot even be prepared, every counted row is reported lost, or -1
        // when the count is unknown.
        r.perdidas = total.value_or(-1);
        return r;
    }
    qint64 recusadas = 0;
    bool falhou = false;
    qint64 proximo = 0;   // rows of the program's tables number from 1
    // Past the last row the file names, a damaged page is searched for this far before giving up.
    const qint64 limite = maior ? *maior : std::numeric_limits<qint64>::max();
    for (;;) {
        sqlite3_reset(le.stmt());
        sqlite3_bind_int64(le.stmt(), 1, proximo);
        const qint64 inicio = proximo;
        qint64 lidas = 0;
        int rc;
        while ((rc = sqlite3_step(le.stmt())) == SQLITE_ROW) {
            const qint64 id = sqlite3_column_int64(le.stmt(), 0);
            if (linha(le.stmt())) ++r.salvas;
            else ++recusadas;
            ++lidas;
            proximo = id + 1;
            // This stops id + 1 from overflowing at the largest possible rowid.
            if (id == std::numeric_limits<qint64>::max()) break;
        }
        // SQLITE_ROW reaches this point only through the break above; either code ends the walk
        // normally.
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) break;
        falhou = true;
        // The row at `proximo` (or the page holding it) cannot be read: the next
        // row whose place can be found starts the reading again. A row that is
        // found but cannot be read twice over is passed.
        qint64 k = lidas == 0 ? inicio + 1 : proximo;
        bool achou = false;
        // With max(rowid) known, probing stops there; without it, at most a million places past k
        // are tried.
        const qint64 teto = maior ? limite : k + 1'000'000;
        for (; k <= teto; ++k) {
            sqlite3_reset(sonda.stmt());
            sqlite3_bind_int64(sonda.stmt(), 1, k);
            const int s = sqlite3_step(sonda.stmt());
            if (s == SQLITE_ROW) {
                proximo = sqlite3_column_int64(sonda.stmt(), 0);
                achou = true;
                break;
            }
            // Any other result means this place is unreadable too, so the next k is tried.
            if (s == SQLITE_DONE) break;   // no row after this place
        }
        if (!achou) break;
    }
    sqlite3_reset(le.stmt());
    sqlite3_reset(sonda.stmt());
    // The lost rows are those the walk never reached plus those the callback refused. For example,
    // total 100, salvas 90 and recusadas 3 give max(0, 7) + 3 = 10.
    if (total) r.perdidas = std::max<qint64>(0, *total - r.salvas - recusadas) + recusadas;
    else r.perdidas = falhou ? -1 : recusadas;
    // A walk that skipped a region but counts no loss still reports -1, so it is not shown as
    // complete.
    if (falhou && r.perdidas == 0) r.perdidas = -1;
    return r;
}

namespace {

// Copies the readable rows of `tabela` (its catalogue's columns that the source holds) into `destino`.
ResgateTabela copiaLegivel(sqlite3 *origem, sqlite3 *destino, const QString &tabela, const QStringList &colunasAlvo)
{
    ResgateTabela r;
    r.tabela = tabela;
    QStringList colunas;
    QString naOrigem;
    for (const auto &[nome, sql] : tabelasDe(origem))
        if (nome.compare(tabela, Qt::CaseInsensitive) == 0) naOrigem = nome;
    if (!naOrigem.isEmpty()) {
        QSet<QString> presentes;
        for (const QString &c : colunasDe(origem, naOrigem)) presentes.insert(c.toLower());
        for (const QString &c : colunasAlvo)
            if (presentes.contains(c.toLower())) colunas << c;
    }
    if (colunas.isEmpty()) {
        // When the table is absent or shares no column, nothing is copied and the loss is unknown.
        r.perdidas = -1;
        return r;
    }
    QStringList marcas, lista;
    for (int i = 0; i < colunas.size(); ++i) {
        marcas << QStringLiteral("?%1").arg(i + 1);
        lista << aspas(colunas[i]);
    }
    Comando insere(destino, QStringLiteral("INSERT INTO main.") + aspas(tabela) + QStringLiteral(" (") + lista.join(QStringLiteral(", "))
                                + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'));
    if (!insere.ok()) throw ErroBanco({{sqlite3_errcode(destino), QString::fromUtf8(sqlite3_errmsg(destino))}}, tabela);
    r = LeLinhasLegiveis(origem, naOrigem, colunas, [&](sqlite3_stmt *linha) {
        sqlite3_reset(insere.stmt());
        // The bind reads i + 1 because column 0 of the reading statement is the rowid.
        for (int i = 0; i < colunas.size(); ++i) sqlite3_bind_value(insere.stmt(), i + 1, sqlite3_column_value(linha, i + 1));
        const int rc = sqlite3_step(insere.stmt());
        // Faults of the destination itself abort the whole salvage. Any other failure, such as a
        // constraint, refuses only that row, which is then counted as lost.
        if (rc == SQLITE_FULL || rc == SQLITE_IOERR || rc == SQLITE_READONLY)
            throw ErroBanco({{rc, QString::fromUtf8(sqlite3_errmsg(destino))}}, tabela);
        return rc == SQLITE_DONE;
    });
    // LeLinhasLegiveis names the result with the source's spelling, so the catalogue name is put
    // back.
    r.tabela = tabela;
    sqlite3_reset(insere.stmt());
    return r;
}

}  // namespace

QStringList CopiaLegivelDeclaracao(const QString &arquivoBanco, const QString &pasta, QList<ResgateTabela> &perdas)
{
    Origem origem(arquivoBanco);
    QStringList arquivos;
    for (const ArquivoTabela &a : arquivosDeclaracao()) {
        const Tabela *t = tabelaPorNome(QLatin1String(a.tabela));
        const QString destino = QDir(pasta).filePath(QLatin1String(a.arquivo));
        // A file left from an earlier backup is removed, so the table is created afresh.
        QFile::remove(destino);
        const QString conexao = QStringLiteral("kova-copia-legivel");
        {
            QSqlDatabase db = abreConexaoArquivo(conexao, destino);
            const auto fecha = qScopeGuard([&] { db.close(); });
            Transacao tr(db);
            executa(db, sqlCriaTabela(*t));
            ResgateTabela r;
            if (origem.db()) r = copiaLegivel(origem.db(), ConexaoSqlite(db), QLatin1String(t->nome), t->nomesCampos());
            else r = ResgateTabela{QLatin1String(t->nome), 0, -1, false};
            for (const Indice &i : indicesRequeridos())
                if (i.tabela().compare(QLatin1String(t->nome), Qt::CaseInsensitive) == 0)
                    QSqlQuery(db).exec(sqlCriaIndice(i, QLatin1String(t->nome)));
            tr.commit();
            perdas << r;
        }
        // This runs only after the block has closed and released the connection's handle.
        QSqlDatabase::removeDatabase(conexao);
        arquivos << destino;
    }
    return arquivos;
}

ResultadoResgate ResgataBanco(const QString &arquivoBanco, Progresso &p)
{
    ResultadoResgate res;
    res.problema = ProblemaIntegridade(arquivoBanco);
    // A sound file returns with danificado false and nothing touched.
    if (res.problema.isEmpty()) return res;
    res.danificado = true;

    // The process id keeps the temporary file from colliding with another process's salvage.
    const QString novo = arquivoBanco + QStringLiteral(".resgate-") + QString::number(QCoreApplication::applicationPid());
    // The guard removes the temporary file and its side files on every exit. After the final
    // rename, the file no longer exists under this name.
    const auto apagaNovo = qScopeGuard([&] {
        for (const QString &s : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(novo + s);
    });
    // Leftovers of an earlier attempt with the same name are removed before the file is opened.
    for (const QString &s : {QString(), QStringLiteral("-journal")}) QFile::remove(novo + s);

    const QString conexao = QStringLiteral("kova-resgate");
    {
        // A new database as a first installation builds it.
        QSqlDatabase db = abreConexaoArquivo(conexao, novo);
        const auto fecha = qScopeGuard([&] { db.close(); });
        {
            Transacao tr(db);
            CriaEsquema(db);
            tr.commit();
        }
        // The shipped reference data is loaded first, so each reference table has rows to fall
        // back on.
        CarregaReferencias(db, PastaReferenciasEmbutidas());
        sqlite3 *destino = ConexaoSqlite(db);
        if (!destino) throw ErroDataBase(QStringLiteral("Resgate sem acesso ao banco novo."));

        Origem origem(arquivoBanco);
        const QList<std::pair<QString, QString>> daOrigem = origem.db() ? tabelasDe(origem.db()) : QList<std::pair<QString, QString>>{};

        // The program's own tables, then any other table the file held (not the work tables).
        struct Alvo {
            QString tabela;
            QStringList colunas;
            bool declaracao;
        };
        QList<Alvo> alvos;
        for (const Tabela &t : catalogoTabelas())
            if (t.grupo != Tabela::Trabalho) alvos.append({QLatin1String(t.nome), t.nomesCampos(), t.grupo == Tabela::Declaracao});
        alvos.append({QStringLiteral("KovaVersao"), {QStringLiteral("Versao")}, false});
        QSet<QString> conhecidas;
        for (const Alvo &a : alvos) conhecidas.insert(a.tabela.toLower());
        QList<std::pair<QString, QString>> outras;
        for (const auto &[nome, sql] : daOrigem)
            if (!conhecidas.contains(nome.toLower()) && !ehTabelaTrabalho(nome) && !sql.isEmpty()) outras.append({nome, sql});

        p.inicio(QStringLiteral("Resgatando dados."), alvos.size() + outras.size());
        qint64 passo = 0;
        Transacao tr(db);
        // Each table gets its own savepoint inside the outer transaction. A reference table
        // (neither declaration nor newly created) is emptied so the source rows replace the
        // shipped ones. If any of its rows were lost, the rollback to the savepoint restores the
        // shipped rows.
        const auto copia = [&](const QString &tabela, const QStringList &colunasAlvo, bool declaracao, bool criada) {
            const bool referencia = !declaracao && !criada;
            executa(db, QStringLiteral("SAVEPOINT tabela"));
            if (referencia) executa(db, QStringLiteral("DELETE FROM main.") + aspas(tabela));
            ResgateTabela r = origem.db() ? copiaLegivel(origem.db(), destino, tabela, colunasAlvo)
                                          : ResgateTabela{tabela, 0, -1, false};
            if (referencia && r.perdidas != 0) {
                // A reference table read only in part: the shipped one serves instead.
                executa(db, QStringLiteral("ROLLBACK TO tabela"));
                r = ResgateTabela{tabela, 0, 0, true};
            }
            executa(db, QStringLiteral("RELEASE tabela"));
            res.tabelas << r;
        };
        for (const Alvo &a : alvos) {
            copia(a.tabela, a.colunas, a.declaracao, false);
            p.passo(++passo);
        }
        for (const auto &[nome, sql] : outras) {
            // A table of a later release: created as the file defined it, with its indexes.
            QSqlQuery cria(db);
            // When the CREATE fails, the table is passed over and only the progress step advances.
            if (cria.exec(sql)) {
                // It is passed as a declaration so it is never emptied or replaced like a
                // reference table.
                copia(nome, colunasDe(origem.db(), nome), true, true);
                Comando indices(origem.db(), QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL"));
                if (indices.ok()) {
                    sqlite3_bind_text16(indices.stmt(), 1, nome.utf16(), int(nome.size() * 2), SQLITE_TRANSIENT);
                    while (sqlite3_step(indices.stmt()) == SQLITE_ROW)
                        QSqlQuery(db).exec(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(indices.stmt(), 0))));
                }
            }
            p.passo(++passo);
        }
        tr.commit();
        p.fim();
    }
    QSqlDatabase::removeDatabase(conexao);
    // A new file that fails the check is not swapped in; the exception lets the guard delete it.
    if (const QString ainda = ProblemaIntegridade(novo); !ainda.isEmpty())
        throw ErroDataBase(QStringLiteral("O banco resgatado não passou na verificação: ") + ainda);

    // The damaged file (and its journal) kept aside; the new one takes its place.
    res.guardado = arquivoBanco + QStringLiteral(".danificado-")
                   + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // If the damaged file cannot be moved, it stays in place and the new file is discarded.
    if (!QFile::rename(arquivoBanco, res.guardado)) throw ErroAmbiente(CausaAmbiente::SemPermissao, arquivoBanco);
    for (const QString &s : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(arquivoBanco + s)) QFile::rename(arquivoBanco + s, res.guardado + s);
    if (!QFile::rename(novo, arquivoBanco)) {
        // The damaged file is moved back, so the database path is not left empty.
        QFile::rename(res.guardado, arquivoBanco);
        throw ErroAmbiente(CausaAmbiente::SemPermissao, arquivoBanco);
    }
    res.feito = true;
    return res;
}

QString TextoResultadoResgate(const ResultadoResgate &r)
{
    if (!r.danificado) return QStringLiteral("O banco de dados está íntegro: não há nada a resgatar.");
    QStringList linhas;
    linhas << QStringLiteral("Resgate do banco de dados danificado (%1).").arg(r.problema);
    qint64 salvas = 0;
    bool perdas = false;
    for (const ResgateTabela &t : r.tabelas) {
        salvas += t.salvas;
        // A reinstalled table is reported first, since its perdidas was reset to 0.
        if (t.reinstalada) {
            linhas << QStringLiteral("%1: ilegível; reinstalada a tabela de referência do programa.").arg(t.tabela);
        } else if (t.perdidas != 0) {
            perdas = true;
            linhas << QStringLiteral("%1: %2 linhas salvas, %3.")
                          .arg(t.tabela, milhar(t.salvas),
                               t.perdidas < 0 ? QStringLiteral("linhas perdidas (não se sabe quantas)")
                                              : milhar(t.perdidas) + QStringLiteral(" perdidas"));
        } else if (t.salvas > 0 && tabelaPorNome(t.tabela) && tabelaPorNome(t.tabela)->grupo == Tabela::Declaracao) {
            linhas << QStringLiteral("%1: %2 linhas salvas, nenhuma perdida.").arg(t.tabela, milhar(t.salvas));
        }
    }
    linhas << (perdas ? QStringLiteral("Total: %1 linhas salvas; confira as declarações das tabelas com perdas.")
                      : QStringLiteral("Total: %1 linhas salvas; nenhuma perdida."))
                  .arg(milhar(salvas));
    // guardado is empty when the salvage stopped before the files were swapped.
    if (!r.guardado.isEmpty())
        linhas << QStringLiteral("O arquivo danificado foi guardado em %1.").arg(QDir::toNativeSeparators(r.guardado));
    return linhas.join(QLatin1Char('\n'));
}

}  // namespace kova
