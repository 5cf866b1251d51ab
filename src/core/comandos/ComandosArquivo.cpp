/*
 * Implements the file commands of the kova tool. Each command strips its options, gets its single
 * file through arquivoDe, and then, for analysis or consultation, installs when needed, opens a
 * session and runs TAnaliseEstrutura with terminal progress. Structure faults are printed from the
 * Te8stru rows the analysis leaves behind. A structurally sound analysed file goes on to the
 * whole-declaration check in ComandosConsistencia. ExecutaComando wraps any command so that an
 * escaping exception becomes exit 6 or 7 through SaidaDeExcecao. Analisar drops its work tables
 * before returning, and Consultar always ends with EncerraConsulta.
 */
#include "ComandosArquivo.h"

#include "cli/InterlocutorTerminal.h"
#include "ComandosConsistencia.h"
#include "Saida.h"
#include "cli/ProgressoTerminal.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "data/FalhaAmbiente.h"
#include "data/Mensagens.h"
#include "data/TabelasTrabalho.h"
#include "import/EscolhaImportacao.h"
#include "import/ugAnaliseEstrutura.h"
#include "data/EstabelecimentoEscolhido.h"
#include "output/ugConsultaArquivo.h"
#include "reports/RelatorioPdf.h"
#include "output/ugHashCompara.h"
#include "platform/Progresso.h"
#include "shell/ugExcecao.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <cstdio>

namespace kova::comandos {

namespace {

// The one file argument of a command; empty after reporting a usage error.
QString arquivoDe(const QStringList &args, const char *textoUso, int &saida)
{
    // Exactly one argument that is not an option: both `analisar a.txt b.txt` and `analisar --x`
    // end in the usage text and the code that uso answers.
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) {
        saida = uso(textoUso);
        return {};
    }
    // A missing path or a directory fails isFile and is reported as not found with exit 2.
    // Readability is tested only after that, so a file that exists but cannot be read gets the
    // environment code 6 instead.
    const QFileInfo fi(args.first());
    if (!fi.isFile()) {
        escreve(stderr, QStringLiteral("kova: arquivo não encontrado ou ilegível: ") + args.first());
        saida = kSaidaUso;
        return {};
    }
    if (!fi.isReadable()) {   // there, but this user may not read it
        escreve(stderr, QStringLiteral("kova: ") + TextoCausaAmbiente(CausaAmbiente::SemPermissao)
                            + QStringLiteral(" (") + args.first() + QLatin1Char(')'));
        saida = kSaidaAmbiente;
        return {};
    }
    // Every failure path above sets saida and returns empty, so callers use emptiness alone to
    // detect failure.
    return fi.absoluteFilePath();
}

}  // namespace

int SaidaDeExcecao(std::exception_ptr e)
{
    const QString texto = TextoExcecao(e);
    if (!texto.isEmpty()) {
        QString linhas = texto;
        // "\n\r" is replaced first so that pair becomes one line break rather than two; lone
        // carriage returns then become newlines, and trimmed drops the surrounding blank lines.
        linhas.replace(QStringLiteral("\n\r"), QStringLiteral("\n")).replace(QChar(13), QChar(10));
        escreve(stderr, QStringLiteral("kova: ") + linhas.trimmed());
    }
    // Only an exception that carries an environment cause (disk full, permission, data in use)
    // maps to 6; anything else is 7.
    return CausaAmbienteDe(e) != CausaAmbiente::Nenhuma ? kSaidaAmbiente : kSaidaFalha;
}

int ExecutaComando(const std::function<int(const QStringList &)> &comando, const QStringList &args)
{
    // From the first connection on (the installation's, on the office server), a
    // question, a password asked for, reach the terminal.
    InterlocutorTerminal terminal;
    // The catch-all also takes exceptions not derived from std::exception, so every command ends
    // through an exit code.
    try {
        return comando(args);
    } catch (...) {
        return SaidaDeExcecao(std::current_exception());
    }
}

void ImprimeErrosEstrutura(QSqlDatabase db, int mensagem)
{
    // When the catalogue has no text for the number, only the number follows the title.
    const QString codigo = QString::number(mensagem);
    const QString texto = TextoMensagem(codigo);
    escreve(stdout, QStringLiteral("Erro de estrutura ") + codigo + (texto.isEmpty() ? QString() : QStringLiteral(": ") + texto));
    escreve(stdout, QStringLiteral("Sequência  Inscrição/Prefixo  Parte  Posição  Conteúdo"));
    // rowid order lists the faulty records in the order they were inserted.
    QSqlQuery q = executa(db, QStringLiteral("SELECT Sequencia, InscricaoPrefixo, TipoCampo, PosicaoInicial, Conteudo "
                                             "FROM Te8stru ORDER BY rowid"));
    // Columns are right-aligned to the header widths 9, 17, 5 and 7; the content is last and not
    // padded.
    while (q.next())
        escreve(stdout, AjustaDireita(q.value(0).toString(), 9) + QStringLiteral("  ")
                            + AjustaDireita(q.value(1).toString(), 17) + QStringLiteral("  ")
                            + AjustaDireita(q.value(2).toString(), 5) + QStringLiteral("  ")
                            + AjustaDireita(q.value(3).toString(), 7) + QStringLiteral("  ") + q.value(4).toString());
}

