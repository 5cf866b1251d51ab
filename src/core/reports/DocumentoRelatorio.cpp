/*
 * Builders append blocks to a Documento, and the Fonte classes hand blocks out again one at a
 * time. FonteDocumento keeps a finished list and replays it from an index; FonteEmPartes refills a
 * queue from produz whenever it runs dry, so only one portion is held at a time. inicia must be
 * called before the first proximo and again to start over.
 */
#include "DocumentoRelatorio.h"

namespace kova::relatorio {

namespace {
Bloco novo(Bloco::Tipo tipo)
{
    Bloco b;
    b.tipo = tipo;
    return b;
}
}  // namespace

void Documento::secao(const QString &t, double manterJunto, bool repete)
{
    Bloco b = novo(Bloco::Secao);
    b.titulo = t;
    b.manterJunto = manterJunto;
    b.repete = repete;
    blocos.append(b);
}

void Documento::subsecao(const QString &t, double manterJunto, bool agrupa, bool repete)
{
    Bloco b = novo(Bloco::Subsecao);
    b.titulo = t;
    b.manterJunto = manterJunto;
    b.grupo = agrupa;
    b.repete = repete;
    blocos.append(b);
}

void Documento::campos(const QList<Campo> &c, int colunasGrade)
{
    Bloco b = novo(Bloco::Campos);
    b.campos = c;
    b.colunasGrade = colunasGrade;
    blocos.append(b);
}

void Documento::texto(const QString &t, bool destaque, bool repete)
{
    Bloco b = novo(Bloco::Texto);
    b.texto = t;
    b.destaque = destaque;
    b.repete = repete;
    blocos.append(b);
}

Bloco &Documento::tabela(const QList<Coluna> &colunas, const QString &titulo)
{
    Bloco b = novo(Bloco::Tabela);
    b.colunas = colunas;
    b.titulo = titulo;
    blocos.append(b);
    // The reference points into blocos, so it must not be kept across a later append, which may
    // move the list.
    return blocos.last();
}

void Documento::quebraPagina() { blocos.append(novo(Bloco::QuebraPagina)); }

QStringList Documento::textos() const
{
    QStringList r{titulo};
    if (!subtitulo.isEmpty()) r << subtitulo;
    r << informacoes;
    for (const Bloco &b : blocos) {
        switch (b.tipo) {
        case Bloco::Secao:
        case Bloco::Subsecao:
            r << b.titulo;
            break;
        case Bloco::Campos:
            for (const Campo &c : b.campos) r << c.rotulo << c.valor;
            break;
        case Bloco::Tabela:
            if (!b.titulo.isEmpty()) r << b.titulo;
            for (const Coluna &c : b.colunas) r << c.titulo;
            for (const QStringList &l : b.linhas) r << l;
            // An empty total adds no entries.
            r << b.total;
            break;
        case Bloco::Texto:
            r << b.texto;
            break;
        case Bloco::Etiquetas:
            for (const QStringList &l : b.linhas) r << l;
            break;
        case Bloco::QuebraPagina:
            break;
        }
    }
    return r;
}

Documento Fonte::documento()
{
    // Starts from the heading, which has no blocks, and restarts the source first, so this works
    // after any earlier pass.
    Documento d = m_cabecalho;
    inicia();
    Bloco b;
    while (proximo(b)) d.blocos.append(b);
    return d;
}

FonteDocumento::FonteDocumento(Documento d) : m_blocos(std::move(d.blocos))
{
    // A moved-from list is left in a valid but unspecified state, so it is cleared to keep the
    // heading without blocks.
    d.blocos.clear();
    m_cabecalho = std::move(d);
}

bool FonteDocumento::proximo(Bloco &bloco)
{
    if (m_proximo >= m_blocos.size()) return false;
    bloco = m_blocos[m_proximo++];
    return true;
}

void FonteEmPartes::inicia()
{
    m_fila.blocos.clear();
    m_proximo = 0;
    m_fim = false;
    reinicia();
}

bool FonteEmPartes::proximo(Bloco &bloco)
{
    // A portion that adds no blocks but answers true makes the loop call produz again; after a
    // false answer produz is not called again, and the blocks that last call appended are still
    // handed out.
    while (m_proximo >= m_fila.blocos.size()) {
        m_fila.blocos.clear();
        m_proximo = 0;
        if (m_fim || !produz(m_fila)) {
            m_fim = true;
            if (m_fila.blocos.isEmpty()) return false;
        }
    }
    // Each queued block is read only once, so it is moved out instead of copied.
    bloco = std::move(m_fila.blocos[m_proximo++]);
    return true;
}

}  // namespace kova::relatorio
