#include "ugCodificacao.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>

namespace kova::cp1252 {

namespace {

struct Tabelas {
    std::array<QChar, 256> caractere{};
    std::array<bool, 256> imprimivel{};
    // Reverse map of the characters above U+007F (the few the code page has).
    std::array<std::pair<char16_t, uchar>, 128> altos{};

    Tabelas()
    {
        QStringDecoder dec("windows-1252");
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            const QString s = dec.isValid() ? dec.decode(QByteArrayView(&c, 1)) : QString();
            caractere[b] = (s.size() == 1) ? s.at(0) : QChar(char16_t(b));
            imprimivel[b] = (b >= 32 && b <= 126) || (b >= 128 && caractere[b].isLetter());
        }
        for (int b = 128; b < 256; ++b) altos[b - 128] = {caractere[b].unicode(), uchar(b)};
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

bool imprimivel(uchar byte) { return tabelas().imprimivel[byte]; }

}  // namespace kova::cp1252
