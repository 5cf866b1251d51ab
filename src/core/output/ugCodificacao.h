#pragma once
// The declaration file's character set: Windows-1252, one byte a character.
// The byte <-> character tables are taken once from Qt's converter; encoding
// never emits a control byte for a character the code page lacks ("?" instead).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kova::cp1252 {

// The character a byte stands for (bytes the code page leaves undefined map to
// the control character of the same number, so that decoding never loses a byte).
QChar caractere(uchar byte);
QString decodifica(QByteArrayView bytes);
// One byte per UTF-16 unit; characters outside the code page become "?".
QByteArray codifica(QStringView texto);
char byteDe(QChar c);

// Printable in the file's sense: codes 32 to 126, or a letter of the code page.
bool imprimivel(uchar byte);
inline bool imprimivelAscii(uchar byte) { return byte >= 32 && byte <= 126; }

}  // namespace kova::cp1252
