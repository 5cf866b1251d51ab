// The declaration writer: file capacity on the hard disk and on a diskette, the
// repeated establishment record, names, header dates, the protocol tables, the
// questions about existing files, write errors and interruption.
#include "Apoio.h"
#include "DeclaracaoTeste.h"
#include "data/TabelasTrabalho.h"
#include "output/ugHashCompara.h"
#include "rules/Inscricoes.h"
#include "output/ugGravaDecl00.h"
#include "platform/Configuracao.h"
#include "shell/ugPrincipal.h"

#include <QSqlQuery>
#include <QtTest>

using namespace kova;
using namespace kova::teste;

namespace {

// Fixed generation date, in the DDMMYYYY form the header expects; it also serves as the date typed
// by the user.
const QString kData = QStringLiteral("15012008");

// The root 10000000 + i is padded to eight digits and followed by "0001" before cnpj is applied;
// for i = 3 it passes "100000030001". Different i values give different inscriptions.
QString inscricao(int i) { return cnpj(QStringLiteral("%1").arg(10000000 + i, 8, 10, QLatin1Char('0')) + QStringLiteral("0001")); }

// Stores establishments with the given link counts (-1: declared without employees).
QStringList declara(QSqlDatabase db, const QList<int> &vinculos)
{
    insereResponsavel(db);
    QStringList lista;
    for (int i = 0; i < vinculos.size(); ++i) {
        insereEstabelecimento(db, inscricao(i), QStringLiteral("01"), vinculos[i] >= 0);
        if (vinculos[i] > 0) insereVinculos(db, inscricao(i), QStringLiteral("01"), vinculos[i]);
        lista << LinhaSelecao(QStringLiteral("2007"), inscricao(i), QStringLiteral("01"));
    }
    return lista;
}

// The generation date and time are fixed, so the header fields and te8ProID values can be compared
// exactly; the drive defaults to C.
OpcoesGravacao opcoes(const QStringList &lista, const QString &unidade = QStringLiteral("C"))
{
    OpcoesGravacao o;
    o.lista = lista;
    o.unidade = unidade;
    o.dataGeracao = kData;
    o.horaGeracao = QStringLiteral("090503");
    return o;
}

QStringList coluna(QSqlDatabase db, const QString &sql)
{
    QStringList r;
    QSqlQuery q = executa(db, sql);
    while (q.next()) r << q.value(0).toString();
    return r;
}

// A file device that refuses every write once `limite` bytes were written.
class ArquivoFalho final : public QFile {
public:
    ArquivoFalho(const QString &c, qint64 limite) : QFile(c), m_limite(limite) {}

protected:
    // A write that would take the file past m_limite fails as a whole with -1, while earlier
    // writes that stayed within it are kept.
    qint64 writeData(const char *d, qint64 n) override { return pos() + n > m_limite ? -1 : QFile::writeData(d, n); }

private:
    qint64 m_limite;
};

// Drive C: whose n-th file fails after a few records.
class UnidadesFalhas final : public Unidades {
public:
    // The constructor installs this object as the drive provider, and the destructor puts the
    // default back.
    UnidadesFalhas(int arquivo, qint64 limite) : m_arquivo(arquivo), m_limite(limite) { defineUnidades(this); }
    ~UnidadesFalhas() override { defineUnidades(nullptr); }
    std::unique_ptr<QFile> arquivoParaGravar(QChar l, const QString &c) const override
    {
        // The pre-increment counts files from 1, so m_arquivo = 1 makes the first file opened the
        // failing one. m_abertos is mutable because this method is const.
        if (++m_abertos == m_arquivo) return std::make_unique<ArquivoFalho>(c, m_limite);
        return Unidades::arquivoParaGravar(l, c);
    }

private:
    int m_arquivo;
    qint64 m_limite;
    mutable int m_abertos = 0;
};

// Asks the writer to stop at its n-th record, as the Cancel button does.
class CancelaNoPasso final : public Progresso {
public:
    explicit CancelaNoPasso(qint64 n) : m_n(n) {}
    void passo(qint64 atual) override
    {
        // m_feito keeps the interruption to a single request, even if the same record number is
        // reported again.
        if (atual == m_n && !m_feito) {
            m_feito = true;
            InterrompeGravacao();
        }
    }

private:
    qint64 m_n;
    bool m_feito = false;
};

}  // namespace

