// The error project: rptErros (findings of the whole-declaration check),
// rptErrosEstrutura (the structure fault of a file) and rptImportacao (what
// the import did with each establishment).
#include "RelatoriosInternos.h"

#include "data/BancoDados.h"
#include "data/CursorLeitura.h"
#include "data/ResultadosEstacao.h"

#include <QSqlField>
#include <QSqlQuery>

namespace kova::relatorio {

namespace {

// The message text, or its number when the catalogue lacks it.
QString mensagem(const QString &numero)
{
    // An empty catalogue text falls back to the trimmed number, so " 0123" with no text gives
    // "Mensagem 0123".
    const QString t = TextoMensagemRelatorio(numero);
    return t.isEmpty() ? QStringLiteral("Mensagem ") + numero.trimmed() : t;
}

// What a message says is wrong, without how to put it right: the text before
// its first colon ("CEP não informado: preencha..." gives "CEP não
// informado"), or the whole text when it has none.
QString mensagemCurta(const QString &numero)
{
    const QString t = mensagem(numero);
    // The search is for a colon followed by a space, so a colon inside a time or a code does not
    // cut the text. A match at position 0 is not taken, which keeps the whole text instead of an
    // empty one.
    const qsizetype doisPontos = t.indexOf(QStringLiteral(": "));
    return doisPontos > 0 ? t.left(doisPontos) : t;
}

// Builds the heading shared by the three reports here. The base year comes from AnoBase1, or from
// AnoBaseAtual when that is empty. A non-empty anobase adds an information line. A value over four
// characters whose last four read as a positive number is cut to them: "Atual - Ano 2007" gives
// "2007". "2007" stays as it is, and "Ano atual" prints whole, since "tual" reads as 0.
Documento cabecalhoErros(const QString &titulo, const QString &subtitulo, const ParametrosRelatorio &p)
{
    // The consultation of a written file passes the version alone: the year is the system's.
    QString ano = parametro(p, QStringLiteral("AnoBase1"));
    if (ano.isEmpty()) ano = QString::number(AnoBaseAtual);
    Documento d = documento(titulo, subtitulo, ano, parametro(p, QStringLiteral("Versao")));
    // The import wizard passes its year text ("Atual - Ano 2007"): the year is what prints.
    QString anoArquivo = parametro(p, QStringLiteral("anobase")).trimmed();
    if (anoArquivo.size() > 4 && anoArquivo.right(4).toInt() > 0) anoArquivo = anoArquivo.right(4);
    if (!anoArquivo.isEmpty()) d.informacoes << QStringLiteral("Declaração do arquivo: ano-base ") + anoArquivo;
    return d;
}

// Built on the first call; the reference stays valid for every table that takes it. The rows
// produz appends must keep this order of five cells: sequence number, field label, content given,
// message code, short message.
const QList<Coluna> &colunasErros()
{
    // The message takes what the others leave (most of its short texts fit one line).
    static const QList<Coluna> c = {{QStringLiteral("Nº"), 0.5, Alinhamento::Direita, QStringLiteral("999999")},
                                    {QStringLiteral("Campo"), 2.5, Alinhamento::Esquerda,
                                     QStringLiteral("Valor da Contribuição Sindical")},
                                    {QStringLiteral("Conteúdo informado"), 1.2, Alinhamento::Esquerda, QStringLiteral("99999999999")},
                                    {QStringLiteral("Código"), 0.6, Alinhamento::Centro, QStringLiteral("0000")},
                                    {QStringLiteral("Mensagem"), 5}};
    return c;
}

// The heading of a group of findings about one record. An establishment (or
// the declarant) opens a table, whose column titles each employee's line and
// rows go on under: one table per establishment, its titles repeated at the
// top of every page.
void registroDoErro(Documento &d, const QSqlRecord &r, ExibicaoCampos &x, bool mesmoEstabelecimento)
{
    // tiporegistro "0" (the declarant) always opens its own heading and table and returns,
    // whatever mesmoEstabelecimento says. "2" adds an employee line. Any other type adds a line
    // only when it continues an open establishment.
    const QString tipo = valor(r, "tiporegistro");
    // The headings repeat on the pages a group of findings runs onto.
    if (tipo == u"0") {
        d.subsecao(QStringLiteral("Responsável pela declaração"), 18, false, true);
        d.tabela(colunasErros());
        return;
    }
    // A change of establishment opens a new heading and table. For the same establishment the open
    // table goes on, so no heading repeats.
    if (!mesmoEstabelecimento) {
        d.subsecao(QStringLiteral("Estabelecimento ") + NomeTipoInscricao(valor(r, "tipoinscricao")) + u' '
                       + x(r, QStringLiteral("inscricao")) + QStringLiteral("  Prefixo ") + x(r, QStringLiteral("prefixo"))
                       + QStringLiteral("  ") + valor(r, "razaosocial"),
                   18, false, true);
        d.tabela(colunasErros());
    }
    if (tipo == u"2") {
        // PIS and admission date go through the display formatter x. The name prints as read, and
        // the company's own code prints only when present.
        QString l = QStringLiteral("Empregado: PIS ") + x(r, QStringLiteral("copispasep")) + QStringLiteral(" - ")
                    + valor(r, "noempregado") + QStringLiteral(" - admissão ") + x(r, QStringLiteral("DaAdmissao"));
        if (!valor(r, "usoempresa").isEmpty()) l += QStringLiteral(" - uso da empresa ") + valor(r, "usoempresa");
        d.texto(l, true, true);
        d.blocos.last().continuaTabela = true;
    } else if (mesmoEstabelecimento) {
        d.texto(QStringLiteral("Registro do estabelecimento"), true, true);
        d.blocos.last().continuaTabela = true;
    }
}

// Compares raw, untrimmed values. The '/' is always present, so the key is never empty and never
// equals the empty key kept after a declarant group; the next establishment therefore always opens
// a fresh table.
QString chaveEstabelecimento(const QSqlRecord &r)
{
    return valor(r, "inscricao") + u'/' + valor(r, "prefixo");
}

}  // namespace

namespace {

// The findings read as they are printed: a summary by message first (with the
// whole text of each message), then the errors and the warnings, one line
// each (what is wrong, in short), under the heading of their record, numbered
// within their establishment.
class FonteErros final : public FonteEmPartes {
public:
    // The SELECT's column order is what the indices in produz and chaveAtual and the names in
    // linha rely on (0 errwar, 5 retorno, 11 lbl, 12 Conteudo). ORDER BY errwar keeps each
    // severity together, as the section change in produz needs, and rowid keeps insertion order
    // within it. Without the table no cursor is made, and the source gives the summary alone.
    FonteErros(QSqlDatabase db, const ParametrosRelatorio &p) : m_fonte(db, QStringLiteral("Te8ErrWa"))
    {
        m_cabecalho = cabecalhoErros(QStringLiteral("Relatório de Erros e Avisos da Declaração"),
                                     QStringLiteral("Ocorrências encontradas na verificação das informações"), p);
        if (m_fonte.existe())
            m_cursor = std::make_unique<CursorLeitura>(
                m_fonte.db(), QStringLiteral("SELECT errwar, inscricao, tipoinscricao, prefixo, tiporegistro, retorno, "
                                             "razaosocial, copispasep, noempregado, DaAdmissao, usoempresa, lbl, Conteudo, "
                                             "Sequencial FROM Te8ErrWa ORDER BY errwar, rowid"));
    }

protected:
    // Puts the source back at its start: the next produz call writes the summary again, and the
    // cursor is re-run and moved to its first row. The label and message caches are kept across
    // rereads.
    void reinicia() override
    {
        m_inicio = true;
        m_temLinha = false;
        m_severidade.clear();
        m_registro.clear();
        m_estabelecimento.clear();
        m_numero = 0;
        m_x = ExibicaoCampos();
        if (m_cursor) {
            m_cursor->executa();
            m_temLinha = m_cursor->proxima();
        }
    }

