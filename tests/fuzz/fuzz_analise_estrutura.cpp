// Fuzz target: any file content given to the structure analysis, in both
// layouts, ends in a structure error or a sound result, never a crash or a
// hang. The first byte chooses the layout. With KOVA_FUZZ_SEMENTES set to a
// folder, the start writes sound files there to seed the corpus.
#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "import/ugAnaliseEstrutura.h"
#include "output/ugClArquivo.h"
#include "platform/Progresso.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

using namespace kova;

namespace {

QTemporaryDir *gPasta = nullptr;

void gravaSementes(QSqlDatabase db, const QString &pasta)
{
    QDir().mkpath(pasta);
    QSqlRecord resp = db.record(QStringLiteral("BD8Resp"));
    QSqlRecord emp = db.record(QStringLiteral("BD8Emp"));
    emp.setValue(QStringLiteral("CoCgcCeiEstabelecimento"), QStringLiteral("11222333000181"));
    emp.setValue(QStringLiteral("NuPrefixoEstabelecimento"), QStringLiteral("01"));
    emp.setValue(QStringLiteral("InKovaNegEstabelecimento"), QStringLiteral("0"));
    QSqlRecord vinc = db.record(QStringLiteral("BD8Vinc"));
    vinc.setValue(QStringLiteral("CoNacionalidade"), QStringLiteral("10"));
    ParametrosArquivo p;
    ContadoresArquivo c;
    QByteArray arquivo = MontaRegistroTipoZero(resp, QStringLiteral("11222333000181"), QStringLiteral("01"), p, c) + "\r\n";
    arquivo += MontaRegistroTipoUm(emp, p, c) + "\r\n";
    arquivo += MontaRegistroTipoDois(vinc, c) + "\r\n";
    arquivo += MontaRegistroTipoNove(resp, p, c) + "\r\n";
    for (const char layout : {'A', 'P'}) {
        QFile f(pasta + QStringLiteral("/semente-") + QLatin1Char(layout));
        if (f.open(QIODevice::WriteOnly)) f.write(layout + arquivo);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    gPasta = new QTemporaryDir;
    qputenv("KOVA_HOME", gPasta->path().toUtf8());
    InstalaSeNecessario();
    QSqlDatabase db = abreSessao();
    // Throw-away database: no need to wait for the disk on every run.
    executa(db, QStringLiteral("PRAGMA synchronous = OFF"));
    executa(db, QStringLiteral("PRAGMA journal_mode = MEMORY"));
    if (const char *sementes = std::getenv("KOVA_FUZZ_SEMENTES")) gravaSementes(db, QString::fromLocal8Bit(sementes));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    if (tamanho == 0) return 0;
    const QString caminho = gPasta->filePath(QStringLiteral("entrada.dec"));
    {
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(reinterpret_cast<const char *>(dados) + 1, qint64(tamanho - 1));
    }
    TAnaliseEstrutura analise(sessao());
    analise.DefineAnoAnterior(dados[0] == 'P');
    int estabelecimentos = 0, vinculos = 0;
    const int r = analise.AnalisarArquivo(caminho, 2007, dados[0] == 'P', PastaDados(), semProgresso(),
                                          estabelecimentos, vinculos);
    if (r != 0 && r != TAnaliseEstrutura::ErroEstrutura && r != TAnaliseEstrutura::ArquivoRetificacao) std::abort();
    if ((r == TAnaliseEstrutura::ErroEstrutura) != (analise.UltimaMensagem() != 0)) std::abort();
    return 0;
}
