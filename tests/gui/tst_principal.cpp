// The main window: caption, menu and buttons, their enabling by the stored
// declarations, help numbers, the tips window at the first activation and the
// about box.
#include "Apoio.h"
#include "JanelasTeste.h"
#include "data/BancoDados.h"
#include "platform/Servicos.h"
#include "comum/ContextoAjuda.h"
#include "shell/JanelasPermanentes.h"
#include "shell/ufmInicioRegras.h"
#include "shell/ufmPLKOVA.h"
#include "shell/ufmSobre.h"
#include "shell/ugPrincipal.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace kova;
using namespace kova::teste;
using Comando = TfmPLKOVA::Comando;

namespace {

// Replaces the help handler for as long as it lives: the constructor installs it with defineAjuda
// and the destructor removes it. Each request is recorded instead of shown, so a test can compare
// the sequence of topics asked for.
class AjudaFalsa final : public Ajuda {
public:
    AjudaFalsa() { defineAjuda(this); }
    ~AjudaFalsa() override { defineAjuda(nullptr); }
    void mostraAjuda() override { chamadas << 0; }
    void mostraAjudaContexto(int contexto) override { chamadas << contexto; }
    QList<int> chamadas;   // 0 = the table of contents
};

// Captions of a menu, "-" for a separator.
QStringList legendas(const QMenu *menu)
{
    QStringList r;
    // Separators become "-" so whole menus compare as one list. Submenus keep their own caption
    // here, and their entries are read by calling legendas again on the action's menu().
    for (const QAction *a : menu->actions()) r << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return r;
}

// Matches the top-level caption exactly, ampersand included ("&Declaração", not "Declaração"), and
// returns nullptr when no menu bar entry matches.
QMenu *menuDe(TfmPLKOVA &w, const QString &titulo)
{
    for (QAction *a : w.menuBar()->actions())
        if (a->text() == titulo) return a->menu();
    return nullptr;
}

// Searches one level only: entries of a submenu are found by passing that submenu's
// action->menu(). Like menuDe, it compares the full caption with its ampersand and returns nullptr
// when nothing matches.
QAction *acaoDe(const QMenu *menu, const QString &titulo)
{
    for (QAction *a : menu->actions())
        if (a->text() == titulo) return a;
    return nullptr;
}

QList<QToolButton *> botoesEmOrdem(TfmPLKOVA &w)
{
    // The pattern keeps tool buttons named from "sb" or "sp" (the help button is "spHelp").
    // Sorting by x puts them in the toolbar's left-to-right order rather than the order
    // findChildren returns.
    QList<QToolButton *> r = w.findChildren<QToolButton *>(QRegularExpression(QStringLiteral("^s[bp]")));
    std::sort(r.begin(), r.end(), [](QToolButton *a, QToolButton *b) { return a->x() < b->x(); });
    return r;
}

// Runs `acao` while answering the modal windows it opens: each is recorded and closed.
QStringList modaisDurante(const std::function<void()> &acao)
{
    QStringList vistos;
    // A 20 ms timer keeps firing inside the nested event loop of each modal window that acao
    // opens. Closing the window lets that loop end, so acao can return.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            // Object names, not titles, are recorded, so expected lists read like "fmNovaDecl".
            vistos << m->objectName();
            m->close();
        }
    });
    vigia.start(20);
    acao();
    // The timer keeps polling for 150 ms after acao returns, so modal windows opened once acao has
    // come back are still recorded and closed before the list is returned.
    QTest::qWait(150);
    return vistos;
}

void insereEstabelecimento(QSqlDatabase db, const QString &ano)
{
    // One BD8Emp row for base year ano with a fixed identifier and prefix 01. controlaBotoes shows
    // that a 2007 or 2008 row enables the declaration commands and a 2006 row does not.
    executa(db, QStringLiteral("INSERT INTO BD8Emp (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento) "
                               "VALUES (?, '00123456789012', '01')"),
            {ano});
}

}  // namespace

class TstPrincipal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Before every test function, the object returned by janelas() is replaced with a freshly
    // constructed one, so windows kept by one test are not seen by the next.
    void init() { janelas() = JanelasPermanentes(); }
    void legendaMenuEBotoes();
    void controlaBotoes_data();
    void controlaBotoes();
    void comandosAbremSuasJanelas();
    void numerosDeAjuda();
    void arquivosAbremNoAnalisador();
    void primeiraAtivacao_data();
    void primeiraAtivacao();
    void dicasGravamInDicas();
    void sobreComCreditos();
    void focoVoltaAposAssistente();
};

