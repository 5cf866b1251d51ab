#pragma once
// The reference tables as the pickers show them: one line per row (code,
// "  - ", name) in code order, grouped into levels by the length of the code,
// and the search that narrows a tree to the lines the user typed.

#include <QSize>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace kova {

enum class FormaArvore {
    Plana,        // every row at level 0
    DoisNiveis,   // two-character codes are groups, the other rows their leaves
    Ocupacao,     // 2, 3 and 4 characters are three group levels, longer codes the leaves
};

enum class Seletor {
    Municipio, Cnae, NatJuridica, Cbo, Nacionalidade, Instrucao, Admissao, Salario,
    Vinculo, Desligamento, Raca, Afastamento, Deficiente, MesesAno,
};

// What tells one picker from another.
struct DescricaoSeletor {
    Seletor seletor;
    const char *classe;          // window class
    const char *titulo;          // caption
    const char *arvore;          // name of the tree control
    const char *tabela;          // reference table; empty for the months
    const char *campoCodigo;
    const char *campoNome;
    FormaArvore forma;
    int nivelEscolhido;          // tree level whose lines may be chosen
    int caracteres;              // leading characters of the line taken
    const char *tabelaDestino;   // table of the record that receives the code
    const char *campoDestino;    // receiving field; empty where the caller chooses it
    QSize tamanho;               // client area
};

const std::vector<DescricaoSeletor> &descricoesSeletores();
const DescricaoSeletor &descricaoSeletor(Seletor s);

inline const QString kSeparadorLinha = QStringLiteral("  - ");

// code + "  - " + name
QString LinhaReferencia(const QString &codigo, const QString &nome);

struct NoReferencia {
    QString linha;
    QString codigo;
    int nivel = 0;
    bool grupo = false;
    std::vector<NoReferencia> filhos;
};
using ArvoreReferencia = std::vector<NoReferencia>;   // the level-0 nodes, in order

// Rows (code, name) of a reference table in code order.
std::vector<std::pair<QString, QString>> LeTabelaReferencia(QSqlDatabase db, const DescricaoSeletor &d);

// Builds the tree of `forma` from rows in code order. A row whose group is
// missing hangs from the deepest group that exists (the root when none).
ArvoreReferencia MontaArvore(FormaArvore forma, const std::vector<std::pair<QString, QString>> &linhas);
ArvoreReferencia MontaArvore(QSqlDatabase db, const DescricaoSeletor &d);

// The twelve fixed lines of the months picker.
ArvoreReferencia ArvoreMesesAno();

// The first `caracteres` characters of a chosen line.
QString TrechoEscolhido(const QString &linha, int caracteres);
// A text as a field of the catalogue keeps it: its own width of leading characters.
QString TextoDoCampo(const QString &tabela, const QString &campo, const QString &texto);

// Search. Every word typed must be found in the line: a word of digits (dots,
// hyphens and slashes ignored) at the start of the code or anywhere in the
// name, any other word anywhere in the name, case and accents ignored.
bool LinhaCorresponde(const NoReferencia &no, const QString &busca);
// The tree narrowed to the matching lines and the groups above them. A group
// that matches while none of its lines does keeps all its lines.
ArvoreReferencia FiltraArvore(const ArvoreReferencia &arvore, const QString &busca);

// The name of a code in a reference table (looked up by its key).
std::optional<QString> NomeReferencia(QSqlDatabase db, const DescricaoSeletor &d, const QString &codigo);

}  // namespace kova
