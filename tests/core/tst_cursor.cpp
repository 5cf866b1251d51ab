// The forward-only reading the check and the writer walk whole tables with:
// reading a row into the strings of the row before must never change a copy
// taken of them, and every kind of value must come back as stored; on the
// server the rows come in batches, with other statements between them.
#include "Apoio.h"
#include "data/BancoDados.h"
#include "data/CursorLeitura.h"

#include <QtTest>
#include <optional>

using namespace kova;
using namespace kova::teste;

class TstCursor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linhasLidasNasMesmasStrings();
    void lotesComOutrasInstrucoes();
    void transacaoDesfeita();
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

// More rows than a batch: every row once, in order, while other statements run
// on the connection between rows, after the transaction the reading began in
// has ended; the values bound and a '?' inside quotes each kept in its place.
void TstCursor::lotesComOutrasInstrucoes()
{
    ProgramaTeste p;
    QSqlDatabase db = p.db();
    const int total = 2 * CursorLeitura::kLote + 3;
    executa(db, QStringLiteral("CREATE TEMP TABLE t (n INTEGER, v TEXT)"));
    executa(db, QStringLiteral("INSERT INTO t WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                               "SELECT n, 'v' || n FROM s").arg(total));
    executa(db, QStringLiteral("INSERT INTO t VALUES (0, '?')"));

    CursorLeitura c(db, QStringLiteral("SELECT n, v FROM t WHERE v <> '?' AND n > ? ORDER BY n"));
    QCOMPARE(c.colunas(), 2);
    {
        Transacao tr(db, Transacao::Trabalho);
        c.executa({QStringLiteral("-1")});
        tr.commit();
    }
    int lidas = 0;
    while (c.proxima()) {
        ++lidas;
        QCOMPARE(c.texto(0).toInt(), lidas);
        QCOMPARE(c.utf8(1), QByteArray("v" + QByteArray::number(lidas)));
        if (lidas % 997 == 0) {
            Transacao tr(db, Transacao::Trabalho);
            executa(db, QStringLiteral("UPDATE t SET v = v WHERE n = ?"), {lidas});
            QCOMPARE(valorUnico(db, QStringLiteral("SELECT count(*) FROM t")).toInt(), total + 1);
            tr.commit();
        }
    }
    QCOMPARE(lidas, total);
    QVERIFY(!c.proxima());

    // Run again, with another value, before the end of the run before.
    c.executa({QStringLiteral("0")});
    QVERIFY(c.proxima());
    c.executa({QString::number(total - 2)});
    QStringList resto;
    while (c.proxima()) resto << c.texto(1);
    QCOMPARE(resto, (QStringList{QStringLiteral("v%1").arg(total - 1), QStringLiteral("v%1").arg(total)}));
}

// A reading begun in a transaction that was rolled back runs again, or ends,
// in the next transaction without failing it.
void TstCursor::transacaoDesfeita()
{
    ProgramaTeste p;
    QSqlDatabase db = p.db();
    // More rows than a batch: the readings are still open when the transaction goes.
    const int total = CursorLeitura::kLote + 3;
    executa(db, QStringLiteral("CREATE TEMP TABLE t (n INTEGER, v TEXT)"));
    executa(db, QStringLiteral("INSERT INTO t WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1) "
                               "SELECT n, 'v' FROM s").arg(total));
    const QString sql = QStringLiteral("SELECT n FROM t ORDER BY n");
    CursorLeitura c(db, sql);
    std::optional<Transacao> tr;
    tr.emplace(db, Transacao::Trabalho);
    {
        CursorLeitura d(db, sql);
        d.executa();
        QVERIFY(d.proxima());
        c.executa();
        QVERIFY(c.proxima());
        tr->desfaz();
        tr.emplace(db, Transacao::Trabalho);
    }   // `d` ends here, inside the new transaction
    c.executa();
    int n = 0;
    while (c.proxima()) ++n;
    QCOMPARE(n, total);
    executa(db, QStringLiteral("UPDATE t SET v = 'w' WHERE n = 1"));
    tr->commit();
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT v FROM t WHERE n = 1")).toString(), QStringLiteral("w"));
}

QTEST_GUILESS_MAIN(TstCursor)
#include "tst_cursor.moc"