void TstPrincipal::legendaMenuEBotoes()
{
    ProgramaTeste p;
    // InDicas stored as true means the first activation opens no tips window (see
    // primeiraAtivacao). Without it, that modal window would appear in the middle of the checks.
    GravaInDicas(p.db(), true);
    TfmPLKOVA w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("PLKova2007 - Gerador de Declaração Kova [Versão: 2007.4] "));
    // The current base year the window works with is 2007, and no saved file is recorded yet.
    QCOMPARE(w.fatos().AnoBaseAtual, 2007);
    QCOMPARE(w.fatos().ArquivoGravado, QString());

    QStringList topo;
    for (const QAction *a : w.menuBar()->actions()) topo << a->text();
    QCOMPARE(topo, (QStringList{"&Declaração", "&Analisador", "&Utilitários", "&Pesquisa", "A&juda"}));
    QMenu *declaracao = menuDe(w, QStringLiteral("&Declaração"));
    QCOMPARE(legendas(declaracao),
             (QStringList{"&Nova...", "&Abrir...", "&Excluir...", "-", "&Verificar Inconsistências das Declarações ...",
                          "-", "&Dados Responsável ...", "&Gravar Declaração...", "-",
                          "Gravar &Retificação da Declaração...", "-", "&Transmitir Declaração", "-", "&Imprimir...",
                          "-", "Im&portar...", "-", "&Sair"}));
    QCOMPARE(legendas(acaoDe(declaracao, QStringLiteral("&Imprimir..."))->menu()),
             (QStringList{"Declaração", "Protocolo de Transmissão"}));
    // The spacing inside these captions is part of the expected text and is compared exactly.
    QCOMPARE(legendas(acaoDe(declaracao, QStringLiteral("Im&portar..."))->menu()),
             (QStringList{"Ano Anterior  2006", "Ano Atual       2007"}));
    QMenu *utilitarios = menuDe(w, QStringLiteral("&Utilitários"));
    QCOMPARE(legendas(utilitarios), (QStringList{"&Consulta Arquivo do Ano", "Cópia de &Segurança", "&Indexar Arquivos", "-",
                                                 "Configuração do &Banco de Dados..."}));
    QCOMPARE(legendas(acaoDe(utilitarios, QStringLiteral("Cópia de &Segurança"))->menu()),
             (QStringList{"&Gravar", "&Restaurar"}));
    QMenu *ajuda = menuDe(w, QStringLiteral("A&juda"));
    QCOMPARE(legendas(ajuda), (QStringList{"&Ajuda do PLKOVA", "&Informações Úteis", "&Como Fazer Para ...",
                                           "&Layout Arquivo KOVA", "-", "&Sobre o PLKOVA"}));
    QCOMPARE(acaoDe(ajuda, QStringLiteral("&Ajuda do PLKOVA"))->shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(legendas(acaoDe(ajuda, QStringLiteral("&Layout Arquivo KOVA"))->menu()),
             (QStringList{"&Visualizar Cartela", "&Emitir Cartela"}));

    QStringList dicas, nomes;
    for (QToolButton *b : botoesEmOrdem(w)) {
        nomes << b->objectName();
        // Only the first line of each tooltip is compared. A tooltip can carry more, such as the
        // "ainda não está disponível" note checked in comandosAbremSuasJanelas.
        dicas << b->toolTip().section(QLatin1Char('\n'), 0, 0);
    }
    // Fifteen buttons are expected, ending with the help button whose name starts with "sp".
    QCOMPARE(nomes, (QStringList{"sbNova", "sbAbrir", "sbExcluir", "sbVerInco", "sbGravar", "sbRetif", "sbResp",
                                 "sbRelatorio", "sbImpAnoAnterior", "sbImpAnoAtual", "sbAnalisador", "sbConsDisq",
                                 "sbTransmite", "sbPesquisa", "spHelp"}));
    QCOMPARE(dicas, (QStringList{"Nova Declaração", "Abrir Declaração", "Excluir Declaração",
                                 "Verificar Inconsistências das Declarações", "Gravar Declaração",
                                 "Gravar Retificação da Declaração", "Dados do Responsável pela Declaração Kova",
                                 "Imprimir Relatório", "Importar Arquivo Ano-Base 2006", "Importar Arquivo Ano-Base 2007",
                                 "Analisador", "Consultar  Arquivo do Ano", "Transmitir Declaração",
                                 "Pesquisa de Satisfação", "Ajuda do PLKOVA"}));
    // The "&" before the last digit makes that digit the buttons' mnemonic.
    QCOMPARE(w.findChild<QToolButton *>(QStringLiteral("sbImpAnoAnterior"))->text(), QStringLiteral("200&6"));
    QCOMPARE(w.findChild<QToolButton *>(QStringLiteral("sbImpAnoAtual"))->text(), QStringLiteral("200&7"));
}

