// Hand-off to the transmission program and its receipt: thousands format, the
// displayed receipt number, the receipt check, duzedav's delivery, the
// certification question, the closing-page hand-off, the listing of a drive
// and the drive list.
#include "Apoio.h"
#include "Sanitizadores.h"
#include "DeclaracaoTeste.h"
#include "output/ugHashCompara.h"
#include "rules/Inscricoes.h"
#include "output/Recibo.h"
#include "output/ugGravaDecl00.h"
#include "output/ugTransmissao.h"
#include "platform/Configuracao.h"
#include "shell/ugPrincipal.h"

#include <QProcess>
#include <QtTest>
#include <algorithm>
#include <optional>

using namespace kova;
using namespace kova::teste;

namespace {

// A program folder whose facts (the transmission program's paths) are its own.
struct Programa : ProgramaTeste {
    // The facts are replaced after the ProgramaTeste constructor has run, so their paths are made
    // once the base has set up its folder.
    explicit Programa(bool instala = true) : ProgramaTeste(instala) { fatosPrograma() = CriaFatosPrograma(); }
};

// The 12-digit base is "2233344", i, then "0001"; for example i = 0 gives "223334400001". The
// width argument of arg is a minimum, so i above 9 would make the base longer.
QString inscricao(int i) { return cnpj(QStringLiteral("2233344%1").arg(i, 1) + QStringLiteral("0001")); }

// Writes a declaration of n establishments (3 links each) to Transmite; its path.
QString declaracao(QSqlDatabase db, int estabelecimentos)
{
    // The responsible party is inserted once, before the establishments.
    insereResponsavel(db);
    OpcoesGravacao o;
    // Engaging lista with an empty list means the written declaration holds exactly the
    // establishments appended in the loop.
    o.lista = QStringList{};
    for (int i = 0; i < estabelecimentos; ++i) {
        insereEstabelecimento(db, inscricao(i), QStringLiteral("01"), true);
        insereVinculos(db, inscricao(i), QStringLiteral("01"), 3);
        // Each establishment gets three links and one selection line for year 2007 with suffix
        // "01".
        o.lista->append(LinhaSelecao(QStringLiteral("2007"), inscricao(i), QStringLiteral("01")));
    }
    // A fixed date and time keep the written file the same on every run.
    o.dataGeracao = QStringLiteral("15012008");
    o.horaGeracao = QStringLiteral("101010");
    // An empty path is returned when writing does not conclude; callers check for it with isEmpty.
    if (GravaDeclaracao(o) != GravacaoConcluida) return {};
    return fatosPrograma().ArquivoGravado;
}

// Installs the transmission program (both variants) and the check-value library in the program folder.
void instalaDuzedav(const QString &pasta, bool certificado = true)
{
    // The subfolder is created first, because QFile::copy does not create missing folders.
    QDir().mkpath(pasta + QStringLiteral("/DuzeDav2007"));
    const QString bin = QStringLiteral(KOVA_BIN_DIR);
    QVERIFY(QFile::copy(bin + QStringLiteral("/DuzeDav2007/DuzeDav2007"), fatosPrograma().ProgramaTransmissao));
    if (certificado) QVERIFY(QFile::copy(bin + QStringLiteral("/DuzeDav2007/DuzeDav2007CD"), fatosPrograma().ProgramaTransmissaoCertificado));
    // The check-value library goes to the program folder's root, where entregaTudoOuNada removes
    // it to make delivery fail.
    QVERIFY(QFile::copy(bin + QStringLiteral("/../lib/libselar.so"), pasta + QStringLiteral("/libselar.so")));
}

QString conteudo(const QString &caminho)
{
    QFile f(caminho);
    // A missing file reads as "<ausente>", so an expected empty string matches only a file that
    // exists and is empty.
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QStringLiteral("<ausente>");
}

// Records the programs started instead of starting them.
class ExecutorRegistro final : public ExecutorProgramas {
public:
    // Registers itself as the program executor on construction and unregisters on destruction, so
    // programs are recorded only while the object lives.
    ExecutorRegistro() { defineExecutorProgramas(this); }
    ~ExecutorRegistro() override { defineExecutorProgramas(nullptr); }
    // Records the path and reports success without starting anything, so the test can compare
    // exactly which program would have run.
    bool executaEEspera(const QString &p) override
    {
        iniciados << p;
        return true;
    }
    QStringList iniciados;
};

// Creates or truncates an empty file; with ExecutorRegistro in place, the program file only has to
// exist.
void tocaArquivo(const QString &caminho)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// A fixed receipt shared by the CRC and protocol tests. Its fields are given as fixed-width digit
// strings: 5 for establishments, 6 for links, 32 hex characters for the hash.
ReciboTransmissao reciboExemplo()
{
    ReciboTransmissao r;
    r.numero = QStringLiteral("300000123");
    r.inscricao = cnpj(QStringLiteral("112223330001"));
    r.crcArquivo = QStringLiteral("0123456789");
    r.qtdEstabelecimentos = QStringLiteral("00002");
    r.qtdVinculos = QStringLiteral("012345");
    r.data = QStringLiteral("15012008");
    r.hora = QStringLiteral("0905");
    r.hash = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    return r;
}

}  // namespace

