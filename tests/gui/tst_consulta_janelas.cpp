// The consultation of a written file: a sound file walked through the five
// windows (the arrows disabled at the first and last row, links in both
// orders), a refused file with its structure-error panel, a missing file, and
// the staging tables gone afterwards.
#include "Apoio.h"
#include "ArquivoTeste.h"

#include "data/BancoDados.h"
#include "output/ufmConsulta02.h"
#include "output/ufmConsultaDisquete.h"
#include "wizard/PaginaAssistente.h"

#include <QListWidget>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace kova;
using namespace kova::teste;

namespace {

// Drives the file-consultation windows as a user would, by arming callbacks that act on each modal
// window once it comes up. Each test writes a declaration file, arms nested quandoAberta calls,
// and then calls TfmConsultaDisquete::consulta. Each nested callback is armed before the click
// that opens its window, and the outermost before consulta, because those calls block while their
// window is open. Results go into locals captured by reference and are checked only after consulta
// returns, together with what the database holds.
const QString kInscA = QStringLiteral("11222333000181");
// Establishment B has no links; in the establishments grid it is row 1, shown masked as
// 44.555.666/0001-99.
const QString kInscB = QStringLiteral("44555666000199");

// Runs `acao` on the modal window on top once it is a window other than `anterior`.
void quandoAberta(std::function<void(QWidget *)> acao, const QWidget *anterior = nullptr)
{
    // A zero-delay single shot runs once control is back in an event loop, here the modal loop of
    // the window being opened. While there is no modal widget, or it is still `anterior`, or it is
    // not yet visible, the lambda re-arms itself for the next pass, so it polls with no time limit
    // until a new window shows. Passing the previous window as `anterior` is what keeps a nested
    // callback from acting on the window that is still on top.
    QTimer::singleShot(0, [acao, anterior] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == anterior || !w->isVisible()) return quandoAberta(acao, anterior);
        acao(w);
    });
}

// Both helpers look children up by object name. campo reads the text of the found QLineEdit
// without a null check, so the named edit must exist.
QPushButton *botao(QWidget *w, const char *nome) { return w->findChild<QPushButton *>(QLatin1String(nome)); }
QString campo(QWidget *w, const char *nome) { return w->findChild<QLineEdit *>(QLatin1String(nome))->text(); }

}  // namespace

class TstConsultaJanelas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void percorreArquivo();
    void voltarDoVinculo();
    void fecharDoMeioPeloTeclado();
    void relatorioDoArquivo();
    void arquivoRecusado();
    void arquivoInexistente();

private:
    // A written file: establishment A with three links, B without employees.
    QString arquivoEscrito()
    {
        // The file has a responsible-person record, then establishment A with three links and
        // establishment B with none. It is written into the program's folder under a fixed name,
        // so each test that calls this overwrites the previous file.
        QSqlDatabase db = m_programa.db();
        const QString arquivo = m_programa.pasta() + QStringLiteral("/Kova2007.dec");
        gravaArquivo(arquivo, junta(registrosDeclaracao(linhaResponsavel(db),
                                                        {{linhaEstabelecimento(db, kInscA, QStringLiteral("01"), false),
                                                          {linhaVinculo(db, 3), linhaVinculo(db, 1), linhaVinculo(db, 2)}},
                                                         {linhaEstabelecimento(db, kInscB, QStringLiteral("02"), true), {}}})));
        return arquivo;
    }

    // m_programa supplies the database and the folder. m_roteiro records the messages shown, and
    // arquivoInexistente reads them back.
    ProgramaTeste m_programa;
    InterlocutorRoteiro m_roteiro;
};

