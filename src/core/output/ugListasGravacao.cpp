/*
 * Builds the listing lines from the session database with bound parameters. EmpresasDoAno reads
 * the BD8Emp rows of one base year and pairs a selection key with a column-aligned text.
 * VinculosDoEstabelecimento reads the BD8Vinc rows of one establishment into VinculoEscolhido
 * entries, each paired with its display line. Rows come back in the query's ORDER BY, which sets
 * the list positions the wizards use.
 */
#include "ugListasGravacao.h"

#include "ugGravaDecl00.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "rules/Inscricoes.h"

#include <QSqlQuery>

namespace kova {

QList<EmpresaListada> EmpresasDoAno(const QString &anoBase)
{
    QList<EmpresaListada> r;
    QSqlQuery q = executa(sessao(),
                          QStringLiteral("SELECT AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                                         "InInscrEstabelecimento, NoRazaoEstabelecimento, NuVinculosEstabelecimento "
                                         "FROM BD8Emp WHERE AnBase = ? "
                                         "ORDER BY CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento"),
                          {anoBase});
    while (q.next()) {
        const QString inscricao = q.value(1).toString();
        const QString prefixo = q.value(2).toString();
        // The key comes from LinhaSelecao over year, number and prefix. The text joins, with two
        // spaces between them: the number formatted by its type in column 3 and put through
        // AjustaDireita at width 18, the prefix, the name at width 30, and the link count.
        r << EmpresaListada{
            LinhaSelecao(q.value(0).toString(), inscricao, prefixo),
            AjustaDireita(FormataInscricao(inscricao, q.value(3).toString()), 18) + QStringLiteral("  ") + prefixo
                + QStringLiteral("  ") + AjustaDireita(q.value(4).toString(), 30) + QStringLiteral("  ")
                + q.value(5).toString()};
    }
    return r;
}

QList<VinculoListado> VinculosDoEstabelecimento(const EstabelecimentoEscolha &e)
{
    QList<VinculoListado> r;
    QSqlQuery q = executa(sessao(),
                          QStringLiteral("SELECT CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado FROM BD8Vinc "
                                         "WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ? AND NuPrefixoEstabelecimento = ? "
                                         "ORDER BY CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado"),
                          {e.anBase, e.inscricao, e.prefixo});
    while (q.next()) {
        VinculoListado v;
        v.vinculo.pis = q.value(0).toString();
        v.vinculo.admissao = q.value(1).toString();
        v.vinculo.nome = q.value(2).toString();
        // The index is the list size before the append, so the first link is 0.
        // EscolhaRetificacao::marcaVinculo removes links by this value, so it must equal the
        // link's line in the list.
        v.vinculo.indice = int(r.size());
        v.texto = FormataPis(v.vinculo.pis) + QStringLiteral("  ") + FormataData(v.vinculo.admissao) + QStringLiteral("  ")
                  + v.vinculo.nome;
        r << v;
    }
    return r;
}

}  // namespace kova
