#pragma once
// The pieces both browsers are built from: the buttons of the left bar, the
// search boxes, the base-year caption and the read-only grid.

#include <QString>
#include <functional>

class QBoxLayout;
class QDialog;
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

// Runs `janela` (which shows a window modally) with the browser hidden, then
// shows the browser again where it stood, unless `janela` returned false: the
// browser then stays hidden and closes.
void AbreOcultandoNavegador(QDialog *navegador, const std::function<bool()> &janela);
// While the browser is being shown again: its showing starts nothing over.
bool NavegadorVoltando(const QWidget *navegador);

}  // namespace kova
