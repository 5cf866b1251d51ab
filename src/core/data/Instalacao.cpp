/*
 * Builds, fills and upgrades the program's database. CriaEsquema creates the tables, indexes and
 * version row; CarregaReferencias fills reference tables from CSV files, one table per file;
 * InstalaSeNecessario builds a complete first database in a temporary folder and renames it into
 * place. VersaoEsquema reads the stored version, and AtualizaEsquema uses it to run the upgrade
 * steps of AtualizaEsquemaNaTransacao. Schema creation and the reference loads each run in their
 * own transaction, and referenciasAlteradas is called only after a commit that changed reference
 * rows.
 */
#include "Instalacao.h"

#include "AreaTrabalho.h"
#include "BancoDados.h"
#include "ConversaoReferencias.h"
#include "Csv.h"
#include "ErroBanco.h"
#include "Esquema.h"
#include "FalhaAmbiente.h"
#include "entry/TravaEstabelecimento.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QTemporaryDir>

namespace kova {

void CriaEsquema(QSqlDatabase db)
{
    const Dialeto d = dialeto(db);
    // Tables of the Trabalho group are left out here; every other group is created with its
    // indexes in the connection's dialect.
    for (const Tabela &t : catalogoTabelas())
        if (t.grupo != Tabela::Trabalho) executa(db, sqlCriaTabela(t, {}, d));
    for (const Indice &i : indicesRequeridos()) executa(db, sqlCriaIndice(i, {}, d));
    // The lock table is created only when the connection is to a server.
    if (ehServidor(db)) executa(db, sqlCriaTabelaTravas());
    // The version row is written last, holding kVersaoEsquema, so a freshly created schema never
    // goes through AtualizaEsquema's upgrade steps.
    executa(db, QStringLiteral("CREATE TABLE KovaVersao (Versao INTEGER NOT NULL)"));
    executa(db, QStringLiteral("INSERT INTO KovaVersao (Versao) VALUES (?)"), {kVersaoEsquema});
}

QString PastaReferenciasEmbutidas() { return QStringLiteral(":/referencias"); }

namespace {

QVariant valorCampo(const Campo &c, const QString &texto)
{
    // Logical fields: blank (after trimming) gives NULL, and "1", "true" or "s" in any case give
    // 1; anything else gives 0, e.g. " S " gives 1 and "n" gives 0. Other fields keep the CSV text
    // unchanged.
    if (c.tipo == Campo::Logico) {
        const QString t = texto.trimmed().toLower();
        if (t.isEmpty()) return QVariant();
        return (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("s")) ? 1 : 0;
    }
    return texto;
}

qint64 carregaArquivo(QSqlDatabase db, const Tabela &t, const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) throw ErroDataBase(QStringLiteral("Não foi possível ler ") + arquivo);
    LeitorCsv csv(&f);
    QStringList cabecalho;
    // A file without even a header loads nothing and leaves the table's rows as they were.
    if (!csv.proxima(cabecalho)) return 0;
    std::vector<std::pair<int, const Campo *>> colunas;   // csv column -> field
    QStringList nomes;
    // Headers are matched after trimming; columns naming no field are skipped, and `colunas` keeps
    // the CSV position of each known one so that bind index i follows the INSERT's i-th column.
    for (int i = 0; i < cabecalho.size(); ++i) {
        const int k = t.indiceCampo(cabecalho[i].trimmed());
        if (k < 0) continue;
        colunas.emplace_back(i, &t.campos[size_t(k)]);
        nomes << identificador(db, QLatin1String(t.campos[size_t(k)].nome));
    }
    // Only when at least one column is known are the old rows deleted; otherwise the table is left
    // untouched and 0 returned.
    if (colunas.empty()) return 0;
    executa(db, QStringLiteral("DELETE FROM ") + identificador(db, QLatin1String(t.nome)));
    QSqlQuery q(db);
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(identificador(db, QLatin1String(t.nome)), nomes.join(QLatin1Char(',')),
                                 QStringList(nomes.size(), QStringLiteral("?")).join(QLatin1Char(',')));
    if (!q.prepare(sql)) throw ErroBanco::de(q.lastError(), sql);
    qint64 n = 0;
    QStringList linha;
    while (csv.proxima(linha)) {
        for (size_t i = 0; i < colunas.size(); ++i) {
            const int col = colunas[i].first;
            // A line shorter than the header binds a null QString for the missing columns.
            q.bindValue(int(i), valorCampo(*colunas[i].second, col < linha.size() ? linha[col] : QString()));
        }
        if (!q.exec())
            throw ErroBanco::de(q.lastError(), QFileInfo(arquivo).fileName() + QStringLiteral(" linha ")
                                                   + QString::number(n + 2));
        ++n;
    }
    return n;
}

}  // namespace

qint64 CarregaReferencias(QSqlDatabase db, const QString &pasta)
{
    // A failure in any file throws before the commit, so neither commit nor referenciasAlteradas
    // runs.
    Transacao tr(db);
    const qint64 total = CarregaReferenciasNaTransacao(db, pasta);
    tr.commit();
    referenciasAlteradas();
    return total;
}

