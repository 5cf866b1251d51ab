/*
 * Writes a PDF straight to a QIODevice as it is drawn, so only the current page's drawing is held
 * in memory. Each object's number is reserved up front with novoObjeto, and its byte offset is
 * recorded when escreveObjeto writes it; fecha then writes the cross-reference table from those
 * offsets. Pages are drawn between iniciaPagina and terminaPagina with retangulo, linha and texto,
 * in top-left coordinates that are flipped to PDF's bottom-left origin. Fonts come from fonte(),
 * which records every glyph texto uses; fecha embeds each font as a TrueType subset under a
 * Type0/Identity-H font, then writes the resources, page tree, outline, info and trailer. Write
 * failures collect in m_erro and are reported by terminaPagina, acrescenta and fecha.
 */
#include "EscritorPdf.h"

#include <QDateTime>
#include <QIODevice>
#include <QHash>
#include <QRawFont>

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace kova::relatorio {

namespace {

// Numbers as PDF wants them: at most `casas` decimals, no exponent, no trailing zeros.
template <class Buffer>
void numero(Buffer &o, double v, int casas = 2)
{
    // Only 2 or 3 decimals are supported: any other `casas` scales by 100. With 2 decimals, 12.345
    // becomes c=1235 and is written as "12.35", while 12.5 becomes 1250 and is written as "12.5".
    const double escala = casas == 3 ? 1000 : 100;
    long long c = std::llround(v * escala);
    // The sign is written apart so that the integer and fraction parts are formed from a
    // non-negative value; -0.004 rounds to 0 and is written as "0" with no sign.
    if (c < 0) {
        o += '-';
        c = -c;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, c / (long long)escala);
    o.append(buf, r.ptr - buf);
    long long f = c % (long long)escala;
    if (f == 0) return;
    o += '.';
    // The fraction digits are filled from the right so that leading zeros survive: f=5 with 2
    // decimals gives "05", which is trimmed later to ".05".
    char d[3];
    for (int k = casas - 1; k >= 0; --k) {
        d[k] = char('0' + f % 10);
        f /= 10;
    }
    // Trailing zeros are dropped, so 1230 with 2 decimals ends as "12.3".
    int n = casas;
    while (n > 0 && d[n - 1] == '0') --n;
    o.append(d, n);
}

template <class Buffer>
void inteiro(Buffer &o, long long v)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    o.append(buf, r.ptr - buf);
}

QByteArray ref(int objeto)
{
    // An indirect reference to object `objeto`, always with generation 0, e.g. "5 0 R".
    return QByteArray::number(objeto) + " 0 R";
}

quint16 le16(const QByteArray &b, qsizetype p)
{
    // Reads two bytes with the first one high; a position outside `b` yields 0, so a short or
    // missing font table reads as zeros instead of going out of bounds.
    if (p < 0 || p + 2 > b.size()) return 0;
    return quint16((uchar(b[p]) << 8) | uchar(b[p + 1]));
}
qint16 le16s(const QByteArray &b, qsizetype p)
{
    return qint16(le16(b, p));
}
quint32 le32(const QByteArray &b, qsizetype p)
{
    // Two 16-bit reads with the first one high; each half falls back to 0 by itself when it is out
    // of range.
    return (quint32(le16(b, p)) << 16) | le16(b, p + 2);
}
void poe16(QByteArray &b, quint16 v)
{
    b += char(v >> 8);
    b += char(v & 0xff);
}
void poe32(QByteArray &b, quint32 v)
{
    poe16(b, quint16(v >> 16));
    poe16(b, quint16(v & 0xffff));
}

// A text for the document's dictionaries: UTF-16 in hexadecimal.
QByteArray textoPdf(const QString &t)
{
    // The FEFF prefix marks UTF-16; each code unit follows as four capital hex digits, so "Á"
    // becomes <FEFF00C1>.
    QByteArray r = "<FEFF";
    for (const QChar c : t) r += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return r + '>';
}

const char kHex[] = "0123456789ABCDEF";

template <class Buffer>
void hex4(Buffer &o, quint32 v)
{
    o += kHex[(v >> 12) & 15];
    o += kHex[(v >> 8) & 15];
    o += kHex[(v >> 4) & 15];
    o += kHex[v & 15];
}

}  // namespace

