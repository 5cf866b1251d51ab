#pragma once
// Small text, money, month and date helpers shared by windows, rules, the
// writer and the reports. None of them depends on the machine's locale: money
// texts always use "." for thousands and "," for cents, dates are ddmmyyyy.

#include <QDate>
#include <QString>
#include <optional>

namespace kova {

// The base year this release serves.
inline constexpr int AnoBaseAtual = 2007;

// --- Text -------------------------------------------------------------------

// The text without the white space at both ends (as QString::trimmed), as a
// view: the checks call this for every field of every link, so the common
// case (ASCII) is answered here without leaving the caller.
inline bool EhEspaco(char16_t c)
{
    if (c < 0x80) return c == u' ' || (c >= u'\t' && c <= u'\r');
    return QChar::isSpace(c);
}
inline QStringView Aparado(QStringView s)
{
    qsizetype i = 0, n = s.size();
    while (i < n && EhEspaco(s[i].unicode())) ++i;
    while (n > i && EhEspaco(s[n - 1].unicode())) --n;
    return s.sliced(i, n - i);
}
// Does the text hold exactly these ASCII characters?
inline bool IgualA(QStringView s, const char *ascii)
{
    qsizetype i = 0;
    for (; ascii[i]; ++i)
        if (i >= s.size() || s[i].unicode() != char16_t(uchar(ascii[i]))) return false;
    return i == s.size();
}

QString PreencheEspacos(int n);
QString PreencheZeros(int n);
// Pads on the right with spaces to n characters, then keeps the first n.
QString AjustaDireita(const QString &texto, int n);
// Pads on the left with "0" to n characters, then keeps the first n.
QString AjustaZeros(const QString &texto, int n);
QString TiraZerosEsquerda(const QString &texto);
// "0033334444" -> "3333-4444"; fewer than 5 significant characters stay as they are.
QString FormataTelefone(const QString &texto);
QString TiraPontos(const QString &texto);     // trimmed, without "."
QString TiraMascara(const QString &texto);    // without ".", "/" and "-"
QString TiraEspacosEsquerda(const QString &texto);
QString TiraEspacosDireita(const QString &texto);   // a text of spaces keeps one space
QString TiraEspacos(const QString &texto);
QString SubstituiTexto(const QString &texto, const QString &velho, const QString &novo);  // first occurrence
int ValorInteiro(const QString &texto);       // 0 when not a valid integer
int Maior(int a, int b);

// --- Money (integer cents, never floating point) ----------------------------

// Reads a money text: optional sign, digits with optional "." thousands
// separators, optional "," and decimals ("1.234,56" -> 123456). More than two
// decimals are rounded half away from zero. Empty when it cannot be read.
std::optional<qint64> LeValor(const QString &texto);
// Reads stored digits with two implied decimals ("000123456" -> 123456).
inline std::optional<qint64> LeValorArmazenado(QStringView digitos);
// "###,##0.00": 123456 -> "1.234,56", -5 -> "-0,05".
QString FormataCentavos(qint64 centavos);
// Stored form: cents zero-padded to `largura` digits (negative values are not stored).
QString ValorArmazenado(qint64 centavos, int largura);

// Money display of a typed text ("1.234,56") or of stored 9 or 8 digits,
// right-aligned by the fixed padding table; "Erro" when unreadable.
QString FormataValor(const QString &texto);
QString FormataValor9(const QString &texto);
QString FormataValor8(const QString &texto);

// --- Months and dates -------------------------------------------------------

QString NomeMes(const QString &texto);        // "03" -> "Março", "99" -> "Totalização"
QString FormataData(const QString &texto);    // "ddmmyyyy" -> "dd/mm/yyyy"
// A date from exactly 8 digits ddmmyyyy; an invalid QDate otherwise.
QDate LeData(const QString &ddmmyyyy);
// "ddmmyyyy" of a date.
QString DataArmazenada(const QDate &data);
// ddmmyyyy -> yyyymmdd as an integer, for ordering (0 when not 8 digits).
int DataOrdenavel(QStringView ddmmyyyy);

// --- Character classes (ASCII only; used by rules and parsers) --------------

inline bool ehDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
inline bool ehMaiuscula(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
inline bool ehMinuscula(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); }
bool SoDigitos(const QString &texto);         // true for an empty text too

// --- Inline definitions ----------------------------------------------------

inline std::optional<qint64> LeValorArmazenado(QStringView digitos)
{
    // Read in place: the checks call this for every value of every link.
    const QStringView s = Aparado(digitos);
    if (s.isEmpty() || s.size() > 17) return std::nullopt;
    qint64 v = 0;
    for (QChar c : s) {
        if (!(c >= u'0' && c <= u'9')) return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

}  // namespace kova
