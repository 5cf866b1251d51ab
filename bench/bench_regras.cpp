// Cost of the field rules that read reference tables, called as the
// whole-declaration check calls them: many times over the same tables.
#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "data/UdmPLKova.h"
#include "rules/RegrasEndereco.h"
#include "rules/RegrasEstabelecimento.h"
#include "rules/TabelasReferencia.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace kova;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The number of loop passes; each pass makes three rule calls.
    const int chamadas = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1'000'000;
    QTemporaryDir pasta;
    qputenv("KOVA_HOME", pasta.path().toUtf8());
    InstalaSeNecessario();
    TdmPLKova dm;
    QSqlDatabase db = dm.dbKova();
    {
        // The municipality and CNAE tables are emptied and refilled in one transaction, so the
        // rules see only the rows generated here.
        Transacao t(db);
        executa(db, QStringLiteral("DELETE FROM TB8MUNIC"));
        executa(db, QStringLiteral("DELETE FROM TB8CNAE"));
        for (int i = 0; i < 5600; ++i)
            executa(db, QStringLiteral("INSERT INTO TB8MUNIC (CoMunicipio, NoMunicipio, CoCep, InFaixa) VALUES (?, ?, ?, '0')"),
                    {QStringLiteral("35%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("MUNICIPIO %1").arg(i),
                     QStringLiteral("%1").arg(11300 + i, 5, 10, QLatin1Char('0'))});
        for (int i = 0; i < 1300; ++i)
            executa(db, QStringLiteral("INSERT INTO TB8CNAE (CoCnae) VALUES (?)"),
                    {QStringLiteral("%1").arg(1000000 + i * 7, 7, 10, QLatin1Char('0'))});
        t.commit();
    }
    // Called after the tables are rewritten and before any rule is timed.
    referenciasAlteradas();

    QStringList municipios, ceps, cnaes;
    for (int i = 0; i < 5600; ++i) {
        municipios << QStringLiteral("35%1").arg(i, 5, 10, QLatin1Char('0'));
        ceps << QStringLiteral("%1000").arg(11300 + i, 5, 10, QLatin1Char('0'));
    }
    for (int i = 0; i < 1300; ++i) cnaes << QStringLiteral("%1").arg(1000000 + i * 7, 7, 10, QLatin1Char('0'));

    QElapsedTimer relogio;
    relogio.start();
    int falhas = 0;
    for (int i = 0; i < chamadas; ++i) {
        // The index wraps with i % 5600 and i % 1300, so the same codes are queried over and over.
        const QString &municipio = municipios.at(i % 5600);
        falhas += CriticaMunicipio(municipio) != u"0000";
        falhas += CriticaCepMunicipio(ceps.at(i % 5600), municipio, 0) != u"0000";
        falhas += CriticaCnae(cnaes.at(i % 1300)) != u"0000";
    }
    const qint64 ms = relogio.elapsed();
    std::printf("%d x 3 regras com tabelas: %lld ms (%.0f ns por regra), %d falhas\n", chamadas, ms,
                ms * 1e6 / (3.0 * chamadas), falhas);
    // The exit code is 1 if any call returned something other than "0000".
    return falhas == 0 ? 0 : 1;
}
