/*
 * Checks a typed destination registration and moves chosen links from one establishment to a new
 * one of the same base year. ClassificaDestino runs first, and its inscricao, tipo and prefixo
 * feed TransfereVinculos. TransfereVinculos locks both keys and refuses an existing destination.
 * It then inserts the destination, moves the links and recounts both sides inside one transaction.
 */
#include "ugTransferencia.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "entry/RepositorioEstabelecimento.h"
#include "entry/TravaEstabelecimento.h"
#include "rules/RegrasComuns.h"
#include "rules/RegrasEndereco.h"
#include "rules/RegrasInscricao.h"
#include "ugManutencao.h"

namespace kova {

DestinoTransferencia ClassificaDestino(const QString &numero, const QString &prefixo)
{
    DestinoTransferencia d;
    QString n = TiraMascara(numero).trimmed();
    // A 12-digit number gets "00" in front so the classifier sees 14 characters; for example,
    // "123456789012" becomes "00123456789012".
    if (n.size() == 12) n = QStringLiteral("00") + n;
    d.inscricao = n;
    d.codigo = ClassificaInscricao(n);
    if (d.codigo == u"0051") d.tipo = QStringLiteral("1");
    else if (d.codigo == u"0052") d.tipo = QStringLiteral("3");
    else if (d.codigo != u"0050") return d;
    d.codigo = kOk;
    d.prefixo = prefixo.trimmed().isEmpty() ? QStringLiteral("00") : prefixo.trimmed();
    // A rejected prefix replaces kOk with the prefix check's own code.
    if (const QString c = CriticaPrefixo(d.prefixo); c != kOk) d.codigo = c;
    return d;
}

namespace {

// Fills the destination row with zero-filled counts and codes rather than the origin's
// registration data. InOpcaoAberta carries kMarcaTransferencia until the move ends.
RegistroCampos novoDestino(const ChaveEstabelecimento &chave, const QString &tipo)
{
    RegistroCampos r{{QStringLiteral("AnBase"), chave.anoBase},
                     {QStringLiteral("CoCgcCeiEstabelecimento"), chave.inscricao},
                     {QStringLiteral("NuPrefixoEstabelecimento"), chave.prefixo},
                     {QStringLiteral("InInscrEstabelecimento"), tipo},
                     {QStringLiteral("InKovaNegEstabelecimento"), QStringLiteral("0")},
                     {QStringLiteral("CoCgcVinculado"), QStringLiteral("00000000000000")},
                     {QStringLiteral("NuEnderecoEstabelecimento"), QStringLiteral("000000")},
                     {QStringLiteral("CoCepEstabelecimento"), QStringLiteral("00000000")},
                     {QStringLiteral("CoMunicipio"), QStringLiteral("0000000")},
                     {QStringLiteral("CoCnae2"), QString()},
                     {QStringLiteral("CoNaturezaJuridica"), QStringLiteral("0000")},
                     {QStringLiteral("NuProprietEstabelecimento"), QStringLiteral("00")},
                     {QStringLiteral("NuVinculosEstabelecimento"), QStringLiteral("000000")},
                     {QStringLiteral("NuEstrangeirosEstabelec"), QStringLiteral("00000")},
                     {QStringLiteral("NuVinculoPatMaior5"), QStringLiteral("000000")},
                     {QStringLiteral("NuVinculoPatMenor5"), QStringLiteral("000000")},
                     {QStringLiteral("InPorte"), QStringLiteral(" ")},
                     {QStringLiteral("InOptanteSimples"), QStringLiteral(" ")},
                     {QStringLiteral("InParticipaPAT"), QStringLiteral(" ")},
                     {QStringLiteral("InAtividadeAnoBase"), QStringLiteral("1")},
                     {QStringLiteral("InOpcaoAberta"), QLatin1String(kMarcaTransferencia)}};
    // Each of these six percentage fields starts at "000".
    for (const char *p : {"PoServicoProprio", "PoAdmCozinha", "PoRefeicaoConvenio", "PoRefeicaoTransportadora",
                          "PoCestaAlimento", "PoAlimentacaoConvenio"})
        r.insert(QLatin1String(p), QStringLiteral("000"));
    return r;
}

}  // namespace

ResultadoTransferencia TransfereVinculos(QSqlDatabase db, const ChaveEstabelecimento &origem,
                                         const DestinoTransferencia &destino, const QList<ChaveVinculo> &chaves,
                                         Progresso &progresso)
{
    const ChaveEstabelecimento alvo{origem.anoBase, destino.inscricao, destino.prefixo};
    const TravaOperacao trava(db, {origem, alvo});
    // When either establishment is held by another session, nothing is written and no link counts
    // as moved.
    if (!trava.concedida()) return {kTravado, 0};
    RepositorioEstabelecimento estabelecimentos(db);
    // "1308" is returned before any transaction starts, so an existing destination is left as it
    // was.
    if (estabelecimentos.existe(alvo)) return {QStringLiteral("1308"), 0};

    Transacao t(db);
    estabelecimentos.insere(novoDestino(alvo, destino.tipo));
    RepositorioVinculo vinculos(db);
    ResultadoTransferencia r{QStringLiteral("1309"), 0};
    progresso.inicio(QStringLiteral("Transferindo empregados ..."), chaves.size());
    for (qsizetype i = 0; i < chaves.size(); ++i) {
        ChaveVinculo c = chaves.at(i);
        // Each key is rebound to the origin, so MoveVinculo always looks for the link under the
        // origin establishment.
        c.estabelecimento = origem;
        // transferidos sums what MoveVinculo reports for each key, so keys it does not move add
        // nothing.
        r.transferidos += vinculos.MoveVinculo(c, alvo);
        progresso.passo(i + 1);
    }
    // Both recounts run after all moves and before the commit, so the stored totals match the
    // moved links.
    vinculos.RecontaEstabelecimento(origem);
    vinculos.RecontaEstabelecimento(alvo);
    // The transfer mark is cleared only after the moves and recounts, inside the same transaction.
    estabelecimentos.defineOpcaoAberta(alvo, QString());
    t.commit();
    progresso.fim();
    return r;
}

}  // namespace kova
