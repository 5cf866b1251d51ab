#pragma once
// The hash that closes every declaration file: computed by the validation
// library (kovaval, `hashFileGenerate`) and kept in the trailer's last 32
// characters, at byte offset file size - 34.

#include <QByteArray>
#include <QString>
#include <functional>

namespace kova {

// The first 32 characters of the library's hash of `arquivo` (shorter, possibly
// empty, when the library gives fewer).
QByteArray HashArquivo(const QString &arquivo);

enum class ResultadoHash { Gravado, Interrompido, ErroEntradaSaida };

// Writes the hash of the complete, closed file `arquivo` into its slot; the
// rest of the file is not touched. `verificaInterrupcao` (the writer's check:
// true = stop) runs before and after the work; a stop after the hash was
// written still answers Interrompido. A hash shorter than 32 characters is
// padded with spaces, so the slot always receives exactly 32 bytes.
ResultadoHash GravaHash(const QString &arquivo, const std::function<bool()> &verificaInterrupcao = {});

// True when the slot of `arquivo` holds exactly the hash the library computes
// for it now. False, without a message, when the file cannot be read or is
// shorter than 34 bytes.
bool HashCompara(const QString &arquivo);

}  // namespace kova
