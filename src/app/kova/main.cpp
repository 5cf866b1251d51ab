// kova: the command-line front of the engine. Each command lives in the core
// library; this table only dispatches.
#include "comandos/ComandosArquivo.h"
#include "comandos/ComandosConsistencia.h"
#include "comandos/ComandosGravacao.h"
#include "data/BancoDados.h"
#include "data/ErroBanco.h"
#include "data/Instalacao.h"
#include "rules/CatalogoRegras.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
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

int uso();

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

const std::vector<Comando> &comandos()
{
    static const std::vector<Comando> k = {
        {"--versao", "kova --versao", versao},
        {"analisar", "kova analisar ARQUIVO [--ano-anterior]", kova::comandos::Analisar},
        {"hash", "kova hash ARQUIVO", kova::comandos::Hash},
        {"conferir", "kova conferir ARQUIVO", kova::comandos::Conferir},
        {"verificar", "kova verificar [--estabelecimento INSCRICAO/PREFIXO]...", kova::comandos::Verificar},
        {"gravar", "kova gravar --unidade C|A|B --data DDMMAAAA [--estabelecimento INSCRICAO/PREFIXO]...",
         kova::comandos::Gravar},
        {"retificar", "kova retificar --data DDMMAAAA [--unidade C|A|B] --vinculo INSCRICAO/PREFIXO/PIS/ADMISSAO[/NOME]...",
         kova::comandos::Retificar},
        {"transmitir", "kova transmitir ARQUIVO [--certificado]", kova::comandos::Transmitir},
        {"regra", "kova regra NOME [ARG...] | kova regra --lista", regra},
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
