// The command-line tool: usage and version.
#include <QProcess>
#include <QtTest>

class TstLinhaComando : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void versaoEUso();
    void ajudaDosRelatorios();
};

// --versao prints the version alone on standard output and exits 0; an unknown option exits 2.
void TstLinhaComando::versaoEUso()
{
    QProcess p;
    p.start(QStringLiteral(KOVA_BIN_DIR "/kova"), {QStringLiteral("--versao")});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 0);
    // trimmed drops the trailing newline before the compare.
    QCOMPARE(p.readAllStandardOutput().trimmed(), QByteArray("2007.4"));
    p.start(QStringLiteral(KOVA_BIN_DIR "/kova"), {QStringLiteral("--desconhecida")});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
}

// The reports' help names every report with the options it takes; the
// transmission protocol, which prints a receipt, is refused without one.
void TstLinhaComando::ajudaDosRelatorios()
{
    QProcess p;
    p.start(QStringLiteral(KOVA_BIN_DIR "/kova"), {QStringLiteral("relatorio"), QStringLiteral("--ajuda")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QString ajuda = QString::fromUtf8(p.readAllStandardOutput());
    // Each report must stand on its own line, indented by two spaces and followed by a space, so a
    // name inside another word does not count.
    for (const char *nome : {"rptProtocolo", "rptEtiqueta", "RelatorioCompleto", "RelatorioResumido", "Cartela",
                             "Transmissao", "rptErros", "rptErrosEstrutura", "rptImportacao"})
        QVERIFY2(ajuda.contains(QStringLiteral("\n  ") + QLatin1String(nome) + QLatin1Char(' ')), nome);
    for (const char *opcao : {"--parametro NOME=VALOR", "--recibo ARQUIVO.rec", "--ordem pis|nome|uso", "--pdf ARQUIVO"})
        QVERIFY2(ajuda.contains(QLatin1String(opcao)), opcao);

    // A temporary KOVA_HOME keeps the refused run away from any real data folder.
    QTemporaryDir pasta;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KOVA_HOME"), pasta.path());
    p.setProcessEnvironment(env);
    const QString pdf = pasta.filePath(QStringLiteral("protocolo.pdf"));
    p.start(QStringLiteral(KOVA_BIN_DIR "/kova"),
            {QStringLiteral("relatorio"), QStringLiteral("Transmissao"), QStringLiteral("--pdf"), pdf});
    QVERIFY(p.waitForFinished(30000));
    // Exit 2, as for an unknown option, and no PDF is written.
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("informe-o com --recibo ARQUIVO.rec")));
    QVERIFY(!QFile::exists(pdf));
}

QTEST_GUILESS_MAIN(TstLinhaComando)
#include "tst_linha_comando.moc"
