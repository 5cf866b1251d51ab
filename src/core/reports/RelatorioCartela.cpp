// Cartela (the readable description of the declaration file layout) and
// Transmissao (the receipt of a transmitted declaration).
#include "RelatoriosInternos.h"

#include "output/ugClArquivo.h"

namespace kova::relatorio {

namespace {

struct TipoRegistro {
    char tipo;
    const char *titulo;
};

const TipoRegistro kTipos[] = {
    {'0', "Registro tipo 0 - Responsável pela declaração (cabeçalho)"},
    {'1', "Registro tipo 1 - Estabelecimento"},
    {'2', "Registro tipo 2 - Vínculo empregatício"},
    {'9', "Registro tipo 9 - Totalizador do arquivo (trailer)"},
};

}  // namespace

// Builds one section per record type in kTipos. Each section is a table of the layout's fields in
// position order, with any gap between fields listed as a reserved-blank row. The table closes
// with a total row spanning positions 1 to kTamanhoRegistro.
Documento RelatorioCartela(const ParametrosRelatorio &p)
{
    Documento d = documento(parametro(p, QStringLiteral("TipoRelatorio")),
                            QStringLiteral("Leiaute dos registros do arquivo da declaração"),
                            parametro(p, QStringLiteral("AnoBase")), parametro(p, QStringLiteral("Versao")));
    // When the TipoRelatorio parameter gives no title, the title falls back to a fixed text
    // followed by the base year.
    if (d.titulo.isEmpty()) d.titulo = QStringLiteral("Descrição do arquivo KOVA") + d.anoBase;
    d.texto(QStringLiteral("O arquivo é formado por registros de %1 caracteres, cada um seguido de CR LF. "
                           "O primeiro registro é o tipo 0; seguem, para cada estabelecimento, o registro tipo 1 "
                           "e os registros tipo 2 de seus vínculos; o último registro é o tipo 9. "
                           "Campos numéricos são alinhados à direita com zeros; campos de texto, à esquerda com "
                           "brancos. Valores têm duas casas decimais, sem vírgula.")
                .arg(kTamanhoRegistro));
    // The order of kTipos is the order of the sections; type 0 comes first and is the only section
    // not preceded by a page break.
    for (const TipoRegistro &t : kTipos) {
        const TConjuntoArquivo &c = *LayoutRegistro(LayoutArquivo::Atual, t.tipo);
        if (t.tipo != '0') d.quebraPagina();
        d.secao(QString::fromUtf8(t.titulo), 22, true);
        Bloco &tab = d.tabela({{QStringLiteral("Nº"), 0.6, Alinhamento::Direita},
                               {QStringLiteral("Descrição do campo"), 7},
                               {QStringLiteral("Início"), 0.9, Alinhamento::Direita},
                               {QStringLiteral("Fim"), 0.9, Alinhamento::Direita},
                               {QStringLiteral("Tamanho"), 1.5, Alinhamento::Direita},
                               {QStringLiteral("Observação"), 3.6}});
        // proxima is the first 1-based position not yet covered by a listed row, and numero counts
        // only real fields, so blank rows get no number.
        int proxima = 1, numero = 0;
        // Emits one row for the gap from proxima to ate-1; for example, proxima 120 and ate 125
        // give the row 120–124 with size 5. It does not move proxima, so each caller advances it
        // after listing the field that follows.
        auto brancos = [&](int ate) {
            if (ate <= proxima) return;
            // Type 1: the linked CEI is written with its two leading zeros, from 281.
            if (t.tipo == '1' && proxima == 281 && ate == 283) {
                tab.linhas.append({QString(), QStringLiteral("Zeros à esquerda da matrícula CEI vinculada"), QStringLiteral("281"),
                                   QStringLiteral("282"), QStringLiteral("2"), QStringLiteral("Sempre \"00\"")});
                return;
            }
            tab.linhas.append({QString(), QStringLiteral("Brancos (reservado)"), QString::number(proxima),
                               QString::number(ate - 1), QString::number(ate - proxima), QString()});
        };
        // Type 0 carries two fixed fields after the responsible person's name.
        struct Fixo { int inicio, tamanho; QString rotulo, obs; };
        QList<Fixo> fixos;
        // fixos must stay sorted by inicio, because fixosAte only ever takes from the front of the
        // list.
        if (t.tipo == '0')
            fixos = {{337, 3, QStringLiteral("Versão do programa"),
                      QStringLiteral("Sempre \"%1\"").arg(QStringLiteral("V0") + (d.versao.isEmpty() ? QStringLiteral(KOVA_VERSAO) : d.versao).mid(5, 1))},
                     {357, 4, QStringLiteral("Tamanho do registro"), QStringLiteral("Sempre \"0550\"")}};
        // Lists every fixed field that starts before ate, each preceded by the blank gap before
        // it, so fixed fields interleave with layout fields in position order.
        auto fixosAte = [&](int ate) {
            while (!fixos.isEmpty() && fixos.first().inicio < ate) {
                const Fixo f = fixos.takeFirst();
                brancos(f.inicio);
                tab.linhas.append({QString::number(++numero), f.rotulo, QString::number(f.inicio),
                                   QString::number(f.inicio + f.tamanho - 1), QString::number(f.tamanho), f.obs});
                // qMax keeps proxima from moving backwards when a field lies inside a span already
                // listed.
                proxima = qMax(proxima, f.inicio + f.tamanho);
            }
        };
        for (int i = 0; i < c.Quantidade(); ++i) {
            const TArquivo &f = c[i];
            // Unused layout fields get no row, so their span ends up inside the next blank row.
            if (!f.Usado()) continue;
            fixosAte(f.Inicio);
            brancos(f.Inicio);
            QString obs;
            // The layout entry at index 3 is described as holding the record-type character
            // itself; other fields only note their default value, if they have one.
            if (i == 3) obs = QStringLiteral("Sempre \"%1\"").arg(QLatin1Char(t.tipo));
            else if (!f.Padrao.isEmpty()) obs = QStringLiteral("Em branco: \"%1\"").arg(f.Padrao);
            // The base-year field is labelled by the year itself.
            const QString rotulo = SoDigitos(f.Rotulo) ? QStringLiteral("Ano-base (") + f.Rotulo + u')' : f.Rotulo;
            tab.linhas.append({QString::number(++numero), rotulo, QString::number(f.Inicio),
                               QString::number(f.Inicio + f.Tamanho - 1), QString::number(f.Tamanho), obs});
            proxima = qMax(proxima, f.Inicio + f.Tamanho);
        }
        // Flushes any remaining fixed fields and the trailing gap up to the record size, so every
        // section covers positions 1 to kTamanhoRegistro without holes.
        fixosAte(kTamanhoRegistro + 1);
        brancos(kTamanhoRegistro + 1);
        tab.total = {QString(), QStringLiteral("Tamanho do registro"), QStringLiteral("1"),
                     QString::number(kTamanhoRegistro), QString::number(kTamanhoRegistro), QString()};
    }
    return d;
}

// Builds the transmission receipt directly from the parameters; each field shows the parameter's
// text as given.
Documento RelatorioTransmissao(const ParametrosRelatorio &p)
{
    const QString ano = parametro(p, QStringLiteral("AnoBase"));
    // The version comes from Versao whenever that key is present, even with an empty value; only
    // an absent key falls back to KOVA_VERSAO.
    Documento d = documento(QStringLiteral("Recibo de Entrega da Declaração KOVA"),
                            QStringLiteral("Comprovante de transmissão"), ano,
                            p.contains(QStringLiteral("Versao")) ? p.value(QStringLiteral("Versao"))
                                                                 : QStringLiteral(KOVA_VERSAO));
    d.secao(QStringLiteral("Declaração recebida"));
    d.campos({
        {QStringLiteral("Número do recibo"), parametro(p, QStringLiteral("CREA")), 3},
        {QStringLiteral("Ano-base"), ano, 3},
        {QStringLiteral("CNPJ/CEI do declarante"), parametro(p, QStringLiteral("CNPJ")), 3},
        {QStringLiteral("Recebida em"),
         parametro(p, QStringLiteral("Data")) + parametro(p, QStringLiteral("Hora")), 3},
        {QStringLiteral("Estabelecimentos declarados"), parametro(p, QStringLiteral("QtdEstab")), 3},
        {QStringLiteral("Vínculos declarados"), parametro(p, QStringLiteral("QtdVinc")), 3},
    });
    d.secao(QStringLiteral("Controle"));
    d.campos({
        {QStringLiteral("Código de controle do arquivo"), parametro(p, QStringLiteral("CRCArqKova")), 3},
        {QStringLiteral("Código de controle do recibo"), parametro(p, QStringLiteral("CRCRecibo")), 3},
        {QStringLiteral("Autenticação do arquivo (hash)"), parametro(p, QStringLiteral("Hash")), 6},
    });
    d.texto(QStringLiteral("Este recibo comprova a entrega da declaração KOVA do ano-base ") + ano
            + QStringLiteral(". Guarde-o junto com a cópia de segurança da declaração e o relatório de "
                             "gravação, à disposição da fiscalização."));
    return d;
}

}  // namespace kova::relatorio
