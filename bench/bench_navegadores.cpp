// The browsers and the link window over an establishment with many links
// (bench_navegadores [VINCULOS], default 100,000): the list refreshed for each
// keystroke typed in the search boxes, and the opening of a link window.
// Targets: 50 ms a keystroke, 100 ms an opening, whatever the size.
#include "data/BancoDados.h"
#include "data/Esquema.h"
#include "data/Instalacao.h"
#include "data/UdmPLKova.h"
#include "entry/Contextos.h"
#include "entry/CriticaVinculoCampos.h"
#include "entry/RepositorioVinculo.h"
#include "entry/ufmConEmpreg.h"
#include "entry/ufmDadosEmpreg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

using namespace kova;

namespace {

// The same key fills the establishment row and the model link in povoa, and the establishment
// context in main before the browser is built, so all three name one establishment.
const ChaveEstabelecimento kEstab{QStringLiteral("2007"), QStringLiteral("11444777000161"), QStringLiteral("00")};
int g_vinculos = 100000;

// One link saved as the window saves it, copied with other PIS numbers and
// names; the establishment's counts written as after any change of its links.
void povoa()
{
    QSqlDatabase db = sessao();
    executa(db,
            QStringLiteral("INSERT INTO BD8Emp (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                           "InInscrEstabelecimento, NoRazaoEstabelecimento) VALUES (?, ?, ?, '1', 'MERCADO CENTRAL')"),
            {kEstab.anoBase, kEstab.inscricao, kEstab.prefixo});
    const char *const nomes[] = {"ANA", "BRUNO", "CARLA", "DAVI", "ELISA", "FABIO", "GABRIELA", "HEITOR",
                                 "IRIS", "JOAO", "KARINA", "LUCAS", "MARIA", "NICOLAS", "OLGA", "PAULO",
                                 "RITA", "SAMUEL", "TANIA", "VITOR", "WALKIRIA", "XAVIER", "YARA", "ZECA"};
    // Skips the disk syncs during the bulk insert; the database sits in the temporary folder that
    // main sets up.
    executa(db, QStringLiteral("PRAGMA synchronous = OFF"));
    RepositorioVinculo repo(db);
    // The model link goes through the repository's GravaVinculo, so its row has every column
    // filled the way the window fills it; the copies then take those columns from it.
    RegistroCampos r = NovoVinculo();
    r.insert(QStringLiteral("CoPisPasepEmpregado"), QStringLiteral("19999999999"));
    r.insert(QStringLiteral("DaAdmissaoEmpregado"), QStringLiteral("01012006"));
    r.insert(QStringLiteral("NoEmpregado"), QStringLiteral("MODELO"));
    r.insert(QStringLiteral("CoNacionalidade"), QStringLiteral("10"));
    r.insert(QStringLiteral("VaJaneiroEmpregado"), QStringLiteral("1.500,00"));
    repo.GravaVinculo(FormaGravacaoVinculo(r, kEstab), std::nullopt);
    QString nomesSql = QStringLiteral("CASE i % 24");
    for (int k = 0; k < 24; ++k) nomesSql += QStringLiteral(" WHEN %1 THEN '%2'").arg(k).arg(QLatin1String(nomes[k]));
    nomesSql += QStringLiteral(" END");
    QStringList colunas, valores;
    // The column and value lists are built in the same order, so each value lines up with its
    // column in the INSERT.
    for (const QString &c : tabelaPorNome(QStringLiteral("BD8Vinc"))->nomesCampos()) {
        colunas << c;
        // '1' plus ten digits: (i * 7919) mod 10^10, padded by taking the last ten characters. For
        // example, i = 2 gives 15838, then '0000015838', then '10000015838'. Because 7919 and
        // 10^10 share no factor, different copies get different numbers.
        if (c == u"CoPisPasepEmpregado") valores << QStringLiteral("'1' || substr('0000000000' || ((i * 7919) % 10000000000), -10)");
        else if (c == u"NoEmpregado") valores << QStringLiteral("(") + nomesSql + QStringLiteral(") || ' ' || i");
        else valores << QStringLiteral("v.") + c;
    }
    // One transaction holds the bulk insert and the recount and commits them together.
    Transacao t(db);
    // The recursive CTE yields i = 0 to g_vinculos - 2. Joining it to the single model row gives
    // g_vinculos - 1 copies; for 100,000 that is 99,999 copies plus the model.
    executa(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) INSERT INTO BD8Vinc (")
                    + colunas.join(u',') + QStringLiteral(") SELECT ") + valores.join(u',')
                    + QStringLiteral(" FROM n, BD8Vinc v WHERE v.CoPisPasepEmpregado = '19999999999'"),
            {g_vinculos - 2});
    // The bulk SQL goes around the repository, so the counts are rewritten here, inside the same
    // transaction.
    repo.RecontaEstabelecimento(kEstab);
    t.commit();
}

}  // namespace

