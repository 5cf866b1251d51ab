// kova regra NOME [ARG...]: the result of one rule or helper, by name.
#include "Comandos.h"
#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "rules/CatalogoRegras.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace kova::cli {

// Exit codes: 2 for a missing name, an unknown rule, or a std::invalid_argument raised by the
// rule; 1 for any other std::exception; 0 after the result is printed.
int regra(const QStringList &args)
{
    if (args.isEmpty()) {
        std::fprintf(stderr, "Uso: kova regra NOME [ARG...] | kova regra --lista\n");
        return 2;
    }
    // --lista prints every catalogue name, one per line, without touching the database.
    if (args.first() == QLatin1String("--lista")) {
        for (const RegraExposta &r : catalogoRegras()) std::printf("%s\n", qUtf8Printable(r.nome));
        return 0;
    }
    const RegraExposta *r = regraExposta(args.first());
    if (!r) {
        std::fprintf(stderr, "kova: regra desconhecida: %s\n", qUtf8Printable(args.first()));
        return 2;
    }
    try {
        // Installation and an open session are needed only by rules that read tables; the others
        // run without the database.
        if (r->usaTabelas) {
            InstalaSeNecessario();
            abreSessao();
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

}  // namespace kova::cli
