#include "DesenhoRelatorio.h"

#include "platform/Servicos.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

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
    enum Tipo { Texto, Caixa, Linha };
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
    struct Def { qreal pontos; bool negrito; };
    static const Def defs[] = {
        {13, true}, {9.5, false}, {10.5, true}, {8, false}, {8.5, false}, {10, true}, {9, true}, {6.3, false},
        {8.5, false}, {7.3, true}, {7.8, false}, {7.8, true}, {8.5, false}, {8.5, true}, {7, false}, {10, true},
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

class Paginador {
public:
    Paginador(const Documento &d, const QPaintDevice &dev)
        : m_doc(d), m_largura(dev.width()), m_altura(dev.height()), m_dpi(dev.logicalDpiY())
    {
        for (int e = 0; e <= EtiquetaLinha; ++e) m_metricas.emplace_back(fonte(Estilo(e)), &dev);
    }

    QList<Pagina> executa()
    {
        novaPagina();
        const QList<Bloco> &blocos = m_doc.blocos;
        // Where the last heading began, so that a group moved to a new page
        // takes along a heading left alone at the foot of the previous one.
        Marca titulo;
        qsizetype indiceTitulo = -1;
        for (qsizetype i = 0; i < blocos.size();) {
            if (!blocos[i].grupo) {
                const bool ehTitulo = blocos[i].tipo == Bloco::Secao || blocos[i].tipo == Bloco::Subsecao;
                if (ehTitulo) {
                    titulo = marca();
                    indiceTitulo = i;
                } else {
                    indiceTitulo = -1;
                }
                bloco(blocos[i++]);
                continue;
            }
            qsizetype fim = i + 1;
            while (fim < blocos.size() && !blocos[fim].grupo && blocos[fim].tipo != Bloco::Secao
                   && blocos[fim].tipo != Bloco::QuebraPagina)
                ++fim;
            // Lay the group out; when it ran over a page break, start again on a new page.
            const Marca antes = marca();
            const bool noTopo = m_y <= m_inicio;
            for (qsizetype k = i; k < fim; ++k) bloco(blocos[k]);
            if (m_paginas.size() > antes.paginas && !noTopo) {
                qsizetype inicio = i;
                if (indiceTitulo == i - 1 && titulo.paginas == antes.paginas && titulo.y > titulo.inicio) {
                    volta(titulo);
                    inicio = indiceTitulo;
                } else {
                    volta(antes);
                }
                // The group's own heading replaces the one it follows: not continued.
                if (blocos[inicio].repete) limpaCabecalhos(nivelCabecalho(blocos[inicio]));
                novaPagina();
                for (qsizetype k = inicio; k < fim; ++k) bloco(blocos[k]);
            }
            indiceTitulo = -1;
            i = fim;
        }
        return m_paginas;
    }

private:
    void bloco(const Bloco &b)
    {
        switch (b.tipo) {
        case Bloco::Secao: secao(b.titulo, b.manterJunto, b.repete); break;
        case Bloco::Subsecao: subsecao(b.titulo, b.manterJunto, b.repete); break;
        case Bloco::Campos: campos(b); break;
        case Bloco::Tabela: tabela(b); break;
        case Bloco::Texto: paragrafo(b.texto, b.destaque ? ParagrafoDestaque : Paragrafo, b.repete); break;
        case Bloco::Etiquetas: etiquetas(b); break;
        case Bloco::QuebraPagina:
            // A new page starts a new part: nothing is continued on it.
            m_cabecalhos = {};
            if (m_y > m_inicio) novaPagina();
            break;
        }
    }

    qreal mm(qreal v) const { return v * m_dpi / 25.4; }
    qreal pt(qreal v) const { return v * m_dpi / 72.0; }

    // Width of `t` on one line.
    qreal larguraTexto(Estilo e, const QString &t) const { return m_metricas[e].horizontalAdvance(t); }
    // Width of the longest word of `t` (what wrapping cannot make narrower).
    qreal larguraPalavra(Estilo e, const QString &t) const
    {
        qreal w = 0;
        for (const QString &p : t.split(u' ', Qt::SkipEmptyParts)) w = qMax(w, larguraTexto(e, p));
        return w;
    }

    qreal alturaTexto(Estilo e, qreal largura, const QString &t) const
    {
        const QFontMetricsF &fm = m_metricas[e];
        if (t.isEmpty()) return fm.height();
        return fm.boundingRect(QRectF(0, 0, largura, 1e7), Qt::TextWordWrap, t).height();
    }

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

    void novaPagina()
    {
        m_paginas.append(Pagina());
        const bool primeira = m_paginas.size() == 1;
        // Heading: title and subtitle on the left, base year and version on the right.
        const qreal direita = mm(45);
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

        // Footer: program, issue date and the page counter.
        const qreal hRodape = alturaTexto(Rodape, m_largura, QStringLiteral("X"));
        const qreal yr = m_altura - hRodape;
        linha(0, yr - mm(1.2), m_largura, kGrade, 0.6);
        texto(QRectF(0, yr, m_largura / 3, hRodape), QStringLiteral("PLKOVA - Declaração KOVA"), Rodape);
        texto(QRectF(m_largura / 3, yr, m_largura / 3, hRodape),
              QStringLiteral("Emitido em ") + relogio().agora().toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm")),
              Rodape, Qt::AlignHCenter | Qt::AlignTop);
        texto(QRectF(2 * m_largura / 3, yr, m_largura / 3, hRodape), kMarcaPagina, Rodape,
              Qt::AlignRight | Qt::AlignTop);
        m_fim = yr - mm(4);

        // The headings of what goes on from the previous page.
        if (!primeira) {
            const QString mais = QStringLiteral(" (continuação)");
            if (!m_cabecalhos[0].isEmpty()) desenhaSecao(m_cabecalhos[0] + mais);
            if (!m_cabecalhos[1].isEmpty()) desenhaSubsecao(m_cabecalhos[1] + mais);
            if (!m_cabecalhos[2].isEmpty()) desenhaParagrafo(m_cabecalhos[2] + mais, ParagrafoDestaque);
            m_inicio = m_y;
        }
    }

    // The layout state at a point, to lay out again from there.
    struct Marca {
        qsizetype paginas = 0, itens = 0;
        qreal y = 0, inicio = 0, fim = 0;
        std::array<QString, 3> cabecalhos;
    };
    Marca marca() const
    {
        return {m_paginas.size(), m_paginas.last().size(), m_y, m_inicio, m_fim, m_cabecalhos};
    }
    void volta(const Marca &m)
    {
        m_paginas.resize(m.paginas);
        m_paginas.last().resize(m.itens);
        m_y = m.y;
        m_inicio = m.inicio;
        m_fim = m.fim;
        m_cabecalhos = m.cabecalhos;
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

    void secao(const QString &t, qreal manterJunto, bool repete)
    {
        if (repete) limpaCabecalhos(0);
        const qreal h = alturaTexto(SecaoE, m_largura - mm(6), t) + 2 * mm(1.4);
        if (m_y > m_inicio) m_y += mm(2.5);
        garante(h + mm(manterJunto));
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

    void subsecao(const QString &t, qreal manterJunto, bool repete)
    {
        if (repete) limpaCabecalhos(1);
        const qreal h = alturaTexto(SubsecaoE, m_largura, t);
        if (m_y > m_inicio) m_y += mm(1.5);
        garante(h + mm(manterJunto));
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

    void paragrafo(const QString &t, Estilo e, bool repete)
    {
        if (repete) limpaCabecalhos(2);
        garante(alturaTexto(e, m_largura, t));
        desenhaParagrafo(t, e);
        if (repete) m_cabecalhos[2] = t;
    }

    void desenhaParagrafo(const QString &t, Estilo e)
    {
        const qreal h = alturaTexto(e, m_largura, t);
        texto(QRectF(0, m_y, m_largura, h), t, e);
        m_y += h + mm(2);
    }

    void campos(const Bloco &b)
    {
        const int colunas = qMax(1, b.colunasGrade);
        const qreal larguraColuna = m_largura / colunas;
        const qreal pad = mm(0.8);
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
        m_y += mm(2);
    }

    void tabela(const Bloco &b)
    {
        const qreal padH = mm(1.2), padV = mm(0.8);
        const QList<qreal> larguras = largurasColunas(b, padH);
        auto alturaLinha = [&](const QStringList &celulas, Estilo e) {
            qreal h = 0;
            for (int i = 0; i < larguras.size(); ++i)
                h = qMax(h, alturaTexto(e, larguras[i] - 2 * padH, celulas.value(i)));
            return h + 2 * padV;
        };
        auto alinhamento = [&](int i) {
            switch (b.colunas[i].alinhamento) {
            case Alinhamento::Direita: return int(Qt::AlignRight | Qt::AlignTop);
            case Alinhamento::Centro: return int(Qt::AlignHCenter | Qt::AlignTop);
            default: return int(Qt::AlignLeft | Qt::AlignTop);
            }
        };
        auto desenhaLinha = [&](const QStringList &celulas, Estilo e, qreal h, const QColor &fundo) {
            if (fundo.isValid()) caixa(QRectF(0, m_y, m_largura, h), fundo);
            qreal x = 0;
            for (int i = 0; i < larguras.size(); ++i) {
                texto(QRectF(x + padH, m_y + padV, larguras[i] - 2 * padH, h - 2 * padV), celulas.value(i), e,
                      e == Cabecalho ? int(alinhamento(i) & ~Qt::AlignTop) | Qt::AlignVCenter : alinhamento(i));
                x += larguras[i];
            }
        };
        QStringList titulos;
        for (const Coluna &c : b.colunas) titulos << c.titulo;
        const qreal hCabecalho = alturaLinha(titulos, Cabecalho);
        const qreal hLegenda = b.titulo.isEmpty() ? 0 : alturaTexto(SubsecaoE, m_largura, b.titulo) + mm(1);
        auto cabecalho = [&](bool continuacao) {
            if (!b.titulo.isEmpty()) {
                texto(QRectF(0, m_y, m_largura, hLegenda),
                      continuacao ? b.titulo + QStringLiteral(" (continuação)") : b.titulo, SubsecaoE);
                m_y += hLegenda;
            }
            caixa(QRectF(0, m_y, m_largura, hCabecalho), kCabecalhoTabela);
            linha(0, m_y, m_largura, kDestaque, 0.8);
            desenhaLinha(titulos, Cabecalho, hCabecalho, QColor());
            m_y += hCabecalho;
            linha(0, m_y, m_largura, kDestaque, 0.8);
        };
        const qreal primeira = b.linhas.isEmpty() ? 0 : alturaLinha(b.linhas.first(), Celula);
        garante(hLegenda + hCabecalho + primeira);
        cabecalho(false);
        for (int n = 0; n < b.linhas.size(); ++n) {
            const qreal h = alturaLinha(b.linhas[n], Celula);
            if (!cabe(h)) {
                novaPagina();
                cabecalho(true);
            }
            desenhaLinha(b.linhas[n], Celula, h, n % 2 ? kZebra : QColor());
            m_y += h;
            linha(0, m_y, m_largura, kGrade, 0.3);
        }
        if (!b.total.isEmpty()) {
            const qreal h = alturaLinha(b.total, CelulaTotal);
            if (!cabe(h)) {
                novaPagina();
                cabecalho(true);
            }
            linha(0, m_y, m_largura, kDestaque, 0.8);
            desenhaLinha(b.total, CelulaTotal, h, kCabecalhoTabela);
            m_y += h;
            linha(0, m_y, m_largura, kDestaque, 0.8);
        }
        m_y += mm(3);
    }

    // Column widths in the table's proportions, widened where a cell would not
    // fit on one line: the widest columns wrap at their words first when the
    // page cannot hold every cell whole.
    QList<qreal> largurasColunas(const Bloco &b, qreal padH) const
    {
        const qsizetype n = b.colunas.size();
        qreal soma = 0;
        for (const Coluna &c : b.colunas) soma += c.largura;
        QList<qreal> naturais, inteiras, palavras;
        for (qsizetype i = 0; i < n; ++i) {
            naturais << m_largura * b.colunas[i].largura / soma;
            qreal inteira = larguraPalavra(Cabecalho, b.colunas[i].titulo), palavra = inteira;
            auto mede = [&](const QString &t, Estilo e) {
                inteira = qMax(inteira, larguraTexto(e, t));
                palavra = qMax(palavra, larguraPalavra(e, t));
            };
            for (const QStringList &l : b.linhas) mede(l.value(i), Celula);
            mede(b.total.value(i), CelulaTotal);
            inteiras << inteira + 2 * padH + mm(0.5);
            palavras << palavra + 2 * padH + mm(0.5);
        }
        QList<qreal> precisa = inteiras;
        auto total = [](const QList<qreal> &l) { return std::accumulate(l.cbegin(), l.cend(), qreal(0)); };
        while (total(precisa) > m_largura) {
            qsizetype maior = -1;
            for (qsizetype i = 0; i < n; ++i)
                if (precisa[i] > palavras[i] && (maior < 0 || precisa[i] > precisa[maior])) maior = i;
            if (maior < 0) break;
            precisa[maior] = palavras[maior];
        }
        if (total(precisa) > m_largura) return naturais;   // nothing better than the proportions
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

    const Documento &m_doc;
    std::vector<QFontMetricsF> m_metricas;   // by Estilo
    qreal m_largura, m_altura, m_dpi;
    qreal m_y = 0, m_inicio = 0, m_fim = 0;
    QList<Pagina> m_paginas;
    std::array<QString, 3> m_cabecalhos;   // running headings by level
};

QString textoItem(const Item &i, int pagina, int total)
{
    return i.texto == kMarcaPagina ? QStringLiteral("Página %1 de %2").arg(pagina).arg(total) : i.texto;
}

void desenhaPagina(QPainter &p, const Pagina &pagina, int numero, int total)
{
    const qreal escala = p.device()->logicalDpiY() / 72.0;
    for (const Item &i : pagina) {
        switch (i.tipo) {
        case Item::Caixa:
            p.setPen(i.espessura > 0 ? QPen(i.cor, i.espessura * escala) : QPen(Qt::NoPen));
            p.setBrush(i.fundo.isValid() ? QBrush(i.fundo) : QBrush(Qt::NoBrush));
            p.drawRect(i.r);
            break;
        case Item::Linha:
            p.setPen(QPen(i.cor, i.espessura * escala));
            p.drawLine(i.r.topLeft(), QPointF(i.r.right(), i.r.top()));
            break;
        case Item::Texto:
            p.setFont(fonte(i.estilo));
            p.setPen(corTexto(i.estilo));
            p.drawText(i.r, i.alinhamento | Qt::TextWordWrap, textoItem(i, numero, total));
            break;
        }
    }
}

}  // namespace

void PreparaPagina(const Documento &documento, QPagedPaintDevice &dispositivo)
{
    dispositivo.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                          documento.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                                          QMarginsF(14, 12, 14, 12), QPageLayout::Millimeter));
}

int DesenhaDocumento(const Documento &documento, QPagedPaintDevice &dispositivo)
{
    const QList<Pagina> paginas = Paginador(documento, dispositivo).executa();
    QPainter p(&dispositivo);
    p.setRenderHint(QPainter::Antialiasing);
    for (int n = 0; n < paginas.size(); ++n) {
        if (n > 0) dispositivo.newPage();
        desenhaPagina(p, paginas[n], n + 1, int(paginas.size()));
    }
    return int(paginas.size());
}

bool GravaPdf(const Documento &documento, const QString &arquivo)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) return false;
    {
        QPdfWriter w(&f);
        w.setResolution(300);
        w.setTitle(documento.titulo);
        w.setCreator(QStringLiteral("PLKOVA"));
        PreparaPagina(documento, w);
        DesenhaDocumento(documento, w);
    }
    return f.commit();
}

QList<QStringList> TextosPorPagina(const Documento &documento)
{
    QBuffer nada;
    nada.open(QIODevice::WriteOnly);
    QPdfWriter w(&nada);
    w.setResolution(300);
    PreparaPagina(documento, w);
    const QList<Pagina> paginas = Paginador(documento, w).executa();
    QList<QStringList> r;
    for (int n = 0; n < paginas.size(); ++n) {
        QStringList t;
        for (const Item &i : paginas[n])
            if (i.tipo == Item::Texto) t << textoItem(i, n + 1, int(paginas.size()));
        r << t;
    }
    return r;
}

}  // namespace kova::relatorio
