// kova referencias importar PASTA | contar
#include "Comandos.h"
#include "data/BancoDados.h"
#include "data/ConversaoReferencias.h"
#include "data/ErroBanco.h"
#include "data/Instalacao.h"
#include "data/Referencias.h"

#include <cstdio>

namespace kova::cli {

// Accepts exactly "importar PASTA" or the single word "contar"; anything else prints the usage
// line and returns 2.
int referencias(const QStringList &args)
{
    const bool importar = args.size() == 2 && args[0] == QLatin1String("importar");
    if (!importar && args != QStringList{QStringLiteral("contar")}) {
        std::fprintf(stderr, "Uso: kova referencias importar PASTA | kova referencias contar\n");
        return 2;
    }
    // Both actions first install if needed and open the session. Import text comes from the folder
    // and the import result; the count comes from the current tables. Reference and database
    // errors add that no table changed; ErroDataBase prints only its message. All three return 1.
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
        std::fprintf(stderr, "Erro: %s\nNenhuma tabela foi alterada.\n", qPrintable(e.mensagem()));
    } catch (const ErroDataBase &e) {
        std::fprintf(stderr, "Erro: %s\n", e.what());
    }
    return 1;
}

}  // namespace kova::cli
