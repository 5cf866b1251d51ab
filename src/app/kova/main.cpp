// kova: the command-line front of the engine.
#include "data/BancoDados.h"
#include "data/ConversaoReferencias.h"
#include "data/ErroBanco.h"
#include "data/Instalacao.h"
#include "data/Referencias.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

int uso()
{
    std::fprintf(stderr,
                 "Uso: kova --versao\n"
                 "       kova referencias importar PASTA\n"
                 "       kova referencias contar\n");
    return 2;
}

// kova referencias importar PASTA | contar
int referencias(const QStringList &args)
{
    const bool importar = args.size() == 2 && args[0] == QLatin1String("importar");
    if (!importar && args != QStringList{QStringLiteral("contar")}) return uso();
    try {
        kova::InstalaSeNecessario();
        QSqlDatabase db = kova::abreSessao();
        const QString texto = importar ? kova::TextoImportacao(args[1], kova::ImportaReferencias(db, args[1]))
                                       : kova::TextoContagem(kova::ContaReferencias(db));
        std::fputs(texto.toUtf8().constData(), stdout);
        return 0;
    } catch (const kova::ErroReferencia &e) {
        std::fprintf(stderr, "Erro: %s\nNenhuma tabela foi alterada.\n", e.what());
    } catch (const kova::ErroBanco &e) {
        std::fprintf(stderr, "Erro: %s\nNenhuma tabela foi alterada.\n", qPrintable(e.mensagem()));
    } catch (const kova::ErroDataBase &e) {
        std::fprintf(stderr, "Erro: %s\n", e.what());
    }
    return 1;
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
    if (args.first() == QLatin1String("referencias")) return referencias(args.mid(1));
    return uso();
}
