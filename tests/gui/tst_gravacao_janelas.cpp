// The writing, rectification and transmission windows, walked as a user
// would: the refusals of each page, the check interrupted, the verdict, the
// date and drive checks, a write that reaches the closing page, a
// rectification of two links, and a file transmitted and its protocol printed.
#include "Apoio.h"
#include "DeclaracaoLimpa.h"
#include "DeclaracaoTeste.h"

#include "TdmRaveRelatorios.h"
#include "entry/ufmDadosResp.h"
#include "output/Recibo.h"
#include "output/ufmGravaDecl00.h"
#include "output/ufmGravaDecl01.h"
#include "output/ufmGravaDecl02.h"
#include "output/ufmGravaDecl03.h"
#include "output/ufmGravaDecl04.h"
#include "output/ufmRetifDecl01.h"
#include "output/ufmRetifDecl02.h"
#include "output/ufmTransmite.h"
#include "output/ugConsistencia.h"
#include "output/ugGravaDecl00.h"
#include "platform/Configuracao.h"
#include "platform/Servicos.h"
#include "shell/ugPrincipal.h"

#include "comum/CursorMascara.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

using namespace kova;
using namespace kova::teste;

namespace {

// Runs `acao` on the modal page on top once it is shown (and is not `anterior`).
void quandoAberta(std::function<void(QWidget *)> acao, const QWidget *anterior)
{
    // The check is posted to the event loop instead of made now, because the page to act on is
    // normally opened by the click that follows this call, and it only becomes the active modal
    // widget once that click's own event loop is running.
    QTimer::singleShot(0, [acao, anterior] {
        QWidget *w = QApplication::activeModalWidget();
        // Until some visible modal page other than `anterior` is on top, the check is posted
        // again, with no retry limit. Passing the page already open as `anterior` keeps the action
        // from firing on that page.
        if (!w || w == anterior || !w->isVisible()) return quandoAberta(acao, anterior);
        acao(w);
    });
}

// Looks up a push button by object name among all of w's descendants. It returns null when no
// button has that name, so callers depend on the pages' object names such as "bbAvancar" and
// "bbFechar".
QPushButton *botao(QWidget *w, const char *nome) { return w->findChild<QPushButton *>(QLatin1String(nome)); }

// For its lifetime it is the report output. Previewed and printed reports are only recorded by
// title, nothing is shown, and printing always reports success. The destructor unregisters it, so
// it must not outlive the test that made it.
class SaidaRegistro final : public SaidaRelatorio {
public:
    SaidaRegistro() { defineSaidaRelatorio(this); }
    ~SaidaRegistro() override { defineSaidaRelatorio(nullptr); }
    void visualiza(relatorio::Fonte &d, bool) override { vistos << d.cabecalho().titulo; }
    bool imprime(relatorio::Fonte &d) override
    {
        impressos << d.cabecalho().titulo;
        return true;
    }
    // Report titles in call order. transmissaoEProtocolo expects the protocol to land in `vistos`,
    // not `impressos`.
    QStringList vistos, impressos;
};

// For its lifetime it is the printer list, offering exactly one printer, so code that needs a
// printer finds one without a real system printer.
class UmaImpressora final : public Impressoras {
public:
    UmaImpressora() { defineImpressoras(this); }
    ~UmaImpressora() override { defineImpressoras(nullptr); }
    QStringList lista() const override { return {QStringLiteral("Impressora")}; }
};

// A program folder with its facts, a scripted interlocutor and report outputs.
struct Ambiente {
    // Members are built in declaration order and destroyed in reverse. The program folder
    // therefore exists before the interlocutor and the outputs are registered, and it outlives
    // them.
    ProgramaTeste prog;
    InterlocutorRoteiro roteiro;
    SaidaRegistro saida;
    UmaImpressora impressora;
    // Runs after all four members exist, so the program facts are built with the test folder and
    // the scripted outputs already in place.
    Ambiente() { fatosPrograma() = CriaFatosPrograma(); }
};

// A writing state for base year 2007 with every establishment of that year ticked. `retificacao`
// only sets the flag; the caller supplies the rest of a rectification.
EstadoGravacao estadoComTudoEscolhido(bool retificacao = false)
{
    EstadoGravacao e;
    e.titulo = QStringLiteral("Assistente para Gravação ");
    e.retificacao = retificacao;
    e.anoBase = QStringLiteral("2007");
    e.empresas = EmpresasDoAno(e.anoBase);
    // One flag per entry of `empresas`, in the same order. recusasDasEscolhas clears them all to
    // reach the nothing-ticked refusal.
    e.selecionadas = QList<bool>(e.empresas.size(), true);
    return e;
}

// A failing QVERIFY here returns only from this helper, so the calling test keeps running after a
// window that never became active.
void mostra(QWidget &w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// QFile::copy does not overwrite, so a second call on the same folder fails its checks. mkpath
// first makes sure the DuzeDav2007 subfolder exists.
void instalaDuzedav(const QString &pasta)
{
    QDir().mkpath(pasta + QStringLiteral("/DuzeDav2007"));
    const QString bin = QStringLiteral(KOVA_BIN_DIR);
    QVERIFY(QFile::copy(bin + QStringLiteral("/DuzeDav2007/DuzeDav2007"), fatosPrograma().ProgramaTransmissao));
    QVERIFY(QFile::copy(bin + QStringLiteral("/../lib/libselar.so"), pasta + QStringLiteral("/libselar.so")));
}

}  // namespace

class TstGravacaoJanelas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recusasDasEscolhas();
    void consistenciaInterrompida();
    void errosImpedemGravacao();
    void enterNoUltimoCampoDoResponsavel();
    void dataEUnidade_data();
    void dataEUnidade();
    void cliqueNaDataVazia();
    void gravacaoChegaAoFim_data();
    void gravacaoChegaAoFim();
    void retificacaoDeDoisVinculos();
    void retificacaoRecusaEstabelecimentoSemVinculos();
    void transmissaoEProtocolo();
    void transmissaoDaPastaDeCompilacao();
};

