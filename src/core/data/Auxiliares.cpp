/*
 * Implements the text, money and date helpers without the machine's locale. Money always travels
 * as integer cents: LeValor turns typed or stored text into cents, FormataCentavos writes them
 * back with "." groups and "," decimals, and alinhaValor pads the result by its length.
 * FormataValor9 and FormataValor8 split stored digits into an integer part and two decimals and
 * hand the result to the typed-text path. Dates stay as ddmmyyyy strings and become a QDate, a
 * display text or a sortable integer as needed.
 */
#include "Auxiliares.h"

namespace kova {

QString PreencheEspacos(int n) { return QString(qMax(n, 0), QLatin1Char(' ')); }
QString PreencheZeros(int n) { return QString(qMax(n, 0), QLatin1Char('0')); }

QString AjustaDireita(const QString &texto, int n)
{
    // A negative pad count gives no padding, so "abc",5 gives "abc  " and "abcdef",3 gives "abc".
    return QString(texto + PreencheEspacos(n - int(texto.size()))).left(qMax(n, 0));
}

QString AjustaZeros(const QString &texto, int n)
{
    // A text longer than n keeps its leftmost characters: "123456",4 gives "1234", not "3456".
    return QString(PreencheZeros(n - int(texto.size())) + texto).left(qMax(n, 0));
}

QString TiraZerosEsquerda(const QString &texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char('0')) ++i;
    return texto.mid(i);
}

QString FormataTelefone(const QString &texto)
{
    const QString s = TiraZerosEsquerda(texto);
    if (s.size() < 5) return s;
    // "0033334444" loses its zeros to become "33334444"; the hyphen then goes before the last four
    // characters.
    return s.left(s.size() - 4) + QLatin1Char('-') + s.right(4);
}

QString TiraPontos(const QString &texto)
{
    QString s = texto.trimmed();
    s.remove(QLatin1Char('.'));
    return s;
}

QString TiraMascara(const QString &texto)
{
    QString s = texto;
    s.remove(QLatin1Char('.'));
    s.remove(QLatin1Char('/'));
    s.remove(QLatin1Char('-'));
    return s;
}

QString TiraEspacosEsquerda(const QString &texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char(' ')) ++i;
    return texto.mid(i);
}

QString TiraEspacosDireita(const QString &texto)
{
    qsizetype n = texto.size();
    while (n > 1 && texto.at(n - 1) == QLatin1Char(' ')) --n;
    return texto.left(n);
}

QString TiraEspacos(const QString &texto)
{
    const QString s = TiraEspacosEsquerda(texto);
    return s.isEmpty() ? s : TiraEspacosDireita(s);
}

QString SubstituiTexto(const QString &texto, const QString &velho, const QString &novo)
{
    if (velho.isEmpty()) return texto;
    // Only the first occurrence is replaced.
    const qsizetype i = texto.indexOf(velho);
    if (i < 0) return texto;
    QString s = texto;
    return s.replace(i, velho.size(), novo);
}