void TstPrincipal::controlaBotoes_data()
{
    QTest::addColumn<QString>("ano");
    QTest::addColumn<bool>("habilitados");
    // No row, or only a 2006 row, leaves the dependent commands disabled. A 2007 or 2008 row
    // enables them.
    QTest::newRow("nenhuma") << QString() << false;
    QTest::newRow("2006") << "2006" << false;
    QTest::newRow("2007") << "2007" << true;
    QTest::newRow("2008") << "2008" << true;
}

void TstPrincipal::controlaBotoes()
{
    QFETCH(QString, ano);
    QFETCH(bool, habilitados);
    ProgramaTeste p;
    GravaInDicas(p.db(), true);
    // An empty ano inserts nothing, so BD8Emp stays empty for the "nenhuma" row.
    if (!ano.isEmpty()) insereEstabelecimento(p.db(), ano);
    TfmPLKOVA w;
    // Every command answered, as they will be once their windows exist.
    for (int c = 0; c <= int(Comando::Sair); ++c) w.defineAcao(Comando(c), [] {});
    // Every command from 0 through Sair has been given an empty handler. No command is therefore
    // disabled for lacking one (as sbPesquisa is in comandosAbremSuasJanelas), and only the stored
    // data decide the states checked below.
    w.show();
    QMenu *declaracao = menuDe(w, QStringLiteral("&Declaração"));
    QMenu *copia = acaoDe(menuDe(w, QStringLiteral("&Utilitários")), QStringLiteral("Cópia de &Segurança"))->menu();
    // Five tool buttons and six menu actions. The actions are QObjects but not widgets, so the
    // list holds QObject pointers and reads the "enabled" property that both kinds expose.
    const QList<QObject *> dependentes = {
        w.findChild<QToolButton *>(QStringLiteral("sbAbrir")), w.findChild<QToolButton *>(QStringLiteral("sbExcluir")),
        w.findChild<QToolButton *>(QStringLiteral("sbVerInco")), w.findChild<QToolButton *>(QStringLiteral("sbRetif")),
        w.findChild<QToolButton *>(QStringLiteral("sbGravar")), acaoDe(declaracao, QStringLiteral("&Abrir...")),
        acaoDe(declaracao, QStringLiteral("&Excluir...")),
        acaoDe(declaracao, QStringLiteral("&Verificar Inconsistências das Declarações ...")),
        acaoDe(declaracao, QStringLiteral("&Gravar Declaração...")),
        acaoDe(declaracao, QStringLiteral("Gravar &Retificação da Declaração...")), acaoDe(copia, QStringLiteral("&Gravar"))};
    for (QObject *o : dependentes) QCOMPARE(o->property("enabled").toBool(), habilitados);
    // Nothing else depends on the data.
    QVERIFY(w.findChild<QToolButton *>(QStringLiteral("sbNova"))->isEnabled());
    QVERIFY(w.findChild<QToolButton *>(QStringLiteral("sbResp"))->isEnabled());
    QVERIFY(acaoDe(copia, QStringLiteral("&Restaurar"))->isEnabled());

    // A new declaration stored by the command enables them.
    w.defineAcao(Comando::Nova, [&] { insereEstabelecimento(p.db(), QStringLiteral("2007")); });
    // Only in the disabled cases: running Nova, whose handler now stores a 2007 row, must enable
    // everything as soon as executa returns, with no reactivation needed.
    if (!habilitados) {
        w.executa(Comando::Nova);
        for (QObject *o : dependentes) QVERIFY(o->property("enabled").toBool());
    }
    // Another program (kova, another desk) deletes or stores declarations
    // meanwhile: the window shows it as soon as it is active again.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Lets the first activation's work finish, so the refreshes checked below come from the later
    // activations.
    QTest::qWait(100);   // the first activation's work done
    // Activates a throwaway top-level window and then the main window again; the refresh is
    // expected on that reactivation. A failing QVERIFY inside the lambda records the failure and
    // leaves only the lambda.
    const auto volta = [&] {
        QWidget outra;
        outra.show();
        QVERIFY(QTest::qWaitForWindowActive(&outra));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    };
    // The rows are removed behind the window's back, as another program would, and the window
    // learns of it only through volta().
    executa(p.db(), QStringLiteral("DELETE FROM BD8Emp"));
    volta();
    for (QObject *o : dependentes) QVERIFY(!o->property("enabled").toBool());
    insereEstabelecimento(p.db(), QStringLiteral("2007"));
    volta();
    for (QObject *o : dependentes) QVERIFY(o->property("enabled").toBool());
}

