/*
 * Copies the declaration tables listed in kArquivos out of the program's database into one
 * database file per table, checks a folder of such copies for problems to show the user, and loads
 * a folder back over the tables. Each copy and each replacement has a server form and a local-file
 * form, chosen by bancoNoServidor or ehServidor. Extra connections go through ConexaoPropria, so
 * each one closes and unregisters on every path. Both copy forms read the sources as they stood at
 * one moment, and both replacement forms read and check every file before any row is deleted.
 */
#include "CopiaDeclaracao.h"

#include "BancoDados.h"
#include "ErroBanco.h"
#include "Esquema.h"
#include "InsercaoPreparada.h"
#include "platform/Progresso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <memory>

namespace kova {

namespace {

// Order matters: ProblemasDaCopia takes entry 0 as the establishments and entry 1 as the links,
// and connection and schema names are built from these indexes.
const std::vector<ArquivoTabela> kArquivos = {
    {"BD8Emp", "BD8EMP.DB"},
    {"BD8Vinc", "BD8VINC.DB"},
    {"BD8Resp", "BD8RESP.DB"},
};

// Used with catalogue names and the schema names built here.
QString aspas(const QString &nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }

// A connection of its own on a database file, closed and removed on the way out.
class ConexaoPropria {
public:
    ConexaoPropria(const QString &nome, const QString &arquivo) : m_nome(nome) { m_db = abreConexao(nome, arquivo); }
    // Closes the connection and drops this object's handle before removeDatabase, since Qt warns
    // when a QSqlDatabase still refers to a connection being removed. Callers' copies from db()
    // must be gone first too, which the local `db` variables declared after a ConexaoPropria
    // ensure.
    ~ConexaoPropria()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nome);
    }
    QSqlDatabase db() const { return m_db; }

private:
    QString m_nome;
    QSqlDatabase m_db;
};

// Every kArquivos entry must name a catalogue table; Q_ASSERT checks this only in debug builds.
const Tabela &tabelaDe(const ArquivoTabela &a)
{
    const Tabela *t = tabelaPorNome(QLatin1String(a.tabela));
    Q_ASSERT(t);
    return *t;
}

QString listaCampos(const QStringList &campos)
{
    QStringList r;
    for (const QString &c : campos) r << aspas(c);
    return r.join(QStringLiteral(", "));
}

}  // namespace

const std::vector<ArquivoTabela> &arquivosDeclaracao() { return kArquivos; }