    // The first call after reinicia writes the summary and passes on its answer. Each later call
    // writes one group of rows sharing chaveAtual, and answers false once the cursor is past its
    // last row.
    bool produz(Documento &d) override
    {
        if (m_inicio) {
            m_inicio = false;
            return resumo(d);
        }
        // One record's findings at a time.
        if (!m_temLinha) return false;
        const QSqlRecord r = linha();
        const QString s = valor(r, "errwar");
        // Section titles use the counts resumo computed, so the summary must come first. Clearing
        // the establishment makes the first group of each severity open its heading and restart
        // numbering, even when it continues the establishment last printed.
        if (s != m_severidade) {
            m_severidade = s;
            m_registro.clear();
            m_estabelecimento.clear();
            d.secao(s == u"err" ? QStringLiteral("Erros (%1)").arg(m_erros) : QStringLiteral("Avisos (%1)").arg(m_avisos), 22,
                    true);
        }
        const QString registro = chaveAtual();
        m_registro = registro;
        // Declarant groups never count as the same establishment. Numbering restarts only with a
        // new establishment, so it runs across that establishment's employees: employee A with 2
        // findings and employee B with 1 give rows 1, 2 and 3, and the next establishment starts
        // again at 1.
        const bool mesmo = valor(r, "tiporegistro") != u"0" && chaveEstabelecimento(r) == m_estabelecimento;
        if (!mesmo) m_numero = 0;
        registroDoErro(d, r, m_x, mesmo);
        m_estabelecimento = valor(r, "tiporegistro") == u"0" ? QString() : chaveEstabelecimento(r);
        // Each group's rows go into a table block of their own, marked as continuing the table
        // that the heading opened.
        Bloco &tabela = d.tabela(colunasErros());
        tabela.continuaTabela = true;
        // The row under the cursor on entry is the group's first. The loop stops with the cursor
        // on the first row of the next group, or past the end, and the next call starts from
        // there.
        for (;;) {
            const QString retorno = m_cursor->texto(5).trimmed();
            // The label goes through the same catalogue as the messages and keeps its whole text.
            // The message is cut by mensagemCurta, since the summary shows it whole. ++m_numero
            // makes the first row 1.
            tabela.linhas.append({QString::number(++m_numero), texto(m_rotulos, m_cursor->texto(11), mensagem),
                                  m_cursor->texto(12).trimmed(), retorno, texto(m_mensagens, retorno, mensagemCurta)});
            m_temLinha = m_cursor->proxima();
            if (!m_temLinha || chaveAtual() != registro) break;
        }
        return true;
    }

private:
    // The texts of the labels and messages, looked up once each.
    static QString texto(QHash<QString, QString> &cache, const QString &numero, QString (*busca)(const QString &))
    {
        // Each number reaches busca once per cache, and the fallback "Mensagem n" for a missing
        // text is cached too. The iterator that insert returns serves the first read.
        auto it = cache.constFind(numero);
        if (it == cache.cend()) it = cache.insert(numero, busca(numero));
        return *it;
    }

