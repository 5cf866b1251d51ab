// The error project: rptErros (findings of the whole-declaration check),
// rptErrosEstrutura (the structure fault of a file) and rptImportacao (what
// the import did with each establishment).
#include "RelatoriosInternos.h"

namespace kova::relatorio {

namespace {

// The message text, or its number when the catalogue lacks it.
QString mensagem(const QString &numero)
{
    const QString t = TextoMensagemRelatorio(numero);
    return t.isEmpty() ? QStringLiteral("Mensagem ") + numero.trimmed() : t;
}

Documento cabecalhoErros(const QString &titulo, const QString &subtitulo, const ParametrosRelatorio &p)
{
    // The consultation of a written file passes the version alone: the year is the system's.
    QString ano = parametro(p, QStringLiteral("AnoBase1"));
    if (ano.isEmpty()) ano = QString::number(AnoBaseAtual);
    Documento d = documento(titulo, subtitulo, ano, parametro(p, QStringLiteral("Versao")));
    const QString anoArquivo = parametro(p, QStringLiteral("anobase")).trimmed();
    if (!anoArquivo.isEmpty()) d.informacoes << QStringLiteral("Declaração do arquivo: ano-base ") + anoArquivo;
    return d;
}

// The heading of a group of findings about one record.
void registroDoErro(Documento &d, const QSqlRecord &r, ExibicaoCampos &x, bool mesmoEstabelecimento)
{
    const QString tipo = valor(r, "tiporegistro");
    // The headings repeat on the pages a group of findings runs onto.
    if (tipo == u"0") {
        d.subsecao(QStringLiteral("Responsável pela declaração"), 18, false, true);
        return;
    }
    if (!mesmoEstabelecimento)
        d.subsecao(QStringLiteral("Estabelecimento ") + NomeTipoInscricao(valor(r, "tipoinscricao")) + u' '
                       + x(r, QStringLiteral("inscricao")) + QStringLiteral("  Prefixo ") + x(r, QStringLiteral("prefixo"))
                       + QStringLiteral("  ") + valor(r, "razaosocial"),
                   18, false, true);
    if (tipo == u"2") {
        QString l = QStringLiteral("Empregado: PIS ") + x(r, QStringLiteral("copispasep")) + QStringLiteral(" - ")
                    + valor(r, "noempregado") + QStringLiteral(" - admissão ") + x(r, QStringLiteral("DaAdmissao"));
        if (!valor(r, "usoempresa").isEmpty()) l += QStringLiteral(" - uso da empresa ") + valor(r, "usoempresa");
        d.texto(l, true, true);
    } else if (mesmoEstabelecimento) {
        d.texto(QStringLiteral("Registro do estabelecimento"), true, true);
    }
}

QString chaveEstabelecimento(const QSqlRecord &r)
{
    return valor(r, "inscricao") + u'/' + valor(r, "prefixo");
}

QString chaveRegistro(const QSqlRecord &r)
{
    return valor(r, "errwar") + u'|' + valor(r, "tiporegistro") + u'|' + chaveEstabelecimento(r) + u'|'
           + valor(r, "copispasep") + u'|' + valor(r, "DaAdmissao") + u'|' + valor(r, "noempregado");
}

}  // namespace

Documento RelatorioErros(QSqlDatabase db, const ParametrosRelatorio &p)
{
    Documento d = cabecalhoErros(QStringLiteral("Relatório de Erros e Avisos da Declaração"),
                                 QStringLiteral("Ocorrências encontradas na verificação das informações"), p);
    const QList<QSqlRecord> rows = quErros(db);
    int erros = 0, avisos = 0;
    for (const QSqlRecord &r : rows) (valor(r, "errwar") == u"err" ? erros : avisos)++;
    d.campos({{QStringLiteral("Total de erros"), QString::number(erros), 2},
              {QStringLiteral("Total de avisos"), QString::number(avisos), 2}});
    if (rows.isEmpty()) {
        d.texto(QStringLiteral("Nenhum erro ou aviso foi encontrado nos estabelecimentos verificados."));
        return d;
    }
    if (erros > 0)
        d.texto(QStringLiteral("Os erros impedem a gravação do arquivo: corrija-os antes de gravar a declaração."));
    ExibicaoCampos x;
    QString severidade, registro, estabelecimento;
    Bloco *tabela = nullptr;
    for (const QSqlRecord &r : rows) {
        const QString s = valor(r, "errwar");
        if (s != severidade) {
            severidade = s;
            registro.clear();
            estabelecimento.clear();
            d.secao(s == u"err" ? QStringLiteral("Erros (%1)").arg(erros) : QStringLiteral("Avisos (%1)").arg(avisos), 22,
                    true);
        }
        if (chaveRegistro(r) != registro) {
            registro = chaveRegistro(r);
            const bool mesmo = valor(r, "tiporegistro") != u"0" && chaveEstabelecimento(r) == estabelecimento;
            registroDoErro(d, r, x, mesmo);
            estabelecimento = valor(r, "tiporegistro") == u"0" ? QString() : chaveEstabelecimento(r);
            tabela = &d.tabela({{QStringLiteral("Nº"), 0.7, Alinhamento::Direita},
                                {QStringLiteral("Campo"), 3},
                                {QStringLiteral("Conteúdo informado"), 3},
                                {QStringLiteral("Código"), 0.9, Alinhamento::Centro},
                                {QStringLiteral("Mensagem"), 6}});
        }
        tabela->linhas.append({ExibeInteiro(valor(r, "Sequencial")), mensagem(valor(r, "lbl")),
                               r.value(QStringLiteral("Conteudo")).toString().trimmed(), valor(r, "retorno"),
                               mensagem(valor(r, "retorno"))});
    }
    return d;
}

namespace {

QString parteDoRegistro(const QString &tipoCampo)
{
    static const QMap<QString, QString> partes = {
        {QStringLiteral("0"), QStringLiteral("Número sequencial")},
        {QStringLiteral("1"), QStringLiteral("Tipo de registro")},
        {QStringLiteral("2"), QStringLiteral("Tipo de KOVA")},
        {QStringLiteral("3"), QStringLiteral("Total informado no registro")},
        {QStringLiteral("5"), QStringLiteral("Conteúdo do registro")},
        {QStringLiteral("6"), QStringLiteral("Estabelecimentos contados")},
        {QStringLiteral("7"), QStringLiteral("Vínculos contados")},
        {QStringLiteral("8"), QStringLiteral("Inscrição CNPJ/CEI")},
        {QStringLiteral("9"), QStringLiteral("Tamanho da linha")},
        {QStringLiteral("A"), QStringLiteral("Bytes restantes no arquivo")},
    };
    return partes.value(tipoCampo.trimmed(), tipoCampo.trimmed());
}

}  // namespace

Documento RelatorioErrosEstrutura(QSqlDatabase db, const ParametrosRelatorio &p)
{
    Documento d = cabecalhoErros(QStringLiteral("Relatório de Erros de Estrutura do Arquivo"),
                                 QStringLiteral("O arquivo não atende às especificações definidas para o ano-base"), p);
    const QList<QSqlRecord> rows = quErroStru(db);
    if (rows.isEmpty()) {
        d.texto(QStringLiteral("Nenhum erro de estrutura foi encontrado no arquivo."));
        return d;
    }
    d.texto(QStringLiteral("A análise do arquivo parou no primeiro erro de estrutura encontrado. Corrija o arquivo "
                           "no programa que o gerou e repita a operação."));
    ExibicaoCampos x;
    QString anterior;
    Bloco *tabela = nullptr;
    for (const QSqlRecord &r : rows) {
        const QString msg = valor(r, "CoMsg");
        if (!tabela || msg != anterior) {
            anterior = msg;
            d.secao(QStringLiteral("Erro ") + msg + QStringLiteral(": ") + mensagem(msg), 22, true);
            tabela = &d.tabela({{QStringLiteral("Registro nº"), 1.2, Alinhamento::Direita},
                                {QStringLiteral("Inscrição / Prefixo"), 2.6},
                                {QStringLiteral("Parte do registro"), 2.4},
                                {QStringLiteral("Posição"), 1, Alinhamento::Direita},
                                {QStringLiteral("Conteúdo encontrado"), 2.4}});
        }
        tabela->linhas.append({ExibeInteiro(valor(r, "Sequencia")), x(r, QStringLiteral("InscricaoPrefixo")),
                               parteDoRegistro(valor(r, "TipoCampo")), ExibeInteiro(valor(r, "PosicaoInicial")),
                               r.value(QStringLiteral("Conteudo")).toString()});
    }
    return d;
}

Documento RelatorioImportacao(QSqlDatabase db, const ParametrosRelatorio &p)
{
    Documento d = cabecalhoErros(QStringLiteral("Relatório da Importação de Estabelecimentos"),
                                 QStringLiteral("Resultado da importação para a declaração do ano-base ")
                                     + parametro(p, QStringLiteral("AnoBase1")),
                                 p);
    const QList<QSqlRecord> rows = ta8importacao(db);
    if (rows.isEmpty()) {
        d.texto(QStringLiteral("Nenhum estabelecimento foi selecionado para a importação."));
        return d;
    }
    ExibicaoCampos x;
    Bloco &t = d.tabela({{QStringLiteral("CNPJ/CEI"), 2.4},
                         {QStringLiteral("Prefixo"), 0.9, Alinhamento::Centro},
                         {QStringLiteral("CEI vinculado"), 2.2},
                         {QStringLiteral("Vínculos no arquivo"), 1.3, Alinhamento::Direita},
                         {QStringLiteral("Importados"), 1.3, Alinhamento::Direita},
                         {QStringLiteral("Duplicados"), 1.3, Alinhamento::Direita},
                         {QStringLiteral("Desligados"), 1.3, Alinhamento::Direita},
                         {QStringLiteral("Ocorrência"), 1.2, Alinhamento::Centro}},
                        QStringLiteral("Estabelecimentos selecionados"));
    qint64 noArquivo = 0, importados = 0, duplicados = 0, desligados = 0;
    auto numero = [](const QSqlRecord &r, const char *campo) { return qint64(ValorInteiro(valor(r, campo))); };
    for (const QSqlRecord &r : rows) {
        // Counts print as numbers, "0" included, in the rows as in the totals.
        t.linhas.append({x(r, QStringLiteral("CoCgcCeiEstabelecimento")), valor(r, "NuPrefixoEstabelecimento"),
                         x(r, QStringLiteral("CoCgcVinculado")), QString::number(numero(r, "NuVinculosEstabelecimento")),
                         QString::number(numero(r, "NuTotalImportados")),
                         QString::number(numero(r, "NuTotalDuplicados")), QString::number(numero(r, "NuTotalDesligados")),
                         valor(r, "CoImp").isEmpty() || valor(r, "CoImp") == u"0000" ? QString() : x(r, QStringLiteral("Seq"))});
        noArquivo += numero(r, "NuVinculosEstabelecimento");
        importados += numero(r, "NuTotalImportados");
        duplicados += numero(r, "NuTotalDuplicados");
        desligados += numero(r, "NuTotalDesligados");
    }
    t.total = {QStringLiteral("%1 estabelecimento(s)").arg(rows.size()), QString(), QString(),
               QString::number(noArquivo), QString::number(importados), QString::number(duplicados),
               QString::number(desligados), QString()};
    const QList<SequenciaImportacao> seqs = quSequencias(db);
    if (!seqs.isEmpty()) {
        Bloco &o = d.tabela({{QStringLiteral("Ocorrência"), 1.2, Alinhamento::Centro},
                             {QStringLiteral("Código"), 1, Alinhamento::Centro},
                             {QStringLiteral("Descrição"), 10}},
                            QStringLiteral("Ocorrências"));
        for (const SequenciaImportacao &s : seqs)
            o.linhas.append({ExibicaoCampos().exibe(QStringLiteral("Seq"), s.seq), s.coImp, mensagem(s.coImp)});
    }
    return d;
}

}  // namespace kova::relatorio