void TstGravacaoJanelas::recusasDasEscolhas()
{
    Ambiente a;
    // No establishment in the base year: "1700", the focus on Cancel.
    EstadoGravacao e;
    // A default state has no establishments for the base year, which is what the first page
    // refuses.
    TfmGravaDecl00 p1(e);
    mostra(p1);
    p1.botaoAvancar()->click();
    QCOMPARE(a.roteiro.codigos(), QStringList{QStringLiteral("1700")});
    QCOMPARE(QApplication::focusWidget(), p1.botaoCancelar());
    p1.close();

    // Nothing ticked: "1301", the focus on the list.
    gravaDeclaracaoLimpa(a.prog.db(), 2);
    a.roteiro.limpa();
    EstadoGravacao e2 = estadoComTudoEscolhido();
    e2.selecionadas.fill(false);
    TfmGravaDecl02 p2(e2);
    mostra(p2);
    QCOMPARE(p2.clEmpresas()->lista()->count(), 2);
    QVERIFY(p2.clEmpresas()->lista()->item(0)->text().startsWith(QStringLiteral("11.222.333/0001-81  01  ")));
    p2.botaoAvancar()->click();
    QCOMPARE(a.roteiro.codigos(), QStringList{QStringLiteral("1301")});
    QCOMPARE(QApplication::focusWidget(), p2.clEmpresas()->lista());
}

