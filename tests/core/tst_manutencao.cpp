// Maintenance of the stored declarations: deleting an establishment or chosen
// links, moving links to a new establishment, changing the link code; the
// check of the chosen establishment; a process killed in the middle of each
// operation; the kova commands.
#include "Apoio.h"
#include "DeclaracaoTeste.h"

#include "data/BancoDados.h"
#include "data/Mensagens.h"
#include "entry/RepositorioEstabelecimento.h"
#include "entry/TravaEstabelecimento.h"
#include "utilities/ugAltVinculo.h"
#include "utilities/ugExclusao.h"
#include "utilities/ugManutencao.h"
#include "utilities/ugTransferencia.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QThread>
#include <QtTest>
#include <cstdio>

using namespace kova;
using namespace kova::teste;

namespace {

const QString kAno = QStringLiteral("2007");
const QString kOrigem = QStringLiteral("11222333000181");
const ChaveEstabelecimento kChave{kAno, kOrigem, QStringLiteral("01")};
// The destination number used by the transfers; ClassificaDestino accepts it with code 0000 and
// type 1.
const QString kDestino = cnpj(QStringLiteral("998877660001"));

// Eleven-digit zero-padded PIS, e.g. pis(7) gives 00000000007. The tests rely on it matching the
// numbers the inserted links carry.
QString pis(int i) { return QString::number(i).rightJustified(11, QLatin1Char('0')); }
// Key of link i of the origin, with a fixed admission and an empty name.
ChaveVinculo vinculo(int i) { return {kChave, pis(i), QStringLiteral("01022005"), QString()}; }

// Reads one column, as text, from the row of the table that has the given establishment key.
QString campo(const QString &tabela, const QString &nome, const ChaveEstabelecimento &c)
{
    return valorUnico(sessao(),
                      QStringLiteral("select ") + nome + QStringLiteral(" from ") + tabela
                          + QStringLiteral(" where AnBase = ? and CoCgcCeiEstabelecimento = ? and NuPrefixoEstabelecimento = ?"),
                      {c.anoBase, c.inscricao, c.prefixo})
        .toString();
}

// Counts the rows of the table under the given establishment key.
int conta(const QString &tabela, const ChaveEstabelecimento &c)
{
    return valorUnico(sessao(),
                      QStringLiteral("select count(*) from ") + tabela
                          + QStringLiteral(" where AnBase = ? and CoCgcCeiEstabelecimento = ? and NuPrefixoEstabelecimento = ?"),
                      {c.anoBase, c.inscricao, c.prefixo})
        .toInt();
}

// Every row of both tables, in key order, as text (without the marker, which the tests look at apart).
QStringList retrato()
{
    QStringList r;
    // Establishment rows read as year|number|prefix|count, which lets a test drop one
    // establishment's row by its start. A null CoVinculo shows as empty text through coalesce.
    for (const char *sql : {"select AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, NuVinculosEstabelecimento "
                            "from BD8Emp order by 1, 2, 3",
                            "select CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, CoPisPasepEmpregado, NoEmpregado, "
                            "coalesce(CoVinculo, '') from BD8Vinc order by 1, 2, 3, 4"}) {
        QSqlQuery q = executa(sessao(), QLatin1String(sql));
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < q.record().count(); ++i) l << q.value(i).toString();
            r << l.join(QLatin1Char('|'));
        }
    }
    return r;
}

// Ten links on the origin (counted), an establishment without links on prefix 02.
void declaracao()
{
    insereEstabelecimento(sessao(), kOrigem, QStringLiteral("01"), true);
    insereVinculos(sessao(), kOrigem, QStringLiteral("01"), 10);
    // Recounting stores the ten links on the origin row. Later tests read the count back as
    // six-digit text such as 000007.
    RepositorioVinculo(sessao()).RecontaEstabelecimento(kChave);
    insereEstabelecimento(sessao(), kOrigem, QStringLiteral("02"), false);
}

