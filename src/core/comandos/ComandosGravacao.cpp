/*
 * Implements gravar, retificar and transmitir. Gravar and Retificar share one sequence: option
 * validation, installation and session, the generation date check, the choice of establishments
 * (or of links for a rectification), the whole check through confere, acceptance of the stored
 * responsible person, and finally grava. grava writes with the given date and the current time and
 * may add the protocol and label PDFs. Transmitir sends an existing file and prints the delivery
 * protocol read back from its receipt. A terminal interlocutor is kept alive where questions may
 * arise.
 */
#include "ComandosGravacao.h"

#include "cli/InterlocutorTerminal.h"
#include "cli/ProgressoTerminal.h"
#include "ComandosArquivo.h"
#include "Saida.h"
#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "data/Mensagens.h"
#include "output/Recibo.h"
#include "output/ugConsistencia.h"
#include "output/ugGravaDecl00.h"
#include "output/ugListasGravacao.h"
#include "output/ugResponsavelGravacao.h"
#include "output/ugRetificacao.h"
#include "output/ugTransmissao.h"
#include "platform/Interlocutor.h"
#include "platform/Servicos.h"
#include "reports/RelatorioPdf.h"
#include "rules/RegrasResponsavel.h"
#include "shell/ugPrincipal.h"

#include <QFileInfo>
#include <cstdio>