class TstGravacao : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // init runs before each test row, so fatosPrograma values such as QuantidadeArquivos from an
    // earlier write never carry over.
    void init() { fatosPrograma() = CriaFatosPrograma(); }

    void capacidadeDoDisco_data();
    void capacidadeDoDisco();
    void disqueteSimulado();
    void datasDoCabecalho_data();
    void datasDoCabecalho();
    void sobrescritaPerguntadaUmaVez_data();
    void sobrescritaPerguntadaUmaVez();
    void declaracaoJaTransmitida_data();
    void declaracaoJaTransmitida();
    void erroDeGravacao_data();
    void erroDeGravacao();
    void interrupcao_data();
    void interrupcao();
    void falhasDaUnidade_data();
    void falhasDaUnidade();
    void estabelecimentoAusente();
    void planoDeArquivos_data();
    void planoDeArquivos();
    void alemDoLimiteDeArquivos();
    void horaGeracao();
};

void TstGravacao::capacidadeDoDisco_data()
{
    QTest::addColumn<QList<int>>("vinculos");
    QTest::addColumn<QList<int>>("porArquivo");   // type 1 and type 2 counts of each file
    QTest::addColumn<QList<int>>("protocolo");    // NuVinculosEstabelecimento of each te8ProES row
    // A file on drive C holds 4,994 records. For 5,000 links, file 1 gets the establishment plus
    // 4,993 links, and file 2 repeats the establishment record with the remaining 7. Each file
    // adds its own te8ProES row.
    QTest::newRow("um estabelecimento continua no segundo arquivo") << QList<int>{5000} << QList<int>{1, 4993, 1, 7}
                                                                   << QList<int>{4993, 7};
    QTest::newRow("4.994 registros cabem num arquivo") << QList<int>{4993} << QList<int>{1, 4993} << QList<int>{4993};
    // After 1 + 4,992 records, file 1 has room for only one more, so the second establishment and
    // its 3 links all go to file 2.
    QTest::newRow("estabelecimento com vínculos vai inteiro ao próximo") << QList<int>{4992, 3} << QList<int>{1, 4992, 1, 3}
                                                                        << QList<int>{4992, 3};
    // An establishment without employees needs a single record, so it fits in file 1's last slot:
    // 2 type-1 and 4,992 type-2 records, and a protocol count of 0.
    QTest::newRow("estabelecimento sem empregados fica") << QList<int>{4992, -1} << QList<int>{2, 4992} << QList<int>{4992, 0};
}

void TstGravacao::capacidadeDoDisco()
{
    QFETCH(QList<int>, vinculos);
    QFETCH(QList<int>, porArquivo);
    QFETCH(QList<int>, protocolo);
    ProgramaTeste prog;
    InterlocutorRoteiro roteiro;
    const QStringList lista = declara(prog.db(), vinculos);

    // The write must end complete without showing any box; if a box does appear, its texts become
    // the failure message.
    QCOMPARE(GravaDeclaracao(opcoes(lista)), int(GravacaoConcluida));
    QVERIFY2(roteiro.caixas.isEmpty(), qPrintable(roteiro.textos().join(QLatin1Char('|'))));

    const int arquivos = int(porArquivo.size() / 2);
    // Every file is named after the first establishment in the selection, and the two-digit file
    // number and the G go before ".dec".
    const QString base = QStringLiteral("Kova2007_") + inscricao(0) + QStringLiteral("01");
    QStringList nomes;
    for (int i = 1; i <= arquivos; ++i) nomes << base + QStringLiteral("%1G.dec").arg(i, 2, 10, QLatin1Char('0'));
    QCOMPARE(declaracoesEm(PastaTransmite()), nomes);
    for (int i = 0; i < arquivos; ++i) {
        const QString caminho = PastaTransmite() + QLatin1Char('/') + nomes[i];
        const ArquivoLido a = leArquivo(caminho);
        QVERIFY2(a.valido, qPrintable(nomes[i] + QStringLiteral(": ") + a.problema));
        QCOMPARE(a.tipo1, porArquivo[2 * i]);
        QCOMPARE(a.tipo2, porArquivo[2 * i + 1]);
        QVERIFY(HashCompara(caminho));
        // The header names the file's first establishment; a continued one is written again.
        QCOMPARE(a.linhas[0].mid(6, 16), a.linhas[1].mid(6, 16));
    }
    // After the write, fatosPrograma holds the number of files, whether there was more than one,
    // and the path of the last file.
    QCOMPARE(fatosPrograma().QuantidadeArquivos, arquivos);
    QCOMPARE(fatosPrograma().VariosArquivos, arquivos > 1);
    QCOMPARE(fatosPrograma().ArquivoGravado, PastaTransmite() + QLatin1Char('/') + nomes.last());

    QStringList esperado;
    // Protocol counts are stored as six-digit zero-padded text: 7 becomes "000007".
    for (int n : protocolo) esperado << QString::number(n).rightJustified(6, QLatin1Char('0'));
    QCOMPARE(coluna(prog.db(), QStringLiteral("SELECT NuVinculosEstabelecimento FROM te8ProES ORDER BY rowid")), esperado);
    QStringList discos, vincs;
    for (int i = 0; i < arquivos; ++i) {
        discos << QString::number(i + 1);
        vincs << QString::number(porArquivo[2 * i + 1]).rightJustified(6, QLatin1Char('0'));
    }
    // te8ProID has one row per file, numbered from 1, holding that file's link count; every row
    // carries the generation time.
    QCOMPARE(coluna(prog.db(), QStringLiteral("SELECT NuDisquete FROM te8ProID ORDER BY rowid")), discos);
    QCOMPARE(coluna(prog.db(), QStringLiteral("SELECT NuVinculos FROM te8ProID ORDER BY rowid")), vincs);
    QCOMPARE(coluna(prog.db(), QStringLiteral("SELECT HoSenha FROM te8ProID LIMIT 1")), QStringList{QStringLiteral("090503")});
}

