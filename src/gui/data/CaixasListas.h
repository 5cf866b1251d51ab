#pragma once
// The boxes of the establishment and link lists, and emptying the edits of a
// window: the widget side of the list helpers of the core library.

#include "data/Listas.h"

#include <QStringList>

class QComboBox;
class QListWidget;
class QWidget;

namespace kova {

// Empties the text of every edit control inside `container`, at any depth.
void LimpaEdicoes(QWidget *container);

// Empties the box and adds the lines (check-list boxes get unchecked items).
void PreencheCaixa(QComboBox *caixa, const QStringList &linhas);
void PreencheCaixa(QListWidget *caixa, const QStringList &linhas);

// The first 65 characters of every checked line, appended to `lista`; returns how many.
int ItensMarcados(const QListWidget *caixa, QStringList &lista);
// Length of the longest line of the box.
int MaiorItem(const QListWidget *caixa);

}  // namespace kova