int Analisar(const QStringList &argumentos)
{
    static const char kUso[] = "analisar ARQUIVO [--ano-anterior] [--relatorio ARQUIVO.pdf]";
    QStringList args = argumentos;
    // removeAll both tests for the flag and strips every copy of it, so it may appear anywhere and
    // more than once.
    const bool anoAnterior = args.removeAll(QStringLiteral("--ano-anterior")) > 0;
    QString relatorio;
    if (const qsizetype i = args.indexOf(QStringLiteral("--relatorio")); i >= 0) {
        if (i + 1 >= args.size()) return uso(kUso);
        // The value is taken first, at i + 1; removing it does not shift index i, which still
        // points at the option.
        relatorio = args.takeAt(i + 1);
        args.removeAt(i);
    }
    int saida = 0;
    const QString arquivo = arquivoDe(args, kUso, saida);
    if (arquivo.isEmpty()) return saida;

    InstalaSeNecessario();
    QSqlDatabase db = abreSessao();
    TAnaliseEstrutura analise(db);
    analise.DefineAnoAnterior(anoAnterior);
    ProgressoTerminal progresso;
    int estabelecimentos = 0, vinculos = 0;
    // estabelecimentos and vinculos are filled by the analysis through the references; r is a set
    // of TAnaliseEstrutura bits.
    const int r = analise.AnalisarArquivo(arquivo, AnoBaseAtual, false, PastaDados(), progresso,
                                          estabelecimentos, vinculos);
    // Priority order: structure errors, then copy failure, then interruption. Only a fully sound
    // result reaches the check, whose exit code (0, 3, 4 or 5) becomes the command's.
    if (r & TAnaliseEstrutura::ErroEstrutura) {
        ImprimeErrosEstrutura(db, analise.UltimaMensagem());
        // The PDF result is not examined, so the exit stays 1 whether or not the report was
        // written.
        if (!relatorio.isEmpty()) GravaRelatorioPdf(db, QStringLiteral("rptErrosEstrutura"), {}, relatorio);
        saida = kSaidaErros;
    } else if (analise.FalhaCopia() != CausaAmbiente::Nenhuma) {
        saida = kSaidaAmbiente;   // the warning with its cause was shown
    } else if (r & TAnaliseEstrutura::InterrompidoUsuario) {
        escreve(stderr, QStringLiteral("Análise interrompida."));
        saida = kSaidaInterrompida;
    } else {
        escreve(stdout, QStringLiteral("Estrutura do arquivo correta."));
        escreve(stdout, QStringLiteral("Estabelecimentos: ") + QString::number(estabelecimentos));
        escreve(stdout, QStringLiteral("Vínculos: ") + QString::number(vinculos));
        if (r & TAnaliseEstrutura::ArquivoRetificacao) escreve(stdout, QStringLiteral("Declaração retificadora."));
        saida = ConsisteArquivoAnalisado(db, progresso, relatorio);
    }
    // The command keeps nothing: staging and error tables go with it.
    ApagaTabelasTrabalho(db);
    return saida;
}

int Consultar(const QStringList &argumentos)
{
    static const char kUso[] = "consultar ARQUIVO [--estabelecimento INSCRICAO/PREFIXO]";
    QStringList args = argumentos;
    EstabelecimentoEscolhido escolhido;
    bool filtra = false;
    // Only the first --estabelecimento is consumed, together with its value. A second copy stays
    // in args and makes arquivoDe answer a usage error.
    const int opcao = args.indexOf(QStringLiteral("--estabelecimento"));
    if (opcao >= 0) {
        if (opcao + 1 >= args.size() || !LeEstabelecimentoEscolhido(args[opcao + 1], escolhido)) return uso(kUso);
        filtra = true;
        args.remove(opcao, 2);
    }
    int saida = 0;
    const QString arquivo = arquivoDe(args, kUso, saida);
    if (arquivo.isEmpty()) return saida;

    InstalaSeNecessario();
    QSqlDatabase db = abreSessao();
    TAnaliseEstrutura analise(db);
    ProgressoTerminal progresso;
    const int r = AnalisaArquivoConsulta(analise, arquivo, progresso);
    if (r & TAnaliseEstrutura::ErroEstrutura) {
        escreve(stdout, QStringLiteral("O arquivo não poderá ser consultado, não está de acordo com a especificação do "
                                       "arquivo para o ano-base."));
        ImprimeErrosEstrutura(db, analise.UltimaMensagem());
        saida = kSaidaErros;
    } else if (r & TAnaliseEstrutura::InterrompidoUsuario) {
        escreve(stderr, QStringLiteral("Consulta interrompida."));
        saida = kSaidaInterrompida;
    } else {
        // A pointer to the chosen key is passed only when the option was given. Each line produced
        // goes straight to standard output.
        TextoConsulta(db, filtra ? &escolhido : nullptr, [](const QString &l) { escreve(stdout, l); });
        saida = kSaidaCorreta;
    }
    // Runs on every outcome once the analysis has run, including structure errors and
    // interruption.
    EncerraConsulta(db);
    return saida;
}

int Hash(const QStringList &args)
{
    int saida = 0;
    const QString arquivo = arquivoDe(args, "hash ARQUIVO", saida);
    if (arquivo.isEmpty()) return saida;
    // The hash bytes are printed as Latin-1 text.
    escreve(stdout, QString::fromLatin1(HashArquivo(arquivo)));
    return kSaidaCorreta;
}

int Conferir(const QStringList &args)
{
    int saida = 0;
    const QString arquivo = arquivoDe(args, "conferir ARQUIVO", saida);
    if (arquivo.isEmpty()) return saida;
    const bool confere = HashCompara(arquivo);
    escreve(stdout, confere ? QStringLiteral("confere") : QStringLiteral("não confere"));
    // A mismatch is exit 1, not a failure code, so scripts can tell "não confere" from usage or
    // environment errors.
    return confere ? kSaidaCorreta : kSaidaErros;
}

}  // namespace kova::comandos
