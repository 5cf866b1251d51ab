#pragma once
// "Sobre o PLKOVA": version, build date, web site; with hidden credits.

#include "shell/ugPrincipal.h"

#include <QDialog>
#include <QTimer>

class QLabel;

namespace kova {

class TfmSobre final : public QDialog {
    Q_OBJECT
public:
    explicit TfmSobre(QWidget *parent = nullptr);

    // The word that, typed while Ctrl is held, shows the credits.
    static QString PalavraCreditos() { return QStringLiteral("EQUIPE"); }

    QLabel *lbVersao() const { return m_lbVersao; }
    QLabel *lbCreditos() const { return m_lbCreditos; }
    bool mostraCreditos() const { return m_creditosVisiveis; }

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    bool teclaCreditos(QEvent *e);
    void revelaCreditos();

    QLabel *m_lbVersao = nullptr;
    QLabel *m_lbFigura = nullptr;
    QLabel *m_lbCreditos = nullptr;
    QTimer m_tmRolagem;
    SequenciaCreditos m_sequencia{PalavraCreditos()};
    bool m_creditosVisiveis = false;
};

}  // namespace kova
