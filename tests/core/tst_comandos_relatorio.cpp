// What the commands leave for a batch user: the import, structure-error and
// error reports written as PDF before the work tables go, the responsible
// person taken from the file's header; and the keys the wizards read back out
// of their list lines.
#include "Apoio.h"
#include "DeclaracaoLimpa.h"
#include "data/BancoDados.h"
#include "data/Listas.h"
#include "import/EscolhaImportacao.h"
#include "output/ugDriveDisquete.h"
#include "rules/Inscricoes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace kova;

namespace {

struct Saida {
    int codigo = -1;
    QString texto;
};

Saida rodaKova(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KOVA_BIN_DIR "/kova"), args);
    if (!p.waitForFinished(120000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

QString pdfTexto(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

const QString kAvisos = QStringLiteral("UPDATE BD8Vinc SET VaMarcoEmpregado = '000015000'");

}  // namespace

class TstComandosRelatorio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chavesDasLinhas_data();
    void chavesDasLinhas();
    void importarComRelatorio();
    void responsavelDoArquivo();
    void relatoriosDeAnaliseEVerificacao();
};

void TstComandosRelatorio::chavesDasLinhas_data()
{
    QTest::addColumn<QString>("inscricao");
    QTest::addColumn<QString>("tipo");
    QTest::newRow("CNPJ") << QStringLiteral("11222333000181") << QStringLiteral("1");
    QTest::newRow("CEI") << QStringLiteral("00123456789012") << QStringLiteral("3");
}

void TstComandosRelatorio::chavesDasLinhas()
{
    QFETCH(QString, inscricao);
    QFETCH(QString, tipo);
    const QString formatada = FormataInscricao(inscricao, tipo).leftJustified(18, QLatin1Char(' '));
    // The verification's list (number, prefix, name) and the import's (name cut to 30, links).
    const EstabelecimentoEscolhido v = EscolhaDaLinhaEstabelecimento(formatada + QStringLiteral("  07  NOME"));
    QCOMPARE(v.inscricao, inscricao);
    QCOMPARE(v.prefixo, QStringLiteral("07"));
    const QString linha = LinhaEstabelecimentoPreparado({inscricao, QStringLiteral("07"), QString(50, QLatin1Char('N')),
                                                         tipo, QStringLiteral("000012")});
    QCOMPARE(linha.size(), 18 + 2 + 2 + 2 + 30 + 2 + 6);
    const EstabelecimentoEscolhido i = EscolhaDaLinhaImportacao(linha);
    QCOMPARE(i.inscricao, inscricao);
    QCOMPARE(i.prefixo, QStringLiteral("07"));
    QCOMPARE(AnoImportacao(TextoAnoImportacao(true, 2007)), 2006);
    QCOMPARE(AnoImportacao(TextoAnoImportacao(false, 2007)), 2007);
    QVERIFY(LeiauteAnoAnterior(TextoAnoImportacao(true, 2007)));
}

void TstComandosRelatorio::importarComRelatorio()
{
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    const QString arquivo = teste::arquivoDeclaracaoLimpa(db, 3, prog.pasta());
    QVERIFY(!arquivo.isEmpty());
    const QString pdf = prog.pasta() + QStringLiteral("/importacao.pdf");
    const Saida s = rodaKova({QStringLiteral("importar"), arquivo, QStringLiteral("--todos"), QStringLiteral("--relatorio"), pdf});
    QVERIFY2(s.codigo == 0, qPrintable(s.texto));
    const QString texto = pdfTexto(pdf);
    if (texto.isEmpty()) QSKIP("pdftotext indisponível");
    QVERIFY2(texto.contains(QStringLiteral("Relatório da Importação de Estabelecimentos")), qPrintable(texto));
    // Each establishment with its counts: links in the file, imported, duplicated (dismissed: none, blank).
    QVERIFY2(texto.contains(QRegularExpression(QStringLiteral("11\\.222\\.333/0001-81\\s+01\\s+3\\s+3\\s+0\\s"))),
             qPrintable(texto));
    QVERIFY2(texto.contains(QRegularExpression(QStringLiteral("11\\.222\\.333/0001-81\\s+02\\s"))), qPrintable(texto));
    QVERIFY(!existeTabela(db, QStringLiteral("TE8Imp")));

    // A structure error: its report instead, and nothing imported.
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.seek(552 + 100);
    f.write("\r\n");
    f.close();
    executa(db, QStringLiteral("DELETE FROM BD8Vinc"));
    const Saida e = rodaKova({QStringLiteral("importar"), arquivo, QStringLiteral("--todos"), QStringLiteral("--relatorio"), pdf});
    QCOMPARE(e.codigo, 1);
    QVERIFY2(pdfTexto(pdf).contains(QStringLiteral("Erro 1923")), qPrintable(pdfTexto(pdf)));
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT count(*) FROM BD8Vinc")).toInt(), 0);
    QVERIFY(!existeTabela(db, QStringLiteral("Te8stru")));
}

void TstComandosRelatorio::responsavelDoArquivo()
{
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    const QString arquivo = teste::arquivoDeclaracaoLimpa(db, 2, prog.pasta());
    const QStringList gravar = {QStringLiteral("gravar"), QStringLiteral("--unidade"), QStringLiteral("C"),
                                QStringLiteral("--data"), QStringLiteral("15012008")};

    // Without the option the header stays out, and the writing refuses (with its report).
    QCOMPARE(rodaKova({QStringLiteral("importar"), arquivo, QStringLiteral("--todos")}).codigo, 0);
    QVERIFY(valorUnico(db, QStringLiteral("SELECT count(*) FROM BD8Resp")).toInt() == 0);
    const QString pdf = prog.pasta() + QStringLiteral("/erros.pdf");
    const Saida recusa = rodaKova(gravar + QStringList{QStringLiteral("--relatorio"), pdf});
    QCOMPARE(recusa.codigo, 1);
    const QString texto = pdfTexto(pdf);
    if (!texto.isEmpty())
        QVERIFY2(texto.contains(QStringLiteral("Relatório de Erros e Avisos da Declaração")), qPrintable(texto));
    QVERIFY(QFile::exists(pdf));

    // With it, the header becomes the responsible person and the declaration is written untouched.
    const Saida s = rodaKova({QStringLiteral("importar"), arquivo, QStringLiteral("--todos"), QStringLiteral("--responsavel")});
    QVERIFY2(s.texto.contains(QStringLiteral("Responsável pela declaração gravado")), qPrintable(s.texto));
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT NoResponsavelDeclaracao FROM BD8Resp")).toString(),
             QStringLiteral("JOSE DA SILVA"));
    const Saida g = rodaKova(gravar);
    QVERIFY2(g.codigo == 0, qPrintable(g.texto));
    QCOMPARE(QDir(PastaUnidade(QStringLiteral("C"))).entryList({QStringLiteral("*.dec")}).size(), 1);

    // A stored responsible person is kept.
    executa(db, QStringLiteral("UPDATE BD8Resp SET NoResponsavelDeclaracao = 'OUTRO'"));
    QVERIFY(!rodaKova({QStringLiteral("importar"), arquivo, QStringLiteral("--todos"), QStringLiteral("--responsavel")})
                 .texto.contains(QStringLiteral("Responsável pela declaração gravado")));
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT NoResponsavelDeclaracao FROM BD8Resp")).toString(), QStringLiteral("OUTRO"));
}

