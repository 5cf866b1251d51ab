// Writes the help page on the declaration file layout from the same
// description that the "Cartela" report prints, so both always agree.
//   kova_gera_leiaute SAIDA.html
#include "reports/RelatoriosInternos.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

using namespace kova::relatorio;

namespace {

QString escapa(const QString &s) { return s.toHtmlEscaped(); }

// Builds one standalone HTML page from the report document. Sections become h2, subsections h3 and
// text blocks p. Tables get a header row of column titles and then one row per line. Every text
// goes through escapa, so a character such as < in a field description cannot break the markup.
// Block kinds other than these four are skipped.
QString html(const Documento &d)
{
    QString h = QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
                               "<title>Leiaute do arquivo da declaração</title>"
                               "<link rel=\"stylesheet\" href=\"estilo.css\"></head><body>\n"
                               "<h1>Leiaute do arquivo da declaração</h1>\n");
    h += QStringLiteral("<p>O arquivo gravado, importado, analisado e transmitido pelo programa segue este leiaute "
                        "(o mesmo emitido por Ajuda › Layout Arquivo KOVA › Visualizar Cartela). Sistemas de folha "
                        "de pagamento que geram o arquivo para importação devem segui-lo à risca.</p>\n");
    // Blocks are visited in their stored order, so the page follows the same sequence as the
    // printed report.
    for (const Bloco &b : d.blocos) {
        switch (b.tipo) {
        case Bloco::Secao: h += QStringLiteral("<h2>%1</h2>\n").arg(escapa(b.titulo)); break;
        case Bloco::Subsecao: h += QStringLiteral("<h3>%1</h3>\n").arg(escapa(b.titulo)); break;
        case Bloco::Texto: h += QStringLiteral("<p>%1</p>\n").arg(escapa(b.texto)); break;
        case Bloco::Tabela: {
            h += QStringLiteral("<table>\n<tr>");
            for (const Coluna &c : b.colunas) h += QStringLiteral("<th>%1</th>").arg(escapa(c.titulo));
            h += QStringLiteral("</tr>\n");
            for (const QStringList &l : b.linhas) {
                h += QStringLiteral("<tr>");
                for (const QString &c : l) h += QStringLiteral("<td>%1</td>").arg(escapa(c));
                h += QStringLiteral("</tr>\n");
            }
            h += QStringLiteral("</table>\n");
            break;
        }
        default: break;
        }
    }
    // The footer links to index.html in the same folder as the page.
    h += QStringLiteral("<p class=\"rodape\"><a href=\"index.html\">Sumário</a></p>\n</body></html>\n");
    return h;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    // The report is asked for with base year 2007, so the page describes that year's layout.
    const Documento d = RelatorioCartela({{QStringLiteral("AnoBase"), QStringLiteral("2007")}});
    // QSaveFile replaces the target only on commit, so a failed write leaves any earlier page in
    // place. Exit is 2 for a wrong argument count and 1 when open or commit fails.
    QSaveFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(html(d).toUtf8());
    return f.commit() ? 0 : 1;
}