namespace kova::comandos {

namespace {

// These exit codes are local to this file. Correct and usage match the shared values, but here
// interruption is 3.
constexpr int kCorreto = 0, kErros = 1, kUso = 2, kInterrompido = 3;

// Values of a repeatable option, and the value of a single one.
QStringList valores(const QStringList &args, const QString &opcao)
{
    QStringList r;
    // An option in last position has no value and yields nothing. Each other occurrence yields one
    // value, so callers count the values to reject repeats: `--data 01012020 --data 02012020`
    // gives two.
    for (int i = 0; i + 1 < args.size(); ++i)
        if (args[i] == opcao) r << args[i + 1];
    return r;
}

// Each token must be a flag listed in semValor, or a listed option followed by any next token as
// its value. A bare word or a trailing option makes the whole command line unknown.
bool argumentosConhecidos(const QStringList &args, const QStringList &comValor, const QStringList &semValor = {})
{
    for (int i = 0; i < args.size(); ++i) {
        if (semValor.contains(args[i])) continue;
        if (!comValor.contains(args[i]) || i + 1 >= args.size()) return false;
        ++i;
    }
    return true;
}

// The generation date: "0421", "0420" or "0423" with the message text when it fails.
bool dataValida(const QString &data)
{
    const QString codigo = CriticaDataGeracao(data, AnoBaseAtual);
    // "0000" is the code of an accepted date; any other code is shown with its catalogue text.
    if (codigo == QLatin1String("0000")) return true;
    escreve(stderr, QStringLiteral("kova: data de geração ") + data + QStringLiteral(" recusada (") + codigo
                        + QStringLiteral("): ") + TextoMensagem(codigo));
    return false;
}

QString unidadeDe(const QStringList &args)
{
    const QStringList u = valores(args, QStringLiteral("--unidade"));
    // Defaults to C; the last --unidade wins, and uppercasing lets "a" pass as A.
    return u.isEmpty() ? QStringLiteral("C") : u.last().toUpper();
}

// The findings of the check in one pass: the errors first (when there are any),
// then the warnings, each group under its title.
void listaOcorrencias(QSqlDatabase db, bool comErros, bool tabelasTrabalho)
{
    QString grupo, responsavel;
    // Titles depend on the order in which findings arrive: a title is printed each time errwar
    // changes, so errors followed by warnings give exactly two headings.
    PercorreOcorrencias(
        db,
        [&](const Ocorrencia &o) {
            const QString tipo = o.errwar.trimmed().toLower();
            if (tipo != grupo) {
                grupo = tipo;
                escreve(stdout, tipo == QLatin1String("err") ? QStringLiteral("Erros (impedem a gravação):")
                                                             : QStringLiteral("Avisos:"));
            }
            QString linha = QStringLiteral("  ");
            if (o.tiporegistro == u"0") {
                // The responsible person's identification is fetched once, and only if a type 0
                // finding arrives.
                if (responsavel.isEmpty()) responsavel = IdentificacaoResponsavel(db, tabelasTrabalho);
                linha += responsavel;
            } else {
                linha += o.inscricao + QLatin1Char('/') + o.prefixo + QStringLiteral(" registro ") + o.tiporegistro;
            }
            if (!o.copispasep.trimmed().isEmpty()) linha += QStringLiteral(" PIS ") + o.copispasep;
            linha += QStringLiteral(" [") + o.lbl.trimmed() + QStringLiteral("] ") + o.retorno + QStringLiteral(": ")
                     + TextoMensagem(o.retorno);
            if (!o.Conteudo.trimmed().isEmpty()) linha += QStringLiteral(" (") + o.Conteudo.trimmed() + QLatin1Char(')');
            escreve(stdout, linha);
        },
        comErros);
}

// The whole check; the exit code when it stops the command, or -1 to go on.
// When it refuses and `relatorio` names a file, the error report goes there as PDF.
int confere(QSqlDatabase db, const OpcoesConsistencia &o, ProgressoTerminal &progresso, const QString &relatorio = {})
{
    const int r = ConsisteDeclaracao(db, o, progresso);
    // An interruption returns 3 before anything is listed.
    if (r & ConsistenciaInterrompida) {
        escreve(stderr, QStringLiteral("Consistência interrompida pelo usuário"));
        return kInterrompido;
    }
    // comErros decides whether the error findings are listed along with the warnings.
    if (r & (ConsistenciaErros | ConsistenciaAvisos)) listaOcorrencias(db, r & ConsistenciaErros, o.tabelasTrabalho);
    // Warnings alone let the command go on (-1). Errors stop it with 1, after the optional PDF,
    // whose result is not examined.
    if (!(r & ConsistenciaErros)) return -1;
    if (!relatorio.isEmpty()) GravaRelatorioPdf(db, QStringLiteral("rptErros"), {}, relatorio);
    return kErros;
}

// The stored responsible person passes the checks of its window's save, as the
// wizard's page requires of it; otherwise the refusal is told.
bool responsavelAceito(QSqlDatabase db)
{
    if (ConfereResponsavelGuardado(db).ok()) return true;
    escreve(stderr, QStringLiteral("kova: ") + IdentificacaoResponsavel(db, false)
                        + QStringLiteral(" recusado; corrija os dados do responsável pela declaração em "
                                         "\"Dados Responsável\" do programa e grave novamente."));
    return false;
}

QString horaAgora() { return HoraGeracao(relogio().agora().time()); }

// Writes with the date given and the time of now; the exit code. After a
// complete writing, the protocol ("rptProtocolo") and the labels
// ("rptEtiqueta") go to the files named, when named.
int grava(OpcoesGravacao o, const QString &data, ProgressoTerminal &progresso, const QString &protocolo = {},
          const QString &etiqueta = {})
{
    o.dataGeracao = data;
    // The date comes from the caller, but the time is taken at the moment of writing.
    o.horaGeracao = horaAgora();
    const int r = GravaDeclaracao(o, progresso);
    const QString ano = QString::number(AnoBaseAtual);
    // Outcomes: interruption gives 3, an unavailable unit gives 6, and a writing error gives 6
    // when an environment cause is known, otherwise 1.
    if (r == GravacaoInterrompida) {
        escreve(stderr, QStringLiteral("A gravação do arquivo \"KOVA") + ano + QStringLiteral("\" interrompida pelo usuário!"));
        return kInterrompido;
    }
    if (r == GravacaoUnidadeIndisponivel) {
        escreve(stderr, TextoUnidadeIndisponivel().replace(QChar(13), QChar(10)));
        return kSaidaAmbiente;
    }
    if (r == GravacaoComErro) {
        const CausaAmbiente causa = CausaFalhaGravacao();
        escreve(stderr, QStringLiteral("Ocorreu um erro durante a gravação do arquivo de declaração KOVA") + ano
                            + QLatin1Char('.')
                            + (causa == CausaAmbiente::Nenhuma ? QString() : QLatin1Char(' ') + TextoCausaAmbiente(causa)));
        return causa == CausaAmbiente::Nenhuma ? kErros : kSaidaAmbiente;
    }
    // Each written file is listed before the reports are attempted.
    for (const QString &a : ArquivosGravados()) escreve(stdout, QStringLiteral("Arquivo gravado: ") + a);
    bool relatorios = true;
    QSqlDatabase db = sessao();
    // The report call comes before `&& relatorios`, so the labels are still attempted when the
    // protocol fails. Either failure gives 1 although the declaration was written.
    if (!protocolo.isEmpty()) relatorios = GravaRelatorioPdf(db, QStringLiteral("rptProtocolo"), {}, protocolo) && relatorios;
    if (!etiqueta.isEmpty()) relatorios = GravaRelatorioPdf(db, QStringLiteral("rptEtiqueta"), {}, etiqueta) && relatorios;
    return relatorios ? kCorreto : kErros;
}

}  // namespace

int Gravar(const QStringList &args)
{
    static const char kUsoGravar[] =
        "gravar --unidade C|A|B --data DDMMAAAA [--estabelecimento INSCRICAO/PREFIXO]... [--relatorio ARQUIVO.pdf]\n"
        "       [--protocolo ARQUIVO.pdf] [--etiqueta ARQUIVO.pdf]";
    // Every option takes a value; there are no flags here.
    if (!argumentosConhecidos(args, {QStringLiteral("--unidade"), QStringLiteral("--data"), QStringLiteral("--estabelecimento"),
                                     QStringLiteral("--relatorio"), QStringLiteral("--protocolo"), QStringLiteral("--etiqueta")}))
        return uso(kUsoGravar);
    const QStringList relatorios = valores(args, QStringLiteral("--relatorio"));
    const QStringList protocolos = valores(args, QStringLiteral("--protocolo"));
    const QStringList etiquetas = valores(args, QStringLiteral("--etiqueta"));
    // Report options may appear at most once. The date must appear exactly once, and the unit must
    // be A, B or C.
    if (relatorios.size() > 1 || protocolos.size() > 1 || etiquetas.size() > 1) return uso(kUsoGravar);
    const QStringList datas = valores(args, QStringLiteral("--data"));
    const QString unidade = unidadeDe(args);
    if (datas.size() != 1 || !QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}.contains(unidade))
        return uso(kUsoGravar);
    InstalaSeNecessario();
    QSqlDatabase db = abreSessao();
    // An unacceptable date ends with 2 after its code and text were shown.
    if (!dataValida(datas.first())) return kUso;
    // A set an earlier run left unfinished is told before this run replaces it.
    if (const QString incompleta = AvisoGravacaoIncompleta(); !incompleta.isEmpty())
        escreve(stderr, QStringLiteral("kova: ") + incompleta);
    QList<EstabelecimentoEscolhido> chaves;
    for (const QString &e : valores(args, QStringLiteral("--estabelecimento"))) {
        EstabelecimentoEscolhido escolhido;
        if (!LeEstabelecimentoEscolhido(e, escolhido)) return uso(kUsoGravar);
        chaves << escolhido;
    }