// The operations as the kill test runs them in a child process.
void executaOperacao(const QString &nome, Progresso &p)
{
    // Names given on the child's command line. An unknown name does nothing, and the child then
    // exits 0.
    if (nome == u"estabelecimento") ExcluiEstabelecimento(sessao(), kChave, p);
    else if (nome == u"vinculos") ExcluiVinculos(sessao(), kChave, {vinculo(1), vinculo(2), vinculo(3)}, p);
    else if (nome == u"transferir")
        TransfereVinculos(sessao(), kChave, ClassificaDestino(kDestino, QString()), {vinculo(1), vinculo(2), vinculo(3)}, p);
    else if (nome == u"alterar") AlteraCodigoVinculo(sessao(), kChave, QStringLiteral("20"), p);
}

// Says "meio" on its first step and waits there to be killed.
class ParaNoMeio final : public Progresso {
public:
    void passo(qint64) override
    {
        // The flush makes "meio" reach the parent's pipe at once, before the sleep; otherwise the
        // text could wait in stdout's buffer until exit.
        std::printf("meio\n");
        std::fflush(stdout);
        // Sixty seconds is far beyond the parent's wait, so the kill lands during the operation's
        // first step.
        QThread::sleep(60);
    }
};

// Entry point of the child process: opens the session on the shared database and runs the named
// operation with the bar that stops.
int filho(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    abreSessao();
    ParaNoMeio p;
    executaOperacao(QString::fromLatin1(argv[2]), p);
    return 0;
}

// Runs the built kova and returns its exit code, or -1 if it has not ended within 30 s. When
// asked, stdout and then stderr are stored together.
int rodaKova(const QStringList &args, QByteArray *saida = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(KOVA_BIN_DIR "/kova"), args);
    if (!p.waitForFinished(30000)) return -1;
    if (saida) *saida = p.readAllStandardOutput() + p.readAllStandardError();
    return p.exitCode();
}

}  // namespace

class TstManutencao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One test program and database serve the whole run; init refills it before each test.
    void initTestCase() { m_programa = std::make_unique<ProgramaTeste>(); }
    void init()
    {
        // Both tables are emptied and the declaration rebuilt before every test, so each test
        // starts from the same ten links.
        executa(sessao(), QStringLiteral("delete from BD8Vinc"));
        executa(sessao(), QStringLiteral("delete from BD8Emp"));
        declaracao();
    }
    void cleanupTestCase() { m_programa.reset(); }

    void excluiEstabelecimento();
    void excluiVinculos();
    void excluiVinculoPisZerado();
    void transfere();
    void transfereParaExistente();
    void classificaDestino_data();
    void classificaDestino();
    void alteraCodigoVinculo();
    void confereOrigem();
    void interrompidoNoMeio_data();
    void interrompidoNoMeio();
    void mortoAoAcaso();
    void comandos();

private:
    std::unique_ptr<ProgramaTeste> m_programa;
};

void TstManutencao::excluiEstabelecimento()
{
    // A bar that keeps the announced total and the last step reported.
    struct Barra final : Progresso {
        qint64 total = -1, ultimo = -1;
        void inicio(const QString &, qint64 t) override { total = t; }
        void passo(qint64 a) override { ultimo = a; }
    } barra;
    const ChaveEstabelecimento semVinculos{kAno, kOrigem, QStringLiteral("02")};
    const QStringList antes = retrato();
    // The prefix-02 establishment has no links, so deleting it takes one step.
    QVERIFY(ExcluiEstabelecimento(sessao(), semVinculos, barra));
    QCOMPARE(barra.total, 1);
    QCOMPARE(barra.ultimo, 1);
    QStringList esperado = antes;
    // Only the prefix-02 row is removed; every link and the origin row must remain as they were.
    esperado.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("2007|11222333000181|02|")); });
    QCOMPARE(retrato(), esperado);

    // With links: the row and every link go; the bar counts them plus one.
    QVERIFY(ExcluiEstabelecimento(sessao(), kChave, barra));
    QCOMPARE(barra.total, 11);
    QCOMPARE(barra.ultimo, 11);
    QVERIFY(retrato().isEmpty());
    // The origin is gone now, so deleting it again returns false; the bar argument may be left
    // out.
    QVERIFY(!ExcluiEstabelecimento(sessao(), kChave));
}

