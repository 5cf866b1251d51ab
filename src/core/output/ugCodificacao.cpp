#include "ugCodificacao.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>

namespace kova::cp1252 {

namespace {

struct Tabelas {
    std::array<QChar, 256> caractere{};
    std::array<bool, 256> mostravel{};
    // Reverse map of the characters above U+007F (the few the code page has).
    std::array<std::pair<char16_t, uchar>, 128> altos{};

    Tabelas()
    {
        QStringDecoder dec("windows-1252");
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            const QString s = dec.isValid() ? dec.decode(QByteArrayView(&c, 1)) : QString();
            caractere[b] = (s.size() == 1) ? s.at(0) : QChar(char16_t(b));
            // Above 127, only bytes that decode to a letter are showable, so accented letters
            // appear as themselves and other high bytes do not.
            mostravel[b] = imprimivel(uchar(b)) || (b >= 128 && caractere[b].isLetter());
        }
        for (int b = 128; b < 256; ++b) altos[b - 128] = {caractere[b].unicode(), uchar(b)};
        // Sorted so that byteDe can binary-search. When two bytes decode to the same character,
        // the lower byte sorts first and is the one encoded.
        std::sort(altos.begin(), altos.end());
    }
};

const Tabelas &tabelas()
{
    static const Tabelas t;
    return t;
}

}  // namespace

QChar caractere(uchar byte) { return tabelas().caractere[byte]; }

QString decodifica(QByteArrayView bytes)
{
    const auto &t = tabelas();
    QString r(bytes.size(), Qt::Uninitialized);
    QChar *d = r.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) d[i] = t.caractere[uchar(bytes[i])];
    return r;
}

char byteDe(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 128) return char(u);
    const auto &a = tabelas().altos;
    auto it = std::lower_bound(a.begin(), a.end(), std::pair<char16_t, uchar>{u, 0});
    return (it != a.end() && it->first == u) ? char(it->second) : '?';
}

QByteArray codifica(QStringView texto)
{
    QByteArray r(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) r[i] = byteDe(texto[i]);
    return r;
}

bool mostravel(uchar byte) { return tabelas().mostravel[byte]; }

namespace {
constexpr char16_t kSubstitutos = 0x2400;       // U+2400..U+241F: bytes 0..31
constexpr char16_t kSubstitutoApaga = 0x2421;   // byte 127
}  // namespace

QString decodificaTexto(QByteArrayView bytes)
{
    QString r = decodifica(bytes);
    for (QChar &c : r) {
        // For example, byte 9 becomes U+2409: unlike the listing step, tab and line breaks are
        // replaced here too.
        if (c.unicode() < 32) c = QChar(char16_t(kSubstitutos + c.unicode()));
        else if (c.unicode() == 127) c = QChar(kSubstitutoApaga);
    }
    return r;
}

QString mostraNaoImprimiveis(const QString &texto)
{
    // The byte a character stands for when it must be shown in hexadecimal, else -1.
    // The controls below 256 are U+0000 to U+001F and U+007F to U+009F.
    auto oculto = [](char16_t c) -> int {
        if (c >= kSubstitutos && c < kSubstitutos + 32) return c - kSubstitutos;
        if (c == kSubstitutoApaga) return 127;
        // Raw controls are shown by their own code, so U+0085 becomes 85(hexadecimal).
        if ((c < 0x20 || (c >= 0x7F && c <= 0x9F)) && c != u'\n' && c != u'\r' && c != u'\t') return c;
        return -1;
    };
    // Listings print every finding through here: most texts have nothing to show.
    qsizetype i = 0;
    while (i < texto.size() && oculto(texto.at(i).unicode()) < 0) ++i;
    // When there is nothing to show, the text is returned as is and no copy is built.
    if (i == texto.size()) return texto;
    QString r = texto.left(i);
    for (; i < texto.size(); ++i) {
        const int byte = oculto(texto.at(i).unicode());
        if (byte < 0) r += texto.at(i);
        else r += QString::asprintf("%02X", byte) + QStringLiteral("(hexadecimal)");
    }
    return r;
}

}  // namespace kova::cp1252
