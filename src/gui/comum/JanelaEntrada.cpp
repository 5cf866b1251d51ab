/*
 * Holds the shared machinery of the data-entry dialogs: radio groups that stand for one field,
 * line edits whose value is only their digits when masked, window placement and tab-font
 * shrinking, and the event filter that JanelaEntrada installs on its focusable children. The
 * filter walks parents for a help context on F1, turns Enter into a move to the next control, and
 * runs the exit and entry handlers registered per control (Gatilho) on focus changes. Exit
 * handlers report failure through aplica, which sets m_recusou and PermiteTrocaPagina; callers
 * read these after the handler to decide whether to go on. m_emSaida silences the focus handlers
 * while a handler or a programmatic focus move runs. instalaFiltros only reaches controls that
 * exist when it is called.
 */
#include "JanelaEntrada.h"

#include "navegacao/EscolhaReferencia.h"

#include "data/Mensagens.h"
#include "entry/Contextos.h"
#include "entry/CriticaVinculoCampos.h"
#include "platform/Servicos.h"
#include "rules/TabelasReferencia.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace kova {

namespace {
// The same property name the application-wide F1 filter reads through ContextoAjuda, so a context
// set here also serves that filter.
const char *const kAjuda = "contextoAjuda";

// True when w is pai or has pai among its ancestors; a null w gives false. The walk crosses window
// boundaries.
bool dentro(const QWidget *w, const QWidget *pai)
{
    for (; w; w = w->parentWidget())
        if (w == pai) return true;
    return false;
}
}  // namespace

// --- GrupoRadio ------------------------------------------------------------------------

GrupoRadio::GrupoRadio(const QString &nome, const QString &titulo, const QStringList &rotulos,
                       const QStringList &valores, int colunas, QWidget *parent)
    : QGroupBox(titulo, parent), m_valores(valores), m_grupo(new QButtonGroup(this))
{
    // The name is what controle(), grupo() and foca() look the group up by.
    setObjectName(nome);
    auto *l = new QGridLayout(this);
    l->setContentsMargins(8, 4, 8, 4);
    // Zero or negative colunas puts every button in one row. With 5 labels and 2 columns, button 4
    // lands at row 2, column 0.
    const int n = colunas > 0 ? colunas : int(rotulos.size());
    for (int i = 0; i < rotulos.size(); ++i) {
        auto *b = new QRadioButton(rotulos.at(i), this);
        b->setObjectName(nome + QLatin1Char('_') + QString::number(i));
        // The button id equals its index in m_valores, so checkedId() maps straight back to the
        // field value.
        m_grupo->addButton(b, i);
        m_botoes << b;
        l->addWidget(b, i / n, i % n);
        // clicked is not emitted by setChecked, so escolhido reports only user clicks; value(i)
        // yields an empty string when there are fewer values than labels.
        connect(b, &QRadioButton::clicked, this, [this, i] { Q_EMIT escolhido(m_valores.value(i)); });
    }
}

QString GrupoRadio::valor() const
{
    // checkedId() is -1 when no button is checked, giving the empty field value.
    const int i = m_grupo->checkedId();
    return i >= 0 ? m_valores.value(i) : QString();
}

