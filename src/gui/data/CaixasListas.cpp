/*
 * Helpers that fill and read combo and list boxes and clear the editors of a container. List rows
 * are made checkable when filled; the list-box forms of ItensMarcados and MaiorItem take a
 * snapshot of text and check state and hand it to their list-based overloads.
 */
#include "CaixasListas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kova {

namespace {

QList<ItemMarcavel> itens(const QListWidget *caixa)
{
    QList<ItemMarcavel> r;
    for (int i = 0; i < caixa->count(); ++i) {
        const QListWidgetItem *it = caixa->item(i);
        // A row counts as marked only when fully checked.
        r.append({it->text(), it->checkState() == Qt::Checked});
    }
    return r;
}

}  // namespace

void LimpaEdicoes(QWidget *container)
{
    if (!container) return;
    for (QLineEdit *e : container->findChildren<QLineEdit *>()) {
        // The line edit inside an editable combo box belongs to the combo.
        if (!qobject_cast<QComboBox *>(e->parentWidget())) e->clear();
    }
    for (QPlainTextEdit *e : container->findChildren<QPlainTextEdit *>()) e->clear();
    for (QTextEdit *e : container->findChildren<QTextEdit *>()) e->clear();
}

void PreencheCaixa(QComboBox *caixa, const QStringList &linhas)
{
    // Cleared first so refilling replaces the items instead of adding to them.
    caixa->clear();
    caixa->addItems(linhas);
}

void PreencheCaixa(QListWidget *caixa, const QStringList &linhas)
{
    caixa->clear();
    for (const QString &l : linhas) {
        auto *it = new QListWidgetItem(l, caixa);
        // Every row can be ticked by the user and starts unticked.
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
}

int ItensMarcados(const QListWidget *caixa, QStringList &lista) { return ItensMarcados(itens(caixa), lista); }

int MaiorItem(const QListWidget *caixa)
{
    QStringList linhas;
    // Only the texts are passed on; the check state plays no part in the longest item.
    for (const ItemMarcavel &i : itens(caixa)) linhas << i.texto;
    return MaiorItem(linhas);
}

}  // namespace kova
