// Round trip: a stored declaration written over two files, each file read back
// by the structure analysis, gives back the stored rows; and the command line
// writes only a declaration the whole check passes.
#include "Apoio.h"
#include "ArquivoTeste.h"
#include "DeclaracaoLimpa.h"
#include "DeclaracaoTeste.h"
#include "import/ugAnaliseEstrutura.h"
#include "output/ugClArquivo.h"
#include "output/ugConsistencia.h"
#include "output/ugGravaDecl00.h"
#include "output/ugHashCompara.h"
#include "shell/ugPrincipal.h"

#include <QProcess>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <tuple>

using namespace kova;
using namespace kova::teste;

namespace {

// Inserts one record through a prepared INSERT that the driver builds from the record's own
// fields. On a server connection the table name is lower-cased and any rowid field is dropped
// first. A failed prepare or exec records a test failure carrying the driver's error text.
void insereLinha(QSqlDatabase db, const QString &tabela, QSqlRecord r)
{
    // The server's row number is its own to give.
    if (const int k = r.indexOf(QStringLiteral("rowid")); k >= 0 && ehServidor(db)) r.remove(k);
    QSqlQuery q(db);
    // The statement is generated with placeholders, one per remaining field in record order, so
    // the binding loop must walk the same record after rowid was removed.
    QVERIFY(q.prepare(db.driver()->sqlStatement(QSqlDriver::InsertStatement, ehServidor(db) ? tabela.toLower() : tabela, r, true)));
    // Values are bound positionally. For example, a record with fields rowid, A and B on a server
    // becomes two placeholders bound to A then B.
    for (int i = 0; i < r.count(); ++i) q.addBindValue(r.value(i));
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// The fields a record type carries, by table field name.
QStringList camposDoLayout(char tipo)
{
    // Only fields the layout marks as used and that map to a table column are kept. This way
    // record positions with no stored column never enter a comparison.
    QStringList r;
    const TConjuntoArquivo *l = LayoutRegistro(LayoutArquivo::Atual, tipo);
    for (int i = 0; i < l->Quantidade(); ++i)
        if ((*l)[i].Usado() && !(*l)[i].Campo.isEmpty()) r << (*l)[i].Campo;
    return r;
}

// Runs the kova tool; its exit code and standard output.
std::pair<int, QString> roda(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(KOVA_BIN_DIR) + QStringLiteral("/kova"), args);
    // The wait is up to 300000 ms. On timeout the pair is -1 with empty text, so callers that
    // expect 0 or 1 fail instead of hanging.
    if (!p.waitForFinished(300000)) return {-1, {}};
    // Standard output and standard error are joined (output first), so a search for a message
    // finds it in either stream.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError())};
}

// Rows of a table as text, one per row, over the given fields (trimmed, upper case), sorted.
QStringList linhas(QSqlDatabase db, const QString &tabela, const QStringList &campos)
{
    QStringList r;
    // SELECT * returns rows in no guaranteed order. The result is sorted before returning so two
    // tables can be compared as lists.
    QSqlQuery q = executa(db, QStringLiteral("SELECT * FROM ") + tabela);
    while (q.next()) {
        QStringList v;
        // Each row becomes "field=value" pairs joined by '|'. A stored " 01" and a read-back "01"
        // both give "NuPrefixoEstabelecimento=01", so padding and case do not count as
        // differences.
        for (const QString &c : campos) v << c + QLatin1Char('=') + q.record().value(c).toString().trimmed().toUpper();
        r << v.join(QLatin1Char('|'));
    }
    r.sort();
    return r;
}

// The one inscription shared by every establishment and link row inserted here.
const QString kInscricao = QStringLiteral("11222333000181");

}  // namespace

class TstGravacaoIdaVolta : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void declaracaoVoltaIgual();
    void comandoRecusaErros_data();
    void comandoRecusaErros();
    void comandoGravaEAnalisa();
    void comandoRetifica();
    void municipioComoOArquivoTraz();
};

