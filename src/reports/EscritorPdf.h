#pragma once
// A PDF written page by page straight to a file: boxes, lines and one-line
// texts in TrueType fonts (embedded, only the letters used), an outline and a
// content that can be added to a page after it was written (the page counter,
// once the number of pages is known). Coordinates are in points from the
// top-left corner of the page.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;
struct libdeflate_compressor;

namespace kova::relatorio {

class EscritorPdf {
public:
    EscritorPdf(QIODevice &saida, const QSizeF &paginaPt);
    ~EscritorPdf();
    EscritorPdf(const EscritorPdf &) = delete;
    EscritorPdf &operator=(const EscritorPdf &) = delete;

    // The font's number for texto(); the same family and style give the same number.
    int fonte(const QFont &f);
    // Width in points of `t` on one line in font `f` of `pontos`.
    qreal largura(int f, qreal pontos, const QString &t);

    void iniciaPagina();
    void retangulo(const QRectF &r, const QColor &fundo, const QColor &borda, qreal espessura);
    void linha(const QPointF &a, const QPointF &b, const QColor &cor, qreal espessura);
    // `t` on one line, its baseline starting at `origem`.
    void texto(int f, qreal pontos, const QColor &cor, const QPointF &origem, const QString &t);
    // A further content of the page at hand, given later by acrescenta().
    int reservaConteudo();
    // Ends the page; false on a write error.
    bool terminaPagina();
    // Writes the content reserved as `conteudo` with what `desenha` draws
    // (after the last page is ended); false on a write error.
    bool acrescenta(int conteudo, const std::function<void()> &desenha);

    struct Marcador {
        QString titulo;
        int nivel = 0;    // 0: top; more: under the last top entry
        int pagina = 0;   // 1-based
    };
    // Writes fonts, pages, outline and the cross-reference; false on a write error.
    bool fecha(const QString &titulo, const QString &criador, const QList<Marcador> &marcadores);

private:
    struct Fonte;
    int novoObjeto();
    void escreveObjeto(int numero, const QByteArray &corpo);
    void escreveFluxo(int numero, std::string_view dados, const QByteArray &extra = {}, bool comprime = true);
    bool fonteEmbutida(Fonte &f);
    // The colour of fills (and texts), of strokes and their width, written when they change.
    void preenchimento(const QColor &c);
    void traco(const QColor &c, qreal espessura);

    QIODevice &m_saida;
    QSizeF m_tamanho;
    qint64 m_posicao = 0;
    bool m_erro = false;
    std::vector<qint64> m_offsets;   // by object number; 0: not yet written
    int m_catalogo = 0, m_arvore = 0, m_recursos = 0;
    std::vector<std::unique_ptr<Fonte>> m_fontes;
    std::vector<int> m_paginas;      // page objects
    std::string m_conteudo;          // the page at hand
    libdeflate_compressor *m_compressor = nullptr;
    std::vector<char> m_comprimido;
    QList<int> m_conteudosPagina;    // its further contents
    // The state the content at hand is in.
    int m_fonteAtual = -1;
    qreal m_pontosAtual = 0;
    QRgb m_preenchimento = 0, m_traco = 0;
    qreal m_espessura = -1;
    bool m_temPreenchimento = false, m_temTraco = false;
};

}  // namespace kova::relatorio
