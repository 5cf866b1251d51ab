#include "DesenhoRelatorio.h"

#include "EscritorPdf.h"
#include "platform/Servicos.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QDataStream>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextLayout>
#include <QTemporaryFile>

#include <functional>
#include <cstdio>

#include <array>
#include <cmath>
#include <numeric>
#include <vector>

namespace kova::relatorio {

namespace {

enum Estilo {
    Titulo, Subtitulo, AnoBase, Versao, Informacao, SecaoE, SubsecaoE, Rotulo, Valor, Cabecalho, Celula,
    CelulaTotal, Paragrafo, ParagrafoDestaque, Rodape, EtiquetaPrimeira, EtiquetaLinha,
};

struct Item {
    enum Tipo { Texto, Caixa, Linha, Marcador };   // Marcador: an outline entry (texto, level in `alinhamento`)
    Tipo tipo = Texto;
    QRectF r;
    QString texto;
    Estilo estilo = Paragrafo;
    int alinhamento = Qt::AlignLeft | Qt::AlignTop;
    QColor fundo;                 // Caixa: fill (invalid: none)
    QColor cor = Qt::black;       // Caixa: border; Linha: colour
    qreal espessura = 0;          // Caixa border / Linha width in points (0: no border)
};

using Pagina = QList<Item>;

const QColor kTinta(0x1b, 0x2b, 0x3f);
const QColor kFaixa(0xe3, 0xe9, 0xf1);
const QColor kDestaque(0x2e, 0x4a, 0x6b);
const QColor kGrade(0xa8, 0xb2, 0xbd);
const QColor kCabecalhoTabela(0xee, 0xf1, 0xf5);
const QColor kZebra(0xf8, 0xf9, 0xfb);
const QColor kRotulo(0x5a, 0x64, 0x70);

// Values up to this many characters (a name of the declaration has 52) are
// kept on one line by widening their box.
constexpr qsizetype kValorInteiroAte = 56;

// The text that the footer's page counter stands for while laying out.
const QString kMarcaPagina = QStringLiteral("\x01pagina\x01");

QFont criaFonte(Estilo e)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    // No ligatures: "fi" stays two letters for whoever searches or copies the text of a PDF.
    f.setStyleStrategy(QFont::PreferNoShaping);
    // No kerning either: a text is as wide as its letters, which the layout
    // adds up from a table instead of laying every text out.
    f.setKerning(false);
    struct Def { qreal pontos; bool negrito; };
    static const Def defs[] = {
        {13, true}, {9.5, false}, {10.5, true}, {8, false}, {8.5, false}, {10, true}, {9, true}, {6, false},
        {8, false}, {7.3, true}, {7.8, false}, {7.8, true}, {8.5, false}, {8.5, true}, {7, false}, {10, true},
        {8.8, false},
    };
    f.setPointSizeF(defs[e].pontos);
    f.setBold(defs[e].negrito);
    return f;
}

const QFont &fonte(Estilo e)
{
    static const std::vector<QFont> fontes = [] {
        std::vector<QFont> r;
        for (int i = 0; i <= EtiquetaLinha; ++i) r.push_back(criaFonte(Estilo(i)));
        return r;
    }();
    return fontes[size_t(e)];
}

QColor corTexto(Estilo e)
{
    switch (e) {
    case Rotulo: case Rodape: case Versao: return kRotulo;
    case Titulo: case SecaoE: case SubsecaoE: case AnoBase: return kTinta;
    default: return Qt::black;
    }
}

// A text in a style and a width: the key of what its wrapping gave.
struct ChaveTexto {
    int estilo;
    qreal largura;
    QString texto;
    bool operator==(const ChaveTexto &o) const { return estilo == o.estilo && largura == o.largura && texto == o.texto; }
};
size_t qHash(const ChaveTexto &c, size_t semente = 0)
{
    return qHashMulti(semente, c.estilo, c.largura, c.texto);
}

// How long a text is and how high it stands when wrapped: the fonts of a
// drawing device, or the character grid of a text file.
class Medidas {
public:
    virtual ~Medidas() = default;
    virtual qreal largura(Estilo e, QStringView t) const = 0;   // on one line
    virtual qreal alturaLinha(Estilo e) const = 0;
    virtual qreal altura(Estilo e, qreal largura, const QString &t) const = 0;   // wrapped at its words
    // Whether the page is a grid of characters (the text file): cells then
    // take whole lines and one blank column between them, nothing more.
    virtual bool grade() const { return false; }
};

class MedidasFonte final : public Medidas {
public:
    explicit MedidasFonte(const QPaintDevice &dev)
    {
        for (int e = 0; e <= EtiquetaLinha; ++e) {
            m_metricas.emplace_back(fonte(Estilo(e)), &dev);
            m_alturasLinha.push_back(m_metricas.back().height());
            m_ascendentes.push_back(m_metricas.back().ascent());
            m_avancos.emplace_back();
            m_avancos.back().fill(-1);
        }
    }
    const QFontMetricsF &metricas(Estilo e) const { return m_metricas[size_t(e)]; }
    // The width of `t` on one line: the advances of its letters (Latin ones
    // from a table filled as they come), or the font's layout for other scripts.
    qreal largura(Estilo e, QStringView t) const override
    {
        std::array<qreal, kLetras> &avancos = m_avancos[size_t(e)];
        qreal w = 0;
        for (const QChar c : t) {
            const char16_t u = c.unicode();
            if (u >= kLetras || u == u'\n') return metricas(e).horizontalAdvance(t.toString());
            if (avancos[u] < 0) avancos[u] = metricas(e).horizontalAdvance(c);
            w += avancos[u];
        }
        return w;
    }
    qreal alturaLinha(Estilo e) const override { return m_alturasLinha[size_t(e)]; }
    qreal ascendente(Estilo e) const { return m_ascendentes[size_t(e)]; }
    qreal altura(Estilo e, qreal largura, const QString &t) const override
    {
        // Most texts hold on one line: no layout for them.
        if (t.isEmpty() || (!t.contains(u'\n') && this->largura(e, t) <= largura)) return alturaLinha(e);
        // The texts that wrap are few and come back (descriptions of codes):
        // each is laid out once.
        const ChaveTexto chave{e, largura, t};
        if (const auto it = m_alturas.constFind(chave); it != m_alturas.cend()) return *it;
        if (m_alturas.size() > 4096) m_alturas.clear();
        const qreal h = metricas(e).boundingRect(QRectF(0, 0, largura, 1e7), Qt::TextWordWrap, t).height();
        m_alturas.insert(chave, h);
        return h;
    }

private:
    mutable QHash<ChaveTexto, qreal> m_alturas;
    static constexpr char16_t kLetras = 0x250;   // Latin-1 and Latin Extended-A/B
    std::vector<QFontMetricsF> m_metricas;   // by Estilo
    std::vector<qreal> m_alturasLinha, m_ascendentes;   // by Estilo
    mutable std::vector<std::array<qreal, kLetras>> m_avancos;   // by Estilo; -1: not measured yet
};

// The text file's grid, in points: 10 characters and 6 lines per inch.
constexpr qreal kColunaTexto = 7.2, kLinhaTexto = 12;

int colunasTexto(qreal largura) { return qMax(1, int(std::floor(largura / kColunaTexto + 1e-6))); }

// `t` in lines of at most `colunas` characters, broken at blanks (a longer word is cut).
QStringList quebraLinhas(const QString &t, int colunas)
{
    QStringList r;
    for (const QString &paragrafo : t.split(u'\n')) {
        QString linha;
        for (QString palavra : paragrafo.split(u' ', Qt::SkipEmptyParts)) {
            while (palavra.size() > colunas) {
                if (!linha.isEmpty()) r << linha;
                linha.clear();
                r << palavra.left(colunas);
                palavra = palavra.mid(colunas);
            }
            if (palavra.isEmpty()) continue;
            if (linha.isEmpty()) linha = palavra;
            else if (linha.size() + 1 + palavra.size() <= colunas) linha += u' ' + palavra;
            else {
                r << linha;
                linha = palavra;
            }
        }
        r << linha;
    }
    return r;
}

class MedidasTexto final : public Medidas {
public:
    qreal largura(Estilo, QStringView t) const override { return t.size() * kColunaTexto; }
    qreal alturaLinha(Estilo) const override { return kLinhaTexto; }
    bool grade() const override { return true; }
    qreal altura(Estilo, qreal largura, const QString &t) const override
    {
        if (t.size() <= colunasTexto(largura) && !t.contains(u'\n')) return kLinhaTexto;
        return quebraLinhas(t, colunasTexto(largura)).size() * kLinhaTexto;
    }
};

// Where the pages go as they are complete; false stops the run (cancelled).
using DestinoPagina = std::function<bool(const Pagina &pagina, int numero)>;

// Lays the blocks out on pages of `largura` x `altura` (device units at `dpi`)
// and hands each page on as soon as nothing can move back onto it: memory is
// the page at hand, and the few pages of a group being laid out.
class Paginador {
public:
    Paginador(Fonte &f, const Medidas &medidas, qreal largura, qreal altura, qreal dpi, DestinoPagina destino)
        : m_fonte(f), m_doc(f.cabecalho()), m_medidas(medidas), m_largura(largura), m_altura(altura), m_dpi(dpi),
          m_destino(std::move(destino))
    {
    }

