/*
 * Computes a salted MD5 of a declaration file as upper-case hex and leaves out the 32-byte hash
 * slot that sits before the last two bytes, so the result does not depend on what the slot holds.
 */
#include "kovaval.h"

#include <QCryptographicHash>
#include <QFile>

#include <cstring>

namespace {

// Mixed into every hash so that it is this library's, not a bare digest.
constexpr char kSal[] = "KOVA-2007/kovaval";
constexpr qint64 kSlot = 32;
constexpr qint64 kFimSlot = 2;   // bytes after the slot: the final line end

// Feeds bytes [inicio, fim) into the hash in reads of up to 32 KiB; a failed seek, or a read that
// ends before fim, returns false.
bool acumula(QFile &f, qint64 inicio, qint64 fim, QCryptographicHash &h)
{
    if (!f.seek(inicio)) return false;
    char bloco[32768];
    qint64 falta = fim - inicio;
    while (falta > 0) {
        const qint64 n = f.read(bloco, std::min<qint64>(falta, qint64(sizeof bloco)));
        if (n <= 0) return false;
        h.addData(QByteArrayView(bloco, n));
        falta -= n;
    }
    return true;
}

}  // namespace

extern "C" void hashFileGenerate(const char *caminho, char *resultado)
{
    if (!resultado) return;
    resultado[0] = '\0';
    if (!caminho) return;
    QFile f(QFile::decodeName(caminho));
    if (!f.open(QIODevice::ReadOnly)) return;
    const qint64 tamanho = f.size();
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData(QByteArrayView(kSal, qsizetype(sizeof kSal - 1)));
    bool ok;
    // A file shorter than 34 bytes has no slot and is hashed whole; a 100-byte file hashes bytes 0
    // to 65 and then 98 to 99.
    if (tamanho >= kSlot + kFimSlot) {
        const qint64 inicioSlot = tamanho - kSlot - kFimSlot;
        ok = acumula(f, 0, inicioSlot, h) && acumula(f, inicioSlot + kSlot, tamanho, h);
    } else {
        ok = acumula(f, 0, tamanho, h);
    }
    // When a read fails, resultado keeps the empty text written above.
    if (!ok) return;
    const QByteArray hex = h.result().toHex().toUpper();   // 32 characters
    std::memcpy(resultado, hex.constData(), size_t(hex.size()));
    resultado[hex.size()] = '\0';
}