void TstGravacaoJanelas::consistenciaInterrompida()
{
    Ambiente a;
    // Two hundred links keep the check running long enough for the zero-delay timer to fire while
    // it is still busy.
    gravaDeclaracaoLimpa(a.prog.db(), 200);
    EstadoGravacao e = estadoComTudoEscolhido();
    TfmGravaDecl01 p(e);
    mostra(p);
    p.botaoAvancar()->setFocus();
    // Cancel while the check runs, and Yes to "Deseja interromper?".
    a.roteiro.respostas = {BotaoSim};
    // Fires from the events the running check processes, which happens while the click below has
    // not yet returned. That is why `verificando()` must already be true here.
    QTimer::singleShot(0, &p, [&p] {
        QVERIFY(p.verificando());
        p.botaoCancelar()->click();
    });
    p.botaoAvancar()->click();
    // After the interruption the page stays usable: the run is not cancelled, the responsible
    // person's panel is shown, and both navigation buttons are enabled again.
    QVERIFY(a.roteiro.textos().contains(QStringLiteral("Consistência interrompida pelo usuário")));
    QVERIFY(e.resultadoConsistencia & ConsistenciaInterrompida);
    QVERIFY(!e.cancelado);
    QVERIFY(p.painelResponsavel()->isVisible());
    QVERIFY(p.botaoAvancar()->isEnabled() && p.botaoVoltar()->isEnabled());
}

void TstGravacaoJanelas::errosImpedemGravacao()
{
    Ambiente a;
    gravaDeclaracaoLimpa(a.prog.db(), 2);
    // An empty company name in every establishment makes the check report errors, so the error
    // page opens instead of moving on.
    executa(a.prog.db(), QStringLiteral("UPDATE BD8Emp SET NoRazaoEstabelecimento = ''"));
    EstadoGravacao e = estadoComTudoEscolhido();
    TfmGravaDecl01 p(e);
    mostra(p);
    p.botaoAvancar()->setFocus();
    bool avancarLigado = true;
    // Registered before the click, because the click blocks until the error page it opens is
    // closed.
    quandoAberta([&](QWidget *w) {
        QVERIFY(w->findChild<QWidget *>(QStringLiteral("pnErros")));
        // The state of Avançar is read before Cancel closes the page; the page is closed from
        // inside, so e.cancelado is what tells the outcome.
        avancarLigado = botao(w, "bbAvancar")->isEnabled();
        botao(w, "bbVisualizar")->click();
        botao(w, "bbCancelar")->click();
    }, &p);
    p.botaoAvancar()->click();
    QVERIFY(e.resultadoConsistencia & ConsistenciaErros);
    QVERIFY(!avancarLigado);
    QCOMPARE(a.saida.vistos.size(), 1);
    QVERIFY(e.cancelado);
}

void TstGravacaoJanelas::enterNoUltimoCampoDoResponsavel()
{
    // The responsible person's fields sit inside the page: Enter on the last
    // one goes to "Avançar", never to "Voltar" (a second Enter would drop what was typed).
    Ambiente a;
    gravaDeclaracaoLimpa(a.prog.db(), 2);
    EstadoGravacao e = estadoComTudoEscolhido();
    TfmGravaDecl01 p(e);
    mostra(p);
    QWidget *nome = p.painelResponsavel()->findChild<QWidget *>(QStringLiteral("deNomeResp"));
    QVERIFY(nome);
    nome->setFocus();
    QTest::keyClick(nome, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), p.botaoAvancar());
    QVERIFY(a.roteiro.codigos().isEmpty());
}

void TstGravacaoJanelas::dataEUnidade_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("escolheUnidade");
    QTest::addColumn<QString>("codigo");
    // Each row gives the date typed, whether a drive is chosen, and the code the interlocutor is
    // expected to receive for it.
    QTest::newRow("último dia do ano-base") << "31/12/2007" << true << "0420";
    QTest::newRow("dois anos depois") << "01/01/2009" << true << "0423";
    QTest::newRow("dia inexistente") << "30/02/2008" << true << "0421";
    // A valid date with no drive: the refusal is about the drive, so focus lands on the drive box.
    QTest::newRow("sem unidade") << "01/01/2008" << false << "0600";
}