    // The number of pages; -1 when the destination stopped the run.
    int executa()
    {
        m_fonte.inicia();
        novaPagina();
        // Where the last heading began, so that a group moved to a new page
        // takes along a heading left alone at the foot of the previous one.
        Marca titulo;
        Bloco blocoTitulo;
        bool tituloAntes = false;
        Bloco b;
        bool tem = m_fonte.proximo(b);
        while (tem && !m_parado) {
            if (!b.grupo) {
                const bool ehTitulo = b.tipo == Bloco::Secao || b.tipo == Bloco::Subsecao;
                if (ehTitulo) {
                    titulo = marca();
                    blocoTitulo = b;
                }
                tituloAntes = ehTitulo;
                bloco(b);
                emiteAnteriores();
                tem = m_fonte.proximo(b);
                continue;
            }
            QList<Bloco> grupo{b};
            while ((tem = m_fonte.proximo(b)) && !b.grupo && b.tipo != Bloco::Secao && b.tipo != Bloco::QuebraPagina)
                grupo.append(b);
            // Lay the group out; when it ran over a page break, start again on a new page.
            const Marca antes = marca();
            const bool noTopo = m_y <= m_inicio;
            for (const Bloco &g : std::as_const(grupo)) bloco(g);
            if (paginas() > antes.paginas && !noTopo) {
                const bool comTitulo = tituloAntes && titulo.paginas == antes.paginas && titulo.y > titulo.inicio;
                volta(comTitulo ? titulo : antes);
                const Bloco &primeiro = comTitulo ? blocoTitulo : grupo.first();
                // The group's own heading replaces the one it follows: not continued.
                if (primeiro.repete) limpaCabecalhos(nivelCabecalho(primeiro));
                fechaTabelaAntes(primeiro);
                novaPagina();
                if (comTitulo) bloco(blocoTitulo);
                for (const Bloco &g : std::as_const(grupo)) bloco(g);
            }
            tituloAntes = false;
            emiteAnteriores();
        }
        while (!m_parado && !m_paginas.isEmpty()) emite();
        return m_parado ? -1 : m_emitidas;
    }

private:
    void bloco(const Bloco &b)
    {
        // The space below a table goes in once the table is over; a line
        // within the table takes only a little of it.
        if (!(b.tipo == Bloco::Tabela && b.continuaTabela)) {
            m_y += b.tipo == Bloco::Texto && b.continuaTabela ? qMin(m_pendente, mm(1)) : m_pendente;
            m_pendente = 0;
        }
        fechaTabelaAntes(b);
        switch (b.tipo) {
        case Bloco::Secao: secao(b.titulo, b.manterJunto, b.repete, b); break;
        case Bloco::Subsecao: subsecao(b.titulo, b.manterJunto, b.repete, b); break;
        case Bloco::Campos: campos(b); break;
        case Bloco::Tabela: tabela(b); break;
        case Bloco::Texto:
            paragrafo(b.texto, b.destaque ? ParagrafoDestaque : Paragrafo, b.repete, b.continuaTabela ? mm(0.6) : mm(2));
            break;
        case Bloco::Etiquetas: etiquetas(b); break;
        case Bloco::QuebraPagina:
            // A new page starts a new part: nothing is continued on it.
            m_cabecalhos = {};
            if (m_y > m_inicio) novaPagina();
            break;
        }
    }

    // The column titles of the table at hand repeat at the top of a new page
    // until something other than its rows and lines follows.
    void fechaTabelaAntes(const Bloco &b)
    {
        if (!b.continuaTabela || !(b.tipo == Bloco::Tabela || b.tipo == Bloco::Texto)) m_tabelaAberta = false;
    }

    qreal mm(qreal v) const { return v * m_dpi / 25.4; }
    qreal pt(qreal v) const { return v * m_dpi / 72.0; }