void TstGravacao::disqueteSimulado()
{
    ProgramaTeste prog;
    const QString disquete = prog.pasta() + QStringLiteral("/disquete");
    QDir().mkpath(disquete);
    // Drive A is mapped to a folder with a diskette's capacity of 1,457,664 bytes.
    Configuracao::atual().defineUnidade(QLatin1Char('A'), {disquete, 1457664});
    TrocaDisquete troca(disquete, prog.pasta() + QStringLiteral("/retirados"));
    const QStringList lista = declara(prog.db(), {2700});

    QCOMPARE(GravaDeclaracao(opcoes(lista, QStringLiteral("A"))), int(GravacaoConcluida));

    QStringList pedidos;
    // Only the part of each prompt before its first "\r\r" is compared.
    for (const Caixa &c : troca.caixas) pedidos << c.texto.section(QStringLiteral("\r\r"), 0, 0);
    QCOMPARE(pedidos, QStringList{QStringLiteral("Insira o disquete # 2\rno drive A:")});
    // The first diskette's file is found under retirados/disquete1 after the swap that
    // TrocaDisquete handles.
    const QString primeiro = prog.pasta() + QStringLiteral("/retirados/disquete1");
    QCOMPARE(declaracoesEm(primeiro).size(), 1);
    QVERIFY(declaracoesEm(primeiro).first().endsWith(QStringLiteral("01G.dec")));
    const ArquivoLido a = leArquivo(primeiro + QLatin1Char('/') + declaracoesEm(primeiro).first());
    QVERIFY2(a.valido, qPrintable(a.problema));
    // The first diskette holds 2,635 records: the establishment plus 2,634 links. The second holds
    // the establishment again plus the remaining 66.
    QCOMPARE(a.tipo1 + a.tipo2, 2635);
    QCOMPARE(declaracoesEm(disquete).size(), 1);
    const ArquivoLido b = leArquivo(disquete + QLatin1Char('/') + declaracoesEm(disquete).first());
    QCOMPARE(b.tipo1, 1);
    QCOMPARE(b.tipo2, 2700 - 2634);
    QVERIFY(HashCompara(disquete + QLatin1Char('/') + declaracoesEm(disquete).first()));
}

