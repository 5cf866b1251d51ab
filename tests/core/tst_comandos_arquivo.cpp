// The command-line tool on declaration files: analisar, consultar, hash,
// conferir and their exit codes.
#include "Apoio.h"
#include "ArquivoTeste.h"
#include "output/ugHashCompara.h"

#include <QProcess>
#include <QtTest>

using namespace kova;
using namespace kova::teste;

// Each test runs the built kova executable as a child process and checks its exit code and what it
// prints on standard output; the database and folder come from one ProgramaTeste held for the
// whole class.
class TstComandosArquivo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void analisar_data();
    void analisar();
    void hashEConferir();

private:
    // What one run of kova left behind; the defaults stand for a run that never finished.
    struct Saida {
        int codigo = -1;
        QString texto;
    };
    // Waits up to 60 seconds; on timeout it returns the default Saida, so codigo -1 fails any
    // expected code. Standard error is not read, so only stdout can match a trecho.
    Saida kova(const QStringList &args);
    QByteArray declaracao();

    ProgramaTeste m_programa;
    QString m_correto;
};

TstComandosArquivo::Saida TstComandosArquivo::kova(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KOVA_BIN_DIR "/kova"), args);
    if (!p.waitForFinished(60000)) return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

// Builds the bytes of a declaration from a responsible person, one establishment 11222333000181
// with prefix 01, and links 1 to 3, so that "Estabelecimentos: 1" and "Vínculos: 3" hold for it.
QByteArray TstComandosArquivo::declaracao()
{
    QSqlDatabase db = m_programa.db();
    return junta(registrosDeclaracao(linhaResponsavel(db),
                                     {{linhaEstabelecimento(db, QStringLiteral("11222333000181"), QStringLiteral("01"), false),
                                       {linhaVinculo(db, 1), linhaVinculo(db, 2), linhaVinculo(db, 3)}}}));
}

// Writes correto.dec once, before any data function runs, because analisar_data rows and
// hashEConferir both take their paths from m_programa.pasta().
void TstComandosArquivo::initTestCase()
{
    m_correto = m_programa.pasta() + QStringLiteral("/correto.dec");
    gravaArquivo(m_correto, declaracao());
}

// Each row gives kova's arguments, the exit code it must end with and fragments its output must
// contain; 0, 1, 2 and 4 all occur here, with 2 for calls that never reach a file.
void TstComandosArquivo::analisar_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QStringList>("trechos");
    QByteArray errado = declaracao();
    // Overwrites six bytes at offset 1104 (2 * 552) with "000009", which the erro row expects to
    // see reported under code 1902.
    errado.replace(2 * 552, 6, "000009");
    const QString caminhoErrado = m_programa.pasta() + QStringLiteral("/errado.dec");
    gravaArquivo(caminhoErrado, errado);
    // A sound structure goes on to the whole-declaration check, which finds
    // errors here (the test database has no reference rows).
    QTest::newRow("correto") << QStringList{QStringLiteral("analisar"), m_correto} << 4
                             << QStringList{QStringLiteral("Estabelecimentos: 1"), QStringLiteral("Vínculos: 3")};
    QTest::newRow("erro") << QStringList{QStringLiteral("analisar"), caminhoErrado} << 1
                          << QStringList{QStringLiteral("1902"), QStringLiteral("000003     1122233300018101   0"),
                                         QStringLiteral("000009")};
    // A byte the staging tables once refused (ß at the PAT indicator, upper-cased
    // to two letters) and a NUL inside a name: the check reports them, each
    // line whole, the NUL shown as a non-printable byte.
    QByteArray beta = declaracao();
    // 0xDF goes in at offset 852 (552 + 300); the expected ': "ß" | ' shows the byte printed as
    // that character.
    beta[552 + 300] = '\xDF';
    const QString caminhoBeta = m_programa.pasta() + QStringLiteral("/beta.dec");
    gravaArquivo(caminhoBeta, beta);
    QTest::newRow("ß no PAT") << QStringList{QStringLiteral("analisar"), caminhoBeta} << 4
                              << QStringList{QStringLiteral("Estrutura do arquivo correta."), QStringLiteral(": \"ß\" | ")};
    QByteArray nul = declaracao();
    nul[2 * 552 + 35] = '\0';
    const QString caminhoNul = m_programa.pasta() + QStringLiteral("/nul.dec");
    gravaArquivo(caminhoNul, nul);
    QTest::newRow("NUL no nome") << QStringList{QStringLiteral("analisar"), caminhoNul} << 4
                                 << QStringList{QStringLiteral("Nome do Empregado: \"J00(hexadecimal)\u00C3O DA SILVA 0001\" | 0020 ")};
    // The correct current file, read with --ano-anterior, fails on structure and ends with code 1.
    QTest::newRow("ano anterior") << QStringList{QStringLiteral("analisar"), m_correto, QStringLiteral("--ano-anterior")}
                                  << 1 << QStringList{QStringLiteral("Erro de estrutura")};
    // No file, a path that does not exist and an unknown option are all refused with code 2 before
    // any analysis.
    QTest::newRow("sem arquivo") << QStringList{QStringLiteral("analisar")} << 2 << QStringList();
    QTest::newRow("inexistente") << QStringList{QStringLiteral("analisar"), m_programa.pasta() + QStringLiteral("/x.dec")}
                                 << 2 << QStringList();
    QTest::newRow("opção desconhecida") << QStringList{QStringLiteral("analisar"), m_correto, QStringLiteral("--x")}
                                        << 2 << QStringList();
    // The readable view of a written file; a refused file lists its structure fault.
    QTest::newRow("consultar") << QStringList{QStringLiteral("consultar"), m_correto} << 0
                               << QStringList{QStringLiteral("Dados do Responsável"), QStringLiteral("(61)3322-4455"),
                                              QStringLiteral("Estabelecimento 11.222.333/0001-81 prefixo 01"),
                                              QStringLiteral("KOVA com Empregados"), QStringLiteral("JOÃO DA SILVA 0003")};
    // Prefix 02 is not in correto.dec, so the listing stops after the responsible person's data;
    // analisar checks that no establishment heading appears.
    QTest::newRow("consultar outro estabelecimento")
        << QStringList{QStringLiteral("consultar"), m_correto, QStringLiteral("--estabelecimento"), QStringLiteral("11222333000181/02")}
        << 0 << QStringList{QStringLiteral("Dados do Responsável")};
    QTest::newRow("consultar recusado") << QStringList{QStringLiteral("consultar"), caminhoErrado} << 1
                                        << QStringList{QStringLiteral("não poderá ser consultado"), QStringLiteral("1902")};
    QTest::newRow("consultar sem arquivo") << QStringList{QStringLiteral("consultar")} << 2 << QStringList();
}