    // Width of `t` on one line.
    qreal larguraTexto(Estilo e, QStringView t) const { return m_medidas.largura(e, t); }
    // Width of the longest word of `t` (what wrapping cannot make narrower).
    qreal larguraPalavra(Estilo e, const QString &t) const
    {
        qreal w = 0;
        for (const QStringView p : QStringView(t).tokenize(u' ', Qt::SkipEmptyParts)) w = qMax(w, larguraTexto(e, p));
        return w;
    }

    qreal alturaTexto(Estilo e, qreal largura, const QString &t) const { return m_medidas.altura(e, largura, t); }

    void texto(const QRectF &r, const QString &t, Estilo e, int alinhamento = Qt::AlignLeft | Qt::AlignTop)
    {
        if (t.isEmpty()) return;
        Item i;
        i.r = r;
        i.texto = t;
        i.estilo = e;
        i.alinhamento = alinhamento;
        m_paginas.last().append(i);
    }
    void caixa(const QRectF &r, const QColor &fundo, const QColor &borda = {}, qreal espessura = 0)
    {
        Item i;
        i.tipo = Item::Caixa;
        i.r = r;
        i.fundo = fundo;
        i.cor = borda;
        i.espessura = espessura;
        m_paginas.last().append(i);
    }
    void linha(qreal x1, qreal y, qreal x2, const QColor &cor, qreal espessura)
    {
        Item i;
        i.tipo = Item::Linha;
        i.r = QRectF(QPointF(x1, y), QPointF(x2, y));
        i.cor = cor;
        i.espessura = espessura;
        m_paginas.last().append(i);
    }

    int paginas() const { return m_emitidas + int(m_paginas.size()); }

    // Hands on the first page waiting.
    void emite()
    {
        if (!m_destino(m_paginas.first(), m_emitidas + 1)) m_parado = true;
        m_paginas.removeFirst();
        ++m_emitidas;
    }
    // Hands on every page before the one at hand: nothing moves back onto them.
    void emiteAnteriores()
    {
        while (!m_parado && m_paginas.size() > 1) emite();
    }

    void novaPagina()
    {
        m_paginas.append(Pagina());
        m_pendente = 0;
        const bool primeira = paginas() == 1;
        // Heading: title and subtitle on the left, base year and version on the right.
        const qreal direita = qMax(mm(45), larguraTexto(Versao, QString(QStringLiteral("PLKOVA - Versão ") + m_doc.versao)) + mm(1));
        const qreal larguraTitulo = m_largura - direita - mm(3);
        qreal y = 0;
        const qreal hTitulo = alturaTexto(Titulo, larguraTitulo, m_doc.titulo);
        texto(QRectF(0, y, larguraTitulo, hTitulo), m_doc.titulo, Titulo);
        y += hTitulo;
        if (!m_doc.subtitulo.isEmpty()) {
            const qreal h = alturaTexto(Subtitulo, larguraTitulo, m_doc.subtitulo);
            texto(QRectF(0, y, larguraTitulo, h), m_doc.subtitulo, Subtitulo);
            y += h;
        }
        qreal yd = 0;
        if (!m_doc.anoBase.isEmpty()) {
            const QString t = QStringLiteral("Ano-Base ") + m_doc.anoBase;
            const qreal h = alturaTexto(AnoBase, direita, t);
            texto(QRectF(m_largura - direita, yd, direita, h), t, AnoBase, Qt::AlignRight | Qt::AlignTop);
            yd += h;
        }
        if (!m_doc.versao.isEmpty()) {
            const QString t = QStringLiteral("PLKOVA - Versão ") + m_doc.versao;
            const qreal h = alturaTexto(Versao, direita, t);
            texto(QRectF(m_largura - direita, yd, direita, h), t, Versao, Qt::AlignRight | Qt::AlignTop);
            yd += h;
        }
        y = qMax(y, yd);
        if (primeira)
            for (const QString &l : m_doc.informacoes) {
                const qreal h = alturaTexto(Informacao, m_largura, l);
                texto(QRectF(0, y, m_largura, h), l, Informacao);
                y += h;
            }
        y += mm(1.5);
        linha(0, y, m_largura, kDestaque, 1.2);
        m_inicio = m_y = y + mm(4);

        // Footer: program, issue date and the page counter, in three boxes as
        // high as the highest (on the grid of a text file they may wrap).
        const QString programa = QStringLiteral("PLKOVA - Declaração KOVA");
        const QString emitido = QStringLiteral("Emitido em ") + relogio().agora().toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm"));
        const qreal terco = m_largura / 3;
        const qreal hRodape = qMax(qMax(alturaTexto(Rodape, terco, programa), alturaTexto(Rodape, terco, emitido)),
                                   alturaTexto(Rodape, terco, QStringLiteral("Página 999999 de 999999")));
        const qreal yr = m_altura - hRodape;
        linha(0, yr - mm(1.2), m_largura, kGrade, 0.6);
        texto(QRectF(0, yr, terco, hRodape), programa, Rodape);
        texto(QRectF(terco, yr, terco, hRodape), emitido, Rodape, Qt::AlignHCenter | Qt::AlignTop);
        texto(QRectF(2 * terco, yr, terco, hRodape), kMarcaPagina, Rodape,
              Qt::AlignRight | Qt::AlignTop);
        m_fim = yr - mm(4);

        // The headings of what goes on from the previous page.
        if (!primeira) {
            const QString mais = QStringLiteral(" (continuação)");
            if (!m_cabecalhos[0].isEmpty()) desenhaSecao(m_cabecalhos[0] + mais);
            if (!m_cabecalhos[1].isEmpty()) desenhaSubsecao(m_cabecalhos[1] + mais);
            if (m_tabelaAberta) cabecalhoTabela(true);
            if (!m_cabecalhos[2].isEmpty()) desenhaParagrafo(m_cabecalhos[2] + mais, ParagrafoDestaque, m_espacoCabecalho2);
            m_inicio = m_y;
        }
    }

    // The layout state at a point, to lay out again from there.
    struct Marca {
        int paginas = 0;
        qsizetype itens = 0;
        qreal y = 0, inicio = 0, fim = 0, pendente = 0;
        std::array<QString, 3> cabecalhos;
        bool tabelaAberta = false;
    };
    Marca marca() const
    {
        return {paginas(), m_paginas.last().size(), m_y, m_inicio, m_fim, m_pendente, m_cabecalhos, m_tabelaAberta};
    }
    // Back to a mark on a page not yet handed on.
    void volta(const Marca &m)
    {
        m_paginas.resize(m.paginas - m_emitidas);
        m_paginas.last().resize(m.itens);
        m_y = m.y;
        m_inicio = m.inicio;
        m_fim = m.fim;
        m_pendente = m.pendente;
        m_cabecalhos = m.cabecalhos;
        m_tabelaAberta = m.tabelaAberta;
    }

