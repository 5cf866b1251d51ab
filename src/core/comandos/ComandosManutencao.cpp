/*
 * Parses and runs the maintenance commands: each reads establishment and link keys from its
 * arguments, answering any malformed one with the usage text, opens the installed database, has
 * ConfereOrigem check the origin where links are changed, and calls the utility that does the
 * work. Message codes other than the one a command expects go through recusa; a partial result,
 * with fewer links handled than named, prints the missing count and exits 1.
 */
#include "ComandosManutencao.h"

#include "Saida.h"
#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/EstabelecimentoEscolhido.h"
#include "data/Instalacao.h"
#include "data/Mensagens.h"
#include "entry/RepositorioEstabelecimento.h"
#include "rules/RegrasComuns.h"
#include "utilities/ugAltVinculo.h"
#include "utilities/ugExclusao.h"
#include "utilities/ugManutencao.h"
#include "utilities/ugTransferencia.h"

namespace kova::comandos {

namespace {

constexpr int kCorreto = 0, kRecusado = 1, kUso = 2;

// "kova excluir ..." and its siblings print their usage without the leading "kova ".
int usoDe(const char *texto) { return uso(texto + 5); }

// Prints "code: text" on standard error for every code except kTravado, and exits 1 in both cases.
int recusa(const QString &codigo)
{
    if (codigo == kTravado) return kRecusado;   // the seam has said which desk holds it
    escreve(stderr, codigo + QStringLiteral(": ") + TextoMensagem(codigo));
    return kRecusado;
}

// Only the inscription and the prefix come from the text; the year is always AnoBaseAtual.
bool leChave(const QString &texto, ChaveEstabelecimento &chave)
{
    EstabelecimentoEscolhido e;
    if (!LeEstabelecimentoEscolhido(texto, e)) return false;
    chave = {QString::number(AnoBaseAtual), e.inscricao, e.prefixo};
    return true;
}

// "PIS/ADMISSAO[/NOME]": separators of the PIS and the date are dropped.
bool leVinculos(const QStringList &textos, const ChaveEstabelecimento &estab, QList<ChaveVinculo> &chaves)
{
    for (const QString &t : textos) {
        const QStringList p = t.split(QLatin1Char('/'));
        // Since '/' splits the fields, the admission date must carry no slashes and must have 8
        // characters once unmasked (01022020, or 01.02.2020); everything after the second '/' is
        // rejoined as the name.
        if (p.size() < 2) return false;
        const QString pis = TiraMascara(p[0]).trimmed(), admissao = TiraMascara(p[1]).trimmed();
        if (pis.isEmpty() || admissao.size() != 8) return false;
        chaves << ChaveVinculo{estab, AjustaZeros(pis, 11), admissao, p.mid(2).join(QLatin1Char('/')).trimmed()};
    }
    // An empty list counts as a failure, so naming no link gets the usage text.
    return !chaves.isEmpty();
}

QSqlDatabase abre()
{
    InstalaSeNecessario();
    return abreSessao();
}

int naoEncontrado(const ChaveEstabelecimento &c)
{
    escreve(stderr, QStringLiteral("kova: estabelecimento não encontrado: ") + c.inscricao + QLatin1Char('/') + c.prefixo);
    return kRecusado;
}

}  // namespace

int Excluir(const QStringList &args)
{
    ChaveEstabelecimento chave;
    // args[1] is parsed before the sub-command is checked, so both forms share that validation.
    if (args.size() < 2 || !leChave(args[1], chave)) return usoDe(kUsoExcluir);
    // With extra arguments, the establishment form falls through to the link branch, whose
    // sub-command check then rejects it.
    if (args[0] == u"estabelecimento" && args.size() == 2) {
        QSqlDatabase db = abre();
        if (!RepositorioEstabelecimento(db).existe(chave)) return naoEncontrado(chave);
        AvisaOperacaoAberta(chave.anoBase, chave.inscricao, chave.prefixo);
        if (!ExcluiEstabelecimento(db, chave)) return kRecusado;   // another desk has it open
        escreve(stdout, kTextoExclusaoEstab);
        return kCorreto;
    }
    QList<ChaveVinculo> chaves;
    if (args[0] != u"vinculos" || !leVinculos(args.mid(2), chave, chaves)) return usoDe(kUsoExcluir);
    QSqlDatabase db = abre();
    if (const QString c = ConfereOrigem(db, chave, OperacaoManutencao::ExclusaoVinculos); c != kOk) return recusa(c);
    const ResultadoExclusaoVinculos r = ExcluiVinculos(db, chave, chaves);
    if (r.travado) return kRecusado;
    escreve(stdout, TextoExclusaoVinculos(r.excluidos));
    // For example, 3 keys with 2 deletions print "1 vínculo(s) não encontrado(s)" and exit 1.
    if (r.excluidos >= chaves.size()) return kCorreto;
    escreve(stderr, QStringLiteral("kova: %1 vínculo(s) não encontrado(s)").arg(chaves.size() - r.excluidos));
    return kRecusado;
}

int Transferir(const QStringList &args)
{
    QStringList resto = args;
    // Every --cei is removed wherever it stands, before the positional keys are read.
    const bool cei = resto.removeAll(QStringLiteral("--cei")) > 0;
    ChaveEstabelecimento origem, alvo;
    QList<ChaveVinculo> chaves;
    if (resto.size() < 3 || !leChave(resto[0], origem) || !leChave(resto[1], alvo)
        || !leVinculos(resto.mid(2), origem, chaves))
        return usoDe(kUsoTransferir);
    QSqlDatabase db = abre();
    if (const QString c = ConfereOrigem(db, origem, OperacaoManutencao::Transferencia); c != kOk) return recusa(c);
    DestinoTransferencia destino = ClassificaDestino(alvo.inscricao, alvo.prefixo);
    if (destino.codigo != kOk) return recusa(destino.codigo);
    if (destino.tipo.isEmpty()) destino.tipo = cei ? QStringLiteral("3") : QStringLiteral("1");   // valid as both
    const ResultadoTransferencia r = TransfereVinculos(db, origem, destino, chaves);
    // Only 1309 counts as success; any other code is a refusal.
    if (r.codigo != u"1309") return recusa(r.codigo);
    escreve(stdout, TextoMensagem(r.codigo) + QStringLiteral(" (%1)").arg(r.transferidos));
    if (r.transferidos >= chaves.size()) return kCorreto;
    escreve(stderr, QStringLiteral("kova: %1 vínculo(s) não encontrado(s)").arg(chaves.size() - r.transferidos));
    return kRecusado;
}

int AlterarVinculo(const QStringList &args)
{
    ChaveEstabelecimento chave;
    if (args.size() != 2 || !leChave(args[0], chave)) return usoDe(kUsoAlterarVinculo);
    QSqlDatabase db = abre();
    // A 1302 from ConfereOrigem also lets the change proceed.
    if (const QString c = ConfereOrigem(db, chave, OperacaoManutencao::AlteracaoVinculo); c != kOk && c != u"1302")
        return recusa(c);
    const QString r = AlteraCodigoVinculo(db, chave, args[1]);
    // Only 1305 counts as success.
    if (r != u"1305") return recusa(r);
    escreve(stdout, TextoMensagem(r));
    return kCorreto;
}

}  // namespace kova::comandos
