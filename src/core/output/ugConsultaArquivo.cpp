/*
 * Reads the staged tables of a file consultation and turns them into text. The query functions
 * read the responsible person from Te8resp, the establishments from Te8emp and their links from
 * Te8vinc, each returning an empty result when its table is absent; EncerraConsulta drops these
 * tables and Te8stru. Formatting helpers turn raw codes, dates and flags into display strings, and
 * TextoConsulta writes the whole report through a callback, first the responsible person, then
 * each establishment, optionally only the chosen one, with its links read one row at a time.
 */
#include "ugConsultaArquivo.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/CursorLeitura.h"
#include "data/EstabelecimentoEscolhido.h"
#include "data/TabelasTrabalho.h"
#include "import/ugAnaliseEstrutura.h"
#include "reports/udmRaveRelatorios.h"
#include "rules/TabelasReferencia.h"

#include <QSqlQuery>

#include <utility>

namespace kova {

// Turns off the previous-year option and analyses the file for AnoBaseAtual in PastaDados; the
// establishment and link counts it fills are discarded and only its result is returned.
int AnalisaArquivoConsulta(TAnaliseEstrutura &analise, const QString &arquivo, Progresso &progresso)
{
    int estabelecimentos = 0, vinculos = 0;
    analise.DefineAnoAnterior(false);
    return analise.AnalisarArquivo(arquivo, AnoBaseAtual, false, PastaDados(), progresso, estabelecimentos, vinculos);
}

void EncerraConsulta(QSqlDatabase db)
{
    for (const char *t : {"Te8emp", "Te8vinc", "Te8resp", "Te8stru"}) ApagaTabela(db, QLatin1String(t));
}

// --- The staged rows ------------------------------------------------------------

namespace {

// Takes the query by value and drains it, returning an empty list when there is no row.
QList<QSqlRecord> linhas(QSqlQuery q)
{
    QList<QSqlRecord> r;
    while (q.next()) r.append(q.record());
    return r;
}

}  // namespace

QSqlRecord ResponsavelConsultado(QSqlDatabase db)
{
    // A missing table or an empty one both give an empty record, which makes every CampoConsulta
    // on it empty.
    if (!existeTabela(db, QStringLiteral("Te8resp"))) return {};
    QSqlQuery q = executa(db, QStringLiteral("SELECT * FROM Te8resp LIMIT 1"));
    return q.next() ? q.record() : QSqlRecord();
}

QList<QSqlRecord> EstabelecimentosConsultados(QSqlDatabase db)
{
    if (!existeTabela(db, QStringLiteral("Te8emp"))) return {};
    // The cast makes the sequence numbers sort as numbers, so "10" comes after "9" rather than
    // before "2".
    return linhas(executa(db, QStringLiteral("SELECT * FROM Te8emp ORDER BY CAST(NuSequencialRegistro AS INTEGER)")));
}

namespace {

// The staged links of one establishment: its year, number and prefix bound in
// that order (no prefix bound when the establishment has none).
QString selecaoVinculos(const QString &colunas, bool semPrefixo, OrdemVinculosConsulta ordem)
{
    // A blank prefix matches stored NULL or whitespace-only prefixes; links are ordered by PIS
    // then admission, or by name then PIS.
    return QStringLiteral("SELECT ") + colunas
           + QStringLiteral(" FROM Te8vinc WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ? AND ")
           + (semPrefixo ? QStringLiteral("(NuPrefixoEstabelecimento IS NULL OR TRIM(NuPrefixoEstabelecimento) = '')")
                         : QStringLiteral("NuPrefixoEstabelecimento = ?"))
           + (ordem == OrdemVinculosConsulta::Pis ? QStringLiteral(" ORDER BY CoPisPasepEmpregado, DaAdmissaoEmpregado")
                                                  : QStringLiteral(" ORDER BY NoEmpregado, CoPisPasepEmpregado"));
}

}  // namespace

void PercorreVinculosConsultados(QSqlDatabase db, const QSqlRecord &e, OrdemVinculosConsulta ordem, const QString &colunas,
                                 const std::function<bool(const CursorLeitura &)> &cada)
{
    if (!existeTabela(db, QStringLiteral("Te8vinc"))) return;
    // The prefix test uses the trimmed field, so a whitespace-only prefix is treated as absent and
    // no third parameter is bound, matching the query text.
    const bool semPrefixo = CampoConsulta(e, "NuPrefixoEstabelecimento").isEmpty();
    CursorLeitura c(db, selecaoVinculos(colunas, semPrefixo, ordem));
    QStringList valores{e.value(QStringLiteral("AnBase")).toString(), e.value(QStringLiteral("CoCgcCeiEstabelecimento")).toString()};
    if (!semPrefixo) valores << e.value(QStringLiteral("NuPrefixoEstabelecimento")).toString();
    c.executaLista(valores);
    // Iteration ends early as soon as cada returns false.
    while (c.proxima())
        if (!cada(c)) return;
}

QList<qint64> ChavesVinculosConsultados(QSqlDatabase db, const QSqlRecord &e, OrdemVinculosConsulta ordem)
{
    QList<qint64> r;
    // Collects the rowid of each link in the chosen order, as keys for VinculoConsultado.
    PercorreVinculosConsultados(db, e, ordem, QStringLiteral("rowid"), [&r](const CursorLeitura &c) {
        r.append(c.texto(0).toLongLong());
        return true;
    });
    return r;
}

QSqlRecord VinculoConsultado(QSqlDatabase db, qint64 chave, const QString &colunas)
{
    // Returns an empty record when no row has that rowid.
    QSqlQuery q = executa(db, QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM Te8vinc WHERE rowid = ?"), {chave});
    return q.next() ? q.record() : QSqlRecord();
}

// --- What the consultation shows ------------------------------------------------

QString CampoConsulta(const QSqlRecord &r, const char *campo)
{
    const QVariant v = r.value(QLatin1String(campo));
    // NULL becomes an empty string; any other value is converted and trimmed.
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString InscricaoConsulta(const QString &numero, const QString &tipo)
{
    const QString f = ExibeInscricao(numero, tipo);
    // Falls back to the trimmed raw number when ExibeInscricao produces nothing for it.
    return f.isEmpty() ? numero.trimmed() : f;
}

QString TelefoneConsulta(const QString &ddd, const QString &numero)
{
    // A part counts only when it is not blank and TiraZerosEsquerda leaves something, so an empty
    // area code yields no parentheses and only the formatted number appears.
    auto presente = [](const QString &t) { return !t.trimmed().isEmpty() && !TiraZerosEsquerda(t.trimmed()).isEmpty(); };
    QString r;
    if (presente(ddd)) r = u'(' + TiraZerosEsquerda(ddd.trimmed()) + u')';
    if (presente(numero)) r += FormataTelefone(numero.trimmed());
    return r;
}

QString DataConsulta(const QString &data)
{
    const QString d = data.trimmed();
    if (d.isEmpty() || TiraZerosEsquerda(d).isEmpty()) return {};
    // Blank or zero-only dates give an empty string; only 8-character dates are formatted, and any
    // other length is shown trimmed as stored.
    return d.size() == 8 ? FormataData(d) : d;
}

QString TextoRetificacao(bool retificacao)
{
    // Returns empty when not retified, so linha omits the row.
    return retificacao ? QStringLiteral("Estabelecimentos no arquivo  estão sendo retificados.") : QString();
}

QString TextoTipoKova(const QString &inKovaNeg)
{
    // Only "0" means with employees; anything else, blank included, gives the other text.
    return inKovaNeg.trimmed() == u"0" ? QStringLiteral("KOVA com Empregados") : QStringLiteral("KOVA sem Empregados");
}

QString TextoPorte(const QString &porte, const QString &simples)
{
    const QString p = porte.trimmed();
    // An unknown size code gives an empty start, so porte "" with simples "1" yields " e Opta pelo
    // Simples".
    QString r = p == u"1" ? QStringLiteral("Microempresa")
                : p == u"2" ? QStringLiteral("Pequeno Porte")
                : p == u"3" ? QStringLiteral("Outros")
                            : QString();
    if (simples.trimmed() == u"1") r += QStringLiteral(" e Opta pelo Simples");
    return r;
}

QString TextoEncerramento(const QString &indicador, const QString &data)
{
    if (indicador.trimmed() != u"1") return {};
    return QStringLiteral("Encerrou as Atividades: ") + DataConsulta(data);
}

QString TextoAnoDeclaracao(bool antecipacao, const QString &ano)
{
    return (antecipacao ? QStringLiteral("Antecipação Ano-Base ") : QStringLiteral("Declaração Ano-Base ")) + ano.trimmed();
}

QString TextoPat(const QString &participa)
{
    return participa.trimmed() == u"1" ? QStringLiteral("Participa do PAT") : QStringLiteral("Não Participa do PAT");
}

namespace {

QString comDescricao(const QString &codigo, const QString &mascara, Referencia tabela)
{
    // A blank code gives empty; the mask is applied only to an all-digit code, and " - " with the
    // reference name is appended only when the table has a name for it.
    const QString c = codigo.trimmed();
    if (c.isEmpty()) return {};
    const QString nome = TabelasReferencia::atual().nome(tabela, c).trimmed();
    const QString mostrado = SoDigitos(c) ? AplicaMascara(c, mascara) : c;
    return nome.isEmpty() ? mostrado : mostrado + QStringLiteral(" - ") + nome;
}

}  // namespace

QString CnaeConsulta(const QString &codigo)
{
    return comDescricao(codigo, QStringLiteral("9999-99/9;0"), Referencia::Cnae);
}

QString NaturezaJuridicaConsulta(const QString &codigo)
{
    return comDescricao(codigo, QStringLiteral("999-9;0;_"), Referencia::NaturezaJuridica);
}

// --- kova consultar ------------------------------------------------------------

namespace {

using Escreve = std::function<void(const QString &)>;

void linha(const Escreve &r, const QString &rotulo, const QString &valor)
{
    // Blank values are skipped; the label with its colon is padded by AjustaDireita to 30
    // characters after two leading spaces.
    if (!valor.trimmed().isEmpty()) r(QStringLiteral("  ") + AjustaDireita(rotulo + u':', 30) + valor);
}

}  // namespace

// A null somente shows every establishment; otherwise only the one whose inscription and prefix
// match.
void TextoConsulta(QSqlDatabase db, const EstabelecimentoEscolhido *somente, const Escreve &r)
{
    ExibicaoCampos x;
    const QSqlRecord resp = ResponsavelConsultado(db);
    auto c = [](const QSqlRecord &rr, const char *campo) { return CampoConsulta(rr, campo); };
    r(QStringLiteral("Dados do Responsável"));
    linha(r, QStringLiteral("Inscrição"), InscricaoConsulta(c(resp, "CoCgcCeiResponsavel"), c(resp, "InInscrResponsavel")));
    linha(r, QStringLiteral("Nome/Razão social"), c(resp, "NoResponsavelArquivo"));
    linha(r, QStringLiteral("Telefone"), TelefoneConsulta(c(resp, "NuFoneDDD"), c(resp, "NuFoneAssinante")));
    linha(r, QStringLiteral("Logradouro"), c(resp, "EdLogradouroRespArquivo"));
    linha(r, QStringLiteral("Número"), TiraZerosEsquerda(c(resp, "NuLogradouroRespArquivo")));
    linha(r, QStringLiteral("Complemento"), c(resp, "TxComplementoRespArquivo"));
    linha(r, QStringLiteral("Bairro"), c(resp, "NoBairroRespArquivo"));
    linha(r, QStringLiteral("CEP"), x.exibe(QStringLiteral("CoCepRespArquivo"), c(resp, "CoCepRespArquivo")));
    linha(r, QStringLiteral("Município"), x.exibe(QStringLiteral("CoMunicipioRespArquivo"), c(resp, "CoMunicipioRespArquivo"))
                                               + u' ' + c(resp, "NoMunicipioRespArquivo"));
    linha(r, QStringLiteral("UF"), c(resp, "SgUfRespArquivo"));
    linha(r, QStringLiteral("E-mail"), c(resp, "TxEMailRespArquivo"));
    linha(r, QStringLiteral("Responsável pela declaração"), c(resp, "NoResponsavelDeclaracao"));
    // The flag is taken with QVariant::toBool on the raw stored value, not through CampoConsulta.
    const bool retificacao = resp.value(QStringLiteral("InRetificacao")).toBool();
    linha(r, QStringLiteral("Retificação"), TextoRetificacao(retificacao));
    linha(r, QStringLiteral("Data da retificação"), DataConsulta(c(resp, "DaRetificacao")));
    const bool antecipacao = resp.value(QStringLiteral("InAntecipacao")).toBool();

    for (const QSqlRecord &e : EstabelecimentosConsultados(db)) {
        // Both trimmed fields must equal the chosen ones, so an establishment with a different
        // prefix is skipped.
        if (somente && (c(e, "CoCgcCeiEstabelecimento") != somente->inscricao || c(e, "NuPrefixoEstabelecimento") != somente->prefixo))
            continue;
        r(QString());
        r(QStringLiteral("Estabelecimento ") + InscricaoConsulta(c(e, "CoCgcCeiEstabelecimento"), c(e, "InInscrEstabelecimento"))
          + QStringLiteral(" prefixo ") + c(e, "NuPrefixoEstabelecimento"));
        linha(r, QStringLiteral("Razão social"), c(e, "NoRazaoEstabelecimento"));
        linha(r, QStringLiteral("Declaração"), TextoAnoDeclaracao(antecipacao, c(e, "AnBase")));
        linha(r, QStringLiteral("Tipo"), TextoTipoKova(c(e, "InKovaNegEstabelecimento")));
        linha(r, QStringLiteral("Porte"), TextoPorte(c(e, "InPorte"), c(e, "InOptanteSimples")));
        linha(r, QStringLiteral("Endereço"), c(e, "EdEstabelecimento") + u' ' + TiraZerosEsquerda(c(e, "NuEnderecoEstabelecimento"))
                                                  + u' ' + c(e, "TxComplemEstabelecimento"));
        linha(r, QStringLiteral("Bairro"), c(e, "NoBairroEstabelecimento"));
        linha(r, QStringLiteral("CEP"), x.exibe(QStringLiteral("CoCepEstabelecimento"), c(e, "CoCepEstabelecimento")));
        linha(r, QStringLiteral("Município"), x.exibe(QStringLiteral("CoMunicipio"), c(e, "CoMunicipio")) + u' '
                                                   + c(e, "NoMunicEstabelecimento") + u' ' + c(e, "SgUf"));
        linha(r, QStringLiteral("Telefone"), TelefoneConsulta(c(e, "NuDDD"), c(e, "NuTelefone")));
        linha(r, QStringLiteral("E-mail"), c(e, "TxEmailEstabelecimento"));
        linha(r, QStringLiteral("CNAE"), CnaeConsulta(c(e, "CoCnae2")));
        linha(r, QStringLiteral("Natureza jurídica"), NaturezaJuridicaConsulta(c(e, "CoNaturezaJuridica")));
        linha(r, QStringLiteral("Encerramento"), TextoEncerramento(c(e, "InEncerramentoAtividade"), c(e, "DaEncerramentoAtividade")));
        linha(r, QStringLiteral("PAT"), TextoPat(c(e, "InParticipaPAT")));
        linha(r, QStringLiteral("Vínculos"), QString::number(ValorInteiro(c(e, "NuVinculosEstabelecimento"))));
        // Columns as wide as their fields: the name's 52 characters, the CBO
        // with its mask, the salary aligned on the right under its heading.
        const auto colunas = [](const QString &pis, const QString &admissao, const QString &nome, const QString &cbo,
                                const QString &salario) -> QString {
            // Column widths 16, 12, 54 and 9, then the salary right-justified to 18 so it aligns
            // under its heading.
            return QStringLiteral("  ") + AjustaDireita(pis, 16) + AjustaDireita(admissao, 12) + AjustaDireita(nome, 54)
                   + AjustaDireita(cbo, 9) + salario.rightJustified(18);
        };
        // Only the printed columns, read forward: one row in memory at a time.
        bool primeiro = true;
        PercorreVinculosConsultados(
            db, e, OrdemVinculosConsulta::Pis,
            QStringLiteral("CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado, CoCbo, VaSalContratualEmpregado"),
            [&](const CursorLeitura &v) {
                const auto t = [&v](int i) { return v.texto(i).trimmed(); };
                // exchange returns the old flag and clears it, so the heading is written once
                // before the first link and never for an establishment without links.
                if (std::exchange(primeiro, false))
                    r(colunas(QStringLiteral("PIS/PASEP"), QStringLiteral("Admissão"), QStringLiteral("Nome"),
                              QStringLiteral("CBO"), QStringLiteral("Salário contratual")));
                r(colunas(x.exibe(QStringLiteral("CoPisPasepEmpregado"), t(0)), DataConsulta(t(1)), t(2),
                          x.exibe(QStringLiteral("CoCbo"), t(3)), ExibeValor(t(4))));
                // Returning true keeps reading until the last link.
                return true;
            });
    }
}

}  // namespace kova
