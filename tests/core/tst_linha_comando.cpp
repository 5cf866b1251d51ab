// The command-line tool: usage and version.
#include <QProcess>
#include <QtTest>

class TstLinhaComando : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void versaoEUso();
};

void TstLinhaComando::versaoEUso()
{
    QProcess p;
    p.start(QStringLiteral(KOVA_BIN_DIR "/kova"), {QStringLiteral("--versao")});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardOutput().trimmed(), QByteArray("2007.4"));
    p.start(QStringLiteral(KOVA_BIN_DIR "/kova"), {QStringLiteral("--desconhecida")});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
}

QTEST_GUILESS_MAIN(TstLinhaComando)
#include "tst_linha_comando.moc"