void TstConsultaJanelas::percorreArquivo()
{
    QSqlDatabase db = m_programa.db();
    const QString arquivo = arquivoEscrito();
    // Each window appends its number here once its checks are done. A failing QCOMPARE inside a
    // lambda returns only from that lambda, so the comparison after consulta is what shows that
    // every step was reached, and in order.
    QStringList passos;
    // 01 -> 02 -> 03 (arrows) -> 04 (orders) -> 05 (arrows) -> Fechar.
    quandoAberta([&](QWidget *w01) {
        QCOMPARE(w01->windowTitle(), QStringLiteral("Consulta Arquivo KOVA"));
        // Digits are shown through their masks: 11222333000181 becomes 11.222.333/0001-81. An
        // unset retification date shows as an empty string.
        QCOMPARE(campo(w01, "edInscricao"), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(campo(w01, "edTelefone"), QStringLiteral("(61)3322-4455"));
        QCOMPARE(campo(w01, "edNumero"), QStringLiteral("123"));
        QCOMPARE(campo(w01, "edCep"), QStringLiteral("70040-010"));
        QCOMPARE(campo(w01, "edDataRetificacao"), QString());
        passos << QStringLiteral("01");
        quandoAberta([&](QWidget *w02) {
            auto *grade = w02->findChild<QTableWidget *>(QStringLiteral("grdEstabelecimentos"));
            QCOMPARE(grade->rowCount(), 2);
            QCOMPARE(grade->horizontalHeaderItem(0)->text(), QStringLiteral("CNPJ/CEI"));
            QCOMPARE(grade->item(1, 0)->text(), QStringLiteral("44.555.666/0001-99"));
            passos << QStringLiteral("02");
            quandoAberta([&](QWidget *w03) {
                QCOMPARE(w03->windowTitle(), QStringLiteral("Consulta Estabelecimento"));
                // There are two establishment rows. On row 0 only Próximo is enabled. One click
                // moves to prefix 02, B without employees, and swaps which arrow is enabled. Going
                // back to row 0 makes window 04 open on A's links.
                QVERIFY(!botao(w03, "bbAnterior")->isEnabled());
                QVERIFY(botao(w03, "bbProximo")->isEnabled());
                QCOMPARE(w03->findChild<QLabel *>(QStringLiteral("lbTipoKova"))->text(), QStringLiteral("KOVA com Empregados"));
                QCOMPARE(w03->findChild<QLabel *>(QStringLiteral("lbPorte"))->text(),
                         QStringLiteral("Pequeno Porte e Opta pelo Simples"));
                QVERIFY(campo(w03, "edCnae").startsWith(QStringLiteral("1091-10/1")));
                QCOMPARE(campo(w03, "edPrefixo"), QStringLiteral("01"));
                botao(w03, "bbProximo")->click();
                QCOMPARE(campo(w03, "edPrefixo"), QStringLiteral("02"));
                QCOMPARE(w03->findChild<QLabel *>(QStringLiteral("lbTipoKova"))->text(), QStringLiteral("KOVA sem Empregados"));
                QVERIFY(!botao(w03, "bbProximo")->isEnabled());
                QVERIFY(botao(w03, "bbAnterior")->isEnabled());
                botao(w03, "bbAnterior")->click();
                QVERIFY(!botao(w03, "bbAnterior")->isEnabled());
                passos << QStringLiteral("03");
                quandoAberta([&](QWidget *w04) {
                    const QAbstractItemModel *grade = w04->findChild<QTableView *>(QStringLiteral("grdVinculos"))->model();
                    // texto reads the display text of a model cell, so the order checks compare
                    // what the user sees.
                    const auto texto = [grade](int l, int c) { return grade->index(l, c).data().toString(); };
                    QCOMPARE(grade->headerData(0, Qt::Horizontal).toString(), QStringLiteral("PIS/PASEP"));
                    QCOMPARE(grade->rowCount(), 3);
                    // The default order follows the PIS column. After rbNome is clicked, the name
                    // column is checked to be ascending across all three rows.
                    QVERIFY(texto(0, 0) < texto(1, 0));
                    w04->findChild<QRadioButton *>(QStringLiteral("rbNome"))->click();
                    QVERIFY(texto(0, 1) < texto(1, 1) && texto(1, 1) < texto(2, 1));
                    // A name or a PIS typed goes to its link.
                    auto *vista = w04->findChild<QTableView *>(QStringLiteral("grdVinculos"));
                    // keyboardSearch matches in the column of the current index. With column 1
                    // selected, the lower-cased name of row 2 moves the selection to row 2. With
                    // column 0 selected, the PIS of row 1 moves it to row 1. This also shows that
                    // the match ignores case. Keys typed within the input interval are appended to
                    // the previous search, which is why the test waits past that interval between
                    // searches.
                    for (const auto &[coluna, linha] : {std::pair{1, 2}, std::pair{0, 1}}) {
                        vista->setCurrentIndex(grade->index(0, coluna));
                        vista->keyboardSearch(texto(linha, coluna).toLower());
                        QCOMPARE(vista->currentIndex().row(), linha);
                        QTest::qWait(QApplication::keyboardInputInterval() + 50);   // the next search starts afresh
                    }
                    // The selection goes back to row 0, so window 05 opens on the first link,
                    // where Anterior is disabled.
                    vista->setCurrentIndex(grade->index(0, 0));
                    passos << QStringLiteral("04");
                    quandoAberta([&](QWidget *w05) {
                        QCOMPARE(w05->windowTitle(), QStringLiteral("Consulta Empregados/Servidores"));
                        QVERIFY(!botao(w05, "bbAnterior")->isEnabled());
                        const QString primeiro = campo(w05, "edNome");
                        // Two clicks from the first of three links reach the last one, where
                        // Próximo is disabled and the name differs from the first.
                        botao(w05, "bbProximo")->click();
                        botao(w05, "bbProximo")->click();
                        QVERIFY(!botao(w05, "bbProximo")->isEnabled());
                        QVERIFY(campo(w05, "edNome") != primeiro);
                        passos << QStringLiteral("05");
                        // Fechar in the deepest window ends the whole chain: once consulta
                        // returns, the selection window is hidden too.
                        botao(w05, "bbFechar")->click();
                    }, w04);
                    botao(w04, "bbConsultar")->click();
                }, w03);
                botao(w03, "bbEmpregados")->click();
            }, w02);
            botao(w02, "bbConsultar")->click();
        }, w01);
        botao(w01, "bbConteudo")->click();
    });
    TfmConsultaDisquete janela;
    janela.consulta(arquivo);
    QCOMPARE(passos, QStringList({"01", "02", "03", "04", "05"}));
    QVERIFY(!janela.isVisible());
    // Read-only: nothing reached the declaration tables; the staging tables are gone.
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT COUNT(*) FROM BD8Emp")).toInt(), 0);
    // The table name is the failure message, so a failure shows which staging table survived.
    for (const char *t : {"Te8emp", "Te8vinc", "Te8resp"}) QVERIFY2(!existeTabela(db, QLatin1String(t)), t);
}

// "&Voltar" goes back one window at a time, and the window it comes back to stays open.
void TstConsultaJanelas::voltarDoVinculo()
{
    // Each Voltar is caught by a callback whose `anterior` is the window being left. Each recorded
    // title is therefore the window that came back: 04 from 05, then 03 from 04. Fechar on 03 then
    // closes everything.
    const QString arquivo = arquivoEscrito();
    QStringList depois;
    quandoAberta([&](QWidget *w01) {
        quandoAberta([&](QWidget *w02) {
            quandoAberta([&](QWidget *w03) {
                quandoAberta([&](QWidget *w04) {
                    quandoAberta([&](QWidget *w05) {
                        quandoAberta([&](QWidget *volta04) {
                            depois << volta04->windowTitle();
                            quandoAberta([&](QWidget *volta03) {
                                depois << volta03->windowTitle();
                                botao(volta03, "bbFechar")->click();
                            }, volta04);
                            botao(volta04, "bbVoltar")->click();
                        }, w05);
                        botao(w05, "bbVoltar")->click();
                    }, w04);
                    botao(w04, "bbConsultar")->click();
                }, w03);
                botao(w03, "bbEmpregados")->click();
            }, w02);
            botao(w02, "bbConsultar")->click();
        }, w01);
        botao(w01, "bbConteudo")->click();
    });
    TfmConsultaDisquete janela;
    janela.consulta(arquivo);
    QCOMPARE(depois, QStringList({QStringLiteral("Consulta Arquivo Kova - Seleção de Empregados/Servidores"),
                                  QStringLiteral("Consulta Estabelecimento")}));
    QVERIFY(!janela.isVisible());
}

// Unlike the other tests, the selection window is shown and driven from the keyboard, not through
// consulta. `&janela` is the `anterior` of the first callback, so it acts only on a window other
// than janela itself.
void TstConsultaJanelas::fecharDoMeioPeloTeclado()
{
    // The name typed and Enter: one chain of windows opens, and "&Fechar" in a
    // window half-way down closes all of it, the first one too. (Leaving the
    // field as this window hides must not start a second consultation.)
    const QString arquivo = arquivoEscrito();
    // primeiras counts the first windows opened. A second consultation started on focus-out would
    // raise it to 2.
    int primeiras = 0;
    bool sobrou = false;
    TfmConsultaDisquete janela;
    quandoAberta([&](QWidget *w01) {
        ++primeiras;
        quandoAberta([&](QWidget *w02) { botao(w02, "bbFechar")->click(); }, w01);
        botao(w01, "bbConteudo")->click();
    }, &janela);
    // Every 2 s the guard closes any modal window still open and sets sobrou. A window left behind
    // then fails the test instead of blocking it.
    QTimer guarda;   // a window left open is noted, then closed
    connect(&guarda, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            sobrou = true;
            w->close();
        }
    });
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    auto *campo = janela.findChild<QLineEdit *>(QStringLiteral("edArquivo"));
    campo->setFocus();
    QTest::keyClicks(campo, arquivo);
    // The guard starts only after the path has been typed, so it covers just the consultation
    // started by Return.
    guarda.start(2000);
    QTest::keyClick(campo, Qt::Key_Return);
    QTRY_VERIFY(!janela.isVisible());
    // QTRY_VERIFY only waits for janela to hide. The extra wait gives a second, queued
    // consultation time to open and be counted.
    QTest::qWait(300);
    QCOMPARE(primeiras, 1);
    QVERIFY(!sobrou);
}

