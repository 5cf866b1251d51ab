// Build step: assembles the shipped reference tables into "<TABELA>.csv" files.
//   kova_gera_referencias SAIDA MENSAGENS TABELAS [PASTA...]
// SAIDA receives the tables; MENSAGENS is the message catalogue; TABELAS holds
// our own tables; each PASTA (public tables in the layout of the official
// publications) completes or replaces them, in the order given.
#include "data/ConversaoReferencias.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        std::fprintf(stderr, "Uso: kova_gera_referencias SAIDA MENSAGENS TABELAS [PASTA...]\n");
        return 2;
    }
    try {
        kova::ConjuntoReferencias conjunto;
        conjunto.carregaTabelas(args[2]);
        conjunto.carregaMensagens(args[1]);
        for (const QString &pasta : args.mid(3)) {
            const QStringList usados = conjunto.aplicaPasta(pasta);
            std::printf("%s: %s\n", qPrintable(pasta), qPrintable(usados.join(QStringLiteral(", "))));
        }
        conjunto.completa();
        conjunto.gravaPasta(args[0]);
        for (const QString &nome : conjunto.nomes())
            std::printf("  %-9s %6lld linhas\n", qPrintable(nome), qlonglong(conjunto.procura(nome)->linhas.size()));
        const auto *munic = conjunto.procura(QStringLiteral("TB8MUNIC"));
        if (!munic || munic->linhas.size() < 1000)
            std::fprintf(stderr, "AVISO: tabelas de referência sem municípios, CNAE, CBO e naturezas jurídicas completos "
                                 "(pacote npm indisponível e nenhuma pasta KOVA_REFERENCIAS).\n");
    } catch (const kova::ErroReferencia &e) {
        std::fprintf(stderr, "kova_gera_referencias: %s\n", e.what());
        return 1;
    }
    return 0;
}