    static int nivelCabecalho(const Bloco &b)
    {
        return b.tipo == Bloco::Secao ? 0 : b.tipo == Bloco::Subsecao ? 1 : 2;
    }

    // A repeated heading of `nivel` replaces that level and clears the deeper ones.
    void limpaCabecalhos(int nivel)
    {
        for (int n = nivel; n < 3; ++n) m_cabecalhos[size_t(n)].clear();
    }

    bool cabe(qreal h) const { return m_y + h <= m_fim; }
    // Opens a new page when `h` does not fit, unless the page is still empty.
    void garante(qreal h)
    {
        if (!cabe(h) && m_y > m_inicio) novaPagina();
    }

    void marcador(const Bloco &b)
    {
        if (b.marcador.isEmpty()) return;
        Item i;
        i.tipo = Item::Marcador;
        i.texto = b.marcador;
        i.alinhamento = b.nivelMarcador;
        m_paginas.last().append(i);
    }

    void secao(const QString &t, qreal manterJunto, bool repete, const Bloco &b)
    {
        if (repete) limpaCabecalhos(0);
        const qreal h = alturaTexto(SecaoE, m_largura - mm(6), t) + 2 * mm(1.4);
        if (m_y > m_inicio) m_y += mm(2.5);
        garante(h + mm(manterJunto));
        marcador(b);
        desenhaSecao(t);
        if (repete) m_cabecalhos[0] = t;
    }

    void desenhaSecao(const QString &t)
    {
        const qreal pad = mm(1.4);
        const qreal h = alturaTexto(SecaoE, m_largura - mm(6), t) + 2 * pad;
        caixa(QRectF(0, m_y, m_largura, h), kFaixa);
        caixa(QRectF(0, m_y, mm(1.2), h), kDestaque);
        texto(QRectF(mm(3.5), m_y + pad, m_largura - mm(6), h - 2 * pad), t, SecaoE);
        m_y += h + mm(2);
    }

    void subsecao(const QString &t, qreal manterJunto, bool repete, const Bloco &b)
    {
        // A subsection ends the one before: its heading goes on no further.
        limpaCabecalhos(1);
        const qreal h = alturaTexto(SubsecaoE, m_largura, t);
        if (m_y > m_inicio) m_y += mm(1.5);
        garante(h + mm(manterJunto));
        marcador(b);
        desenhaSubsecao(t);
        if (repete) m_cabecalhos[1] = t;
    }

    void desenhaSubsecao(const QString &t)
    {
        const qreal h = alturaTexto(SubsecaoE, m_largura, t);
        texto(QRectF(0, m_y, m_largura, h), t, SubsecaoE);
        m_y += h + mm(0.6);
        linha(0, m_y, m_largura, kDestaque, 0.5);
        m_y += mm(1.5);
    }

    void paragrafo(const QString &t, Estilo e, bool repete, qreal espaco)
    {
        if (repete) limpaCabecalhos(2);
        garante(alturaTexto(e, m_largura, t));
        desenhaParagrafo(t, e, espaco);
        if (repete) {
            m_cabecalhos[2] = t;
            m_espacoCabecalho2 = espaco;
        }
    }

    void desenhaParagrafo(const QString &t, Estilo e, qreal espaco)
    {
        const qreal h = alturaTexto(e, m_largura, t);
        texto(QRectF(0, m_y, m_largura, h), t, e);
        m_y += h + espaco;
    }

    void campos(const Bloco &b)
    {
        const int colunas = qMax(1, b.colunasGrade);
        const qreal larguraColuna = m_largura / colunas;
        // Compact boxes: two employees of the complete report share a page.
        const qreal pad = mm(0.55);
        QList<QList<Campo>> linhas{{}};
        int usadas = 0;
        for (const Campo &c : b.campos) {
            // Enough columns for the value on one line (and the label's longest word):
            // every value of the declaration's fields, names included, fits; only
            // longer texts (descriptions of reference tables) wrap at their words.
            const qreal valor = c.valor.size() <= kValorInteiroAte ? larguraTexto(Valor, c.valor) : larguraPalavra(Valor, c.valor);
            const qreal precisa = qMax(valor, larguraPalavra(Rotulo, c.rotulo)) + 2 * pad + mm(0.5);
            const int span = qBound(1, qMax(c.largura, int(std::ceil(precisa / larguraColuna))), colunas);
            if (usadas + span > colunas) {
                linhas.append(QList<Campo>());
                usadas = 0;
            }
            Campo cc = c;
            cc.largura = span;
            linhas.last().append(cc);
            usadas += span;
        }
        for (QList<Campo> &l : linhas) {
            if (l.isEmpty()) continue;
            int soma = 0;
            for (const Campo &c : l) soma += c.largura;
            l.last().largura += colunas - soma;   // the last field takes what is left of the row
            qreal h = 0;
            for (const Campo &c : l) {
                const qreal w = c.largura * larguraColuna - 2 * pad;
                h = qMax(h, alturaTexto(Rotulo, w, c.rotulo) + alturaTexto(Valor, w, c.valor));
            }
            h += 2 * pad;
            garante(h);
            qreal x = 0;
            for (const Campo &c : l) {
                const qreal w = c.largura * larguraColuna;
                caixa(QRectF(x, m_y, w, h), QColor(), kGrade, 0.5);
                const qreal hr = alturaTexto(Rotulo, w - 2 * pad, c.rotulo);
                texto(QRectF(x + pad, m_y + pad * 0.7, w - 2 * pad, hr), c.rotulo, Rotulo);
                texto(QRectF(x + pad, m_y + pad * 0.7 + hr, w - 2 * pad, h - hr - pad), c.valor, Valor);
                x += w;
            }
            m_y += h;
        }
        m_y += mm(1.5);
    }

    static constexpr qreal kPadH = 1.2, kPadV = 0.55;   // millimetres around a cell's text
    // Around a cell's text: half a character each side on the text file's grid.
    qreal folgaH() const { return m_medidas.grade() ? kColunaTexto / 2 : mm(kPadH); }
    qreal folgaV() const { return m_medidas.grade() ? 0 : mm(kPadV); }

    qreal alturaLinhaTabela(const QStringList &celulas, Estilo e) const
    {
        qreal h = 0;
        for (int i = 0; i < m_larguras.size(); ++i)
            h = qMax(h, alturaTexto(e, m_larguras[i] - 2 * folgaH(), celulas.value(i)));
        return h + 2 * folgaV();
    }

    int alinhamentoColuna(int i) const
    {
        switch (m_tabela.colunas[i].alinhamento) {
        case Alinhamento::Direita: return int(Qt::AlignRight | Qt::AlignTop);
        case Alinhamento::Centro: return int(Qt::AlignHCenter | Qt::AlignTop);
        default: return int(Qt::AlignLeft | Qt::AlignTop);
        }
    }

