#pragma once
// The declaration writer: turns the stored declaration (or the work tables of
// a rectification or of the analyser) into one or more declaration files, each
// complete with header, trailer and hash, and records what it wrote in the
// protocol tables te8ProID and te8ProES.

#include "data/FalhaAmbiente.h"
#include "platform/Progresso.h"

#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace kova {

// Space for one file on the hard disk, and the bytes kept back for header,
// trailer and margin.
inline constexpr qint64 kCapacidadeDiscoRigido = 2760000;
inline constexpr qint64 kReservaArquivo = 3552;
inline constexpr qint64 kReservaComVinculo = 4104;
inline constexpr qint64 kCapacidadeMinima = 1410;
inline constexpr qint64 kTamanhoLinha = 552;

enum ResultadoGravacao { GravacaoConcluida = 0, GravacaoComErro = 1, GravacaoInterrompida = 2 };

struct OpcoesGravacao {
    // Selected lines: base year (4) + registration number (14) + prefix (2), written in
    // this order. Without a list every row of the establishments table is written in key
    // order; that form is used with the work tables only.
    std::optional<QStringList> lista;
    QString unidade = QStringLiteral("C");   // "A", "B" or "C"
    bool retificacao = false;
    bool tabelasTrabalho = false;
    QString dataGeracao;   // "ddmmaaaa", or empty (the analyser)
    QString horaGeracao;   // "hhmmss", or empty
};

// Writes the declaration; GravacaoConcluida, GravacaoComErro or GravacaoInterrompida.
// The last file opened, the number of files and whether there were several are
// left in fatosPrograma() (ArquivoGravado, QuantidadeArquivos, VariosArquivos).
int GravaDeclaracao(const OpcoesGravacao &opcoes, Progresso &progresso = semProgresso());

// The complete files of the last run, in the order written.
const QStringList &ArquivosGravados();

// Why the last run could not write a file (a full disk, a folder without
// permission); Nenhuma when it did not fail on the disk.
CausaAmbiente CausaFalhaGravacao();

// Asks the running writer to stop; it asks "Deseja interromper?" at its next record.
void InterrompeGravacao();

// The generation time of a clock time: six digits hhmmss.
QString HoraGeracao(const QTime &hora);

// One line of the selection list for an establishment key.
QString LinhaSelecao(const QString &anBase, const QString &inscricao, const QString &prefixo);

}  // namespace kova