int ValorInteiro(const QString &texto)
{
    bool ok = false;
    // Surrounding white space is accepted; non-digits or an int overflow make ok false, and the
    // result is 0.
    const int v = texto.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

int Maior(int a, int b) { return a > b ? a : b; }

bool SoDigitos(const QString &texto)
{
    for (QChar c : texto)
        if (!ehDigito(c)) return false;
    return true;
}

// --- Money ------------------------------------------------------------------

std::optional<qint64> LeValor(const QString &texto)
{
    const QString s = texto.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) {
        negativo = s.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 inteiro = 0;
    int digitos = 0;
    // Dots are skipped wherever they stand, so "1.2.3" reads as 123.
    for (; i < s.size() && s.at(i) != QLatin1Char(','); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('.')) continue;
        // Refusing once the integer part passes 9e15 keeps inteiro * 100 plus cents inside qint64.
        if (!ehDigito(c) || inteiro > 9'000'000'000'000'000LL / 10 / 100) return std::nullopt;
        inteiro = inteiro * 10 + (c.unicode() - '0');
        ++digitos;
    }
    qint64 centavos = 0;
    bool arredonda = false;
    if (i < s.size()) {   // the decimal comma
        ++i;
        int casas = 0;
        for (; i < s.size(); ++i, ++casas) {
            const QChar c = s.at(i);
            if (!ehDigito(c)) return std::nullopt;
            ++digitos;
            // Only two decimals are kept and the third decides rounding. Later digits are still
            // checked but otherwise ignored: "1,235" gives 23 cents plus 1, so 124.
            if (casas < 2) centavos = centavos * 10 + (c.unicode() - '0');
            else if (casas == 2) arredonda = c.unicode() >= '5';
        }
        // One decimal means tenths: "1,5" gives 150.
        if (casas == 1) centavos *= 10;
    }
    // A sign alone, an empty text or a lone "," have no digits and are refused; ",5" reads as 50.
    if (digitos == 0) return std::nullopt;
    qint64 v = inteiro * 100 + centavos + (arredonda ? 1 : 0);
    // The rounding is added to the magnitude before the sign, so it goes away from zero.
    return negativo ? -v : v;
}


QString FormataCentavos(qint64 centavos)
{
    const bool negativo = centavos < 0;
    // The magnitude is taken as -(c+1)+1 in unsigned arithmetic, so the most negative qint64 does
    // not overflow.
    const quint64 v = negativo ? quint64(-(centavos + 1)) + 1 : quint64(centavos);
    const QString inteiro = QString::number(v / 100);
    QString agrupado;
    for (qsizetype i = 0; i < inteiro.size(); ++i) {
        // A dot goes wherever the digits left are a multiple of three: "1234567" becomes
        // "1.234.567".
        if (i > 0 && (inteiro.size() - i) % 3 == 0) agrupado += QLatin1Char('.');
        agrupado += inteiro.at(i);
    }
    const QString cents = QStringLiteral("%1").arg(v % 100, 2, 10, QLatin1Char('0'));
    return (negativo ? QStringLiteral("-") : QString()) + agrupado + QLatin1Char(',') + cents;
}

QString ValorArmazenado(qint64 centavos, int largura)
{
    // Negatives become 0. The width is a minimum, so a value with more digits than largura is not
    // cut.
    return QStringLiteral("%1").arg(qMax<qint64>(centavos, 0), largura, 10, QLatin1Char('0'));
}

namespace {

QString alinhaValor(const QString &v)
{
    int espacos = 0;
    // The padding depends only on the formatted text's length ("0,00" has 4 characters and gets 14
    // spaces); lengths not listed get none.
    switch (v.size()) {
    case 4: espacos = 14; break;
    case 5: espacos = 12; break;
    case 6: espacos = 11; break;
    case 8: espacos = 7; break;
    case 9: espacos = 5; break;
    case 10: espacos = 3; break;
    default: break;
    }
    return PreencheEspacos(espacos) + v;
}

QString exibeValor(const QString &texto)
{
    const auto v = LeValor(texto);
    return v ? alinhaValor(FormataCentavos(*v)) : QStringLiteral("Erro");
}

QString formataArmazenado(const QString &texto, int inteiros)
{
    const QString s = texto.trimmed();
    // A stored text with non-digits comes back unchanged. An empty one passes, becomes "," and
    // shows "Erro".
    if (!SoDigitos(s)) return texto;
    // FormataValor9("000123456") reads "0001234,56", which is 123456 cents, and shows "1.234,56"
    // after 7 spaces.
    return exibeValor(s.left(inteiros) + QLatin1Char(',') + s.mid(inteiros, 2));
}

}  // namespace

QString FormataValor(const QString &texto) { return exibeValor(TiraPontos(texto)); }
QString FormataValor9(const QString &texto) { return formataArmazenado(texto, 7); }
QString FormataValor8(const QString &texto) { return formataArmazenado(texto, 6); }

// --- Months and dates -------------------------------------------------------

QString NomeMes(const QString &texto)
{
    static const char *const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                         "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // The nine-digit limit keeps toInt within int range.
    if (texto.isEmpty() || !SoDigitos(texto) || texto.size() > 9) return {};
    const int m = texto.toInt();
    if (m >= 1 && m <= 12) return QString::fromUtf8(kMeses[m - 1]);
    if (m == 99) return QStringLiteral("Totalização");
    return {};
}

QString FormataData(const QString &texto)
{
    // Nothing is checked; a shorter text just gives shorter pieces.
    return texto.mid(0, 2) + QLatin1Char('/') + texto.mid(2, 2) + QLatin1Char('/') + texto.mid(4, 4);
}

QDate LeData(const QString &ddmmyyyy)
{
    if (ddmmyyyy.size() != 8 || !SoDigitos(ddmmyyyy)) return {};
    // Read in place: the checks read every date of every link.
    const auto numero = [&ddmmyyyy](int pos, int n) {
        int v = 0;
        for (int k = pos; k < pos + n; ++k) v = v * 10 + (ddmmyyyy[k].unicode() - u'0');
        return v;
    };
    // An impossible day such as "31022007" yields an invalid QDate.
    return QDate(numero(4, 4), numero(2, 2), numero(0, 2));
}

QString DataArmazenada(const QDate &data)
{
    if (!data.isValid()) return {};
    return QStringLiteral("%1%2%3")
        .arg(data.day(), 2, 10, QLatin1Char('0'))
        .arg(data.month(), 2, 10, QLatin1Char('0'))
        .arg(data.year(), 4, 10, QLatin1Char('0'));
}

int DataOrdenavel(QStringView ddmmyyyy)
{
    if (ddmmyyyy.size() != 8) return 0;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        const char16_t c = ddmmyyyy[i].unicode();
        if (c < u'0' || c > u'9') return 0;
        v[i] = c - u'0';
    }
    // "25122007" gives 20071225.
    return (v[4] * 1000 + v[5] * 100 + v[6] * 10 + v[7]) * 10000 + (v[2] * 10 + v[3]) * 100 + v[0] * 10 + v[1];
}

}  // namespace kova