// One registered font: its glyph metrics, which glyphs the pages used and what character each one
// stood for, and the object number its Type0 dictionary will take.
struct EscritorPdf::Fonte {
    QRawFont bruta;
    QByteArray nome;
    int objeto = 0;   // the Type0 font, written by fecha()
    // Font units per em, read from the head table; advances are divided by this.
    int unidades = 1000;
    std::vector<quint16> avancos;   // by glyph, in font units
    std::vector<char> usado;        // by glyph
    std::vector<char32_t> unicode;  // by glyph: the letter it was used for
    static constexpr char16_t kCache = 0x250;
    // A lookup cache for characters below 0x250; it is filled with -1 when the font is registered.
    std::array<int, kCache> glifos;  // by letter below kCache; -1: not looked up yet

    quint16 glifo(char32_t c)
    {
        // Characters above the cache range are looked up every time.
        if (c < kCache && glifos[c] >= 0) return quint16(glifos[c]);
        QChar qc[2];
        int n = 1;
        if (QChar::requiresSurrogates(c)) {
            qc[0] = QChar(QChar::highSurrogate(c));
            qc[1] = QChar(QChar::lowSurrogate(c));
            n = 2;
        } else {
            qc[0] = QChar(char16_t(c));
        }
        quint32 g = 0;
        int quantos = 1;
        // When the lookup fails, or the index lies beyond the glyph count read from maxp, glyph 0
        // (the missing-glyph shape) is used, so usado, avancos and unicode are never indexed out
        // of range.
        if (!bruta.glyphIndexesForChars(qc, n, &g, &quantos) || quantos < 1) g = 0;
        if (g >= usado.size()) g = 0;
        if (c < kCache) glifos[c] = int(g);
        return quint16(g);
    }
};

EscritorPdf::EscritorPdf(QIODevice &saida, const QSizeF &paginaPt) : m_saida(saida), m_tamanho(paginaPt)
{
    // Entry 0 stands for the free object 0 of the xref table; real objects start at 1.
    m_offsets.push_back(0);
    // Catalog, page tree and resources are reserved first so that pages can refer to them; fecha
    // writes all three.
    m_catalogo = novoObjeto();
    m_arvore = novoObjeto();
    m_recursos = novoObjeto();
    // The second comment line holds bytes above 127, which PDF readers take as a sign that the
    // file is binary.
    const QByteArray cabeca = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    m_erro = m_saida.write(cabeca) != cabeca.size();
    // m_posicao counts the bytes sent and is not read back from the device; it advances even when
    // a write fails, which m_erro records.
    m_posicao = cabeca.size();
}

EscritorPdf::~EscritorPdf()
{
    if (m_compressor) libdeflate_free_compressor(m_compressor);
}

int EscritorPdf::novoObjeto()
{
    m_offsets.push_back(0);
    return int(m_offsets.size()) - 1;
}

void EscritorPdf::escreveObjeto(int numero, const QByteArray &corpo)
{
    // The offset is taken before the object is written, which is where the xref entry must point.
    m_offsets[size_t(numero)] = m_posicao;
    QByteArray o;
    o.reserve(corpo.size() + 32);
    inteiro(o, numero);
    o += " 0 obj\n";
    o += corpo;
    o += "\nendobj\n";
    if (m_saida.write(o) != o.size()) m_erro = true;
    m_posicao += o.size();
}

void EscritorPdf::escreveFluxo(int numero, std::string_view dados, const QByteArray &extra, bool comprime)
{
    std::string_view d = dados;
    if (comprime) {
        // Fast compression (a zlib stream, as /FlateDecode reads), one
        // compressor for the whole file.
        if (!m_compressor) m_compressor = libdeflate_alloc_compressor(1);
        size_t n = 0;
        if (m_compressor) {
            // m_comprimido is reused between streams and sized to the worst case of each input.
            m_comprimido.resize(libdeflate_zlib_compress_bound(m_compressor, dados.size()));
            n = libdeflate_zlib_compress(m_compressor, dados.data(), dados.size(), m_comprimido.data(), m_comprimido.size());
        }
        // A failed or missing compressor leaves n at 0: an empty stream is written and the error
        // is reported later through m_erro.
        if (n == 0) m_erro = true;
        d = std::string_view(m_comprimido.data(), n);
    }
    QByteArray corpo;
    corpo.reserve(qsizetype(d.size()) + 96);
    corpo += "<< /Length ";
    // /Length is the size of the bytes actually stored, so after compression when it applies.
    inteiro(corpo, qint64(d.size()));
    if (comprime) corpo += " /Filter /FlateDecode";
    corpo += extra;
    corpo += " >>\nstream\n";
    corpo.append(d.data(), qsizetype(d.size()));
    corpo += "\nendstream";
    escreveObjeto(numero, corpo);
}

