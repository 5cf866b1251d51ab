#pragma once
// What every wizard page shares: the caption, the picture on the left, the
// buttons "< &Voltar", "&Avançar >" and "&Cancelar", the chain of modal pages
// with its cancelled flag (a page closes itself when the page it opened
// returns cancelled, so the whole wizard folds up), F1 and Escape. A wizard
// only declares its pages and what "Avançar" does on each.

#include <QDialog>
#include <QString>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace kova {

// State shared by the pages of one wizard run.
struct EstadoAssistente {
    bool cancelado = false;
    QString titulo;   // caption of every page
};

class PaginaAssistente : public QDialog {
    Q_OBJECT
public:
    // `figura` names an icon of the theme drawn large on the left ("document-save", "printer"...).
    PaginaAssistente(EstadoAssistente &estado, const char *figura, QWidget *parent = nullptr);

    EstadoAssistente &estado() const { return m_estado; }
    // The page's own area, right of the picture and above the buttons.
    QVBoxLayout *corpo() const { return m_corpo; }
    // The button row, for pages that add buttons of their own ("&Resumo"...).
    QHBoxLayout *linhaBotoes() const { return m_botoes; }
    QPushButton *botaoVoltar() const { return m_voltar; }
    QPushButton *botaoAvancar() const { return m_avancar; }
    QPushButton *botaoCancelar() const { return m_cancelar; }

    // Opens `proxima` modally over this page. When it returns with the chain
    // cancelled, this page closes as well; returns false then.
    bool abre(PaginaAssistente &proxima);
    // Marks the chain cancelled and closes this page.
    void cancelaAssistente();
    // A label for texts of the page (word-wrapped, rich text off).
    QLabel *texto(const QString &t);

protected:
    // What the buttons do; by default "Voltar" closes the page (the page
    // below is the previous one), "Avançar" nothing, "Cancelar" cancels the chain.
    virtual void avancar() {}
    virtual void voltar() { reject(); }
    virtual void cancelar() { cancelaAssistente(); }
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    // A field of the page the keys can reach (not one of the wizard's buttons).
    bool ehCampo(QWidget *w) const;
    // Enter on a field: the next field of the page, or the forward button after the last.
    void proximoCampo(QWidget *atual);
    EstadoAssistente &m_estado;
    QVBoxLayout *m_corpo;
    QHBoxLayout *m_botoes;
    QPushButton *m_voltar, *m_avancar, *m_cancelar;
};

// A drop-down of long lines that does not widen its page beyond the screen:
// the box takes about `caracteres` characters and its list opens as wide as
// its longest line.
void LimitaLarguraCaixa(QComboBox *caixa, int caracteres = 50);

// A check list whose line is toggled once by a click anywhere on it (the box
// or the text) and by Enter or Space; "Seleciona / Desmarca" helpers.
class ListaMarcavel : public QWidget {
    Q_OBJECT
public:
    explicit ListaMarcavel(QWidget *parent = nullptr);
    QListWidget *lista() const { return m_lista; }
    void preenche(const QStringList &linhas);
    void marcaTodas(bool marcada);
    QStringList marcadas() const;   // the checked lines, in list order
    QList<int> indicesMarcados() const;
    int quantidadeMarcada() const;
    void defineMarcada(int linha, bool marcada);

Q_SIGNALS:
    void alterada();   // a line was ticked or cleared by the user

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void alterna(int linha);
    QListWidget *m_lista;
};

}  // namespace kova