void TstGravacao::datasDoCabecalho_data()
{
    QTest::addColumn<bool>("retificacao");
    QTest::addColumn<bool>("trabalho");
    QTest::addColumn<QString>("daRetificacao");   // stored
    QTest::addColumn<QString>("daGeracao");       // stored
    QTest::addColumn<QString>("digitada");
    // esperado joins the 17 header characters at offsets 222-238 (a flag, then the rectification
    // date or eight zeros, then the generation date), the letter after the file number in the
    // name, and the trailer's character at offset 36.
    QTest::addColumn<QString>("esperado");   // header 223-239, suffix letter, second character of "Estatística"
    QTest::newRow("declaração") << false << false << "" << "" << kData << "20000000015012008 G 1";
    QTest::newRow("retificação sem datas guardadas") << true << true << "" << "" << kData << "11501200815012008 R 2";
    // The date typed is the rectification's, whatever dates the stored row holds.
    QTest::newRow("retificação com datas guardadas") << true << true << "10012008" << "11012008" << kData
                                                    << "11501200815012008 R 2";
    // With an empty typed date, the header takes both dates stored in the responsible-party row.
    QTest::newRow("arquivo regravado pelo analisador") << false << true << "10012008" << "11012008" << ""
                                                      << "21001200811012008 G 2";
}

void TstGravacao::datasDoCabecalho()
{
    QFETCH(bool, retificacao);
    QFETCH(bool, trabalho);
    QFETCH(QString, daRetificacao);
    QFETCH(QString, daGeracao);
    QFETCH(QString, digitada);
    QFETCH(QString, esperado);
    ProgramaTeste prog;
    InterlocutorRoteiro roteiro;
    QSqlDatabase db = prog.db();
    const QString resp = trabalho ? QStringLiteral("Te8resp") : QStringLiteral("BD8Resp");
    const QString emp = trabalho ? QStringLiteral("Te8emp") : QStringLiteral("BD8Emp");
    const QString vinc = trabalho ? QStringLiteral("Te8vinc") : QStringLiteral("BD8Vinc");
    // For work tables, the three tables are copied with their keys and filled, and the selection
    // list stays empty.
    if (trabalho) {
        CopiaEstrutura(db, QStringLiteral("BD8Resp"), resp, true);
        CopiaEstrutura(db, QStringLiteral("BD8Emp"), emp, true);
        CopiaEstrutura(db, QStringLiteral("BD8Vinc"), vinc, true);
    }
    insereResponsavel(db, daRetificacao, daGeracao, resp);
    insereEstabelecimento(db, inscricao(1), QStringLiteral("01"), true, emp);
    insereVinculos(db, inscricao(1), QStringLiteral("01"), 2, 1, vinc);

    OpcoesGravacao o;
    if (!trabalho) o.lista = QStringList{LinhaSelecao(QStringLiteral("2007"), inscricao(1), QStringLiteral("01"))};
    o.retificacao = retificacao;
    o.tabelasTrabalho = trabalho;
    o.dataGeracao = digitada;
    // A typed date comes with a fixed time; with no date the time is left empty too, and te8ProID
    // must then hold both empty.
    o.horaGeracao = digitada.isEmpty() ? QString() : QStringLiteral("101010");
    QCOMPARE(GravaDeclaracao(o), int(GravacaoConcluida));

    const QStringList nomes = declaracoesEm(PastaTransmite());
    QCOMPARE(nomes.size(), 1);
    const ArquivoLido a = leArquivo(PastaTransmite() + QLatin1Char('/') + nomes.first());
    QVERIFY2(a.valido, qPrintable(a.problema));
    const QString obtido = QString::fromLatin1(a.linhas[0].mid(222, 17)) + QLatin1Char(' ') + nomes.first().at(27)
                           + QLatin1Char(' ') + QLatin1Char(a.trailer().at(36));
    QCOMPARE(obtido, esperado);
    QCOMPARE(a.tipo2, 2);
    QCOMPARE(coluna(db, QStringLiteral("SELECT InRetificacao || '|' || coalesce(DaGeracao, '') || '|' || coalesce(HoSenha, '') FROM te8ProID")),
             QStringList{QString::number(retificacao) + QLatin1Char('|') + digitada + QLatin1Char('|') + o.horaGeracao});
}

void TstGravacao::sobrescritaPerguntadaUmaVez_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<int>("resultado");
    QTest::newRow("sim: os dois arquivos são substituídos") << int(BotaoSim) << int(GravacaoConcluida);
    QTest::newRow("não: a gravação para") << int(BotaoNao) << int(GravacaoInterrompida);
}

