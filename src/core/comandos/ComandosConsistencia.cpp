/*
 * Runs the whole-declaration check, both for verificar and for analisar once a staged file is
 * structurally sound. Both paths meet in consisteListando. There, a ListaOcorrencias is plugged in
 * as the aoRegistrar callback, so each finding is printed and counted as error or warning while
 * ConsisteDeclaracao records it. Afterwards fim turns the result bits into the exit code,
 * comRelatorio may write the PDF, and the Te8ErrWa table is dropped.
 */
#include "ComandosConsistencia.h"
#include "ComandosArquivo.h"
#include "Saida.h"
#include "cli/ProgressoTerminal.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "data/Mensagens.h"
#include "data/TabelasTrabalho.h"
#include "import/EscolhaImportacao.h"
#include "output/ugConsistencia.h"
#include "reports/RelatorioPdf.h"
#include "rules/Inscricoes.h"

#include <cstdio>

namespace kova::comandos {

namespace {

QString registro(const QString &tipo)
{
    // Record type codes 0, 1 and 2 get names; any other value is shown as it is.
    if (tipo == QLatin1String("0")) return QStringLiteral("responsável");
    if (tipo == QLatin1String("1")) return QStringLiteral("estabelecimento");
    if (tipo == QLatin1String("2")) return QStringLiteral("vínculo");
    return tipo;
}

// A catalogue text, or its number when the catalogue does not have it.
QString textoOuNumero(const QString &numero)
{
    const QString t = TextoMensagem(numero).trimmed();
    return t.isEmpty() ? QStringLiteral("mensagem ") + numero : t;
}

// Lists the findings as the check records them, one line each, and counts them.
class ListaOcorrencias {
public:
    // Only errwar exactly "err" counts as an error; any other value counts as a warning. The
    // establishment part is added only when an inscription is present, and the link part only for
    // type 2 records.
    void operator()(const Ocorrencia &o)
    {
        (o.errwar == QLatin1String("err") ? m_erros : m_avisos)++;
        const QLatin1StringView separador(" | ");
        QString linha;
        linha.reserve(256);
        linha += o.errwar;
        linha += separador;
        linha += registro(o.tiporegistro);
        if (!o.inscricao.isEmpty()) {
            linha += separador;
            linha += FormataInscricao(o.inscricao, o.tipoinscricao);
            linha += QLatin1Char('/');
            linha += o.prefixo;
        }
        if (o.tiporegistro == QLatin1String("2")) {
            linha += separador;
            linha += QStringLiteral("PIS ") + o.copispasep + QStringLiteral(" admissão ") + FormataData(o.DaAdmissao)
                     + QLatin1Char(' ') + Aparado(o.noempregado);
        }
        linha += separador;
        linha += texto(o.lbl) + QStringLiteral(": \"") + o.Conteudo + QLatin1Char('"');
        linha += separador;
        // The return code is followed by its catalogue text, or by "mensagem N" when the catalogue
        // lacks it.
        linha += o.retorno + QLatin1Char(' ') + texto(o.retorno);
        escreve(stdout, linha);
    }

    // The closing line and the exit code of the result bits.
    int fim(int resultado) const
    {
        // An interrupted run prints no totals and answers 5 whatever else the bits say.
        if (resultado & ConsistenciaInterrompida) {
            escreve(stderr, QStringLiteral("Consistência interrompida pelo usuário"));
            return kSaidaInterrompida;
        }
        escreve(stdout, QStringLiteral("Erros: %1. Avisos: %2.").arg(m_erros).arg(m_avisos));
        // Errors win over warnings: a run with both exits 4.
        if (resultado & ConsistenciaErros) return kSaidaErrosConsistencia;
        if (resultado & ConsistenciaAvisos) return kSaidaAvisos;
        return kSaidaCorreta;
    }

private:
    // The few codes a check uses come back for every finding: each text is looked up once.
    const QString &texto(const QString &codigo)
    {
        auto it = m_textos.find(codigo);
        // The first lookup of a code inserts its text; later findings with the same code reuse the
        // stored one.
        if (it == m_textos.end()) it = m_textos.insert(codigo, textoOuNumero(codigo));
        return *it;
    }

    qint64 m_erros = 0, m_avisos = 0;
    QHash<QString, QString> m_textos;
};

// The error and warning report of the run as PDF, when asked for and the run was not stopped.
int comRelatorio(QSqlDatabase db, int saida, const QString &relatorio)
{
    // Without a path, or after an interruption, the exit code passes through untouched.
    if (relatorio.isEmpty() || saida == kSaidaInterrompida) return saida;
    // A failed write turns any exit into 1, even a clean 0.
    return GravaRelatorioPdf(db, QStringLiteral("rptErros"), {}, relatorio) ? saida : kSaidaErros;
}

// Runs the check listing its findings as they come (and writing the report
// when asked for); the exit code.
int consisteListando(QSqlDatabase db, OpcoesConsistencia o, Progresso &progresso, const QString &relatorio)
{
    ListaOcorrencias lista;
    // std::ref makes the stored callback call this very lista, whose counters fim reads
    // afterwards.
    o.aoRegistrar = std::ref(lista);
    const int r = ConsisteDeclaracao(db, o, progresso);
    const int saida = comRelatorio(db, lista.fim(r), relatorio);
    // The findings table is dropped only after the report has been written.
    ApagaTabela(db, QStringLiteral("Te8ErrWa"));
    return saida;
}

int uso()
{
    std::fprintf(stderr, "Uso: kova verificar [--estabelecimento INSCRICAO/PREFIXO]... [--relatorio ARQUIVO.pdf]\n");
    return kSaidaUso;
}

}  // namespace

int ConsisteArquivoAnalisado(QSqlDatabase db, Progresso &progresso, const QString &relatorio)
{
    return consisteListando(db, OpcoesArquivoAnalisado(), progresso, relatorio);
}

int Verificar(const QStringList &args)
{
    QList<EstabelecimentoEscolhido> chaves;
    QString relatorio;
    // A --relatorio without a value falls through to the --estabelecimento test and fails as
    // usage. So does any other token. A repeated --relatorio keeps the last value.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--relatorio") && i + 1 < args.size()) {
            relatorio = args[++i];
            continue;
        }
        if (args[i] != QLatin1String("--estabelecimento") || i + 1 >= args.size()) return uso();
        EstabelecimentoEscolhido escolhido;
        if (!LeEstabelecimentoEscolhido(args[++i], escolhido)) return uso();
        chaves.append(escolhido);
    }

    InstalaSeNecessario();
    QSqlDatabase db = abreSessao();
    OpcoesConsistencia o;
    o.anoBase = AnoBaseAtual;
    // With no keys there is no selection and every stored establishment of the base year is
    // checked.
    if (!chaves.isEmpty()) {
        QList<EstabelecimentoEscolhido> faltam;
        o.selecao = SelecaoEstabelecimentos(db, false, AnoBaseAtual, chaves, &faltam);
        // Every missing key is listed before the usage exit, and no check runs on a partial
        // selection.
        if (!faltam.isEmpty()) {
            for (const EstabelecimentoEscolhido &c : faltam)
                escreve(stderr, QStringLiteral("kova: estabelecimento não encontrado: ") + c.inscricao
                                    + QLatin1Char('/') + c.prefixo);
            return kSaidaUso;
        }
    }
    ProgressoTerminal progresso;
    return consisteListando(db, o, progresso, relatorio);
}

}  // namespace kova::comandos