class TstTransmissao : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and restores the default facts, so changes such as
    // VariosArquivos do not carry into the next test.
    void init() { fatosPrograma() = CriaFatosPrograma(); }
    void formataMilhar_data();
    void formataMilhar();
    void numeroRecibo_data();
    void numeroRecibo();
    void verificaCRC();
    void parametrosProtocolo();
    void duzedavEntregaERecibo();
    void certificacao_data();
    void certificacao();
    void encerramento_data();
    void encerramento();
    void listaDeclaracoes();
    void listaUnidades_data();
    void listaUnidades();
    void comandoTransmitir();
    void entregaTudoOuNada_data();
    void entregaTudoOuNada();
    void novaTentativaReconhecida();
    void transmiteDaPastaDeCompilacao();
};

void TstTransmissao::formataMilhar_data()
{
    QTest::addColumn<QString>("digitos");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("4 dígitos") << "1234" << "1.234";
    QTest::newRow("zeros à esquerda saem") << "000012" << "12";
    // Leading zeros are dropped, then dots group up to six digits in threes, for example "012345"
    // becomes "12.345". Seven digits stay as they are.
    QTest::newRow("QtdVinc 000045") << "000045" << "45";
    QTest::newRow("QtdVinc 012345") << "012345" << "12.345";
    QTest::newRow("6 dígitos") << "123456" << "123.456";
    QTest::newRow("7 dígitos ficam") << "1234567" << "1234567";
    QTest::newRow("zero") << "00000" << "0";
}

void TstTransmissao::formataMilhar()
{
    QFETCH(QString, digitos);
    QFETCH(QString, esperado);
    QCOMPARE(FormataMilhar(digitos), esperado);
}

void TstTransmissao::numeroRecibo_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("exibido");
    // Numbers beginning with 3, 5 or 9 get a 12-character displayed form; one beginning with 7
    // gives an empty string.
    QTest::newRow("3") << "300000123" << "390300000123";
    QTest::newRow("5") << "500000001" << "590500000001";
    QTest::newRow("9") << "912345678" << "990912345678";
    QTest::newRow("outro") << "712345678" << "";
}

void TstTransmissao::numeroRecibo()
{
    QFETCH(QString, numero);
    QFETCH(QString, exibido);
    QCOMPARE(NumeroReciboExibido(numero), exibido);
}

void TstTransmissao::verificaCRC()
{
    // Kept alive so any message box raised by the check is recorded; the test ends by requiring
    // none.
    InterlocutorRoteiro roteiro;
    const QString linha = QString::fromLatin1(MontaLinhaRecibo(reciboExemplo()));
    QCOMPARE(linha.size(), 100);
    QVERIFY(VerificaCRC(linha));
    for (int posicao : {0, 45, 89, 95}) {
        QString alterada = linha;
        // Swapping '1' and '2' always changes the character, so each position is really altered.
        alterada[posicao] = alterada[posicao] == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
        QVERIFY2(!VerificaCRC(alterada), qPrintable(QString::number(posicao)));
    }
    // A line cut to 95 characters is refused even though it is only truncated, not edited.
    QVERIFY(!VerificaCRC(linha.left(95)));
    QVERIFY(roteiro.caixas.isEmpty());
}

