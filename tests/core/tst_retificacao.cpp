// Rectification: only the chosen establishments and links reach the work
// tables and the rectification file; a vanished row and a doubled choice fail.
#include "Apoio.h"
#include "DeclaracaoTeste.h"
#include "output/ugGravaDecl00.h"
#include "output/ugRetificacao.h"
#include "shell/ugPrincipal.h"

#include <QtTest>

using namespace kova;
using namespace kova::teste;

namespace {

const QString kE1 = cnpj(QStringLiteral("112223330001"));
const QString kE2 = cnpj(QStringLiteral("445556660001"));
// Workers without PIS/PASEP are stored with this all-zero number, so only their names tell them
// apart.
const QString kPisZero = QStringLiteral("00000000000");

// Pads the link number to eleven digits, e.g. pis(4) gives "00000000004".
QString pis(int n) { return QString::number(n).rightJustified(11, QLatin1Char('0')); }

// The date matches the admission date given to the workers without PIS inserted by declara; the
// last value is the choice's index.
VinculoEscolhido vinculo(int n, int indice) { return {pis(n), QStringLiteral("01022005"), {}, indice}; }

// E1 with links 1..5 and two workers without PIS/PASEP admitted the same day; E2 without employees.
void declara(QSqlDatabase db)
{
    insereResponsavel(db);
    insereEstabelecimento(db, kE1, QStringLiteral("01"), true);
    insereVinculos(db, kE1, QStringLiteral("01"), 5);
    // Both rows share the zero PIS, the admission date and the sequence number, so only the name
    // can single out one of them.
    for (const char *nome : {"ANA SEM PIS", "BIA SEM PIS"})
        executa(db,
                QStringLiteral("INSERT INTO BD8Vinc (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                               "CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro) "
                               "VALUES ('2007', ?, '01', ?, '01022005', ?, '000001')"),
                {kE1, kPisZero, QString::fromLatin1(nome)});
    insereEstabelecimento(db, kE2, QStringLiteral("01"), false);
}

// The first column of each row, in the order the query returns them.
QStringList coluna(QSqlDatabase db, const QString &sql)
{
    QStringList r;
    QSqlQuery q = executa(db, sql);
    while (q.next()) r << q.value(0).toString();
    return r;
}

}  // namespace

class TstRetificacao : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void arquivoRetificador();
    void preparacao_data();
    void preparacao();
};

void TstRetificacao::arquivoRetificador()
{
    ProgramaTeste prog;
    InterlocutorRoteiro roteiro;
    declara(prog.db());
    QVERIFY(CriaTabelasRetificacao());
    EscolhaRetificacao e = EscolhaRetificacao::carrega(QStringLiteral("2007"));
    QCOMPARE(e.estabelecimentos.size(), 2);
    // Both establishments are chosen; with atual at 0 the links marked below belong to E1.
    e.estabelecimentos[0].escolhido = e.estabelecimentos[1].escolhido = true;
    e.atual = 0;
    e.marcaVinculo(vinculo(4, 3), true);
    e.marcaVinculo(vinculo(2, 1), true);
    e.marcaVinculo(vinculo(5, 4), true);
    // Marking link 5 and then unmarking it leaves links 4 and 2 chosen.
    e.marcaVinculo(vinculo(5, 4), false);
    QVERIFY(PreparaRetificacao(e));
    LiberaSelecao(e);
    QVERIFY(e.estabelecimentos.isEmpty());

    OpcoesGravacao o;
    o.retificacao = o.tabelasTrabalho = true;
    o.dataGeracao = QStringLiteral("20022008");
    o.horaGeracao = QStringLiteral("090503");
    QCOMPARE(GravaDeclaracao(o), int(GravacaoConcluida));
    const QStringList nomes = declaracoesEm(PastaTransmite());
    // Only E1, which has links, yields a rectification file.
    QCOMPARE(nomes, QStringList{QStringLiteral("Kova2007_") + kE1 + QStringLiteral("0101R.dec")});
    const ArquivoLido a = leArquivo(PastaTransmite() + QLatin1Char('/') + nomes.first());
    QVERIFY2(a.valido, qPrintable(a.problema));
    QCOMPARE(a.linhas[0].at(222), '1');       // rectification indicator
    QCOMPARE(a.trailer().mid(35, 2), QByteArray("02"));   // written from work tables
    QCOMPARE(a.tipo1, 2);
    QStringList pisGravados;
    for (const QByteArray &l : a.linhas)
        if (l.at(22) == '2') pisGravados << QString::fromLatin1(l.mid(23, 11));
    // The PIS numbers come out ascending, although link 4 was marked before link 2.
    QCOMPARE(pisGravados, (QStringList{pis(2), pis(4)}));
    QCOMPARE(coluna(prog.db(), QStringLiteral("SELECT InRetificacao FROM te8ProID")), QStringList{QStringLiteral("1")});
    // A successful rectification shows no message box.
    QVERIFY(roteiro.caixas.isEmpty());
}

void TstRetificacao::preparacao_data()
{
    QTest::addColumn<QList<int>>("escolhidos");    // link numbers; 0 = a worker without PIS/PASEP (by name)
    QTest::addColumn<QString>("nome");             // name of that worker
    QTest::addColumn<bool>("sucesso");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QStringList>("copiados");     // names in Te8vinc
    // Row 0 stands for a worker without PIS, who is looked up by name; of the two such workers
    // only BIA is copied.
    QTest::newRow("sem PIS: achado pelo nome") << QList<int>{0} << "BIA SEM PIS" << true << "" << QStringList{"BIA SEM PIS"};
    // Only links 1 to 5 exist, so link 9 fails with 1925, and link 1 is not copied either.
    QTest::newRow("vínculo que não existe mais") << QList<int>{1, 9} << "" << false << "1925" << QStringList{};
    // The same link chosen twice fails with 1926 and nothing is copied.
    QTest::newRow("o mesmo vínculo duas vezes") << QList<int>{3, 3} << "" << false << "1926" << QStringList{};
}

void TstRetificacao::preparacao()
{
    QFETCH(QList<int>, escolhidos);
    QFETCH(QString, nome);
    QFETCH(bool, sucesso);
    QFETCH(QString, codigo);
    QFETCH(QStringList, copiados);
    ProgramaTeste prog;
    InterlocutorRoteiro roteiro;
    declara(prog.db());
    QVERIFY(CriaTabelasRetificacao());
    EscolhaRetificacao e = EscolhaRetificacao::carrega(QStringLiteral("2007"));
    e.estabelecimentos[0].escolhido = true;
    e.atual = 0;
    // Each choice gets the next index, so the repeated link 3 is marked at indices 0 and 1.
    int indice = 0;
    for (int n : escolhidos) {
        VinculoEscolhido v = vinculo(n, indice++);
        // A zero number stands for a worker without PIS: the zero PIS and the name are set, so the
        // match goes by name.
        if (n == 0) {
            v.pis = kPisZero;
            v.nome = nome;
        }
        e.marcaVinculo(v, true);
    }
    QCOMPARE(PreparaRetificacao(e), sucesso);
    // Either the single expected refusal code was shown, or none at all.
    QCOMPARE(roteiro.codigos(), codigo.isEmpty() ? QStringList{} : QStringList{codigo});
    QCOMPARE(coluna(prog.db(), QStringLiteral("SELECT NoEmpregado FROM Te8vinc")), copiados);
}

QTEST_GUILESS_MAIN(TstRetificacao)
#include "tst_retificacao.moc"
