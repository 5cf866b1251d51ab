/*
 * Prepares, checks and upgrades the program's schema on a PostgreSQL server. PreparaServidor, run
 * by an administrator on a connection of its own, creates the owner and group roles, the schema,
 * the tables or their upgrade, and the grants, all in one transaction. ConfereBancoServidor runs
 * on each desk's connection and calls atualizaServidor when the schema is older than the program.
 * Preparation and upgrade both take a transaction-scoped advisory lock keyed on the schema first
 * and read the version only after it, so concurrent runs wait for each other and a late one finds
 * the work done. TestaConexao opens and removes its own named connection and turns any failure
 * into text.
 */
#include "PreparoServidor.h"

#include "BancoDados.h"
#include "ErroBanco.h"
#include "Esquema.h"
#include "FalhaAmbiente.h"
#include "Instalacao.h"
#include "Servidor.h"
#include "entry/TravaEstabelecimento.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace kova {

namespace {

// Classes of the server's advisory locks the program takes; the second key is the schema.
constexpr int kClasseInstalacao = 0x4b4f5641;   // "KOVA"

// An empty schema means the server's default "public". Any other name is lower-cased, as
// PostgreSQL folds unquoted names: "Escritorio" becomes "escritorio".
QString esquemaDe(const ServidorBanco &s) { return s.esquema.isEmpty() ? QStringLiteral("public") : s.esquema.toLower(); }

// Quotes a name as a PostgreSQL identifier, because DDL text such as GRANT or ALTER cannot take
// bind parameters.
QString nomeQuoted(const QString &nome) { return identificador(Dialeto::Postgres, nome); }

// Preparation and upgrades of one schema wait for each other, whichever desk or tool runs them.
void travaInstalacao(QSqlDatabase db, const QString &esquema)
{
    // pg_advisory_xact_lock is released only when the transaction ends, so callers must already
    // have a transaction open. The second key hashes the schema name, so each schema gets its own
    // lock.
    executa(db, QStringLiteral("SELECT pg_advisory_xact_lock(?, hashtext(?))"), {kClasseInstalacao, esquema});
}

bool existePapel(QSqlDatabase db, const QString &papel)
{
    // True when at least one role of that exact name exists.
    return valorUnico(db, QStringLiteral("SELECT count(*) FROM pg_catalog.pg_roles WHERE rolname = ?"), {papel}).toInt() > 0;
}

// The owner of the program's tables in the connection's schema (that of the version row).
QString donoTabelas(QSqlDatabase db)
{
    // The version table's owner stands for the owner of all tables. to_regclass resolves through
    // the search path, so the connection must already point at the schema.
    return valorUnico(db, QStringLiteral("SELECT pg_catalog.pg_get_userbyid(relowner) FROM pg_catalog.pg_class "
                                         "WHERE oid = to_regclass('kovaversao')")).toString();
}

// The roles that write the declarations besides their owner: the desks' groups.
QStringList gruposEstacoes(QSqlDatabase db)
{
    QStringList r;
    // Groups are found as the grantees of INSERT on bd8emp, leaving out the owner and PUBLIC
    // (grantee 0). This way every group granted earlier is granted again after an upgrade.
    QSqlQuery q = executa(db, QStringLiteral("SELECT DISTINCT pg_catalog.pg_get_userbyid(a.grantee) FROM pg_catalog.pg_class c, "
                                             "aclexplode(c.relacl) a WHERE c.oid = to_regclass('bd8emp') "
                                             "AND a.privilege_type = 'INSERT' AND a.grantee <> c.relowner AND a.grantee <> 0"));
    while (q.next()) r << q.value(0).toString();
    return r;
}

// The desks' rights: every table read, the declarations and the desks' locks
// written; the work tables are each connection's own temporary tables.
void concedePermissoes(QSqlDatabase db, const QString &esquema, const QString &grupo)
{
    const QString g = nomeQuoted(grupo);
    if (esquema != u"public")   // the default schema is every login's to use already
        executa(db, QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(nomeQuoted(esquema), g));
    // In PostgreSQL, ON ALL TABLES covers only tables that exist now, so this must run after the
    // tables are created or upgraded.
    executa(db, QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(nomeQuoted(esquema), g));
    executa(db, QStringLiteral("GRANT USAGE ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(nomeQuoted(esquema), g));
    // The lock table is named unquoted, in lower case, and is added to the catalogue's declaration
    // tables.
    QStringList escritas{QStringLiteral("kovatrava")};
    for (const Tabela &t : catalogoTabelas())
        if (t.grupo == Tabela::Declaracao) escritas << nomeQuoted(QLatin1String(t.nome));
    executa(db, QStringLiteral("GRANT INSERT, UPDATE, DELETE ON %1 TO %2").arg(escritas.join(QStringLiteral(", ")), g));
}

QString ondeEsquema(QSqlDatabase db, const ServidorBanco &s)
{
    // Uses the connection's database name when it is set, and otherwise asks the server for it.
    return QStringLiteral("esquema \"%1\" do banco \"%2\" no servidor %3")
        .arg(esquemaDe(s), db.databaseName().isEmpty() ? valorUnico(db, QStringLiteral("SELECT current_database()")).toString()
                                                       : db.databaseName(),
             DescricaoServidor(s));
}

// An older schema brought up to date by a login that may act as the tables' owner.
void atualizaServidor(QSqlDatabase db, const ServidorBanco &s)
{
    Transacao t(db);
    travaInstalacao(db, esquemaDe(s));
    // The version is read only after the lock, so a desk that waited sees the upgrade another desk
    // just finished and returns.
    const int versao = VersaoEsquema(db);
    if (versao >= kVersaoEsquema) return;   // another desk did it meanwhile
    const QString dono = donoTabelas(db);
    // Membership is checked before anything changes. It is what allows the SET ROLE below; a login
    // without it gets an error naming the owner role.
    if (!valorUnico(db, QStringLiteral("SELECT pg_has_role(current_user, ?, 'MEMBER')"), {dono}).toBool()) {
        const QString onde = ondeEsquema(db, s);
        throw ErroAmbiente(CausaAmbiente::BancoNaoPreparado, onde,
                           QStringLiteral("O banco de dados do escritório (%1) está na versão %2 e este programa usa a "
                                          "versão %3. A atualização cabe ao administrador do banco (papel \"%4\"): "
                                          "\"kova servidor preparar\" (capítulo \"Modo escritório\" do manual).")
                               .arg(onde).arg(versao).arg(kVersaoEsquema).arg(dono));
    }
    // What the upgrade creates belongs to the tables' owner, as the rest.
    executa(db, QStringLiteral("SET LOCAL ROLE ") + nomeQuoted(dono));
    // The upgrade runs inside this same transaction and under the lock.
    AtualizaEsquemaNaTransacao(db, versao);
    // Grants are repeated because the earlier GRANT ... ON ALL TABLES does not reach tables the
    // upgrade has just created.
    for (const QString &g : gruposEstacoes(db)) concedePermissoes(db, esquemaDe(s), g);
    t.commit();
    // This notification comes only after the commit, so nothing is announced when the upgrade
    // throws.
    referenciasAlteradas();
}

}  // namespace

QString DescricaoServidor(const ServidorBanco &s)
{
    // Examples: an empty servidor with porta 0 gives "servidor padrão"; "db1" with porta 5433
    // gives "db1:5433".
    return (s.servidor.isEmpty() ? QStringLiteral("servidor padrão") : s.servidor)
           + (s.porta > 0 ? QLatin1Char(':') + QString::number(s.porta) : QString());
}

PapeisServidor PapeisPadrao(const QString &esquema)
{
    // Examples: "" or "PUBLIC" give kova_dono and kova_estacoes; "Filial" gives filial_dono and
    // filial_estacoes.
    const QString base = esquema.isEmpty() || esquema.compare(QLatin1String("public"), Qt::CaseInsensitive) == 0
                             ? QStringLiteral("kova")
                             : esquema.toLower();
    return {base + QStringLiteral("_dono"), base + QStringLiteral("_estacoes")};
}

bool NomePapelValido(const QString &nome)
{
    // One leading character plus at most 62 more gives 63, PostgreSQL's identifier length. The
    // "pg_" prefix is reserved for the server's own roles.
    static const QRegularExpression kNome(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    return kNome.match(nome).hasMatch() && !nome.startsWith(QLatin1String("pg_"));
}

bool ServidorPreparado(QSqlDatabase db, const ServidorBanco &s)
{
    // Matches the schema by name in the catalogue rather than through to_regclass, so it works
    // whatever the connection's search path is.
    return valorUnico(db, QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                                         "ON n.oid = c.relnamespace WHERE n.nspname = ? AND c.relname = 'kovaversao'"),
                      {esquemaDe(s)}).toInt() > 0;
}

ResultadoPreparo PreparaServidor(const ServidorBanco &s, const PapeisServidor &papeis)
{
    // Both names are checked before any connection opens, so invalid input changes nothing on the
    // server.
    for (const QString &p : {papeis.dono, papeis.grupo})
        if (!NomePapelValido(p))
            throw ErroDataBase(QStringLiteral("Nome de papel inválido: \"%1\" (use letras minúsculas, algarismos e \"_\").").arg(p));
    if (papeis.dono == papeis.grupo) throw ErroDataBase(QStringLiteral("O dono e o grupo das estações devem ser papéis diferentes."));
    ResultadoPreparo r;
    r.esquema = esquemaDe(s);
    r.papeis = papeis;
    // The inner block lets db go out of scope before removeDatabase releases the named connection.
    const QString conexao = QStringLiteral("kova-preparo");
    {
        QSqlDatabase db = abreConexaoAdministracao(conexao, s);
        r.base = valorUnico(db, QStringLiteral("SELECT current_database()")).toString();
        Transacao t(db);
        // The lock is taken first, so two preparations of the same schema cannot interleave role,
        // schema or table changes.
        travaInstalacao(db, r.esquema);
        const QString dono = nomeQuoted(papeis.dono);
        for (const QString &p : {papeis.dono, papeis.grupo}) {
            // Existing roles are reused. papeisCriados lists only new ones, which relatorio marks
            // "(criado agora)".
            if (existePapel(db, p)) continue;
            executa(db, QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(nomeQuoted(p)));
            r.papeisCriados << p;
        }
        // The administrator acts as the owner for this and every later upgrade.
        if (!valorUnico(db, QStringLiteral("SELECT pg_has_role(current_user, ?, 'MEMBER')"), {papeis.dono}).toBool())
            executa(db, QStringLiteral("GRANT %1 TO CURRENT_USER").arg(dono));
        // No row gives an invalid QVariant, which is how a missing schema is recognised.
        const QVariant donoEsquema = valorUnico(db, QStringLiteral("SELECT pg_catalog.pg_get_userbyid(nspowner) FROM "
                                                                   "pg_catalog.pg_namespace WHERE nspname = ?"), {r.esquema});
        // A missing schema is created owned by dono. On public, the owner stays and dono receives
        // USAGE and CREATE. Any other schema owned by someone else passes to dono.
        if (!donoEsquema.isValid())
            executa(db, QStringLiteral("CREATE SCHEMA %1 AUTHORIZATION %2").arg(nomeQuoted(r.esquema), dono));
        else if (r.esquema == u"public")
            executa(db, QStringLiteral("GRANT USAGE, CREATE ON SCHEMA public TO %1").arg(dono));
        else if (donoEsquema.toString() != papeis.dono)
            executa(db, QStringLiteral("ALTER SCHEMA %1 OWNER TO %2").arg(nomeQuoted(r.esquema), dono));
        // SET LOCAL lasts until the transaction ends, so the unqualified names used from here on
        // resolve in the chosen schema.
        executa(db, QStringLiteral("SET LOCAL search_path TO ") + nomeQuoted(r.esquema));
        // Tables an earlier release created under the administrator's own login pass to the owner.
        {
            QStringList alheias;
            // relkind 'r' and 'p' are ordinary and partitioned tables; only those owned by a role
            // other than dono are listed.
            QSqlQuery q = executa(db, QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                                                     "ON n.oid = c.relnamespace WHERE n.nspname = ? AND c.relkind IN ('r', 'p') "
                                                     "AND pg_catalog.pg_get_userbyid(c.relowner) <> ?"),
                                  {r.esquema, papeis.dono});
            while (q.next()) alheias << q.value(0).toString();
            // All names are collected before any ALTER runs, so the DDL does not interleave with
            // reading the query's rows.
            for (const QString &tabela : std::as_const(alheias))
                executa(db, QStringLiteral("ALTER TABLE %1 OWNER TO %2").arg(nomeQuoted(tabela), dono));
        }
        // From here the session acts as dono, so whatever CriaEsquema or the upgrade creates
        // belongs to it. This relies on the membership granted above.
        executa(db, QStringLiteral("SET LOCAL ROLE ") + dono);
        const int versao = VersaoEsquema(db);
        // A version of 0 is taken to mean the program's tables are not there yet: they are created
        // and the shipped reference rows are loaded.
        if (versao == 0) {
            CriaEsquema(db);
            CarregaReferenciasNaTransacao(db, PastaReferenciasEmbutidas());
            r.desfecho = ResultadoPreparo::Criado;
        } else if (versao > kVersaoEsquema) {
            RecusaBancoMaisNovo(versao, ondeEsquema(db, s));
        } else {
            r.versaoAnterior = versao;
            if (versao < kVersaoEsquema) AtualizaEsquemaNaTransacao(db, versao);
            executa(db, sqlCriaTabelaTravas());
            // Example: version 3 with kVersaoEsquema 5 gives Atualizado with versaoAnterior 3;
            // version 5 gives JaPreparado.
            r.desfecho = versao < kVersaoEsquema ? ResultadoPreparo::Atualizado : ResultadoPreparo::JaPreparado;
        }
        // Grants run on every path, including an already prepared schema, which is what the
        // report's "permissões conferidas" refers to.
        concedePermissoes(db, r.esquema, papeis.grupo);
        t.commit();
        db.close();
    }
    // Runs after db has been closed and has left scope, and only after the transaction committed.
    QSqlDatabase::removeDatabase(conexao);
    referenciasAlteradas();
    return r;
}

// In pg_hba.conf, "+role" matches members of that role, so each person's own login is admitted
// through the group. The owner's line covers the administrator, who is a member of dono.
QStringList ResultadoPreparo::linhasPgHba() const
{
    // samenet: the networks the server itself is on, the office's.
    return {QStringLiteral("hostssl  %1  +%2  samenet  scram-sha-256").arg(base, papeis.grupo),
            QStringLiteral("hostssl  %1  +%2  samenet  scram-sha-256").arg(base, papeis.dono)};
}

QStringList ResultadoPreparo::relatorio() const
{
    QStringList r;
    switch (desfecho) {
    case Criado:
        r << QStringLiteral("Banco \"%1\", esquema \"%2\": tabelas criadas e tabelas de referência carregadas.").arg(base, esquema);
        break;
    case Atualizado:
        r << QStringLiteral("Banco \"%1\", esquema \"%2\": tabelas atualizadas da versão %3 para a %4.")
                 .arg(base, esquema).arg(versaoAnterior).arg(kVersaoEsquema);
        break;
    case JaPreparado:
        r << QStringLiteral("Banco \"%1\", esquema \"%2\": já estava preparado (versão %3); permissões conferidas.")
                 .arg(base, esquema).arg(kVersaoEsquema);
        break;
    }
    // Appends " (criado agora)" only for roles this run created.
    const auto criado = [&](const QString &p) { return papeisCriados.contains(p) ? QStringLiteral(" (criado agora)") : QString(); };
    r << QStringLiteral("Dono do esquema e das tabelas: papel \"%1\"%2, sem login; o seu usuário é membro dele.")
             .arg(papeis.dono, criado(papeis.dono));
    r << QStringLiteral("Grupo das estações: papel \"%1\"%2; lê as tabelas, grava as declarações e as travas, não "
                        "cria nem altera tabelas.").arg(papeis.grupo, criado(papeis.grupo));
    r << QString();
    r << QStringLiteral("Cada pessoa entra com o seu próprio usuário, membro do grupo (a senha é pedida):");
    r << QStringLiteral("  createuser --pwprompt --role=%1 NOME").arg(papeis.grupo);
    r << QString();
    r << QStringLiteral("Linhas para o pg_hba.conf do servidor (antes das outras linhas \"host\"; depois, "
                        "\"SELECT pg_reload_conf();\" como superusuário):");
    for (const QString &l : linhasPgHba()) r << QStringLiteral("  ") + l;
    return r;
}

void ConfereBancoServidor(QSqlDatabase db, const ServidorBanco &s)
{
    // The schema's existence is checked on its own so the error can tell a missing schema from a
    // schema without tables.
    const bool esquemaExiste = valorUnico(db, QStringLiteral("SELECT count(*) FROM pg_catalog.pg_namespace WHERE nspname = ?"),
                                          {esquemaDe(s)}).toInt() > 0;
    if (!esquemaExiste || !ServidorPreparado(db, s)) {
        const QString onde = ondeEsquema(db, s);
        const QString falta = esquemaExiste ? QStringLiteral("O %1 não tem as tabelas do PLKova.").arg(onde)
                                            : QStringLiteral("O %1 não existe.").arg(onde);
        throw ErroAmbiente(CausaAmbiente::BancoNaoPreparado, onde,
                           falta + QStringLiteral(" Confira o esquema na configuração do banco de dados (menu "
                                                  "Utilitários, Configuração do Banco de Dados, ou a seção [Banco] do "
                                                  "PLKova.ini; KOVA_PG_ESQUEMA no ambiente). O banco de um escritório é "
                                                  "criado uma única vez pelo administrador, com \"kova servidor "
                                                  "preparar\" (capítulo \"Modo escritório\" do manual); nada foi criado."));
    }
    const int versao = VersaoEsquema(db);
    // A schema equal to the program's version passes with nothing done; a newer one is refused, an
    // older one is upgraded.
    if (versao > kVersaoEsquema) RecusaBancoMaisNovo(versao, QStringLiteral("do escritório (%1)").arg(ondeEsquema(db, s)));
    if (versao < kVersaoEsquema) atualizaServidor(db, s);
}

ResultadoTesteConexao TestaConexao(const ServidorBanco &s)
{
    ResultadoTesteConexao r;
    const QString conexao = QStringLiteral("kova-teste-conexao");
    try {
        QSqlDatabase db = abreConexaoAdministracao(conexao, s);
        // pg_stat_ssl is read for this backend's own pid; coalesce yields false when there is no
        // row for it.
        QSqlQuery q = executa(db, QStringLiteral("SELECT current_user, current_database(), current_setting('server_version'), "
                                                 "coalesce((SELECT ssl FROM pg_catalog.pg_stat_ssl WHERE pid = pg_backend_pid()), false), "
                                                 "(SELECT version FROM pg_catalog.pg_stat_ssl WHERE pid = pg_backend_pid())"));
        q.next();
        QStringList linhas;
        linhas << QStringLiteral("Conexão bem-sucedida: PostgreSQL %1 em %2, banco \"%3\", usuário \"%4\".")
                      .arg(q.value(2).toString(), DescricaoServidor(s), q.value(1).toString(), q.value(0).toString());
        const QString efetivo = s.modoTlsEfetivo();
        const QString modo = efetivo.isEmpty() ? QStringLiteral("padrão da libpq") : efetivo;
        // The certificate counts as checked only in the verify-full and verify-ca modes; any other
        // mode, or none, is reported as not checked.
        if (q.value(3).toBool())
            linhas << QStringLiteral("Conexão criptografada (%1); modo TLS: %2%3.")
                          .arg(q.value(4).toString(), modo,
                               efetivo == u"verify-full" || efetivo == u"verify-ca"
                                   ? QStringLiteral(", certificado do servidor conferido")
                                   : QStringLiteral(", certificado do servidor NÃO conferido"));
        else
            linhas << QStringLiteral("Conexão sem criptografia (modo TLS: %1).").arg(modo);
        q.finish();
        // A count of 0 means the schema is absent, so no version or privilege is read.
        if (!valorUnico(db, QStringLiteral("SELECT count(*) FROM pg_catalog.pg_namespace WHERE nspname = ?"), {esquemaDe(s)}).toInt()) {
            linhas << QStringLiteral("O esquema \"%1\" não existe nesse banco: confira o nome, ou prepare o banco com "
                                     "\"kova servidor preparar\".").arg(esquemaDe(s));
        } else if (!ServidorPreparado(db, s)) {
            linhas << QStringLiteral("O esquema \"%1\" não tem as tabelas do PLKova: prepare o banco com "
                                     "\"kova servidor preparar\".").arg(esquemaDe(s));
        } else {
            // A plain SET, lasting for this temporary connection's session, so that VersaoEsquema
            // and to_regclass('bd8emp') find the schema's tables.
            executa(db, QStringLiteral("SET search_path TO ") + nomeQuoted(esquemaDe(s)));
            const int versao = VersaoEsquema(db);
            const bool grava = valorUnico(db, QStringLiteral("SELECT has_table_privilege(to_regclass('bd8emp'), 'INSERT')")).toBool();
            linhas << QStringLiteral("Esquema \"%1\" preparado, versão %2%3; este usuário %4 as declarações.")
                          .arg(esquemaDe(s)).arg(versao)
                          .arg(versao > kVersaoEsquema ? QStringLiteral(" (mais nova que a deste programa)")
                               : versao < kVersaoEsquema ? QStringLiteral(" (a atualizar para a %1)").arg(kVersaoEsquema)
                                                          : QString(),
                               grava ? QStringLiteral("pode gravar") : QStringLiteral("NÃO pode gravar"));
            // ok needs a prepared schema no newer than the program and a login that may insert
            // into bd8emp. An older schema still passes, since desks upgrade it.
            r.ok = versao <= kVersaoEsquema && grava;
        }
        r.texto = linhas.join(QLatin1Char('\n'));
        db.close();
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        r.texto = TextoFalhaAmbiente(e);
        if (r.texto.isEmpty()) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception &x) {
                r.texto = QString::fromUtf8(x.what());
            }
        }
    }
    // Runs on both the success and the failure path, after db has left the try block's scope.
    QSqlDatabase::removeDatabase(conexao);
    return r;
}

bool PodeRecriarIndicesServidor(QSqlDatabase db, QString *dono)
{
    QSqlQuery q = executa(db, QStringLiteral("SELECT pg_catalog.pg_get_userbyid(relowner), pg_has_role(current_user, relowner, 'USAGE') "
                                             "FROM pg_catalog.pg_class WHERE oid = to_regclass('bd8emp')"));
    if (!q.next()) return true;   // no table: the re-indexing says what is missing
    if (dono) *dono = q.value(0).toString();
    // USAGE holds when the login owns the table or can use the owner role's privileges without SET
    // ROLE.
    return q.value(1).toBool();
}

}  // namespace kova