void TstTransmissao::parametrosProtocolo()
{
    const auto p = ParametrosProtocolo(LeLinhaRecibo(QString::fromLatin1(MontaLinhaRecibo(reciboExemplo()))),
                                       QStringLiteral("2007"));
    QStringList obtido;
    // Names and values are joined in the order given, so the comparison also checks the order of
    // the parameters.
    for (const auto &[nome, valor] : p) obtido << nome + QLatin1Char('=') + valor;
    // The receipt's own check value is the line from offset 90 to its end.
    const QString crc = QString::fromLatin1(MontaLinhaRecibo(reciboExemplo())).mid(90);
    // Each value is shown in display form: CREA is the displayed receipt number, CNPJ is
    // formatted, QtdVinc and QtdEstab follow FormataMilhar, Data ends with " às " before Hora, and
    // the hash is dotted in groups of four.
    QCOMPARE(obtido, (QStringList{
                         QStringLiteral("AnoBase=2007"), QStringLiteral("CREA=390300000123"),
                         QStringLiteral("CNPJ=11.222.333/0001-81"), QStringLiteral("QtdVinc=12.345"), QStringLiteral("QtdEstab=2"),
                         QStringLiteral("CRCArqKova=0123456789"), QStringLiteral("Data=15/01/2008 às "), QStringLiteral("Hora=09:05"),
                         QStringLiteral("Hash=0123.4567.89AB.CDEF.0123.4567.89AB.CDEF"), QStringLiteral("CRCRecibo=") + crc}));
}

void TstTransmissao::duzedavEntregaERecibo()
{
    Programa prog;
    InterlocutorRoteiro roteiro;
    const QString arquivo = declaracao(prog.db(), 2);
    QVERIFY(!arquivo.isEmpty());
    instalaDuzedav(prog.pasta());

    QCOMPARE(TransmiteDeclaracao(arquivo), ResultadoTransmissao::Transmitido);
    QVERIFY2(roteiro.caixas.isEmpty(), qPrintable(roteiro.textos().join(QLatin1Char('|'))));   // two establishments: no question
    // The hand-off file holds the declaration path followed by "2", the same final character
    // certificacao expects when the certification question is answered no.
    QCOMPARE(conteudo(ArquivoTroca()), arquivo + QStringLiteral("2\n"));

    const QString linha = PrimeiraLinhaRecibo(CaminhoRecibo(arquivo));
    QCOMPARE(linha.size(), 100);
    QVERIFY(VerificaCRC(linha));
    const ReciboTransmissao r = LeLinhaRecibo(linha);
    // This delivery's receipt number begins with 5, which listaDeclaracoes and comandoTransmitir
    // later show as "5905...".
    QCOMPARE(r.numero.left(1), QStringLiteral("5"));
    QCOMPARE(r.inscricao, inscricao(0));
    QCOMPARE(r.qtdEstabelecimentos, QStringLiteral("00002"));
    // Two establishments with three links each give 6 links, written as six digits.
    QCOMPARE(r.qtdVinculos, QStringLiteral("000006"));
    const ArquivoLido a = leArquivo(arquivo);
    // The receipt's hash must equal the 32 characters at offset 518 of the declaration's trailer.
    QCOMPARE(r.hash, QString::fromLatin1(a.trailer().mid(518, 32)));
    QCOMPARE(QDir(prog.pasta() + QStringLiteral("/DuzeDav2007/Recepcao")).entryList({QStringLiteral("*.dec")}).size(), 1);

    QString alterada = linha;
    // One changed digit inside the receipt line must make the check fail.
    alterada[40] = alterada[40] == QLatin1Char('9') ? QLatin1Char('8') : QLatin1Char('9');
    QVERIFY(!VerificaCRC(alterada));

    // With a valid receipt already present, the second call does not deliver again and shows
    // exactly one message.
    QCOMPARE(TransmiteDeclaracao(arquivo), ResultadoTransmissao::JaTransmitido);
    QCOMPARE(roteiro.textos(), QStringList{QStringLiteral("Declaração já transmitida.")});
}