// Files handed over by a second start open in the analyser, one after the
// other; while another window of the program is open they wait for it to close.
void TstPrincipal::arquivosAbremNoAnalisador()
{
    ProgramaTeste p;
    GravaInDicas(p.db(), true);
    TfmPLKOVA w;
    w.defineAcao(Comando::Nova, [] {});
    mostra(&w);
    QStringList abertos;   // the analyser's windows, each with the file it was given
    QTimer vigia;
    // Only the analyser's first window is answered. The comma-joined texts of its line edits
    // ending in ".dec" are recorded, and the window is closed so the next queued file can open.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m || m->objectName() != u"fmAnalis00") return;
        QStringList textos;
        for (const QLineEdit *e : m->findChildren<QLineEdit *>())
            if (e->text().endsWith(QStringLiteral(".dec"))) textos << e->text();
        abertos << textos.join(QLatin1Char(','));
        m->close();
    });
    vigia.start(20);
    // A modal child of the main window is open while the files arrive, so abreArquivos may only
    // queue them.
    QDialog outra(&w);
    outra.setModal(true);
    outra.show();
    QVERIFY(QTest::qWaitForWindowActive(&outra));
    w.abreArquivos({QStringLiteral("/tmp/a.dec"), QStringLiteral("/tmp/b.dec")});
    QTest::qWait(200);
    // After 200 ms with the other window still open, no analyser has been opened.
    QCOMPARE(abertos, QStringList{});
    outra.close();
    w.activateWindow();
    // Once the blocking window is closed and the main window reactivated, each file opens in its
    // own analyser window, a.dec first and then b.dec. QTRY_COMPARE polls until both are recorded
    // or its timeout passes.
    QTRY_COMPARE(abertos, (QStringList{QStringLiteral("/tmp/a.dec"), QStringLiteral("/tmp/b.dec")}));
}

