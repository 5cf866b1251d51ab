#pragma once
// What the backup, restore and re-indexing windows share: no system buttons,
// placed like the data-entry windows, a read-only explanatory text, a
// progress label and bar hidden until the work starts, "&Iniciar" and
// "&Cancelar". A window only says what "Iniciar" runs; Escape and closing go
// through "Cancelar", which while the work runs asks before stopping it.

#include "comum/JanelaEntrada.h"
#include "platform/Progresso.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kova {

class ProgressoJanela;

class JanelaUtilitario : public JanelaEntrada {
    Q_OBJECT
public:
    // `linhas` of the explanatory text; `rotulo` the progress label; `pergunta`
    // the question "Cancelar" asks while the work runs (none: Cancel is disabled then).
    JanelaUtilitario(const QString &nome, const QString &titulo, const QStringList &linhas, const QString &rotulo,
                     const QString &pergunta, QWidget *parent = nullptr);
    ~JanelaUtilitario() override;

    QPushButton *bbIniciar() const { return m_iniciar; }
    QPushButton *bbCancelar() const { return m_cancelar; }
    QProgressBar *barra() const { return m_barra; }
    QLabel *rotulo() const { return m_rotulo; }
    QPlainTextEdit *texto() const { return m_texto; }
    bool ocupada() const { return m_ocupada; }

    // The file dialog of the window: returns the chosen file or nothing when
    // cancelled. Tests put a function of theirs here.
    std::function<QString()> escolheArquivo;

public Q_SLOTS:
    void reject() override;

protected:
    // The work of "Iniciar"; the window closes when it returns.
    virtual void executa(Progresso &p) = 0;
    void closeEvent(QCloseEvent *e) override;

private:
    void iniciar();
    QPlainTextEdit *m_texto;
    QLabel *m_rotulo;
    QProgressBar *m_barra;
    QPushButton *m_iniciar, *m_cancelar;
    QString m_pergunta;
    bool m_ocupada = false;
    std::unique_ptr<ProgressoJanela> m_progresso;
};

// Kind of file of the backup and restore dialogs in the remembered folders.
inline const QString kPastaBackup = QStringLiteral("Backup");

// A file dialog with the window's title, filter and default extension.
QString DialogoArquivo(QWidget *parent, bool gravar, const QString &titulo, const QString &filtro, const QString &inicial);

}  // namespace kova