void TstGravacaoJanelas::dataEUnidade()
{
    QFETCH(QString, data);
    QFETCH(bool, escolheUnidade);
    QFETCH(QString, codigo);
    Ambiente a;
    gravaDeclaracaoLimpa(a.prog.db(), 2);
    EstadoGravacao e = estadoComTudoEscolhido();
    e.resultadoConsistencia = ConsistenciaAvisos;   // warnings only: date and drive are asked
    TfmGravaDecl03 p(e);
    mostra(p);
    QVERIFY(p.findChild<QWidget *>(QStringLiteral("pnAvisos")));
    QCOMPARE(QApplication::focusWidget(), p.meData());
    p.meData()->setText(data);
    // The last entry of the drive box, which gravacaoChegaAoFim treats as drive C:.
    if (escolheUnidade) p.cbDrive()->setCurrentIndex(p.cbDrive()->count() - 1);
    p.botaoAvancar()->click();
    QCOMPARE(a.roteiro.codigos(), QStringList{codigo});
    QCOMPARE(QApplication::focusWidget(), escolheUnidade ? static_cast<QWidget *>(p.meData()) : p.cbDrive());
    // No refusal may leave a file in the transmission folder.
    QVERIFY(declaracoesEm(PastaTransmite()).isEmpty());
}

void TstGravacaoJanelas::cliqueNaDataVazia()
{
    // A click anywhere in the empty "Data da geração" puts the caret where the first digit goes.
    Ambiente a;
    gravaDeclaracaoLimpa(a.prog.db(), 1);
    FiltroCursorMascara filtro;   // as the main window installs it
    qApp->installEventFilter(&filtro);
    EstadoGravacao e = estadoComTudoEscolhido();
    e.resultadoConsistencia = ConsistenciaAvisos;
    TfmGravaDecl03 p(e);
    mostra(p);
    p.meData()->clear();
    p.cbDrive()->setFocus();
    // Clicks near the right edge of the empty mask. The filter installed above must move the caret
    // back to position 0.
    QTest::mouseClick(p.meData(), Qt::LeftButton, {}, QPoint(p.meData()->width() - 6, p.meData()->height() / 2));
    QCOMPARE(QApplication::focusWidget(), p.meData());
    QCOMPARE(p.meData()->cursorPosition(), 0);
    // Only digits are typed; the mask supplies the slashes, giving 15/01/2008.
    QTest::keyClicks(p.meData(), QStringLiteral("15012008"));
    QCOMPARE(p.meData()->text(), QStringLiteral("15/01/2008"));
    // Past what was typed, the caret comes back to the first empty position (the year's first digit).
    p.meData()->setText(QStringLiteral("15/01"));
    QTest::mouseClick(p.meData(), Qt::LeftButton, {}, QPoint(p.meData()->width() - 6, p.meData()->height() / 2));
    // "15/01" fills two digits, a slash, two digits and the next slash, 6 characters in all, so
    // the first empty position is index 6.
    QCOMPARE(p.meData()->cursorPosition(), 6);
    QTest::keyClicks(p.meData(), QStringLiteral("2008"));
    QCOMPARE(p.meData()->text(), QStringLiteral("15/01/2008"));
    // The filter is a local object installed on the whole application, so it is removed before it
    // goes out of scope.
    qApp->removeEventFilter(&filtro);
}

void TstGravacaoJanelas::gravacaoChegaAoFim_data()
{
    QTest::addColumn<bool>("disquete");
    QTest::newRow("drive C:") << false;
    QTest::newRow("disquetes pequenos: dois arquivos") << true;
}