void TstTransmissao::certificacao_data()
{
    QTest::addColumn<int>("estabelecimentos");
    QTest::addColumn<bool>("comCertificado");    // the certified program is installed
    QTest::addColumn<QList<int>>("respostas");
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<QString>("final");          // last character of the hand-off line; empty: empty file
    QTest::addColumn<QString>("programa");       // suffix of the program started; "-" none
    const QString pergunta = QStringLiteral("Deseja Transmitir a Declaração com certificação?");
    // With one establishment the question is asked: yes writes "1" and starts the certified
    // program (suffix CD), no writes "2" and starts the plain one.
    QTest::newRow("um estabelecimento, sim") << 1 << true << QList<int>{BotaoSim} << QStringList{pergunta} << "1" << "CD";
    QTest::newRow("um estabelecimento, não") << 1 << true << QList<int>{BotaoNao} << QStringList{pergunta} << "2" << "";
    // Yes without the certified program adds a second message, leaves the hand-off file empty, and
    // starts nothing.
    QTest::newRow("sim sem o programa certificado")
        << 1 << false << QList<int>{BotaoSim}
        << QStringList{pergunta, QStringLiteral("Sua versão do DuzeDav não tem suporte à certificação digital.\n\rFaça a cópia "
                                                "(download) da versão mais recente, instale em seu computador e tente novamente.")}
        << "" << "-";
    QTest::newRow("dois estabelecimentos: sem pergunta") << 2 << true << QList<int>{} << QStringList{} << "2" << "";
}

void TstTransmissao::certificacao()
{
    QFETCH(int, estabelecimentos);
    QFETCH(bool, comCertificado);
    QFETCH(QList<int>, respostas);
    QFETCH(QStringList, textos);
    QFETCH(QString, final);
    QFETCH(QString, programa);
    Programa prog;
    InterlocutorRoteiro roteiro;
    ExecutorRegistro executor;
    const QString arquivo = declaracao(prog.db(), estabelecimentos);
    // Empty placeholder programs are enough because ExecutorRegistro runs nothing.
    QDir().mkpath(prog.pasta() + QStringLiteral("/DuzeDav2007"));
    tocaArquivo(fatosPrograma().ProgramaTransmissao);
    if (comCertificado) tocaArquivo(fatosPrograma().ProgramaTransmissaoCertificado);

    // The scripted answers must be set before the call that asks the question.
    roteiro.respostas = respostas;
    TransmiteDeclaracao(arquivo);
    QCOMPARE(roteiro.textos(), textos);
    QCOMPARE(conteudo(ArquivoTroca()), final.isEmpty() ? QString() : arquivo + final + QLatin1Char('\n'));
    // The program expected is the plain program's path plus the row's suffix, or none at all for
    // "-".
    QCOMPARE(executor.iniciados, programa == QLatin1String("-") ? QStringList{} : QStringList{fatosPrograma().ProgramaTransmissao + programa});
}

void TstTransmissao::encerramento_data()
{
    QTest::addColumn<bool>("instalado");
    QTest::addColumn<bool>("varios");
    QTest::addColumn<QStringList>("textos");
    QTest::addColumn<int>("iniciados");
    QTest::newRow("um arquivo: pergunta e transmite") << true << false
                                                      << QStringList{QStringLiteral("Deseja Transmitir a Declaração?")} << 1;
    QTest::newRow("vários arquivos: nada oferecido") << true << true << QStringList{} << 0;
    QTest::newRow("programa ausente: o aviso")
        << false << false
        << QStringList{QStringLiteral("A transmissão da declaração via internet é feita com a utilização\n\rdo programa DuzeDav, "
                                      "não encontrado nesse computador.\n\rFaça a cópia do programa(download) e instale em seu "
                                      "computador.\n\r\n\rAo enviar a declaração, o protocolo de entrega será automaticamente\n\r"
                                      "gravado no disco rígido ou disquete.")}
        << 0;
}

void TstTransmissao::encerramento()
{
    QFETCH(bool, instalado);
    QFETCH(bool, varios);
    QFETCH(QStringList, textos);
    QFETCH(int, iniciados);
    Programa prog;
    InterlocutorRoteiro roteiro;
    ExecutorRegistro executor;
    declaracao(prog.db(), 2);
    // Set after the declaration is written, so only the closing-page hand-off sees several files.
    fatosPrograma().VariosArquivos = varios;
    QDir().mkpath(prog.pasta() + QStringLiteral("/DuzeDav2007"));
    if (instalado) tocaArquivo(fatosPrograma().ProgramaTransmissao);

    TransmissaoEncerramento();
    QCOMPARE(roteiro.textos(), textos);
    QCOMPARE(executor.iniciados.size(), iniciados);
    // When the program is installed, TransmissaoEncerramento must leave VariosArquivos false,
    // including in the row that set it true.
    QVERIFY(!fatosPrograma().VariosArquivos || !instalado);
    if (!instalado) {
        // The missing-program notice must carry this title and no icon.
        QCOMPARE(roteiro.caixas[0].titulo, QStringLiteral("Transmissão via Internet"));
        QCOMPARE(roteiro.caixas[0].icone, Icone::Nenhum);
    }
}