void TstPrincipal::comandosAbremSuasJanelas()
{
    ProgramaTeste p;
    GravaInDicas(p.db(), true);
    // A 2007 row enables the commands that depend on stored declarations, such as Abrir, Gravar
    // and Excluir.
    insereEstabelecimento(p.db(), QStringLiteral("2007"));
    TfmPLKOVA w;
    w.show();
    QMenu *declaracao = menuDe(w, QStringLiteral("&Declaração"));
    // The new declaration, the establishment browser and the responsible person open their modal windows.
    QAction *nova = acaoDe(declaracao, QStringLiteral("&Nova..."));
    QVERIFY(nova->isEnabled());
    QCOMPARE(nova->toolTip(), QStringLiteral("Nova Declaração"));
    // Each modaisDurante call must return exactly the object names of the modal windows opened, in
    // the order they appeared.
    QCOMPARE(modaisDurante([&] { nova->trigger(); }), QStringList{QStringLiteral("fmNovaDecl")});
    QCOMPARE(modaisDurante([&] { acaoDe(declaracao, QStringLiteral("&Dados Responsável ..."))->trigger(); }),
             QStringList{QStringLiteral("fmDadosResp")});
    QCOMPARE(modaisDurante([&] { acaoDe(declaracao, QStringLiteral("&Abrir..."))->trigger(); }),
             QStringList{QStringLiteral("fmConEstab")});
    // The verification, the analyser and both imports open their first pages.
    QCOMPARE(modaisDurante([&] {
                 acaoDe(declaracao, QStringLiteral("&Verificar Inconsistências das Declarações ..."))->trigger();
             }),
             QStringList{QStringLiteral("fmVerInco00")});
    // The analyser button opens fmAnalis00, and both import buttons open fmImport00.
    for (const char *botao : {"sbAnalisador", "sbImpAnoAtual", "sbImpAnoAnterior"})
        QCOMPARE(modaisDurante([&] { w.findChild<QToolButton *>(QLatin1String(botao))->click(); }),
                 QStringList{QLatin1String(botao) == u"sbAnalisador" ? QStringLiteral("fmAnalis00")
                                                                     : QStringLiteral("fmImport00")});
    // Writing, rectification and transmission open their first windows.
    auto *sbGravar = w.findChild<QToolButton *>(QStringLiteral("sbGravar"));
    QVERIFY(sbGravar->isEnabled());
    QCOMPARE(modaisDurante([&] { sbGravar->click(); }), QStringList{QStringLiteral("fmGravaDecl00")});
    // Rectification opens two modal windows one after the other, its rules window and then its
    // first step.
    QCOMPARE(modaisDurante([&] { acaoDe(declaracao, QStringLiteral("Gravar &Retificação da Declaração..."))->trigger(); }),
             (QStringList{QStringLiteral("fmRetifRegras"), QStringLiteral("fmRetifDecl01")}));
    QCOMPARE(modaisDurante([&] { acaoDe(declaracao, QStringLiteral("&Transmitir Declaração"))->trigger(); }),
             QStringList{QStringLiteral("fmTransmite")});
    // Deleting opens the establishment browser (in its deletion mode).
    auto *sbExcluir = w.findChild<QToolButton *>(QStringLiteral("sbExcluir"));
    QVERIFY(sbExcluir->isEnabled());
    QCOMPARE(modaisDurante([&] { sbExcluir->click(); }), QStringList{QStringLiteral("fmConEstab")});
    // A command left without its handler is disabled and says why.
    auto *sbPesquisa = w.findChild<QToolButton *>(QStringLiteral("sbPesquisa"));
    QVERIFY(sbPesquisa->isEnabled());
    // Removing the handler must disable the button at once and add the unavailability note to its
    // tooltip.
    w.defineAcao(TfmPLKOVA::Comando::Pesquisa, nullptr);
    QVERIFY(!sbPesquisa->isEnabled());
    QVERIFY(sbPesquisa->toolTip().contains(QStringLiteral("ainda não está disponível")));
    QMenu *ajuda = menuDe(w, QStringLiteral("A&juda"));
    // The layout report: without a printer, printing it is refused with its message.
    {
        // The roteiro collects the messages shown while it lives. Its block scope keeps the
        // messages of this check apart from the rest of the test.
        InterlocutorRoteiro roteiro;
        QAction *emitir =
            acaoDe(acaoDe(ajuda, QStringLiteral("&Layout Arquivo KOVA"))->menu(), QStringLiteral("&Emitir Cartela"));
        QVERIFY(emitir->isEnabled());
        emitir->trigger();
        QCOMPARE(roteiro.textos(), QStringList{QStringLiteral("Não é possível imprimir: não há impressoras instaladas.")});
    }
    for (const char *t : {"&Ajuda do PLKOVA", "&Informações Úteis", "&Como Fazer Para ...", "&Sobre o PLKOVA"})
        QVERIFY2(acaoDe(ajuda, QString::fromUtf8(t))->isEnabled(), t);
    QVERIFY(acaoDe(declaracao, QStringLiteral("&Sair"))->isEnabled());
    // Sair has a handler, so its tooltip carries no unavailability note.
    QVERIFY(!acaoDe(declaracao, QStringLiteral("&Sair"))->toolTip().contains(QStringLiteral("disponível")));
    // The about box is modal and freed when it closes.
    QCOMPARE(modaisDurante([&] { acaoDe(ajuda, QStringLiteral("&Sobre o PLKOVA"))->trigger(); }),
             QStringList{QStringLiteral("fmSobre")});
    QVERIFY(!w.findChild<TfmSobre *>());
    // Sair hides the main window. Only its visibility is checked.
    acaoDe(declaracao, QStringLiteral("&Sair"))->trigger();
    QVERIFY(!w.isVisible());
}

