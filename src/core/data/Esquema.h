#pragma once
// Catalogue of every table the program knows: declaration tables, shipped
// reference tables and the work tables that operations create on demand.
// The database enforces field widths (CHECK constraints) and the keys below.

#include <QString>
#include <QStringList>
#include <vector>

namespace kova {

// The two dialects the storage layer speaks (see BancoDados.h).
enum class Dialeto { Sqlite, Postgres };

struct Campo {
    enum Tipo { Texto, Logico };
    const char *nome;
    Tipo tipo;
    int tamanho;            // characters; 0 for booleans
    const char *mascara = nullptr;
    bool obrigatorio = false;
};

struct Tabela {
    enum Grupo { Declaracao, Referencia, Trabalho };
    const char *nome;
    Grupo grupo;
    std::vector<Campo> campos;

    int indiceCampo(const QString &campo) const;   // -1 when absent
    QStringList nomesCampos() const;
};

// An index as the data folder keeps it. `arquivo` is the name under which the
// index is kept in the database ("BD8EMP.PX", "TBUF.XG0"), `nome` its logical
// name ("Main", "ISgUf"), `campos` separated by ';'.
struct Indice {
    enum Opcao { Primario = 1, SemCaixa = 2 };
    const char *arquivo;
    const char *nome;
    const char *campos;
    int opcoes;

    QString tabela() const;   // the table the index belongs to
};

const std::vector<Tabela> &catalogoTabelas();
const Tabela *tabelaPorNome(const QString &nome);   // case-insensitive; nullptr when unknown

// The 25 tables the program refuses to start without, in the order they are checked.
const QStringList &tabelasRequeridas();
// Index files rebuilt when missing, in the order they are checked.
const std::vector<Indice> &indicesRequeridos();
// Steps of the re-indexing utility, in order.
const std::vector<Indice> &indicesReindexacao();
const Indice *indicePorArquivo(const QString &arquivo);

// SQL that creates a table of the catalogue under `nomeDestino` (its own name when empty).
// On the server every table also gets a hidden row number "rowid" (the
// embedded engine's own), last, so that rows keep the order they came in.
QString sqlCriaTabela(const Tabela &t, const QString &nomeDestino = {}, Dialeto d = Dialeto::Sqlite);
QString sqlCriaIndice(const Indice &i, const QString &tabela = {}, Dialeto d = Dialeto::Sqlite);
// The name an index is kept under ("BD8EMP.PX").
QString nomeIndice(const Indice &i, Dialeto d);

}  // namespace kova
