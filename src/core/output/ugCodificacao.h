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
// The text of a field to be kept in a table: as decodifica, except that the
// control bytes 0 to 31 and 127, which stored text must not carry, become
// their visible stand-ins (U+2400 + byte, U+2421), one character each.
QString decodificaTexto(QByteArrayView bytes);
// A text for a listing: every stand-in above, and every other control
// character but the line breaks and the tab, shown as the structure errors
// show a non-printable byte: two hexadecimal digits and "(hexadecimal)".
QString mostraNaoImprimiveis(const QString &texto);

// One byte per UTF-16 unit; characters outside the code page become "?".
QByteArray codifica(QStringView texto);
char byteDe(QChar c);

// Printable in the file's sense: codes 32 to 126.
inline bool imprimivel(uchar byte) { return byte >= 32 && byte <= 126; }
// Shown as itself in an error row: printable, or a letter of the code page.
bool mostravel(uchar byte);

}  // namespace kova::cp1252
