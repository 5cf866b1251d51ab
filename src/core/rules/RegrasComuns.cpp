/*
 * Defines the elementary checks and wage values declared in RegrasComuns.h. One helper, formato,
 * serves both numeric-format checks; the two differ only in the code returned for a short text.
 * The checks return kOk or a code, and the boolean predicates are pieces the field rules combine.
 * The minimum-wage functions depend only on whether the month is after April.
 */
#include "RegrasComuns.h"

#include "data/Auxiliares.h"

namespace kova {

namespace {

// The rules below run for every value of every link: they look at the text
// in place (a view), never at a trimmed copy.
bool digitos(QStringView s)
{
    for (QChar c : s)
        if (!ehDigito(c)) return false;
    return true;
}

QString formato(QStringView texto, int n, const QString &curto)
{
    // Trimming happens here so both wrappers accept surrounding blanks. The order of the tests
    // decides the code: with n 6, "12a" gives "0040", "1234567" gives "X" and "123" gives the
    // caller's short code.
    const QStringView s = Aparado(texto);
    if (s.isEmpty() || !digitos(s)) return QStringLiteral("0040");
    if (s.size() > n) return QStringLiteral("X");
    if (s.size() < n) return curto;
    return kOk;
}

}  // namespace

QString FormatoNumerico(QStringView texto, int n) { return formato(texto, n, QStringLiteral("0040")); }

QString FormatoNumericoCompleto(const QString &texto, int n)
{
    return formato(texto, n, QStringLiteral("3648"));
}

// NumeroValido trims, so " 12 " passes.
QString SomenteDigitos(const QString &texto) { return NumeroValido(texto) ? kOk : QStringLiteral("0030"); }

QString TextoValido(const QString &texto)
{
    const QString s = texto.trimmed();
    // Printability is checked before length, so a short text with a quotation mark gives "0020",
    // not "0010". The length counts the trimmed text.
    if (!Imprimivel(s)) return QStringLiteral("0020");
    if (s.size() <= 2) return QStringLiteral("0010");
    return kOk;
}

bool Imprimivel(const QString &texto)
{
    // Only printable ASCII passes, so accented letters fail.
    for (QChar c : texto)
        if (c < QLatin1Char(' ') || c > QLatin1Char('~') || c == QLatin1Char('"') || c == QLatin1Char('\''))
            return false;
    return true;
}

bool SomenteLetras(const QString &texto)
{
    // An empty text passes because the loop never runs.
    for (QChar c : texto)
        if (!ehMaiuscula(c) && !ehMinuscula(c)) return false;
    return true;
}

bool SemRepeticao(const QString &texto)
{
    const qsizetype n = Aparado(texto).size();
    // A text shorter than four characters after trimming can't hold a run of four.
    if (n < 4) return true;
    // Positions 1 to n + 1 of the text as given (beyond its end counts as no character).
    const qsizetype fim = qMin(n + 1, texto.size());
    int seguidos = 1;
    for (qsizetype i = 1; i < fim; ++i) {
        // A space breaks a run instead of extending it. For "AAAA" the count reaches 2, 3 and then
        // 4, and the text fails; "AAAB" resets at B and passes.
        if (texto.at(i) == texto.at(i - 1) && texto.at(i) != QLatin1Char(' ')) {
            if (++seguidos >= 4) return false;
        } else {
            seguidos = 1;
        }
    }
    return true;
}

int ContaPalavras(const QString &texto)
{
    if (Vazio(texto)) return 0;
    int n = 1;
    // Each space that follows a non-space starts a word, so on trimmed text "ANA  MARIA", with two
    // spaces, still counts 2.
    for (qsizetype i = 1; i < texto.size(); ++i)
        if (texto.at(i) == QLatin1Char(' ') && texto.at(i - 1) != QLatin1Char(' ')) ++n;
    return n;
}

bool EmailValido(const QString &texto)
{
    const QString &s = texto;
    if (s.isEmpty()) return false;
    // Only letters, digits and the characters . _ - @ are allowed at all.
    for (QChar c : s)
        if (!(c == u'-' || c == u'.' || ehDigito(c) || c == u'@' || ehMaiuscula(c) || c == u'_' || ehMinuscula(c)))
            return false;
    const QChar primeiro = s.front(), ultimo = s.back();
    if (primeiro == u'.' || primeiro == u'_' || primeiro == u'-') return false;
    if (ultimo == u'.' || ultimo == u'@') return false;
    const qsizetype arroba = s.indexOf(u'@');
    // Covers both a missing '@' (-1) and an '@' in first place (0).
    if (arroba < 1) return false;
    const QString local = s.left(arroba);
    const QString dominio = s.mid(arroba + 1);
    if (dominio.indexOf(u'.') < 1) return false;
    if (local.contains(QStringLiteral(".."))) return false;
    const QChar antes = s.at(arroba - 1);
    if (antes == u'.' || antes == u'_' || antes == u'-') return false;
    // The domain can't be empty here because the text doesn't end in '@'.
    const QChar depois = dominio.front();
    if (depois == u'_' || depois == u'-') return false;
    if (dominio.contains(QStringLiteral("..")) || dominio.contains(u'@')) return false;
    const QString aposPonto = dominio.mid(dominio.indexOf(u'.') + 1);
    return !aposPonto.contains(u'_') && !aposPonto.contains(u'-');
}

bool DataValida(const QString &texto) { return LeData(texto).isValid(); }

// Values are in cents: month 5 gives 38000 and month 4 gives 35000. TetoSalarial(5) is 150 × 35000
// = 5250000.
qint64 SalarioMinimo(int mes) { return mes > 4 ? 38000 : 35000; }
qint64 SalarioMinimoAnterior(int mes) { return mes > 4 ? 35000 : 30000; }
qint64 TetoSalarial(int mes) { return 150 * SalarioMinimoAnterior(mes); }

}  // namespace kova