int main(int argc, char **argv)
{
    // Lets the windows be built and shown without a display unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // toInt yields 0 for a non-numeric argument, which qMax turns into 2.
    if (app.arguments().size() > 1) g_vinculos = qMax(2, app.arguments().at(1).toInt());
    QTemporaryDir pasta;
    // KOVA_HOME points at the temporary folder before installation, the data module and povoa run,
    // so the database is removed when pasta is destroyed.
    qputenv("KOVA_HOME", pasta.path().toUtf8());
    InstalaSeNecessario();
    TdmPLKova dm;
    povoa();

    DadosContextoEstabelecimento &e = ContextoEstabelecimento();
    // The establishment context is set before TfmConEmpreg is constructed.
    e = {kEstab.anoBase, kEstab.inscricao, kEstab.prefixo, QStringLiteral("MERCADO CENTRAL"), QStringLiteral("1"), false};

    QElapsedTimer relogio;
    relogio.start();
    // The first timing covers construction, show and one pass of events.
    TfmConEmpreg navegador;
    navegador.show();
    QCoreApplication::processEvents();
    std::printf("link browser shown with %d links: %lld ms\n", navegador.linhas(), relogio.elapsed());

    // Each keystroke refreshes the list; the slowest one counts.
    const auto digita = [&](QLineEdit *caixa, const QString &texto) {
        caixa->clear();
        // Focus is needed for the key clicks to reach this box.
        caixa->setFocus();
        qint64 pior = 0, total = 0;
        for (QChar c : texto) {
            relogio.restart();
            QTest::keyClick(caixa, c.toLatin1());
            // Each keystroke's time includes the events it posts, where the list is refreshed.
            QCoreApplication::processEvents();
            const qint64 ms = relogio.elapsed();
            pior = qMax(pior, ms);
            total += ms;
        }
        std::printf("typing \"%s\": %d rows, %lld ms per keystroke on average, slowest %lld ms (target 50)\n",
                    qPrintable(texto), navegador.linhas(), total / qMax<qsizetype>(1, texto.size()), pior);
        caixa->clear();
    };
    digita(navegador.edPisPasep(), QStringLiteral("10000"));
    digita(navegador.edNome(), QStringLiteral("MARIA JOAO"));

    // Opening a link window: the query by key, the counts, every control filled.
    const QString pis = navegador.pisDaLinha(g_vinculos / 2);
    DadosContextoVinculo &v = ContextoVinculo();
    // Copies only the establishment part of the link context.
    static_cast<DadosContextoEstabelecimento &>(v) = e;
    v.pis = pis;
    // Matches the admission date of the model, which every copy inherits.
    v.admissao = QStringLiteral("01012006");
    qint64 pior = 0;
    for (int i = 0; i < 5; ++i) {
        relogio.restart();
        // Built inside the loop, so each of the 5 timings pays for construction, loading and show.
        TfmDadosEmpreg janela;
        janela.CarregaVinculo();
        janela.show();
        QCoreApplication::processEvents();
        pior = qMax(pior, relogio.elapsed());
        // Mode "A" means the link was loaded; otherwise the run says it was not found.
        if (janela.modo() != u"A") std::printf("link %s not found\n", qPrintable(pis));
    }
    std::printf("opening a link window: slowest of 5 %lld ms (target 100)\n", pior);
    return 0;
}
