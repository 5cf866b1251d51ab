#pragma once
// The pieces both browsers are built from: the buttons of the left bar, the
// search boxes, the base-year caption and the read-only grid.

#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace kova {

class ModeloLista;

QPushButton *BotaoLateral(QWidget *janela, QBoxLayout *barra, const QString &texto, const char *nome);
// A search box: `digitos` takes only digits (up to `largura`), otherwise the text goes upper case.
QLineEdit *CaixaBusca(QWidget *pai, const char *nome, int largura, int ajuda, bool digitos);
QLabel *RotuloAnoBase(QWidget *pai);
// A grid of whole rows, one selected at a time; column `elastica` takes the spare width.
QTableView *GradeLista(QWidget *pai, const char *nome, ModeloLista *modelo, int elastica);

}  // namespace kova