void TstManutencao::excluiVinculos()
{
    // Two of five: a third key that is not there is skipped and not counted.
    executa(sessao(), QStringLiteral("delete from BD8Vinc where CoPisPasepEmpregado > ?"), {pis(5)});
    RepositorioVinculo(sessao()).RecontaEstabelecimento(kChave);
    ChaveVinculo ausente = vinculo(4);
    ausente.admissao = QStringLiteral("02022005");
    // ausente has the PIS of vinculo(4) with another admission, so it matches no row. 5 − 2 leaves
    // 3, stored as 000003.
    const ResultadoExclusaoVinculos r = ExcluiVinculos(sessao(), kChave, {vinculo(2), vinculo(4), ausente});
    QCOMPARE(r.excluidos, 2);
    QCOMPARE(campo(QStringLiteral("BD8Emp"), QStringLiteral("NuVinculosEstabelecimento"), kChave), QStringLiteral("000003"));
    QCOMPARE(TextoExclusaoVinculos(r.excluidos), QStringLiteral("2 Empregado(s) excluído(s) com sucesso."));
    // The operation mark is empty once the deletion finishes.
    QCOMPARE(campo(QStringLiteral("BD8Emp"), QStringLiteral("InOpcaoAberta"), kChave), QString());
    QCOMPARE(conta(QStringLiteral("BD8Vinc"), kChave), 3);
}

void TstManutencao::excluiVinculoPisZerado()
{
    const QString zero = QStringLiteral("00000000000");
    // Two extra links with the zero PIS and the same admission, differing only by name.
    for (const char *nome : {"ANA", "BRUNO"})
        executa(sessao(),
                QStringLiteral("insert into BD8Vinc (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                               "CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro) "
                               "values ('2007', ?, '01', ?, '01022005', ?, '000001')"),
                {kOrigem, zero, QLatin1String(nome)});
    ChaveVinculo outro{kChave, zero, QStringLiteral("01022005"), QStringLiteral("CARLA")};
    // With the zero PIS the name is part of the match: CARLA matches neither row, so nothing is
    // deleted.
    QCOMPARE(ExcluiVinculos(sessao(), kChave, {outro}).excluidos, 0);
    outro.nome = QStringLiteral("BRUNO");
    const ResultadoExclusaoVinculos r = ExcluiVinculos(sessao(), kChave, {outro});
    QCOMPARE(r.excluidos, 1);
    // restantes counts the links left: 10 + 2 − 1 = 11, and ANA's row stays.
    QCOMPARE(r.restantes, 11);
    QCOMPARE(valorUnico(sessao(), QStringLiteral("select NoEmpregado from BD8Vinc where CoPisPasepEmpregado = ?"), {zero})
                 .toString(),
             QStringLiteral("ANA"));
}

void TstManutencao::transfere()
{
    // An empty prefix gives prefix 00, as the first row of classificaDestino_data also shows.
    const DestinoTransferencia d = ClassificaDestino(kDestino, QString());
    QCOMPARE(d.codigo, QStringLiteral("0000"));
    const ResultadoTransferencia r = TransfereVinculos(sessao(), kChave, d, {vinculo(2), vinculo(5), vinculo(9)});
    QCOMPARE(r.codigo, QStringLiteral("1309"));
    QCOMPARE(r.transferidos, 3);
    const ChaveEstabelecimento alvo{kAno, kDestino, QStringLiteral("00")};
    // 10 − 3 leaves 7 on the origin, and the new establishment counts the 3 links moved.
    QCOMPARE(campo(QStringLiteral("BD8Emp"), QStringLiteral("NuVinculosEstabelecimento"), kChave), QStringLiteral("000007"));
    QCOMPARE(campo(QStringLiteral("BD8Emp"), QStringLiteral("NuVinculosEstabelecimento"), alvo), QStringLiteral("000003"));
    QCOMPARE(conta(QStringLiteral("BD8Vinc"), alvo), 3);
    QCOMPARE(conta(QStringLiteral("BD8Vinc"), kChave), 7);
    // The destination row created by the transfer is read whole. Its registration fields stay
    // empty, and the markers take the values checked below.
    const RegistroCampos novo = *RepositorioEstabelecimento(sessao()).le(alvo);
    QCOMPARE(novo.value(QStringLiteral("InInscrEstabelecimento")), QStringLiteral("1"));
    QCOMPARE(novo.value(QStringLiteral("InOpcaoAberta")), QString());
    QCOMPARE(novo.value(QStringLiteral("NoRazaoEstabelecimento")), QString());   // registration data not copied
    QCOMPARE(novo.value(QStringLiteral("CoCgcVinculado")), QStringLiteral("00000000000000"));
    QCOMPARE(novo.value(QStringLiteral("InAtividadeAnoBase")), QStringLiteral("1"));
}