    void desenhaLinhaTabela(const QStringList &celulas, Estilo e, qreal h, const QColor &fundo)
    {
        const qreal padH = folgaH(), padV = folgaV();
        // On the text grid the blank column goes after each cell, none before the first.
        const qreal esquerda = m_medidas.grade() ? 0 : padH;
        if (fundo.isValid()) caixa(QRectF(0, m_y, m_largura, h), fundo);
        qreal x = 0;
        for (int i = 0; i < m_larguras.size(); ++i) {
            texto(QRectF(x + esquerda, m_y + padV, m_larguras[i] - 2 * padH, h - 2 * padV), celulas.value(i), e,
                  e == Cabecalho ? int(alinhamentoColuna(i) & ~Qt::AlignTop) | Qt::AlignVCenter : alinhamentoColuna(i));
            x += m_larguras[i];
        }
    }

    // The caption and column titles of the table at hand.
    void cabecalhoTabela(bool continuacao)
    {
        const Bloco &b = m_tabela;
        if (!b.titulo.isEmpty()) {
            texto(QRectF(0, m_y, m_largura, m_hLegenda),
                  continuacao ? b.titulo + QStringLiteral(" (continuação)") : b.titulo, SubsecaoE);
            m_y += m_hLegenda;
        }
        caixa(QRectF(0, m_y, m_largura, m_hCabecalho), kCabecalhoTabela);
        linha(0, m_y, m_largura, kDestaque, 0.8);
        desenhaLinhaTabela(m_titulos, Cabecalho, m_hCabecalho, QColor());
        m_y += m_hCabecalho;
        linha(0, m_y, m_largura, kDestaque, 0.8);
    }

    void tabela(const Bloco &entrada)
    {
        const bool continua = entrada.continuaTabela && !m_tabela.colunas.isEmpty();
        if (!continua) {
            m_tabela = entrada;
            m_tabela.linhas.clear();
            m_tabela.total.clear();
            m_larguras = largurasColunas(m_tabela, folgaH());
            m_titulos.clear();
            for (const Coluna &c : m_tabela.colunas) m_titulos << c.titulo;
            m_hCabecalho = alturaLinhaTabela(m_titulos, Cabecalho);
            m_hLegenda = m_tabela.titulo.isEmpty() ? 0 : alturaTexto(SubsecaoE, m_largura, m_tabela.titulo) + mm(1);
        }
        // The rows and total of this block under the columns (and caption) of the table.
        const QList<QStringList> &linhas = entrada.linhas;
        const QStringList &total = entrada.total;
        if (!continua) {
            m_tabelaAberta = false;
            const qreal primeira = linhas.isEmpty() ? 0 : alturaLinhaTabela(linhas.first(), Celula);
            garante(m_hLegenda + m_hCabecalho + primeira);
            cabecalhoTabela(false);
            m_linhaTabela = 0;
        }
        // From here a new page repeats the column titles.
        m_tabelaAberta = true;
        for (const QStringList &l : linhas) {
            const qreal h = alturaLinhaTabela(l, Celula);
            if (!cabe(h)) novaPagina();
            desenhaLinhaTabela(l, Celula, h, m_linhaTabela++ % 2 ? kZebra : QColor());
            m_y += h;
            linha(0, m_y, m_largura, kGrade, 0.3);
        }
        if (!total.isEmpty()) {
            const qreal h = alturaLinhaTabela(total, CelulaTotal);
            if (!cabe(h)) novaPagina();
            linha(0, m_y, m_largura, kDestaque, 0.8);
            desenhaLinhaTabela(total, CelulaTotal, h, kCabecalhoTabela);
            m_y += h;
            linha(0, m_y, m_largura, kDestaque, 0.8);
        }
        m_pendente = mm(2.5);
    }

    // Column widths in the table's proportions, widened where a column's
    // sample value or a word of its title would not fit: they depend on the
    // columns alone, so every table of a kind has the same columns. When the
    // page cannot hold them all, titles break inside their words first, then
    // every column gives up its share.
    QList<qreal> largurasColunas(const Bloco &b, qreal padH) const
    {
        const qsizetype n = b.colunas.size();
        qreal soma = 0;
        for (const Coluna &c : b.colunas) soma += c.largura;
        const qreal pad = 2 * padH + (m_medidas.grade() ? 0 : mm(0.5));
        QList<qreal> naturais, valores, precisa;
        for (qsizetype i = 0; i < n; ++i) {
            naturais << m_largura * b.colunas[i].largura / soma;
            valores << larguraTexto(CelulaTotal, b.colunas[i].exemplo) + pad;
            precisa << qMax(valores[i], larguraPalavra(Cabecalho, b.colunas[i].titulo) + pad);
        }
        auto total = [](const QList<qreal> &l) { return std::accumulate(l.cbegin(), l.cend(), qreal(0)); };
        if (total(precisa) > m_largura) precisa = valores;
        if (total(precisa) > m_largura) {
            const qreal f = m_largura / total(precisa);
            for (qreal &w : precisa) w *= f;
            return precisa;
        }
        // Columns that need more than their share get what they need; the others share the rest.
        QList<bool> fixa(n, false);
        QList<qreal> r = naturais;
        for (bool mudou = true; mudou;) {
            mudou = false;
            qreal resto = m_largura, pesos = 0;
            for (qsizetype i = 0; i < n; ++i) fixa[i] ? resto -= precisa[i] : pesos += naturais[i];
            for (qsizetype i = 0; i < n; ++i) {
                r[i] = fixa[i] ? precisa[i] : resto * naturais[i] / pesos;
                if (!fixa[i] && r[i] < precisa[i]) fixa[i] = mudou = true;
            }
        }
        return r;
    }

    void etiquetas(const Bloco &b)
    {
        const qreal espaco = mm(6), pad = mm(4);
        const qreal w = (m_largura - espaco) / 2;
        auto altura = [&](const QStringList &l) {
            qreal h = 2 * pad;
            for (int i = 0; i < l.size(); ++i) h += alturaTexto(i ? EtiquetaLinha : EtiquetaPrimeira, w - 2 * pad, l[i]) + mm(0.8);
            return h;
        };
        for (int n = 0; n < b.linhas.size(); n += 2) {
            const qreal h = qMax(altura(b.linhas[n]), n + 1 < b.linhas.size() ? altura(b.linhas[n + 1]) : 0);
            garante(h);
            for (int k = n; k < qMin(n + 2, int(b.linhas.size())); ++k) {
                const qreal x = (k - n) * (w + espaco);
                caixa(QRectF(x, m_y, w, h), QColor(), kTinta, 1.0);
                caixa(QRectF(x, m_y, w, mm(1.5)), kDestaque);
                qreal y = m_y + pad;
                const QStringList &l = b.linhas[k];
                for (int i = 0; i < l.size(); ++i) {
                    const Estilo e = i ? EtiquetaLinha : EtiquetaPrimeira;
                    const qreal hl = alturaTexto(e, w - 2 * pad, l[i]);
                    texto(QRectF(x + pad, y, w - 2 * pad, hl), l[i], e);
                    y += hl + mm(0.8);
                }
            }
            m_y += h + espaco;
        }
    }

