/*
 * Runs "kova importar". leOpcoes parses the arguments. importa analyses the file's structure into
 * staging tables, chooses the establishments, imports them and prints a summary for each. Every
 * return from importa after the structure analysis drops the staging tables with
 * ApagaTabelasImportacao. Importar turns any exception from importa into an exit status through
 * SaidaDeExcecao.
 */
#include "ComandoImportar.h"

#include "ComandosArquivo.h"
#include "cli/ProgressoTerminal.h"
#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/FalhaAmbiente.h"
#include "data/Instalacao.h"
#include "data/Mensagens.h"
#include "data/TabelasTrabalho.h"
#include "import/EscolhaImportacao.h"
#include "import/ugAnaliseEstrutura.h"
#include "import/ugImportacao.h"
#include "platform/Interlocutor.h"
#include "reports/RelatorioPdf.h"
#include "rules/Inscricoes.h"

#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace kova::comandos {

namespace {

struct Opcoes {
    QString arquivo;
    bool anoAnterior = false;
    bool todos = false;
    bool responsavel = false;
    QString relatorio;              // PDF of the import report (or of the structure errors)
    QStringList estabelecimentos;   // "INSCRICAO/PREFIXO" as typed
};

// Returns false on an unknown --option, a second file name, or --relatorio/--estabelecimento with
// no value; it returns true only once a file name was given. --estabelecimento may repeat and also
// accepts the --estabelecimento=VALUE form, where mid(18) skips the 18 characters of that prefix.
bool leOpcoes(const QStringList &args, Opcoes &o)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--ano-anterior")) {
            o.anoAnterior = true;
        } else if (a == QLatin1String("--todos")) {
            o.todos = true;
        } else if (a == QLatin1String("--responsavel")) {
            o.responsavel = true;
        } else if (a == QLatin1String("--relatorio")) {
            if (++i >= args.size()) return false;
            o.relatorio = args.at(i);
        } else if (a == QLatin1String("--estabelecimento")) {
            if (++i >= args.size()) return false;
            o.estabelecimentos << args.at(i);
        } else if (a.startsWith(QLatin1String("--estabelecimento="))) {
            o.estabelecimentos << a.mid(18);
        } else if (a.startsWith(QLatin1String("--")) || !o.arquivo.isEmpty()) {
            return false;
        } else {
            o.arquivo = a;
        }
    }
    return !o.arquivo.isEmpty();
}

// Gives a message code with its catalogue text as "CODE - text", or the bare code when the
// catalogue has no text for it.
QString textoMensagem(const QString &codigo)
{
    const QString t = TextoMensagem(codigo);
    return t.isEmpty() ? codigo : codigo + QStringLiteral(" - ") + t;
}

// Prints one establishment: the formatted registration, the prefix in the file and, when it
// changed, the prefix it received (e.g. "prefixo 01 -> 02"). Then come the name, the counts, and
// any import message with its sequence.
void escreveResumo(const ResumoImportacao &r, QTextStream &out)
{
    out << FormataInscricao(r.inscricao, r.tipoInscricao) << "  prefixo " << r.prefixoArquivo;
    if (r.prefixo != r.prefixoArquivo) out << " -> " << r.prefixo;
    out << "  " << r.nome << '\n';
    out << "  declarados " << r.declarados << ", importados " << r.importados << ", duplicados " << r.duplicados
        << ", desligados " << r.desligados << '\n';
    if (!r.coImp.isEmpty()) out << "  (" << r.seq << ") " << textoMensagem(r.coImp) << '\n';
}

