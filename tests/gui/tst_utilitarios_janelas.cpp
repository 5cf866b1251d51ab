// The survey window (grades coded as their fields are left, stored in every
// row of BD8Resp) and the backup window (its dialog's default name, Cancel
// while idle).
#include "Apoio.h"
#include "JanelasTeste.h"

#include "data/BancoDados.h"
#include "utilities/ufmBackup00.h"
#include "utilities/ufmPesq.h"
#include "utilities/ufmRestore00.h"
#include "utilities/ugBackup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace kova;

namespace {

using teste::mostra;
using teste::vaiPara;

// Returns NuRespostaPesquisa of every BD8Resp row in rowid order, so the comparison with the
// expected list checks both the contents and the order in which the rows were inserted.
QStringList gravadas()
{
    QStringList r;
    QSqlQuery q = executa(sessao(), QStringLiteral("SELECT NuRespostaPesquisa FROM BD8Resp ORDER BY rowid"));
    while (q.next()) r << q.value(0).toString();
    return r;
}

// Accepts the file dialog once it is open, as it stands.
void aceitaDialogo()
{
    // Polls every 10 ms until a QFileDialog is the active modal widget, then accepts it with
    // whatever name it proposes. If the dialog never opens, the polling keeps rescheduling itself.
    if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
        QMetaObject::invokeMethod(d, "accept");
    else QTimer::singleShot(10, &aceitaDialogo);
}

// Builds n 'B' characters. The stored answer text has 22 characters, and a window where no grade
// was accepted reports b(22).
QString b(int n) { return QString(n, QLatin1Char('B')); }

}  // namespace

