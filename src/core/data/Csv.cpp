/*
 * Reads the device one line at a time, skipping empty lines and a leading byte-order mark, and
 * splits each line into fields on ';' while honouring double quotes.
 */
#include "Csv.h"

namespace kova {

LeitorCsv::LeitorCsv(QIODevice *origem) : m_origem(origem) {}

bool LeitorCsv::proxima(QStringList &campos)
{
    while (!m_origem->atEnd()) {
        QString linha = QString::fromUtf8(m_origem->readLine());
        while (linha.endsWith(QLatin1Char('\n')) || linha.endsWith(QLatin1Char('\r'))) linha.chop(1);
        if (linha.isEmpty()) continue;
        if (linha.startsWith(QChar(0xFEFF))) linha.remove(0, 1);
        campos = separa(linha);
        return true;
    }
    return false;
}

QStringList LeitorCsv::separa(const QString &linha)
{
    QStringList r;
    QString atual;
    bool entreAspas = false;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const QChar c = linha.at(i);
        if (entreAspas) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, a doubled quote is one literal quote, so "a""b" reads as a"b.
                if (i + 1 < linha.size() && linha.at(i + 1) == QLatin1Char('"')) {
                    atual += c;
                    ++i;
                } else {
                    entreAspas = false;
                }
            } else {
                atual += c;
            }
        } else if (c == QLatin1Char('"') && atual.isEmpty()) {
            // A quote opens quoting only at the start of a field, so ab"c stays ab"c.
            entreAspas = true;
        } else if (c == QLatin1Char(';')) {
            r << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    // The last field is added after the loop, so "a;" yields "a" and "".
    r << atual;
    return r;
}

}  // namespace kova
