/*
 * Copies the declaration and reference tables from the database the program uses to the other
 * kind, server or file. It then checks the copy table by table and switches the configuration to
 * the target. Migra reads the source in one transaction and deletes and refills the target in
 * another. It then compares a row count and a SHA-256 digest for each table, and any difference
 * rolls the target back. Conexao gives each connection a name, and that name is removed when the
 * object goes out of scope.
 */
#include "ugMigracao.h"

#include "data/BancoDados.h"
#include "data/CopiaDeclaracao.h"
#include "data/ErroBanco.h"
#include "data/Esquema.h"
#include "data/Instalacao.h"
#include "data/PreparoServidor.h"
#include "data/Servidor.h"
#include "platform/Configuracao.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace kova {

namespace {

// A connection opened here, closed and removed on the way out.
class Conexao {
public:
    explicit Conexao(const QString &nome) : m_nome(nome) {}
    // The handle is closed and dropped before removeDatabase, because Qt warns when a connection
    // is removed while a QSqlDatabase still refers to it.
    ~Conexao()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nome);
    }
    QSqlDatabase &db() { return m_db; }
    const QString &nome() const { return m_nome; }

private:
    QString m_nome;
    QSqlDatabase m_db;
};

// The tables the program keeps: declarations first, then the reference tables.
std::vector<const Tabela *> tabelasMigradas()
{
    // Two passes put declaration tables before reference tables, whatever the catalogue's order; a
    // table in neither group is not migrated.
    std::vector<const Tabela *> r;
    for (const Tabela &t : catalogoTabelas())
        if (t.grupo == Tabela::Declaracao) r.push_back(&t);
    for (const Tabela &t : catalogoTabelas())
        if (t.grupo == Tabela::Referencia) r.push_back(&t);
    return r;
}

// Count and a digest of the rows, whatever order each database gives them in.
std::pair<qint64, QByteArray> resumo(QSqlDatabase db, const Tabela &t)
{
    QStringList colunas;
    for (const QString &c : t.nomesCampos()) colunas << identificador(db, c);
    QSqlQuery q = executa(db, QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                                  + identificador(db, QLatin1String(t.nome)));
    QList<QByteArray> linhas;
    while (q.next()) {
        QByteArray l;
        for (int i = 0; i < int(t.campos.size()); ++i) {
            const QVariant v = q.value(i);
            // NULL becomes a single 0x01 byte and a logical field becomes 1 or 0, so booleans from
            // server and file compare alike. Each value ends in a zero byte, so the fields
            // "ab","c" and "a","bc" differ.
            l += v.isNull() ? QByteArray("\x01") : (t.campos[size_t(i)].tipo == Campo::Logico
                                                        ? QByteArray::number(v.toBool() ? 1 : 0)
                                                        : v.toString().toUtf8());
            l += '\x00';
        }
        linhas << l;
    }
    // Sorting makes the digest independent of row order: rows b, a from one database and a, b from
    // the other hash the same.
    std::sort(linhas.begin(), linhas.end());
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QByteArray &l : std::as_const(linhas)) { h.addData(l); h.addData(QByteArrayView("\n")); }
    return {linhas.size(), h.result()};
}

bool temDeclaracoes(QSqlDatabase db)
{
    if (!existeTabela(db, QStringLiteral("BD8Emp"))) return false;
    for (const char *t : {"BD8Emp", "BD8Vinc", "BD8Resp"})
        if (valorUnico(db, QStringLiteral("SELECT count(*) FROM ") + QLatin1String(t)).toLongLong() > 0) return true;
    return false;
}

}  // namespace