void TstManutencao::transfereParaExistente()
{
    const QStringList antes = retrato();
    // Prefix 02 of the origin already exists, so the transfer answers 1308 and neither table
    // changes.
    const DestinoTransferencia d = ClassificaDestino(kOrigem, QStringLiteral("02"));
    const ResultadoTransferencia r = TransfereVinculos(sessao(), kChave, d, {vinculo(1)});
    QCOMPARE(r.codigo, QStringLiteral("1308"));
    QCOMPARE(retrato(), antes);
}

// Columns: the input number and prefix, then the expected code, normalised number, type and final
// prefix.
void TstManutencao::classificaDestino_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("prefixo");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("inscricao");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("prefixoFinal");
    QTest::newRow("cnpj, prefixo vazio") << kDestino << "" << "0000" << kDestino << "1" << "00";
    QTest::newRow("cei de 12 digitos") << "123456789010" << "03" << "0000" << "00123456789010" << "3" << "03";
    // An invalid number keeps its digits but gets no type or prefix; an empty one gives a
    // different code.
    QTest::newRow("invalido") << "11222333000182" << "01" << "0053" << "11222333000182" << "" << "";
    QTest::newRow("vazio") << "" << "01" << "0055" << "" << "" << "";
}

void TstManutencao::classificaDestino()
{
    QFETCH(QString, numero);
    QFETCH(QString, prefixo);
    const DestinoTransferencia d = ClassificaDestino(numero, prefixo);
    QTEST(d.codigo, "codigo");
    QTEST(d.inscricao, "inscricao");
    QTEST(d.tipo, "tipo");
    QTEST(d.prefixo, "prefixoFinal");
    // A prefix that fails its rule gives the rule's code.
    QVERIFY(ClassificaDestino(kDestino, QStringLiteral("A!")).codigo != QStringLiteral("0000"));
}

void TstManutencao::alteraCodigoVinculo()
{
    const ChaveEstabelecimento semVinculos{kAno, kOrigem, QStringLiteral("02")};
    // No links on prefix 02 gives 1304. None of the refusals below change either table.
    QCOMPARE(AlteraCodigoVinculo(sessao(), semVinculos, QStringLiteral("10")), QStringLiteral("1304"));
    const QStringList antes = retrato();
    QCOMPARE(AlteraCodigoVinculo(sessao(), kChave, QString()), QStringLiteral("1306"));
    QCOMPARE(AlteraCodigoVinculo(sessao(), kChave, QStringLiteral("15")), QStringLiteral("1307"));   // a CEI code on a CNPJ
    QCOMPARE(retrato(), antes);
    // A valid code is written to all ten links, and the operation mark is cleared.
    QCOMPARE(AlteraCodigoVinculo(sessao(), kChave, QStringLiteral("20")), QStringLiteral("1305"));
    QCOMPARE(valorUnico(sessao(), QStringLiteral("select count(*) from BD8Vinc where CoVinculo = '20'")).toInt(), 10);
    QCOMPARE(campo(QStringLiteral("BD8Emp"), QStringLiteral("InOpcaoAberta"), kChave), QString());
    // A valid CEI is checked as a CEI whatever type is stored.
    QCOMPARE(CriticaCodigoVinculo(QStringLiteral("10"), QStringLiteral("00123456789010"), QStringLiteral("1")),
             QStringLiteral("1307"));
    QCOMPARE(CriticaCodigoVinculo(QStringLiteral("15"), QStringLiteral("00123456789010"), QStringLiteral("1")),
             QStringLiteral("0000"));
}

