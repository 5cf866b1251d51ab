#include "PaginaAssistente.h"

#include "comum/ContextoAjuda.h"
#include "comum/Icones.h"
#include "platform/Servicos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kova {

namespace {

// The picture of the left side: the wizard's icon over a soft gradient.
class Figura final : public QFrame {
public:
    Figura(const char *icone, QWidget *parent) : QFrame(parent), m_icone(Icone(icone))
    {
        setFixedWidth(150);
        setFrameShape(QFrame::StyledPanel);
        setMinimumHeight(260);
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
        g.setColorAt(1, QColor(0x8f, 0xb8, 0xe6));
        p.fillRect(rect(), g);
        if (!m_icone.isNull()) {
            const int lado = 96;
            m_icone.paint(&p, QRect((width() - lado) / 2, height() / 3 - lado / 2, lado, lado));
        }
        QFrame::paintEvent(e);
    }

private:
    QIcon m_icone;
};

}  // namespace

PaginaAssistente::PaginaAssistente(EstadoAssistente &estado, const char *figura, QWidget *parent)
    : QDialog(parent), m_estado(estado)
{
    setWindowTitle(estado.titulo);
    setModal(true);
    auto *raiz = new QVBoxLayout(this);
    auto *meio = new QHBoxLayout;
    meio->addWidget(new Figura(figura, this));
    m_corpo = new QVBoxLayout;
    m_corpo->setSpacing(8);
    meio->addLayout(m_corpo, 1);
    raiz->addLayout(meio, 1);
    auto *linha = new QFrame(this);
    linha->setFrameShape(QFrame::HLine);
    linha->setFrameShadow(QFrame::Sunken);
    raiz->addWidget(linha);
    m_botoes = new QHBoxLayout;
    m_botoes->addStretch(1);
    m_voltar = new QPushButton(QStringLiteral("< &Voltar"), this);
    m_voltar->setObjectName(QStringLiteral("bbVoltar"));
    m_avancar = new QPushButton(QStringLiteral("&Avançar >"), this);
    m_avancar->setObjectName(QStringLiteral("bbAvancar"));
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("bbCancelar"));
    m_botoes->addWidget(m_voltar);
    m_botoes->addWidget(m_avancar);
    m_botoes->addSpacing(12);
    m_botoes->addWidget(m_cancelar);
    raiz->addLayout(m_botoes);
    m_avancar->setDefault(true);
    connect(m_voltar, &QPushButton::clicked, this, [this] { voltar(); });
    connect(m_avancar, &QPushButton::clicked, this, [this] { avancar(); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { cancelar(); });
    resize(620, 420);
}

bool PaginaAssistente::abre(PaginaAssistente &proxima)
{
    proxima.setWindowTitle(proxima.windowTitle().isEmpty() ? m_estado.titulo : proxima.windowTitle());
    // Exactly over this page: the client area's place and size (a frame
    // position would put each page a title bar higher than the one before).
    if (isVisible()) proxima.setGeometry(geometry());
    else proxima.resize(size());
    proxima.exec();
    if (m_estado.cancelado) {
        reject();
        return false;
    }
    return true;
}

void PaginaAssistente::cancelaAssistente()
{
    m_estado.cancelado = true;
    reject();
}

QLabel *PaginaAssistente::texto(const QString &t)
{
    auto *l = new QLabel(t, this);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

void PaginaAssistente::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_Escape) {
        if (m_cancelar->isVisible() && m_cancelar->isEnabled()) cancelar();
        return;
    }
    // Enter in a field moves to the next field, as everywhere in the program;
    // after the last field it goes to the forward button, which the next Enter presses.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        QWidget *foco = focusWidget();
        if (foco && !qobject_cast<QAbstractButton *>(foco)) {
            proximoCampo(foco);
            return;
        }
    }
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F1) {
        for (const QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (const int c = ContextoAjuda(w)) {
                MostraAjudaContexto(c);
                return;
            }
            if (w->isWindow()) break;
        }
        if (const int c = ContextoAjuda(this) ? ContextoAjuda(this) : ContextoComando()) MostraAjudaContexto(c);
        return;
    }
    QDialog::keyPressEvent(e);
}

