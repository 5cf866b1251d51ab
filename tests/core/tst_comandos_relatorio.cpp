// What the commands leave for a batch user: the import, structure-error and
// error reports written as PDF before the work tables go, the responsible
// person taken from the file's header; and the keys the wizards read back out
// of their list lines.
#include "Apoio.h"
#include "Sanitizadores.h"
#include "DeclaracaoLimpa.h"
#include "data/BancoDados.h"
#include "data/Auxiliares.h"
#include "data/Listas.h"
#include "data/ResultadosEstacao.h"
#include "data/TabelasTrabalho.h"
#include "output/ugConsistencia.h"
#include "platform/Progresso.h"
#include "import/EscolhaImportacao.h"
#include "output/ugDriveDisquete.h"
#include "rules/Inscricoes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <sys/resource.h>

using namespace kova;

namespace {

struct Saida {
    int codigo = -1;
    QString texto;
};

Saida rodaKova(const QStringList &args, const QProcessEnvironment &ambiente = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(ambiente);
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
    void resultadosDeOutroProcesso();
    void publicacaoSemRestos();
    void resumoDeCemMilVinculosEmMemoriaLimitada();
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

// What a run leaves is read by the next process of the same desk, never by
// another desk, and never from the database file: the findings after
// `kova verificar`, the protocol and labels after `kova gravar`.
void TstComandosRelatorio::resultadosDeOutroProcesso()
{
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    const QString arquivo = teste::arquivoDeclaracaoLimpa(db, 2, prog.pasta(), {kAvisos});
    QCOMPARE(rodaKova({QStringLiteral("importar"), arquivo, QStringLiteral("--todos"), QStringLiteral("--responsavel")}).codigo, 0);
    const QString pdf = prog.pasta() + QStringLiteral("/erros.pdf");
    QProcessEnvironment outraEstacao = QProcessEnvironment::systemEnvironment();
    outraEstacao.insert(QStringLiteral("USER"), QStringLiteral("outra-mesa"));

    const Saida v = rodaKova({QStringLiteral("verificar")});
    QVERIFY2(v.codigo == 3, qPrintable(v.texto));
    QCOMPARE(rodaKova({QStringLiteral("relatorio"), QStringLiteral("rptErros"), QStringLiteral("--pdf"), pdf}).codigo, 0);
    const QString texto = pdfTexto(pdf);
    if (texto.isEmpty()) QSKIP("pdftotext indisponível");
    QVERIFY2(texto.contains(QStringLiteral("Avisos (")) && texto.contains(QStringLiteral("11.222.333/0001-81")),
             qPrintable(texto));
    // Another desk has run nothing.
    QCOMPARE(rodaKova({QStringLiteral("relatorio"), QStringLiteral("rptErros"), QStringLiteral("--pdf"), pdf}, outraEstacao).codigo, 0);
    QVERIFY2(pdfTexto(pdf).contains(QStringLiteral("Nenhum erro ou aviso")), qPrintable(pdfTexto(pdf)));
    // The database file keeps nothing of them.
    if (!teste::testeNoServidor())
        QCOMPARE(valorUnico(db, QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE name LIKE 'te8%'")).toInt(), 0);

    // A writing: the protocol and labels at once, and the protocol again from the next process.
    const QString protocolo = prog.pasta() + QStringLiteral("/protocolo.pdf");
    const QString etiqueta = prog.pasta() + QStringLiteral("/etiqueta.pdf");
    const Saida g = rodaKova({QStringLiteral("gravar"), QStringLiteral("--unidade"), QStringLiteral("C"), QStringLiteral("--data"),
                              QStringLiteral("15012008"), QStringLiteral("--protocolo"), protocolo, QStringLiteral("--etiqueta"),
                              etiqueta});
    QVERIFY2(g.codigo == 0, qPrintable(g.texto));
    const QString gravado = QFileInfo(QDir(PastaUnidade(QStringLiteral("C"))).entryList({QStringLiteral("*.dec")}).value(0)).fileName();
    QVERIFY(!gravado.isEmpty());
    QVERIFY2(pdfTexto(protocolo).contains(QStringLiteral("Arquivo 1 de 1")), qPrintable(pdfTexto(protocolo)));
    QVERIFY2(pdfTexto(etiqueta).contains(QStringLiteral("Disquete 1 de 1")), qPrintable(pdfTexto(etiqueta)));
    QFile::remove(protocolo);
    QCOMPARE(rodaKova({QStringLiteral("relatorio"), QStringLiteral("rptProtocolo"), QStringLiteral("--pdf"), protocolo}).codigo, 0);
    const QString p = pdfTexto(protocolo);
    QVERIFY2(p.contains(QStringLiteral("Arquivo 1 de 1")) && p.contains(QStringLiteral("11.222.333/0001-81"))
                 && !p.contains(QStringLiteral("Não há arquivo gravado")),
             qPrintable(p));
    // The check before the writing found the same warnings: they are still the desk's last findings.
    QCOMPARE(rodaKova({QStringLiteral("relatorio"), QStringLiteral("rptErros"), QStringLiteral("--pdf"), pdf}).codigo, 0);
    QVERIFY(pdfTexto(pdf).contains(QStringLiteral("Avisos (")));
    QCOMPARE(rodaKova({QStringLiteral("relatorio"), QStringLiteral("rptProtocolo"), QStringLiteral("--pdf"), protocolo}, outraEstacao).codigo, 0);
    QVERIFY(pdfTexto(protocolo).contains(QStringLiteral("Não há arquivo gravado")));

    // A clean check leaves no findings for the next process either.
    executa(db, QStringLiteral("UPDATE BD8Vinc SET VaMarcoEmpregado = VaFevereiroEmpregado"));
    QCOMPARE(rodaKova({QStringLiteral("verificar")}).codigo, 0);
    QCOMPARE(rodaKova({QStringLiteral("relatorio"), QStringLiteral("rptErros"), QStringLiteral("--pdf"), pdf}).codigo, 0);
    QVERIFY2(pdfTexto(pdf).contains(QStringLiteral("Nenhum erro ou aviso")), qPrintable(pdfTexto(pdf)));
}

// A publication replaces the last one whole; what a killed process began goes.
void TstComandosRelatorio::publicacaoSemRestos()
{
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    teste::gravaDeclaracaoLimpa(db, 3);
    executa(db, kAvisos);
    OpcoesConsistencia o;
    o.anoBase = AnoBaseAtual;
    QCOMPARE(ConsisteDeclaracao(db, o, semProgresso()), int(ConsistenciaAvisos));
    const QString arquivo = ArquivoResultado(Resultado::Ocorrencias);
    QVERIFY(QFile::exists(arquivo));
    // Left by a process that is gone (no process has this number).
    const QString resto = arquivo + QStringLiteral(".999999999.tmp");
    QFile f(resto);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("meio arquivo");
    f.close();
    QCOMPARE(ConsisteDeclaracao(db, o, semProgresso()), int(ConsistenciaAvisos));
    QVERIFY(!QFile::exists(resto));
    QCOMPARE(QDir(QFileInfo(arquivo).path()).entryList(QDir::Files).size(), 1);
    // Read from the desk's file when this connection has none of its own.
    const int linhas = valorUnico(db, QStringLiteral("SELECT count(*) FROM Te8ErrWa")).toInt();
    QVERIFY(linhas > 0);
    ApagaTabela(db, QStringLiteral("Te8ErrWa"));
    {
        const LeituraResultado l(db, QStringLiteral("Te8ErrWa"));
        QVERIFY(l.existe());
        QCOMPARE(valorUnico(l.db(), QStringLiteral("SELECT count(*) FROM Te8ErrWa")).toInt(), linhas);
    }
}

// The summary report of 100,000 links, printed by a process whose address
// space is capped well below what a report held whole would take.
void TstComandosRelatorio::resumoDeCemMilVinculosEmMemoriaLimitada()
{
    teste::ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    teste::gravaDeclaracaoLimpa(db, 1);
    {
        Transacao t(db);
        executa(db, QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                        "INSERT INTO BD8Vinc (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, CoPisPasepEmpregado, "
                        "DaAdmissaoEmpregado, NoEmpregado, DaNascimentoEmpregado, VaSalContratualEmpregado, VaJaneiroEmpregado, "
                        "CoCausaDesligamento) "
                        "SELECT '2007', ?, '01', CAST(20000000000 + i AS TEXT), '01012007', 'EMPREGADO NUMERO ' || CAST(i AS TEXT), "
                        "'15031980', '000123456', '000123456', '00' FROM n"),
                {teste::kInscricaoLimpa});
        t.commit();
    }
    const QString pdf = prog.pasta() + QStringLiteral("/resumido.pdf");
    QProcess p;
    // AddressSanitizer reserves terabytes of address space for its shadow memory
    // at start, so under it the report runs uncapped (still checked whole).
    if (!teste::kSobAddressSanitizer)
        p.setChildProcessModifier([] {
            const rlim_t limite = rlim_t(1200) * 1024 * 1024;   // 1.2 GB of address space, libraries and fonts included
            const rlimit r{limite, limite};
            setrlimit(RLIMIT_AS, &r);
        });
    p.start(QStringLiteral(KOVA_BIN_DIR "/kova"), {QStringLiteral("relatorio"), QStringLiteral("RelatorioResumido"),
                                                   QStringLiteral("--pdf"), pdf});
    QVERIFY(p.waitForFinished(900000));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(60000) || info.exitCode() != 0) QSKIP("pdfinfo indisponível");
    const QRegularExpression paginas(QStringLiteral("Pages:\\s+(\\d+)"));
    const int n = paginas.match(QString::fromUtf8(info.readAllStandardOutput())).captured(1).toInt();
    QVERIFY2(n > 2000, qPrintable(QString::number(n)));
    // The last page closes with the report's totals.
    QProcess ultima;
    ultima.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"),
                                               QString::number(n), pdf, QStringLiteral("-")});
    QVERIFY(ultima.waitForFinished(60000));
    const QString fim = QString::fromUtf8(ultima.readAllStandardOutput());
    QVERIFY2(fim.contains(QStringLiteral("Totais do relatório")) && fim.contains(QStringLiteral("100001")), qPrintable(fim));
}

QTEST_MAIN(TstComandosRelatorio)
#include "tst_comandos_relatorio.moc"