void TstGravacaoJanelas::gravacaoChegaAoFim()
{
    QFETCH(bool, disquete);
    Ambiente a;
    gravaDeclaracaoLimpa(a.prog.db(), 30);
    const QString pasta = a.prog.pasta() + QStringLiteral("/disquete");
    QDir().mkpath(pasta);
    // Room for 20 records a file.
    if (disquete) Configuracao::atual().defineUnidade(QLatin1Char('A'), {pasta, kReservaArquivo + 20 * kTamanhoLinha});
    std::unique_ptr<TrocaDisquete> troca;
    // In floppy mode the message boxes are gathered by `troca`, and the checks below read them
    // from there instead of from the roteiro.
    if (disquete) troca = std::make_unique<TrocaDisquete>(pasta, a.prog.pasta() + QStringLiteral("/retirados"));

    EstadoGravacao e = estadoComTudoEscolhido();
    TfmGravaDecl03 p(e);
    mostra(p);
    QVERIFY(p.findChild<QWidget *>(QStringLiteral("pnConclusao")));
    p.meData()->setText(QStringLiteral("15/01/2008"));
    // Index 0 is drive A:, the one configured above; otherwise the last entry is used.
    p.cbDrive()->setCurrentIndex(disquete ? 0 : p.cbDrive()->count() - 1);
    QString pagina, mostrados, pastaAberta;
    quandoAberta([&](QWidget *w) {
        pagina = w->objectName();
        // The closing page names the files and their folder, and opens it.
        if (auto *fim = qobject_cast<TfmGravaDecl04 *>(w)) {
            if (auto *l = w->findChild<QLabel *>(QStringLiteral("lbArquivos"))) mostrados = l->text();
            // The folder is recorded instead of being opened, so the test can compare it.
            fim->abrePasta = [&pastaAberta](const QString &pasta) { pastaAberta = pasta; };
            if (fim->bbPasta()) fim->bbPasta()->click();
        }
        // Fechar is clicked from a later event owned by w, so it runs inside the page's own loop
        // and is dropped if w is already gone.
        QTimer::singleShot(0, w, [w] { botao(w, "bbFechar")->click(); });
    }, &p);
    p.botaoAvancar()->click();
    QCOMPARE(pagina, QStringLiteral("fmGravaDecl04"));
    // Leaving through the closing page's Fechar sets e.cancelado, as the cancelled run in
    // errosImpedemGravacao does.
    QVERIFY(e.cancelado);
    QCOMPARE(ArquivosGravados().size(), disquete ? 2 : 1);
    for (const QString &f : ArquivosGravados()) QVERIFY2(mostrados.contains(QFileInfo(f).fileName()), qPrintable(mostrados));
    // The folder offered is that of the last file written, and the label shows it with native
    // separators.
    QCOMPARE(pastaAberta, QFileInfo(ArquivosGravados().last()).absolutePath());
    QVERIFY(mostrados.contains(QDir::toNativeSeparators(pastaAberta)));

    QStringList textos;
    for (const Caixa &c : troca ? troca->caixas : a.roteiro.caixas) textos << c.texto;
    const QString varios = QStringLiteral("Foram gerados 2 arquivos. Utilize a função \"Transmitir Declaração\" do menu principal.");
    QCOMPARE(textos.contains(varios), disquete);
    // The closing page offers the hand-off; the transmission program is not installed here.
    QVERIFY(textos.last().startsWith(QStringLiteral("A transmissão da declaração via internet")));
    const ArquivoLido lido = leArquivo(fatosPrograma().ArquivoGravado);
    QVERIFY2(lido.valido, qPrintable(lido.problema));
}