bool PaginaAssistente::ehCampo(QWidget *w) const
{
    return w != this && isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled()
           && (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QPushButton *>(w);
}

void PaginaAssistente::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A page that chose no field starts on its first one: the buttons are made
    // before the page's fields, so the dialog would otherwise start on them.
    if (e->spontaneous() || focusWidget()) return;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (ehCampo(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void PaginaAssistente::proximoCampo(QWidget *atual)
{
    // The page's fields in Tab order, from the one after `atual` to the end of the chain.
    const auto campo = [this](QWidget *w) { return ehCampo(w); };
    QWidget *inicio = atual->focusProxy() ? atual->focusProxy() : atual;
    for (QWidget *w = inicio->nextInFocusChain(); w && w != inicio; w = w->nextInFocusChain()) {
        if (w == m_voltar || w == this) break;   // the chain wrapped round to the page's start
        if (campo(w) && !inicio->isAncestorOf(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    (m_avancar->isVisible() && m_avancar->isEnabled() ? m_avancar : m_cancelar)->setFocus(Qt::TabFocusReason);
}

void PaginaAssistente::closeEvent(QCloseEvent *e)
{
    // Closing the window by its frame is cancelling the wizard.
    if (result() != QDialog::Accepted) m_estado.cancelado = true;
    QDialog::closeEvent(e);
}

void LimitaLarguraCaixa(QComboBox *caixa, int caracteres)
{
    caixa->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    caixa->setMinimumContentsLength(caracteres);
    caixa->view()->setTextElideMode(Qt::ElideNone);
    caixa->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The list is filled later: its width follows its lines each time it opens.
    QObject::connect(caixa->model(), &QAbstractItemModel::rowsInserted, caixa, [caixa] {
        const int largura = caixa->view()->sizeHintForColumn(0) + 24;
        caixa->view()->setMinimumWidth(std::min(largura, 1000));
    });
}

// --- ListaMarcavel ---------------------------------------------------------------------

ListaMarcavel::ListaMarcavel(QWidget *parent) : QWidget(parent), m_lista(new QListWidget(this))
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_lista);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_lista->setFont(f);
    m_lista->viewport()->installEventFilter(this);
    m_lista->installEventFilter(this);
    setFocusProxy(m_lista);
}

void ListaMarcavel::preenche(const QStringList &linhas)
{
    m_lista->clear();
    for (const QString &t : linhas) {
        auto *i = new QListWidgetItem(t, m_lista);
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        i->setCheckState(Qt::Unchecked);
    }
    if (m_lista->count()) m_lista->setCurrentRow(0);
    // The whole line shows (its last column is the link count): the list asks
    // for its longest line, within what the screen leaves beside the picture.
    const int largura = m_lista->sizeHintForColumn(0) + 2 * m_lista->frameWidth()
                        + m_lista->verticalScrollBar()->sizeHint().width() + 4;
    const QScreen *tela = screen();
    const int limite = tela ? tela->availableGeometry().width() - 260 : 800;
    m_lista->setMinimumWidth(std::min(largura, limite));
}

void ListaMarcavel::marcaTodas(bool marcada)
{
    for (int i = 0; i < m_lista->count(); ++i) m_lista->item(i)->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
    Q_EMIT alterada();
}

QList<int> ListaMarcavel::indicesMarcados() const
{
    QList<int> r;
    for (int i = 0; i < m_lista->count(); ++i)
        if (m_lista->item(i)->checkState() == Qt::Checked) r << i;
    return r;
}

QStringList ListaMarcavel::marcadas() const
{
    QStringList r;
    for (int i : indicesMarcados()) r << m_lista->item(i)->text();
    return r;
}

int ListaMarcavel::quantidadeMarcada() const { return int(indicesMarcados().size()); }

void ListaMarcavel::defineMarcada(int linha, bool marcada)
{
    if (QListWidgetItem *i = m_lista->item(linha)) i->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
}

void ListaMarcavel::alterna(int linha)
{
    QListWidgetItem *i = m_lista->item(linha);
    if (!i) return;
    i->setCheckState(i->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    Q_EMIT alterada();
}

bool ListaMarcavel::eventFilter(QObject *o, QEvent *e)
{
    // The list widget's own toggling (on the box only, or twice with the
    // keyboard) is replaced by ours: one toggle per click, Enter or Space.
    if (o == m_lista->viewport()) {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
            auto *m = static_cast<QMouseEvent *>(e);
            if (m->button() != Qt::LeftButton) return false;
            QListWidgetItem *i = m_lista->itemAt(m->position().toPoint());
            if (!i) return true;
            const int linha = m_lista->row(i);
            m_lista->setCurrentRow(linha);
            if (e->type() == QEvent::MouseButtonPress) alterna(linha);
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) return true;
    } else if (o == m_lista && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->modifiers() == Qt::NoModifier &&
            (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Space)) {
            alterna(m_lista->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace kova
