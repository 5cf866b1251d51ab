/*
 * Parses the arguments of "kova relatorio" and checks how they combine. It then opens the database
 * session, fills the report's parameters and query, and writes the PDF or text file. Parameters
 * are gathered as defaults first, then receipt fields, then --parametro values. Usage errors print
 * the problem and the full help and return 2, and so do establishments that are not found. Write
 * failures, a rejected receipt and ordinary exceptions return 1. Environment failures get their
 * exit code from SaidaDeExcecao.
 */
#include "ComandoRelatorio.h"
#include "TdmRaveRelatorios.h"
#include "DesenhoRelatorio.h"
#include "cli/ProgressoTerminal.h"
#include "reports/SelecaoRelatorio.h"

#include "comandos/ComandosArquivo.h"
#include "data/BancoDados.h"
#include "data/FalhaAmbiente.h"
#include "data/Instalacao.h"
#include "output/Recibo.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace kova {

namespace {

// What each report prints and the options of its own (every report takes
// --parametro and --pdf).
struct AjudaDeRelatorio {
    const char *nome;
    const char *descricao;
    const char *opcoes;
};
// A report gets help lines only when its name is both here and in NomesRelatorios, and the lines
// follow the order of NomesRelatorios.
constexpr AjudaDeRelatorio kAjudas[] = {
    {"rptProtocolo", "protocolo de gravação da última gravação", ""},
    {"rptEtiqueta", "etiqueta dos disquetes da última gravação", ""},
    {"RelatorioCompleto", "declaração completa",
     "[--estabelecimento INSCRICAO/PREFIXO]... [--ordem pis|nome|uso] [--empregado PIS/ADMISSAO[/NOME]]... [--resumido]"},
    {"RelatorioResumido", "declaração resumida",
     "[--estabelecimento INSCRICAO/PREFIXO]... [--ordem pis|nome|uso] [--empregado PIS/ADMISSAO[/NOME]]..."},
    {"Cartela", "descrição do arquivo KOVA", ""},
    {"Transmissao", "protocolo de transmissão", "--recibo ARQUIVO.rec (obrigatório)"},
    {"rptErros", "erros e avisos da última consistência", ""},
    {"rptErrosEstrutura", "erros de estrutura da última análise de arquivo", ""},
    {"rptImportacao", "resumo da última importação", ""},
};

// Every usage error passes through here, so each one prints the whole help and gives exit code 2.
int uso(const QString &problema = {})
{
    if (!problema.isEmpty()) std::fprintf(stderr, "kova: %s\n", qUtf8Printable(problema));
    std::fprintf(stderr, "%s", qUtf8Printable(AjudaRelatorio()));
    return 2;
}

}  // namespace

QString AjudaRelatorio()
{
    QString r = QStringLiteral("Uso: kova relatorio NOME [OPÇÕES DO RELATÓRIO] [--parametro NOME=VALOR]... --pdf ARQUIVO | --txt ARQUIVO\n"
                               "Relatórios e suas opções:\n");
    for (const QString &nome : NomesRelatorios()) {
        for (const AjudaDeRelatorio &a : kAjudas) {
            if (nome != QLatin1String(a.nome)) continue;
            // The -18 field width pads the name on the right to 18 characters, so the descriptions
            // line up in one column.
            r += QStringLiteral("  %1 %2\n").arg(nome, -18).arg(QString::fromUtf8(a.descricao));
            // A report with no options of its own has an empty string here and gets no second
            // line.
            if (*a.opcoes) r += QStringLiteral("      ") + QString::fromUtf8(a.opcoes) + QLatin1Char('\n');
        }
    }
    r += QStringLiteral("Em todos: --parametro NOME=VALOR dá valor a um parâmetro do relatório (AnoBase=2007, ...);\n"
                        "          --pdf ARQUIVO é o arquivo PDF a gravar; --txt ARQUIVO, o arquivo de texto (10 caracteres e\n"
                        "          6 linhas por polegada).\n");
    return r;
}

