#include "ComandosGravacao.h"

#include "cli/ProgressoTerminal.h"
#include "Saida.h"
#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "data/Mensagens.h"
#include "output/Recibo.h"
#include "output/ugConsistencia.h"
#include "output/ugGravaDecl00.h"
#include "output/ugRetificacao.h"
#include "output/ugTransmissao.h"
#include "platform/Interlocutor.h"
#include "platform/Servicos.h"
#include "rules/RegrasResponsavel.h"
#include "shell/ugPrincipal.h"

#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace kova::comandos {

namespace {

constexpr int kCorreto = 0, kErros = 1, kUso = 2, kInterrompido = 3;

// Boxes on the terminal. At a terminal a question is put to the user; without
// one a box with "Cancelar" is cancelled (nobody can insert a diskette) and any
// other takes its default button.
class InterlocutorTerminal final : public Interlocutor {
public:
    InterlocutorTerminal() : m_interativo(isatty(STDIN_FILENO) != 0) { defineInterlocutor(this); }
    ~InterlocutorTerminal() override { defineInterlocutor(nullptr); }
    int mostra(const Caixa &c) override
    {
        QString texto = c.texto;
        texto.replace(QChar(13), QChar(10)).replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
        escreve(stderr, c.titulo + QStringLiteral(": ") + texto);
        const bool simNao = (c.botoes & BotaoSim) && (c.botoes & BotaoNao);
        const bool okCancelar = (c.botoes & BotaoOk) && (c.botoes & BotaoCancelar);
        if (!simNao && !okCancelar) return c.padrao;
        if (!m_interativo) return okCancelar ? int(BotaoCancelar) : c.padrao;
        std::fprintf(stderr, "%s", simNao ? "[s/n] " : "[Enter = OK, c = Cancelar] ");
        QTextStream in(stdin);
        const QString r = in.readLine().trimmed().toLower();
        if (simNao) return r.startsWith(QLatin1Char('s')) ? BotaoSim : r.startsWith(QLatin1Char('n')) ? BotaoNao : c.padrao;
        return r.startsWith(QLatin1Char('c')) ? BotaoCancelar : BotaoOk;
    }

private:
    bool m_interativo;
};

// Values of a repeatable option, and the value of a single one.
QStringList valores(const QStringList &args, const QString &opcao)
{
    QStringList r;
    for (int i = 0; i + 1 < args.size(); ++i)
        if (args[i] == opcao) r << args[i + 1];
    return r;
}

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
    if (codigo == QLatin1String("0000")) return true;
    escreve(stderr, QStringLiteral("kova: data de geração ") + data + QStringLiteral(" recusada (") + codigo
                        + QStringLiteral("): ") + TextoMensagem(codigo));
    return false;
}

QString unidadeDe(const QStringList &args)
{
    const QStringList u = valores(args, QStringLiteral("--unidade"));
    return u.isEmpty() ? QStringLiteral("C") : u.last().toUpper();
}

// The findings of the check in one pass: the errors first (when there are any),
// then the warnings, each group under its title.
void listaOcorrencias(QSqlDatabase db, bool comErros)
{
    QString grupo;
    PercorreOcorrencias(
        db,
        [&](const Ocorrencia &o) {
            const QString tipo = o.errwar.trimmed().toLower();
            if (tipo != grupo) {
                grupo = tipo;
                escreve(stdout, tipo == QLatin1String("err") ? QStringLiteral("Erros (impedem a gravação):")
                                                             : QStringLiteral("Avisos:"));
            }
            QString linha = QStringLiteral("  ") + o.inscricao + QLatin1Char('/') + o.prefixo
                            + QStringLiteral(" registro ") + o.tiporegistro;
            if (!o.copispasep.trimmed().isEmpty()) linha += QStringLiteral(" PIS ") + o.copispasep;
            linha += QStringLiteral(" [") + o.lbl.trimmed() + QStringLiteral("] ") + o.retorno + QStringLiteral(": ")
                     + TextoMensagem(o.retorno);
            if (!o.Conteudo.trimmed().isEmpty()) linha += QStringLiteral(" (") + o.Conteudo.trimmed() + QLatin1Char(')');
            escreve(stdout, linha);
        },
        comErros);
}