// Stores a declaration directly in the base tables, writes it, then analyses each written file and
// checks that the staged rows match the stored ones.
void TstGravacaoIdaVolta::declaracaoVoltaIgual()
{
    ProgramaTeste prog;
    InterlocutorRoteiro roteiro;
    QSqlDatabase db = prog.db();
    insereLinha(db, QStringLiteral("BD8Resp"), linhaResponsavel(db));
    // Prefix "02" gets -1, which inserts no links and passes true to the establishment builder.
    // "01" and "03" give 4995 + 2 = 4997 links, which the test expects to be written as two files.
    const QList<std::pair<QString, int>> estabelecimentos = {{QStringLiteral("01"), 4995}, {QStringLiteral("02"), -1},
                                                            {QStringLiteral("03"), 2}};
    QStringList lista;
    {
        // All rows go in one transaction, committed before writing, so the writer sees the whole
        // declaration.
        Transacao t(db);
        int n = 0;
        for (const auto &[prefixo, vinculos] : estabelecimentos) {
            insereLinha(db, QStringLiteral("BD8Emp"), linhaEstabelecimento(db, kInscricao, prefixo, vinculos < 0));
            for (int i = 0; i < vinculos; ++i) {
                // n keeps counting across establishments, so links are numbered 1 to 4997 with no
                // repeats.
                QSqlRecord v = linhaVinculo(db, ++n);
                v.setValue(QStringLiteral("AnBase"), QStringLiteral("2007"));
                v.setValue(QStringLiteral("CoCgcCeiEstabelecimento"), kInscricao);
                v.setValue(QStringLiteral("NuPrefixoEstabelecimento"), prefixo);
                insereLinha(db, QStringLiteral("BD8Vinc"), v);
            }
            lista << LinhaSelecao(QStringLiteral("2007"), kInscricao, prefixo);
        }
        t.commit();
    }
    OpcoesGravacao o;
    o.lista = lista;
    o.dataGeracao = QStringLiteral("15012008");
    o.horaGeracao = QStringLiteral("090503");
    // A fixed generation date and time keep the written header independent of the clock.
    QCOMPARE(GravaDeclaracao(o), int(GravacaoConcluida));
    const QStringList arquivos = ArquivosGravados();
    QCOMPARE(arquivos.size(), 2);

    const QStringList campos1 = camposDoLayout('1'), campos2 = camposDoLayout('2');
    QStringList emp, vinc;
    // Each file is analysed on its own, and after each analysis the staged rows are appended, so
    // emp and vinc gather what both files carried.
    for (const QString &a : arquivos) {
        QVERIFY(HashCompara(a));
        TAnaliseEstrutura analise(db);
        int e = 0, v = 0;
        // The establishment and link counts returned in e and v are not checked here.
        const int r = analise.AnalisarArquivo(a, AnoBaseAtual, false, PastaDados(), semProgresso(), e, v);
        QVERIFY2(r == TAnaliseEstrutura::ArquivoCorreto, qPrintable(a + QStringLiteral(": ") + QString::number(analise.UltimaMensagem())));
        emp << linhas(db, QStringLiteral("Te8emp"), campos1);
        vinc << linhas(db, QStringLiteral("Te8vinc"), campos2);
        // The header's dates follow the writing run, not the stored row.
        QStringList campos0 = camposDoLayout('0');
        campos0.removeAll(QStringLiteral("DaRetificacao"));
        campos0.removeAll(QStringLiteral("DaGeracao"));
        QCOMPARE(linhas(db, QStringLiteral("Te8resp"), campos0), linhas(db, QStringLiteral("BD8Resp"), campos0));
    }
    emp.removeDuplicates();   // the establishment continued in the second file is staged from both
    emp.sort();
    vinc.sort();
    QCOMPARE(emp, linhas(db, QStringLiteral("BD8Emp"), campos1));
    QCOMPARE(vinc, linhas(db, QStringLiteral("BD8Vinc"), campos2));
    // No message boxes may have been raised by the scripted interlocutor during writing or
    // analysis.
    QVERIFY(roteiro.caixas.isEmpty());
}

void TstGravacaoIdaVolta::comandoRecusaErros_data()
{
    QTest::addColumn<bool>("semResponsavel");
    QTest::newRow("erros do estabelecimento") << false;
    // A declaration imported from a file has no responsible person: the header would be blank.
    QTest::newRow("sem responsavel") << true;
}

