/*
 * Checks the establishment chosen for a maintenance operation, shows the operation's result and
 * commits the marker that flags an operation as open.
 */
#include "ugManutencao.h"

#include "data/BancoDados.h"
#include "data/Mensagens.h"
#include "entry/RepositorioEstabelecimento.h"
#include "entry/TravaEstabelecimento.h"
#include "rules/RegrasComuns.h"
#include "rules/RegrasInscricao.h"

namespace kova {

QString ConfereOrigem(QSqlDatabase db, const ChaveEstabelecimento &chave, OperacaoManutencao operacao)
{
    RepositorioEstabelecimento repo(db);
    const std::optional<RegistroCampos> linha = repo.le(chave);
    // A missing row and a blank registration number both give 1301, before the number is
    // classified.
    if (!linha || chave.inscricao.trimmed().isEmpty()) return QStringLiteral("1301");
    const QString classe = ClassificaInscricao(chave.inscricao);
    // Only the classes 0050, 0051 and 0052 go on; any other class code is returned unchanged.
    if (classe != u"0050" && classe != u"0051" && classe != u"0052") return classe;
    // The lock is checked before the earlier marker is reported, so a held establishment stops
    // here without AvisaOperacaoAberta.
    if (const std::optional<EstabelecimentoTravado> t = EstacaoComTrava(db, chave)) {
        avisa(TextoEstabelecimentoTravado(*t));
        return kTravado;
    }
    AvisaOperacaoAberta(chave.anoBase, chave.inscricao, chave.prefixo);
    if (operacao == OperacaoManutencao::Transferencia
        && CriticaCeiVinculado(linha->value(QStringLiteral("CoCgcVinculado"))) != kOk)
        return QStringLiteral("1311");
    if (repo.conta(chave).vinculos == 0) return QStringLiteral("1302");
    return kOk;
}

void MostraResultadoManutencao(const QString &codigo)
{
    if (codigo != kTravado) MostraMensagem(codigo);
}

void MarcaOperacao(QSqlDatabase db, const ChaveEstabelecimento &chave, const QString &marcador)
{
    // The marker gets its own transaction, committed at once, so a later rollback of the operation
    // keeps it.
    Transacao t(db);
    RepositorioEstabelecimento(db).defineOpcaoAberta(chave, marcador);
    t.commit();
}

}  // namespace kova
