#pragma once
// Storage of employment links (BD8Vinc) for the link window and the two
// browsers: load by key, save and deletion with the establishment's counts
// written in the same transaction, the lookups of the same worker, and the
// lists the browsers show.

#include "RegistroCampos.h"
#include "RepositorioEstabelecimento.h"

#include <QList>
#include <QSqlDatabase>
#include <optional>

namespace kova {

// The key of a link: the establishment, the PIS and the admission date; the
// name tells apart the links whose PIS is all zeros.
struct ChaveVinculo {
    ChaveEstabelecimento estabelecimento;
    QString pis;
    QString admissao;   // ddmmyyyy
    QString nome;       // used only when the PIS is all zeros
};

bool PisZerado(const QString &pis);

// The twelve personal values that a new link copies from another link of the same worker.
const QStringList &CamposMesmoPis();

// Outcome of a save.
enum class ResultadoGravacaoVinculo { Gravado, ChaveDuplicada };

class RepositorioVinculo {
public:
    explicit RepositorioVinculo(QSqlDatabase db);

    std::optional<RegistroCampos> CarregaVinculo(const ChaveVinculo &chave) const;
    // Inserts (`original` empty) or replaces the link of `original` with `campos`
    // (stored form), then writes the recounted links and foreign workers into the
    // establishment row, all in one transaction. `contagem` receives the counts.
    ResultadoGravacaoVinculo GravaVinculo(const RegistroCampos &campos, const std::optional<ChaveVinculo> &original,
                                   ContagemVinculos *contagem = nullptr);
    // Deletes the link and writes the recount, in one transaction.
    ContagemVinculos ExcluiVinculo(const ChaveVinculo &chave);
    ContagemVinculos ContaVinculos(const ChaveEstabelecimento &estab) const;

    // Pieces of the maintenance operations, which hold the transaction:
    // deletes the link of the key (returns the rows deleted, 0 when not
    // found); moves it to another establishment (the rows moved); recounts
    // links and foreign workers into the establishment row.
    int ApagaVinculo(const ChaveVinculo &chave);
    int MoveVinculo(const ChaveVinculo &chave, const ChaveEstabelecimento &destino);
    ContagemVinculos RecontaEstabelecimento(const ChaveEstabelecimento &estab);

    // The twelve personal values of the first other link with this PIS.
    std::optional<RegistroCampos> BuscaMesmoPis(const ChaveEstabelecimento &estab, const QString &pis) const;
    // Whether a link with this PIS and admission date (and name, for a zero PIS) exists.
    bool VerificaAdmissao(const ChaveVinculo &chave) const;
    // Links of the same PIS (and name, for a zero PIS) with another birth date.
    int ContaOutroNascimento(const ChaveEstabelecimento &estab, const QString &pis, const QString &nascimento,
                             const QString &nome) const;
    // A link of this establishment with an empty PIS (the browser offers its deletion).
    std::optional<ChaveVinculo> VinculoSemPis(const ChaveEstabelecimento &estab) const;

private:
    QSqlDatabase m_db;
};

// --- Browser lists ---------------------------------------------------------------

struct LinhaListaVinculo {
    QString pis, nome, admissao, nascimento;
};

// The links of an establishment, read once; filtered in memory as the user types.
QList<LinhaListaVinculo> LeListaVinculos(QSqlDatabase db, const ChaveEstabelecimento &estab);

// The filter of the browsers: start of the number (or PIS), start of the name,
// or the initial letters ("V" and "W"; empty when unset) when no name is typed.
struct FiltroNavegador {
    QString numero;
    QString nome;
    QString primeiraLetra;
    QString segundaLetra;
};
bool AceitaVinculo(const LinhaListaVinculo &linha, const FiltroNavegador &filtro);
QList<int> FiltraVinculos(const QList<LinhaListaVinculo> &linhas, const FiltroNavegador &filtro);

struct LinhaListaEstabelecimento {
    QString anoBase, inscricao, prefixo, razao, tipo, vinculos, ceiVinculado;
};
// The establishments of a base year matching the filter (bound parameters).
QList<LinhaListaEstabelecimento> ListaEstabelecimentos(QSqlDatabase db, const QString &anoBase,
                                                       const FiltroNavegador &filtro);

}  // namespace kova