void TstComandosRelatorio::relatoriosDeAnaliseEVerificacao()
{
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    const QString arquivo = teste::arquivoDeclaracaoLimpa(db, 2, prog.pasta(), {kAvisos});
    const QString pdf = prog.pasta() + QStringLiteral("/analise.pdf");
    const Saida a = rodaKova({QStringLiteral("analisar"), arquivo, QStringLiteral("--relatorio"), pdf});
    QVERIFY2(a.codigo == 3, qPrintable(a.texto));
    QVERIFY(QFile::exists(pdf));
    const QString texto = pdfTexto(pdf);
    if (texto.isEmpty()) QSKIP("pdftotext indisponível");
    QVERIFY2(texto.contains(QStringLiteral("Total de erros")) && !texto.contains(QStringLiteral("Erros (")), qPrintable(texto));
    QVERIFY2(texto.contains(QStringLiteral("Avisos (")), qPrintable(texto));
    QVERIFY(!existeTabela(db, QStringLiteral("Te8ErrWa")));

    // The stored year, verified: the same warnings.
    QCOMPARE(rodaKova({QStringLiteral("importar"), arquivo, QStringLiteral("--todos")}).codigo, 0);
    QFile::remove(pdf);
    const Saida v = rodaKova({QStringLiteral("verificar"), QStringLiteral("--relatorio"), pdf});
    QVERIFY2(v.codigo == 3, qPrintable(v.texto));
    QVERIFY2(pdfTexto(pdf).contains(QStringLiteral("Avisos (")), qPrintable(pdfTexto(pdf)));
}

QTEST_MAIN(TstComandosRelatorio)
#include "tst_comandos_relatorio.moc"
