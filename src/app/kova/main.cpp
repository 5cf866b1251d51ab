// kova: the command-line front of the engine.
#include "data/BancoDados.h"
#include "data/ErroBanco.h"
#include "data/Instalacao.h"
#include "rules/CatalogoRegras.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

int uso()
{
    std::fprintf(stderr,
                 "Uso: kova --versao\n"
                 "     kova regra NOME [ARG...]   resultado de uma regra ou função auxiliar\n"
                 "     kova regra --lista         nomes disponíveis\n");
    return 2;
}

int regra(const QStringList &args)
{
    if (args.isEmpty()) return uso();
    if (args.first() == QLatin1String("--lista")) {
        for (const kova::RegraExposta &r : kova::catalogoRegras())
            std::printf("%s\n", qUtf8Printable(r.nome));
        return 0;
    }
    const kova::RegraExposta *r = kova::regraExposta(args.first());
    if (!r) {
        std::fprintf(stderr, "kova: regra desconhecida: %s\n", qUtf8Printable(args.first()));
        return 2;
    }
    try {
        if (r->usaTabelas) {
            kova::InstalaSeNecessario();
            kova::abreSessao();
        }
        std::printf("%s\n", qUtf8Printable(r->chama(args.mid(1))));
    } catch (const std::invalid_argument &e) {
        std::fprintf(stderr, "kova: %s\n", e.what());
        return 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kova: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return uso();
    if (args.first() == QLatin1String("--versao")) {
        std::printf("%s\n", KOVA_VERSAO);
        return 0;
    }
    if (args.first() == QLatin1String("regra")) return regra(args.mid(1));
    return uso();
}