void TstGravacaoJanelas::retificacaoDeDoisVinculos()
{
    Ambiente a;
    gravaDeclaracaoLimpa(a.prog.db(), 5);
    EstadoGravacao e;
    e.titulo = QStringLiteral("Assistente para Retificação de Declaração");
    TfmRetifDecl01 p1(e);
    // The rectification's working tables must exist before the first page is shown.
    QVERIFY(p1.tabelasCriadas());
    mostra(p1);
    QList<VinculoEscolhido> escolhidos;
    QStringList paginas;
    // Each step registers the next one before the click that opens it, passing the current page as
    // `anterior` so the action waits for the new page.
    quandoAberta([&](QWidget *w2) {
        auto *p2 = qobject_cast<TfmRetifDecl02 *>(w2);
        QVERIFY(p2);
        // The establishment with links, ticked with Enter; then its links 2 and 4.
        int comVinculos = 0;
        while (!p2->escolha().estabelecimentos[comVinculos].temVinculos) ++comVinculos;
        QListWidget *empresas = p2->clEmpresas()->lista();
        empresas->setFocus();
        empresas->setCurrentRow(comVinculos);
        QTest::keyClick(empresas, Qt::Key_Return);
        QListWidget *vinculos = p2->clVinculos()->lista();
        QCOMPARE(vinculos->count(), 5);
        // Zero-based rows 1 and 3, that is links 2 and 4, are ticked with Space.
        for (int i : {1, 3}) {
            vinculos->setCurrentRow(i);
            QTest::keyClick(vinculos, Qt::Key_Space);
        }
        // Copied before Avançar, since the pages after it are checked against this choice.
        escolhidos = p2->escolha().estabelecimentos[comVinculos].vinculos;
        quandoAberta([&](QWidget *w3) {
            paginas << w3->objectName() << w3->windowTitle();
            botao(w3, "bbAvancar")->setFocus();
            quandoAberta([&](QWidget *w4) {
                paginas << w4->objectName();
                auto *p4 = qobject_cast<TfmGravaDecl03 *>(w4);
                p4->meData()->setText(QStringLiteral("20/02/2008"));
                p4->cbDrive()->setCurrentIndex(p4->cbDrive()->count() - 1);
                quandoAberta([&](QWidget *w5) {
                    paginas << w5->objectName();
                    QTimer::singleShot(0, w5, [w5] { botao(w5, "bbFechar")->click(); });
                }, w4);
                p4->botaoAvancar()->click();
            }, w3);
            botao(w3, "bbAvancar")->click();
        }, w2);
        p2->botaoAvancar()->click();
    }, &p1);
    p1.botaoAvancar()->click();

    QCOMPARE(paginas, (QStringList{QStringLiteral("fmGravaDecl01"), QStringLiteral("Assistente para Retificação de Declaração"),
                                   QStringLiteral("fmGravaDecl03"), QStringLiteral("fmGravaDecl04")}));
    QCOMPARE(escolhidos.size(), 2);
    const QStringList arquivos = declaracoesEm(PastaTransmite());
    // Only one file is expected in the transmission folder, named after the inscription and marked
    // as a rectification.
    QCOMPARE(arquivos, QStringList{QStringLiteral("Kova2007_") + kInscricaoLimpa + QStringLiteral("0101R.dec")});
    const ArquivoLido lido = leArquivo(PastaTransmite() + QLatin1Char('/') + arquivos.first());
    QVERIFY2(lido.valido, qPrintable(lido.problema));
    QCOMPARE(lido.tipo1, 1);
    QCOMPARE(lido.tipo2, 2);
    QCOMPARE(lido.linhas[0].at(222), '1');
    for (int i = 0; i < 2; ++i) QCOMPARE(QString::fromLatin1(lido.linhas[2 + i].mid(126, 8)), escolhidos[i].admissao);
}