void TstPrincipal::numerosDeAjuda()
{
    ProgramaTeste p;
    GravaInDicas(p.db(), true);
    // Created before the window, so it is installed before the window exists and destroyed after
    // it.
    AjudaFalsa ajuda;
    TfmPLKOVA w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QMenu *mnAjuda = menuDe(w, QStringLiteral("A&juda"));
    acaoDe(mnAjuda, QStringLiteral("&Como Fazer Para ..."))->trigger();
    w.findChild<QToolButton *>(QStringLiteral("spHelp"))->click();
    // "Como Fazer Para" asks for topic 10, and the help button asks for the table of contents.
    QCOMPARE(ajuda.chamadas, (QList<int>{10, 0}));

    // F1 on a highlighted menu item opens its topic.
    ajuda.chamadas.clear();
    QMenu *declaracao = menuDe(w, QStringLiteral("&Declaração"));
    // The menu must be really open with a highlighted action for F1 to be delivered to it.
    declaracao->popup(w.mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(declaracao));
    declaracao->setActiveAction(acaoDe(declaracao, QStringLiteral("&Sair")));
    QTest::keyClick(declaracao, Qt::Key_F1);
    declaracao->close();
    // F1 asked for the highlighted item's topic, 902, and did not run Sair, because the window is
    // still visible afterwards.
    QCOMPARE(ajuda.chamadas, QList<int>{902});
    QVERIFY(w.isVisible());

    // F1 in any window: the topic of the focused control, or of its nearest parent with one.
    ajuda.chamadas.clear();
    QDialog dialogo(&w);
    // campo has no topic of its own, so F1 on it climbs to the dialog's 500; outro carries its own
    // 512.
    DefineContextoAjuda(&dialogo, 500);
    auto *campo = new QLineEdit(&dialogo);
    auto *outro = new QLineEdit(&dialogo);
    // Moved so the two fields do not overlap.
    outro->move(0, 40);
    DefineContextoAjuda(outro, 512);
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialogo));
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_F1);
    outro->setFocus();
    QTest::keyClick(outro, Qt::Key_F1);
    QCOMPARE(ajuda.chamadas, (QList<int>{500, 512}));

    // A command of a submenu whose item has no topic runs under the submenu's
    // ("Imprimir..." › "Declaração": its wizard and preview answer F1 with it).
    int durante = -1;
    // Inside the handler ContextoComando reports the Imprimir submenu's 895, and after executa
    // returns it is back to 0. The context holds only while the command runs.
    w.defineAcao(Comando::ImprimirDeclaracao, [&] { durante = ContextoComando(); });
    w.executa(Comando::ImprimirDeclaracao);
    QCOMPARE(durante, 895);
    QCOMPARE(ContextoComando(), 0);
}

void TstPrincipal::primeiraAtivacao_data()
{
    QTest::addColumn<bool>("inDicas");
    // InDicas false asks for the tips window at the first activation; true dispenses with it.
    QTest::newRow("dicas pedidas") << false;
    QTest::newRow("dicas dispensadas") << true;
}

void TstPrincipal::primeiraAtivacao()
{
    QFETCH(bool, inDicas);
    ProgramaTeste p;
    GravaInDicas(p.db(), inDicas);
    TfmPLKOVA w;
    // The window is shown inside modaisDurante because the tips window opens modally during the
    // first activation and would otherwise block the test.
    const QStringList vistos = modaisDurante([&] {
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    });
    QCOMPARE(vistos, inDicas ? QStringList{} : QStringList{QStringLiteral("fmInicioRegras")});
    // Later activations show nothing; the menu command shows the tips whatever InDicas holds.
    const QStringList depois = modaisDurante([&] {
        QWidget outra;
        outra.show();
        QVERIFY(QTest::qWaitForWindowActive(&outra));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    });
    QCOMPARE(depois, QStringList{});
    // The menu command opens fmInicioRegras even when InDicas is true.
    QCOMPARE(modaisDurante([&] { w.executa(Comando::InformacoesUteis); }), QStringList{QStringLiteral("fmInicioRegras")});
}

void TstPrincipal::dicasGravamInDicas()
{
    ProgramaTeste p;
    // No GravaInDicas call here, so the box starts from a fresh database and its checkbox is
    // unchecked.
    TfmInicioRegras dicas;
    dicas.show();
    QVERIFY(!dicas.cbDicas()->isChecked());
    QCOMPARE(dicas.windowTitle(), QStringLiteral("PLKova - Informações úteis"));
    dicas.cbDicas()->setChecked(true);
    // OK both hides the box and stores the checkbox state, which InDicas then reads back as true.
    dicas.bbOkClick();
    QVERIFY(!dicas.isVisible());
    QVERIFY(InDicas(p.db()));
    dicas.show();   // shown again, the box reads what was stored
    QVERIFY(dicas.cbDicas()->isChecked());
}