void TstConsultaJanelas::relatorioDoArquivo()
{
    // "&Relatório" opens the report wizard on the staged rows of the file.
    QSqlDatabase db = m_programa.db();
    // Relatório runs a wizard, reached from w01, whose steps are w02, w00 and w. The wizard is
    // cancelled on its last step. bbRelatorio's click returns only after the wizard's windows have
    // closed, which is why Fechar on w01 comes on the next line.
    const QString arquivo = arquivoEscrito();
    int estabelecimentos = -1;
    bool semVoltar = false;
    quandoAberta([&](QWidget *w01) {
        quandoAberta([&](QWidget *w02) {
            // The wizard's first step is expected to hide its Voltar button.
            semVoltar = !botao(w02, "bbVoltar")->isVisible();
            quandoAberta([&](QWidget *w00) {
                quandoAberta([&](QWidget *w) {
                    // The list counts both establishments of the file, although BD8Emp stays
                    // empty, as checked below.
                    estabelecimentos = w->findChild<ListaMarcavel *>(QStringLiteral("clbEmpresas"))->lista()->count();
                    botao(w, "bbCancelar")->click();
                }, w00);
                botao(w00, "bbAvancar")->click();
            }, w02);
            botao(w02, "bbAvancar")->click();
        }, w01);
        botao(w01, "bbRelatorio")->click();
        botao(w01, "bbFechar")->click();
    });
    TfmConsultaDisquete janela;
    janela.consulta(arquivo);
    QVERIFY(semVoltar);
    QCOMPARE(estabelecimentos, 2);
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT COUNT(*) FROM BD8Emp")).toInt(), 0);
}