// On a failed fragment the whole output is printed as the failure message.
void TstComandosArquivo::analisar()
{
    QFETCH(QStringList, args);
    QFETCH(int, codigo);
    QFETCH(QStringList, trechos);
    const Saida s = kova(args);
    QCOMPARE(s.codigo, codigo);
    for (const QString &t : trechos) QVERIFY2(s.texto.contains(t), qPrintable(s.texto));
    // Only this row needs an absence check, so it is keyed on its data tag rather than on a
    // column.
    if (QTest::currentDataTag() == QLatin1String("consultar outro estabelecimento"))
        QVERIFY(!s.texto.contains(QStringLiteral("Estabelecimento ")));
}

// Uses a file of its own so that whatever GravaHash records for it stays apart from correto.dec.
// The order matters: conferir must say "não confere" before GravaHash runs and "confere" after it.
void TstComandosArquivo::hashEConferir()
{
    const QString caminho = m_programa.pasta() + QStringLiteral("/hash.dec");
    gravaArquivo(caminho, declaracao());
    Saida s = kova({QStringLiteral("conferir"), caminho});
    QCOMPARE(s.codigo, 1);
    QCOMPARE(s.texto.trimmed(), QStringLiteral("não confere"));
    s = kova({QStringLiteral("hash"), caminho});
    QCOMPARE(s.codigo, 0);
    // The hash command's 32-character output must equal HashArquivo computed in this process.
    QCOMPARE(s.texto.trimmed().toLatin1(), HashArquivo(caminho));
    QCOMPARE(s.texto.trimmed().size(), 32);
    QCOMPARE(GravaHash(caminho), ResultadoHash::Gravado);
    s = kova({QStringLiteral("conferir"), caminho});
    QCOMPARE(s.codigo, 0);
    QCOMPARE(s.texto.trimmed(), QStringLiteral("confere"));
    // A missing argument and a nonexistent file both end with code 2.
    QCOMPARE(kova({QStringLiteral("conferir")}).codigo, 2);
    QCOMPARE(kova({QStringLiteral("hash"), m_programa.pasta() + QStringLiteral("/x.dec")}).codigo, 2);
}

QTEST_GUILESS_MAIN(TstComandosArquivo)
#include "tst_comandos_arquivo.moc"