void GrupoRadio::defineValor(const QString &v)
{
    const int i = int(m_valores.indexOf(v));
    // An empty value is never matched to a button, even when one of the values is empty; it clears
    // the group like an unknown value.
    if (i >= 0 && !v.isEmpty()) {
        m_botoes.at(i)->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its last checked button, so exclusivity is lifted
    // while every button is cleared.
    m_grupo->setExclusive(false);
    for (QRadioButton *b : m_botoes) b->setChecked(false);
    m_grupo->setExclusive(true);
}

QRadioButton *GrupoRadio::botaoDoValor(const QString &v) const
{
    const int i = int(m_valores.indexOf(v));
    // Null when the value is not among the group's values.
    return i >= 0 ? m_botoes.at(i) : nullptr;
}

bool GrupoRadio::contem(const QWidget *w) const { return dentro(w, this); }

// --- EditCampo -------------------------------------------------------------------------

EditCampo::EditCampo(const QString &nome, int largura, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(nome);
    // A width of zero or less keeps QLineEdit's default maximum length.
    if (largura > 0) setMaxLength(largura);
}

void EditCampo::defineMascara(const QString &mascara)
{
    // The digits are read before the mask changes and written back after, since setting a mask
    // reformats the text.
    const QString v = valor();
    setInputMask(mascara);
    setText(v);
    limitaCursor();
}

void EditCampo::limitaCursor()
{
    if (inputMask().isEmpty()) return;
    const QString t = displayText();
    int fim = 0;
    // Only digits count as typed here: with the display "12.3__" fim is 4, and a caret at 6 goes
    // back to 4.
    for (int i = 0; i < t.size(); ++i)
        if (t.at(i).isDigit()) fim = i + 1;
    if (cursorPosition() > fim) setCursorPosition(fim);
}

void EditCampo::focusInEvent(QFocusEvent *e)
{
    // The base handler runs first because it may place the caret or select on entry.
    QLineEdit::focusInEvent(e);
    limitaCursor();
}

// A click places the caret where it lands: in the empty part of a masked edit
// it goes back to the first empty position (a drag that selects is left alone).
void EditCampo::mousePressEvent(QMouseEvent *e)
{
    QLineEdit::mousePressEvent(e);
    if (!hasSelectedText()) limitaCursor();
}

void EditCampo::mouseReleaseEvent(QMouseEvent *e)
{
    QLineEdit::mouseReleaseEvent(e);
    if (!hasSelectedText()) limitaCursor();
}

void EditCampo::converteAoDigitar(QString (QString::*converte)() const &)
{
    // textEdited fires only on user edits, so the setText below does not re-enter this lambda.
    connect(this, &QLineEdit::textEdited, this, [this, converte](const QString &t) {
        const QString c = (t.*converte)();
        // Leaving unchanged text alone keeps the caret and undo history untouched.
        if (c == t) return;
        const int p = cursorPosition();
        // setText moves the caret to the end, so the position taken before is restored.
        setText(c);
        setCursorPosition(p);
    });
}

// The pointer to member names the const& overload of toUpper or toLower, matching the parameter
// type.
void EditCampo::maiusculas() { converteAoDigitar(&QString::toUpper); }
void EditCampo::minusculas() { converteAoDigitar(&QString::toLower); }

QString EditCampo::valor() const
{
    // Masked edits give back only digits, so "12.345" yields "12345"; separators and blanks are
    // dropped.
    if (inputMask().isEmpty()) return text();
    QString d;
    for (QChar c : text())
        if (c.isDigit()) d += c;
    return d;
}

void EditCampo::defineValor(const QString &v)
{
    setText(v);
    limitaCursor();
}

void EditCampo::trava(bool travado)
{
    setReadOnly(travado);
    // Locking paints the base in the window colour so it looks grey; unlocking takes the
    // application's normal base colour back.
    QPalette p = palette();
    p.setColor(QPalette::Base, travado ? QApplication::palette().color(QPalette::Window)
                                       : QApplication::palette().color(QPalette::Base));
    setPalette(p);
}

// --- JanelaEntrada ---------------------------------------------------------------------

void DestacaTitulo(QWidget *rotulo)
{
    QFont f = rotulo->font();
    f.setBold(true);
    // For example a 10-point label becomes 12 points.
    f.setPointSizeF(f.pointSizeF() * 1.2);
    rotulo->setFont(f);
}

void PosicionaJanelaEntrada(QWidget *janela)
{
    QScreen *tela = janela->screen();
    if (!tela) return;
    const QRect area = tela->availableGeometry();
    const int largura = tela->geometry().width();
    // The top offset depends on the screen width: 1024 and up gives 102 pixels, 800 to 1023 gives
    // 88, narrower gives 76.
    int topo = tela->geometry().top() + (largura >= 1024 ? 102 : largura >= 800 ? 88 : 76);
    // Never over the main window's menu and tool buttons, whatever the title bars measure.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *principal = qobject_cast<QMainWindow *>(w);
        if (!principal || !principal->isVisible() || !principal->centralWidget()) continue;
        // The top moves to 2 pixels below the bottom of a visible main window's "pnBotoes" child
        // when that lies lower.
        if (QWidget *botoes = principal->findChild<QWidget *>(QStringLiteral("pnBotoes")))
            topo = qMax(topo, botoes->mapToGlobal(QPoint(0, botoes->height())).y() + 2);
    }
    // The frame (title bar included) stays inside the screen.
    const int moldura = janela->frameGeometry().height() - janela->height();
    // With an available bottom of 767, top 102 and a 30-pixel frame, a 700-pixel window shrinks to
    // 635.
    const int altura = qMin(janela->height(), area.bottom() - topo - qMax(moldura, 0));
    // Two pixels narrower than the area because the window is moved one pixel in from the left
    // edge.
    const int larg = qMin(janela->width(), area.width() - 2);
    if (altura != janela->height() || larg != janela->width()) janela->resize(larg, altura);
    janela->move(area.left() + 1, topo);
}