void TstTransmissao::listaDeclaracoes()
{
    Programa prog;
    InterlocutorRoteiro roteiro;
    const QString boa = declaracao(prog.db(), 1);
    instalaDuzedav(prog.pasta());
    QCOMPARE(TransmiteDeclaracao(boa, false), ResultadoTransmissao::Transmitido);
    // A second file, edited by hand after it was written.
    copiaEditada(boa, QStringLiteral("Kova2007_editada.dec"));
    // Forgets the boxes from the first transmission, so only the listing's messages are compared.
    roteiro.limpa();

    // The hand-edited file is reported with a structure error and left out, so only the good
    // declaration is listed.
    const QList<DeclaracaoListada> l = ListaDeclaracoes(PastaTransmite(), QStringLiteral("2007"));
    QCOMPARE(roteiro.textos(), QStringList{QStringLiteral("O arquivo \"Kova2007_editada.dec\" possui erro de estrutura.\r"
                                                          "Delete o arquivo e gere novamente.")});
    QCOMPARE(l.size(), 1);
    QCOMPARE(l[0].caminho, boa);
    QVERIFY(l[0].transmitida);
    // The displayed receipt number starts with "5905", the display form of a number that begins
    // with 5.
    QCOMPARE(l[0].numeroRecibo.left(4), QStringLiteral("5905"));
    QCOMPARE(l[0].inscricao, FormataInscricao(inscricao(0), QStringLiteral("1")));
    QCOMPARE(l[0].prefixo, QStringLiteral("01"));
    QCOMPARE(l[0].numeroArquivo, QStringLiteral("01"));
    QVERIFY(!l[0].retificadora);

    roteiro.limpa();
    // A folder without declarations gives an empty list plus one notice.
    QVERIFY(ListaDeclaracoes(prog.pasta(), QStringLiteral("2007")).isEmpty());
    QCOMPARE(roteiro.textos(), QStringList{QStringLiteral("Unidade não contém declaração do PLKova2007.")});
}

void TstTransmissao::listaUnidades_data()
{
    QTest::addColumn<QString>("simuladas");
    QTest::addColumn<QStringList>("rotulos");
    // A: and B: say which folder they mean ("%1": the folder set for them).
    QTest::newRow("A: ausente, B: removível") << "B" << QStringList{QStringLiteral("Drive B: (%1)"), QStringLiteral("Drive C:")};
    QTest::newRow("A: e B:") << "AB"
                             << QStringList{QStringLiteral("Drive A: (%1)"), QStringLiteral("Drive B: (%1)"), QStringLiteral("Drive C:")};
    QTest::newRow("só o disco") << "" << QStringList{QStringLiteral("Drive C:")};
}

void TstTransmissao::listaUnidades()
{
    QFETCH(QString, simuladas);
    QFETCH(QStringList, rotulos);
    Programa prog(false);
    // Each simulated drive letter is mapped to the program folder.
    for (QChar l : simuladas) Configuracao::atual().defineUnidade(l, {prog.pasta(), 1457664});
    // The labels get the cleaned folder path, the form ListaUnidades is expected to report.
    for (QString &r : rotulos) r = r.arg(QDir::cleanPath(prog.pasta()));
    // Drive C: is expected last in every row, whether or not A: and B: are simulated.
    QCOMPARE(RotulosUnidades(ListaUnidades()), rotulos);
}

