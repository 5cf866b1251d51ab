#pragma once
// The declaration writer: turns the stored declaration (or the work tables of
// a rectification or of the analyser) into one or more declaration files, each
// complete with header, trailer and hash, and records what it wrote in the
// protocol tables te8ProID and te8ProES.

#include "data/FalhaAmbiente.h"
#include "platform/Progresso.h"

#include <QList>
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
// The record sequence has six digits: with header and trailer a file holds at
// most 999,997 records of types 1 and 2, whatever the drive's size.
inline constexpr qint64 kMaximoRegistrosArquivo = 999997;
// The protocol numbers a run's files with two digits.
inline constexpr int kMaximoArquivos = 99;

// The split rules over a running byte count (every record is 552 bytes;
// `usados` counts the records written in the open file). `capacidade` is the
// drive's size; the file's own record limit is applied here too.
qint64 CapacidadeArquivo(qint64 capacidadeUnidade);
// Before an establishment's type 1 record: whether the next file opens (an
// establishment with links moves whole when its first link would not fit).
bool AbreArquivoAntesDoEstabelecimento(qint64 usados, qint64 capacidadeUnidade, bool comVinculos);
// Before a type 2 record (the establishment's type 1 is then written again).
bool AbreArquivoAntesDoVinculo(qint64 usados, qint64 capacidadeUnidade);

// How a declaration spreads over files, from its link counts alone.
struct EstabelecimentoPlano {
    bool comVinculos = true;   // InKovaNegEstabelecimento "0"
    qint64 vinculos = 0;
};
struct PlanoArquivos {
    int arquivos = 0;                 // files the run would write
    qint64 vinculos = 0;              // links of the declaration
    qint64 vinculosQueCabem = 0;      // links written within kMaximoArquivos files
};
PlanoArquivos PlanejaArquivos(const QList<EstabelecimentoPlano> &estabelecimentos, qint64 capacidadeUnidade);
// The refusal of a run that needs more than kMaximoArquivos files.
QString TextoExcessoArquivos(const QString &unidade, const PlanoArquivos &plano);

// GravacaoUnidadeIndisponivel: the user gave the drive up at its prompt (no
// medium, a folder that does not exist, a medium holding other files); the
// run stopped as a stopped one does, and TextoUnidadeIndisponivel() says why.
enum ResultadoGravacao {
    GravacaoConcluida = 0,
    GravacaoComErro = 1,
    GravacaoInterrompida = 2,
    GravacaoUnidadeIndisponivel = 3
};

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

// Whether a run on drive C: fits the protocol's numbering of files; when it
// does not, says so as GravaDeclaracao would (which refuses it too). Lets a
// caller refuse before its whole-declaration check. Other drives: true (their
// size is known once the medium is in).
bool CabeNaUnidade(const OpcoesGravacao &opcoes);

// The complete files of the last run, in the order written.
const QStringList &ArquivosGravados();

// Why the last run could not write a file (a full disk, a folder without
// permission); Nenhuma when it did not fail on the disk.
CausaAmbiente CausaFalhaGravacao();

// What runs of the writer left unfinished (killed, or stopped by a fault
// after some of their files were complete): one sentence per run naming its
// start, drive and the files it wrote, that the set is incomplete; empty when
// none. A later run that writes its whole set clears them.
QString AvisoGravacaoIncompleta();

// Why the last run found its drive unusable, and the way out, for the user.
QString TextoUnidadeIndisponivel();

// Asks the running writer to stop; it asks "Deseja interromper?" at its next record.
void InterrompeGravacao();

// The generation time of a clock time: six digits hhmmss.
QString HoraGeracao(const QTime &hora);

// One line of the selection list for an establishment key.
QString LinhaSelecao(const QString &anBase, const QString &inscricao, const QString &prefixo);

}  // namespace kova
