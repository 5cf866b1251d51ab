/*
 * Names the reports, fills their default parameters and maps each name to its builder.
 * AbreRelatorio wraps the reports built whole in a FonteDocumento and answers the builder's own
 * Fonte for the streamed ones; MontaRelatorio drains either into one Documento. The relatorio
 * helpers format addresses, phones and municipalities, leaving out an empty part together with its
 * separator.
 */
#include "CatalogoRelatorios.h"
#include "RelatoriosInternos.h"

#include <stdexcept>

namespace kova {

const QStringList &NomesRelatorios()
{
    // Built once on first use; the order here is the order callers see.
    static const QStringList n = {
        QStringLiteral("rptProtocolo"),      QStringLiteral("rptEtiqueta"), QStringLiteral("RelatorioCompleto"),
        QStringLiteral("RelatorioResumido"), QStringLiteral("Cartela"),     QStringLiteral("Transmissao"),
        QStringLiteral("rptErros"),          QStringLiteral("rptErrosEstrutura"), QStringLiteral("rptImportacao"),
    };
    return n;
}

bool RelatorioConhecido(const QString &nome) { return NomesRelatorios().contains(nome); }

ParametrosRelatorio ParametrosPadrao(const QString &nome, OrdemDeclaracao ordem)
{
    // Every report gets the base year and version; the rest depends on the name.
    const QString ano = QString::number(AnoBaseAtual);
    const QString versao = QStringLiteral(KOVA_VERSAO);
    ParametrosRelatorio p{{QStringLiteral("AnoBase"), ano}, {QStringLiteral("Versao"), versao}};
    if (nome == u"rptEtiqueta")
        p.insert(QStringLiteral("VersaoEditada"), versao.left(4) + QStringLiteral(",V") + versao.mid(4, 3));
    if (nome == u"RelatorioCompleto" || nome == u"RelatorioResumido") {
        p.insert(QStringLiteral("Classificacao"), TextoClassificacao(ordem));
        p.insert(QStringLiteral("TipoRelatorio"), nome == u"RelatorioCompleto"
                                                      ? QStringLiteral("Relatório Completo do Estabelecimento")
                                                      : QStringLiteral("Relatório Resumido do Estabelecimento"));
    }
    // The year follows the text with no space between.
    if (nome == u"Cartela") p.insert(QStringLiteral("TipoRelatorio"), QStringLiteral("Descrição do arquivo KOVA") + ano);
    // The prefix matches both rptErros and rptErrosEstrutura.
    if (nome.startsWith(QLatin1String("rptErros")) || nome == u"rptImportacao") p.insert(QStringLiteral("AnoBase1"), ano);
    return p;
}

std::unique_ptr<relatorio::Fonte> AbreRelatorio(QSqlDatabase db, const QString &nome, const ParametrosRelatorio &p,
                                                const ConsultaDeclaracao &consulta)
{
    using namespace relatorio;
    // Wraps a report built whole so every name answers the same Fonte type.
    auto inteiro = [](Documento d) -> std::unique_ptr<Fonte> { return std::make_unique<FonteDocumento>(std::move(d)); };
    if (nome == u"rptProtocolo") return inteiro(RelatorioProtocolo(db, p));
    if (nome == u"rptEtiqueta") return inteiro(RelatorioEtiqueta(db, p));
    // The declaration and error reports answer their builder's Fonte directly, so their rows are
    // read as the pages need them.
    if (nome == u"RelatorioCompleto") return RelatorioDeclaracao(db, p, consulta, true);
    if (nome == u"RelatorioResumido") return RelatorioDeclaracao(db, p, consulta, false);
    if (nome == u"Cartela") return inteiro(RelatorioCartela(p));
    if (nome == u"Transmissao") return inteiro(RelatorioTransmissao(p));
    if (nome == u"rptErros") return RelatorioErros(db, p);
    if (nome == u"rptErrosEstrutura") return inteiro(RelatorioErrosEstrutura(db, p));
    if (nome == u"rptImportacao") return inteiro(RelatorioImportacao(db, p));
    // RelatorioConhecido lets a caller check a name before this throws.
    throw std::invalid_argument("relatório desconhecido: " + nome.toStdString());
}

relatorio::Documento MontaRelatorio(QSqlDatabase db, const QString &nome, const ParametrosRelatorio &p,
                                    const ConsultaDeclaracao &consulta)
{
    // The temporary source is destroyed once every block has been collected.
    return AbreRelatorio(db, nome, p, consulta)->documento();
}

namespace relatorio {

Documento documento(const QString &titulo, const QString &subtitulo, const QString &anoBase, const QString &versao)
{
    Documento d;
    d.titulo = titulo;
    d.subtitulo = subtitulo;
    d.anoBase = anoBase;
    d.versao = versao;
    return d;
}

QString parametro(const ParametrosRelatorio &p, const QString &nome) { return p.value(nome); }

QString valor(const QSqlRecord &r, const char *campo)
{
    const int i = IndiceCampo(r, campo);
    // A field the record lacks gives an empty string instead of an error; values are trimmed.
    return i < 0 ? QString() : r.value(i).toString().trimmed();
}

QString endereco(const QString &logradouro, const QString &numero, const QString &complemento)
{
    QString r = logradouro.trimmed();
    const QString n = ExibeInteiro(numero);
    // A separator is added only when something precedes: with an empty street the number stands
    // alone, without ", ".
    if (!n.isEmpty()) r += (r.isEmpty() ? QString() : QStringLiteral(", ")) + n;
    if (!complemento.trimmed().isEmpty()) r += (r.isEmpty() ? QString() : QStringLiteral(" - ")) + complemento.trimmed();
    return r;
}

QString telefone(const QString &ddd, const QString &numero)
{
    const QString n = numero.trimmed();
    // An empty number, or one of digits only whose value is zero such as "0000", gives no phone at
    // all.
    if (n.isEmpty() || (SoDigitos(n) && n.toLongLong() == 0)) return {};
    const QString d = TiraZerosEsquerda(ddd.trimmed());
    // When the DDD comes out empty, the parentheses are left out and only the formatted number is
    // answered.
    return d.isEmpty() ? FormataTelefone(n) : QStringLiteral("(%1) %2").arg(d, FormataTelefone(n));
}

QString municipio(const QString &codigo, const QString &nome, const QString &uf)
{
    QString r = codigo;
    if (!nome.trimmed().isEmpty()) r += (r.isEmpty() ? QString() : QStringLiteral(" - ")) + nome.trimmed();
    // The UF is appended with " / " even when code and name are empty: "", "", "SP" gives " / SP".
    if (!uf.trimmed().isEmpty()) r += QStringLiteral(" / ") + uf.trimmed();
    return r;
}

}  // namespace relatorio

}  // namespace kova
