// Time and size of the declaration reports and the error report for a large
// establishment: building the content from the database and drawing the PDF.
//   bench_relatorios [VINCULOS]   (default 5000)
#include "DesenhoRelatorio.h"
#include "TdmRaveRelatorios.h"
#include "data/BancoDados.h"
#include "data/Instalacao.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace kova;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int vinculos = argc > 1 ? QByteArray(argv[1]).toInt() : 5000;
    QTemporaryDir pasta;
    qputenv("KOVA_HOME", pasta.path().toUtf8());
    InstalaSeNecessario();
    QSqlDatabase db = abreSessao();
    {
        Transacao t(db);
        executa(db, QStringLiteral("INSERT INTO BD8Emp (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                                   "InInscrEstabelecimento, NoRazaoEstabelecimento) VALUES (?, ?, ?, ?, ?)"),
                {QStringLiteral("2007"), QStringLiteral("11222333000181"), QStringLiteral("01"), QStringLiteral("1"),
                 QStringLiteral("EMPRESA GRANDE LTDA")});
        for (int i = 0; i < vinculos; ++i)
            executa(db, QStringLiteral("INSERT INTO BD8Vinc (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                                       "CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado, VaSalContratualEmpregado, "
                                       "VaJaneiroEmpregado) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("2007"), QStringLiteral("11222333000181"), QStringLiteral("01"),
                     QStringLiteral("%1").arg(10000000000LL + i, 11, 10, QLatin1Char('0')), QStringLiteral("01012007"),
                     QStringLiteral("EMPREGADO NUMERO %1").arg(i), QStringLiteral("000123456"), QStringLiteral("000123456")});
        t.commit();
    }
    for (const char *nome : {"RelatorioResumido", "RelatorioCompleto"}) {
        TdmRaveRelatorios dm(db);
        const ParametrosRelatorio p = ParametrosPadrao(QLatin1String(nome));
        for (auto it = p.cbegin(); it != p.cend(); ++it) dm.defineParametro(it.key(), it.value());
        QElapsedTimer relogio;
        relogio.start();
        const relatorio::Documento d = dm.Documento(QLatin1String(nome));
        const qint64 montagem = relogio.restart();
        const QString arquivo = pasta.filePath(QLatin1String(nome) + QStringLiteral(".pdf"));
        relatorio::GravaPdf(d, arquivo);
        std::printf("%s: %d vínculos, conteúdo %lld ms, PDF %lld ms, %lld KiB\n", nome, vinculos, montagem,
                    relogio.elapsed(), QFileInfo(arquivo).size() / 1024);
    }
    return 0;
}