int ComandoRelatorio(const QStringList &args)
{
    if (args.isEmpty()) return uso();
    QString nome = args.first();
    QString arquivo;
    relatorio::FormatoArquivo formato = relatorio::FormatoArquivo::Pdf;
    bool resumido = false;
    OrdemDeclaracao ordem = OrdemDeclaracao::Pis;
    QList<EstabelecimentoEscolhido> estabelecimentos;
    QList<EmpregadoSelecionado> empregados;
    ParametrosRelatorio extras;
    QString recibo;
    // Options are read in order, so a later --pdf or --txt replaces the file and the format given
    // earlier.
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        // An option that needs a value but comes last fails this test and falls through to the
        // invalid-argument branch.
        const bool temValor = i + 1 < args.size();
        if (a == u"--resumido") {
            resumido = true;
        } else if (a == u"--pdf" && temValor) {
            arquivo = args[++i];
            formato = relatorio::FormatoArquivo::Pdf;
        } else if (a == u"--txt" && temValor) {
            arquivo = args[++i];
            formato = relatorio::FormatoArquivo::Texto;
        } else if (a == u"--ordem" && temValor) {
            const QString o = args[++i];
            if (o == u"pis") ordem = OrdemDeclaracao::Pis;
            else if (o == u"nome") ordem = OrdemDeclaracao::Nome;
            else if (o == u"uso") ordem = OrdemDeclaracao::Uso;
            else return uso(QStringLiteral("ordem desconhecida: ") + o);
        } else if (a == u"--estabelecimento" && temValor) {
            const QString chave = args[++i];
            EstabelecimentoEscolhido escolhido;
            if (!LeEstabelecimentoEscolhido(chave, escolhido))
                return uso(QStringLiteral("estabelecimento inválido: ") + chave);
            estabelecimentos.append(escolhido);
        } else if (a == u"--empregado" && temValor) {
            const QString chave = args[++i];
            EmpregadoSelecionado escolhido;
            if (!LeEmpregadoEscolhido(chave, escolhido)) return uso(QStringLiteral("empregado inválido: ") + chave);
            empregados.append(escolhido);
        } else if (a == u"--recibo" && temValor) {
            recibo = args[++i];
        } else if (a == u"--parametro" && temValor) {
            const QString par = args[++i];
            const int igual = par.indexOf(u'=');
            // A result of 0 or less rejects both a missing '=' and an empty name; "AnoBase=2007"
            // gives the name AnoBase and the value 2007, and a trailing '=' gives an empty value.
            if (igual <= 0) return uso(QStringLiteral("parâmetro inválido: ") + par);
            extras.insert(par.left(igual), par.mid(igual + 1));
        } else {
            return uso(QStringLiteral("argumento inválido: ") + a);
        }
    }
    // --resumido changes only RelatorioCompleto; with any other report it is accepted and has no
    // effect.
    if (resumido && nome == u"RelatorioCompleto") nome = QStringLiteral("RelatorioResumido");
    if (!RelatorioConhecido(nome)) return uso(QStringLiteral("relatório desconhecido: ") + nome);
    if (arquivo.isEmpty()) return uso(QStringLiteral("falta --pdf ARQUIVO ou --txt ARQUIVO"));
    // The employees chosen ("Parcial") belong to one establishment.
    if (!empregados.isEmpty() && estabelecimentos.size() != 1)
        return uso(kUmParcialPorVez + QStringLiteral(" (--empregado pede um único --estabelecimento)"));
    // The receipt check runs both ways: --recibo is refused for every other report, and
    // Transmissao is refused without it.
    if (!recibo.isEmpty() && nome != u"Transmissao") return uso(QStringLiteral("--recibo só vale para Transmissao"));
    // The protocol is the receipt's: without one it would print blank.
    if (recibo.isEmpty() && nome == u"Transmissao")
        return uso(QStringLiteral("o relatório Transmissao imprime o recibo de uma transmissão: "
                                  "informe-o com --recibo ARQUIVO.rec"));

    try {
        InstalaSeNecessario();
        TdmRaveRelatorios dm(abreSessao());
        // The defaults depend on the chosen order as well as on the report name.
        ParametrosRelatorio p = ParametrosPadrao(nome, ordem);
        if (!recibo.isEmpty()) {   // the receipt's fields, checked as the transmission window checks them
            const auto campos = ParametrosDoRecibo(recibo, QString::number(AnoBaseAtual));
            // An empty result means the receipt was not accepted, so nothing is written and the
            // exit code is 1.
            if (campos.isEmpty()) return 1;
            for (const auto &[chave, valor] : campos) p.insert(chave, valor);
        }
        // The --parametro values are inserted last, after the defaults and the receipt fields.
        p.insert(extras);
        for (auto it = p.cbegin(); it != p.cend(); ++it) dm.defineParametro(it.key(), it.value());
        dm.consulta().ordem = ordem;
        dm.consulta().estabelecimentos = estabelecimentos;
        // Parcial mode is set only when employees were named; the earlier check guarantees that
        // exactly one establishment goes with them.
        if (!empregados.isEmpty()) {
            dm.consulta().modo = ModoDeclaracao::Parcial;
            dm.consulta().empregados = empregados;
        }
        // Each named establishment is looked up in the report's establishment table for the
        // query's base year, and every missing one is printed before the return of 2, so the user
        // sees all of them at once.
        if (nome == u"RelatorioCompleto" || nome == u"RelatorioResumido") {
            int faltam = 0;
            for (const EstabelecimentoEscolhido &e : estabelecimentos) {
                const bool achou = valorUnico(sessao(),
                                              QStringLiteral("SELECT count(*) FROM ")
                                                  + TabelaEstabelecimentosRelatorio(dm.consulta().tabelaEstabelecimentos)
                                                  + QStringLiteral(" WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ? AND "
                                                                   "NuPrefixoEstabelecimento = ?"),
                                              {QString::number(dm.consulta().anoBase), e.inscricao, e.prefixo})
                                       .toInt() > 0;
                if (!achou) {
                    std::fprintf(stderr, "kova: estabelecimento não encontrado: %s/%s\n", qUtf8Printable(e.inscricao),
                                 qUtf8Printable(e.prefixo));
                    ++faltam;
                }
            }
            if (faltam) return 2;
        }
        // Ctrl-C stops it; the file then is not written at all.
        ProgressoTerminal terminal;
        // Wraps the terminal progress so that only interromper reaches it; inicio, passo and fim
        // use the base class's versions, while Ctrl-C still stops the run.
        struct SoInterrupcao final : Progresso {
            Progresso &t;
            explicit SoInterrupcao(Progresso &p) : t(p) {}
            bool interromper() override { return t.interromper(); }
        } progresso(terminal);
        const auto fonte = dm.Fonte(nome);
        // A false result also comes back when the run was stopped.
        if (!relatorio::GravaRelatorio(*fonte, arquivo, formato, progresso)) {
            std::fprintf(stderr, "kova: não foi possível gravar %s\n", qUtf8Printable(arquivo));
            return 1;
        }
    } catch (const std::exception &e) {
        // Environment failures are recognised from the active exception before the generic message
        // is used.
        if (CausaAmbienteDe(std::current_exception()) != CausaAmbiente::Nenhuma)
            return comandos::SaidaDeExcecao(std::current_exception());
        std::fprintf(stderr, "kova: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace kova
