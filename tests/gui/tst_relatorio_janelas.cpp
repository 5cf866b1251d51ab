// The desktop preview of a report: its title, its pages, and printing removed
// when there is no printer.
#include "TdmRaveRelatorios.h"
#include "reports/SaidaRelatorioJanelas.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTimer>
#include <QtTest>

using namespace kova;

class TstRelatorioJanelas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void visualizacao_data();
    void visualizacao();
};

void TstRelatorioJanelas::visualizacao_data()
{
    QTest::addColumn<bool>("podeImprimir");
    QTest::newRow("com impressora") << true;
    QTest::newRow("sem impressora") << false;
}

void TstRelatorioJanelas::visualizacao()
{
    QFETCH(bool, podeImprimir);
    instalaSaidaRelatorios();
    relatorio::Documento d;
    d.titulo = QStringLiteral("Teste");
    relatorio::Bloco &t = d.tabela({{QStringLiteral("A"), 1}});
    for (int i = 0; i < 120; ++i) t.linhas.append({QString::number(i)});

    QString titulo;
    int paginas = 0;
    bool imprimirVisivel = false;
    QTimer::singleShot(0, [&] {
        auto *janela = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        QVERIFY(janela);
        titulo = janela->windowTitle();
        if (auto *w = janela->findChild<QPrintPreviewWidget *>()) paginas = w->pageCount();
        const QString imprimir = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction *a : janela->findChildren<QAction *>())
            if (a->text() == imprimir) imprimirVisivel = a->isVisible();
        janela->reject();
    });
    saidaRelatorio().visualiza(d, podeImprimir);
    QCOMPARE(titulo, QStringLiteral("Visualização do Relatório"));
    QVERIFY(paginas >= 2);
    QCOMPARE(imprimirVisivel, podeImprimir);
}

QTEST_MAIN(TstRelatorioJanelas)
#include "tst_relatorio_janelas.moc"
