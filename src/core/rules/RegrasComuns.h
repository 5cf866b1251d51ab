#pragma once
// What every field rule shares: the result codes, the elementary checks and
// the minimum-wage values. A rule takes stored-form texts and returns a code
// of four characters: "0000" passes, any other is a message number of TB8MSG
// (or "X", a text longer than its field, or the marker "1").

#include "data/Auxiliares.h"

#include <QString>

namespace kova {

inline const QString kOk = QStringLiteral("0000");
// Did a rule pass (return "0000")? Asked after every rule of every link.
inline bool Passou(const QString &codigo)
{
    if (codigo.constData() == kOk.constData()) return true;
    const QChar *c = codigo.constData();
    return codigo.size() == 4 && c[0] == u'0' && c[1] == u'0' && c[2] == u'0' && c[3] == u'0';
}

// --- Elementary checks --------------------------------------------------------

// Trimmed text: "0040" blank or with a non-digit; "X" longer than n; "0040"
// shorter than n; "0000" exactly n digits.
QString FormatoNumerico(QStringView texto, int n);
// As FormatoNumerico, but "3648" when shorter than n.
QString FormatoNumericoCompleto(const QString &texto, int n);
// "0000" when the trimmed text is non-empty and all digits, else "0030".
QString SomenteDigitos(const QString &texto);
// "0020" when not Imprimivel; "0010" with 2 characters or fewer; else "0000".
QString TextoValido(const QString &texto);
// Every character from space to "~" and no double or single quotation mark.
bool Imprimivel(const QString &texto);
bool SomenteLetras(const QString &texto);       // A-Z, a-z (true when empty)
inline bool SomenteZeros(QStringView texto);   // non-empty and all "0"
inline bool NumeroValido(QStringView texto);   // trimmed, non-empty, all digits
// False when four equal characters other than a space stand in a row.
bool SemRepeticao(const QString &texto);
int ContaPalavras(const QString &texto);
bool EmailValido(const QString &texto);
// Exactly 8 digits that form a real date ddmmyyyy.
bool DataValida(const QString &texto);

// --- Helpers of the rules ---------------------------------------------------

inline bool Vazio(QStringView texto) { return Aparado(texto).isEmpty(); }   // "blank"
inline bool Zeros(QStringView texto);   // trimmed text non-empty and all "0"
inline bool VazioOuZeros(QStringView texto) { return Vazio(texto) || Zeros(texto); }

// --- Minimum wage, in cents, by month -----------------------------------------

qint64 SalarioMinimo(int mes);            // 38000 after April, else 35000
qint64 SalarioMinimoAnterior(int mes);    // 35000 after April, else 30000
// The ceiling of the salary rules: 150 times SalarioMinimoAnterior(mes).
qint64 TetoSalarial(int mes);

// --- Inline definitions (every value of every link passes through them) ------

inline bool SomenteZeros(QStringView texto)
{
    for (QChar c : texto)
        if (c != u'0') return false;
    return !texto.isEmpty();
}

inline bool Zeros(QStringView texto) { return SomenteZeros(Aparado(texto)); }

inline bool NumeroValido(QStringView texto)
{
    const QStringView s = Aparado(texto);
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return !s.isEmpty();
}

}  // namespace kova
