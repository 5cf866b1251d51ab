/*
 * Computes the validation library's hash of a declaration file and keeps it in a fixed slot just
 * before the file's final CR LF. HashArquivo serves both other functions. GravaHash writes that
 * hash into the slot in place, padded to full width. HashCompara reads the same slot back and
 * compares it with a hash computed afresh. Both locate the slot from the file size alone, so the
 * file must already be complete when either runs.
 */
#include "ugHashCompara.h"

#include "ugClArquivo.h"

#include <QFile>
#include <kovaval.h>

#include <array>

namespace kova {

namespace {
constexpr qint64 kDistanciaSlot = kTamanhoHash + 2;   // slot + final CR LF
}

QByteArray HashArquivo(const QString &arquivo)
{
    const QByteArray caminho = QFile::encodeName(arquivo);
    // The library writes into this buffer; forcing the last byte to NUL keeps the QByteArray
    // constructor from reading past the 34 bytes, even if no terminator was written.
    std::array<char, 34> resultado{};
    hashFileGenerate(caminho.constData(), resultado.data());
    resultado.back() = '\0';
    return QByteArray(resultado.data()).left(kTamanhoHash);
}

ResultadoHash GravaHash(const QString &arquivo, const std::function<bool()> &verificaInterrupcao)
{
    if (verificaInterrupcao && verificaInterrupcao()) return ResultadoHash::Interrompido;
    QByteArray hash = HashArquivo(arquivo);
    if (hash.size() < kTamanhoHash) hash.append(kTamanhoHash - hash.size(), ' ');
    QFile f(arquivo);
    if (!f.exists() || !f.open(QIODevice::ReadWrite)) return ResultadoHash::ErroEntradaSaida;
    // The slot starts kDistanciaSlot bytes before the end: in a 1000-byte file it covers bytes 966
    // to 997, and the CR LF at 998 and 999 stays untouched.
    const qint64 posicao = f.size() - kDistanciaSlot;
    if (posicao < 0 || !f.seek(posicao) || f.write(hash) != kTamanhoHash || !f.flush())
        return ResultadoHash::ErroEntradaSaida;
    f.close();
    if (f.error() != QFileDevice::NoError) return ResultadoHash::ErroEntradaSaida;
    if (verificaInterrupcao && verificaInterrupcao()) return ResultadoHash::Interrompido;
    return ResultadoHash::Gravado;
}

bool HashCompara(const QString &arquivo)
{
    const QByteArray calculado = HashArquivo(arquivo);
    if (calculado.isEmpty()) return false;   // the library could not read the file
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 posicao = f.size() - kDistanciaSlot;
    if (posicao < 0 || !f.seek(posicao)) return false;
    QByteArray guardado = f.read(kTamanhoHash);
    if (guardado.size() < kTamanhoHash) return false;
    // The stored text is cut at its first NUL before the comparison, so only the characters before
    // it are compared with the computed hash.
    const qsizetype zero = guardado.indexOf('\0');
    if (zero >= 0) guardado.truncate(zero);
    return guardado == calculado;
}

}  // namespace kova
