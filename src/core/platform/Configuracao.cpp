#include "Configuracao.h"

#include "data/BancoDados.h"

#include <QSettings>

namespace kova {

namespace {
QString chave(QChar letra, const char *item)
{
    return QStringLiteral("Unidades/") + letra.toUpper() + QLatin1Char('/') + QLatin1String(item);
}
}  // namespace

Configuracao &Configuracao::atual()
{
    static Configuracao c;
    return c;
}

QString Configuracao::arquivo() const { return PastaPrograma() + QStringLiteral("/PLKova.ini"); }

std::optional<UnidadeSimulada> Configuracao::unidade(QChar letra) const
{
    const QSettings s(arquivo(), QSettings::IniFormat);
    const QString pasta = s.value(chave(letra, "Pasta")).toString();
    if (pasta.isEmpty()) return std::nullopt;
    return UnidadeSimulada{pasta, s.value(chave(letra, "Tamanho")).toLongLong()};
}

void Configuracao::defineUnidade(QChar letra, const UnidadeSimulada &u)
{
    QSettings s(arquivo(), QSettings::IniFormat);
    s.setValue(chave(letra, "Pasta"), u.pasta);
    s.setValue(chave(letra, "Tamanho"), u.tamanho);
    s.sync();
}

void Configuracao::removeUnidade(QChar letra)
{
    QSettings s(arquivo(), QSettings::IniFormat);
    s.remove(QStringLiteral("Unidades/") + letra.toUpper());
    s.sync();
}

}  // namespace kova