    Fonte &m_fonte;
    const Documento &m_doc;
    const Medidas &m_medidas;
    qreal m_largura, m_altura, m_dpi;
    DestinoPagina m_destino;
    qreal m_y = 0, m_inicio = 0, m_fim = 0;
    qreal m_pendente = 0;           // space still owed below the last table
    QList<Pagina> m_paginas;        // the pages not yet handed on, the one at hand last
    int m_emitidas = 0;
    bool m_parado = false;
    std::array<QString, 3> m_cabecalhos;   // running headings by level
    Bloco m_tabela;                 // the columns of the table being laid out
    QList<qreal> m_larguras;
    QStringList m_titulos;
    qreal m_hCabecalho = 0, m_hLegenda = 0;
    int m_linhaTabela = 0;
    bool m_tabelaAberta = false;    // a new page repeats its column titles
    qreal m_espacoCabecalho2 = 0;   // below the running heading of level 2
};

QString textoItem(const Item &i, int pagina, int total)
{
    if (i.texto != kMarcaPagina) return i.texto;
    // The preview shows its first pages before the count is known.
    return total > 0 ? QStringLiteral("Página %1 de %2").arg(pagina).arg(total) : QStringLiteral("Página %1").arg(pagina);
}

// Draws pages on one device, keeping the font and pen between items.
class Pintor {
public:
    explicit Pintor(QPainter &p) : m_p(p), m_metricas(*p.device()), m_escala(p.device()->logicalDpiY() / 72.0) {}

    void pagina(const Pagina &pagina, int numero, int total)
    {
        m_estilo = m_corTexto = -1;
        for (const Item &i : pagina) {
            switch (i.tipo) {
            case Item::Caixa:
                m_p.setPen(i.espessura > 0 ? QPen(i.cor, i.espessura * m_escala) : QPen(Qt::NoPen));
                m_p.setBrush(i.fundo.isValid() ? QBrush(i.fundo) : QBrush(Qt::NoBrush));
                m_p.drawRect(i.r);
                m_corTexto = -1;
                break;
            case Item::Linha:
                m_p.setPen(QPen(i.cor, i.espessura * m_escala));
                m_p.drawLine(i.r.topLeft(), QPointF(i.r.right(), i.r.top()));
                m_corTexto = -1;
                break;
            case Item::Texto:
                texto(i, textoItem(i, numero, total));
                break;
            case Item::Marcador:
                break;
            }
        }
    }

private:
    void texto(const Item &i, const QString &t)
    {
        // The font and the pen change only when they differ from the last text's
        // (boxes and lines change only the pen).
        if (m_estilo != i.estilo) {
            m_estilo = i.estilo;
            m_p.setFont(fonte(i.estilo));
        }
        const QRgb cor = corTexto(i.estilo).rgb();
        if (m_corTexto != qint64(cor)) {
            m_corTexto = cor;
            m_p.setPen(QColor(cor));
        }
        const QFontMetricsF &fm = m_metricas.metricas(i.estilo);
        const qreal w = t.contains(u'\n') ? 1e9 : m_metricas.largura(i.estilo, t);
        if (w > i.r.width()) {
            m_p.drawText(i.r, i.alinhamento | Qt::TextWordWrap, t);
            return;
        }
        // One line: placed by hand, without a text layout.
        qreal x = i.r.left();
        if (i.alinhamento & Qt::AlignRight) x = i.r.right() - w;
        else if (i.alinhamento & Qt::AlignHCenter) x = i.r.left() + (i.r.width() - w) / 2;
        qreal y = i.r.top();
        if (i.alinhamento & Qt::AlignVCenter) y += (i.r.height() - fm.height()) / 2;
        m_p.drawText(QPointF(x, y + fm.ascent()), t);
    }

    QPainter &m_p;
    MedidasFonte m_metricas;
    qreal m_escala;
    int m_estilo = -1;
    qint64 m_corTexto = -1;   // the pen's colour when it is a text's; -1: another pen
};

// The page on a grid of characters: each text at its line and column, wrapped
// within its box; nothing is written over a character already there.
QString paginaTexto(const Pagina &pagina, int numero, int total)
{
    QStringList linhas;
    auto escreve = [&](int linha, int coluna, const QString &t) {
        while (linhas.size() <= linha) linhas << QString();
        QString &l = linhas[linha];
        if (l.size() < coluna + t.size()) l = l.leftJustified(coluna + t.size(), u' ');
        for (int k = 0; k < t.size(); ++k)
            if (l[coluna + k] == u' ') l[coluna + k] = t[k];
    };
    for (const Item &i : pagina) {
        if (i.tipo != Item::Texto) continue;
        const QString t = textoItem(i, numero, total);
        // The box's columns as the layout counted them (see MedidasTexto).
        const int inicio = int(std::lround(i.r.left() / kColunaTexto));
        const int colunas = colunasTexto(i.r.width());
        const int fim = inicio + colunas;
        int linha = int(std::lround(i.r.top() / kLinhaTexto));
        for (const QString &l : quebraLinhas(t, colunas)) {
            int c = inicio;
            if (i.alinhamento & Qt::AlignRight) c = fim - int(l.size());
            else if (i.alinhamento & Qt::AlignHCenter) c = inicio + (colunas - int(l.size())) / 2;
            escreve(linha++, qMax(0, c), l);
        }
    }
    for (QString &l : linhas) {
        qsizetype n = l.size();
        while (n > 0 && l[n - 1] == u' ') --n;
        l.truncate(n);
    }
    return linhas.join(u'\n');
}

QPageLayout layoutPagina(const Documento &documento)
{
    return QPageLayout(QPageSize(QPageSize::A4), documento.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(14, 12, 14, 12), QPageLayout::Millimeter);
}

// Pages on a device (PDF, printer): sizes and fonts of the device.
int paginaNoDispositivo(Fonte &fonte, const QPaintDevice &modelo, const DestinoPagina &destino)
{
    const MedidasFonte medidas(modelo);
    return Paginador(fonte, medidas, modelo.width(), modelo.height(), modelo.logicalDpiY(), destino).executa();
}

// Pages of the text file: in points, on the character grid.
int paginaNoTexto(Fonte &fonte, const DestinoPagina &destino)
{
    const QRectF area = layoutPagina(fonte.cabecalho()).paintRect(QPageLayout::Point);
    const MedidasTexto medidas;
    // The page's whole lines: the footer's last line is the page's last.
    const qreal altura = std::floor(area.height() / kLinhaTexto + 1e-6) * kLinhaTexto;
    return Paginador(fonte, medidas, area.width(), altura, 72, destino).executa();
}

// A PDF writer on nothing: the sizes and fonts of the PDF, for counting.
struct ModeloPdf {
    explicit ModeloPdf(const Documento &cabecalho) : escritor(&nada)
    {
        nada.open(QIODevice::WriteOnly);
        escritor.setResolution(kDpiPdf);
        PreparaPagina(cabecalho, escritor);
    }
    QBuffer nada;
    QPdfWriter escritor;
};

// Draws pages straight into a PDF file: the texts in the report's fonts, placed
// where the layout put them (on the PDF's own widths); the page counter goes in
// a content of its own, written when the number of pages is known, so the
// pages need no counting pass.
class PintorPdf {
public:
    PintorPdf(EscritorPdf &pdf, const QPaintDevice &modelo, const QRectF &areaPt)
        : m_pdf(pdf), m_modelo(modelo), m_metricas(modelo), m_k(72.0 / modelo.logicalDpiY()), m_area(areaPt)
    {
        for (int e = 0; e <= EtiquetaLinha; ++e) m_fontes[size_t(e)] = pdf.fonte(fonte(Estilo(e)));
    }

