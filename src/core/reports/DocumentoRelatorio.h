#pragma once
// What a printed report says, before it is laid out on pages: a heading shared
// by every page and a sequence of blocks (section titles, labelled fields,
// tables with optional totals, paragraphs, labels). The report builders fill
// it from the data sets; the renderer of the reports library turns it into
// pages ("Página n de m") on a printer, a preview, a PDF or a text file.
// A large report is not held whole: its Fonte hands the blocks out one at a
// time, and the renderer lays out and emits one page at a time.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace kova::relatorio {

enum class Alinhamento { Esquerda, Centro, Direita };

// A labelled value of a block of fields; `largura` is the number of grid
// columns it takes.
struct Campo {
    QString rotulo;
    QString valor;
    int largura = 1;
};

// Column widths depend on the columns alone, never on the rows, so that every
// table of one kind has the same columns on every page of a report.
struct Coluna {
    QString titulo;
    double largura = 1;     // relative to the other columns of the table
    Alinhamento alinhamento = Alinhamento::Esquerda;
    QString exemplo;        // the widest value to fit on one line ("999.99999.99-9"); empty: none
};

struct Bloco {
    enum Tipo { Secao, Subsecao, Campos, Tabela, Texto, Etiquetas, QuebraPagina };
    Tipo tipo = Texto;
    QString titulo;                  // Secao, Subsecao; the caption of a Tabela
    QString texto;                   // Texto
    bool destaque = false;           // Texto in bold
    QList<Campo> campos;             // Campos
    int colunasGrade = 6;            // Campos: grid columns of a row
    QList<Coluna> colunas;           // Tabela
    QList<QStringList> linhas;       // Tabela rows; Etiquetas: the lines of each label
    QStringList total;               // Tabela: a closing row in bold (empty: none)
    double manterJunto = 0;          // Secao, Subsecao: millimetres of what follows kept on its page
    // Starts a group that runs to the next group, section or page break and
    // goes to a new page as a whole when it would be split but fits one page.
    bool grupo = false;
    // Secao (level 0), Subsecao (1), Texto (2): a heading repeated, followed by
    // " (continuação)", at the top of every page its content runs onto, until
    // a heading of the same or a higher level or a page break replaces it (any
    // subsection ends those of levels 1 and 2).
    bool repete = false;
    // Tabela: more rows (and the total) of the table just before, whose
    // column titles it repeats only at the top of a new page. Texto: a line
    // within that table (a new page repeats the column titles above it).
    bool continuaTabela = false;
    // Secao, Subsecao: an entry of the outline of a PDF (level 0 or 1).
    QString marcador;
    int nivelMarcador = 0;
};

struct Documento {
    QString titulo;                  // first line of every page heading
    QString subtitulo;               // second line (may be empty)
    QString anoBase;                 // "Ano-Base " + this, at the right of the heading
    QString versao;                  // "Versão " + this
    QStringList informacoes;         // further heading lines of the first page
    bool paisagem = false;
    QList<Bloco> blocos;

    // Builders.
    void secao(const QString &titulo, double manterJunto = 22, bool repete = false);
    // A subsection that starts a new page unless `manterJunto` millimetres of
    // what follows fit below its title; with `agrupa`, it starts a group.
    void subsecao(const QString &titulo, double manterJunto = 18, bool agrupa = false, bool repete = false);
    // A row of fields; a field whose value does not fit its columns on one
    // line takes more columns (down to a row of its own).
    void campos(const QList<Campo> &campos, int colunasGrade = 6);
    void texto(const QString &texto, bool destaque = false, bool repete = false);
    // Starts a table and answers it, so that rows can be appended.
    Bloco &tabela(const QList<Coluna> &colunas, const QString &titulo = {});
    void quebraPagina();

    // Every text of the document in reading order (heading first), one entry
    // per heading line, label, value, cell or paragraph; for checks and search.
    QStringList textos() const;
};

// A report's content handed out one block at a time, from the start as many
// times as asked (a first pass counts the pages). Its heading is the
// Documento without blocks.
class Fonte {
public:
    virtual ~Fonte() = default;
    const Documento &cabecalho() const { return m_cabecalho; }
    // Starts (again) from the first block.
    virtual void inicia() = 0;
    // The next block; false after the last.
    virtual bool proximo(Bloco &bloco) = 0;
    // The whole content in one document (for small reports and checks).
    Documento documento();

protected:
    Documento m_cabecalho;
};

// A report built whole in memory (the small ones).
class FonteDocumento final : public Fonte {
public:
    explicit FonteDocumento(Documento d);
    void inicia() override { m_proximo = 0; }
    bool proximo(Bloco &bloco) override;

private:
    QList<Bloco> m_blocos;
    qsizetype m_proximo = 0;
};

// A report built in portions: `produz` appends the next portion's blocks to
// the queue (answering false at the end), `reinicia` starts again.
class FonteEmPartes : public Fonte {
public:
    void inicia() override;
    bool proximo(Bloco &bloco) override;

protected:
    virtual void reinicia() = 0;
    virtual bool produz(Documento &fila) = 0;

private:
    Documento m_fila;
    qsizetype m_proximo = 0;
    bool m_fim = false;
};

}  // namespace kova::relatorio