// --- Descriptions of codes ---------------------------------------------------------------

QString NomeMunicipioCodigo(const QString &codigo)
{
    // A blank code skips the table lookup and yields no name.
    const Municipio *m = codigo.trimmed().isEmpty() ? nullptr : TabelasReferencia::atual().municipio(codigo.trimmed());
    return m ? m->nome : QString();
}

QString UfMunicipioCodigo(const QString &codigo)
{
    // The abbreviation comes from the first two characters of the trimmed code ("1234567" looks up
    // "12"), and only when the municipality exists.
    return NomeMunicipioCodigo(codigo).isEmpty() ? QString() : TabelasReferencia::atual().siglaUf(codigo.trimmed().left(2));
}

JanelaEntrada::JanelaEntrada(QWidget *parent) : QDialog(parent) {}

void JanelaEntrada::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Windows without a parent are not moved here either.
    if (!parentWidget() || !isWindow()) return;   // an embedded panel stays where its page puts it
    if (m_paginas) {
        // Wide enough for the page tabs in the window's font, where the screen allows.
        m_paginas->tabBar()->setFont(font());
        // Eight pixels of room beyond the tab bar's hint; falta is how much wider the window must
        // become.
        const int falta = m_paginas->tabBar()->sizeHint().width() + 8 - m_paginas->width();
        if (falta > 0) resize(width() + falta, height());
    }
    // Placement comes after any widening so the height clamp works on the final size.
    PosicionaJanelaEntrada(this);
}

void JanelaEntrada::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    if (!m_paginas) return;
    QTabBar *abas = m_paginas->tabBar();
    QFont fonte = font();
    const qreal normal = fonte.pointSizeF();
    const int disponivel = m_paginas->width() - 8;
    // Shrinks in quarter points down to three quarters: from 12 points it tries 12, 11.75 and so
    // on to 9, stopping at the first fit; when none fits the tabs stay at 9.
    for (qreal tamanho = normal; tamanho >= normal * 0.75; tamanho -= 0.25) {
        fonte.setPointSizeF(tamanho);
        abas->setFont(fonte);
        if (abas->sizeHint().width() <= disponivel) break;
    }
}

QWidget *JanelaEntrada::controle(const QString &nome) const { return findChild<QWidget *>(nome); }
EditCampo *JanelaEntrada::edit(const QString &nome) const { return findChild<EditCampo *>(nome); }
GrupoRadio *JanelaEntrada::grupo(const QString &nome) const { return findChild<GrupoRadio *>(nome); }

// Handlers are matched in registration order, and the first control containing the focused widget
// wins.
void JanelaEntrada::aoSair(QWidget *c, std::function<void()> acao) { m_saidas << Gatilho{c, std::move(acao)}; }
void JanelaEntrada::aoEntrar(QWidget *c, std::function<void()> acao) { m_entradas << Gatilho{c, std::move(acao)}; }

void JanelaEntrada::defineAjuda(QWidget *c, int contexto)
{
    // The buttons get the context too, because the F1 walk starts at the focused button, not at
    // the group.
    c->setProperty(kAjuda, contexto);
    if (auto *g = qobject_cast<GrupoRadio *>(c))
        for (QRadioButton *b : g->botoes()) b->setProperty(kAjuda, contexto);
}

void JanelaEntrada::instalaFiltros()
{
    // Controls created after this call are not filtered, so it has to run once the window is
    // built.
    for (QWidget *w : findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus) w->installEventFilter(this);
}

QWidget *JanelaEntrada::donoDoGatilho(QWidget *w, const QList<Gatilho> &lista, const Gatilho **g) const
{
    // A control already destroyed (null QPointer) is skipped; the pointer returned through g
    // points into lista and is valid only while that list is unchanged.
    for (const Gatilho &t : lista)
        if (t.controle && dentro(w, t.controle)) {
            *g = &t;
            return t.controle;
        }
    return nullptr;
}