    void pagina(const Pagina &pagina, int numero)
    {
        m_pdf.iniciaPagina();
        for (const Item &i : pagina) {
            switch (i.tipo) {
            case Item::Caixa: m_pdf.retangulo(pontos(i.r), i.fundo, i.cor, i.espessura); break;
            case Item::Linha:
                m_pdf.linha(ponto(i.r.topLeft()), ponto(QPointF(i.r.right(), i.r.top())), i.cor, i.espessura);
                break;
            case Item::Texto:
                if (i.texto == kMarcaPagina) m_contadores.push_back({m_pdf.reservaConteudo(), numero, i});
                else texto(i, i.texto);
                break;
            case Item::Marcador: m_marcadores.append({i.texto, i.alinhamento, numero}); break;
            }
        }
        m_ok = m_pdf.terminaPagina() && m_ok;
    }

    // The page counters, then the rest of the file; false on a write error.
    bool fecha(int total, const QString &titulo)
    {
        for (const Contador &c : m_contadores)
            m_ok = m_pdf.acrescenta(c.conteudo, [&] { texto(c.item, textoItem(c.item, c.numero, total)); }) && m_ok;
        m_contadores.clear();
        return m_ok && m_pdf.fecha(titulo, QStringLiteral("PLKOVA"), m_marcadores);
    }

private:
    QPointF ponto(const QPointF &p) const { return m_area.topLeft() + p * m_k; }
    QRectF pontos(const QRectF &r) const { return QRectF(ponto(r.topLeft()), r.size() * m_k); }

    void texto(const Item &i, const QString &t)
    {
        const Estilo e = i.estilo;
        const qreal w = t.contains(u'\n') ? 1e9 : m_metricas.largura(e, t);
        if (w <= i.r.width()) {
            qreal y = i.r.top();
            if (i.alinhamento & Qt::AlignVCenter) y += (i.r.height() - m_metricas.alturaLinha(e)) / 2;
            linhaDeTexto(i, t, y + m_metricas.ascendente(e));
            return;
        }
        const Quebra &q = quebra(e, i.r.width(), t);
        qreal topo = i.r.top();
        if (i.alinhamento & Qt::AlignVCenter) topo += (i.r.height() - q.altura) / 2;
        for (const auto &[parte, base] : q.linhas) linhaDeTexto(i, parte, topo + base);
    }

    // A text wrapped at its words as the layout measured it: its lines and
    // their baselines from the top. The texts that wrap come back (the
    // descriptions of codes): each is laid out once.
    struct Quebra {
        qreal altura = 0;
        QList<std::pair<QString, qreal>> linhas;
    };
    const Quebra &quebra(Estilo e, qreal largura, const QString &t)
    {
        const ChaveTexto chave{e, largura, t};
        if (const auto it = m_quebras.constFind(chave); it != m_quebras.cend()) return *it;
        if (m_quebras.size() > 4096) m_quebras.clear();
        QString quebrado = t;
        quebrado.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(quebrado, fonte(e), &m_modelo);
        QTextOption opcao;
        opcao.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(opcao);
        layout.beginLayout();
        Quebra q;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(largura);
            l.setPosition(QPointF(0, q.altura));
            q.altura += l.height();
        }
        layout.endLayout();
        for (int n = 0; n < layout.lineCount(); ++n) {
            const QTextLine l = layout.lineAt(n);
            QString parte = quebrado.mid(l.textStart(), l.textLength());
            while (!parte.isEmpty() && (parte.back().isSpace() || parte.back() == QChar::LineSeparator)) parte.chop(1);
            q.linhas.append({parte, l.y() + l.ascent()});
        }
        return *m_quebras.insert(chave, q);
    }

    // One line of an item, at `base` (device units), aligned within its box.
    void linhaDeTexto(const Item &i, const QString &t, qreal base)
    {
        const int f = m_fontes[size_t(i.estilo)];
        const qreal tamanho = fonte(i.estilo).pointSizeF();
        const QRectF r = pontos(i.r);
        qreal x = r.left();
        if (i.alinhamento & (Qt::AlignRight | Qt::AlignHCenter)) {
            const qreal w = m_pdf.largura(f, tamanho, t);
            x = i.alinhamento & Qt::AlignRight ? r.right() - w : r.left() + (r.width() - w) / 2;
        }
        m_pdf.texto(f, tamanho, corTexto(i.estilo), QPointF(x, m_area.top() + base * m_k), t);
    }

    struct Contador {
        int conteudo;
        int numero;
        Item item;
    };
    EscritorPdf &m_pdf;
    const QPaintDevice &m_modelo;
    MedidasFonte m_metricas;
    qreal m_k;        // points per device unit
    QRectF m_area;    // the printable area of the page, in points
    std::array<int, EtiquetaLinha + 1> m_fontes{};
    std::vector<Contador> m_contadores;
    QList<EscritorPdf::Marcador> m_marcadores;
    QHash<ChaveTexto, Quebra> m_quebras;
    bool m_ok = true;
};
// Text of the pages of a file run (the progress seam's wording).
const QString kGerando = QStringLiteral("Gerando página %p");
const QString kImprimindo = QStringLiteral("Imprimindo página %p");