void TstManutencao::confereOrigem()
{
    // Collects the codes of the boxes shown while it lives.
    InterlocutorRoteiro roteiro;
    const auto confere = [](const ChaveEstabelecimento &c, OperacaoManutencao o) { return ConfereOrigem(sessao(), c, o); };
    // kDestino with prefix 01 has no row (1301); prefix 02 of the origin has no links (1302).
    QCOMPARE(confere({kAno, kDestino, QStringLiteral("01")}, OperacaoManutencao::ExclusaoVinculos), QStringLiteral("1301"));
    QCOMPARE(confere({kAno, kOrigem, QStringLiteral("02")}, OperacaoManutencao::AlteracaoVinculo), QStringLiteral("1302"));
    QCOMPARE(confere(kChave, OperacaoManutencao::Transferencia), QStringLiteral("0000"));
    // The update changes every BD8Emp row. After it, the transfer is refused (1311) while link
    // deletion still passes.
    executa(sessao(), QStringLiteral("update BD8Emp set CoCgcVinculado = '00123456789011'"));
    QCOMPARE(confere(kChave, OperacaoManutencao::Transferencia), QStringLiteral("1311"));
    QCOMPARE(confere(kChave, OperacaoManutencao::ExclusaoVinculos), QStringLiteral("0000"));
    // An operation left open is reported once and cleared.
    QVERIFY(roteiro.caixas.isEmpty());
    RepositorioEstabelecimento(sessao()).defineOpcaoAberta(kChave, QStringLiteral("4"));
    // Two calls give one notice: the first reports the open mark set to 4 and clears it, and the
    // second finds nothing.
    QCOMPARE(confere(kChave, OperacaoManutencao::ExclusaoVinculos), QStringLiteral("0000"));
    QCOMPARE(confere(kChave, OperacaoManutencao::ExclusaoVinculos), QStringLiteral("0000"));
    QCOMPARE(roteiro.codigos(), QStringList{QStringLiteral("0503")});
}

void TstManutencao::interrompidoNoMeio_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QString>("aviso");   // the notice at the next opening of the origin
    QTest::newRow("exclusao de estabelecimento") << "estabelecimento" << "0501";
    QTest::newRow("exclusao de vinculos") << "vinculos" << "0503";
    QTest::newRow("transferencia") << "transferir" << "";
    QTest::newRow("codigo de vinculo") << "alterar" << "0504";
}

void TstManutencao::interrompidoNoMeio()
{
    QFETCH(QString, operacao);
    QFETCH(QString, aviso);
    const QStringList antes = retrato();
    QProcess p;
    // The child is this same test binary, started with --filho and the operation name and sent on
    // by main.
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--filho"), operacao});
    // Waits for the "meio" the child prints on its first step, then kills the child there.
    QVERIFY(p.waitForReadyRead(30000));
    QCOMPARE(p.readLine().trimmed(), QByteArray("meio"));
    p.kill();
    QVERIFY(p.waitForFinished(10000));

    // The killed operation left no trace in either table.
    QCOMPARE(retrato(), antes);
    // On the server the killed desk's hold of the establishment ends once the server has seen it go.
    QTRY_VERIFY_WITH_TIMEOUT(!EstacaoComTrava(sessao(), kChave), 10000);
    InterlocutorRoteiro roteiro;
    // At the next opening of the origin, the open mark gives the row's notice (none for a
    // transfer) and is then cleared.
    AvisaOperacaoAberta(kAno, kOrigem, QStringLiteral("01"));
    QCOMPARE(roteiro.codigos(), aviso.isEmpty() ? QStringList() : QStringList{aviso});
    QCOMPARE(campo(QStringLiteral("BD8Emp"), QStringLiteral("InOpcaoAberta"), kChave), QString());
}

void TstManutencao::mortoAoAcaso()
{
    // The tool killed at a random moment while it moves many links: all or nothing.
    if (!QFile::exists(QStringLiteral(KOVA_BIN_DIR "/kova"))) QSKIP("kova não compilado");
    executa(sessao(), QStringLiteral("delete from BD8Vinc"));
    // 3000 links on the origin. The odd PIS numbers 1, 3, …, 2999 give the 1500 keys to move.
    insereVinculos(sessao(), kOrigem, QStringLiteral("01"), 3000);
    QStringList args{QStringLiteral("transferir"), kOrigem + QStringLiteral("/01"), kDestino + QStringLiteral("/01")};
    for (int i = 1; i <= 3000; i += 2) args << pis(i) + QStringLiteral("/01022005");
    const QStringList antes = retrato();
    // Up to four runs, each killed 20 to 399 ms after it starts.
    for (int rodada = 0; rodada < 4; ++rodada) {
        QProcess p;
        p.start(QStringLiteral(KOVA_BIN_DIR "/kova"), args);
        QVERIFY(p.waitForStarted());
        QThread::msleep(QRandomGenerator::global()->bounded(20, 400));
        p.kill();
        p.waitForFinished(10000);
        const int movidos = conta(QStringLiteral("BD8Vinc"), {kAno, kDestino, QStringLiteral("01")});
        // Any count other than 0 or 1500 means a partial transfer became visible.
        QVERIFY2(movidos == 0 || movidos == 1500, qPrintable(QString::number(movidos)));
        // When nothing moved, both tables must match the snapshot, and another run is tried.
        if (movidos == 0) {
            QCOMPARE(retrato(), antes);
            continue;
        }
        // A full transfer leaves 3000 − 1500 = 1500 on the origin and ends the test. If every run
        // is killed early, the test passes with nothing moved.
        QCOMPARE(campo(QStringLiteral("BD8Emp"), QStringLiteral("NuVinculosEstabelecimento"), kChave), QStringLiteral("001500"));
        return;
    }
}

