/*
 * Builds the display rows of the establishment and employment-link pickers from BD8Emp and BD8Vinc
 * of the session's database for one base year. Each Linhas… function keeps the row's values beside
 * its display text, and each Lista… function returns only the texts. EscolhaDaLinhaEstabelecimento
 * reads a displayed establishment row back into its number and prefix, relying on the fixed widths
 * that linhasEstabelecimentos writes. ItensMarcados and MaiorItem work on lists already built.
 */
#include "Listas.h"

#include "Auxiliares.h"
#include "BancoDados.h"
#include "rules/Inscricoes.h"

#include <QSqlQuery>

namespace kova {

namespace {

QList<LinhaEstabelecimentoLista> linhasEstabelecimentos(QSqlQuery q)
{
    QList<LinhaEstabelecimentoLista> r;
    while (q.next()) {
        // Column values are given in the order inscription, prefix, inscription type (column 3)
        // and name (column 2), not the SELECT's order.
        LinhaEstabelecimentoLista l{{}, q.value(0).toString(), q.value(1).toString(), q.value(3).toString(),
                                    q.value(2).toString()};
        // The formatted inscription is right-adjusted to 18 characters and followed by two spaces,
        // so the prefix always starts at character 21, where EscolhaDaLinhaEstabelecimento reads
        // it.
        l.texto = AjustaDireita(FormataInscricao(l.inscricao, l.tipo), 18) + QStringLiteral("  ") + l.prefixo
                  + QStringLiteral("  ") + l.nome;
        r << l;
    }
    return r;
}

template <typename Linha>
QStringList textos(const QList<Linha> &linhas)
{
    QStringList r;
    for (const Linha &l : linhas) r << l.texto;
    return r;
}

QString filtroNegativa(QChar filtro)
{
    // Only 'N' narrows the rows, to those with InKovaNegEstabelecimento '0'; any other filter adds
    // nothing.
    return filtro == QLatin1Char('N') ? QStringLiteral(" and InKovaNegEstabelecimento = '0'") : QString();
}

}  // namespace

QStringList ListaEstabelecimentosCombo(const QString &anoBase, QChar filtro)
{
    return textos(LinhasEstabelecimentosCombo(anoBase, filtro));
}

QList<LinhaEstabelecimentoLista> LinhasEstabelecimentosCombo(const QString &anoBase, QChar filtro)
{
    const QString sql = QStringLiteral("Select CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento,\n"
                                       "NoRazaoEstabelecimento, InInscrEstabelecimento\n"
                                       "from BD8Emp\nwhere anBase= :anBase")
                        + filtroNegativa(filtro);
    // No ORDER BY here: the combo lists the rows in whatever order the database returns them.
    return linhasEstabelecimentos(executaNomeado(sessao(), sql, {{QStringLiteral("anBase"), anoBase}}));
}

QStringList ListaEstabelecimentos(const QString &anoBase, QChar filtro, const QString &ordem)
{
    const QString sql = QStringLiteral("Select CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                                       "NoRazaoEstabelecimento, inInscrEstabelecimento\n"
                                       "from BD8Emp\nwhere anbase = :anobase")
                        + filtroNegativa(filtro)
                        + (ordem == u"0" ? QStringLiteral(" order by CoCgcCeiEstabelecimento,NuPrefixoEstabelecimento")
                                         : QStringLiteral(" order by NoRazaoEstabelecimento"));
    return textos(linhasEstabelecimentos(executaNomeado(sessao(), sql, {{QStringLiteral("anobase"), anoBase}})));
}

EstabelecimentoEscolhido EscolhaDaLinhaEstabelecimento(const QString &linha)
{
    // Positions (1-based) of the digits in the formatted number.
    auto junta = [&linha](std::initializer_list<std::pair<int, int>> partes) {
        QString r;
        for (const auto &[inicio, tamanho] : partes) r += linha.mid(inicio - 1, tamanho);
        return r;
    };
    QString numero;
    // The third character picks the layout: '.' joins the digits of a dotted 14-digit number; '-'
    // joins 12 digits and pads them to 14 with "00"; otherwise the first 14 characters are taken
    // as they stand.
    if (linha.mid(2, 1) == u".")
        numero = junta({{1, 2}, {4, 3}, {8, 3}, {12, 4}, {17, 2}});
    else if (linha.mid(2, 1) == u"-")
        numero = QStringLiteral("00") + junta({{1, 2}, {4, 3}, {8, 2}, {11, 3}, {15, 1}, {17, 1}});
    else
        numero = linha.left(14);
    // Characters 21–22 hold the prefix, after the 18-wide number and two spaces.
    return {numero, linha.mid(20, 2)};
}

QStringList ListaVinculos(const QString &anoBase, const QString &inscricao, const QString &ordem,
                          const QString &prefixo)
{
    return textos(LinhasVinculos(anoBase, inscricao, ordem, prefixo));
}

QList<LinhaVinculoLista> LinhasVinculos(const QString &anoBase, const QString &inscricao, const QString &ordem,
                                        const QString &prefixo)
{
    const bool porPis = ordem == u"0";
    const QString sql = QStringLiteral("Select CoPisPasepEmpregado, NoEmpregado, DaAdmissaoEmpregado\n"
                                       "from BD8Vinc\nwhere AnBase = :anobase\n"
                                       "and CoCgcCeiEstabelecimento = :CoCgcCeiEstabelecimento\n"
                                       "and NuPrefixoEstabelecimento = :NuPrefixoEstabelecimento\n")
                        + (porPis ? QStringLiteral("order by CoPisPasepEmpregado") : QStringLiteral("order by NoEmpregado"));
    QSqlQuery q = executaNomeado(sessao(), sql,
                                 {{QStringLiteral("anobase"), anoBase},
                                  {QStringLiteral("CoCgcCeiEstabelecimento"), inscricao},
                                  {QStringLiteral("NuPrefixoEstabelecimento"), prefixo}});
    QList<LinhaVinculoLista> r;
    const QString sep = QStringLiteral("  ");
    while (q.next()) {
        LinhaVinculoLista l{{}, q.value(0).toString(), q.value(2).toString(), q.value(1).toString()};
        const QString pis = FormataPis(l.pis);
        const QString admissao = FormataData(l.admissao);
        // Sorted by name, the name is padded to 52 characters first so the PIS and admission
        // columns line up.
        l.texto = porPis ? pis + sep + admissao + sep + l.nome : AjustaDireita(l.nome, 52) + sep + pis + sep + admissao;
        r << l;
    }
    return r;
}

int ItensMarcados(const QList<ItemMarcavel> &itens, QStringList &lista)
{
    int n = 0;
    for (const ItemMarcavel &i : itens) {
        if (!i.marcado) continue;
        // Only marked items are appended, cut to 65 characters; `lista` is not cleared, and the
        // count returned is just the items added.
        lista << i.texto.left(65);
        ++n;
    }
    return n;
}

int MaiorItem(const QStringList &linhas)
{
    int maior = 0;
    // Length in UTF-16 units; an empty list gives 0.
    for (const QString &l : linhas) maior = qMax(maior, int(l.size()));
    return maior;
}

}  // namespace kova
