/*
 * Hands a written declaration to an external transmission program and lists the declarations of a
 * folder. preparaTroca empties the hand-off file and then writes one line: the file path followed
 * by "1" for the certified program or "2" for the plain one. The matching program is then run
 * through the replaceable executor and waited on. TransmiteDeclaracao first refuses a file that
 * already has a receipt, and TransmissaoEncerramento works on fatosPrograma().ArquivoGravado.
 * ListaDeclaracoes accepts only files whose hash slot matches and reads fixed columns of their
 * first two lines.
 */
#include "ugTransmissao.h"

#include "Recibo.h"
#include "rules/Inscricoes.h"
#include "ugHashCompara.h"
#include "data/BancoDados.h"
#include "platform/Interlocutor.h"
#include "shell/ugPrincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStringDecoder>

namespace kova {

namespace {

// gPadrao answers whenever no override is set in gAtual; executorProgramas picks between them.
ExecutorProgramas gPadrao;
ExecutorProgramas *gAtual = nullptr;

const QChar Q(QLatin1Char('"'));

bool existePrograma(const QString &p) { return QFileInfo(p).isFile(); }

QString textoArquivo(const QByteArray &b)
{
    // Declaration text is decoded as windows-1252, or as Latin-1 when that decoder is unavailable.
    QStringDecoder d("windows-1252");
    return d.isValid() ? QString(d(b)) : QString::fromLatin1(b);
}

// Empties the hand-off file, as every hand-off starts by creating it anew.
bool criaTroca()
{
    QFile f(ArquivoTroca());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return true;
    erro(QStringLiteral("Não foi possível criar o arquivo ") + QDir::toNativeSeparators(ArquivoTroca()) + QStringLiteral(": ")
         + f.errorString());
    return false;
}

bool escreveTroca(const QString &linha)
{
    // QSaveFile replaces the file only on commit, so the line is never left half written. The line
    // is in the local 8-bit encoding and ends with "\n".
    QSaveFile f(ArquivoTroca());
    if (f.open(QIODevice::WriteOnly) && f.write(linha.toLocal8Bit() + "\n") >= 0 && f.commit()) return true;
    erro(QStringLiteral("Não foi possível gravar o arquivo ") + QDir::toNativeSeparators(ArquivoTroca()) + QStringLiteral(": ")
         + f.errorString());
    return false;
}

// Writes the hand-off line of `caminho`, asking about certification when the
// file holds a single establishment. On success *certificado tells which program to start.
ResultadoTransmissao preparaTroca(const QString &caminho, std::optional<bool> certificacao, bool *certificado)
{
    *certificado = false;
    if (!criaTroca()) return ResultadoTransmissao::ErroArquivoTroca;
    // Without certification the line is the path with "2" appended directly, with no separator.
    QString linha = caminho + QStringLiteral("2");
    // Only a file with exactly one establishment gets the certification question; a given answer
    // stands in for asking.
    if (VerificaQtdEstabelecimento(caminho)) {
        const bool sim = certificacao ? *certificacao
                                      : confirma(QStringLiteral("Deseja Transmitir a Declaração com certificação?"));
        if (sim) {
            // A missing certified program stops here, after criaTroca has already emptied the
            // hand-off file.
            if (!existePrograma(fatosPrograma().ProgramaTransmissaoCertificado)) {
                erro(QStringLiteral("Sua versão do DuzeDav não tem suporte à certificação digital.") + QChar(10) + QChar(13)
                     + QStringLiteral("Faça a cópia (download) da versão mais recente, instale em seu computador e tente "
                                      "novamente."));
                return ResultadoTransmissao::SemCertificado;
            }
            linha = caminho + QStringLiteral("1");
            *certificado = true;
        }
    }
    // Transmitido here only means the hand-off line was written; the callers start the program
    // afterwards.
    return escreveTroca(linha) ? ResultadoTransmissao::Transmitido : ResultadoTransmissao::ErroArquivoTroca;
}

}  // namespace

bool ExecutorProgramas::executaEEspera(const QString &programa)
{
    // The wait runs the event loop, so a window stays painted while the
    // program runs; the caller keeps its own controls disabled meanwhile.
    QProcess p;
    p.setProgram(programa);
    // A shipped copy lives outside the program folder: tell it which one.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("KOVA_HOME"), PastaPrograma());
    p.setProcessEnvironment(ambiente);
    // The child's output goes straight to this process's standard output and error.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop laco;
    QObject::connect(&p, &QProcess::finished, &laco, &QEventLoop::quit);
    // An error ends the wait only once the process is no longer running, which covers failed
    // starts and crashes. Errors while the process is still alive are ignored.
    QObject::connect(&p, &QProcess::errorOccurred, &laco, [&laco, &p](QProcess::ProcessError) {
        if (p.state() == QProcess::NotRunning) laco.quit();
    });
    p.start();
    // A negative timeout waits for the start without limit.
    if (!p.waitForStarted(-1)) return false;
    // Without an application object there is no event loop, so the wait blocks. Otherwise the loop
    // runs only if the process is still alive, since a finished signal that already fired would
    // never quit it.
    if (!QCoreApplication::instance()) p.waitForFinished(-1);   // no event loop to run
    else if (p.state() != QProcess::NotRunning) laco.exec();
    return true;
}

ExecutorProgramas &executorProgramas() { return gAtual ? *gAtual : gPadrao; }
void defineExecutorProgramas(ExecutorProgramas *e) { gAtual = e; }

bool ExecAndWait(const QString &programa) { return executorProgramas().executaEEspera(programa); }

QString ArquivoTroca() { return PastaPrograma() + QStringLiteral("/Duzedav.ini"); }

bool VerificaQtdEstabelecimento(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 0) return false;
    QList<QByteArray> linhas = f.readAll().split('\n');
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty()) linhas.removeLast();
    if (linhas.isEmpty()) return false;
    bool ok = false;
    // Characters 23 to 28 (zero-based) hold the count. "000001" gives 1 and true; a non-numeric
    // field makes toInt fail and gives false.
    const int n = linhas.last().mid(23, 6).toInt(&ok);
    return ok && n == 1;
}