qint64 CarregaReferenciasNaTransacao(QSqlDatabase db, const QString &pasta)
{
    qint64 total = 0;
    const QDir dir(pasta);
    // Files are taken in name order; a base name that is no table, or a table outside the
    // Referencia group, is skipped (e.g. "TB8MUNIC.csv" looks up "TB8MUNIC").
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
        const Tabela *t = tabelaPorNome(fi.completeBaseName());
        if (!t || t->grupo != Tabela::Referencia) continue;
        total += carregaArquivo(db, *t, fi.filePath());
    }
    return total;
}

bool InstalaSeNecessario()
{
    ConferePastaPrograma();
    LimpaSobrasDeExecucoes();
    const QString pasta = PastaDados();
    if (bancoNoServidor()) {
        // The database is the server's, prepared there once by the administrator
        // (PreparaServidor) and checked by every connection: here only the folders.
        for (const QString &p : {pasta, PastaTransmite()})
            if (!QDir().mkpath(p)) throw ErroAmbiente(CausaAmbiente::SemPermissao, p);
        return false;
    }
    // An existing data folder means installation already happened; nothing is checked or built.
    if (QFileInfo(pasta).exists()) return false;
    // Each process builds under a name of its own; two first starts at the
    // same moment both end with the folder of whichever finished first.
    if (!QDir().mkpath(PastaPrograma())) throw ErroAmbiente(CausaAmbiente::SemPermissao, PastaPrograma());
    // The temporary folder sits beside the data folder, named with the process id and a random
    // suffix; QTemporaryDir removes it on leaving if it was not renamed, including when an
    // exception escapes.
    QTemporaryDir temporaria(pasta + QStringLiteral(".instalando.%1.XXXXXX").arg(QCoreApplication::applicationPid()));
    if (!temporaria.isValid()) throw ErroAmbiente(CausaAmbiente::SemPermissao, PastaPrograma());
    const QString conexao = QStringLiteral("kova-instalacao");
    {
        // The connection lives in its own block so the QSqlDatabase handle is gone before
        // removeDatabase is called.
        QSqlDatabase db = abreConexao(conexao, temporaria.filePath(QStringLiteral("kova.db")));
        {
            Transacao tr(db);
            CriaEsquema(db);
            tr.commit();
        }
        // The reference load opens its own transaction, after the schema's has committed.
        CarregaReferencias(db, PastaReferenciasEmbutidas());
        db.close();
    }
    QSqlDatabase::removeDatabase(conexao);
    if (!QDir().mkpath(PastaTransmite())) throw ErroAmbiente(CausaAmbiente::SemPermissao, PastaTransmite());
    // The rename fails when the target already exists, which is told apart below.
    if (QDir().rename(temporaria.path(), pasta)) return true;
    if (QFileInfo(pasta).isDir()) return false;   // another process installed it meanwhile
    throw ErroAmbiente(CausaAmbiente::SemPermissao, pasta);
}

int VersaoEsquema(QSqlDatabase db)
{
    // A database without the version table reads as 0.
    if (!existeTabela(db, QStringLiteral("KovaVersao"))) return 0;
    return valorUnico(db, QStringLiteral("SELECT max(Versao) FROM KovaVersao")).toInt();
}

void RecusaBancoMaisNovo(int versao, const QString &onde)
{
    throw ErroAmbiente(CausaAmbiente::BancoMaisNovo, onde,
                       QStringLiteral("O banco de dados %1 está na versão %2, mais nova que a deste programa (%3): "
                                      "foi atualizado por uma versão mais nova do PLKova. Instale aqui essa versão "
                                      "do programa; esta não o altera.")
                           .arg(onde).arg(versao).arg(kVersaoEsquema));
}

void AtualizaEsquema(QSqlDatabase db)
{
    const int versao = VersaoEsquema(db);
    // Version 0 (no program tables) is left alone.
    if (versao == 0) return;
    if (versao > kVersaoEsquema) RecusaBancoMaisNovo(versao, QDir::toNativeSeparators(db.databaseName()));
    // A server database is only checked for being newer; its upgrade is not done here.
    if (versao == kVersaoEsquema || ehServidor(db)) return;
    Transacao t(db);
    // Another process may have brought it up to date while this one waited for the lock.
    const int atual = VersaoEsquema(db);
    if (atual >= kVersaoEsquema) return;
    // The upgrade starts from the version read inside the transaction, not the one read before it.
    AtualizaEsquemaNaTransacao(db, atual);
    t.commit();
    referenciasAlteradas();
}

void AtualizaEsquemaNaTransacao(QSqlDatabase db, int desde)
{
    if (desde < 2) {
        // Municipality names as declarations carry them: upper case, accents kept.
        QList<std::pair<QString, QString>> nomes;
        {
            // The names are read into a list and the query closed before any UPDATE runs; only
            // names whose upper-case form differs are written.
            QSqlQuery q = executa(db, QStringLiteral("SELECT CoMunicipio, NoMunicipio FROM TB8MUNIC"));
            while (q.next()) nomes.append({q.value(0).toString(), q.value(1).toString()});
        }
        for (const auto &[codigo, nome] : std::as_const(nomes)) {
            const QString maiusculo = MaiusculasComAcentos(nome);
            if (maiusculo != nome)
                executa(db, QStringLiteral("UPDATE TB8MUNIC SET NoMunicipio = ? WHERE CoMunicipio = ?"), {maiusculo, codigo});
        }
    }
    // Each later step: if (desde < N) { ... }
    executa(db, QStringLiteral("UPDATE KovaVersao SET Versao = ?"), {kVersaoEsquema});
}

}  // namespace kova
