#pragma once
// Whole-declaration consistency check: every field of the chosen
// establishments, of all their employment links and, for an analysed file, of
// the responsible person goes through the field rules; findings become rows of
// the work table Te8ErrWa ("err" or "war"), which the error reports print.

#include "data/EstabelecimentoEscolhido.h"
#include "output/ugResponsavelGravacao.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace kova {

class Progresso;

// Result bits of a run.
enum ResultadoConsistencia : int {
    ConsistenciaLimpa = 0,
    ConsistenciaAvisos = 1,        // at least one "war" row
    ConsistenciaErros = 2,         // at least one "err" row
    ConsistenciaInterrompida = 4,  // stopped by the user (the other bits are then clear)
};

struct Ocorrencia;

struct OpcoesConsistencia {
    // true: Te8resp, Te8emp, Te8vinc (rectification, analysed file);
    // false: BD8Resp, BD8Emp, BD8Vinc.
    bool tabelasTrabalho = false;
    // One item per establishment row that passes the base-year filter, in
    // table order (base year, registration number, prefix): true when chosen.
    // Absent: every establishment row is checked.
    std::optional<QList<bool>> selecao;
    // When given, establishment rows of any other AnBase are skipped.
    std::optional<int> anoBase;
    bool criticaResponsavel = false;   // check the responsible person first
    // A check before a writing: the responsible person is checked with the
    // rectification flag and dates of that writing instead of those stored;
    // when its date is not given yet, the dates are left to the date's own check.
    std::optional<DatasGravacao> gravacao;
    bool modoArquivo = false;          // fields a file always carries become required
    // Told of each row as it is recorded (a command lists the findings as they come).
    std::function<void(const Ocorrencia &)> aoRegistrar;
};

// Runs the check and returns the result bits. Te8ErrWa is replaced: a run that
// records nothing leaves no such table. Database errors are thrown.
int ConsisteDeclaracao(QSqlDatabase db, const OpcoesConsistencia &opcoes, Progresso &progresso);

// Sets the stop request of the run under way; at the next check point the
// user is asked "Deseja interromper?". Safe to call from the Cancel button.
void InterrompeConsistencia();


// The selection (see OpcoesConsistencia::selecao) that chooses exactly the
// given establishments among the rows of `anoBase`; `naoEncontrados` receives
// the keys that match no row.
QList<bool> SelecaoEstabelecimentos(QSqlDatabase db, bool tabelasTrabalho, int anoBase,
                                    const QList<EstabelecimentoEscolhido> &chaves,
                                    QList<EstabelecimentoEscolhido> *naoEncontrados = nullptr);

// One row of Te8ErrWa.
struct Ocorrencia {
    QString errwar, inscricao, tipoinscricao, prefixo, tiporegistro, retorno, razaosocial,
        copispasep, noempregado, DaAdmissao, usoempresa, lbl, Conteudo, Sequencial;
    // The fields in the table's order.
    std::array<QString *, 14> campos()
    {
        return {&errwar, &inscricao, &tipoinscricao, &prefixo, &tiporegistro, &retorno, &razaosocial,
                &copispasep, &noempregado, &DaAdmissao, &usoempresa, &lbl, &Conteudo, &Sequencial};
    }
    std::array<const QString *, 14> campos() const
    {
        return {&errwar, &inscricao, &tipoinscricao, &prefixo, &tiporegistro, &retorno, &razaosocial,
                &copispasep, &noempregado, &DaAdmissao, &usoempresa, &lbl, &Conteudo, &Sequencial};
    }
};

// The rows of the last run through a forward-only cursor, one at a time, in
// recording order (with `errosPrimeiro`, the "err" rows first, then the
// others, each in recording order); nothing when there is no Te8ErrWa.
// Memory stays one row whatever the number of findings.
void PercorreOcorrencias(QSqlDatabase db, const std::function<void(const Ocorrencia &)> &cada,
                         bool errosPrimeiro = false);

// The rows of the last run in recording order, held whole: for small runs
// (tests); listings walk them with PercorreOcorrencias.
QList<Ocorrencia> LeOcorrencias(QSqlDatabase db);

}  // namespace kova
