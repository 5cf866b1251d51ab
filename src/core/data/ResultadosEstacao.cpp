/*
 * Publishes a run's result tables into an SQLite file of the desk and opens that file again for
 * readers. PublicaResultado builds a temporary file named with this pid in two passes, empty
 * tables first and rows second, then renames it over the desk's file. The rows are copied by
 * ATTACH and INSERT ... SELECT when possible, else row by row. chaveEstacao turns host and user
 * into that file's name. LeituraResultado reads from the caller's connection when it has the
 * table, else from the published file on a private read-only connection that it removes when
 * destroyed.
 */
#include "ResultadosEstacao.h"

#include "BancoDados.h"
#include "CursorLeitura.h"
#include "ErroBanco.h"
#include "Esquema.h"
#include "InsercaoPreparada.h"
#include "Servidor.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <unistd.h>

namespace kova {

namespace {

// The part of the desk's file name for each kind; "" only for a value outside the enum.
const char *sufixo(Resultado r)
{
    switch (r) {
    case Resultado::Ocorrencias: return "ocorrencias";
    case Resultado::ErrosEstrutura: return "estrutura";
    case Resultado::Importacao: return "importacao";
    case Resultado::Protocolo: return "protocolo";
    }
    return "";
}

QString pastaResultados() { return PastaDados() + QStringLiteral("/resultados"); }

// The desk as a file name: "maquina (usuario)" -> "maquina_usuario".
QString chaveEstacao()
{
    // Keeps ASCII letters and digits, '.' and '-', and turns each run of other characters (spaces,
    // brackets, non-ASCII letters) into one '_', dropping trailing ones. "pc-7 (op)" gives
    // "pc-7_op"; a text with nothing kept gives "estacao".
    QString r;
    for (const QChar c : identificacaoEstacao()) {
        if (c.isLetterOrNumber() && c.unicode() < 128) r += c;
        else if (c == u'.' || c == u'-') r += c;
        else if (!r.endsWith(u'_')) r += u'_';
    }
    while (r.endsWith(u'_')) r.chop(1);
    return r.isEmpty() ? QStringLiteral("estacao") : r;
}

QString nomeConexaoUnico(const char *uso)
{
    // One atomic counter serves every call in the process, so two connections alive at once, such
    // as two LeituraResultado, never share a name.
    static QAtomicInteger<quint64> contador;
    return QStringLiteral("resultado-%1-%2-%3").arg(QLatin1String(uso)).arg(qint64(getpid())).arg(++contador);
}

// Files a process of this desk began and never renamed (it was killed): they go
// when their process is no more.
void removeRestos(const QString &final)
{
    const QFileInfo fi(final);
    QDir pasta = fi.dir();
    // Temporaries are "<final>.<pid>.tmp": for "pc-7_op.protocolo.db.4321.tmp" the pid read is
    // 4321.
    for (const QString &nome : pasta.entryList({fi.fileName() + QStringLiteral(".*.tmp")}, QDir::Files)) {
        const QString pid = nome.mid(fi.fileName().size() + 1).section(u'.', 0, 0);
        bool ok = false;
        const qint64 n = pid.toLongLong(&ok);
        // A file is kept only when its pid names another process that still exists. kill with
        // signal 0 tests this, and any error but ESRCH (EPERM for another user's process) counts
        // as alive. Names without a valid pid, and this process's own, are removed.
        if (ok && n > 0 && n != getpid() && (::kill(pid_t(n), 0) == 0 || errno != ESRCH)) continue;
        pasta.remove(nome);
    }
}

// Copies the rows of `tabela` from `origem` (in the order they came in) into
// the same table of `destino`, which must exist.
void copiaLinhas(QSqlDatabase origem, QSqlDatabase destino, const Tabela &t)
{
    // Columns are named in both statements, so the two tables' column order need not match; one
    // prepared INSERT runs per source row.
    const QStringList campos = t.nomesCampos();
    CursorLeitura leitura(origem, QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                                      + identificador(origem, QLatin1String(t.nome)) + QStringLiteral(" ORDER BY rowid"));
    leitura.executa();
    QStringList marcas;
    for (qsizetype i = 0; i < campos.size(); ++i) marcas << QStringLiteral("?");
    InsercaoPreparada insere(destino, QStringLiteral("INSERT INTO \"") + QLatin1String(t.nome) + QStringLiteral("\" (")
                                          + campos.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                                          + marcas.join(QStringLiteral(", ")) + u')');
    QString valor;
    while (leitura.proxima()) {
        for (int i = 0; i < int(campos.size()); ++i) {
            leitura.texto(i, valor);
            insere.texto(i, valor);
        }
        insere.executa();
    }
}

// The same copy by the database itself when the rows are in a database file
// (this process's own tables): `arquivo` attached to the connection, one
// INSERT ... SELECT a table. False when it cannot be attached (a server, a
// transaction open on the connection): nothing was copied then.
bool copiaAnexando(QSqlDatabase origem, const QString &arquivo, const QList<const Tabela *> &tabelas)
{
    // Only SQLite can attach the file; for any other driver the caller falls back to the
    // row-by-row copy.
    if (origem.driverName() != u"QSQLITE") return false;
    {
        QSqlQuery anexa(origem);
        anexa.prepare(QStringLiteral("ATTACH DATABASE ? AS kova_resultado"));
        anexa.addBindValue(arquivo);
        if (!anexa.exec()) return false;
    }
    try {
        // A file nobody reads before it is complete: no journal.
        executa(origem, QStringLiteral("PRAGMA kova_resultado.journal_mode = OFF"));
        executa(origem, QStringLiteral("PRAGMA kova_resultado.synchronous = OFF"));
        executa(origem, QStringLiteral("BEGIN"));
        for (const Tabela *t : tabelas) {
            const QString campos = t->nomesCampos().join(QStringLiteral(", "));
            // The tables were already created in the attached file by the first pass of
            // PublicaResultado; here only rows move, in one transaction.
            executa(origem, QStringLiteral("INSERT INTO kova_resultado.") + identificador(origem, QLatin1String(t->nome))
                                + QStringLiteral(" (") + campos + QStringLiteral(") SELECT ") + campos
                                + QStringLiteral(" FROM ") + identificador(origem, QLatin1String(t->nome))
                                + QStringLiteral(" ORDER BY rowid"));
        }
        executa(origem, QStringLiteral("COMMIT"));
    } catch (...) {
        // Rollback and detach are not checked, so the error rethrown is the original one.
        QSqlQuery(origem).exec(QStringLiteral("ROLLBACK"));
        QSqlQuery(origem).exec(QStringLiteral("DETACH DATABASE kova_resultado"));
        throw;
    }
    executa(origem, QStringLiteral("DETACH DATABASE kova_resultado"));
    return true;
}

}  // namespace

QStringList TabelasResultado(Resultado r)
{
    switch (r) {
    case Resultado::Ocorrencias: return {QStringLiteral("Te8ErrWa")};
    case Resultado::ErrosEstrutura: return {QStringLiteral("Te8stru")};
    case Resultado::Importacao: return {QStringLiteral("TE8Imp")};
    case Resultado::Protocolo: return {QStringLiteral("te8ProID"), QStringLiteral("te8ProES")};
    }
    return {};
}

bool ResultadoDaTabela(const QString &tabela, Resultado &r)
{
    for (Resultado k : {Resultado::Ocorrencias, Resultado::ErrosEstrutura, Resultado::Importacao, Resultado::Protocolo})
        if (TabelasResultado(k).contains(tabela, Qt::CaseInsensitive)) {
            r = k;
            return true;
        }
    return false;
}

QString ArquivoResultado(Resultado r)
{
    return pastaResultados() + u'/' + chaveEstacao() + u'.' + QLatin1String(sufixo(r)) + QStringLiteral(".db");
}

void PublicaResultado(QSqlDatabase db, Resultado r)
{
    const QString final = ArquivoResultado(r);
    // The pid in the name keeps concurrent writers of the same kind on separate files and lets
    // removeRestos tell whose a leftover is.
    const QString temporario = final + QStringLiteral(".%1.tmp").arg(qint64(getpid()));
    try {
        QList<const Tabela *> tabelas;
        for (const QString &nome : TabelasResultado(r))
            if (existeTabela(db, nome)) tabelas << tabelaPorNome(nome);
        // No table of the kind on this connection: the desk's previous file is deleted, so readers
        // find no result rather than an old one.
        if (tabelas.isEmpty()) {
            QFile::remove(final);
            return;
        }
        if (!QDir().mkpath(pastaResultados())) throw ErroDataBase(QStringLiteral("pasta ") + pastaResultados());
        removeRestos(final);
        QFile::remove(temporario);
        const QString conexao = nomeConexaoUnico("publica");
        // The tables first; the rows by the database itself when it can, else row by row.
        for (const bool linhas : {false, true}) {
            if (linhas && copiaAnexando(db, temporario, tabelas)) break;
            QSqlDatabase destino = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexao);
            destino.setDatabaseName(temporario);
            if (!destino.open()) throw ErroBanco::de(destino.lastError(), temporario);
            try {
                // A file nobody reads before it is complete: no journal; a kill
                // leaves it under its own name, never in the place of the last one.
                executa(destino, QStringLiteral("PRAGMA journal_mode = OFF"));
                executa(destino, QStringLiteral("PRAGMA synchronous = OFF"));
                executa(destino, QStringLiteral("BEGIN"));
                if (!linhas)
                    for (const QString &nome : TabelasResultado(r))
                        executa(destino, sqlCriaTabela(*tabelaPorNome(nome)));
                else
                    for (const Tabela *t : std::as_const(tabelas)) copiaLinhas(db, destino, *t);
                executa(destino, QStringLiteral("COMMIT"));
            } catch (...) {
                destino.close();
                // The handle is dropped before removeDatabase, which would otherwise find the
                // connection still in use.
                destino = QSqlDatabase();
                QSqlDatabase::removeDatabase(conexao);
                throw;
            }
            destino.close();
            destino = QSqlDatabase();
            QSqlDatabase::removeDatabase(conexao);
        }
        // rename swaps in the complete file in one step, so a reader sees the old result or the
        // new one, never a partial file.
        if (::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(final).constData()) != 0)
            throw ErroDataBase(QStringLiteral("não foi possível gravar ") + final);
    } catch (const std::exception &e) {
        // Any std::exception ends here: the temporary goes, the previous published file stays, and
        // the caller is not told.
        QFile::remove(temporario);
        std::fprintf(stderr, "kova: o resultado não foi guardado para outros processos (%s): %s\n",
                     qUtf8Printable(final), e.what());
    }
}

LeituraResultado::LeituraResultado(QSqlDatabase db, const QString &tabela) : m_db(db)
{
    if (existeTabela(db, tabela)) {
        m_existe = true;
        return;
    }
    Resultado r;
    // An unknown table, a missing file or a failed open leave existe() false and db() the caller's
    // connection.
    if (!ResultadoDaTabela(tabela, r)) return;
    const QString arquivo = ArquivoResultado(r);
    if (!QFile::exists(arquivo)) return;
    m_conexao = nomeConexaoUnico("leitura");
    QSqlDatabase l = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexao);
    l.setDatabaseName(arquivo);
    l.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!l.open()) return;
    m_db = l;
    m_existe = existeTabela(l, tabela);
}

LeituraResultado::~LeituraResultado()
{
    // Only a connection this object added is removed, even when its open failed; m_db is cleared
    // first so no handle remains.
    if (m_conexao.isEmpty()) return;
    m_db = QSqlDatabase();
    QSqlDatabase::database(m_conexao, false).close();
    QSqlDatabase::removeDatabase(m_conexao);
}

}  // namespace kova