int EscritorPdf::fonte(const QFont &f)
{
    QRawFont bruta = QRawFont::fromFont(f);
    // Fonts are told apart by family and style with spaces removed; asking again for the same face
    // returns the index already given. The index is also the /F number in content streams.
    const QByteArray nome = QString(bruta.familyName() + u'-' + bruta.styleName()).remove(u' ').toLatin1();
    for (size_t i = 0; i < m_fontes.size(); ++i)
        if (m_fontes[i]->nome == nome) return int(i);
    auto nova = std::make_unique<Fonte>();
    nova->glifos.fill(-1);
    nova->nome = nome;
    const QByteArray head = bruta.fontTable("head"), hhea = bruta.fontTable("hhea"), hmtx = bruta.fontTable("hmtx"),
                     maxp = bruta.fontTable("maxp");
    // unitsPerEm sits at byte 18 of head; it is never allowed below 16, so the divisions later
    // cannot be by zero.
    nova->unidades = qMax(16, int(le16(head, 18)));
    // numGlyphs comes from byte 4 of maxp and numberOfHMetrics from byte 34 of hhea.
    const int glifos = le16(maxp, 4), metricas = le16(hhea, 34);
    nova->avancos.resize(size_t(qMax(1, glifos)));
    // Each hmtx entry takes 4 bytes, with the advance first; glyphs past numberOfHMetrics reuse
    // the last advance, as TrueType specifies.
    for (int g = 0; g < glifos; ++g) nova->avancos[size_t(g)] = le16(hmtx, 4 * qMin(g, qMax(0, metricas - 1)));
    nova->usado.assign(nova->avancos.size(), 0);
    // Glyph 0 is always embedded, since any character without a glyph of its own is drawn with it.
    nova->usado[0] = 1;
    nova->unicode.assign(nova->avancos.size(), 0);
    nova->bruta = bruta;
    // The Type0 object is reserved now so pages can name the font, but it is only written by
    // fecha.
    nova->objeto = novoObjeto();
    m_fontes.push_back(std::move(nova));
    return int(m_fontes.size()) - 1;
}

