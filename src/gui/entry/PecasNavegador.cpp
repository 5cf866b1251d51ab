/*
 * Factory functions that create and set up the browsers' buttons, search boxes, caption and grid.
 * AbreOcultandoNavegador hides a modal browser while another modal window runs, then shows it
 * again or closes it. It flags the re-showing through a dynamic property that NavegadorVoltando
 * reads.
 */
#include "PecasNavegador.h"

#include "ModeloLista.h"
#include "comum/ContextoAjuda.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPointer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>

namespace kova {

QPushButton *BotaoLateral(QWidget *janela, QBoxLayout *barra, const QString &texto, const char *nome)
{
    auto *b = new QPushButton(texto, janela);
    b->setObjectName(QLatin1String(nome));
    // autoDefault off, so Enter in a search box does not press the first button of the bar.
    b->setAutoDefault(false);
    b->setMinimumWidth(90);
    barra->addWidget(b);
    return b;
}

QLineEdit *CaixaBusca(QWidget *pai, const char *nome, int largura, int ajuda, bool digitos)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(largura);
    DefineContextoAjuda(e, ajuda);
    if (digitos) {
        // The pattern allows from none up to `largura` digits: with 11, any run of 0 to 11 digits.
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(largura)), e));
        e->setMaximumWidth(largura * 10);
        return e;
    }
    // textEdited fires only for user edits, so setText here does not re-enter. The cursor is put
    // back, so typing in the middle keeps its place.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        if (t == t.toUpper()) return;
        const int p = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(p);
    });
    return e;
}

QLabel *RotuloAnoBase(QWidget *pai)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QStringLiteral("paAnoBase"));
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QTableView *GradeLista(QWidget *pai, const char *nome, ModeloLista *modelo, int elastica)
{
    auto *g = new QTableView(pai);
    g->setObjectName(QLatin1String(nome));
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(22);
    g->horizontalHeader()->setSectionResizeMode(elastica, QHeaderView::Stretch);
    return g;
}

bool NavegadorVoltando(const QWidget *navegador) { return navegador->property("navegadorVoltando").toBool(); }

void AbreOcultandoNavegador(QDialog *navegador, const std::function<bool()> &janela)
{
    // The browser may be destroyed while `janela` runs; the QPointer turns null then, and nothing
    // more is done.
    const QPointer<QDialog> n(navegador);
    const QPoint onde = navegador->pos();
    // QDialog::setVisible(false) would also end the browser's own modal loop.
    navegador->QWidget::setVisible(false);
    const bool volta = janela();
    if (!n) return;
    // The property is set only while the browser is shown again, so its showEvent can tell a
    // return from a fresh opening.
    n->setProperty("navegadorVoltando", true);
    if (volta) {
        n->QWidget::setVisible(true);
        n->move(onde);
        n->raise();
        n->activateWindow();
    } else {
        // Only the dialog's own hiding ends its modal loop: shown again off the
        // screen, then closed.
        n->setAttribute(Qt::WA_DontShowOnScreen, true);
        n->QWidget::setVisible(true);
        n->reject();
        n->setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    // An invalid QVariant removes the property, so NavegadorVoltando reads false again.
    n->setProperty("navegadorVoltando", QVariant());
}

}  // namespace kova