void TstGravacao::sobrescritaPerguntadaUmaVez()
{
    QFETCH(int, resposta);
    QFETCH(int, resultado);
    ProgramaTeste prog;
    InterlocutorRoteiro roteiro;
    const QStringList lista = declara(prog.db(), {5000});
    // A first write of 5,000 links leaves two files to be found by the second write.
    QCOMPARE(GravaDeclaracao(opcoes(lista)), int(GravacaoConcluida));
    const QStringList antes = declaracoesEm(PastaTransmite());
    QCOMPARE(antes.size(), 2);

    roteiro.respostas = {resposta};
    QCOMPARE(GravaDeclaracao(opcoes(lista)), resultado);
    // One question is asked for the whole set, naming only its first file, and either answer
    // leaves the same two valid files.
    QCOMPARE(roteiro.caixas.size(), 1);
    QCOMPARE(roteiro.caixas[0].texto, QStringLiteral("Existe um arquivo de nome \"") + antes[0]
                                          + QStringLiteral("\" no drive C: .\rAutoriza gravar sobre?"));
    QCOMPARE(declaracoesEm(PastaTransmite()), antes);
    for (const QString &n : antes) QVERIFY(leArquivo(PastaTransmite() + QLatin1Char('/') + n).valido);
    // The protocol tables remain only when the second write ends complete.
    QCOMPARE(existeTabela(prog.db(), QStringLiteral("te8ProID")), resultado == GravacaoConcluida);
    QCOMPARE(existeTabela(prog.db(), QStringLiteral("te8ProES")), resultado == GravacaoConcluida);
}

void TstGravacao::declaracaoJaTransmitida_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QStringList>("depois");
    QTest::newRow("sim: grava como arquivo 02") << int(BotaoSim) << int(GravacaoConcluida)
                                                << QStringList{QStringLiteral("01G.dec"), QStringLiteral("02G.dec")};
    QTest::newRow("não: resultado 2") << int(BotaoNao) << int(GravacaoInterrompida) << QStringList{QStringLiteral("01G.dec")};
}

void TstGravacao::declaracaoJaTransmitida()
{
    QFETCH(int, resposta);
    QFETCH(int, resultado);
    QFETCH(QStringList, depois);
    ProgramaTeste prog;
    InterlocutorRoteiro roteiro;
    const QStringList lista = declara(prog.db(), {3});
    QCOMPARE(GravaDeclaracao(opcoes(lista)), int(GravacaoConcluida));
    const QString primeiro = PastaTransmite() + QLatin1Char('/') + declaracoesEm(PastaTransmite()).first();
    // An empty .rec beside the first .dec marks that declaration as transmitted.
    QFile rec(QString(primeiro).replace(QStringLiteral(".dec"), QStringLiteral(".rec")));
    QVERIFY(rec.open(QIODevice::WriteOnly));
    rec.close();

    roteiro.respostas = {resposta};
    QCOMPARE(GravaDeclaracao(opcoes(lista)), resultado);
    QCOMPARE(roteiro.textos(), QStringList{QStringLiteral(" A declaração \"") + QFileInfo(primeiro).fileName()
                                           + QStringLiteral("\" no drive C: .\rjá foi transmitida. Deseja gravar mesmo assim?")});
    QStringList fins;
    // right(7) keeps the file number, the letter and the extension, such as "01G.dec".
    for (const QString &n : declaracoesEm(PastaTransmite())) fins << n.right(7);
    QCOMPARE(fins, depois);
    if (resultado == GravacaoConcluida) {
        // Writing anyway gives the new file the next number, 2, in both te8ProID and the file
        // name.
        QCOMPARE(coluna(prog.db(), QStringLiteral("SELECT NuDisquete FROM te8ProID")), QStringList{QStringLiteral("2")});
        QVERIFY(fatosPrograma().ArquivoGravado.endsWith(QStringLiteral("02G.dec")));
    }
}

void TstGravacao::erroDeGravacao_data()
{
    QTest::addColumn<int>("arquivoFalho");
    QTest::addColumn<QStringList>("ficam");
    QTest::newRow("no segundo arquivo: o primeiro fica") << 2 << QStringList{QStringLiteral("01G.dec")};
    QTest::newRow("no primeiro arquivo: nada fica") << 1 << QStringList{};
}