void TstPrincipal::sobreComCreditos()
{
    TfmSobre sobre;
    sobre.show();
    QVERIFY(QTest::qWaitForWindowActive(&sobre));
    QCOMPARE(sobre.windowTitle(), QStringLiteral("Sobre o PLKOVA"));
    QCOMPARE(sobre.size(), QSize(512, 325));
    QCOMPARE(sobre.lbVersao()->text(), QStringLiteral("Versão 2007.4"));
    // Keys go to the focused widget, or to the box itself when nothing inside has focus.
    QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : &sobre;
    // Without Ctrl, or with a wrong letter, nothing shows.
    QTest::keyClicks(foco, QStringLiteral("equipe"));
    // Without Ctrl the word is ignored, and "equixe" with Ctrl differs at the fifth letter.
    // Neither shows the credits, and the correct word typed right after still does.
    QTest::keyClicks(foco, QStringLiteral("equixe"), Qt::ControlModifier);
    QVERIFY(!sobre.mostraCreditos());
    QTest::keyClicks(foco, QStringLiteral("equipe"), Qt::ControlModifier);
    QVERIFY(sobre.mostraCreditos());
    // Sixty-three spaces followed by the caption. The label may already have scrolled, so the
    // check also accepts any trimmed text contained in this string.
    const QString inicial = QString(63, QLatin1Char(' ')) + QStringLiteral("PLKOVA - Gerador de Declaração KOVA - Versão 2007.4 - ");
    const QString texto = sobre.lbCreditos()->text();
    QVERIFY(texto == inicial || inicial.contains(texto.trimmed()));
    // The line scrolls: its first character moves to the end.
    QTRY_VERIFY(sobre.lbCreditos()->text() != texto);
    const QString rolado = sobre.lbCreditos()->text();
    QCOMPARE(rolado.size(), inicial.size());
    // Each step moves the first character to the end, so every state is a rotation of inicial with
    // the same length. For example "abc" becomes "bca", which is found in "abcabc".
    QVERIFY(QString(inicial + inicial).contains(rolado));
}

void TstPrincipal::focoVoltaAposAssistente()
{
    // A wizard opened from the establishment browser (which closes behind it):
    // afterwards the main window is the active one again, and keeps its state.
    ProgramaTeste p;
    GravaInDicas(p.db(), true);
    insereEstabelecimento(p.db(), QStringLiteral("2007"));
    TfmPLKOVA w;
    // Maximized, so the final check can confirm the window kept that state through the wizard.
    w.showMaximized();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QStringList vistos;
    bool pediu = false;
    int espera = 0;
    QTimer vigia;
    // Each new modal title is recorded once, repeats of the last one are skipped, and every modal
    // window except the establishment browser is closed. In the browser, btAltVinculo is clicked
    // once.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        // espera counts ticks spent on the same modal window. After 250 ticks, about 5 s at 20 ms,
        // the window is closed so executa can return.
        if (m && ++espera > 250) m->close();   // never hangs: a window left open fails the checks below
        if (!m || (!vistos.isEmpty() && vistos.last() == m->windowTitle())) return;
        vistos << m->windowTitle();
        espera = 0;
        if (m->objectName() != u"fmConEstab") m->close();
        else if (!pediu) {
            pediu = true;
            auto *botao = m->findChild<QPushButton *>(QStringLiteral("btAltVinculo"));
            // Deferred with singleShot so the click runs from the event loop after this slot
            // returns. With m as context, the click is dropped if the browser is destroyed first.
            QTimer::singleShot(0, m, [botao] { botao->click(); });
        }
    });
    vigia.start(20);
    w.executa(TfmPLKOVA::Comando::Abrir);
    vigia.stop();
    // Two titles are expected: the browser and the wizard its button opened.
    QCOMPARE(vistos.size(), 2);
    QVERIFY(vistos.last().startsWith(QStringLiteral("Assistente para Alterar")));
    // Activation arrives asynchronously after the wizard closes, hence the polling comparison.
    QTRY_COMPARE(QApplication::activeWindow(), &w);
    QVERIFY(w.isMaximized());
}

QTEST_MAIN(TstPrincipal)
#include "tst_principal.moc"