    // What tells one record's findings from the next: severity, record, establishment and employee.
    QString chaveAtual() const
    {
        QString k;
        // Indices 0, 4, 1, 3, 7, 9, 8 are errwar, tiporegistro, inscricao, prefixo, copispasep,
        // DaAdmissao and noempregado. Values are trimmed and each ends with '|', so padded copies
        // match and ("ab","c") never equals ("a","bc"). tipoinscricao is not in the key.
        for (int i : {0, 4, 1, 3, 7, 9, 8}) k += m_cursor->texto(i).trimmed() + u'|';
        return k;
    }

    // Copies the current row into a record named as in the SELECT, each value as text, so that
    // valor and ExibicaoCampos can read it by name. The 14 names must follow the SELECT's order.
    QSqlRecord linha() const
    {
        static const char *const nomes[] = {"errwar", "inscricao", "tipoinscricao", "prefixo", "tiporegistro",
                                            "retorno", "razaosocial", "copispasep", "noempregado", "DaAdmissao",
                                            "usoempresa", "lbl", "Conteudo", "Sequencial"};
        QSqlRecord r;
        for (int i = 0; i < 14; ++i) {
            QSqlField f{QLatin1String(nomes[i]), QMetaType(QMetaType::QString)};
            f.setValue(m_cursor->texto(i));
            r.append(f);
        }
        return r;
    }

    // The counts and the summary by message, at the head of the report.
    bool resumo(Documento &d)
    {
        // Counts reset so that a rerun does not add to the last one. The query gives one row per
        // code and severity, ordered by code, so a code's rows are adjacent and merge into one
        // Contagem. For example, ("0123", "err", 3) followed by ("0123", another severity, 1) make
        // one line with 3 errors and 1 warning. Any severity other than "err" counts as a warning.
        m_erros = m_avisos = 0;
        struct Contagem { QString codigo; qint64 erros = 0, avisos = 0; };
        QList<Contagem> porMensagem;
        if (m_fonte.existe()) {
            QSqlQuery q = executa(m_fonte.db(), QStringLiteral("SELECT retorno, errwar, count(*) FROM Te8ErrWa "
                                                              "GROUP BY retorno, errwar ORDER BY retorno, errwar"));
            while (q.next()) {
                const QString codigo = q.value(0).toString().trimmed();
                const bool erro = q.value(1).toString().trimmed() == u"err";
                const qint64 n = q.value(2).toLongLong();
                if (porMensagem.isEmpty() || porMensagem.last().codigo != codigo) porMensagem.append({codigo});
                (erro ? porMensagem.last().erros : porMensagem.last().avisos) += n;
                (erro ? m_erros : m_avisos) += n;
            }
        }
        d.campos({{QStringLiteral("Total de erros"), QString::number(m_erros), 2},
                  {QStringLiteral("Total de avisos"), QString::number(m_avisos), 2}});
        // No findings, or no Te8ErrWa, leaves the two zero totals and this sentence, and produz
        // then answers false.
        if (porMensagem.isEmpty()) {
            d.texto(QStringLiteral("Nenhum erro ou aviso foi encontrado nos estabelecimentos verificados."));
            return false;
        }
        if (m_erros > 0)
            d.texto(QStringLiteral("Os erros impedem a gravação do arquivo: corrija-os antes de gravar a declaração."));
        Bloco &t = d.tabela({{QStringLiteral("Código"), 0.9, Alinhamento::Centro, QStringLiteral("0000")},
                             {QStringLiteral("Mensagem"), 8},
                             {QStringLiteral("Erros"), 1, Alinhamento::Direita, QStringLiteral("999999")},
                             {QStringLiteral("Avisos"), 1, Alinhamento::Direita, QStringLiteral("999999")}},
                            QStringLiteral("Resumo por mensagem"));
        // A zero count prints blank, so each line shows only the severities its code has. The
        // total row prints both sums, zeros included.
        for (const Contagem &c : std::as_const(porMensagem))
            t.linhas.append({c.codigo, mensagem(c.codigo), c.erros ? QString::number(c.erros) : QString(),
                             c.avisos ? QString::number(c.avisos) : QString()});
        t.total = {QString(), QStringLiteral("Total"), QString::number(m_erros), QString::number(m_avisos)};
        d.texto(QStringLiteral("Nas ocorrências a seguir, a mensagem aparece resumida; o texto completo de cada "
                               "código está neste resumo."));
        return true;
    }

