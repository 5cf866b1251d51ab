#pragma once
// Structure analysis of a declaration file: reads the file record by record
// against the current or the previous year's layout, checks framing, record
// order, key fields, counts and base year, and copies the accepted records into
// the staging tables Te8resp (header), Te8emp (establishments) and Te8vinc
// (links). It stops at the first fault, which it writes as one to three rows of
// Te8stru (message numbers 1900 to 1924). The field rules are not applied here.
//
// The file is read through a working copy in the work folder, in blocks;
// memory does not grow with the file.

#include "data/FalhaAmbiente.h"
#include "output/ugClArquivo.h"

#include <QSqlDatabase>
#include <QString>
#include <atomic>
#include <memory>

namespace kova {

class Progresso;

class TAnaliseEstrutura {
public:
    // Result bits of AnalisarArquivo (only one is set; 0 = sound, staged).
    enum Resultado : int {
        ArquivoCorreto = 0,
        ErroEstrutura = 1,         // rows in Te8stru; staging tables deleted
        InterrompidoUsuario = 4,   // stopped (or the file could not be copied); staging deleted
        ArquivoRetificacao = 8,    // sound, and the header declares a rectification
    };

    // Works on `db` (the session "PLKOVA" when not given).
    explicit TAnaliseEstrutura(QSqlDatabase db = {});
    ~TAnaliseEstrutura();
    TAnaliseEstrutura(const TAnaliseEstrutura &) = delete;
    TAnaliseEstrutura &operator=(const TAnaliseEstrutura &) = delete;

    // Layout choice for the next run: true = previous year (527 characters).
    void DefineAnoAnterior(bool anoAnterior) { m_anoAnterior = anoAnterior; }
    bool AnoAnterior() const { return m_anoAnterior; }

    // Analyses `arquivo`. `anoBase`: the system's base year; `importacao`: true
    // from the import (a previous year's file then stages zeros for its
    // values); `pastaTrabalho`: where the working copy goes (the data folder
    // when empty). `progresso` runs 0..100 and is told once per record; a stop
    // request (Interromper or progresso.interromper()) asks "Deseja
    // interromper?" at the next record. A file that cannot be copied shows
    // "Ocorreu erro na cópia do arquivo <path>" with the cause and answers
    // InterrompidoUsuario (FalhaCopia() tells the cause). A failure of the
    // database during the run throws, with nothing left staged.
    int AnalisarArquivo(const QString &arquivo, int anoBase, bool importacao, const QString &pastaTrabalho,
                        Progresso &progresso, int &estabelecimentos, int &vinculos);

    // Asks the run under way to stop (the question comes at the next record).
    void Interromper() { m_interromper = true; }

    // Message number of the fault of the last run (1900..1924), 0 when none.
    int UltimaMensagem() const { return m_mensagem; }
    // Why the file could not be copied in the last run (a full disk, a file
    // that may not be read...); Nenhuma when it was.
    CausaAmbiente FalhaCopia() const { return m_falha; }

    // The descriptor sets of the layout of the last (or next) run.
    const TArquivoKovaTipoZero &TipoZero() const { return m_tipo0; }
    const TArquivoKovaTipoUm &TipoUm() const { return m_tipo1; }
    const TArquivoKovaTipoDois &TipoDois() const { return m_tipo2; }
    const TArquivoKovaTipoNove &TipoNove() const { return m_tipo9; }

    // Name of the working copy inside the work folder; each run inserts a
    // part of its own before the extension ("R01TXZZZ.a1B2c3.$$$").
    static QString NomeCopiaTrabalho() { return QStringLiteral("R01TXZZZ.$$$"); }

private:
    class Execucao;
    friend class Execucao;

    QSqlDatabase m_db;
    bool m_anoAnterior = false;
    std::atomic<bool> m_interromper{false};
    int m_mensagem = 0;
    CausaAmbiente m_falha = CausaAmbiente::Nenhuma;
    TArquivoKovaTipoZero m_tipo0;
    TArquivoKovaTipoUm m_tipo1;
    TArquivoKovaTipoDois m_tipo2;
    TArquivoKovaTipoNove m_tipo9;
};

}  // namespace kova