// The whole check; the exit code when it stops the command, or -1 to go on.
int confere(QSqlDatabase db, const OpcoesConsistencia &o, ProgressoTerminal &progresso)
{
    const int r = ConsisteDeclaracao(db, o, progresso);
    if (r & ConsistenciaInterrompida) {
        escreve(stderr, QStringLiteral("Consistência interrompida pelo usuário"));
        return kInterrompido;
    }
    if (r & (ConsistenciaErros | ConsistenciaAvisos)) listaOcorrencias(db, r & ConsistenciaErros);
    return (r & ConsistenciaErros) ? kErros : -1;
}

QString horaAgora() { return HoraGeracao(relogio().agora().time()); }

// Writes with the date given and the time of now; the exit code.
int grava(OpcoesGravacao o, const QString &data, ProgressoTerminal &progresso)
{
    o.dataGeracao = data;
    o.horaGeracao = horaAgora();
    const int r = GravaDeclaracao(o, progresso);
    const QString ano = QString::number(AnoBaseAtual);
    if (r == GravacaoInterrompida) {
        escreve(stderr, QStringLiteral("A gravação do arquivo \"KOVA") + ano + QStringLiteral("\" interrompida pelo usuário!"));
        return kInterrompido;
    }
    if (r == GravacaoComErro) {
        escreve(stderr, QStringLiteral("Ocorreu um erro durante a gravação do arquivo de declaração KOVA") + ano
                            + QLatin1Char('.'));
        return kErros;
    }
    for (const QString &a : ArquivosGravados()) escreve(stdout, QStringLiteral("Arquivo gravado: ") + a);
    return kCorreto;
}

}  // namespace

