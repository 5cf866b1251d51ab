// Emptying the edits of a window and the check-list boxes of the lists.
#include "data/CaixasListas.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace kova;

class TstCaixasListas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void limpaEdicoesEmQualquerNivel();
    void caixaMarcavel();
};

void TstCaixasListas::limpaEdicoesEmQualquerNivel()
{
    QWidget janela;
    auto *topo = new QLineEdit(QStringLiteral("a"), &janela);
    auto *grupo = new QGroupBox(&janela);
    auto *painel = new QWidget(grupo);
    auto *fundo = new QLineEdit(QStringLiteral("b"), painel);
    auto *combo = new QComboBox(painel);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("x"), QStringLiteral("y")});
    // LimpaEdicoes empties line edits at any depth, inside the group box and the plain panel
    // alike. The editable combo box keeps its text "x".
    LimpaEdicoes(&janela);
    QVERIFY(topo->text().isEmpty());
    QVERIFY(fundo->text().isEmpty());
    QCOMPARE(combo->currentText(), QStringLiteral("x"));
}

void TstCaixasListas::caixaMarcavel()
{
    QListWidget caixa;
    PreencheCaixa(&caixa, {QString(70, u'a'), QStringLiteral("b"), QStringLiteral("c")});
    // The second fill empties the box first, so the count stays at 3 rather than 6.
    PreencheCaixa(&caixa, {QString(70, u'a'), QStringLiteral("b"), QStringLiteral("c")});   // emptied first
    QCOMPARE(caixa.count(), 3);
    caixa.item(0)->setCheckState(Qt::Checked);
    caixa.item(2)->setCheckState(Qt::Checked);
    QStringList marcados;
    QCOMPARE(ItensMarcados(&caixa, marcados), 2);
    // ItensMarcados returns the number of ticked rows and fills the list with their texts, the
    // 70-character text coming back cut to 65.
    QCOMPARE(marcados, QStringList({QString(65, u'a'), QStringLiteral("c")}));
    // MaiorItem gives the full length of the longest text, 70, not the cut one.
    QCOMPARE(MaiorItem(&caixa), 70);
}

QTEST_MAIN(TstCaixasListas)
#include "tst_caixaslistas.moc"