void TstConsultaJanelas::arquivoRecusado()
{
    // Two records only: the analysis refuses the file (1924).
    QSqlDatabase db = m_programa.db();
    // registros.mid(0, 2) keeps only the first two records of the file.
    const QString arquivo = m_programa.pasta() + QStringLiteral("/curto.dec");
    const QList<QByteArray> registros = registrosDeclaracao(
        linhaResponsavel(db), {{linhaEstabelecimento(db, kInscB, QStringLiteral("02"), true), {}}});
    gravaArquivo(arquivo, junta(registros.mid(0, 2)));
    // No callback is armed: the refusal is shown inside janela, so the test expects consulta to
    // return with no modal window waiting.
    TfmConsultaDisquete janela;
    janela.show();
    janela.consulta(arquivo);
    QVERIFY(janela.recusado());
    QVERIFY(janela.isVisible());
    // The Te8stru staging table is still there while the refusal is shown.
    QVERIFY(existeTabela(db, QStringLiteral("Te8stru")));
    // Voltar leaves the refused state and empties the path edit, ready for another file.
    botao(&janela, "bbVoltar")->click();
    QVERIFY(!janela.recusado());
    QVERIFY(janela.findChild<QLineEdit *>(QStringLiteral("edArquivo"))->text().isEmpty());
}

void TstConsultaJanelas::arquivoInexistente()
{
    // m_roteiro is a member shared by all the tests, so earlier messages are cleared before this
    // test counts them.
    m_roteiro.limpa();
    TfmConsultaDisquete janela;
    janela.show();
    auto *edit = janela.findChild<QLineEdit *>(QStringLiteral("edArquivo"));
    edit->setFocus();
    edit->setText(m_programa.pasta() + QStringLiteral("/nao-existe.dec"));
    // Return in the path edit starts the consultation. For a path that does not exist it shows
    // exactly one message, whose two sentences are separated by \r, and the window is not put into
    // the refused state.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_roteiro.textos(),
             QStringList(QStringLiteral("O arquivo especificado não existe.\rVerifique o caminho e o nome do arquivo.")));
    QVERIFY(!janela.recusado());
}

QTEST_MAIN(TstConsultaJanelas)
#include "tst_consulta_janelas.moc"
