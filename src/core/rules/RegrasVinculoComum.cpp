#include "RegrasVinculoComum.h"

#include "data/Auxiliares.h"

namespace kova::vinculo {

int numeroEm(const QString &texto, qsizetype pos, qsizetype n)
{
    if (pos < 0 || n <= 0 || pos + n > texto.size()) return -1;
    int v = 0;
    for (qsizetype i = pos; i < pos + n; ++i) {
        const QChar c = texto.at(i);
        if (!ehDigito(c)) return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

qint64 valorDigitos(const QString &texto) { return LeValorArmazenado(texto).value_or(-1); }

bool umDe(const QString &codigo, std::initializer_list<const char *> lista)
{
    const QString c = codigo.trimmed();
    for (const char *item : lista)
        if (c == QLatin1String(item)) return true;
    return false;
}

bool vinculoSemPisoSalarial(const QString &coVinculo)
{
    return umDe(coVinculo, {"30", "31", "35", "95", "96", "97"});
}

bool vinculoPublico(const QString &coVinculo) { return umDe(coVinculo, {"30", "31", "35", "96", "97"}); }

}  // namespace kova::vinculo