bool JanelaEntrada::eventFilter(QObject *objeto, QEvent *evento)
{
    auto *w = qobject_cast<QWidget *>(objeto);
    if (!w) return QDialog::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_F1 && k->modifiers() == Qt::NoModifier) {
            for (QWidget *x = w; x; x = x->parentWidget()) {
                if (const int c = x->property(kAjuda).toInt()) {
                    MostraAjudaContexto(c);
                    return true;
                }
                if (x->isWindow()) break;
            }
            // Unhandled F1 goes on, so the application's own filter shows the command's topic or
            // the contents.
            return false;
        }
        // Buttons keep Enter so it still presses them.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !qobject_cast<QPushButton *>(w)) {
            // Inside a wizard page, Enter on the last field is the page's: it
            // goes on to the page's forward button, not to the one after in the chain.
            if (!isWindow() && ultimoCampo(w)) return false;
            focusNextPrevChild(true);
            return true;
        }
        break;
    }
    case QEvent::FocusOut: {
        const auto r = static_cast<QFocusEvent *>(evento)->reason();
        // Switching windows or opening a popup does not count as leaving the field, and m_emSaida
        // keeps a handler's own focus moves from starting another check.
        if (m_emSaida || r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) break;
        m_recusou = false;
        const Gatilho *g = nullptr;
        QWidget *dono = donoDoGatilho(w, m_saidas, &g);
        // Moving between parts of the same control, such as two buttons of one group, runs no exit
        // handler.
        if (!dono || dentro(QApplication::focusWidget(), dono)) break;
        // The button is taken before the handler runs, since the handler may show a message or
        // move the focus.
        QPointer<QPushButton> botao = r == Qt::MouseFocusReason ? qobject_cast<QPushButton *>(QApplication::focusWidget())
                                                                : nullptr;
        executaSaida(*g);
        if (botao) {
            // A message shown while the button was being pressed takes the release
            // of the mouse: the button then stays down and the click is lost. Give it back.
            const bool recusou = m_recusou;
            // The zero-delay timer runs after the message is gone; with the button as context,
            // nothing runs if it was destroyed.
            QTimer::singleShot(0, botao, [botao, recusou] {
                // A button no longer down, or a left button still held, gets its release the
                // normal way.
                if (!botao->isDown() || (QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
                botao->setDown(false);
                // Not when the check refused, nor when it closed the window.
                if (!recusou && botao->isVisible() && botao->isEnabled()) botao->click();
            });
        }
        break;
    }
    case QEvent::FocusIn: {
        const auto r = static_cast<QFocusEvent *>(evento)->reason();
        if (m_emSaida || r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) break;
        const Gatilho *g = nullptr;
        if (donoDoGatilho(w, m_entradas, &g)) {
            // The action is copied first because it may register handlers and reallocate the list
            // g points into.
            const auto acao = g->acao;
            acao();
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (m_paginas && objeto == m_paginas->tabBar()) {
            const int alvo = m_paginas->tabBar()->tabAt(static_cast<QMouseEvent *>(evento)->position().toPoint());
            if (alvo < 0 || alvo == m_paginas->currentIndex()) break;
            // Focusing the page control fires the current field's exit check; a failure reaches
            // aplica, which clears the flag, and the press is then eaten so the page stays.
            PermiteTrocaPagina = true;
            m_paginas->setFocus(Qt::OtherFocusReason);
            const bool permite = PermiteTrocaPagina;
            // Reset so a later refusal elsewhere does not block the next tab click.
            PermiteTrocaPagina = true;
            if (!permite) return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

void JanelaEntrada::executaSaida(const Gatilho &g)
{
    // Keeping the previous value lets nested calls restore it instead of clearing it early.
    const bool antes = std::exchange(m_emSaida, true);
    m_recusou = false;
    const auto acao = g.acao;
    acao();
    m_emSaida = antes;
}

bool JanelaEntrada::saidaRecusada() { return std::exchange(m_recusou, false); }

void JanelaEntrada::descreve(EditCampo *codigo, QWidget *destino, std::function<QString(const QString &)> descricao)
{
    // Guarded pointers turn the updater into a no-op once either widget is gone, and connecting
    // with destino as context disconnects it with destino.
    const QPointer<EditCampo> c(codigo);
    const QPointer<QWidget> d(destino);
    const auto atualiza = [c, d, descricao] {
        if (!c || !d) return;
        const QString texto = c->isReadOnly() ? QString() : descricao(c->valor().trimmed());
        if (auto *rotulo = qobject_cast<QLabel *>(d.data())) {
            rotulo->setText(texto);
            rotulo->setToolTip(texto);
        } else if (auto *edit = qobject_cast<QLineEdit *>(d.data())) {
            edit->setText(texto);
            // Caret at 0 so the beginning of a long description is what shows.
            edit->setCursorPosition(0);
            edit->setToolTip(texto);   // a long name is read whole
        }
    };
    connect(codigo, &QLineEdit::textChanged, destino, atualiza);
    m_descricoes << atualiza;
    // Runs once now so a code already present is described at once.
    atualiza();
}

void JanelaEntrada::atualizaDescricoes()
{
    for (const auto &atualiza : m_descricoes) atualiza();
}

bool JanelaEntrada::ultimoCampo(QWidget *w) const
{
    // Hidden, disabled and non-Tab controls are skipped; the result is true when the next one is
    // outside this widget or the chain comes back to w.
    for (QWidget *x = w->nextInFocusChain(); x && x != w; x = x->nextInFocusChain()) {
        if (!x->isVisibleTo(window()) || !x->isEnabled() || !(x->focusPolicy() & Qt::TabFocus)) continue;
        if (w->isAncestorOf(x)) continue;   // a part of the same field
        return !isAncestorOf(x);
    }
    return true;
}

void JanelaEntrada::recebeEscolha(EditCampo *codigo, const QString &escolhido)
{
    if (escolhido.trimmed().isEmpty()) return;
    codigo->defineValor(escolhido.trimmed());
    // The focus move is silenced so the field left behind runs no check; the picked field's own
    // check runs just below instead.
    const bool antes = std::exchange(m_emSaida, true);
    foca(codigo->objectName());
    m_emSaida = antes;
    const Gatilho *g = nullptr;
    if (donoDoGatilho(codigo, m_saidas, &g)) executaSaida(*g);
    // Stops when the check refused or moved the focus itself.
    if (m_recusou || focusWidget() != codigo) return;
    // Silenced again so the field's check, already run, does not run a second time on leaving.
    m_emSaida = true;
    focusNextChild();
    m_emSaida = antes;
}

void JanelaEntrada::escolheCodigo(EditCampo *codigo, Seletor seletor)
{
    m_recusou = false;
    // Focusing may fire the exit check of the field left; when that refuses, the picker never
    // opens.
    foca(codigo->objectName());
    if (std::exchange(m_recusou, false)) return;
    recebeEscolha(codigo, EscolheReferencia(seletor, this));
}

void JanelaEntrada::controlaPaginas(QTabWidget *paginas)
{
    m_paginas = paginas;
    paginas->tabBar()->installEventFilter(this);
}

void JanelaEntrada::foca(const QString &nome)
{
    const QString base = nome.section(QLatin1Char(':'), 0, 0);
    QWidget *alvo = controle(base);
    if (auto *g = qobject_cast<GrupoRadio *>(alvo)) {
        QRadioButton *b = nullptr;
        // ":outro" takes the last unchecked button; otherwise the checked one, and button 0 when
        // none matches.
        if (nome.endsWith(QLatin1String(":outro"))) {
            for (QRadioButton *x : g->botoes())
                if (!x->isChecked()) b = x;
        } else {
            for (QRadioButton *x : g->botoes())
                if (x->isChecked()) b = x;
        }
        alvo = b ? b : g->botao(0);
    }
    if (!alvo) return;
    if (m_paginas) {
        // The page holding the target is brought forward first, since a control on a hidden page
        // cannot take the focus.
        for (int i = 0; i < m_paginas->count(); ++i)
            if (dentro(alvo, m_paginas->widget(i))) m_paginas->setCurrentIndex(i);
    }
    alvo->setFocus(Qt::OtherFocusReason);
}

bool JanelaEntrada::aplica(const Critica &c)
{
    // Warnings are shown even when the check passes.
    for (const QString &a : c.avisos) MostraMensagem(a);
    if (c.ok()) return true;
    // Read afterwards by saidaRecusada, recebeEscolha, escolheCodigo and the button-release timer.
    m_recusou = true;
    if (m_paginas) {
        if (QWidget *alvo = controle(c.foco.section(QLatin1Char(':'), 0, 0)))
            for (int i = 0; i < m_paginas->count(); ++i)
                if (dentro(alvo, m_paginas->widget(i))) m_paginas->setCurrentIndex(i);
    }
    MostraCritica(c.codigo);   // a catalogue message or one of the fixed texts
    // Read by the tab-bar press handling to keep the current page.
    PermiteTrocaPagina = false;
    foca(c.foco);
    return false;
}

bool JanelaEntrada::focoEm(std::initializer_list<const char *> nomes) const
{
    const QWidget *f = QApplication::focusWidget();
    if (!f) return false;
    // The focused widget's object name is compared with each name; no focus at all gives false.
    for (const char *n : nomes)
        if (f->objectName() == QLatin1String(n)) return true;
    return false;
}

}  // namespace kova