void TstGravacao::erroDeGravacao()
{
    QFETCH(int, arquivoFalho);
    QFETCH(QStringList, ficam);
    ProgramaTeste prog;
    InterlocutorRoteiro roteiro;
    const QStringList lista = declara(prog.db(), {5000});
    // The failing file refuses any write that would take it past 3 * 552 + 100 = 1,756 bytes.
    UnidadesFalhas falhas(arquivoFalho, 3 * 552 + 100);

    QCOMPARE(GravaDeclaracao(opcoes(lista)), int(GravacaoComErro));
    QStringList fins;
    // The file that failed is removed, and any earlier complete file stays and must still pass
    // HashCompara.
    for (const QString &n : QDir(PastaTransmite()).entryList(QDir::Files)) fins << n.right(7);
    QCOMPARE(fins, ficam);
    for (const QString &n : declaracoesEm(PastaTransmite())) QVERIFY(HashCompara(PastaTransmite() + QLatin1Char('/') + n));
    // A failed write leaves no protocol tables and shows no box.
    QVERIFY(!existeTabela(prog.db(), QStringLiteral("te8ProID")));
    QVERIFY(!existeTabela(prog.db(), QStringLiteral("te8ProES")));
    QVERIFY(roteiro.caixas.isEmpty());

    // The set left behind is told as incomplete until a whole set is written.
    const QString aviso = AvisoGravacaoIncompleta();
    // The incomplete-set warning appears only when some file was left behind.
    if (ficam.isEmpty()) {
        QCOMPARE(aviso, QString());
    } else {
        QVERIFY2(aviso.contains(QStringLiteral("(unidade C:) não terminou: foram gravados 1 de 2 arquivos (Kova2007_")), qPrintable(aviso));
        QVERIFY2(aviso.contains(QStringLiteral("01G.dec). Esse conjunto está incompleto")), qPrintable(aviso));
    }
    // The failing provider is removed before the rewrite, so the rewrite uses the default drive;
    // clearing the folder lets it run without the overwrite question.
    defineUnidades(nullptr);
    for (const QString &n : QDir(PastaTransmite()).entryList(QDir::Files)) QFile::remove(PastaTransmite() + QLatin1Char('/') + n);
    QCOMPARE(GravaDeclaracao(opcoes(lista)), int(GravacaoConcluida));
    // A complete set clears the warning.
    QCOMPARE(AvisoGravacaoIncompleta(), QString());
}

void TstGravacao::interrupcao_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<int>("arquivos");
    QTest::newRow("sim: o arquivo incompleto sai") << int(BotaoSim) << int(GravacaoInterrompida) << 1;
    QTest::newRow("não: nenhum registro perdido") << int(BotaoNao) << int(GravacaoConcluida) << 2;
}

void TstGravacao::interrupcao()
{
    QFETCH(int, resposta);
    QFETCH(int, resultado);
    QFETCH(int, arquivos);
    ProgramaTeste prog;
    InterlocutorRoteiro roteiro;
    roteiro.respostas = {resposta};
    const QStringList lista = declara(prog.db(), {5000});
    // File 1 holds 4,994 records, so record 4,996 falls in file 2.
    CancelaNoPasso cancela(4996);   // in the second file

    QCOMPARE(GravaDeclaracao(opcoes(lista), cancela), resultado);
    QCOMPARE(roteiro.textos(), QStringList{QStringLiteral("Deseja interromper?")});
    const QStringList nomes = QDir(PastaTransmite()).entryList(QDir::Files);
    QCOMPARE(nomes.size(), arquivos);
    int vinculos = 0;
    for (const QString &n : nomes) {
        const ArquivoLido a = leArquivo(PastaTransmite() + QLatin1Char('/') + n);
        QVERIFY2(a.valido, qPrintable(n + a.problema));
        vinculos += a.tipo2;
    }
    // Confirming the stop removes the incomplete second file and keeps the 4,993 links in the
    // first; refusing it lets all 5,000 links be written.
    QCOMPARE(vinculos, resultado == GravacaoConcluida ? 5000 : 4993);
    QCOMPARE(existeTabela(prog.db(), QStringLiteral("te8ProID")), resultado == GravacaoConcluida);
}

