#include "TravaEstabelecimento.h"

#include "data/BancoDados.h"
#include "data/Servidor.h"

namespace kova {

namespace {

// First key of the program's advisory locks on establishments ("KOVE").
constexpr int kClasseEstabelecimento = 0x4b4f5645;

QString chaveTexto(const ChaveEstabelecimento &c) { return c.anoBase + QLatin1Char('/') + c.inscricao + QLatin1Char('/') + c.prefixo; }

}  // namespace

QString sqlCriaTabelaTravas()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS kovatrava (chave TEXT PRIMARY KEY, estacao TEXT NOT NULL, "
                          "desde TIMESTAMP NOT NULL DEFAULT now())");
}

std::optional<QString> TravaEstabelecimento(QSqlDatabase db, const ChaveEstabelecimento &chave)
{
    if (!ehServidor(db)) return std::nullopt;
    const QString k = chaveTexto(chave);
    if (valorUnico(db, QStringLiteral("SELECT pg_try_advisory_lock(?, hashtext(?))"), {kClasseEstabelecimento, k}).toBool()) {
        executa(db, sqlCriaTabelaTravas());
        executa(db, QStringLiteral("INSERT INTO kovatrava (chave, estacao) VALUES (?, ?) "
                                   "ON CONFLICT (chave) DO UPDATE SET estacao = EXCLUDED.estacao, desde = now()"),
                {k, identificacaoEstacao()});
        return std::nullopt;
    }
    const QVariant estacao = existeTabela(db, QStringLiteral("kovatrava"))
                                 ? valorUnico(db, QStringLiteral("SELECT estacao FROM kovatrava WHERE chave = ?"), {k})
                                 : QVariant();
    return estacao.isValid() ? estacao.toString() : QStringLiteral("outra estação");
}

void LiberaEstabelecimento(QSqlDatabase db, const ChaveEstabelecimento &chave)
{
    if (!ehServidor(db)) return;
    const QString k = chaveTexto(chave);
    // The row goes only when this desk gives back its last hold of the lock.
    executa(db, QStringLiteral("DELETE FROM kovatrava WHERE chave = ? AND estacao = ?"), {k, identificacaoEstacao()});
    executa(db, QStringLiteral("SELECT pg_advisory_unlock(?, hashtext(?))"), {kClasseEstabelecimento, k});
}

QString TextoEstabelecimentoTravado(const ChaveEstabelecimento &chave, const QString &estacao)
{
    return QStringLiteral("O estabelecimento %1, prefixo %2, está aberto na estação %3.\r"
                          "Ele não pode ser alterado aqui enquanto estiver aberto lá. "
                          "Aguarde o fim do trabalho nessa estação e tente novamente.")
        .arg(chave.inscricao, chave.prefixo, estacao);
}

}  // namespace kova