void TstGravacaoJanelas::retificacaoRecusaEstabelecimentoSemVinculos()
{
    Ambiente a;
    gravaDeclaracaoLimpa(a.prog.db(), 4);   // prefix 01 with four links, prefix 02 without employees
    EstadoGravacao e = estadoComTudoEscolhido(true);
    TfmRetifDecl02 p(e);
    mostra(p);
    QListWidget *empresas = p.clEmpresas()->lista();
    // Focus, current row and Enter together tick the row, as a user working from the keyboard
    // would.
    auto marca = [](QListWidget *l, int linha) {
        l->setFocus();
        l->setCurrentRow(linha);
        QTest::keyClick(l, Qt::Key_Return);
    };
    // All links chosen with the check box, then one unchecked: the others stay, in list order.
    marca(empresas, 0);
    QVERIFY(p.cbTodos()->isEnabled());
    // Ticks all four links; Enter on link row 1 then unticks it, leaving indices 0, 2 and 3 in
    // list order.
    p.cbTodos()->click();
    marca(p.clVinculos()->lista(), 1);
    QList<int> indices;
    for (const VinculoEscolhido &v : p.escolha().estabelecimentos[0].vinculos) indices << v.indice;
    QCOMPARE(indices, (QList<int>{0, 2, 3}));

    // Left with no link chosen, the establishment is unchecked with "1304" when another one is ticked.
    p.cbTodos()->click();
    QVERIFY(p.escolha().estabelecimentos[0].vinculos.isEmpty());
    // Ticking another establishment while establishment 0 has no link chosen gives "1304" and
    // unticks establishment 0.
    marca(empresas, 1);
    QCOMPARE(a.roteiro.codigos(), QStringList{QStringLiteral("1304")});
    QCOMPARE(empresas->item(0)->checkState(), Qt::Unchecked);
    QVERIFY(!p.escolha().estabelecimentos[0].escolhido);
    QVERIFY(p.escolha().estabelecimentos[1].escolhido);   // without employees: no link needed
    QCOMPARE(p.clVinculos()->lista()->count(), 0);
    QVERIFY(!p.cbTodos()->isEnabled());
}

// One establishment of `vinculos` links written to C:; the file written (empty when the writing failed).
static QString gravaUmEstabelecimento(QSqlDatabase db, int vinculos)
{
    // Writes a responsible person and a single establishment with a 12-digit base, then selects
    // only that establishment. The date and time are fixed strings, so the written file does not
    // depend on the clock.
    insereResponsavel(db);
    const QString inscricao = cnpj(QStringLiteral("223334440001"));
    insereEstabelecimento(db, inscricao, QStringLiteral("01"), true);
    insereVinculos(db, inscricao, QStringLiteral("01"), vinculos);
    OpcoesGravacao o;
    o.lista = QStringList{LinhaSelecao(QStringLiteral("2007"), inscricao, QStringLiteral("01"))};
    o.dataGeracao = QStringLiteral("15012008");
    o.horaGeracao = QStringLiteral("101010");
    // Any result other than GravacaoConcluida yields an empty path, which the callers check before
    // going on.
    return GravaDeclaracao(o) == GravacaoConcluida ? fatosPrograma().ArquivoGravado : QString();
}

void TstGravacaoJanelas::transmissaoEProtocolo()
{
    Ambiente a;
    const QString arquivo = gravaUmEstabelecimento(a.prog.db(), 3);
    QVERIFY(!arquivo.isEmpty());
    instalaDuzedav(a.prog.pasta());
    // A copy edited by hand.
    copiaEditada(arquivo, QStringLiteral("Kova2007_editada.dec"));

    TfmTransmite janela(false);
    mostra(janela);
    // QTRY processes events until the count matches or the timeout expires, because the list is
    // not complete when show() returns.
    QTRY_COMPARE(janela.lista()->topLevelItemCount(), 1);
    QCOMPARE(a.roteiro.textos(), QStringList{QStringLiteral("O arquivo \"Kova2007_editada.dec\" possui erro de estrutura.\r"
                                                              "Delete o arquivo e gere novamente.")});
    QCOMPARE(janela.lista()->columnCount(), 7);
    QCOMPARE(janela.lista()->headerItem()->text(2), QStringLiteral("CNPJ/CEI do 1º Estabelecimento"));
    QCOMPARE(janela.caminho(0), arquivo);
    // Transmitir stays disabled until a row is selected.
    QVERIFY(!janela.bbTransmitir()->isEnabled());
    QVERIFY(!janela.bbImprime()->isVisible());
    janela.lista()->setCurrentItem(janela.lista()->topLevelItem(0));
    QVERIFY(janela.bbTransmitir()->isEnabled());

    // One establishment: the certification question, answered No; our program delivers and writes the receipt.
    a.roteiro.limpa();
    // Answers the certification question; the scripted answers are used in order.
    a.roteiro.respostas = {BotaoNao};
    janela.bbTransmitir()->click();
    QCOMPARE(a.roteiro.textos().value(0), QStringLiteral("Deseja Transmitir a Declaração com certificação?"));
    // The receipt file is the sign the transmission finished; its number, shown in column 1, must
    // start with 590 and have 12 characters.
    QTRY_VERIFY(QFileInfo::exists(CaminhoRecibo(arquivo)));
    QCOMPARE(janela.lista()->topLevelItemCount(), 1);
    const QString numero = janela.lista()->topLevelItem(0)->text(1);
    QVERIFY2(numero.startsWith(QStringLiteral("590")) && numero.size() == 12, qPrintable(numero));

    // The protocol-printing mode prints the receipt of the chosen row.
    TfmTransmite protocolo(true);
    mostra(protocolo);
    QTRY_COMPARE(protocolo.lista()->topLevelItemCount(), 1);
    QVERIFY(!protocolo.bbTransmitir()->isVisible());
    protocolo.lista()->setCurrentItem(protocolo.lista()->topLevelItem(0));
    QTest::keyClick(protocolo.lista(), Qt::Key_Return);   // Enter on the row prints, as the button does
    QCOMPARE(a.saida.vistos.size(), 1);
    QTRY_COMPARE(protocolo.lista()->topLevelItemCount(), 1);   // nothing else ran (no drive A: asked for)
}

