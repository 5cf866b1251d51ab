// kova: the command-line front of the engine.
#include "comandos/ComandosArquivo.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <iterator>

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
};

int uso()
{
    std::fprintf(stderr, "Uso: kova --versao\n");
    for (const Comando &c : kComandos) std::fprintf(stderr, "     kova %s\n", c.uso);
    return 2;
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
