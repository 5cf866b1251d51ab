/*
 * Test support. A scripted interlocutor records message boxes. A per-test program folder can also
 * carry a server schema. Further helpers write rows and build valid sample data. `ProgramaTeste`
 * points KOVA_HOME at its temporary folder before anything is installed. When the run targets the
 * server, it creates a schema and its roles before installing, and drops them after the session is
 * closed. `substituiLinha` uses the schema's required indexes to delete any row with the same
 * primary key before inserting.
 */
#include "Apoio.h"

#include "entry/CriticaVinculoPagamentos.h"

#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "data/UdmPLKova.h"

#include "data/Esquema.h"
#include "data/PreparoServidor.h"
#include "data/Servidor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>

namespace kova::teste {

// Registers itself as the program's interlocutor for its whole lifetime; destroying it clears the
// registration.
InterlocutorRoteiro::InterlocutorRoteiro() { defineInterlocutor(this); }
InterlocutorRoteiro::~InterlocutorRoteiro() { defineInterlocutor(nullptr); }

int InterlocutorRoteiro::mostra(const Caixa &c)
{
    caixas << c;
    // Each call takes the next scripted answer. Once the script runs out, the box's default button
    // is returned.
    return respostas.isEmpty() ? c.padrao : respostas.takeFirst();
}

QStringList InterlocutorRoteiro::textos() const
{
    QStringList r;
    for (const Caixa &c : caixas) r << c.texto;
    return r;
}

QStringList InterlocutorRoteiro::codigos() const
{
    QStringList r;
    for (const Caixa &c : caixas) r << c.codigo;
    return r;
}

bool testeNoServidor()
{
    // Case-insensitive, so "PostgreSQL" also selects the server; any other value or an unset
    // variable means the embedded file.
    return qEnvironmentVariable("KOVA_BANCO").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
}

namespace {
void executaAdministracao(const QString &sql)
{
    // A connection name of its own, so it never replaces the session's connection.
    const QString nome = QStringLiteral("kova-teste-administracao");
    {
        QSqlDatabase db = abreConexaoAdministracao(nome, ServidorBanco{});
        executa(db, sql);
        db.close();
    }
    // The inner block destroys `db` first; `QSqlDatabase::removeDatabase` expects no handle to the
    // connection to remain alive.
    QSqlDatabase::removeDatabase(nome);
}
}  // namespace

ProgramaTeste::ProgramaTeste(bool instala)
{
    qputenv("KOVA_HOME", m_dir.path().toUtf8());
    if (testeNoServidor()) {
        static int n = 0;
        // Process id, per-process counter and millisecond remainder keep schema names apart
        // between parallel test processes and between tests in one process.
        m_esquema = QStringLiteral("kt_%1_%2_%3").arg(QCoreApplication::applicationPid()).arg(++n)
                        .arg(QDateTime::currentMSecsSinceEpoch() % 100000);
        qputenv("KOVA_PG_ESQUEMA", m_esquema.toUtf8());
        // The administrator's one step: the office's database exists before any desk starts.
        ServidorBanco s;
        s.esquema = m_esquema;
        PreparaServidor(s, PapeisPadrao(m_esquema));
    }
    if (instala) {
        InstalaSeNecessario();
        m_dm = std::make_unique<TdmPLKova>();
    }
}

ProgramaTeste::~ProgramaTeste()
{
    // The data module and session are closed before the schema goes, so no connection of the test
    // is still open when it is dropped.
    m_dm.reset();
    fechaSessao();
    if (!m_esquema.isEmpty()) {
        qunsetenv("KOVA_PG_ESQUEMA");
        const PapeisServidor papeis = PapeisPadrao(m_esquema);
        // PostgreSQL refuses to drop a role that still owns objects or holds privileges. The
        // schema is dropped first, then whatever the two roles still own, then the roles
        // themselves.
        executaAdministracao(QStringLiteral("DROP SCHEMA IF EXISTS \"%1\" CASCADE; DROP OWNED BY %2, %3; DROP ROLE %2, %3")
                                 .arg(m_esquema, papeis.dono, papeis.grupo));
    }
}

QSqlDatabase ProgramaTeste::db() const { return sessao(); }

QString pastaDadosOficiais()
{
    const QString p = QStringLiteral(KOVA_DADOS_OFICIAIS);
    // Empty both when the build gave no folder and when the folder given does not exist.
    return (!p.isEmpty() && QDir(p).exists()) ? p : QString();
}

bool substituiLinha(QSqlDatabase db, const QString &alvo, const QVariantList &valores)
{
    // "TB8MUNIC (CoMunicipio, NoMunicipio)" gives the table "TB8MUNIC" and the columns
    // ["CoMunicipio", "NoMunicipio"]. Without a list, the table's first `valores.size()` fields
    // are used. A table unknown to the schema leaves the column list empty.
    const int abre = alvo.indexOf(QLatin1Char('('));
    const QString tabela = (abre < 0 ? alvo : alvo.left(abre)).trimmed();
    QStringList campos;
    if (abre >= 0) {
        for (const QString &c : alvo.mid(abre + 1).section(QLatin1Char(')'), 0, 0).split(QLatin1Char(',')))
            campos << c.trimmed();
    } else if (const Tabela *t = tabelaPorNome(tabela)) {
        campos = t->nomesCampos().mid(0, valores.size());
    }
    try {
        for (const Indice &i : indicesRequeridos()) {
            if (!(i.opcoes & Indice::Primario) || i.tabela().compare(tabela, Qt::CaseInsensitive) != 0) continue;
            QStringList condicoes;
            QVariantList chave;
            // Key fields are matched against the columns by whole name without regard to case. The
            // key fields found before the first one missing from the columns form the WHERE
            // clause; if the first is missing, the index is skipped.
            for (const QString &k : QString::fromLatin1(i.campos).split(QLatin1Char(';'))) {
                const int n = campos.indexOf(QRegularExpression(QRegularExpression::escape(k),
                                                                QRegularExpression::CaseInsensitiveOption));
                if (n < 0) break;
                condicoes << k + QStringLiteral(" = ?");
                chave << valores.value(n);
            }
            if (chave.size() != condicoes.size() || condicoes.isEmpty()) continue;
            QSqlQuery apaga(db);
            apaga.prepare(QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND ")));
            for (const QVariant &v : std::as_const(chave)) apaga.addBindValue(v);
            if (!apaga.exec()) return false;
        }
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + campos.join(QLatin1Char(','))
                  + QStringLiteral(") VALUES (") + QStringList(valores.size(), QStringLiteral("?")).join(QLatin1Char(','))
                  + QLatin1Char(')'));
        for (const QVariant &v : valores) q.addBindValue(v);
        return q.exec();
    } catch (const std::exception &) {
        return false;
    }
}

QString PisComDigito(const QString &dez)
{
    // Example: "1234567890" weighs to 3+4+27+32+35+36+35+32+27+0 = 231. 231 % 11 = 0 gives 11,
    // which is 10 or more, so the result is "12345678900". `dez` must hold at least ten
    // characters.
    static const int pesos[] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (int i = 0; i < 10; ++i) soma += dez.at(i).digitValue() * pesos[i];
    const int dv = 11 - soma % 11;
    return dez + QString::number(dv >= 10 ? 0 : dv);
}

RegistroCampos VinculoCompleto(const QString &p, const QString &admissao, const QString &nome)
{
    RegistroCampos r = NovoVinculo();
    const QList<std::pair<const char *, const char *>> campos = {
        {"CoPisPasepEmpregado", ""},          {"DaNascimentoEmpregado", "15051980"},
        {"CoNacionalidade", "10"},            {"CoInstrucao", "07"},
        {"NuCartTrabEmpregado", "12345678"},  {"SeCartTrabEmpregado", "00123"},
        {"CoCpfEmpregado", "52998224725"},    {"CoTipoRaca", "2"},
        {"InDeficienteFisico", "2"},          {"CoDeficienteFisico", "0"},
        {"InSexo", "1"},                      {"CoTipoAdmissao", "2"},
        {"VaSalContratualEmpregado", "1.500,00"}, {"HoSemanaisEmpregado", "44"},
        {"CoTipoSalarioContratual", "1"},     {"CoCbo", "521110"},
        {"CoVinculo", "10"},                  {"InAlvaraEmpregado", "2"},
        {"CoMunicipioTrabalho", "3550308"},   {"InSindicalizadoVinculo", "2"},
    };
    // The fixed values go over the fields of `NovoVinculo()`. The PIS, admission date and name
    // given then replace their entries.
    for (const auto &[c, v] : campos) r.insert(QLatin1String(c), QString::fromUtf8(v));
    r.insert("CoPisPasepEmpregado", p);
    r.insert("DaAdmissaoEmpregado", admissao);
    r.insert("NoEmpregado", nome);
    // Every month of the year gets the same amount, in the window's "1.500,00" form.
    for (int m = 1; m <= 12; ++m) r.insert(CampoValorMes(m), "1.500,00");
    return r;
}

}  // namespace kova::teste