    InterlocutorTerminal interlocutor;
    OpcoesConsistencia oc;
    oc.anoBase = AnoBaseAtual;
    oc.criticaResponsavel = true;
    oc.gravacao = DatasGravacao{false, datas.first()};
    // All missing keys are listed; any missing key ends with 2.
    if (!chaves.isEmpty()) {
        QList<EstabelecimentoEscolhido> ausentes;
        oc.selecao = SelecaoEstabelecimentos(db, false, AnoBaseAtual, chaves, &ausentes);
        for (const EstabelecimentoEscolhido &a : ausentes)
            escreve(stderr, QStringLiteral("kova: estabelecimento não encontrado: ") + a.inscricao + QLatin1Char('/') + a.prefixo);
        if (!ausentes.isEmpty()) return kUso;
    }
    // The selection list: every establishment of the base year, or the chosen ones, in key order.
    QStringList lista;
    const QList<EmpresaListada> empresas = EmpresasDoAno(QString::number(AnoBaseAtual));
    // The selection is read by the position i of each establishment in the year's list. Without a
    // selection every establishment goes in.
    for (int i = 0; i < empresas.size(); ++i)
        if (!oc.selecao || oc.selecao->value(i)) lista << empresas[i].chave;
    // An empty list shows catalogue message 1700 and exits 1.
    if (lista.isEmpty()) {
        MostraMensagem(QStringLiteral("1700"));
        return kErros;
    }

