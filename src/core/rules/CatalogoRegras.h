#pragma once
// The rules and helpers by name, for callers that choose them at run time
// (the command line "kova regra NOME ARG..." and table-driven tests). Every
// argument is text; numbers and yes/no flags are read from it ("1", "sim",
// "true" mean yes). The answer is the rule's code, the helper's value, or
// "sim"/"não" for a yes/no answer.

#include <QString>
#include <QStringList>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace kova {

struct RegraExposta {
    QString nome;
    int minimo = 0;           // arguments required
    int maximo = 0;           // arguments accepted; missing ones take `padroes`
    bool usaTabelas = false;  // reads reference or declaration tables (needs the session)
    QStringList padroes;      // values of the trailing optional arguments
    std::function<QString(QStringList &)> executa;

    // Runs with `argumentos` (completed with the defaults). Throws std::invalid_argument
    // on a wrong number of arguments.
    QString chama(const QStringList &argumentos) const;
};

// Every exposed rule and helper, in catalogue order.
const std::vector<RegraExposta> &catalogoRegras();
// By name (exact, then ignoring case); nullptr when unknown.
const RegraExposta *regraExposta(const QString &nome);

namespace detalhe {

template <typename T> T converte(const QString &s)
{
    if constexpr (std::is_same_v<T, bool>)
        return s == u"1" || s.compare(u"sim", Qt::CaseInsensitive) == 0 || s.compare(u"true", Qt::CaseInsensitive) == 0;
    else if constexpr (std::is_integral_v<T>)
        return T(s.trimmed().toLongLong());
    else if constexpr (std::is_same_v<T, QChar>)
        return s.isEmpty() ? QChar() : s.at(0);
    else
        return s;
}

QString formata(const QString &v);
QString formata(bool v);
QString formata(int v);
QString formata(qint64 v);
QString formata(const QStringList &v);

template <typename... A, size_t... I>
std::tuple<std::decay_t<A>...> argumentos(const QStringList &a, std::index_sequence<I...>)
{
    return std::tuple<std::decay_t<A>...>(converte<std::decay_t<A>>(a.at(int(I)))...);
}

}  // namespace detalhe

// An entry for function `f`: its parameters are read from the arguments in order.
template <typename R, typename... A>
RegraExposta expoe(const char *nome, R (*f)(A...), QStringList padroes = {}, bool usaTabelas = false)
{
    RegraExposta r;
    r.nome = QLatin1String(nome);
    r.maximo = int(sizeof...(A));
    r.minimo = r.maximo - int(padroes.size());
    r.usaTabelas = usaTabelas;
    r.padroes = std::move(padroes);
    r.executa = [f](QStringList &a) {
        auto args = detalhe::argumentos<A...>(a, std::index_sequence_for<A...>{});
        return detalhe::formata(std::apply(f, args));
    };
    return r;
}

template <typename R, typename... A>
RegraExposta expoeComTabelas(const char *nome, R (*f)(A...), QStringList padroes = {})
{
    return expoe(nome, f, std::move(padroes), true);
}

// Contributors of entries, one per group of rules (called once, in this order).
void acrescentaRegrasComuns(std::vector<RegraExposta> &v);
void acrescentaRegrasCatalogo(std::vector<RegraExposta> &v);
void acrescentaRegrasVinculo(std::vector<RegraExposta> &v);   // the link rules' own catalogue

}  // namespace kova
