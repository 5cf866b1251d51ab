/*
 * Runs the commands on the data folder as a whole, each checking its argument count first. Backup,
 * restore and indexing run through comSessao on an opened session with a terminal progress bar.
 * Salvage works on the database file without a session, while migration and server set-up open no
 * session here. Library results become exit codes here: ResultadoCopia through saida, salvage by
 * lost rows, and migration by its outcome.
 */
#include "ComandosUtilitarios.h"

#include "Saida.h"
#include "cli/InterlocutorTerminal.h"
#include "cli/ProgressoTerminal.h"
#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "data/PreparoServidor.h"
#include "data/Servidor.h"
#include "platform/Configuracao.h"
#include "utilities/ugBackup.h"
#include "utilities/ugGeraIndice.h"
#include "utilities/ugMigracao.h"
#include "utilities/ugResgate.h"

#include <QDir>
#include <QFileInfo>

namespace kova::comandos {

namespace {

constexpr int kCorreto = 0, kErros = 1, kInterrompido = 3, kAmbiente = 6;

// Any ResultadoCopia other than the three named maps to 1.
int saida(ResultadoCopia r)
{
    switch (r) {
    case ResultadoCopia::Sucesso: return kCorreto;
    case ResultadoCopia::Interrompida: return kInterrompido;
    case ResultadoCopia::Ambiente: return kAmbiente;
    default: return kErros;
    }
}

// Runs `operacao` on the installed database, with the terminal's boxes and progress.
template <typename Operacao>
int comSessao(Operacao operacao)
{
    // The interlocutor and progress objects live exactly as long as the call to `operacao`. The
    // progress object installs its Ctrl-C handler on construction and restores the previous
    // handler when it is destroyed here.
    InstalaSeNecessario();
    QSqlDatabase db = abreSessao();
    InterlocutorTerminal interlocutor;
    ProgressoTerminal progresso;
    return operacao(db, progresso);
}

// Resolves a relative name against the current directory before it is handed on.
QString absoluto(const QString &arquivo) { return QFileInfo(arquivo).absoluteFilePath(); }

}  // namespace

int Backup(const QStringList &args)
{
    if (args.size() != 1) return uso("backup ARQUIVO");
    return comSessao([&](QSqlDatabase db, Progresso &p) { return saida(GravaBackup(db, absoluto(args.first()), p)); });
}

int Restaurar(const QStringList &args)
{
    if (args.size() != 1) return uso("restaurar ARQUIVO");
    return comSessao([&](QSqlDatabase db, Progresso &p) { return saida(RestauraBackup(db, absoluto(args.first()), p)); });
}

int Indexar(const QStringList &args)
{
    if (!args.isEmpty()) return uso("indexar");
    return comSessao([](QSqlDatabase db, Progresso &p) { return GeraIndices(db, p) ? kCorreto : kErros; });
}

int Resgatar(const QStringList &args)
{
    if (!args.isEmpty()) return uso("resgatar");
    InstalaSeNecessario();
    if (bancoNoServidor()) {
        escreve(stderr, QStringLiteral("O banco de dados está no servidor do escritório, que cuida das próprias páginas: "
                                       "não há arquivo a resgatar."));
        return kErros;
    }
    // The session is not opened: the salvage works on the file alone.
    ProgressoTerminal progresso;
    const ResultadoResgate r = ResgataBanco(ArquivoBanco(), progresso);
    escreve(stdout, TextoResultadoResgate(r));
    // Exits 1 as soon as any table reports lost rows; exits 0 only when no table lost any.
    for (const ResgateTabela &t : r.tabelas)
        if (t.perdidas != 0) return kErros;
    return kCorreto;
}

int Migrar(const QStringList &args)
{
    const int para = args.indexOf(QStringLiteral("--para"));
    const QString alvo = para >= 0 ? args.value(para + 1) : QString();
    const bool substituir = args.contains(QStringLiteral("--substituir"));
    // The --para value is whatever follows it. Because the count is fixed at 2, or at 3 when
    // --substituir is present, the order of the options is free: "--substituir --para sqlite" is
    // accepted.
    if ((alvo != u"postgresql" && alvo != u"sqlite") || args.size() != (substituir ? 3 : 2))
        return uso("migrar --para postgresql|sqlite [--substituir]");
    InterlocutorTerminal interlocutor;
    const ResultadoMigracao r = Migra(alvo == u"postgresql" ? DestinoMigracao::Servidor : DestinoMigracao::Arquivo, substituir);
    for (const QString &l : r.preparo) escreve(stdout, l);
    // A blank line separates the preparation lines from the migration lines, and only when there
    // were preparation lines.
    if (!r.preparo.isEmpty()) escreve(stdout, QString());
    for (const QString &l : r.linhas) escreve(stdout, l);
    switch (r.desfecho) {
    case ResultadoMigracao::Migrado:
        escreve(stdout, QStringLiteral("Dados copiados e conferidos."));
        escreve(stdout, alvo == u"postgresql"
                            ? QStringLiteral("O programa passa a usar o servidor (Tipo=postgresql na seção [Banco] do PLKova.ini).")
                            : QStringLiteral("O programa passa a usar o arquivo DADOS/kova.db (Tipo=sqlite na seção [Banco] do PLKova.ini)."));
        if (!r.arquivoAntigo.isEmpty())
            escreve(stdout, QStringLiteral("O arquivo antigo foi guardado como %1; ele não é mais usado.")
                                .arg(QDir::toNativeSeparators(r.arquivoAntigo)));
        return kCorreto;
    case ResultadoMigracao::DestinoComDados:
        escreve(stderr, QStringLiteral("O destino já contém declarações; nada foi copiado. Use --substituir para substituí-las."));
        return kErros;
    case ResultadoMigracao::Divergencia:
        escreve(stderr, QStringLiteral("A conferência encontrou diferenças; o destino ficou como estava."));
        return kErros;
    }
    // An outcome not handled above exits 1.
    return kErros;
}

}  // namespace kova::comandos