    OpcoesGravacao o;
    o.lista = lista;
    o.unidade = unidade;
    if (!CabeNaUnidade(o)) return kErros;   // refused before the check
    ProgressoTerminal progresso;
    // value(0) is empty when the option was not given, so no report path is passed.
    if (const int r = confere(db, oc, progresso, relatorios.value(0)); r >= 0) return r;
    if (!responsavelAceito(db)) return kErros;
    return grava(o, datas.first(), progresso, protocolos.value(0), etiquetas.value(0));
}

int Retificar(const QStringList &args)
{
    static const char kUsoRetificar[] =
        "retificar --data DDMMAAAA [--unidade C|A|B] --vinculo INSCRICAO/PREFIXO/PIS/ADMISSAO[/NOME]... "
        "[--estabelecimento INSCRICAO/PREFIXO]...";
    if (!argumentosConhecidos(args, {QStringLiteral("--unidade"), QStringLiteral("--data"), QStringLiteral("--vinculo"),
                                     QStringLiteral("--estabelecimento")}))
        return uso(kUsoRetificar);
    const QStringList datas = valores(args, QStringLiteral("--data"));
    const QStringList vinculos = valores(args, QStringLiteral("--vinculo"));
    const QStringList estabelecimentos = valores(args, QStringLiteral("--estabelecimento"));
    // The date is required once, and at least one link or one establishment must be named.
    if (datas.size() != 1 || (vinculos.isEmpty() && estabelecimentos.isEmpty())) return uso(kUsoRetificar);
    InstalaSeNecessario();
    QSqlDatabase db = abreSessao();
    if (!dataValida(datas.first())) return kUso;
    InterlocutorTerminal interlocutor;
    // The rectification tables are created before the year's choice is loaded.
    if (!CriaTabelasRetificacao()) return kErros;
    EscolhaRetificacao escolha = EscolhaRetificacao::carrega(QString::number(AnoBaseAtual));
    // Linear search by inscription and prefix. A miss is reported on standard error and answers
    // -1.
    auto acha = [&](const QString &inscricao, const QString &prefixo) -> int {
        for (const EstabelecimentoEscolha &e : escolha.estabelecimentos)
            if (e.inscricao == inscricao && e.prefixo == prefixo) return e.indice;
        escreve(stderr, QStringLiteral("kova: estabelecimento não encontrado: ") + inscricao + QLatin1Char('/') + prefixo);
        return -1;
    };
    for (const QString &e : estabelecimentos) {
        const QStringList p = e.split(QLatin1Char('/'));
        const int i = p.size() == 2 ? acha(p[0], p[1]) : -1;
        // A value not shaped as INSCRICAO/PREFIXO prints the usage text. A well-formed but unknown
        // establishment was already reported and exits 2.
        if (i < 0) return p.size() == 2 ? kUso : uso(kUsoRetificar);
        escolha.estabelecimentos[i].escolhido = true;
    }
    for (const QString &v : vinculos) {
        const QStringList p = v.split(QLatin1Char('/'));
        // A link has four fields plus an optional name: INSCRICAO/PREFIXO/PIS/ADMISSAO gives 4
        // parts, and p.value(4) is then empty.
        if (p.size() < 4 || p.size() > 5) return uso(kUsoRetificar);
        const int i = acha(p[0], p[1]);
        if (i < 0) return kUso;
        escolha.estabelecimentos[i].escolhido = true;
        // atual points at the establishment just found before the link is marked. The fourth field
        // passed is the count of links it already holds.
        escolha.atual = i;
        escolha.marcaVinculo({p[2], p[3], p.value(4), int(escolha.estabelecimentos[i].vinculos.size())}, true);
    }
    for (const EstabelecimentoEscolha &e : escolha.estabelecimentos) {
        if (e.escolhido && e.temVinculos && e.vinculos.isEmpty()) {   // an establishment with links needs chosen links
            MostraMensagem(QStringLiteral("1304"));
            return kUso;
        }
    }
    // The selection is released whether or not preparation succeeded.
    const bool preparado = PreparaRetificacao(escolha);
    LiberaSelecao(escolha);
    if (!preparado) return kErros;

    ProgressoTerminal progresso;
    OpcoesConsistencia oc;
    // Both the check and the writing read the rectification's work tables.
    oc.tabelasTrabalho = true;
    oc.criticaResponsavel = true;
    oc.gravacao = DatasGravacao{true, datas.first()};
    if (const int r = confere(db, oc, progresso); r >= 0) return r;
    if (!responsavelAceito(db)) return kErros;
    OpcoesGravacao o;
    // The unit defaults to C, as in gravar. No protocol or label PDFs are written for a
    // rectification.
    o.unidade = unidadeDe(args);
    o.retificacao = true;
    o.tabelasTrabalho = true;
    return grava(o, datas.first(), progresso);
}

