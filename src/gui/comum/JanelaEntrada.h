#pragma once
// What the data-entry windows share: Enter moves on like Tab, F1 opens the
// help topic of the focused control, checks run when a control (or a group of
// radio buttons) is left, and a failed check shows its message, brings the
// control's page to the front and puts the focus back on it.

#include "data/ArvoreReferencia.h"
#include "entry/Critica.h"
#include "entry/RegistroCampos.h"

#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <functional>

class QButtonGroup;
class QRadioButton;
class QTabWidget;

namespace kova {

// A group of radio buttons that stands for one field ("1", "2"...); none
// checked means the field is empty.
class GrupoRadio : public QGroupBox {
    Q_OBJECT
public:
    GrupoRadio(const QString &nome, const QString &titulo, const QStringList &rotulos, const QStringList &valores,
               int colunas = 0, QWidget *parent = nullptr);
    QString valor() const;
    void defineValor(const QString &valor);   // any other value unchecks every button
    QRadioButton *botao(int i) const { return m_botoes.value(i); }
    QRadioButton *botaoDoValor(const QString &valor) const;
    const QList<QRadioButton *> &botoes() const { return m_botoes; }
    bool contem(const QWidget *w) const;

Q_SIGNALS:
    void escolhido(const QString &valor);   // a button clicked by the user

private:
    QList<QRadioButton *> m_botoes;
    QStringList m_valores;
    QButtonGroup *m_grupo;
};

// An edit of a field: text edits keep the text, masked ones only the digits.
class EditCampo : public QLineEdit {
    Q_OBJECT
public:
    EditCampo(const QString &nome, int largura, QWidget *parent = nullptr);
    void defineMascara(const QString &mascara);   // our mask syntax ("00.000;_"), empty removes it
    void maiusculas();
    void minusculas();
    // The field's text: the digits for a masked edit, else the text as it stands.
    QString valor() const;
    void defineValor(const QString &v);
    void trava(bool travado);   // read-only and grey, or editable and white

protected:
    void focusInEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void converteAoDigitar(QString (QString::*converte)() const &);
    // In a masked edit, the caret never stands past the typed digits (a click
    // into the empty part included): typing there would be lost.
    void limitaCursor();
};

// The heading of a data-entry window (the base year): bold and a little larger.
void DestacaTitulo(QWidget *rotulo);

// Places a data-entry window or a browser at the left edge, below the main
// window's menu and tool buttons, and keeps it inside the screen.
void PosicionaJanelaEntrada(QWidget *janela);

// The name and the state abbreviation of a municipality code (empty when unknown).
QString NomeMunicipioCodigo(const QString &codigo);
QString UfMunicipioCodigo(const QString &codigo);

class JanelaEntrada : public QDialog {
    Q_OBJECT
public:
    explicit JanelaEntrada(QWidget *parent = nullptr);

    // The control named so (a group, an edit or a button).
    QWidget *controle(const QString &nome) const;
    EditCampo *edit(const QString &nome) const;
    GrupoRadio *grupo(const QString &nome) const;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    // Data-entry windows open at the left edge, below the main window's menu and tool buttons.
    void showEvent(QShowEvent *e) override;
    // The page tabs always fit the window: their text gets smaller before scroll arrows appear.
    void resizeEvent(QResizeEvent *e) override;

    // Handlers run when the control (or any button of a group) loses the
    // focus to a control outside it.
    void aoSair(QWidget *controle, std::function<void()> acao);
    void aoEntrar(QWidget *controle, std::function<void()> acao);
    void defineAjuda(QWidget *controle, int contexto);
    // Registers the controls of the window for Enter, F1 and the exit handlers.
    void instalaFiltros();

    // Focus on the control (or the checked button of a group, the first one
    // when none); "nome:outro" focuses the unchecked button of a group of two.
    void foca(const QString &nome);
    // Shows the warnings and the blocking code of a check; on failure brings
    // the control's page forward, refuses the page change and focuses it.
    bool aplica(const Critica &c);
    // The page control whose page changes run the pending exit check first.
    void controlaPaginas(QTabWidget *paginas);

    // Whether an exit check runs: false when the focus went to one of these buttons.
    bool focoEm(std::initializer_list<const char *> nomes) const;

    // Keeps `destino` (a label or a read-only edit) showing what the code of
    // `codigo` stands for from the moment the code is set, whether typed,
    // picked or loaded. A locked code shows nothing.
    void descreve(EditCampo *codigo, QWidget *destino, std::function<QString(const QString &)> descricao);
    // Writes every description again (after a code was unlocked, for instance).
    void atualizaDescricoes();

    // After a picker: the code goes into `codigo`, its exit check runs as if
    // the user had typed it and left the field, and when it passes the focus
    // moves on (unless the check moved it already).
    void recebeEscolha(EditCampo *codigo, const QString &escolhido);
    // A picker button beside `codigo`: the focus goes into the field first, as
    // a click would (the field left runs its own check; a refusal keeps the
    // picker closed), then the picker opens and its code comes as above.
    void escolheCodigo(EditCampo *codigo, Seletor seletor);
    // Whether the exit check run by the last focus change refused (a button
    // clicked out of a field then does nothing); reading it clears it.
    bool saidaRecusada();

private:
    // Whether the field after `w` in the Tab order lies outside this window's fields.
    bool ultimoCampo(QWidget *w) const;
    struct Gatilho {
        QPointer<QWidget> controle;
        std::function<void()> acao;
    };
    QWidget *donoDoGatilho(QWidget *w, const QList<Gatilho> &lista, const Gatilho **g) const;
    void executaSaida(const Gatilho &g);
    QList<Gatilho> m_saidas, m_entradas;
    QList<std::function<void()>> m_descricoes;
    QTabWidget *m_paginas = nullptr;
    bool m_emSaida = false;
    bool m_recusou = false;
};

}  // namespace kova