// Streams rows from origem to destino for the given fields, one prepared insert per row, and
// returns how many were copied. Column names go through identificador separately for each side,
// since the two connections may differ in kind. Nulls stay null, catalogue logical fields become
// integer 1 or 0 through QVariant::toBool, and everything else is bound as text, so codes keep
// their leading zeros. A field name outside the catalogue is treated as text.
qint64 CopiaLinhas(QSqlDatabase origem, QSqlDatabase destino, const Tabela &tabela, const QStringList &campos)
{
    QStringList colunasOrigem, colunasDestino;
    for (const QString &c : campos) {
        colunasOrigem << identificador(origem, c);
        colunasDestino << identificador(destino, c);
    }
    std::vector<bool> logicos;
    for (const QString &c : campos) {
        const int k = tabela.indiceCampo(c);
        logicos.push_back(k >= 0 && tabela.campos[size_t(k)].tipo == Campo::Logico);
    }
    // Reads in rowid order so the copy keeps the source's row order.
    QSqlQuery q = executa(origem, QStringLiteral("SELECT ") + colunasOrigem.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                                      + identificador(origem, QLatin1String(tabela.nome)) + QStringLiteral(" ORDER BY rowid"));
    InsercaoPreparada insere(destino, QStringLiteral("INSERT INTO ") + identificador(destino, QLatin1String(tabela.nome))
                                          + QStringLiteral(" (") + colunasDestino.join(QStringLiteral(", "))
                                          + QStringLiteral(") VALUES (")
                                          + QStringList(campos.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                                          + QLatin1Char(')'));
    qint64 n = 0;
    while (q.next()) {
        for (int i = 0; i < campos.size(); ++i) {
            const QVariant v = q.value(i);
            if (v.isNull())
                insere.nulo(i);
            else if (logicos[size_t(i)])
                insere.inteiro(i, v.toBool() ? 1 : 0);
            else
                insere.texto(i, v.toString());
        }
        insere.executa();
        ++n;
    }
    return n;
}

namespace {
// The database file that receives one table of the copy, created anew.
QString arquivoNovoDaTabela(const QString &pasta, const ArquivoTabela &a)
{
    // The old file is removed so the connection opened on this path starts from an empty database;
    // the result of the removal is not checked.
    const QString destino = QDir(pasta).filePath(QLatin1String(a.arquivo));
    QFile::remove(destino);
    return destino;
}

// The indexes the program requires of a table, in the file that receives it.
void criaIndicesDaTabela(QSqlDatabase db, const Tabela &t)
{
    // Index tables are matched to this table ignoring case; the indexes are created after the rows
    // are in, inside the same transaction.
    for (const Indice &i : indicesRequeridos())
        if (i.tabela().compare(QLatin1String(t.nome), Qt::CaseInsensitive) == 0)
            executa(db, sqlCriaIndice(i, QLatin1String(t.nome)));
}

// The server's form of the copy: one REPEATABLE READ transaction reads the
// three tables as they stood at one moment, each into a database file of its own.
QStringList copiaDoServidor(const QString &arquivoBanco, const QString &pasta)
{
    // The guard ends the read-only transaction with ROLLBACK on every exit, including exceptions
    // from a table copy. It is declared after origem, so it runs before that connection closes.
    ConexaoPropria origem(QStringLiteral("kova-copia-origem"), arquivoBanco);
    executa(origem.db(), QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    const auto encerra = qScopeGuard([&] { QSqlQuery(origem.db()).exec(QStringLiteral("ROLLBACK")); });
    QStringList arquivos;
    for (const ArquivoTabela &a : kArquivos) {
        const Tabela &t = tabelaDe(a);
        const QString destino = arquivoNovoDaTabela(pasta, a);
        // Each iteration reuses one connection name, which is free again because the previous
        // ConexaoPropria was destroyed at the end of its iteration.
        ConexaoPropria copia(QStringLiteral("kova-copia-tabela"), destino);
        QSqlDatabase db = copia.db();
        Transacao tr(db);
        executa(db, sqlCriaTabela(t));
        CopiaLinhas(origem.db(), db, t, t.nomesCampos());
        criaIndicesDaTabela(db, t);
        tr.commit();
        // A path is listed only after its table's transaction has committed.
        arquivos << destino;
    }
    return arquivos;
}
}  // namespace

// Returns the paths of the files written, in kArquivos order.
QStringList CopiaTabelasDeclaracao(const QString &arquivoBanco, const QString &pasta)
{
    if (bancoNoServidor(arquivoBanco)) return copiaDoServidor(arquivoBanco, pasta);
    const QString instantaneo = QDir(pasta).filePath(QStringLiteral("instantaneo.db"));
    // SQLite's VACUUM INTO needs a target that does not exist or is empty, hence the removal
    // first; the guard removes the snapshot on every exit.
    QFile::remove(instantaneo);
    const auto apaga = qScopeGuard([&] { QFile::remove(instantaneo); });
    {
        // One read of the whole database: the three tables as they stood at one moment.
        ConexaoPropria origem(QStringLiteral("kova-copia-origem"), arquivoBanco);
        executa(origem.db(), QStringLiteral("VACUUM main INTO ?"), {instantaneo});
    }
    // The source connection is closed by now, and every table is read from the snapshot rather
    // than from the live database.
    QStringList arquivos;
    for (const ArquivoTabela &a : kArquivos) {
        const Tabela &t = tabelaDe(a);
        const QString destino = arquivoNovoDaTabela(pasta, a);
        ConexaoPropria copia(QStringLiteral("kova-copia-tabela"), destino);
        QSqlDatabase db = copia.db();
        // Attached before the transaction starts and detached only after it commits.
        executa(db, QStringLiteral("ATTACH DATABASE ? AS instantaneo"), {instantaneo});
        {
            Transacao tr(db);
            executa(db, sqlCriaTabela(t));
            const QString campos = listaCampos(t.nomesCampos());
            // The same catalogue field list is used on both sides, so the columns line up by name
            // and order.
            executa(db, QStringLiteral("INSERT INTO main.") + aspas(QLatin1String(t.nome)) + QStringLiteral(" (") + campos
                            + QStringLiteral(") SELECT ") + campos + QStringLiteral(" FROM instantaneo.")
                            + aspas(QLatin1String(t.nome)));
            criaIndicesDaTabela(db, t);
            tr.commit();
        }
        executa(db, QStringLiteral("DETACH DATABASE instantaneo"));
        arquivos << destino;
    }
    return arquivos;
}

namespace {
// The fields of the catalogue that the table of a backup file holds; throws
// when the file is unsound or holds no such table.
QStringList camposNoArquivo(QSqlDatabase arquivo, const QString &esquema, const ArquivoTabela &a)
{
    // Runs quick_check on the given schema first; any answer other than "ok" is reported as a
    // damaged file.
    const Tabela &t = tabelaDe(a);
    if (valorUnico(arquivo, QStringLiteral("PRAGMA ") + esquema + QStringLiteral(".quick_check")).toString()
        != QLatin1String("ok"))
        throw ErroDataBase(QStringLiteral("Arquivo danificado na cópia: ") + QLatin1String(a.arquivo));
    QSqlQuery q = executa(arquivo, QStringLiteral("SELECT name FROM ") + esquema
                                       + QStringLiteral(".sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                          {QLatin1String(t.nome)});
    if (!q.next()) throw ErroDataBase(QStringLiteral("A cópia não contém a tabela ") + QLatin1String(t.nome));
    // Keeps the table name as the file stores it, since the lookup ignored case, so the column
    // query uses the file's own spelling.
    const QString nomeNaCopia = q.value(0).toString();
    // Finishes the sqlite_master statement before the next query on the same connection.
    q.finish();
    QSet<QString> presentes;
    QSqlQuery c = executa(arquivo, QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {nomeNaCopia, esquema});
    while (c.next()) presentes.insert(c.value(0).toString().toLower());
    // Returns catalogue spellings in catalogue order, keeping only the columns the file holds
    // under any letter case.
    QStringList comuns;
    for (const QString &n : t.nomesCampos())
        if (presentes.contains(n.toLower())) comuns << n;
    if (comuns.isEmpty()) throw ErroDataBase(QStringLiteral("A cópia não contém a tabela ") + QLatin1String(t.nome));
    return comuns;
}

// Counts the rows of one query, or -1 when it fails (a table the copy lacks).
qint64 conta(QSqlDatabase db, const QString &sql)
{
    // Callers only act on counts above zero, so a failed query (-1) reports nothing.
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) return -1;
    return q.value(0).toLongLong();
}

// The distinct values of one column found by `sql`, a few of them, quoted for the user.
QString exemplos(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    QStringList r;
    if (q.exec(sql))
        while (q.next() && r.size() < 5) r << QLatin1Char('"') + q.value(0).toString() + QLatin1Char('"');
    return r.join(QStringLiteral(", "));
}

QString vezes(qint64 n, const char *um, const char *varios)
{
    // Example: vezes(1, "valor", "valores") gives "1 valor", and vezes(3, ...) gives "3 valores".
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? um : varios);
}
}  // namespace

// Returns one sentence per problem found in the copy folder, or an empty list when none is found.
// The files are attached to an in-memory database as copia0, copia1 and so on, and the guard
// detaches them on every exit. Missing, unreadable or damaged files are reported and left out of
// the column, year and link checks.
QStringList ProblemasDaCopia(const QString &pasta, int anoBase)
{
    QStringList problemas;
    ConexaoPropria conexao(QStringLiteral("kova-conferencia-copia"), QStringLiteral(":memory:"));
    QSqlDatabase db = conexao.db();
    QStringList anexos;
    const auto desanexa = qScopeGuard([&] {
        for (const QString &s : anexos) QSqlQuery(db).exec(QStringLiteral("DETACH DATABASE ") + s);
    });
    std::vector<bool> legivel(kArquivos.size(), false);
    for (size_t i = 0; i < kArquivos.size(); ++i) {
        const ArquivoTabela &a = kArquivos[i];
        const QString caminho = QDir(pasta).filePath(QLatin1String(a.arquivo));
        const QString esquema = QStringLiteral("copia%1").arg(i);
        if (!QFileInfo(caminho).isFile()) {
            problemas << QStringLiteral("falta o arquivo %1;").arg(QLatin1String(a.arquivo));
            continue;
        }
        QSqlQuery anexa(db);
        anexa.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + esquema);
        anexa.addBindValue(caminho);
        if (!anexa.exec()) {
            problemas << QStringLiteral("o arquivo %1 não é um banco de dados legível;").arg(QLatin1String(a.arquivo));
            continue;
        }
        anexos << esquema;
        try {
            camposNoArquivo(db, esquema, a);
        } catch (const std::exception &) {
            problemas << QStringLiteral("o arquivo %1 está danificado ou não contém a tabela %2;")
                             .arg(QLatin1String(a.arquivo), QLatin1String(a.tabela));
            continue;
        }
        legivel[i] = true;
    }
    const QString ano = QString::number(anoBase);
    const auto tabelaDoArquivo = [](size_t i) {
        return QStringLiteral("copia%1.\"%2\"").arg(i).arg(QLatin1String(kArquivos[i].tabela));
    };
    for (size_t i = 0; i < kArquivos.size(); ++i) {
        if (!legivel[i]) continue;
        const Tabela &t = tabelaDe(kArquivos[i]);
        const QString tabela = tabelaDoArquivo(i);
        const QString nome = QLatin1String(t.nome);
        QSet<QString> presentes;
        QSqlQuery c(db);
        // Lists the columns present in that attached file, lower-cased so they compare with the
        // catalogue regardless of case.
        c.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1', 'copia%2')").arg(nome).arg(i));
        while (c.next()) presentes.insert(c.value(0).toString().toLower());
        for (const Campo &campo : t.campos) {
            const QString n = QLatin1String(campo.nome);
            if (!presentes.contains(n.toLower())) continue;
            const QString col = aspas(n);
            if (campo.tipo == Campo::Logico) {
                // Logical columns may only hold 0, 1 or null.
                const qint64 k = conta(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NOT NULL AND %2 NOT IN (0, 1)")
                                               .arg(tabela, col));
                if (k > 0)
                    problemas << QStringLiteral("%1: a coluna %2 tem %3 em vez de 0 ou 1;")
                                     .arg(nome, n, vezes(k, "valor", "valores"));
                continue;
            }
            // A typeof other than text or null means the value was stored as a number or blob; a
            // code such as "0012" stored as an integer reads back as 12.
            const qint64 tipo = conta(db, QStringLiteral("SELECT count(*) FROM %1 WHERE typeof(%2) NOT IN ('text', 'null')")
                                              .arg(tabela, col));
            if (tipo > 0)
                problemas << QStringLiteral("%1: a coluna %2 guarda %3 que não são texto (zeros à esquerda perdidos);")
                                 .arg(nome, n, vezes(tipo, "valor", "valores"));
            // The length limit is the catalogue field's tamanho.
            const qint64 longos = conta(db, QStringLiteral("SELECT count(*) FROM %1 WHERE length(%2) > %3")
                                                .arg(tabela, col).arg(campo.tamanho));
            if (longos > 0)
                problemas << QStringLiteral("%1: a coluna %2 tem %3 com mais de %4 caracteres;")
                                 .arg(nome, n, vezes(longos, "valor", "valores")).arg(campo.tamanho);
        }
    }
    // Rows of another base year, and links whose establishment the copy does not hold.
    const auto anoAlheio = [&](size_t i, const char *um, const char *varios) {
        if (!legivel[i]) return;
        const QString tabela = tabelaDoArquivo(i);
        // AnBase is compared as text, so both integer and text storage match the base year. A null
        // AnBase also counts as another year and appears as empty quotes among the examples.
        const QString filtro = QStringLiteral(" FROM %1 WHERE \"AnBase\" IS NULL OR CAST(\"AnBase\" AS TEXT) <> '%2'").arg(tabela, ano);
        const qint64 k = conta(db, QStringLiteral("SELECT count(*)") + filtro);
        if (k > 0)
            problemas << QStringLiteral("%1 de outro ano-base que não %2 (%3);")
                             .arg(vezes(k, um, varios), ano,
                                  exemplos(db, QStringLiteral("SELECT DISTINCT coalesce(CAST(\"AnBase\" AS TEXT), '')") + filtro));
    };
    anoAlheio(0, "estabelecimento", "estabelecimentos");
    anoAlheio(1, "vínculo", "vínculos");
    if (legivel[0] && legivel[1]) {
        // A link is an orphan when no establishment row has the same AnBase,
        // CoCgcCeiEstabelecimento and NuPrefixoEstabelecimento, all compared as text.
        const qint64 orfaos = conta(
            db, QStringLiteral("SELECT count(*) FROM %1 v WHERE NOT EXISTS (SELECT 1 FROM %2 e WHERE "
                               "CAST(e.\"AnBase\" AS TEXT) = CAST(v.\"AnBase\" AS TEXT) AND "
                               "CAST(e.\"CoCgcCeiEstabelecimento\" AS TEXT) = CAST(v.\"CoCgcCeiEstabelecimento\" AS TEXT) AND "
                               "CAST(e.\"NuPrefixoEstabelecimento\" AS TEXT) = CAST(v.\"NuPrefixoEstabelecimento\" AS TEXT))")
                    .arg(tabelaDoArquivo(1), tabelaDoArquivo(0)));
        if (orfaos > 0)
            problemas << QStringLiteral("%1 cujo estabelecimento não está na cópia;").arg(vezes(orfaos, "vínculo", "vínculos"));
    }
    // Each problem ends in ';', and the last one's ';' becomes '.', so the list reads as one
    // sentence when joined.
    if (!problemas.isEmpty()) problemas.last().chop(1), problemas.last() += QLatin1Char('.');
    return problemas;
}

namespace {
// The server's form: each file is read through a connection of its own.
bool substituiNoServidor(QSqlDatabase db, const QString &pasta, Progresso &p)
{
    // All files are opened and their columns read before the transaction starts, so a missing
    // table or damaged file throws before any row is deleted.
    std::vector<std::unique_ptr<ConexaoPropria>> arquivos;
    std::vector<QStringList> campos;
    for (size_t i = 0; i < kArquivos.size(); ++i) {
        // Connection names carry the index so that all the connections can be open together.
        arquivos.push_back(std::make_unique<ConexaoPropria>(QStringLiteral("kova-restauracao-%1").arg(i),
                                                            QDir(pasta).filePath(QLatin1String(kArquivos[i].arquivo))));
        campos.push_back(camposNoArquivo(arquivos.back()->db(), QStringLiteral("main"), kArquivos[i]));
    }
    p.inicio(QString(), qint64(kArquivos.size()));
    Transacao tr(db);
    for (size_t i = 0; i < kArquivos.size(); ++i) {
        const Tabela &t = tabelaDe(kArquivos[i]);
        executa(db, QStringLiteral("DELETE FROM ") + identificador(db, QLatin1String(t.nome)));
        CopiaLinhas(arquivos[i]->db(), db, t, campos[i]);
        // Progress counts tables, not rows. An interruption returns false after the current table
        // without reaching commit.
        p.passo(qint64(i) + 1);
        if (p.interromper()) return false;
    }
    tr.commit();
    p.fim();
    return true;
}
}  // namespace

// Returns true when the tables were replaced and committed, and false when the user interrupted.
// Every file must exist before anything starts, or ErroDataBase is thrown.
bool SubstituiTabelasDeclaracao(QSqlDatabase db, const QString &pasta, Progresso &p)
{
    for (const ArquivoTabela &a : kArquivos)
        if (!QFileInfo(QDir(pasta).filePath(QLatin1String(a.arquivo))).isFile())
            throw ErroDataBase(QStringLiteral("A cópia não contém o arquivo ") + QLatin1String(a.arquivo));
    if (ehServidor(db)) return substituiNoServidor(db, pasta, p);

    // Each file is attached under a schema name of ours ("copia0"...); detached on every path.
    QStringList anexos;
    // Declared before the Transacao below, so the detaches run only after that object has been
    // destroyed.
    const auto desanexa = qScopeGuard([&] {
        for (const QString &s : anexos) QSqlQuery(db).exec(QStringLiteral("DETACH DATABASE ") + s);
    });
    for (size_t i = 0; i < kArquivos.size(); ++i) {
        const QString esquema = QStringLiteral("copia%1").arg(i);
        executa(db, QStringLiteral("ATTACH DATABASE ? AS ") + esquema,
                {QDir(pasta).filePath(QLatin1String(kArquivos[i].arquivo))});
        anexos << esquema;
    }

    // Columns taken from each file: those of the catalogue that it holds, in a table (not a view) of the right name.
    std::vector<QStringList> campos;
    // camposNoArquivo also throws for a damaged file or a missing table, still before the
    // transaction starts.
    for (size_t i = 0; i < kArquivos.size(); ++i) campos.push_back(camposNoArquivo(db, anexos[int(i)], kArquivos[i]));

    p.inicio(QString(), qint64(kArquivos.size()));
    Transacao tr(db);
    for (size_t i = 0; i < kArquivos.size(); ++i) {
        const QString tabela = aspas(QLatin1String(kArquivos[i].tabela));
        const QString lista = listaCampos(campos[i]);
        // Only the columns the file holds are inserted; catalogue columns absent from the file
        // take the table's default values in the new rows.
        executa(db, QStringLiteral("DELETE FROM main.") + tabela);
        executa(db, QStringLiteral("INSERT INTO main.") + tabela + QStringLiteral(" (") + lista + QStringLiteral(") SELECT ")
                        + lista + QStringLiteral(" FROM ") + anexos[int(i)] + QLatin1Char('.') + tabela);
        p.passo(qint64(i) + 1);
        if (p.interromper()) return false;
    }
    tr.commit();
    p.fim();
    return true;
}

}  // namespace kova
