/*
 * Runs the reference-table and rule-catalogue commands. Arguments are checked first (exit 2); the
 * database is then installed and opened only when the work needs it. Exceptions are sorted into
 * exit codes: environment failures go to SaidaDeExcecao, and the rest are printed and exit 1.
 */
#include "ComandosReferencia.h"
#include "ComandosArquivo.h"

#include "data/BancoDados.h"
#include "data/ConversaoReferencias.h"
#include "data/ErroBanco.h"
#include "data/FalhaAmbiente.h"
#include "data/Instalacao.h"
#include "data/Referencias.h"
#include "rules/CatalogoRegras.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

namespace kova::comandos {

int Referencias(const QStringList &args)
{
    const bool importar = args.size() == 2 && args[0] == QLatin1String("importar");
    // Only exactly "importar PASTA" or exactly "contar" passes; "contar" with any extra argument
    // is a usage error.
    if (!importar && args != QStringList{QStringLiteral("contar")}) {
        std::fprintf(stderr, "Uso: kova referencias importar PASTA | kova referencias contar\n");
        return 2;
    }
    try {
        InstalaSeNecessario();
        QSqlDatabase db = abreSessao();
        const QString texto = importar ? TextoImportacao(args[1], ImportaReferencias(db, args[1]))
                                       : TextoContagem(ContaReferencias(db));
        std::fputs(texto.toUtf8().constData(), stdout);
        return 0;
    } catch (const ErroReferencia &e) {
        std::fprintf(stderr, "Erro: %s\nNenhuma tabela foi alterada.\n", e.what());
    } catch (const ErroBanco &e) {
        // An ErroBanco caused by the environment takes the shared environment exit path instead of
        // printing the table message.
        if (CausaAmbienteDe(e) != CausaAmbiente::Nenhuma) return SaidaDeExcecao(std::current_exception());
        std::fprintf(stderr, "Erro: %s\nNenhuma tabela foi alterada.\n", qPrintable(e.mensagem()));
    } catch (const ErroAmbiente &) {
        return SaidaDeExcecao(std::current_exception());
    } catch (const ErroDataBase &e) {
        std::fprintf(stderr, "Erro: %s\n", e.what());
    }
    return 1;
}

int Regra(const QStringList &args)
{
    if (args.isEmpty()) {
        std::fprintf(stderr, "Uso: kova regra NOME [ARG...] | kova regra --lista\n");
        return 2;
    }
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
        // The session is opened only for rules that read tables; its handle is not kept.
        if (r->usaTabelas) {
            InstalaSeNecessario();
            abreSessao();
        }
        std::printf("%s\n", qUtf8Printable(r->chama(args.mid(1))));
    } catch (const std::invalid_argument &e) {
        std::fprintf(stderr, "kova: %s\n", e.what());
        return 2;
    } catch (const std::exception &e) {
        if (CausaAmbienteDe(std::current_exception()) != CausaAmbiente::Nenhuma)
            return SaidaDeExcecao(std::current_exception());
        std::fprintf(stderr, "kova: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace kova::comandos