void TstManutencao::comandos()
{
    if (!QFile::exists(QStringLiteral(KOVA_BIN_DIR "/kova"))) QSKIP("kova não compilado");
    QByteArray saida;
    const QString origem = kOrigem + QStringLiteral("/01");
    // An admission written with slashes is refused with exit 2 before anything is deleted, as the
    // next call removing the same two links shows.
    QCOMPARE(rodaKova({QStringLiteral("excluir"), QStringLiteral("vinculos"), origem, pis(1) + QStringLiteral("/01022005"),
                   pis(2) + QStringLiteral("/01/02/2005")}, &saida), 2);
    QCOMPARE(rodaKova({QStringLiteral("excluir"), QStringLiteral("vinculos"), origem, pis(1) + QStringLiteral("/01022005"),
                   pis(2) + QStringLiteral("/01022005")}, &saida), 0);
    QVERIFY(saida.contains("2 Empregado(s) excluído(s) com sucesso."));
    // A transfer to the existing prefix 02 exits 1 and prints the code before the text.
    QCOMPARE(rodaKova({QStringLiteral("transferir"), origem, kOrigem + QStringLiteral("/02"), pis(3) + QStringLiteral("/01022005")},
                  &saida), 1);
    QVERIFY(saida.startsWith("1308: "));
    // The transfer to kDestino/05 succeeds, and its output holds the text of message 1309.
    QCOMPARE(rodaKova({QStringLiteral("transferir"), origem, kDestino + QStringLiteral("/05"), pis(3) + QStringLiteral("/01022005")},
                  &saida), 0);
    QVERIFY(saida.contains(TextoMensagem(QStringLiteral("1309")).toUtf8()));
    QCOMPARE(rodaKova({QStringLiteral("alterar-vinculo"), kOrigem + QStringLiteral("/02"), QStringLiteral("10")}, &saida), 1);
    QVERIFY(saida.startsWith("1304: "));
    // The new code is applied to the seven links left on the origin: 10 − 2 deleted − 1 moved.
    QCOMPARE(rodaKova({QStringLiteral("alterar-vinculo"), origem, QStringLiteral("30")}, &saida), 0);
    QCOMPARE(rodaKova({QStringLiteral("excluir"), QStringLiteral("estabelecimento"), origem}, &saida), 0);
    QVERIFY(saida.contains("Estabelecimento excluído com sucesso."));
    // The second deletion finds no establishment and exits 1.
    QCOMPARE(rodaKova({QStringLiteral("excluir"), QStringLiteral("estabelecimento"), origem}, &saida), 1);
    QCOMPARE(conta(QStringLiteral("BD8Vinc"), kChave), 0);
    // The one link moved is counted on the new establishment 05, as 000001.
    QCOMPARE(campo(QStringLiteral("BD8Emp"), QStringLiteral("NuVinculosEstabelecimento"),
                   {kAno, kDestino, QStringLiteral("05")}),
             QStringLiteral("000001"));
}

int main(int argc, char **argv)
{
    // A run with --filho and an operation name becomes the child of interrompidoNoMeio and never
    // reaches the test runner; filho builds its own QCoreApplication.
    if (argc >= 3 && qstrcmp(argv[1], "--filho") == 0) return filho(argc, argv);
    QCoreApplication app(argc, argv);
    TstManutencao t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_manutencao.moc"
