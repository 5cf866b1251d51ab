// kova: the command-line front of the engine. Each command lives in a file of
// its own (Comandos.h); this table only dispatches.
#include "Comandos.h"
#include "comandos/ComandosArquivo.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

namespace {

struct Comando {
    const char *nome;
    const char *uso;
    std::function<int(const QStringList &)> executa;
};

int versao(const QStringList &)
{
    std::printf("%s\n", KOVA_VERSAO);
    return 0;
}

const std::vector<Comando> &comandos()
{
    static const std::vector<Comando> k = {
        {"--versao", "kova --versao", versao},
        {"regra", "kova regra NOME [ARG...] | --lista   resultado de uma regra ou função auxiliar",
         kova::cli::regra},
        {"referencias", "kova referencias importar PASTA | contar   tabelas de referência", kova::cli::referencias},
        {"analisar", "kova analisar ARQUIVO [--ano-anterior]", kova::comandos::Analisar},
        {"hash", "kova hash ARQUIVO", kova::comandos::Hash},
        {"conferir", "kova conferir ARQUIVO", kova::comandos::Conferir},
    };
    return k;
}

int uso()
{
    std::fprintf(stderr, "Uso:\n");
    for (const Comando &c : comandos()) std::fprintf(stderr, "  %s\n", c.uso);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return uso();
    for (const Comando &c : comandos()) {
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