void TstGravacao::falhasDaUnidade_data()
{
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<qint64>("tamanho");      // of the simulated diskette
    QTest::addColumn<QStringList>("outros");  // files already on it
    QTest::addColumn<QList<int>>("respostas");
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QStringList>("textos");  // the boxes shown, each up to its first line end
    QTest::addColumn<QString>("motivo");      // what the user is told when the drive is given up
    // The columns give the drive, the capacity of the simulated diskette, files already on it, the
    // scripted answers, the result, the box texts shown and the reason reported.
    QTest::newRow("disquete abaixo do mínimo") << "A" << qint64(1000) << QStringList{} << QList<int>{} << int(GravacaoComErro)
                                               << QStringList{QStringLiteral("Espaço disponível para gravação abaixo do mínimo aceitável.")}
                                               << QString();
    // Cancel at the prompt gives the drive up, with its cause: not a stop by the user.
    QTest::newRow("disquete com outros arquivos")
        << "A" << qint64(1457664) << QStringList{QStringLiteral("carta.txt")}
        << QList<int>{BotaoOk, BotaoCancelar} << int(GravacaoUnidadeIndisponivel)
        << QStringList{QStringLiteral("O disco a ser gravado não pode conter arquivos."),
                       QStringLiteral("Insira o disquete # 1")}
        << QStringLiteral("A declaração não foi gravada: o drive A: (%1) contém arquivos (carta.txt).");
    // A size of 0 means the folder is never created, so drive B has no medium.
    QTest::newRow("sem disquete no drive")
        << "B" << qint64(0) << QStringList{} << QList<int>{BotaoCancelar} << int(GravacaoUnidadeIndisponivel)
        << QStringList{QStringLiteral("Disquete com problema ou não há disquete no drive B:")}
        << QStringLiteral("A declaração não foi gravada: o drive B: (%1) não está pronto: a pasta %1, definida para o "
                          "drive B: em PLKova.ini, não existe.");
    // For drive C, the Transmite folder is removed instead of a diskette being simulated.
    QTest::newRow("drive C: sem a pasta Transmite") << "C" << qint64(0) << QStringList{} << QList<int>{} << int(GravacaoComErro)
                                                   << QStringList{QStringLiteral("Disco com problema ou não há disco na unidade.")}
                                                   << QString();
}