void TstGravacaoJanelas::transmissaoDaPastaDeCompilacao()
{
    // As the README starts the program: the transmission program is the one the
    // build folder holds beside the desktop program, nothing is copied into the
    // program folder, and no library path of the test run helps it.
    Ambiente a;
    const QString arquivo = gravaUmEstabelecimento(a.prog.db(), 2);
    QVERIFY(!arquivo.isEmpty());
    // The path is cleaned so it can be compared verbatim with ProgramaTransmissao after the click.
    const QString programa = QDir::cleanPath(QStringLiteral(KOVA_BIN_DIR "/DuzeDav2007/DuzeDav2007"));
    QVERIFY(QFileInfo(programa).isFile());
    fatosPrograma().ProgramaTransmissao = programa;
    const QByteArray caminho = qgetenv("LD_LIBRARY_PATH");
    // Saved and removed so the program has to find its libraries without this variable; it is put
    // back right after the click.
    qunsetenv("LD_LIBRARY_PATH");

    TfmTransmite janela(false);
    mostra(janela);
    QTRY_COMPARE(janela.lista()->topLevelItemCount(), 1);
    janela.lista()->setCurrentItem(janela.lista()->topLevelItem(0));
    a.roteiro.limpa();
    a.roteiro.respostas = {BotaoNao};
    janela.bbTransmitir()->click();
    qputenv("LD_LIBRARY_PATH", caminho);
    // The click must not have replaced the program path with a copy elsewhere.
    QCOMPARE(fatosPrograma().ProgramaTransmissao, programa);
    QTRY_VERIFY(QFileInfo::exists(CaminhoRecibo(arquivo)));
    // The receipt's first line must pass the CRC check.
    QVERIFY(VerificaCRC(PrimeiraLinhaRecibo(CaminhoRecibo(arquivo))));
    QVERIFY(janela.lista()->topLevelItem(0)->text(1).startsWith(QStringLiteral("590")));
    // Exactly one declaration reaches the Recepcao folder under the program folder.
    QCOMPARE(QDir(a.prog.pasta() + QStringLiteral("/DuzeDav2007/Recepcao")).entryList({QStringLiteral("*.dec")}).size(), 1);
}

// QTEST_MAIN creates the QApplication and runs each private slot in declaration order, the _data
// slots supplying the rows of their tests.
QTEST_MAIN(TstGravacaoJanelas)
#include "tst_gravacao_janelas.moc"
