// The wizard page base: the chain folds up when a later page is cancelled,
// "Voltar" returns to the page below, and the check list toggles once per
// click or key; the window progress answers Cancel after asking.
#include "Apoio.h"

#include "wizard/PaginaAssistente.h"
#include "wizard/ProgressoJanela.h"

#include <QApplication>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kova;

namespace {

// Runs `acao` on the modal page on top once it is shown (and is not `anterior`).
void quandoAberta(std::function<void(QWidget *)> acao, const QWidget *anterior = nullptr)
{
    QTimer::singleShot(0, [acao, anterior] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == anterior) return quandoAberta(acao, anterior);
        acao(w);
    });
}

class Pagina final : public PaginaAssistente {
public:
    Pagina(EstadoAssistente &e, Pagina *proxima) : PaginaAssistente(e, "document-save"), m_proxima(proxima) {}
    int voltas = 0;

protected:
    void avancar() override
    {
        if (m_proxima && abre(*m_proxima)) ++voltas;
    }

private:
    Pagina *m_proxima;
};

}  // namespace

class TstAssistente : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cancelarDobraACadeia()
    {
        EstadoAssistente e{false, QStringLiteral("Assistente")};
        Pagina c(e, nullptr), b(e, &c), a(e, &b);
        // a -> b -> c; c cancelled: b and a close too. Each step is queued
        // before the click that opens the next modal page.
        quandoAberta([](QWidget *w) {
            quandoAberta([w](QWidget *w2) {
                QVERIFY(w2 != w);
                quandoAberta([](QWidget *w3) { QTest::keyClick(w3, Qt::Key_Escape); }, w2);
                w2->findChild<QPushButton *>(QStringLiteral("bbAvancar"))->click();
            }, w);
            w->findChild<QPushButton *>(QStringLiteral("bbAvancar"))->click();
        });
        QCOMPARE(a.exec(), int(QDialog::Rejected));
        QVERIFY(e.cancelado);
        QCOMPARE(a.windowTitle(), QStringLiteral("Assistente"));
        QCOMPARE(a.voltas + b.voltas, 0);
    }

    void voltarRetornaAPaginaAnterior()
    {
        EstadoAssistente e{false, QStringLiteral("Assistente")};
        Pagina b(e, nullptr), a(e, &b);
        quandoAberta([](QWidget *w) {
            quandoAberta([w](QWidget *w2) {
                QVERIFY(w2 != w);
                w2->findChild<QPushButton *>(QStringLiteral("bbVoltar"))->click();
                QTimer::singleShot(0, [w] { static_cast<QDialog *>(w)->accept(); });
            }, w);
            w->findChild<QPushButton *>(QStringLiteral("bbAvancar"))->click();
        });
        QCOMPARE(a.exec(), int(QDialog::Accepted));
        QVERIFY(!e.cancelado);
        QCOMPARE(a.voltas, 1);
    }

    void listaAlternaUmaVez()
    {
        ListaMarcavel l;
        l.preenche({QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("três")});
        l.resize(300, 200);
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        QListWidget *lw = l.lista();
        const QRect caixa = lw->visualItemRect(lw->item(1));
        // On the text and on the box: one toggle each.
        QTest::mouseClick(lw->viewport(), Qt::LeftButton, {}, caixa.center());
        QCOMPARE(l.marcadas(), QStringList{QStringLiteral("dois")});
        QTest::mouseClick(lw->viewport(), Qt::LeftButton, {}, QPoint(caixa.left() + 8, caixa.center().y()));
        QCOMPARE(l.quantidadeMarcada(), 0);
        lw->setFocus();
        lw->setCurrentRow(2);
        QTest::keyClick(lw, Qt::Key_Return);
        QCOMPARE(l.indicesMarcados(), QList<int>{2});
        l.marcaTodas(true);
        QCOMPARE(l.quantidadeMarcada(), 3);
    }

    void cancelarPerguntaAntesDeParar()
    {
        teste::InterlocutorRoteiro roteiro;
        QProgressBar barra;
        QPushButton cancelar;
        ProgressoJanela p(&barra, &cancelar);
        p.inicio(QString(), 10);
        QVERIFY(!p.interromper());
        roteiro.respostas = {BotaoNao};
        cancelar.click();
        QVERIFY(!p.interromper());
        QCOMPARE(roteiro.caixas.size(), 1);
        roteiro.respostas = {BotaoSim};
        cancelar.click();
        QVERIFY(p.interromper());
        QVERIFY(p.interromper());   // stays stopped, asked once
        QCOMPARE(roteiro.caixas.size(), 2);
    }
};

QTEST_MAIN(TstAssistente)
#include "tst_assistente.moc"
