#include "TravaEstabelecimento.h"

#include "data/BancoDados.h"
#include "data/Servidor.h"
#include "entry/RepositorioEstabelecimento.h"
#include "platform/Interlocutor.h"
#include "rules/Inscricoes.h"

namespace kova {

namespace {

// First key of the program's advisory locks on establishments ("KOVE").
constexpr int kClasseEstabelecimento = 0x4b4f5645;
// The second key: the establishment within the program's schema, so that the
// offices (or test runs) that share one server in several schemas never meet.
const QString kChaveTrava = QStringLiteral("hashtext(current_schema() || '/' || ?)");
// An advisory lock of `kChaveTrava` held by a connection: pg_locks' condition.
const QString kTravaEmPgLocks = QStringLiteral(
    "l.locktype = 'advisory' AND l.granted AND l.classid = ?::oid AND l.objid = %1::oid AND l.objsubid = 2 "
    "AND l.database = (SELECT oid FROM pg_catalog.pg_database WHERE datname = current_database())")
                                        .arg(kChaveTrava);

QString chaveTexto(const ChaveEstabelecimento &c) { return c.anoBase + QLatin1Char('/') + c.inscricao + QLatin1Char('/') + c.prefixo; }

// Who holds `chave`: the desk its row names and the establishment's stored
// registration type (for a row not written yet, the type its number is valid as).
EstabelecimentoTravado travado(QSqlDatabase db, const ChaveEstabelecimento &chave)
{
    EstabelecimentoTravado t{chave, {}, QStringLiteral("outra estação")};
    if (existeTabela(db, QStringLiteral("kovatrava"))) {
        const QVariant estacao = valorUnico(db, QStringLiteral("SELECT estacao FROM kovatrava WHERE chave = ?"), {chaveTexto(chave)});
        if (estacao.isValid()) t.estacao = estacao.toString();
    }
    if (const std::optional<QString> tipo = RepositorioEstabelecimento(db).tipoDaChave(chave)) t.tipo = *tipo;
    else t.tipo = CnpjValido(chave.inscricao) ? QStringLiteral("1") : CeiValido(chave.inscricao) ? QStringLiteral("3") : QString();
    return t;
}

}  // namespace

QString sqlCriaTabelaTravas()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS kovatrava (chave TEXT PRIMARY KEY, estacao TEXT NOT NULL, "
                          "desde TIMESTAMP NOT NULL DEFAULT now())");
}

std::optional<EstabelecimentoTravado> TravaEstabelecimento(QSqlDatabase db, const ChaveEstabelecimento &chave)
{
    if (!ehServidor(db)) return std::nullopt;
    const QString k = chaveTexto(chave);
    if (!valorUnico(db, QStringLiteral("SELECT pg_try_advisory_lock(?, %1)").arg(kChaveTrava), {kClasseEstabelecimento, k}).toBool())
        return travado(db, chave);
    // The table is the installation's (a desk creates nothing on the server).
    executa(db, QStringLiteral("INSERT INTO kovatrava (chave, estacao) VALUES (?, ?) "
                               "ON CONFLICT (chave) DO UPDATE SET estacao = EXCLUDED.estacao, desde = now()"),
            {k, identificacaoEstacao()});
    return std::nullopt;
}

void LiberaEstabelecimento(QSqlDatabase db, const ChaveEstabelecimento &chave)
{
    if (!ehServidor(db)) return;
    const QString k = chaveTexto(chave);
    executa(db, QStringLiteral("SELECT pg_advisory_unlock(?, %1)").arg(kChaveTrava), {kClasseEstabelecimento, k});
    // The row goes only when this connection gave back its last hold of the lock.
    executa(db,
            QStringLiteral("DELETE FROM kovatrava WHERE chave = ? AND estacao = ? AND NOT EXISTS "
                           "(SELECT 1 FROM pg_catalog.pg_locks l WHERE l.pid = pg_backend_pid() AND ")
                + kTravaEmPgLocks + QLatin1Char(')'),
            {k, identificacaoEstacao(), kClasseEstabelecimento, k});
}

std::optional<EstabelecimentoTravado> EstacaoComTrava(QSqlDatabase db, const ChaveEstabelecimento &chave)
{
    if (!ehServidor(db)) return std::nullopt;
    const bool outra = valorUnico(db,
                                  QStringLiteral("SELECT count(*) FROM pg_catalog.pg_locks l WHERE l.pid <> pg_backend_pid() AND ")
                                      + kTravaEmPgLocks,
                                  {kClasseEstabelecimento, chaveTexto(chave)}).toInt() > 0;
    if (!outra) return std::nullopt;
    return travado(db, chave);
}

QString TextoEstabelecimentoTravado(const EstabelecimentoTravado &t)
{
    return QStringLiteral("O estabelecimento %1, prefixo %2, está aberto na estação %3.\r"
                          "Ele não pode ser alterado aqui enquanto estiver aberto lá. "
                          "Aguarde o fim do trabalho nessa estação e tente novamente.")
        .arg(FormataInscricao(t.chave.inscricao, t.tipo), t.chave.prefixo, t.estacao);
}

TravaOperacao::TravaOperacao(QSqlDatabase db, const QList<ChaveEstabelecimento> &chaves) : m_db(db)
{
    for (const ChaveEstabelecimento &c : chaves) {
        if (m_tomadas.contains(c)) continue;
        if (const std::optional<EstabelecimentoTravado> t = TravaEstabelecimento(db, c)) {
            libera();
            avisa(TextoEstabelecimentoTravado(*t));
            return;
        }
        m_tomadas << c;
    }
    m_concedida = true;
}

TravaOperacao::~TravaOperacao()
{
    try {
        libera();
    } catch (...) {
        // The connection is gone: the server has let go of its locks already.
    }
}

void TravaOperacao::libera()
{
    while (!m_tomadas.isEmpty()) LiberaEstabelecimento(m_db, m_tomadas.takeLast());
}

}  // namespace kova
