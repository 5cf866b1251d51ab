/*
 * Holds the user's rectification choice and copies it into the work tables. carrega builds one
 * entry per establishment of a base year. marcaVinculo edits the links of the entry indexed by
 * atual. CriaTabelasRetificacao must create Te8resp, Te8emp and Te8vinc before PreparaRetificacao
 * empties them and refills them inside one work transaction. It finds each chosen establishment
 * and link in BD8Emp and BD8Vinc by key.
 */
#include "ugRetificacao.h"

#include "data/BancoDados.h"
#include "data/ErroBanco.h"
#include "data/Mensagens.h"
#include "data/TabelasTrabalho.h"
#include "platform/Interlocutor.h"

#include <QSqlQuery>

namespace kova {

namespace {

const QString kPisZerado = QStringLiteral("00000000000");

// A database error counts as a key clash when any of its records mentions a UNIQUE constraint or
// PRIMARY KEY, in any letter case.
bool violacaoDeChave(const ErroBanco &e)
{
    for (const RegistroErro &r : e.registros())
        if (r.texto.contains(QStringLiteral("UNIQUE constraint"), Qt::CaseInsensitive)
            || r.texto.contains(QStringLiteral("PRIMARY KEY"), Qt::CaseInsensitive))
            return true;
    return false;
}

}  // namespace

EscolhaRetificacao EscolhaRetificacao::carrega(const QString &anoBase)
{
    EscolhaRetificacao e;
    QSqlQuery q = executa(sessao(),
                          QStringLiteral("SELECT AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                                         "InKovaNegEstabelecimento FROM BD8Emp WHERE AnBase = ? "
                                         "ORDER BY CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento"),
                          {anoBase});
    while (q.next()) {
        EstabelecimentoEscolha x;
        x.indice = int(e.estabelecimentos.size());
        x.anBase = q.value(0).toString();
        x.inscricao = q.value(1).toString();
        x.prefixo = q.value(2).toString();
        // Only the exact text "0" marks an establishment as having links.
        x.temVinculos = q.value(3).toString() == QLatin1String("0");
        e.estabelecimentos << x;
    }
    return e;
}

void EscolhaRetificacao::marcaVinculo(const VinculoEscolhido &v, bool marcado)
{
    // With no current establishment (-1) or a stale index the call does nothing.
    if (atual < 0 || atual >= estabelecimentos.size()) return;
    QList<VinculoEscolhido> &l = estabelecimentos[atual].vinculos;
    if (marcado) {
        VinculoEscolhido n = v;
        // The name is kept only for an all-zero PIS/PASEP, because PreparaRetificacao matches a
        // link by name only in that case.
        if (n.pis != kPisZerado) n.nome.clear();
        l << n;
    } else {
        // Every entry with the same list line is removed, so a line marked twice is fully
        // unmarked.
        l.removeIf([&](const VinculoEscolhido &x) { return x.indice == v.indice; });
    }
}

int EscolhaRetificacao::quantidadeEscolhidos() const
{
    int n = 0;
    // Only establishments flagged escolhido count; their links add nothing.
    for (const EstabelecimentoEscolha &e : estabelecimentos) n += e.escolhido ? 1 : 0;
    return n;
}

bool CriaTabelasRetificacao()
{
    QSqlDatabase db = sessao();
    // The && stops at the first failed copy, so the tables after it are not attempted, and any
    // copied before it stay as they are.
    const bool ok = CopiaEstruturaSegura(db, QStringLiteral("BD8Resp"), QStringLiteral("Te8resp"), true)
                    && CopiaEstruturaSegura(db, QStringLiteral("BD8Emp"), QStringLiteral("Te8emp"), true)
                    && CopiaEstruturaSegura(db, QStringLiteral("BD8Vinc"), QStringLiteral("Te8vinc"), true);
    if (!ok)
        erro(QStringLiteral("Erro na inicialização dos arquivos para gravação de declaração.") + QChar(13)
             + QStringLiteral("Processo será interrompido"));
    return ok;
}

bool PreparaRetificacao(const EscolhaRetificacao &escolha)
{
    QSqlDatabase db = sessao();
    Transacao t(db, Transacao::Trabalho);   // reads the declaration, writes the work tables only
    // The tables are emptied first, so nothing from an earlier preparation survives into this one.
    for (const char *tabela : {"Te8resp", "Te8emp", "Te8vinc"})
        executa(db, QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
    // Only one responsible-person row is copied, whichever row the LIMIT yields first.
    executa(db, QStringLiteral("INSERT INTO Te8resp SELECT * FROM BD8Resp LIMIT 1"));
    try {
        for (const EstabelecimentoEscolha &e : escolha.estabelecimentos) {
            if (!e.escolhido) continue;
            const QVariant emp = valorUnico(db,
                                            QStringLiteral("SELECT rowid FROM BD8Emp WHERE AnBase = ? AND "
                                                           "CoCgcCeiEstabelecimento = ? AND NuPrefixoEstabelecimento = ?"),
                                            {e.anBase, e.inscricao, e.prefixo});
            if (!emp.isValid()) {
                MostraMensagem(QStringLiteral("1925"));
                return false;
            }
            executa(db, QStringLiteral("INSERT INTO Te8emp SELECT * FROM BD8Emp WHERE rowid = ?"), {emp});
            for (const VinculoEscolhido &v : e.vinculos) {
                const bool semPis = v.pis == kPisZerado;
                // With a zeroed PIS/PASEP the name joins the key. The ORDER BY with LIMIT 1 picks
                // the first of rows that share the key, by name and then sequence number.
                const QString sql = QStringLiteral("SELECT rowid FROM BD8Vinc WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ? "
                                                   "AND NuPrefixoEstabelecimento = ? AND CoPisPasepEmpregado = ? AND "
                                                   "DaAdmissaoEmpregado = ?")
                                    + (semPis ? QStringLiteral(" AND NoEmpregado = ?") : QString())
                                    + QStringLiteral(" ORDER BY NoEmpregado, NuSequencialRegistro LIMIT 1");
                const QVariant vinc = semPis ? valorUnico(db, sql, {e.anBase, e.inscricao, e.prefixo, v.pis, v.admissao, v.nome})
                                             : valorUnico(db, sql, {e.anBase, e.inscricao, e.prefixo, v.pis, v.admissao});
                if (!vinc.isValid()) {
                    MostraMensagem(QStringLiteral("1925"));
                    return false;
                }
                executa(db, QStringLiteral("INSERT INTO Te8vinc SELECT * FROM BD8Vinc WHERE rowid = ?"), {vinc});
            }
        }
    } catch (const ErroBanco &x) {
        // Errors other than a key clash go on to the caller. A clash undoes the copies, reports
        // "1926" and answers false.
        if (!violacaoDeChave(x)) throw;
        t.desfaz();
        MostraMensagem(QStringLiteral("1926"));
        return false;
    }
    // The commit comes only after every chosen row was copied.
    t.commit();
    return true;
}

void LiberaSelecao(EscolhaRetificacao &escolha)
{
    escolha.estabelecimentos.clear();
    // Resetting atual to -1 makes later marcaVinculo calls do nothing until a new current
    // establishment is set.
    escolha.atual = -1;
}

}  // namespace kova
