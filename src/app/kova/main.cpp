// kova: the command-line front of the engine. Each command lives in the
// libraries (comandos/, ComandoRelatorio); this table only dispatches.
#include "ComandoRelatorio.h"
#include "TdmRaveRelatorios.h"
#include "comandos/ComandoImportar.h"
#include "comandos/ComandosArquivo.h"
#include "comandos/ComandosConsistencia.h"
#include "comandos/ComandosGravacao.h"
#include "comandos/ComandosManutencao.h"
#include "comandos/ComandosReferencia.h"
#include "comandos/ComandosUtilitarios.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace {

// One entry of the command table. nome is matched against the first argument, uso is the line
// shown in help, and executa receives the arguments that follow the name.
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

// A function-local static, so the table is built once on first use. Its order is the order in
// which imprimeUso lists commands, and main runs the first entry whose nome matches.
const std::vector<Comando> &comandos()
{
    static const std::vector<Comando> k = {
        {"--versao", "kova --versao", versao},
        {"regra", "kova regra NOME [ARG...] | --lista   resultado de uma regra ou função auxiliar",
         kova::comandos::Regra},
        {"referencias", "kova referencias importar PASTA | contar   tabelas de referência", kova::comandos::Referencias},
        {"analisar", "kova analisar ARQUIVO [--ano-anterior] [--relatorio ARQUIVO.pdf]   estrutura e consistência de um arquivo",
         kova::comandos::Analisar},
        {"consultar", "kova consultar ARQUIVO [--estabelecimento INSCRICAO/PREFIXO]   conteúdo de um arquivo gravado",
         kova::comandos::Consultar},
        {"hash", "kova hash ARQUIVO   hash de um arquivo de declaração", kova::comandos::Hash},
        {"conferir", "kova conferir ARQUIVO   confere o hash gravado no arquivo", kova::comandos::Conferir},
        {"importar", kova::comandos::kUsoImportar, kova::comandos::Importar},
        {"verificar", "kova verificar [--estabelecimento INSCRICAO/PREFIXO]... [--relatorio ARQUIVO.pdf]   consistência das declarações",
         kova::comandos::Verificar},
        {"gravar", "kova gravar --unidade C|A|B --data DDMMAAAA [--estabelecimento INSCRICAO/PREFIXO]... [--relatorio ARQUIVO.pdf] [--protocolo ARQUIVO.pdf] [--etiqueta ARQUIVO.pdf]   grava a declaração",
         kova::comandos::Gravar},
        {"retificar",
         "kova retificar --data DDMMAAAA [--unidade C|A|B] --vinculo INSCRICAO/PREFIXO/PIS/ADMISSAO[/NOME]... "
         "[--estabelecimento INSCRICAO/PREFIXO]...   grava a retificação dos vínculos escolhidos",
         kova::comandos::Retificar},
        {"transmitir", "kova transmitir ARQUIVO [--certificado]   entrega ao programa de transmissão e mostra o protocolo",
         kova::comandos::Transmitir},
        {"excluir", kova::comandos::kUsoExcluir, kova::comandos::Excluir},
        {"transferir", kova::comandos::kUsoTransferir, kova::comandos::Transferir},
        {"alterar-vinculo", kova::comandos::kUsoAlterarVinculo, kova::comandos::AlterarVinculo},
        {"relatorio", "kova relatorio NOME [OPÇÕES] [--parametro NOME=VALOR]... --pdf ARQUIVO | --txt ARQUIVO   relatório em "
                      "PDF ou texto (\"kova relatorio --ajuda\" lista os relatórios e suas opções)", kova::ComandoRelatorio},
        {"backup", "kova backup ARQUIVO   cópia de segurança das declarações (.bkp)", kova::comandos::Backup},
        {"restaurar", "kova restaurar ARQUIVO   restaura a cópia de segurança, substituindo as declarações",
         kova::comandos::Restaurar},
        {"indexar", "kova indexar   verifica o banco e recria todos os índices", kova::comandos::Indexar},
        {"resgatar", "kova resgatar   salva as linhas legíveis de um banco de dados danificado num banco novo",
         kova::comandos::Resgatar},
        {"migrar", kova::comandos::kUsoMigrar, kova::comandos::Migrar},
        {"servidor", kova::comandos::kUsoServidor, kova::comandos::Servidor},
    };
    return k;
}

// Writes every usage line and then the general help line. It goes to stdout when help was asked
// for and to stderr on an error.
void imprimeUso(std::FILE *saida)
{
    std::fprintf(saida, "Uso:\n");
    for (const Comando &c : comandos()) std::fprintf(saida, "  %s\n", c.uso);
    std::fprintf(saida, "  kova --ajuda | kova COMANDO --ajuda   esta ajuda; \"man kova\" a descreve por inteiro\n");
}

// Usage printed after bad input, with exit status 2.
int uso()
{
    imprimeUso(stderr);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    // Reports draw text, which needs the font database of a (window-less) GUI application.
    std::unique_ptr<QCoreApplication> app;
    // A GUI application is needed when the command is "relatorio" or any later argument is
    // --relatorio, --protocolo or --etiqueta. For example, "kova gravar --relatorio r.pdf" gets
    // QGuiApplication, while "kova hash f" gets only QCoreApplication. The scan starts at argv[2]
    // because argv[1] is the command itself.
    bool desenha = argc > 1 && qstrcmp(argv[1], "relatorio") == 0;
    for (int i = 2; i < argc; ++i)
        desenha = desenha || qstrcmp(argv[i], "--relatorio") == 0 || qstrcmp(argv[i], "--protocolo") == 0
                  || qstrcmp(argv[i], "--etiqueta") == 0;
    if (desenha) {
        // A QT_QPA_PLATFORM already set is respected; otherwise offscreen lets the GUI application
        // start without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    kova::instalaGravadorPdf();
    // Arguments come from Qt, already decoded to QString, with the program name dropped.
    const QStringList args = app->arguments().mid(1);
    if (args.isEmpty()) return uso();
    const QString ajuda = QStringLiteral("--ajuda");
    // "--ajuda" as the first argument prints the whole usage on stdout and returns 0.
    if (args.first() == ajuda) {
        imprimeUso(stdout);
        return 0;
    }
    for (const Comando &c : comandos()) {
        if (args.first() != QLatin1String(c.nome)) continue;
        // "--ajuda" anywhere after a known command shows that command's usage instead of running
        // it. relatorio gets its own longer help, which lists the reports and their options.
        if (args.contains(ajuda)) {
            if (args.first() == u"relatorio") std::printf("%s", qUtf8Printable(kova::AjudaRelatorio()));
            else std::printf("Uso:\n  %s\n", c.uso);
            return 0;
        }
        // The command runs through ExecutaComando with the remaining arguments, and its return
        // becomes the exit status.
        return kova::comandos::ExecutaComando(c.executa, args.mid(1));
    }
    // A name matching no entry falls through the table and gets the usage with status 2.
    return uso();
}