void TstGravacaoIdaVolta::comandoRecusaErros()
{
    // Each data row builds a different failing declaration: one with establishment errors, one
    // with a removed responsible row.
    QFETCH(bool, semResponsavel);
    ProgramaTeste prog;
    if (semResponsavel) {
        gravaDeclaracaoLimpa(prog.db(), 2);
        executa(prog.db(), QStringLiteral("DELETE FROM BD8Resp"));
    } else {
        insereResponsavel(prog.db());
        insereEstabelecimento(prog.db(), kInscricao, QStringLiteral("01"), true);
        insereVinculos(prog.db(), kInscricao, QStringLiteral("01"), 2);
    }
    // Closes the test's session before a separate kova process opens the same data.
    fechaSessao();

    QProcess kova;
    kova.start(QStringLiteral(KOVA_BIN_DIR) + QStringLiteral("/kova"),
               {QStringLiteral("gravar"), QStringLiteral("--unidade"), QStringLiteral("C"), QStringLiteral("--data"),
                QStringLiteral("15012008")});
    QVERIFY(kova.waitForFinished(120000));
    const QString saida = QString::fromUtf8(kova.readAllStandardOutput());
    // Exit code 1 with the error heading means the check refused the declaration, and nothing may
    // appear in the transmission folder.
    QCOMPARE(kova.exitCode(), 1);
    QVERIFY2(saida.startsWith(QStringLiteral("Erros (impedem a gravação):")), qPrintable(saida));
    // The responsible person's findings name it (here there is no number to name).
    if (semResponsavel) QVERIFY2(saida.contains(QStringLiteral("\n  responsável [1599]")), qPrintable(saida));
    QVERIFY(declaracoesEm(PastaTransmite()).isEmpty());

    // A second run with a different date and no --unidade must end with exit code 2, and its
    // message goes to standard error instead of the error list.
    kova.start(QStringLiteral(KOVA_BIN_DIR) + QStringLiteral("/kova"),
               {QStringLiteral("gravar"), QStringLiteral("--data"), QStringLiteral("31122007")});
    QVERIFY(kova.waitForFinished(120000));
    QCOMPARE(kova.exitCode(), 2);
    QVERIFY(QString::fromUtf8(kova.readAllStandardError()).contains(QStringLiteral("(0420)")));
}

void TstGravacaoIdaVolta::comandoGravaEAnalisa()
{
    ProgramaTeste prog;
    gravaDeclaracaoLimpa(prog.db(), 3);
    // The dates of the responsible person blank, as the entry windows leave them.
    executa(prog.db(), QStringLiteral("UPDATE BD8Resp SET DaRetificacao = NULL, DaGeracao = NULL, InRetificacao = NULL"));
    fechaSessao();

    const auto [saida, texto] = roda({QStringLiteral("gravar"), QStringLiteral("--unidade"), QStringLiteral("C"),
                                      QStringLiteral("--data"), QStringLiteral("15012008")});
    QVERIFY2(saida == 0, qPrintable(texto));
    QStringList arquivos;
    for (const QString &l : texto.split(QLatin1Char('\n')))
        if (l.startsWith(QStringLiteral("Arquivo gravado: "))) arquivos << l.mid(17);
    QCOMPARE(arquivos, QStringList{PastaTransmite() + QStringLiteral("/Kova2007_") + kInscricaoLimpa + QStringLiteral("0101G.dec")});
    // The 17 header bytes from offset 222 are '2', eight zeros and the --data date, even though
    // the row's dates were blanked.
    QCOMPARE(leArquivo(arquivos.first()).linhas[0].mid(222, 17), QByteArray("20000000015012008"));
    const auto [analise, relato] = roda({QStringLiteral("analisar"), arquivos.first()});
    QVERIFY2(analise == 0, qPrintable(relato));

    // What the analysis stages from the file is what is stored.
    QSqlDatabase db = abreSessao();
    TAnaliseEstrutura a(db);
    int e = 0, v = 0;
    QCOMPARE(a.AnalisarArquivo(arquivos.first(), AnoBaseAtual, false, PastaDados(), semProgresso(), e, v),
             int(TAnaliseEstrutura::ArquivoCorreto));
    // The counts returned by the analysis must be 2 establishments and 3 links.
    QCOMPARE(std::pair(e, v), std::pair(2, 3));
    // Each staging table is compared with its base table over the fields of its record type.
    for (const auto &[staging, tabela, tipo] : {std::tuple{"Te8emp", "BD8Emp", '1'}, std::tuple{"Te8vinc", "BD8Vinc", '2'}})
        QCOMPARE(linhas(db, QLatin1String(staging), camposDoLayout(tipo)), linhas(db, QLatin1String(tabela), camposDoLayout(tipo)));
}