class TstUtilitariosJanelas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The program fixture and the scripted message-box seam are created once and shared by
        // every test of this class; cleanupTestCase releases them in the reverse order.
        m_programa = std::make_unique<teste::ProgramaTeste>();
        m_caixas = std::make_unique<teste::InterlocutorRoteiro>();
    }
    void cleanupTestCase()
    {
        m_caixas.reset();
        m_programa.reset();
    }
    void init()
    {
        // Each test starts with an empty BD8Resp and no recorded boxes, so the rows and boxes of
        // one test never reach the next.
        executa(sessao(), QStringLiteral("DELETE FROM BD8Resp"));
        m_caixas->limpa();
    }

    // Grades typed and left, then "Ok": the text stored in every row.
    void pesquisaGravada_data()
    {
        // Some traced rows. With R1=3 and R2=10, the text is "3A" plus 20 B's, so 10 takes one
        // character. With "dois anos", the window starts from the first row's "12", and the same
        // 22 characters go into both rows, with 77 in R22 landing as X at the end.
        QTest::addColumn<QStringList>("linhas");     // NuRespostaPesquisa of the rows before
        QTest::addColumn<QStringList>("digitadas");  // "R1=7": field and text typed
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("tabela vazia") << QStringList{} << QStringList{"R1=7"} << QStringList{"7" + b(21)};
        QTest::newRow("texto vazio") << QStringList{""} << QStringList{"R1=3", "R2=10"} << QStringList{"3A" + b(20)};
        QTest::newRow("campo vazio") << QStringList{"5X"} << QStringList{"R1="} << QStringList{"BX" + b(20)};
        QTest::newRow("dois anos") << QStringList{"12", "34"} << QStringList{"R22=77"}
                                   << QStringList{"12" + b(19) + "X", "12" + b(19) + "X"};
    }
    void pesquisaGravada()
    {
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, digitadas);
        QFETCH(QStringList, esperadas);
        for (const QString &l : linhas)
            executa(sessao(), QStringLiteral("INSERT INTO BD8Resp (NuRespostaPesquisa) VALUES (?)"), {l});
        TfmPesq w;
        mostra(&w);
        auto *ok = w.findChild<QPushButton *>(QStringLiteral("bbOk"));
        for (const QString &d : digitadas) {
            // The text before '=' is the field's objectName and the text after it is what gets
            // typed; "R1=" gives an empty text, which the "campo vazio" row expects stored as B.
            auto *campo = w.findChild<EditCampo *>(d.section(QLatin1Char('='), 0, 0));
            // The field's tab is made current first, because a widget on a hidden page cannot take
            // the focus.
            w.paginas()->setCurrentWidget(campo->parentWidget());
            vaiPara(campo);
            campo->setText(d.section(QLatin1Char('='), 1));
            // Moving the focus to Ok is what leaves the field, and that runs the exit handling in
            // which the grade is checked and coded.
            vaiPara(ok);
        }
        ok->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(gravadas(), esperadas);
        QVERIFY(m_caixas->caixas.isEmpty());
    }

    void aberturaMostraAsNotas()
    {
        // "A", 20 B's and "X" should show as R1 = "10", R2..R21 empty and R22 = "77", the same
        // coding the save uses.
        executa(sessao(), QStringLiteral("INSERT INTO BD8Resp (NuRespostaPesquisa) VALUES (?)"), {QString("A" + b(20) + "X")});
        TfmPesq w;
        mostra(&w);
        QCOMPARE(w.paginas()->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("R1"));
        QCOMPARE(w.findChild<EditCampo *>(QStringLiteral("R1"))->valor(), QStringLiteral("10"));
        for (int n = 2; n <= 21; ++n) QCOMPARE(w.findChild<EditCampo *>(QStringLiteral("R%1").arg(n))->valor(), QString());
        QCOMPARE(w.findChild<EditCampo *>(QStringLiteral("R22"))->valor(), QStringLiteral("77"));
    }

    // "55" is refused and keeps the focus; "5" shows "05"; nothing shows "00".
    void notaForaDaReguaFicaNoCampo()
    {
        TfmPesq w;
        mostra(&w);
        auto *r1 = w.findChild<EditCampo *>(QStringLiteral("R1"));
        auto *r2 = w.findChild<EditCampo *>(QStringLiteral("R2"));
        auto *r3 = w.findChild<EditCampo *>(QStringLiteral("R3"));
        r1->setText(QStringLiteral("55"));
        vaiPara(r2);
        // "55" is refused: the focus stays on R1 and nothing is stored, so respostas() is still
        // all B's.
        QCOMPARE(m_caixas->textos(), QStringList{QStringLiteral("Valor Inválido. Consulte régua de valores.")});
        QCOMPARE(QApplication::focusWidget(), r1);
        QCOMPARE(w.respostas(), b(22));
        r1->setText(QStringLiteral("5"));
        vaiPara(r2);
        // "5" is shown zero-padded. R2, left without typing, shows "00", yet its stored position
        // stays B.
        QCOMPARE(r1->valor(), QStringLiteral("05"));
        vaiPara(r3);
        QCOMPARE(r2->valor(), QStringLiteral("00"));
        QCOMPARE(w.respostas(), "5" + b(21));
        QCOMPARE(m_caixas->caixas.size(), 1);
    }

    // Leaving R11 backwards to R10 with "99" keeps both the page and the focus. With "8" the
    // window jumps to page 1 and R12 whatever the target was, and the value is stored at index 10.
    void r11LevaAPaginaPLKova()
    {
        TfmPesq w;
        mostra(&w);
        auto *r10 = w.findChild<EditCampo *>(QStringLiteral("R10"));
        auto *r11 = w.findChild<EditCampo *>(QStringLiteral("R11"));
        vaiPara(r11);
        r11->setText(QStringLiteral("99"));
        vaiPara(r10);
        QCOMPARE(w.paginas()->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), r11);
        r11->setText(QStringLiteral("8"));
        vaiPara(r10);
        QCOMPARE(w.paginas()->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("R12"));
        QCOMPARE(w.respostas().at(10), QLatin1Char('8'));
    }

    // The save dialog accepted as it opens: the archive is Kova2007.bkp in the data folder.
    void backupComNomePadrao()
    {
        // The default archive is removed first, so the isFile check proves that this run wrote it.
        QFile::remove(ArquivoBackupPadrao());
        TfmBackup00 w;
        mostra(&w);
        // The 0 ms timer fires only once the modal dialog's event loop runs inside click();
        // aceitaDialogo keeps polling if the dialog is not up yet.
        QTimer::singleShot(0, &aceitaDialogo);
        w.bbIniciar()->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(m_caixas->textos(), QStringList{QStringLiteral("Gravação da cópia bem sucedida.")});
        QVERIFY(QFileInfo(PastaDados() + QStringLiteral("/Kova2007.bkp")).isFile());
    }

    // The backup written elsewhere: the next backup and the restore open there;
    // the restore asks before replacing the tables ("Não" by default).
    void restauracaoPerguntaNaPastaDaCopia()
    {
        // The backup goes into a subfolder of the fixture's folder, created so the save dialog can
        // be pointed there.
        const QString pasta = m_programa->pasta() + QStringLiteral("/copias");
        QDir().mkpath(pasta);
        const QString arquivo = pasta + QStringLiteral("/Kova2007.bkp");
        QString aberta;
        // Once the file dialog is open: its folder noted, `nome` chosen (none: cancelled).
        std::function<void(QString)> escolhe = [&aberta, &escolhe](const QString &nome) {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!d) {
                QTimer::singleShot(10, [&escolhe, nome] { escolhe(nome); });
                return;
            }
            // The folder is recorded before choosing, so the test can check where each dialog
            // opened.
            aberta = d->directory().absolutePath();
            if (nome.isEmpty()) {
                d->reject();
                return;
            }
            d->selectFile(nome);
            QMetaObject::invokeMethod(d, "accept");
        };
        // BD8Resp was emptied by init before the backup was written. After the backup one row is
        // inserted, so a restore that replaced the tables leaves 0 rows, and a refused one leaves
        // 1.
        const auto conta = [] { return valorUnico(sessao(), QStringLiteral("SELECT count(*) FROM BD8Resp")).toInt(); };
        {
            TfmBackup00 w;
            mostra(&w);
            QTimer::singleShot(0, [&] { escolhe(arquivo); });
            w.bbIniciar()->click();
            QVERIFY(QFileInfo(arquivo).isFile());
        }
        executa(sessao(), QStringLiteral("INSERT INTO BD8Resp (NuRespostaPesquisa) VALUES ('1')"));
        // The loop treats BotaoNenhum as zero. That pass scripts no answer, so the question gets
        // its default "Não" and the row stays. The BotaoSim pass answers yes and the count drops
        // to 0.
        for (const int resposta : {int(BotaoNenhum), int(BotaoSim)}) {
            m_caixas->limpa();
            if (resposta) m_caixas->respostas = {resposta};
            TfmRestore00 w;
            mostra(&w);
            // Cleared on each pass so that the check proves this restore dialog itself opened in
            // the copy's folder.
            aberta.clear();
            QTimer::singleShot(0, [&] { escolhe(arquivo); });
            w.bbIniciar()->click();
            QCOMPARE(aberta, QDir(pasta).absolutePath());
            QCOMPARE(m_caixas->textos().value(0),
                     QStringLiteral("Substituir todas as informações da base de dados pelas da cópia de segurança "
                                    "\"Kova2007.bkp\"?"));
            // The default button of the first box must be "Não".
            QCOMPARE(m_caixas->caixas.value(0).padrao, int(BotaoNao));
            QCOMPARE(conta(), resposta ? 0 : 1);
        }
        TfmBackup00 w;
        mostra(&w);
        // An empty name cancels this last save dialog; only the folder it opened in is checked.
        QTimer::singleShot(0, [&] { escolhe(QString()); });
        w.bbIniciar()->click();
        QCOMPARE(aberta, QDir(pasta).absolutePath());
    }

    // Cancel on a backup window with no work in progress closes it without asking anything.
    void cancelarSemTrabalhoFechaSemPergunta()
    {
        TfmBackup00 w;
        mostra(&w);
        w.bbCancelar()->click();
        QVERIFY(!w.isVisible());
        QVERIFY(m_caixas->caixas.isEmpty());
    }

private:
    std::unique_ptr<teste::ProgramaTeste> m_programa;
    std::unique_ptr<teste::InterlocutorRoteiro> m_caixas;
};

QTEST_MAIN(TstUtilitariosJanelas)
#include "tst_utilitarios_janelas.moc"