ResultadoMigracao Migra(DestinoMigracao destino, bool substituir)
{
    ResultadoMigracao r;
    InstalaSeNecessario();   // the source: the database the program works on
    Conexao origem(QStringLiteral("kova-migracao-origem"));
    origem.db() = abreConexao(origem.nome(), ArquivoBanco());
    Conexao alvo(QStringLiteral("kova-migracao-destino"));
    if (destino == DestinoMigracao::Servidor) {
        if (ehServidor(origem.db())) throw ErroDataBase(QStringLiteral("O programa já usa o servidor PostgreSQL."));
        const ServidorBanco servidor = Configuracao::atual().parametrosServidor();
        bool preparado = false;
        {
            // The readiness check uses an administration connection that is closed at the end of
            // this block, before the target connection opens.
            Conexao conferencia(QStringLiteral("kova-migracao-conferencia"));
            conferencia.db() = abreConexaoAdministracao(conferencia.nome(), servidor);
            preparado = ServidorPreparado(conferencia.db(), servidor);
        }
        // The migration is the other way (with the preparation) an office's database comes to be.
        if (!preparado) r.preparo = PreparaServidor(servidor, PapeisPadrao(servidor.esquema)).relatorio();
        alvo.db() = abreConexaoServidor(alvo.nome(), servidor);
    } else {
        if (!ehServidor(origem.db())) throw ErroDataBase(QStringLiteral("O programa já usa o arquivo do banco de dados."));
        QDir().mkpath(PastaDados());
        alvo.db() = abreConexaoArquivo(alvo.nome(), ArquivoBanco());
        if (!existeTabela(alvo.db(), QStringLiteral("KovaVersao"))) {
            Transacao t(alvo.db());
            CriaEsquema(alvo.db());
            t.commit();
        }
    }
    // Without substituir, a target holding any declaration row ends the migration before anything
    // is copied; reference rows alone do not stop it.
    if (!substituir && temDeclaracoes(alvo.db())) {
        r.desfecho = ResultadoMigracao::DestinoComDados;
        return r;
    }
    const std::vector<const Tabela *> tabelas = tabelasMigradas();
    // The source is read as it stands at one moment.
    if (ehServidor(origem.db())) executa(origem.db(), QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
    else executa(origem.db(), QStringLiteral("BEGIN"));
    Transacao t(alvo.db());
    for (const Tabela *tab : tabelas) {
        // Each table is emptied before its rows are copied, so rows already in the target are
        // replaced rather than added to.
        executa(alvo.db(), QStringLiteral("DELETE FROM ") + identificador(alvo.db(), QLatin1String(tab->nome)));
        CopiaLinhas(origem.db(), alvo.db(), *tab, tab->nomesCampos());
    }
    bool iguais = true;
    for (const Tabela *tab : tabelas) {
        const auto de = resumo(origem.db(), *tab);
        const auto para = resumo(alvo.db(), *tab);
        // A table matches only when both count and digest are equal. A mismatch reports both
        // counts, e.g. "BD8Vinc: 10 linhas copiadas, DIFERENTES da origem (12)".
        const bool igual = de == para;
        iguais = iguais && igual;
        r.linhas << QStringLiteral("%1: %2 linhas copiadas, %3").arg(QLatin1String(tab->nome)).arg(para.first)
                        .arg(igual ? QStringLiteral("conferidas") : QStringLiteral("DIFERENTES da origem (%1)").arg(de.first));
    }
    // Ends the source's read transaction; nothing was written to the source.
    QSqlQuery(origem.db()).exec(QStringLiteral("ROLLBACK"));
    if (!iguais) {
        r.desfecho = ResultadoMigracao::Divergencia;
        return r;   // the target's transaction rolls back
    }
    t.commit();
    referenciasAlteradas();
    // From now on the program works on the target; the file left behind is
    // set aside under a name that says so, never taken for the data again.
    Configuracao::SecaoBanco secao = Configuracao::atual().secaoBanco();
    // The configuration changes only after the target commit, so a divergent copy leaves the
    // program on its source.
    secao.servidor = destino == DestinoMigracao::Servidor;
    Configuracao::atual().defineSecaoBanco(secao);
    if (destino == DestinoMigracao::Servidor) {
        // The file is closed before the rename. A failed rename leaves the file in place and
        // arquivoAntigo empty.
        origem.db().close();
        const QString antigo = PastaDados() + QStringLiteral("/kova-migrado-para-servidor-")
                               + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".db");
        if (QFile::rename(ArquivoBanco(), antigo)) r.arquivoAntigo = antigo;
    }
    return r;
}

}  // namespace kova
