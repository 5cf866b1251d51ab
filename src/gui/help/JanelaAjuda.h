#pragma once
// The help viewer: the program's help book (a Qt Help collection built with
// the program) with its table of contents, index and full-text search beside
// the page shown. AjudaJanelas is the desktop side of the help seam: the
// contents and each context number's topic open here.

#include "platform/Servicos.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class QHelpEngine;
class QLineEdit;
class QTabWidget;

namespace kova {

// The collection shipped with the program (../share/plkova/ajuda from the
// program's folder); empty when it is not there.
QString ColecaoAjudaInstalada();

// Shows the pages of the collection (qthelp:// addresses).
class NavegadorAjuda final : public QTextBrowser {
public:
    NavegadorAjuda(QHelpEngine *motor, QWidget *pai);
    QVariant loadResource(int tipo, const QUrl &nome) override;

private:
    QHelpEngine *m_motor;
};

// The viewer belongs to the window that asked for it: the modal window open
// at the time (so that it shows above it and takes keys while it is open),
// otherwise the program's main window (so that it closes with the program).
// When its owner closes it hides with it; when it is closed the owner gets
// the keyboard back.
class JanelaAjuda final : public QWidget {
public:
    // `colecao` is a collection file the engine may write to.
    explicit JanelaAjuda(const QString &colecao, QWidget *pai = nullptr);
    ~JanelaAjuda() override;

    bool valida() const { return m_valida; }
    void mostraSumario();
    // The topic of the context number; false (and the contents shown) when it has none.
    bool mostraContexto(int contexto);
    void mostra(const QUrl &url);
    QUrl urlAtual() const;
    // Runs a full-text search and shows its results on the search tab;
    // answers the addresses found (waits for the search index when needed).
    QList<QUrl> pesquisa(const QString &texto);

    QHelpEngine *motor() const { return m_motor; }
    QTabWidget *abas() const { return m_abas; }
    NavegadorAjuda *navegador() const { return m_navegador; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void traz();
    // Hands the viewer to the window that asks for it now.
    void ancora();
    void mudaDono(QWidget *dono);

    QHelpEngine *m_motor;
    QTabWidget *m_abas;
    NavegadorAjuda *m_navegador;
    QLineEdit *m_filtroIndice;
    bool m_valida = false;
    bool m_indexado = false;
};

class AjudaJanelas final : public Ajuda {
public:
    // `colecao`: the shipped collection; it is copied to a writable folder
    // (`pastaGravavel`) before use, as the help engine writes to it.
    AjudaJanelas(QString colecao, QString pastaGravavel);
    ~AjudaJanelas() override;
    void mostraAjuda() override;
    void mostraAjudaContexto(int contexto) override;
    JanelaAjuda *janela();   // created on first use; nullptr when the help is missing

private:
    QString m_colecao, m_pasta;
    QPointer<JanelaAjuda> m_janela;
};

}  // namespace kova