qreal EscritorPdf::largura(int f, qreal pontos, const QString &t)
{
    Fonte &fo = *m_fontes[size_t(f)];
    qint64 soma = 0;
    for (qsizetype k = 0; k < t.size(); ++k) {
        char32_t c = t[k].unicode();
        if (QChar::isHighSurrogate(c) && k + 1 < t.size() && t[k + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(t[k], t[k + 1]);
            ++k;
        }
        soma += fo.avancos[fo.glifo(c)];
    }
    // The width in points is the sum of glyph advances scaled by size over units per em: 500 units
    // at 10 pt with 1000 units per em gives 5 pt.
    return soma * pontos / fo.unidades;
}

void EscritorPdf::iniciaPagina()
{
    // Opens the page with "q" to save the graphics state, which terminaPagina and acrescenta close
    // with "Q".
    m_conteudo.resize(0);
    m_conteudo += "q\n";
    m_conteudosPagina.clear();
    // Resetting the cached font, colours and width forces the first texto, preenchimento or traco
    // on each page to write its state again, since every content stream starts fresh.
    m_fonteAtual = -1;
    m_temPreenchimento = m_temTraco = false;
    m_espessura = -1;
}

namespace {

// "r g b" of a colour; the few colours of a report are written once each.
const std::string &cor(const QColor &c)
{
    // A per-thread cache keyed by RGB; the alpha channel is not part of the key or of the output.
    thread_local QHash<QRgb, std::string> cores;
    const QRgb rgb = c.rgb();
    if (const auto it = cores.constFind(rgb); it != cores.cend()) return *it;
    std::string o;
    // Components go from 0 to 1 with 3 decimals, so 255 becomes "1" and 128 becomes "0.502".
    numero(o, c.redF(), 3);
    o += ' ';
    numero(o, c.greenF(), 3);
    o += ' ';
    numero(o, c.blueF(), 3);
    return *cores.insert(rgb, o);
}

}  // namespace

void EscritorPdf::preenchimento(const QColor &c)
{
    // The fill operator is left out when the colour is already current.
    if (m_temPreenchimento && m_preenchimento == c.rgb()) return;
    m_conteudo += cor(c);
    m_conteudo += " rg\n";
    m_preenchimento = c.rgb();
    m_temPreenchimento = true;
}

void EscritorPdf::traco(const QColor &c, qreal espessura)
{
    if (!m_temTraco || m_traco != c.rgb()) {
        m_conteudo += cor(c);
        m_conteudo += " RG\n";
        m_traco = c.rgb();
        m_temTraco = true;
    }
    // m_espessura starts each page at -1, so the first stroke of a page always sets its width.
    if (m_espessura != espessura) {
        numero(m_conteudo, espessura);
        m_conteudo += " w\n";
        m_espessura = espessura;
    }
}

void EscritorPdf::retangulo(const QRectF &r, const QColor &fundo, const QColor &borda, qreal espessura)
{
    // An invalid colour means no fill or no border; a width of 0 or less also drops the border,
    // and a rectangle with neither is skipped.
    const bool enche = fundo.isValid(), traca = borda.isValid() && espessura > 0;
    if (!enche && !traca) return;
    if (enche) preenchimento(fundo);
    if (traca) traco(borda, espessura);
    numero(m_conteudo, r.left());
    m_conteudo += ' ';
    // PDF's y axis grows upwards, so the lower-left corner goes at page height minus the bottom
    // edge: on an 842 pt page, a bottom edge at 100 becomes y=742.
    numero(m_conteudo, m_tamanho.height() - r.bottom());
    m_conteudo += ' ';
    numero(m_conteudo, r.width());
    m_conteudo += ' ';
    numero(m_conteudo, r.height());
    // "B" fills and strokes, "f" only fills, and "S" only strokes.
    m_conteudo += enche && traca ? " re B\n" : enche ? " re f\n" : " re S\n";
}

void EscritorPdf::linha(const QPointF &a, const QPointF &b, const QColor &c, qreal espessura)
{
    traco(c, espessura);
    numero(m_conteudo, a.x());
    m_conteudo += ' ';
    numero(m_conteudo, m_tamanho.height() - a.y());
    m_conteudo += " m ";
    numero(m_conteudo, b.x());
    m_conteudo += ' ';
    numero(m_conteudo, m_tamanho.height() - b.y());
    m_conteudo += " l S\n";
}

void EscritorPdf::texto(int f, qreal pontos, const QColor &c, const QPointF &origem, const QString &t)
{
    if (t.isEmpty()) return;
    Fonte &fo = *m_fontes[size_t(f)];
    preenchimento(c);
    m_conteudo += "BT";
    // Tf is written only when the font or size changes; the cached values last until the next
    // iniciaPagina.
    if (m_fonteAtual != f || m_pontosAtual != pontos) {
        m_conteudo += " /F";
        inteiro(m_conteudo, f);
        m_conteudo += ' ';
        numero(m_conteudo, pontos);
        m_conteudo += " Tf";
        m_fonteAtual = f;
        m_pontosAtual = pontos;
    }
    m_conteudo += ' ';
    numero(m_conteudo, origem.x());
    m_conteudo += ' ';
    numero(m_conteudo, m_tamanho.height() - origem.y());
    // Td puts the text at `origem`, with y flipped like the shapes.
    m_conteudo += " Td (";
    for (qsizetype k = 0; k < t.size(); ++k) {
        char32_t u = t[k].unicode();
        if (QChar::isHighSurrogate(u) && k + 1 < t.size() && t[k + 1].isLowSurrogate()) {
            u = QChar::surrogateToUcs4(t[k], t[k + 1]);
            ++k;
        }
        const quint16 g = fo.glifo(u);
        // The character recorded for a glyph is the first one it was drawn for; this feeds the
        // ToUnicode map written by fecha.
        if (!fo.usado[g]) {
            fo.usado[g] = 1;
            fo.unicode[g] = u;
        }
        // The glyph's number in two bytes, escaped where a string needs it.
        for (const char b : {char(g >> 8), char(g & 0xff)}) {
            if (b == '(' || b == ')' || b == '\\') m_conteudo += '\\';
            // In a PDF string a byte of '(' or ')' or '\' must be escaped, and a raw carriage
            // return is written as "\r" so readers do not turn it into a line feed.
            if (b == '\r') m_conteudo += "\\r";
            else m_conteudo += b;
        }
    }
    m_conteudo += ") Tj ET\n";
}

int EscritorPdf::reservaConteudo()
{
    const int n = novoObjeto();
    // The reserved stream is added to the /Contents of the page now open, after its main stream,
    // and must later be filled by acrescenta, or fecha fails.
    m_conteudosPagina.append(n);
    return n;
}

bool EscritorPdf::terminaPagina()
{
    m_conteudo += "Q\n";
    const int conteudo = novoObjeto();
    // The page's own content is compressed, and it is written before the page object that points
    // to it.
    escreveFluxo(conteudo, m_conteudo);
    const int pagina = novoObjeto();
    QByteArray o = "<< /Type /Page /Parent " + ref(m_arvore) + " /Resources " + ref(m_recursos) + " /Contents [" + ref(conteudo);
    for (int c : std::as_const(m_conteudosPagina)) o += ' ' + ref(c);
    o += "] >>";
    escreveObjeto(pagina, o);
    m_paginas.push_back(pagina);
    m_conteudo.resize(0);
    return !m_erro;
}

bool EscritorPdf::acrescenta(int conteudo, const std::function<void()> &desenha)
{
    // iniciaPagina also clears the list of reserved streams and the page buffer, so this must be
    // called when no page is open, such as after terminaPagina.
    iniciaPagina();
    desenha();
    m_conteudo += "Q\n";
    // Streams added this way are stored without compression.
    escreveFluxo(conteudo, m_conteudo, {}, false);
    m_conteudo.resize(0);
    return !m_erro;
}

namespace {

// The font's TrueType file with only the glyphs in `usado` (and those they are
// made of); the others stay as empty glyphs, so the glyph numbers do not change.
QByteArray subconjunto(const QRawFont &fonte, std::vector<char> usado)
{
    QByteArray head = fonte.fontTable("head");
    const QByteArray loca = fonte.fontTable("loca"), glyf = fonte.fontTable("glyf");
    // A head table shorter than 54 bytes, or a font with no loca or glyf table (not TrueType
    // outlines), yields an empty result, which makes fonteEmbutida and fecha fail.
    if (head.size() < 54 || loca.isEmpty() || glyf.isEmpty()) return {};
    // indexToLocFormat at byte 50 of head: 1 means 4-byte loca offsets; otherwise they are 2-byte
    // values holding half the offset.
    const bool longa = le16s(head, 50) == 1;
    const int n = int(usado.size());
    auto inicio = [&](int g) -> quint32 { return longa ? le32(loca, 4 * g) : 2u * le16(loca, 2 * g); };
    // Composite glyphs bring their parts.
    std::vector<int> pilha;
    for (int g = 0; g < n; ++g)
        if (usado[size_t(g)]) pilha.push_back(g);
    while (!pilha.empty()) {
        const int g = pilha.back();
        pilha.pop_back();
        const quint32 a = inicio(g), b = inicio(g + 1);
        // Only composite glyphs, whose contour count is negative, are walked; empty or
        // out-of-range glyphs are skipped.
        if (b <= a || b > quint32(glyf.size()) || le16s(glyf, a) >= 0) continue;
        // Components follow the 10-byte glyph header. Each has flags and a glyph index, then
        // arguments of 4 bytes (flag 0x1) or 2, then an optional scale of 2, 4 or 8 bytes (flags
        // 0x8, 0x40, 0x80).
        for (qsizetype p = a + 10; p + 4 <= b;) {
            const quint16 flags = le16(glyf, p), parte = le16(glyf, p + 2);
            p += 4 + ((flags & 0x1) ? 4 : 2);
            if (flags & 0x8) p += 2;
            else if (flags & 0x40) p += 4;
            else if (flags & 0x80) p += 8;
            // Parts not yet marked go on the stack, so parts of parts are also kept, and a glyph
            // is never pushed twice.
            if (parte < n && !usado[parte]) {
                usado[parte] = 1;
                pilha.push_back(parte);
            }
            // Flag 0x20 means another component follows.
            if (!(flags & 0x20)) break;
        }
    }
    QByteArray novoGlyf, novaLoca;
    for (int g = 0; g < n; ++g) {
        // Every glyph keeps its loca entry, so unused glyphs become zero-length and glyph numbers
        // stay the same.
        poe32(novaLoca, quint32(novoGlyf.size()));
        const quint32 a = inicio(g), b = inicio(g + 1);
        if (usado[size_t(g)] && b > a && b <= quint32(glyf.size())) {
            novoGlyf += glyf.mid(a, b - a);
            while (novoGlyf.size() % 4) novoGlyf += '\0';
        }
    }
    // The extra last entry holds the end of the final glyph, as loca has one more entry than there
    // are glyphs.
    poe32(novaLoca, quint32(novoGlyf.size()));
    // Long offsets now; the whole-file checksum is left to the readers that care.
    head[50] = 0;
    head[51] = 1;
    for (int k = 8; k < 12; ++k) head[k] = 0;

    struct Tabela {
        const char *etiqueta;
        QByteArray dados;
    };
    std::vector<Tabela> tabelas;
    // The tags are listed in sorted order, as the table directory requires; missing tables such as
    // cvt, fpgm or prep are simply left out.
    for (const char *t : {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
        QByteArray d = qstrcmp(t, "glyf") == 0   ? novoGlyf
                       : qstrcmp(t, "loca") == 0 ? novaLoca
                       : qstrcmp(t, "head") == 0 ? head
                                                 : fonte.fontTable(t);
        if (!d.isEmpty()) tabelas.push_back({t, d});
    }
    const int num = int(tabelas.size());
    int expoente = 0;
    while ((2 << expoente) <= num) ++expoente;
    QByteArray r;
    poe32(r, 0x00010000);
    poe16(r, quint16(num));
    poe16(r, quint16(16 << expoente));
    poe16(r, quint16(expoente));
    poe16(r, quint16(num * 16 - (16 << expoente)));
    // The first table starts after the 12-byte header and the 16-byte directory entries.
    quint32 posicao = 12 + 16 * quint32(num);
    for (const Tabela &t : tabelas) {
        QByteArray d = t.dados;
        while (d.size() % 4) d += '\0';
        quint32 soma = 0;
        // The checksum is taken over the data padded to 4 bytes, while the stored length is the
        // unpadded size.
        for (qsizetype p = 0; p < d.size(); p += 4) soma += le32(d, p);
        r.append(t.etiqueta, 4);
        poe32(r, soma);
        poe32(r, posicao);
        poe32(r, quint32(t.dados.size()));
        posicao += quint32(d.size());
    }
    for (const Tabela &t : tabelas) {
        r += t.dados;
        while (r.size() % 4) r += '\0';
    }
    return r;
}

}  // namespace

bool EscritorPdf::fonteEmbutida(Fonte &f)
{
    const QByteArray arquivo = subconjunto(f.bruta, f.usado);
    if (arquivo.isEmpty()) return false;
    // Values in font units are scaled to PDF's 1000-unit glyph space: 1024 with 2048 units per em
    // gives 512.
    auto escala = [&](int v) { return QByteArray::number(qRound(v * 1000.0 / f.unidades)); };
    const QByteArray head = f.bruta.fontTable("head"), hhea = f.bruta.fontTable("hhea");
    // A subset's name starts with six capitals of its own.
    QByteArray etiqueta = "PLKOV";
    for (size_t i = 0; i < m_fontes.size(); ++i)
        if (m_fontes[i].get() == &f) etiqueta += char('A' + i % 26);
    const QByteArray nome = '/' + etiqueta + '+' + f.nome;

    const int arquivoObj = novoObjeto(), descritor = novoObjeto(), cid = novoObjeto(), unicode = novoObjeto();
    // The subset is stored compressed; /Length1 gives its size before compression.
    escreveFluxo(arquivoObj, std::string_view(arquivo.constData(), size_t(arquivo.size())), " /Length1 " + QByteArray::number(arquivo.size()));
    // The bounding box is read from bytes 36 to 42 of head, and ascent and descent from bytes 4
    // and 6 of hhea; ascent also stands in for the cap height.
    escreveObjeto(descritor, "<< /Type /FontDescriptor /FontName " + nome + " /Flags 32 /FontBBox [" + escala(le16s(head, 36))
                                 + ' ' + escala(le16s(head, 38)) + ' ' + escala(le16s(head, 40)) + ' '
                                 + escala(le16s(head, 42)) + "] /ItalicAngle 0 /Ascent " + escala(le16s(hhea, 4))
                                 + " /Descent " + escala(le16s(hhea, 6)) + " /CapHeight " + escala(le16s(hhea, 4))
                                 + " /StemV 80 /FontFile2 " + ref(arquivoObj) + " >>");
    // Widths of the glyphs used, in runs of consecutive numbers.
    QByteArray larguras = "[";
    // With glyphs 0, 3 and 4 used, this writes "[0 [w0 ] 3 [w3 w4 ] ]", one run for each stretch
    // of consecutive used glyphs.
    for (size_t g = 0; g < f.usado.size();) {
        if (!f.usado[g]) {
            ++g;
            continue;
        }
        larguras += QByteArray::number(qulonglong(g)) + " [";
        for (; g < f.usado.size() && f.usado[g]; ++g) larguras += escala(f.avancos[g]) + ' ';
        larguras += "] ";
    }
    larguras += ']';
    escreveObjeto(cid, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + nome
                           + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
                           + ref(descritor) + " /CIDToGIDMap /Identity /W " + larguras + " >>");
    // What each glyph stands for, so that the text can be searched and copied.
    QList<QByteArray> pares;
    for (size_t g = 1; g < f.usado.size(); ++g) {
        // Glyph 0, and glyphs with no recorded character (such as those kept only as parts of
        // composites), get no entry.
        if (!f.usado[g] || f.unicode[g] == 0) continue;
        QByteArray p = "<";
        hex4(p, quint32(g));
        p += "> <";
        const char32_t u = f.unicode[g];
        if (QChar::requiresSurrogates(u)) {
            hex4(p, QChar::highSurrogate(u));
            hex4(p, QChar::lowSurrogate(u));
        } else {
            hex4(p, u);
        }
        pares << p + '>';
    }
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Entries are written in groups of at most 100, the most one beginbfchar block may hold.
    for (qsizetype k = 0; k < pares.size(); k += 100) {
        const QList<QByteArray> grupo = pares.mid(k, 100);
        cmap += QByteArray::number(grupo.size()) + " beginbfchar\n" + grupo.join('\n') + "\nendbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    escreveFluxo(unicode, std::string_view(cmap.constData(), size_t(cmap.size())));
    escreveObjeto(f.objeto, "<< /Type /Font /Subtype /Type0 /BaseFont " + nome + " /Encoding /Identity-H /DescendantFonts ["
                                + ref(cid) + "] /ToUnicode " + ref(unicode) + " >>");
    return true;
}

bool EscritorPdf::fecha(const QString &titulo, const QString &criador, const QList<Marcador> &marcadores)
{
    // A document with no pages still gets one empty page, so the page tree is never empty.
    if (m_paginas.empty()) {
        iniciaPagina();
        terminaPagina();
    }
    QByteArray fontes;
    for (size_t i = 0; i < m_fontes.size(); ++i) {
        // Embedding any font can fail, and fecha then fails as a whole; each font's /F name
        // matches the index that texto uses.
        if (!fonteEmbutida(*m_fontes[i])) return false;
        fontes += " /F" + QByteArray::number(qulonglong(i)) + ' ' + ref(m_fontes[i]->objeto);
    }
    escreveObjeto(m_recursos, "<< /ProcSet [/PDF /Text] /Font <<" + fontes + " >> >>");

    // One MediaBox on the page tree serves every page, since all pages share the size given to the
    // constructor.
    QByteArray arvore = "<< /Type /Pages /MediaBox [0 0 ";
    numero(arvore, m_tamanho.width());
    arvore += ' ';
    numero(arvore, m_tamanho.height());
    arvore += "] /Count " + QByteArray::number(qulonglong(m_paginas.size())) + " /Kids [";
    for (size_t k = 0; k < m_paginas.size(); ++k) {
        if (k) arvore += ' ';
        arvore += ref(m_paginas[k]);
    }
    arvore += "] >>";
    escreveObjeto(m_arvore, arvore);

    // The outline: top entries, each with the entries under it (shown closed).
    QByteArray catalogo = "<< /Type /Catalog /Pages " + ref(m_arvore);
    if (!marcadores.isEmpty()) {
        const int n = int(marcadores.size());
        const int raiz = novoObjeto();
        std::vector<int> objeto(size_t(n), 0);
        for (int k = 0; k < n; ++k) objeto[size_t(k)] = novoObjeto();
        std::vector<int> pai(size_t(n), -1), primeiro(size_t(n), -1), ultimo(size_t(n), -1), anterior(size_t(n), -1),
            proximo(size_t(n), -1), filhos(size_t(n), 0);
        int primeiroRaiz = -1, ultimoRaiz = -1, topo = -1, contaRaiz = 0;
        for (int k = 0; k < n; ++k) {
            // A child entry hangs under the most recent top-level entry; an entry with a level
            // above 0 that comes before any top-level one becomes top-level itself. For levels
            // 0,1,1,0, entries 1 and 2 are children of 0, and 0 and 3 are siblings.
            const bool filho = marcadores[k].nivel > 0 && topo >= 0;
            int &prim = filho ? primeiro[size_t(topo)] : primeiroRaiz;
            int &ult = filho ? ultimo[size_t(topo)] : ultimoRaiz;
            if (filho) {
                pai[size_t(k)] = topo;
                ++filhos[size_t(topo)];
            } else {
                topo = k;
                ++contaRaiz;
            }
            // Siblings are chained through /Prev and /Next; the first one of each list becomes
            // that list's /First.
            if (ult >= 0) {
                proximo[size_t(ult)] = k;
                anterior[size_t(k)] = ult;
            } else {
                prim = k;
            }
            ult = k;
        }
        escreveObjeto(raiz, "<< /Type /Outlines /First " + ref(objeto[size_t(primeiroRaiz)]) + " /Last "
                                + ref(objeto[size_t(ultimoRaiz)]) + " /Count " + QByteArray::number(contaRaiz) + " >>");
        for (int k = 0; k < n; ++k) {
            const size_t i = size_t(k);
            // Marker pages count from 1 and are clamped to the pages that exist.
            const int pagina = m_paginas[size_t(qBound(0, marcadores[k].pagina - 1, int(m_paginas.size()) - 1))];
            QByteArray o = "<< /Title " + textoPdf(marcadores[k].titulo) + " /Parent "
                           + ref(pai[i] < 0 ? raiz : objeto[size_t(pai[i])]) + " /Dest [" + ref(pagina) + " /XYZ null null null]";
            if (anterior[i] >= 0) o += " /Prev " + ref(objeto[size_t(anterior[i])]);
            if (proximo[i] >= 0) o += " /Next " + ref(objeto[size_t(proximo[i])]);
            // A negative /Count shows the entry closed, with its number of children hidden under
            // it.
            if (primeiro[i] >= 0)
                o += " /First " + ref(objeto[size_t(primeiro[i])]) + " /Last " + ref(objeto[size_t(ultimo[i])]) + " /Count -"
                     + QByteArray::number(filhos[i]);
            escreveObjeto(objeto[i], o + " >>");
        }
        catalogo += " /Outlines " + ref(raiz) + " /PageMode /UseOutlines";
    }
    escreveObjeto(m_catalogo, catalogo + " >>");

    // Creator and Producer both take `criador`; the creation date is in UTC, marked with Z.
    const int info = novoObjeto();
    escreveObjeto(info, "<< /Title " + textoPdf(titulo) + " /Creator " + textoPdf(criador) + " /Producer " + textoPdf(criador)
                            + " /CreationDate (D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
                            + "Z) >>");

    const qint64 xref = m_posicao;
    // Each xref entry is 20 bytes: a 10-digit offset, generation 00000 and "n"; object 0 is the
    // usual free entry with generation 65535.
    QByteArray x = "xref\n0 " + QByteArray::number(qulonglong(m_offsets.size())) + "\n0000000000 65535 f \n";
    for (size_t k = 1; k < m_offsets.size(); ++k) {
        // An object that was reserved and never written would leave a broken table, so fecha fails
        // instead.
        if (m_offsets[k] == 0) return false;   // an object reserved and never written
        x += QByteArray::number(m_offsets[k]).rightJustified(10, '0') + " 00000 n \n";
        // The table is flushed about every megabyte, so a large document does not build all of it
        // in memory at once.
        if (x.size() > (1 << 20)) {
            if (m_saida.write(x) != x.size()) return false;
            x.clear();
        }
    }
    x += "trailer\n<< /Size " + QByteArray::number(qulonglong(m_offsets.size())) + " /Root " + ref(m_catalogo) + " /Info "
         + ref(info) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    // The result also reflects any write or compression failure from earlier objects.
    return m_saida.write(x) == x.size() && !m_erro;
}

}  // namespace kova::relatorio
