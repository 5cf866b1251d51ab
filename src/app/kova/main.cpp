// kova: the command-line front of the engine.
#include "comandos/ComandosArquivo.h"
#include "comandos/ComandosConsistencia.h"
#include "data/BancoDados.h"
#include "data/ErroBanco.h"
#include "data/Instalacao.h"
#include "rules/CatalogoRegras.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <iterator>
#include <stdexcept>

namespace {

// Commands by name: each gets the arguments after its name and returns the exit code.
struct Comando {
    const char *nome;
    int (*executa)(const QStringList &args);
    const char *uso;
};

const Comando kComandos[] = {
    {"analisar", kova::comandos::Analisar, "analisar ARQUIVO [--ano-anterior]"},
    {"hash", kova::comandos::Hash, "hash ARQUIVO"},
    {"conferir", kova::comandos::Conferir, "conferir ARQUIVO"},
    {"verificar", kova::comandos::Verificar, "verificar [--estabelecimento INSCRICAO/PREFIXO]..."},
};

int uso()
{
    std::fprintf(stderr,
                 "Uso: kova --versao\n"
                 "     kova regra NOME [ARG...]   resultado de uma regra ou função auxiliar\n"
                 "     kova regra --lista         nomes disponíveis\n");
    for (const Comando &c : kComandos) std::fprintf(stderr, "     kova %s\n", c.uso);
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
    for (const Comando &c : kComandos) {
        if (args.first() != QLatin1String(c.nome)) continue;
        try {
            return c.executa(args.mid(1));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "kova: %s\n", e.what());
            return 1;
        }
    }
    return uso();
}
