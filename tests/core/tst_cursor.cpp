// The forward-only reading the check and the writer walk whole tables with:
// reading a row into the strings of the row before must never change a copy
// taken of them, and every kind of value must come back as stored.
#include "Apoio.h"
#include "data/BancoDados.h"
#include "data/CursorLeitura.h"

#include <QtTest>

using namespace kova;
using namespace kova::teste;

class TstCursor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linhasLidasNasMesmasStrings();
};

void TstCursor::linhasLidasNasMesmasStrings()
{
    ProgramaTeste p;
    QSqlDatabase db = p.db();
    executa(db, QStringLiteral("CREATE TEMP TABLE t (n INTEGER, v TEXT)"));
    const QList<QVariant> valores = {QStringLiteral("MARIA DA SILVA"), QStringLiteral("JOSE"),   // shorter
                                     QStringLiteral("SÃO PAULO"),                              // not ASCII
                                     QStringLiteral("RIO DE JANEIRO"), QVariant(),             // NULL
                                     QVariant(), QStringLiteral("CURITIBA")};
    for (int i = 0; i < valores.size(); ++i)
        executa(db, QStringLiteral("INSERT INTO t VALUES (?, ?)"),
                {i, valores[i].isNull() ? QVariant(QMetaType(QMetaType::QString)) : valores[i]});

    const QStringList esperadas = {QStringLiteral("MARIA DA SILVA"), QStringLiteral("JOSE"),
                                   QStringLiteral("SÃO PAULO"),      QStringLiteral("RIO DE JANEIRO"),
                                   QString(),                        QString(),
                                   QStringLiteral("CURITIBA")};
    CursorLeitura c(db, QStringLiteral("SELECT v FROM t ORDER BY n"));

    // Read into one string kept alone: each row overwrites the one before.
    c.executa();
    QString lido;
    for (const QString &esperada : esperadas) {
        QVERIFY(c.proxima());
        c.texto(0, lido);
        QCOMPARE(lido, esperada);
        QCOMPARE(lido.isNull(), esperada.isNull());
    }
    QVERIFY(!c.proxima());

    // Copies taken along the way (as a finding keeps a field) keep their text.
    c.executa();
    QStringList copias;
    while (c.proxima()) {
        c.texto(0, lido);
        copias << lido;
    }
    QCOMPARE(copias, esperadas);
}

QTEST_GUILESS_MAIN(TstCursor)
#include "tst_cursor.moc"