void TstGravacao::falhasDaUnidade()
{
    QFETCH(QString, unidade);
    QFETCH(qint64, tamanho);
    QFETCH(QStringList, outros);
    QFETCH(QList<int>, respostas);
    QFETCH(int, resultado);
    QFETCH(QStringList, textos);
    QFETCH(QString, motivo);
    ProgramaTeste prog;
    InterlocutorRoteiro roteiro;
    roteiro.respostas = respostas;
    const QStringList lista = declara(prog.db(), {2});
    const QString pasta = prog.pasta() + QStringLiteral("/midia");
    if (unidade == QLatin1String("C")) {
        QDir(PastaTransmite()).removeRecursively();
    } else {
        if (tamanho > 0) QDir().mkpath(pasta);   // without the folder the drive has no medium
        for (const QString &o : outros) {
            QFile f(pasta + QLatin1Char('/') + o);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Configuracao::atual().defineUnidade(unidade.at(0), {pasta, tamanho});
    }
    QCOMPARE(GravaDeclaracao(opcoes(lista, unidade)), resultado);
    QStringList vistos;
    // QChar(13) is '\r', so each box is compared up to its first line end.
    for (const QString &t : roteiro.textos()) vistos << t.section(QChar(13), 0, 0);
    QCOMPARE(vistos, textos);
    // %1 in the expected reason is replaced by the simulated drive's folder.
    if (!motivo.isEmpty()) QVERIFY2(TextoUnidadeIndisponivel().startsWith(motivo.arg(pasta)), qPrintable(TextoUnidadeIndisponivel()));
    // Outside the write-error case, the protocol tables must be absent.
    QVERIFY(!existeTabela(prog.db(), QStringLiteral("te8ProID")) || resultado == GravacaoComErro);
}

void TstGravacao::estabelecimentoAusente()
{
    ProgramaTeste prog;
    InterlocutorRoteiro roteiro;
    QStringList lista = declara(prog.db(), {2});
    // The added selection line names an establishment that was never stored.
    lista << LinhaSelecao(QStringLiteral("2007"), inscricao(9), QStringLiteral("01"));
    QCOMPARE(GravaDeclaracao(opcoes(lista)), int(GravacaoComErro));
    QCOMPARE(roteiro.textos(), QStringList{QStringLiteral("Erro na leitura dos dados para gravação do arquivo Kova2007!")});
    QCOMPARE(roteiro.caixas[0].icone, Icone::Erro);
    // The read failure stops the write before any file is created.
    QVERIFY(QDir(PastaTransmite()).entryList(QDir::Files).isEmpty());
}

void TstGravacao::planoDeArquivos_data()
{
    QTest::addColumn<QList<qint64>>("vinculos");   // per establishment
    QTest::addColumn<qint64>("capacidade");
    QTest::addColumn<int>("arquivos");
    QTest::addColumn<qint64>("cabem");
    // Drive C: 4,994 records a file, the establishment repeated in each.
    QTest::newRow("C: 99 arquivos cheios") << QList<qint64>{99 * 4993} << kCapacidadeDiscoRigido << 99 << qint64(99 * 4993);
    // One link past 99 full files needs a 100th file, so only the 99 × 4,993 links that fill 99
    // files are reported as fitting.
    QTest::newRow("C: um vínculo a mais") << QList<qint64>{99 * 4993 + 1} << kCapacidadeDiscoRigido << 100
                                         << qint64(99 * 4993);
    // 10 × 100,000 links need 201 files. In 99 files of 4,994 records, 99 records go to each
    // file's opening establishment record. Four more go to establishments 2 to 5, which begin
    // inside a file. That leaves 494,307 links.
    QTest::newRow("C: um milhão de vínculos") << QList<qint64>(10, 100000) << kCapacidadeDiscoRigido << 201
                                             << qint64(99 * 4994 - 99 - 4);
    // Without a drive limit a file still holds at most 999,997 records.
    QTest::newRow("pasta grande") << QList<qint64>{999996, 5} << (qint64(1) << 40) << 2 << qint64(1000001);
}

void TstGravacao::planoDeArquivos()
{
    QFETCH(QList<qint64>, vinculos);
    QFETCH(qint64, capacidade);
    QFETCH(int, arquivos);
    QFETCH(qint64, cabem);
    QList<EstabelecimentoPlano> plano;
    // Every establishment in the plan is marked as having employees.
    for (qint64 v : vinculos) plano << EstabelecimentoPlano{true, v};
    const PlanoArquivos p = PlanejaArquivos(plano, capacidade);
    QCOMPARE(p.arquivos, arquivos);
    QCOMPARE(p.vinculosQueCabem, cabem);
}

void TstGravacao::alemDoLimiteDeArquivos()
{
    // A drive of 5,000 bytes holds three records a file: 99 files take 198 links.
    ProgramaTeste prog;
    InterlocutorRoteiro roteiro;
    const QString pasta = prog.pasta() + QStringLiteral("/midia");
    QDir().mkpath(pasta);
    Configuracao::atual().defineUnidade(QLatin1Char('A'), {pasta, 5000});
    const QStringList lista = declara(prog.db(), {120, 80});
    QCOMPARE(GravaDeclaracao(opcoes(lista, QStringLiteral("A"))), int(GravacaoComErro));
    // The write is refused with a single error box before the first diskette is asked for; the
    // drive folder stays empty and no protocol tables are made.
    QCOMPARE(roteiro.caixas.size(), 1);   // refused before the first diskette is asked for
    QCOMPARE(roteiro.caixas[0].icone, Icone::Erro);
    // 120 + 80 = 200 links, but 99 files of 2 links each take only 198.
    QVERIFY2(roteiro.caixas[0].texto.contains(QStringLiteral("Cabem 198 dos 200 vínculos")), qPrintable(roteiro.caixas[0].texto));
    QVERIFY(roteiro.caixas[0].texto.contains(QStringLiteral("seriam 100 arquivos")));
    QVERIFY(QDir(pasta).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(!existeTabela(prog.db(), QStringLiteral("te8ProID")));
    QVERIFY(!existeTabela(prog.db(), QStringLiteral("te8ProES")));

    // The 198 links that fit take the 99 files.
    QCOMPARE(PlanejaArquivos({{true, 120}, {true, 78}}, 5000).arquivos, 99);
}

// The time comes as six digits, hours, minutes and seconds, each padded to two digits.
void TstGravacao::horaGeracao() { QCOMPARE(HoraGeracao(QTime(9, 5, 3)), QStringLiteral("090503")); }

QTEST_GUILESS_MAIN(TstGravacao)
#include "tst_gravacao.moc"