void TstTransmissao::comandoTransmitir()
{
    Programa prog;
    const QString arquivo = declaracao(prog.db(), 2);
    instalaDuzedav(prog.pasta());
    fechaSessao();
    QProcess kova;
    kova.start(QStringLiteral(KOVA_BIN_DIR) + QStringLiteral("/kova"), {QStringLiteral("transmitir"), arquivo});
    QVERIFY(kova.waitForFinished(60000));
    QCOMPARE(kova.exitCode(), 0);
    // Only the report lines are kept; empty lines are skipped.
    const QStringList linhas = QString::fromUtf8(kova.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(linhas.contains(QStringLiteral("QtdEstab: 2")), qPrintable(linhas.join(QLatin1Char('|'))));
    QVERIFY(linhas.contains(QStringLiteral("QtdVinc: 6")));
    QVERIFY(linhas.contains(QStringLiteral("CNPJ: ") + FormataInscricao(inscricao(0), QStringLiteral("1"))));
    // Only the prefix of the displayed receipt number is fixed, since the rest varies.
    QVERIFY(std::any_of(linhas.cbegin(), linhas.cend(), [](const QString &l) { return l.startsWith(QStringLiteral("CREA: 5905")); }));

    // The receipt report from the receipt file; a receipt edited by hand is refused.
    const QString recibo = CaminhoRecibo(arquivo);
    const QString pdf = prog.pasta() + QStringLiteral("/recibo.pdf");
    // Runs the report command on the receipt file and returns its exit code together with its
    // standard error.
    auto relatorio = [&] {
        QProcess r;
        r.start(QStringLiteral(KOVA_BIN_DIR) + QStringLiteral("/kova"),
                {QStringLiteral("relatorio"), QStringLiteral("Transmissao"), QStringLiteral("--recibo"), recibo,
                 QStringLiteral("--pdf"), pdf});
        r.waitForFinished(60000);
        return std::pair(r.exitCode(), QString::fromUtf8(r.readAllStandardError()));
    };
    QCOMPARE(relatorio().first, 0);
    QVERIFY(QFileInfo(pdf).size() > 0);
    // The PDF is removed so the refused run can show that it writes none.
    QFile::remove(pdf);
    {
        QFile f(recibo);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Overwrites the byte at offset 40 in place; the block closes the file before the report
        // reads it again.
        f.seek(40);
        f.write("9");
    }
    const auto [codigo, erros] = relatorio();
    // The edited receipt must make the command exit with 1, name the invalid .rec file, and write
    // no PDF.
    QCOMPARE(codigo, 1);
    QVERIFY2(erros.contains(QStringLiteral("Arquivo .rec inválido")), qPrintable(erros));
    QVERIFY(!QFileInfo::exists(pdf));
}

namespace {

// The files of the reception folder (its counter left out).
QStringList recepcao(const QString &pasta)
{
    // Sorted by name, so lists from different moments compare element by element. The "sequencia"
    // counter file is dropped from the list.
    QStringList r = QDir(pasta + QStringLiteral("/DuzeDav2007/Recepcao")).entryList(QDir::Files, QDir::Name);
    r.removeAll(QStringLiteral("sequencia"));
    return r;
}

// The library path of the test run, away while the object lives: the
// transmission program finds its library as it would on a user's machine.
struct SemCaminhoBibliotecas {
    // The previous value is read in the member initializer, before the constructor body unsets the
    // variable, and is put back by the destructor.
    QByteArray antes = qgetenv("LD_LIBRARY_PATH");
    SemCaminhoBibliotecas() { qunsetenv("LD_LIBRARY_PATH"); }
    ~SemCaminhoBibliotecas() { qputenv("LD_LIBRARY_PATH", antes); }
};

}  // namespace

void TstTransmissao::entregaTudoOuNada_data()
{
    QTest::addColumn<QString>("falha");
    // The check-value library nowhere the program looks: no receipt can be made.
    QTest::newRow("sem biblioteca") << "biblioteca";
    // The receipt cannot be written beside the declaration (a folder stands in its place).
    QTest::newRow("recibo impossível") << "recibo";
}

void TstTransmissao::entregaTudoOuNada()
{
    QFETCH(QString, falha);
    Programa prog;
    InterlocutorRoteiro roteiro;
    const QString arquivo = declaracao(prog.db(), 2);
    instalaDuzedav(prog.pasta());
    // Kept in an optional so the library path is removed only in the "biblioteca" row, and only
    // until the function returns.
    std::optional<SemCaminhoBibliotecas> semCaminho;
    if (falha == u"biblioteca") {
        // AddressSanitizer intercepts dlopen, so the loader takes the sanitized
        // program (with the build tree's run path) for the caller and finds the
        // build's library there: the case only holds without it.
        if (kSobAddressSanitizer) QSKIP("dlopen interceptado pelo AddressSanitizer");
        QVERIFY(QFile::remove(prog.pasta() + QStringLiteral("/libselar.so")));
        semCaminho.emplace();
    } else {
        // A folder created at the receipt's path blocks writing the receipt file there.
        QVERIFY(QDir().mkpath(CaminhoRecibo(arquivo)));
    }
    // Two attempts in a row must both run the program and leave nothing delivered and no receipt,
    // so a failed attempt leaves nothing behind that changes the next one.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        QCOMPARE(TransmiteDeclaracao(arquivo), ResultadoTransmissao::Transmitido);   // the program ran, and failed
        QCOMPARE(recepcao(prog.pasta()), QStringList{});                             // nothing delivered
        QVERIFY(!QFileInfo(CaminhoRecibo(arquivo)).isFile());
    }
}