int importa(const Opcoes &o, QTextStream &out)
{
    // A missing file is reported before the database is installed or opened, so nothing is staged
    // and nothing needs cleanup.
    if (!QFileInfo(o.arquivo).isFile()) {
        avisa(QStringLiteral("O arquivo especificado não existe.\rVerifique o caminho e o nome do arquivo."));
        return kSaidaErros;
    }
    InstalaSeNecessario();
    QSqlDatabase db = abreSessao();

    // This is the import year; the analysis itself always receives the current base year and
    // learns about the previous year through DefineAnoAnterior.
    const int anoImportacao = o.anoAnterior ? AnoBaseAtual - 1 : AnoBaseAtual;
    int nEstabelecimentos = 0, nVinculos = 0;
    int resultado = 0;
    bool copiaFalhou = false;
    {
        ProgressoTerminal progresso;
        TAnaliseEstrutura analise(db);
        analise.DefineAnoAnterior(o.anoAnterior);
        resultado = analise.AnalisarArquivo(QFileInfo(o.arquivo).absoluteFilePath(), AnoBaseAtual, true, PastaDados(),
                                            progresso, nEstabelecimentos, nVinculos);
        // Recorded here because the analysis object is gone when the interruption is handled
        // below.
        copiaFalhou = analise.FalhaCopia() != CausaAmbiente::Nenhuma;
        if (resultado & TAnaliseEstrutura::ErroEstrutura) {
            out << "A importação não poderá ser realizada. O arquivo não atende as especificações definidas para o "
                   "ano-base.\n";
            out.flush();
            ImprimeErrosEstrutura(db, analise.UltimaMensagem());
            if (!o.relatorio.isEmpty())
                GravaRelatorioPdf(db, QStringLiteral("rptErrosEstrutura"),
                                  {{QStringLiteral("anobase"), TextoAnoImportacao(o.anoAnterior, AnoBaseAtual)}},
                                  o.relatorio);
            ApagaTabelasImportacao(db);
            return kSaidaErros;
        }
    }
    // An interrupted analysis exits with kSaidaAmbiente when the copy had failed, otherwise with
    // kSaidaInterrompida.
    if (resultado & TAnaliseEstrutura::InterrompidoUsuario) {
        ApagaTabelasImportacao(db);
        return copiaFalhou ? kSaidaAmbiente : kSaidaInterrompida;
    }

    // The choice: every staged establishment, or the ones named.
    bool recusou = false;
    QList<EstabelecimentoEscolhido> escolhidos;
    // Adds one establishment to the choice. A prefix that cannot be selected is reported and
    // counts as refused, with inscription type 3 printed when the registration starts with "00"
    // and 1 otherwise. An establishment already chosen with the same registration and prefix is
    // ignored.
    auto escolhe = [&](const EstabelecimentoEscolhido &e) {
        if (!PrefixoSelecionavel(e.prefixo)) {
            out << FormataInscricao(e.inscricao, e.inscricao.startsWith(QLatin1String("00")) ? QStringLiteral("3")
                                                                                                 : QStringLiteral("1"))
                << "  prefixo " << e.prefixo << ": " << kTextoPrefixoNaoImportavel << '\n';
            recusou = true;
            return;
        }
        // Named twice (or named besides --todos): imported once.
        for (const EstabelecimentoEscolhido &x : std::as_const(escolhidos))
            if (x.inscricao == e.inscricao && x.prefixo == e.prefixo) return;
        escolhidos << e;
    };
    if (o.todos)
        for (const EstabelecimentoPreparado &p : EstabelecimentosPreparados(db, anoImportacao))
            escolhe({p.inscricao, p.prefixo});
    for (const QString &texto : o.estabelecimentos) {
        EstabelecimentoEscolhido e;
        if (!LeEstabelecimentoEscolhido(texto, e)) {
            std::fprintf(stderr, "Estabelecimento inválido: %s (use INSCRICAO/PREFIXO)\n", qUtf8Printable(texto));
            ApagaTabelasImportacao(db);
            return kSaidaUso;
        }
        escolhe(e);
    }
    // With nothing chosen, the no-selection message is shown only when nothing was refused, since
    // refusals were already printed.
    if (escolhidos.isEmpty()) {
        if (!recusou) MostraMensagem(kMsgNenhumSelecionado);
        ApagaTabelasImportacao(db);
        return kSaidaErros;
    }

    TImportacao importacao(db, anoImportacao, AnoBaseAtual);
    // Seleciona returns the chosen establishments not found in the file. They are reported and
    // make the exit an error, but the others are still imported.
    const QList<EstabelecimentoEscolhido> ausentes = importacao.Seleciona(escolhidos);
    for (const EstabelecimentoEscolhido &e : ausentes) {
        out << e.inscricao << "  prefixo " << e.prefixo << ": estabelecimento não encontrado no arquivo.\n";
        recusou = true;
    }
    {
        ProgressoTerminal progresso;
        if (!importacao.Importa(progresso)) {   // another desk holds an establishment: told so
            ApagaTabelasImportacao(db);
            return kSaidaErros;
        }
    }

    // A batch user has no window to type the responsible person in.
    if (o.responsavel && ImportaResponsavel(db))
        out << "Responsável pela declaração gravado a partir do cabeçalho do arquivo.\n";
    // Counts only summaries whose outcome is Importado; any other outcome marks the run as
    // refused. The total adds the absent establishments, e.g. "3 de 5" when two were not in the
    // file.
    int importados = 0;
    for (const ResumoImportacao &r : importacao.resumo()) {
        escreveResumo(r, out);
        if (r.desfecho == ResumoImportacao::Importado) ++importados;
        else recusou = true;
    }
    out << "Estabelecimentos importados: " << importados << " de " << importacao.resumo().size() + ausentes.size()
        << ".\n";
    out.flush();
    // A failed PDF also makes the exit kSaidaErros, although the import itself stays done.
    if (!o.relatorio.isEmpty()
        && !GravaRelatorioPdf(db, QStringLiteral("rptImportacao"), {{QStringLiteral("anobase"), QString::number(anoImportacao)}},
                              o.relatorio))
        recusou = true;
    ApagaTabelasImportacao(db);
    // kSaidaCorreta only when nothing was refused, none was absent, every summary was imported and
    // any requested report was written.
    return recusou ? kSaidaErros : kSaidaCorreta;
}

}  // namespace

// Bad arguments print the usage line and return kSaidaUso. An exception from importa is mapped to
// an exit status by SaidaDeExcecao after the text written so far is flushed.
int Importar(const QStringList &args)
{
    Opcoes o;
    if (!leOpcoes(args, o)) {
        std::fprintf(stderr, "Uso: %s\n", kUsoImportar);
        return kSaidaUso;
    }
    QTextStream out(stdout);
    try {
        return importa(o, out);
    } catch (...) {
        out.flush();
        return SaidaDeExcecao(std::current_exception());
    }
}

}  // namespace kova::comandos