void AvisoProgramaAusente()
{
    const QString sep = QString(QChar(10)) + QChar(13);
    const QStringList linhas = {
        QStringLiteral("A transmissão da declaração via internet é feita com a utilização"),
        QStringLiteral("do programa DuzeDav, não encontrado nesse computador."),
        QStringLiteral("Faça a cópia do programa(download) e instale em seu computador."),
        QString(),
        QStringLiteral("Ao enviar a declaração, o protocolo de entrega será automaticamente"),
        QStringLiteral("gravado no disco rígido ou disquete."),
    };
    mostraCaixa({Icone::Nenhum, QStringLiteral("Transmissão via Internet"), linhas.join(sep), BotaoOk, BotaoOk, {}, false});
}

ResultadoTransmissao TransmiteDeclaracao(const QString &caminho, std::optional<bool> certificacao)
{
    LocalizaProgramasTransmissao();
    // An existing receipt stops the hand-off before the hand-off file is touched.
    if (QFileInfo(CaminhoRecibo(caminho)).isFile()) {
        avisa(QStringLiteral("Declaração já transmitida."));
        return ResultadoTransmissao::JaTransmitido;
    }
    bool certificado = false;
    const ResultadoTransmissao r = preparaTroca(caminho, certificacao, &certificado);
    if (r != ResultadoTransmissao::Transmitido) return r;
    // The program is checked only after the hand-off line was written, so the file stays written
    // when the program is missing.
    if (!existePrograma(fatosPrograma().ProgramaTransmissao)) {
        AvisoProgramaAusente();
        return ResultadoTransmissao::SemPrograma;
    }
    ExecAndWait(certificado ? fatosPrograma().ProgramaTransmissaoCertificado : fatosPrograma().ProgramaTransmissao);
    return ResultadoTransmissao::Transmitido;
}

ResultadoTransmissao TransmissaoEncerramento()
{
    LocalizaProgramasTransmissao();
    FatosPrograma &f = fatosPrograma();
    // Here the program is checked before anything else, and before the user is asked.
    if (!existePrograma(fatosPrograma().ProgramaTransmissao)) {
        AvisoProgramaAusente();
        return ResultadoTransmissao::SemPrograma;
    }
    if (f.VariosArquivos) {   // the closing page already told the user to transmit from the main menu
        // The flag is cleared, so only the next closing after a multi-file writing is skipped.
        f.VariosArquivos = false;
        return ResultadoTransmissao::Desistiu;
    }
    if (!confirma(QStringLiteral("Deseja Transmitir a Declaração?"))) return ResultadoTransmissao::Desistiu;
    bool certificado = false;
    const ResultadoTransmissao r = preparaTroca(f.ArquivoGravado, std::nullopt, &certificado);
    if (r != ResultadoTransmissao::Transmitido) return r;
    ExecAndWait(certificado ? fatosPrograma().ProgramaTransmissaoCertificado : fatosPrograma().ProgramaTransmissao);
    return ResultadoTransmissao::Transmitido;
}

QList<DeclaracaoListada> ListaDeclaracoes(const QString &pasta, const QString &anoBase)
{
    QList<DeclaracaoListada> r;
    // Only regular files are taken, sorted by name.
    const QFileInfoList arquivos = QDir(pasta).entryInfoList({QStringLiteral("Kova") + anoBase + QStringLiteral("*.dec")},
                                                             QDir::Files, QDir::Name);
    for (const QFileInfo &fi : arquivos) {
        // At most 1000 declarations are listed; files dropped for a bad hash do not count toward
        // the limit.
        if (r.size() >= 1000) break;
        if (!HashCompara(fi.absoluteFilePath())) {
            erro(QStringLiteral("O arquivo ") + Q + fi.fileName() + Q + QStringLiteral(" possui erro de estrutura.") + QChar(13)
                 + QStringLiteral("Delete o arquivo e gere novamente."));
            continue;
        }
        QFile f(fi.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString cabecalho = textoArquivo(f.readLine());
        const QString primeiro = textoArquivo(f.readLine());
        DeclaracaoListada d;
        d.caminho = fi.absoluteFilePath();
        // Zero-based character 222 of the header line is "1" for a rectification.
        d.retificadora = cabecalho.mid(222, 1) == QLatin1String("1");
        // In the first record, characters 6 to 19 hold the number and character 278 its type.
        // Characters 20 and 21 hold the prefix, and 23 to 74 the name.
        d.inscricao = FormataInscricao(primeiro.mid(6, 14), primeiro.mid(278, 1));
        d.prefixo = primeiro.mid(20, 2);
        d.razaoSocial = primeiro.mid(23, 52);
        d.numeroArquivo = fi.fileName().mid(25, 2);
        const QString recibo = CaminhoRecibo(d.caminho);
        if (QFileInfo(recibo).isFile()) {
            d.transmitida = true;
            // The displayed number is derived from the first 9 characters of the receipt's first
            // line.
            d.numeroRecibo = NumeroReciboExibido(PrimeiraLinhaRecibo(recibo).left(9));
        }
        r << d;
    }
    // The warning also appears when every file was dropped for a bad hash.
    if (r.isEmpty()) avisa(QStringLiteral("Unidade não contém declaração do PLKova") + anoBase + QLatin1Char('.'));
    return r;
}

}  // namespace kova