int Gravar(const QStringList &args)
{
    static const char kUsoGravar[] = "gravar --unidade C|A|B --data DDMMAAAA [--estabelecimento INSCRICAO/PREFIXO]...";
    if (!argumentosConhecidos(args, {QStringLiteral("--unidade"), QStringLiteral("--data"), QStringLiteral("--estabelecimento")}))
        return uso(kUsoGravar);
    const QStringList datas = valores(args, QStringLiteral("--data"));
    const QString unidade = unidadeDe(args);
    if (datas.size() != 1 || !QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}.contains(unidade))
        return uso(kUsoGravar);
    InstalaSeNecessario();
    QSqlDatabase db = abreSessao();
    if (!dataValida(datas.first())) return kUso;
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
    if (!chaves.isEmpty()) {
        QList<EstabelecimentoEscolhido> ausentes;
        oc.selecao = SelecaoEstabelecimentos(db, false, AnoBaseAtual, chaves, &ausentes);
        for (const EstabelecimentoEscolhido &a : ausentes)
            escreve(stderr, QStringLiteral("kova: estabelecimento não encontrado: ") + a.inscricao + QLatin1Char('/') + a.prefixo);
        if (!ausentes.isEmpty()) return kUso;
    }
    // The selection list: every establishment of the base year, or the chosen ones, in key order.
    QStringList lista;
    QSqlQuery q = executa(db,
                          QStringLiteral("SELECT AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento FROM BD8Emp "
                                         "WHERE AnBase = ? ORDER BY CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento"),
                          {QString::number(AnoBaseAtual)});
    for (int i = 0; q.next(); ++i)
        if (!oc.selecao || oc.selecao->value(i)) lista << LinhaSelecao(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    if (lista.isEmpty()) {
        MostraMensagem(QStringLiteral("1700"));
        return kErros;
    }

    OpcoesGravacao o;
    o.lista = lista;
    o.unidade = unidade;
    if (!CabeNaUnidade(o)) return kErros;   // refused before the check
    ProgressoTerminal progresso;
    if (const int r = confere(db, oc, progresso); r >= 0) return r;
    return grava(o, datas.first(), progresso);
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
    if (datas.size() != 1 || (vinculos.isEmpty() && estabelecimentos.isEmpty())) return uso(kUsoRetificar);
    InstalaSeNecessario();
    QSqlDatabase db = abreSessao();
    if (!dataValida(datas.first())) return kUso;
    InterlocutorTerminal interlocutor;
    if (!CriaTabelasRetificacao()) return kErros;
    EscolhaRetificacao escolha = EscolhaRetificacao::carrega(QString::number(AnoBaseAtual));
    auto acha = [&](const QString &inscricao, const QString &prefixo) -> int {
        for (const EstabelecimentoEscolha &e : escolha.estabelecimentos)
            if (e.inscricao == inscricao && e.prefixo == prefixo) return e.indice;
        escreve(stderr, QStringLiteral("kova: estabelecimento não encontrado: ") + inscricao + QLatin1Char('/') + prefixo);
        return -1;
    };
    for (const QString &e : estabelecimentos) {
        const QStringList p = e.split(QLatin1Char('/'));
        const int i = p.size() == 2 ? acha(p[0], p[1]) : -1;
        if (i < 0) return p.size() == 2 ? kUso : uso(kUsoRetificar);
        escolha.estabelecimentos[i].escolhido = true;
    }
    for (const QString &v : vinculos) {
        const QStringList p = v.split(QLatin1Char('/'));
        if (p.size() < 4 || p.size() > 5) return uso(kUsoRetificar);
        const int i = acha(p[0], p[1]);
        if (i < 0) return kUso;
        escolha.estabelecimentos[i].escolhido = true;
        escolha.atual = i;
        escolha.marcaVinculo({p[2], p[3], p.value(4), int(escolha.estabelecimentos[i].vinculos.size())}, true);
    }
    for (const EstabelecimentoEscolha &e : escolha.estabelecimentos) {
        if (e.escolhido && e.temVinculos && e.vinculos.isEmpty()) {   // an establishment with links needs chosen links
            MostraMensagem(QStringLiteral("1304"));
            return kUso;
        }
    }
    const bool preparado = PreparaRetificacao(escolha);
    LiberaSelecao(escolha);
    if (!preparado) return kErros;

    ProgressoTerminal progresso;
    OpcoesConsistencia oc;
    oc.tabelasTrabalho = true;
    if (const int r = confere(db, oc, progresso); r >= 0) return r;
    OpcoesGravacao o;
    o.unidade = unidadeDe(args);
    o.retificacao = true;
    o.tabelasTrabalho = true;
    return grava(o, datas.first(), progresso);
}

int Transmitir(const QStringList &argumentos)
{
    static const char kUsoTransmitir[] = "transmitir ARQUIVO [--certificado]";
    QStringList args = argumentos;
    const bool certificado = args.removeAll(QStringLiteral("--certificado")) > 0;
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) return uso(kUsoTransmitir);
    const QFileInfo fi(args.first());
    if (!fi.isFile()) {
        escreve(stderr, QStringLiteral("kova: arquivo não encontrado: ") + args.first());
        return kUso;
    }
    InterlocutorTerminal interlocutor;
    const ResultadoTransmissao r = TransmiteDeclaracao(fi.absoluteFilePath(), certificado);
    if (r != ResultadoTransmissao::Transmitido && r != ResultadoTransmissao::JaTransmitido) return kErros;

    // The delivery protocol, as the printed report shows it.
    const QString recibo = CaminhoRecibo(fi.absoluteFilePath());
    if (!QFileInfo(recibo).isFile()) {
        escreve(stderr, QStringLiteral("Declaração não transmitida."));
        return kErros;
    }
    const QString linha = PrimeiraLinhaRecibo(recibo);
    bool carregou = true;
    if (!VerificaCRC(linha, &carregou)) {
        if (carregou) erro(QStringLiteral("Arquivo .rec inválido"));
        return kErros;
    }
    escreve(stdout, QStringLiteral("Protocolo de entrega da declaração"));
    for (const auto &[nome, valor] : ParametrosProtocolo(LeLinhaRecibo(linha), QString::number(AnoBaseAtual)))
        escreve(stdout, nome + QStringLiteral(": ") + valor);
    return kCorreto;
}

}  // namespace kova::comandos
