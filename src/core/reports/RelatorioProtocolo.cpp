// rptProtocolo (the list of the establishments written, per file) and
// rptEtiqueta (one label per file), both on the protocol tables.
#include "RelatoriosInternos.h"

#include "data/Auxiliares.h"

#include <QSet>

namespace kova::relatorio {

namespace {

// The code field goes through the formatter x; the name and UF pass raw to municipio.
QString municipioDe(ExibicaoCampos &x, const QSqlRecord &r, const char *codigo, const char *nome, const char *uf)
{
    return municipio(x(r, QLatin1String(codigo)), valor(r, nome), valor(r, uf));
}

// Trimmed and lower-cased, "1", "true", "t" and "s" are true, so "S" is true; "N", empty or null
// are false.
bool verdadeiro(const QSqlRecord &r, const char *campo)
{
    const QVariant v = r.value(QLatin1String(campo));
    const QString t = v.toString().trimmed().toLower();
    return t == u"1" || t == u"true" || t == u"t" || t == u"s";
}

// The protocol rows grouped by file, in order.
QList<QList<LinhaProtocolo>> porArquivo(QSqlDatabase db)
{
    // Starts a group whenever NuDisquete differs from the previous row's, so the order quProtocolo
    // gives decides the grouping: a number seen again after another opens a second group. Every
    // group holds at least one row, which the callers' first() needs.
    QList<QList<LinhaProtocolo>> r;
    QString anterior;
    for (const LinhaProtocolo &l : quProtocolo(db)) {
        const QString n = valor(l.identificacao, "NuDisquete");
        if (r.isEmpty() || n != anterior) r.append(QList<LinhaProtocolo>());
        anterior = n;
        r.last().append(l);
    }
    return r;
}

}  // namespace

Documento RelatorioProtocolo(QSqlDatabase db, const ParametrosRelatorio &p)
{
    // A Versao key that is present is used even when empty; only an absent key falls back to
    // KOVA_VERSAO.
    const QString versao = p.contains(QStringLiteral("Versao")) ? p.value(QStringLiteral("Versao"))
                                                                : QStringLiteral(KOVA_VERSAO);
    Documento d = documento(QStringLiteral("Protocolo de Gravação da Declaração KOVA"),
                            QStringLiteral("Relação dos Estabelecimentos Declarados"),
                            parametro(p, QStringLiteral("AnoBase")), versao);
    const QList<QList<LinhaProtocolo>> arquivos = porArquivo(db);
    if (arquivos.isEmpty()) {
        d.texto(QStringLiteral("Não há arquivo gravado: nenhum estabelecimento a relacionar."));
        return d;
    }
    ExibicaoCampos x;
    qint64 totalVinc = 0;
    // An establishment split over two files is one establishment of the declaration.
    QSet<QString> estabelecimentos;
    for (const QList<LinhaProtocolo> &arquivo : arquivos) {
        const QSqlRecord &id = arquivo.first().identificacao;
        // The element's address tells the first file from the rest, so only later files start on a
        // new page.
        if (&arquivo != &arquivos.first()) d.quebraPagina();
        // The "de" count is the number of groups, not a stored value: "Arquivo 2 de 3".
        d.secao(QStringLiteral("Arquivo %1 de %2").arg(valor(id, "NuDisquete").trimmed()).arg(arquivos.size()), 22, true);
        // A six-digit hour such as "143005" prints as "14:30:05"; any other length prints trimmed,
        // as read.
        const QString hora = valor(id, "HoSenha").trimmed();
        d.campos({
            {QStringLiteral("Data de geração"), ExibeDataEncerramento(valor(id, "DaGeracao"))},
            {QStringLiteral("Hora de geração"),
             hora.size() == 6 ? hora.left(2) + u':' + hora.mid(2, 2) + u':' + hora.mid(4, 2) : hora},
            {QStringLiteral("Declaração"), verdadeiro(id, "InRetificacao") ? QStringLiteral("Retificadora")
                                                                           : QStringLiteral("Original")},
            {QStringLiteral("Estabelecimentos no arquivo"), ExibeInteiro(valor(id, "NuEstabelecimentos"))},
            {QStringLiteral("Vínculos no arquivo"), ExibeInteiro(valor(id, "NuVinculos"))},
        }, 5);
        d.subsecao(QStringLiteral("Responsável pela declaração"));
        // The declarant block reads the file's identification row, so each file repeats it.
        d.campos({
            {NomeTipoInscricao(valor(id, "InInscrResponsavel")), x(id, QStringLiteral("CoCgcCeiResponsavel"))},
            {QStringLiteral("Nome / Razão social"), valor(id, "NoResponsavelArquivo").trimmed(), 4},
            {QStringLiteral("Endereço"),
             endereco(valor(id, "EdLogradouroRespArquivo"), valor(id, "NuLogradouroRespArquivo"),
                      valor(id, "TxComplementoRespArquivo")), 3},
            {QStringLiteral("Bairro"), valor(id, "NoBairroRespArquivo").trimmed(), 2},
            {QStringLiteral("CEP"), x(id, QStringLiteral("CoCepRespArquivo"))},
            {QStringLiteral("Município / UF"),
             municipioDe(x, id, "CoMunicipioRespArquivo", "NoMunicipioRespArquivo", "SgUfRespArquivo"), 3},
            {QStringLiteral("Telefone"), telefone(valor(id, "NuFoneDDD"), valor(id, "NuFoneAssinante"))},
            {QStringLiteral("E-mail"), valor(id, "TxEMailRespArquivo").trimmed(), 2},
        });
        Bloco &t = d.tabela({{QStringLiteral("CNPJ/CEI"), 2.6, Alinhamento::Esquerda, QStringLiteral("99.999.999/9999-99")},
                             {QStringLiteral("Prefixo"), 1, Alinhamento::Centro, QStringLiteral("99")},
                             {QStringLiteral("CEI vinculado"), 2.4, Alinhamento::Esquerda, QStringLiteral("99.999.99999/99")},
                             {QStringLiteral("Nome / Razão social"), 5.5},
                             {QStringLiteral("Vínculos"), 1.3, Alinhamento::Direita},
                             {QStringLiteral("Encerramento"), 1.8, Alinhamento::Centro}},
                            QStringLiteral("Estabelecimentos declarados no arquivo"));
        qint64 vinculos = 0;
        for (const LinhaProtocolo &l : arquivo) {
            const QSqlRecord &e = l.estabelecimento;
            t.linhas.append({x(e, QStringLiteral("CoCgcCeiEstabelecimento")),
                             valor(e, "NuPrefixoEstabelecimento").trimmed(), x(e, QStringLiteral("CoCgcVinculado")),
                             valor(e, "NoRazaoEstabelecimento").trimmed(),
                             x(e, QStringLiteral("NuVinculosEstabelecimento")),
                             x(e, QStringLiteral("DaEncerramentoAtividade"))});
            // Sums the trimmed count through ValorInteiro, while the row shows it through x.
            vinculos += ValorInteiro(valor(e, "NuVinculosEstabelecimento").trimmed());
            estabelecimentos.insert(valor(e, "CoCgcCeiEstabelecimento") + u'/' + valor(e, "NuPrefixoEstabelecimento"));
        }
        // The count goes in the name column: five rows give "5 estabelecimento(s)" beside the
        // file's vínculos sum.
        t.total = {QStringLiteral("Total do arquivo"), QString(), QString(),
                   QStringLiteral("%1 estabelecimento(s)").arg(arquivo.size()), QString::number(vinculos), QString()};
        totalVinc += vinculos;
    }
    // Printed only for two or more files. Vínculos add across files while establishments count
    // once: one establishment with 40 in file 1 and 10 in file 2 gives 1 establishment and 50
    // vínculos.
    if (arquivos.size() > 1) {
        d.secao(QStringLiteral("Total da declaração"));
        d.campos({{QStringLiteral("Arquivos"), QString::number(arquivos.size())},
                  {QStringLiteral("Estabelecimentos"), QString::number(estabelecimentos.size())},
                  {QStringLiteral("Vínculos"), QString::number(totalVinc)}}, 3);
    }
    return d;
}

Documento RelatorioEtiqueta(QSqlDatabase db, const ParametrosRelatorio &p)
{
    // Each label's last line shows VersaoEditada. The base year is the first file's AnBase, or
    // AnoBaseAtual when there is no file.
    const QString versao = parametro(p, QStringLiteral("VersaoEditada"));
    const QList<QList<LinhaProtocolo>> arquivos = porArquivo(db);
    const QString ano = arquivos.isEmpty() ? QString::number(AnoBaseAtual)
                                           : valor(arquivos.first().first().identificacao, "AnBase").trimmed();
    // The page heading shows the program's version; the labels, the edited one.
    Documento d = documento(QStringLiteral("Etiquetas dos Arquivos da Declaração KOVA"),
                            QStringLiteral("Recorte e cole cada etiqueta no disquete correspondente"), ano,
                            QStringLiteral(KOVA_VERSAO));
    if (arquivos.isEmpty()) {
        d.texto(QStringLiteral("Não há arquivo gravado: nenhuma etiqueta a emitir."));
        return d;
    }
    // All labels go into one Etiquetas block, as one string list per file.
    Bloco b;
    b.tipo = Bloco::Etiquetas;
    ExibicaoCampos x;
    for (const QList<LinhaProtocolo> &arquivo : arquivos) {
        const QSqlRecord &id = arquivo.first().identificacao;
        // Each label lists the year, then the file number of the total with RETIFICADORA when set.
        // The establishment name and registration from the identification row follow, then the
        // counts, and last the date and the version.
        QStringList l;
        l << QStringLiteral("DECLARAÇÃO KOVA - ANO-BASE ") + valor(id, "AnBase").trimmed()
          << QStringLiteral("Disquete %1 de %2").arg(valor(id, "NuDisquete").trimmed()).arg(arquivos.size())
                 + (verdadeiro(id, "InRetificacao") ? QStringLiteral(" - RETIFICADORA") : QString())
          << valor(id, "NoRazaoEstabelecimento").trimmed()
          << NomeTipoInscricao(valor(id, "InInscrEstabelecimento")) + u' '
                 + x(id, QStringLiteral("CoCgcCeiEstabelecimento")) + QStringLiteral("   Prefixo ")
                 + valor(id, "NuPrefixoEstabelecimento").trimmed()
          << QStringLiteral("Estabelecimentos: %1    Vínculos: %2")
                 .arg(ExibeInteiro(valor(id, "NuEstabelecimentos")), ExibeInteiro(valor(id, "NuVinculos")))
          ;
        const QString geracao = ExibeDataEncerramento(valor(id, "DaGeracao"));
        // The generation date line is left out when the formatted date is empty.
        if (!geracao.isEmpty()) l << QStringLiteral("Gerado em ") + geracao;
        l << QStringLiteral("PLKOVA ") + versao;
        b.linhas.append(l);
    }
    d.blocos.append(b);
    return d;
}

}  // namespace kova::relatorio