int Transmitir(const QStringList &argumentos)
{
    static const char kUsoTransmitir[] = "transmitir ARQUIVO [--certificado]";
    QStringList args = argumentos;
    // --certificado may appear anywhere; after removing it, exactly one non-option argument must
    // remain.
    const bool certificado = args.removeAll(QStringLiteral("--certificado")) > 0;
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) return uso(kUsoTransmitir);
    const QFileInfo fi(args.first());
    if (!fi.isFile()) {
        escreve(stderr, QStringLiteral("kova: arquivo não encontrado: ") + args.first());
        // A missing file is a usage error here, exit 2.
        return kUso;
    }
    InterlocutorTerminal interlocutor;
    const ResultadoTransmissao r = TransmiteDeclaracao(fi.absoluteFilePath(), certificado);
    // Both a fresh transmission and an already transmitted file go on to print the protocol.
    if (r != ResultadoTransmissao::Transmitido && r != ResultadoTransmissao::JaTransmitido) return kErros;

    // The delivery protocol, as the printed report shows it.
    const QString recibo = CaminhoRecibo(fi.absoluteFilePath());
    // The receipt path is derived from the file path. Without that file the declaration counts as
    // not transmitted.
    if (!QFileInfo(recibo).isFile()) {
        escreve(stderr, QStringLiteral("Declaração não transmitida."));
        return kErros;
    }
    const auto parametros = ParametrosDoRecibo(recibo, QString::number(AnoBaseAtual));
    // A receipt yielding no parameters ends with 1 and prints nothing.
    if (parametros.isEmpty()) return kErros;
    escreve(stdout, QStringLiteral("Protocolo de entrega da declaração"));
    for (const auto &[nome, valor] : parametros)
        escreve(stdout, nome + QStringLiteral(": ") + valor);
    return kCorreto;
}

}  // namespace kova::comandos