    LeituraResultado m_fonte;
    std::unique_ptr<CursorLeitura> m_cursor;
    bool m_inicio = true, m_temLinha = false;
    qint64 m_erros = 0, m_avisos = 0, m_numero = 0;
    QString m_severidade, m_registro, m_estabelecimento;
    ExibicaoCampos m_x;
    QHash<QString, QString> m_rotulos, m_mensagens;
};

}  // namespace

// The source reads Te8ErrWa in parts: the summary first, then one group of findings per produz
// call.
std::unique_ptr<Fonte> RelatorioErros(QSqlDatabase db, const ParametrosRelatorio &p)
{
    return std::make_unique<FonteErros>(db, p);
}

namespace {

// Unknown codes, such as "4", print as their trimmed code; " 8 " gives "Inscrição CNPJ/CEI".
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

// No rows leaves the subtitle empty and prints one sentence. Otherwise consecutive rows with the
// same CoMsg share a section and a table, and a code met again after another opens a new section.
Documento RelatorioErrosEstrutura(QSqlDatabase db, const ParametrosRelatorio &p)
{
    const QList<QSqlRecord> rows = quErroStru(db);
    Documento d = cabecalhoErros(QStringLiteral("Relatório de Erros de Estrutura do Arquivo"),
                                 rows.isEmpty() ? QString()
                                                : QStringLiteral("O arquivo não atende às especificações definidas para o ano-base"),
                                 p);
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
        // Sequence and start position print through ExibeInteiro. Conteudo prints as read,
        // untrimmed, and an unknown TipoCampo prints as its code.
        tabela->linhas.append({ExibeInteiro(valor(r, "Sequencia")), x(r, QStringLiteral("InscricaoPrefixo")),
                               parteDoRegistro(valor(r, "TipoCampo")), ExibeInteiro(valor(r, "PosicaoInicial")),
                               r.value(QStringLiteral("Conteudo")).toString()});
    }
    return d;
}

// Reads ta8importacao into one table with a total row, then lists the occurrence codes from
// quSequencias when there are any. An Ocorrência cell stays blank when CoImp is empty or "0000",
// and otherwise shows the row's Seq.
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
    // The first column holds the registrations and, in the total, their count.
    Bloco &t = d.tabela({{QStringLiteral("CNPJ/CEI"), 2.4, Alinhamento::Esquerda, QStringLiteral("999 estabelecimento(s)")},
                         {QStringLiteral("Prefixo"), 0.9, Alinhamento::Centro, QStringLiteral("99")},
                         {QStringLiteral("CEI vinculado"), 2.2, Alinhamento::Esquerda, QStringLiteral("99.999.99999/99")},
                         {QStringLiteral("Vínculos no arquivo"), 1.3, Alinhamento::Direita},
                         {QStringLiteral("Importados"), 1.3, Alinhamento::Direita},
                         {QStringLiteral("Duplicados"), 1.3, Alinhamento::Direita},
                         {QStringLiteral("Desligados"), 1.3, Alinhamento::Direita},
                         {QStringLiteral("Ocorrência"), 1.2, Alinhamento::Centro}},
                        QStringLiteral("Estabelecimentos selecionados"));
    qint64 noArquivo = 0, importados = 0, duplicados = 0, desligados = 0;
    // Each count goes through ValorInteiro and is widened to qint64 before summing, so the totals
    // add in 64 bits.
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
    // Three rows give "3 estabelecimento(s)". The prefix, linked CEI and Ocorrência cells stay
    // blank.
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