void TstGravacaoIdaVolta::comandoRetifica()
{
    ProgramaTeste prog;
    gravaDeclaracaoLimpa(prog.db(), 3);
    fechaSessao();

    const auto [saida, texto] = roda({QStringLiteral("retificar"), QStringLiteral("--data"), QStringLiteral("20022008"),
                                      QStringLiteral("--vinculo"), kInscricaoLimpa + QStringLiteral("/01/12123456782/02012005")});
    QVERIFY2(saida == 0, qPrintable(texto));
    const QString arquivo = PastaTransmite() + QStringLiteral("/Kova2007_") + kInscricaoLimpa + QStringLiteral("0101R.dec");
    QVERIFY2(texto.contains(QStringLiteral("Arquivo gravado: ") + arquivo), qPrintable(texto));
    const ArquivoLido a = leArquivo(arquivo);
    QVERIFY2(a.valido, qPrintable(a.problema));
    // The rectification file holds exactly one type-1 and one type-2 record.
    QCOMPARE(a.tipo1, 1);
    QCOMPARE(a.tipo2, 1);
    // The date given is the rectification's and the generation's, whatever the row holds (00000000, 15012008).
    QCOMPARE(a.linhas[0].mid(222, 17), QByteArray("12002200820022008"));
    QCOMPARE(a.linhas[2].mid(126, 8), QByteArray("02012005"));   // the chosen admission only
    QCOMPARE(roda({QStringLiteral("analisar"), arquivo}).first, 0);

    // The responsible person is checked as for an ordinary declaration.
    executa(abreSessao(), QStringLiteral("UPDATE BD8Resp SET NoResponsavelArquivo = ''"));
    fechaSessao();
    const auto [recusa, relato] = roda({QStringLiteral("retificar"), QStringLiteral("--data"), QStringLiteral("20022008"),
                                        QStringLiteral("--vinculo"), kInscricaoLimpa + QStringLiteral("/01/12123456782/02012005")});
    QCOMPARE(recusa, 1);
    QVERIFY2(relato.contains(QStringLiteral("  responsável CNPJ 11.222.333/0001-81 [1604] 0110: ")), qPrintable(relato));
}

// The shipped municipality names are kept as declaration files carry them
// (upper case, accents kept): a declaration written with the table's name and
// read back draws no "3666" (name differs from the table's).
void TstGravacaoIdaVolta::municipioComoOArquivoTraz()
{
    ProgramaTeste prog;
    QSqlDatabase db = prog.db();
    gravaDeclaracaoLimpa(db, 1);
    const QString nome =
        valorUnico(db, QStringLiteral("SELECT NoMunicipio FROM TB8MUNIC WHERE CoMunicipio = '5203500'")).toString();
    // The shipped table must hold the name exactly, upper case with its accent, or the comparison
    // after reading back would not show anything.
    QCOMPARE(nome, QStringLiteral("BOM JESUS DE GOIÁS"));
    // The name is bound as a parameter so the accented text reaches both the establishment and the
    // responsible rows unchanged.
    executa(db, QStringLiteral("UPDATE BD8Emp SET CoMunicipio = '5203500', NoMunicEstabelecimento = ?, SgUf = 'GO'"), {nome});
    executa(db, QStringLiteral("UPDATE BD8Resp SET CoMunicipioRespArquivo = '5203500', NoMunicipioRespArquivo = ?, "
                               "SgUfRespArquivo = 'GO'"),
            {nome});
    OpcoesGravacao o;
    // Assigning an empty list first gives lista a value, so the dereference in the loop appends to
    // it.
    o.lista = QStringList();
    // Ordering by inscription and prefix makes the selection list, and so the written file,
    // deterministic.
    QSqlQuery q = executa(db, QStringLiteral("SELECT AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento FROM BD8Emp "
                                             "ORDER BY CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento"));
    while (q.next()) *o.lista << LinhaSelecao(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    o.dataGeracao = QStringLiteral("15012008");
    o.horaGeracao = QStringLiteral("090503");
    QCOMPARE(GravaDeclaracao(o), int(GravacaoConcluida));

    TAnaliseEstrutura analise(db);
    int e = 0, v = 0;
    // Only the first written file is analysed, which is enough because the declaration was built
    // with a single link.
    QCOMPARE(analise.AnalisarArquivo(ArquivosGravados().first(), AnoBaseAtual, false, PastaDados(), semProgresso(), e, v),
             int(TAnaliseEstrutura::ArquivoCorreto));
    // The staged establishment must carry the name byte for byte as the table gave it.
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT NoMunicEstabelecimento FROM Te8emp LIMIT 1")).toString(), nome);
    // The check runs on the working tables in file mode with the responsible person included,
    // matching what an analysed file goes through.
    OpcoesConsistencia oc;
    oc.tabelasTrabalho = true;
    oc.criticaResponsavel = true;
    oc.modoArquivo = true;
    ConsisteDeclaracao(db, oc, semProgresso());
    QStringList codigos;
    // Only the return codes are gathered, so the assertion tests for "3666" among all findings
    // regardless of which record raised them.
    for (const Ocorrencia &x : LeOcorrencias(db)) codigos << x.retorno;
    QVERIFY2(!codigos.contains(QStringLiteral("3666")), qPrintable(codigos.join(u' ')));
}

// The tests run without a GUI application object, since they drive the database and the kova
// process directly.
QTEST_GUILESS_MAIN(TstGravacaoIdaVolta)
#include "tst_gravacao_ida_volta.moc"