// The first pass: the number of pages ("Gerando página %p"); -1 when stopped.
int contaPaginas(const std::function<int(const DestinoPagina &)> &pagina, Progresso &progresso)
{
    progresso.inicio(kGerando, 0);
    return pagina([&](const Pagina &, int numero) {
        progresso.passo(numero);
        return !progresso.interromper();
    });
}

}  // namespace

void PreparaPagina(const Documento &documento, QPagedPaintDevice &dispositivo)
{
    dispositivo.setPageLayout(layoutPagina(documento));
}

FormatoArquivo FormatoDoArquivo(const QString &arquivo)
{
    return arquivo.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) ? FormatoArquivo::Texto : FormatoArquivo::Pdf;
}

bool GravaRelatorio(Fonte &fonte, const QString &arquivo, FormatoArquivo formato, Progresso &progresso)
{
    struct Fim {
        Progresso &p;
        ~Fim() { p.fim(); }
    } fim{progresso};
    const QFileInfo destino(arquivo);
    if (formato == FormatoArquivo::Texto) {
        const int total = contaPaginas([&](const DestinoPagina &d) { return paginaNoTexto(fonte, d); }, progresso);
        if (total < 0) return false;
        QSaveFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly)) return false;
        progresso.inicio(kGerando, total);
        const int r = paginaNoTexto(fonte, [&](const Pagina &p, int numero) {
            QByteArray t = paginaTexto(p, numero, total).toUtf8() + '\n';
            if (numero < total) t += '\f';
            f.write(t);
            progresso.passo(numero);
            return !progresso.interromper();
        });
        if (r < 0) {
            f.cancelWriting();
            return false;
        }
        return f.commit();
    }
    // One pass: each page is written as soon as it is laid out.
    QTemporaryFile f(destino.absolutePath() + QStringLiteral("/.") + destino.fileName() + QStringLiteral(".XXXXXX"));
    if (!f.open()) return false;
    {
        ModeloPdf modelo(fonte.cabecalho());
        const QPageLayout layout = layoutPagina(fonte.cabecalho());
        EscritorPdf pdf(f, layout.fullRect(QPageLayout::Point).size());
        PintorPdf pintor(pdf, modelo.escritor, layout.paintRect(QPageLayout::Point));
        progresso.inicio(kGerando, 0);
        const int total = paginaNoDispositivo(fonte, modelo.escritor, [&](const Pagina &pagina, int numero) {
            pintor.pagina(pagina, numero);
            progresso.passo(numero);
            return !progresso.interromper();
        });
        if (total < 0 || !pintor.fecha(total, fonte.cabecalho().titulo)) return false;
    }
    if (!f.flush() || f.error() != QFileDevice::NoError) return false;
    // Written beside the target under a name of its own, renamed when complete.
    f.setAutoRemove(false);
    f.close();
    if (::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(destino.absoluteFilePath()).constData())
        != 0) {
        QFile::remove(f.fileName());
        return false;
    }
    return true;
}

bool ImprimeRelatorio(Fonte &fonte, QPagedPaintDevice &impressora, Progresso &progresso)
{
    struct Fim {
        Progresso &p;
        ~Fim() { p.fim(); }
    } fim{progresso};
    const int total = contaPaginas([&](const DestinoPagina &d) { return paginaNoDispositivo(fonte, impressora, d); },
                                   progresso);
    if (total < 0) return false;
    QPainter p(&impressora);
    if (!p.isActive()) return false;
    p.setRenderHint(QPainter::Antialiasing);
    Pintor pintor(p);
    progresso.inicio(kImprimindo, total);
    return paginaNoDispositivo(fonte, impressora, [&](const Pagina &pagina, int numero) {
               if (numero > 1) impressora.newPage();
               pintor.pagina(pagina, numero, total);
               progresso.passo(numero);
               return !progresso.interromper();
           }) >= 0;
}

int GeraPaginas(Fonte &fonte, const QPaintDevice &modelo, const std::function<bool(const QByteArray &, int)> &cada)
{
    return paginaNoDispositivo(fonte, modelo, [&](const Pagina &pagina, int numero) {
        QByteArray dados;
        {
            QDataStream s(&dados, QIODevice::WriteOnly);
            s << qint32(pagina.size());
            for (const Item &i : pagina)
                s << quint8(i.tipo) << i.r << i.texto << quint8(i.estilo) << qint32(i.alinhamento) << i.fundo << i.cor
                  << i.espessura;
        }
        return cada(qCompress(dados, 1), numero);
    });
}

void DesenhaPagina(QPainter &p, const QByteArray &pagina, int numero, int total)
{
    const QByteArray dados = qUncompress(pagina);
    QDataStream s(dados);
    qint32 n = 0;
    s >> n;
    Pagina itens;
    for (qint32 k = 0; k < n && s.status() == QDataStream::Ok; ++k) {
        Item i;
        quint8 tipo = 0, estilo = 0;
        qint32 alinhamento = 0;
        s >> tipo >> i.r >> i.texto >> estilo >> alinhamento >> i.fundo >> i.cor >> i.espessura;
        i.tipo = Item::Tipo(tipo);
        i.estilo = Estilo(qMin<int>(estilo, EtiquetaLinha));
        i.alinhamento = alinhamento;
        itens.append(i);
    }
    Pintor(p).pagina(itens, numero, total);
}

int DesenhaDocumento(const Documento &documento, QPagedPaintDevice &dispositivo)
{
    FonteDocumento fonte(documento);
    return ImprimeRelatorio(fonte, dispositivo, semProgresso()) ? 1 : 0;
}

bool GravaPdf(const Documento &documento, const QString &arquivo)
{
    FonteDocumento fonte(documento);
    return GravaRelatorio(fonte, arquivo, FormatoArquivo::Pdf, semProgresso());
}

QList<QStringList> TextosPorPagina(Fonte &fonte)
{
    ModeloPdf modelo(fonte.cabecalho());
    QList<Pagina> paginas;
    const int total = paginaNoDispositivo(fonte, modelo.escritor, [&](const Pagina &p, int) {
        paginas.append(p);
        return true;
    });
    QList<QStringList> r;
    for (int n = 0; n < paginas.size(); ++n) {
        QStringList t;
        for (const Item &i : paginas[n])
            if (i.tipo == Item::Texto) t << textoItem(i, n + 1, total);
        r << t;
    }
    return r;
}

QList<QStringList> TextosPorPagina(const Documento &documento)
{
    FonteDocumento fonte(documento);
    return TextosPorPagina(fonte);
}

}  // namespace kova::relatorio