void TstTransmissao::novaTentativaReconhecida()
{
    Programa prog;
    InterlocutorRoteiro roteiro;
    const QString arquivo = declaracao(prog.db(), 2);
    instalaDuzedav(prog.pasta());
    QCOMPARE(TransmiteDeclaracao(arquivo), ResultadoTransmissao::Transmitido);
    const QString linha = PrimeiraLinhaRecibo(CaminhoRecibo(arquivo));
    QCOMPARE(linha.size(), 100);
    const QStringList entregues = recepcao(prog.pasta());
    QCOMPARE(entregues.size(), 2);   // the declaration and the receipt kept with it
    // The delivered declaration's name begins with the receipt's first nine characters and an
    // underscore.
    QVERIFY(entregues.first().startsWith(linha.left(9) + QLatin1Char('_')));

    // The receipt lost beside the declaration: the file goes again, and the
    // reception knows it: the same receipt, nothing delivered twice.
    QVERIFY(QFile::remove(CaminhoRecibo(arquivo)));
    QCOMPARE(TransmiteDeclaracao(arquivo), ResultadoTransmissao::Transmitido);
    // The repeated delivery gives back the very same receipt line, and the reception folder is
    // unchanged.
    QCOMPARE(PrimeiraLinhaRecibo(CaminhoRecibo(arquivo)), linha);
    QCOMPARE(recepcao(prog.pasta()), entregues);

    // Written again (other contents under the same name), it is a new delivery.
    QVERIFY(QFile::remove(CaminhoRecibo(arquivo)));
    // Both establishments are written again with a later date and time, giving the same file name
    // with different contents.
    OpcoesGravacao o;
    o.lista = QStringList{LinhaSelecao(QStringLiteral("2007"), inscricao(0), QStringLiteral("01")),
                          LinhaSelecao(QStringLiteral("2007"), inscricao(1), QStringLiteral("01"))};
    o.dataGeracao = QStringLiteral("16012008");
    o.horaGeracao = QStringLiteral("111111");
    QCOMPARE(GravaDeclaracao(o), int(GravacaoConcluida));
    const QString outro = fatosPrograma().ArquivoGravado;
    QCOMPARE(QFileInfo(outro).fileName(), QFileInfo(arquivo).fileName());
    QCOMPARE(TransmiteDeclaracao(outro), ResultadoTransmissao::Transmitido);
    QVERIFY(PrimeiraLinhaRecibo(CaminhoRecibo(outro)).left(9) != linha.left(9));
    // Four files: two deliveries, each a declaration plus its receipt.
    QCOMPARE(recepcao(prog.pasta()).size(), 4);
}

void TstTransmissao::transmiteDaPastaDeCompilacao()
{
    // "kova transmitir" as the build folder holds it: the transmission program
    // beside it, its library in the build's library folder, no library path set.
    Programa prog;
    const QString arquivo = declaracao(prog.db(), 2);
    fechaSessao();
    // The system environment without LD_LIBRARY_PATH, and with KOVA_HOME pointing at the test's
    // program folder. No transmission program is installed in that folder here, so "kova
    // transmitir" has to find the build's own.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("LD_LIBRARY_PATH"));
    ambiente.insert(QStringLiteral("KOVA_HOME"), prog.pasta());
    QProcess kova;
    kova.setProcessEnvironment(ambiente);
    kova.start(QStringLiteral(KOVA_BIN_DIR) + QStringLiteral("/kova"), {QStringLiteral("transmitir"), arquivo});
    QVERIFY(kova.waitForFinished(60000));
    // On failure, the child's standard error is shown as the message.
    QVERIFY2(kova.exitCode() == 0, kova.readAllStandardError().constData());
    QVERIFY(QFileInfo(CaminhoRecibo(arquivo)).isFile());
    QCOMPARE(recepcao(prog.pasta()).size(), 2);
}

QTEST_GUILESS_MAIN(TstTransmissao)
#include "tst_transmissao.moc"