namespace kova::comandos {

int Servidor(const QStringList &argumentos)
{
    static const char kUso[] = "servidor preparar [--dono PAPEL] [--grupo PAPEL] | servidor testar";
    QStringList args = argumentos;
    if (args.isEmpty()) return uso(kUso);
    // The first argument is the action; the rest are options of that action.
    const QString acao = args.takeFirst();
    const ServidorBanco servidor = Configuracao::atual().parametrosServidor();
    InterlocutorTerminal interlocutor;
    if (acao == u"testar") {
        if (!args.isEmpty()) return uso(kUso);
        const ResultadoTesteConexao t = TestaConexao(servidor);
        escreve(t.ok ? stdout : stderr, t.texto);
        return t.ok ? kCorreto : kErros;
    }
    if (acao != u"preparar") return uso(kUso);
    // Roles start from PapeisPadrao for the configured schema; --dono and --grupo override them.
    PapeisServidor papeis = PapeisPadrao(servidor.esquema);
    for (const auto &[opcao, destino] : {std::pair{QStringLiteral("--dono"), &papeis.dono}, std::pair{QStringLiteral("--grupo"), &papeis.grupo}}) {
        const qsizetype i = args.indexOf(opcao);
        if (i < 0) continue;
        // An option given as the last argument, with no value after it, is a usage error.
        if (i + 1 >= args.size()) return uso(kUso);
        *destino = args.takeAt(i + 1);
        // The value at i + 1 is taken before the option at i is removed, so index i still points
        // at the option. Only the first occurrence of each option is consumed; a repeated one is
        // left for the emptiness check to reject.
        args.removeAt(i);
    }
    // Any argument left unconsumed is a usage error.
    if (!args.isEmpty()) return uso(kUso);
    for (const QString &l : PreparaServidor(servidor, papeis).relatorio()) escreve(stdout, l);
    return kCorreto;
}

}  // namespace kova::comandos
