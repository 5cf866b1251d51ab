/*
 * Builds a picker dialog from its selector description. The full reference tree is loaded once,
 * drawn into a one-column tree widget and narrowed by a search box after each pause in typing.
 * desenha rebuilds the widget items from the full tree or from a filtered copy. It tags each item
 * with its code, group flag and level in item roles, which the choosing, opening and key handling
 * read back. A choice goes through escolhe, which stores the cut line, hands it to the overridable
 * aplicaEscolha and accepts the dialog. The key presses of both the search box and the tree pass
 * through one event filter.
 */
#include "SeletorReferencia.h"

#include "data/BancoDados.h"
#include "data/RegistroEdicao.h"
#include "comum/Icones.h"

#include <QCoreApplication>
#include <QScreen>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <QVBoxLayout>

namespace kova {

namespace {
// Item data roles that desenha writes and the handlers read back. They start at Qt::UserRole, so
// they never clash with the roles Qt uses itself.
constexpr int kPapelCodigo = Qt::UserRole;
constexpr int kPapelGrupo = Qt::UserRole + 1;
constexpr int kPapelNivel = Qt::UserRole + 2;
// Below this many lines a flat list is short enough to read without a search.
constexpr int kLinhasSemPesquisa = 20;

// The main Return key and the keypad Enter both count as Enter.
bool ehEnter(const QKeyEvent *k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

// Depth-first search for the first non-group item at or below `item`. It returns `item` itself
// when that is a line, and nullptr when only groups lie below.
QTreeWidgetItem *primeiraLinha(QTreeWidgetItem *item)
{
    if (!item->data(0, kPapelGrupo).toBool()) return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem *f = primeiraLinha(item->child(i))) return f;
    return nullptr;
}

// Counts the choosable lines at every depth and skips groups: a group holding three lines adds 3,
// the group itself adds 0.
int contaLinhas(const ArvoreReferencia &arvore)
{
    int n = 0;
    for (const NoReferencia &no : arvore) n += (no.grupo ? 0 : 1) + contaLinhas(no.filhos);
    return n;
}
}  // namespace

TfmSeletorReferencia::TfmSeletorReferencia(Seletor seletor, QWidget *parent)
    : QDialog(parent), m_descricao(descricaoSeletor(seletor))
{
    const QString classe = QLatin1String(m_descricao.classe);
    // The object name is the class string without its first character.
    setObjectName(classe.mid(1));
    setWindowTitle(QString::fromUtf8(m_descricao.titulo));

    // Only trees that are not flat get folder icons and the expand decoration.
    const bool emGrupos = m_descricao.forma != FormaArvore::Plana;
    m_imgLinha = Icone(seletor == Seletor::MesesAno ? "view-calendar-day" : "text-x-generic");
    if (emGrupos) {
        m_imgGrupo = Icone("folder");
        m_imgGrupoAberto = Icone("folder-open");
    }

    m_edPesquisa = new QLineEdit(this);
    m_edPesquisa->setObjectName(QStringLiteral("edPesquisa"));
    m_edPesquisa->setPlaceholderText(QStringLiteral("Pesquisar por código ou nome"));
    m_edPesquisa->setClearButtonEnabled(true);
    m_edPesquisa->addAction(Icone("edit-find"), QLineEdit::LeadingPosition);
    m_edPesquisa->installEventFilter(this);

    m_tvArvore = new QTreeWidget(this);
    m_tvArvore->setObjectName(QLatin1String(m_descricao.arvore));
    m_tvArvore->setHeaderHidden(true);
    m_tvArvore->setColumnCount(1);
    // The 19-pixel indent matches the 19 per level that the width measure below adds.
    m_tvArvore->setIndentation(19);
    m_tvArvore->setRootIsDecorated(emGrupos);
    m_tvArvore->setUniformRowHeights(true);
    // The column sizes to its longest text and is never stretched, so long names scroll sideways
    // instead of being cut.
    m_tvArvore->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tvArvore->header()->setStretchLastSection(false);
    // Dark blue text for every item.
    QPalette pal = m_tvArvore->palette();
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    m_tvArvore->setPalette(pal);
    // The tree's keys go through eventFilter so that Enter chooses and typing reaches the search
    // box.
    m_tvArvore->installEventFilter(this);
    // A line is chosen by a single click as well as by Enter or a double click.
    connect(m_tvArvore, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { escolhe(item); });
    connect(m_tvArvore, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { escolhe(item); });
    // Groups show an open folder while open (expanding everything reports the lines too).
    connect(m_tvArvore, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (item->data(0, kPapelGrupo).toBool()) item->setIcon(0, m_imgGrupoAberto);
    });
    connect(m_tvArvore, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (item->data(0, kPapelGrupo).toBool()) item->setIcon(0, m_imgGrupo);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_edPesquisa);
    layout->addWidget(m_tvArvore);

    // Each text change restarts this single-shot 150 ms timer, so the tree is redrawn once, only
    // after typing pauses for 150 ms.
    m_atrasoPesquisa.setSingleShot(true);
    m_atrasoPesquisa.setInterval(150);
    connect(&m_atrasoPesquisa, &QTimer::timeout, this, [this] { pesquisaTexto(m_edPesquisa->text()); });
    connect(m_edPesquisa, &QLineEdit::textChanged, this, [this] { m_atrasoPesquisa.start(); });

    // The full tree is built once per dialog; every search filters this copy rather than reloading
    // it.
    m_arvoreCompleta = MontaArvore(sessao(), m_descricao);
    desenha(m_arvoreCompleta);
    // Grouped trees always get the search box; flat ones only above 20 lines, so 21 lines show it
    // and 20 hide it.
    m_edPesquisa->setVisible(emGrupos || contaLinhas(m_arvoreCompleta) > kLinhasSemPesquisa);

    // The height grows by the box height plus the 4-pixel layout spacing, so the tree keeps the
    // described size.
    resize(m_descricao.tamanho + QSize(0, m_edPesquisa->isVisible() ? m_edPesquisa->sizeHint().height() + 4 : 0));
    // Wide enough for the longest line (names are not cut), within the screen.
    int largura = 0;
    const QFontMetrics metrica(m_tvArvore->font());
    std::function<void(const ArvoreReferencia &, int)> mede = [&](const ArvoreReferencia &nos, int nivel) {
        for (const NoReferencia &no : nos) {
            largura = qMax(largura, metrica.horizontalAdvance(no.linha) * 11 / 10 + 19 * (nivel + (emGrupos ? 1 : 0)));
            mede(no.filhos, nivel + 1);
        }
    };
    mede(m_arvoreCompleta, 0);
    largura += 20 + 60;   // icon, frame, scroll bar and margins
    if (const QScreen *tela = screen()) largura = qMin(largura, tela->availableGeometry().width() * 9 / 10);
    // The dialog only ever widens; a described size wider than the longest line is kept.
    if (largura > width()) resize(largura, height());
}

void TfmSeletorReferencia::desenha(const ArvoreReferencia &arvore)
{
    // Updates are switched off while the tree is rebuilt, so it repaints once rather than once per
    // item.
    m_tvArvore->setUpdatesEnabled(false);
    m_tvArvore->clear();
    QFont negrito = m_tvArvore->font();
    negrito.setBold(true);
    std::function<void(const NoReferencia &, QTreeWidgetItem *)> poe = [&](const NoReferencia &no,
                                                                           QTreeWidgetItem *pai) {
        // Top-level nodes go straight into the widget and children go under their parent's item,
        // keeping the tree's order.
        auto *item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(m_tvArvore);
        item->setText(0, no.linha);
        item->setData(0, kPapelCodigo, no.codigo);
        item->setData(0, kPapelGrupo, no.grupo);
        item->setData(0, kPapelNivel, no.nivel);
        item->setIcon(0, no.grupo ? m_imgGrupo : m_imgLinha);
        if (no.grupo) item->setFont(0, negrito);
        for (const NoReferencia &f : no.filhos) poe(f, item);
    };
    for (const NoReferencia &no : arvore) poe(no, nullptr);
    m_tvArvore->setUpdatesEnabled(true);
}

void TfmSeletorReferencia::pesquisaTexto(const QString &texto)
{
    // The timer is stopped so a pending tick does not redraw the tree a second time.
    m_atrasoPesquisa.stop();
    // When called with text other than the box's own, as the Escape and showing paths do, the box
    // is set with its signals blocked so textChanged does not restart the timer.
    if (m_edPesquisa->text() != texto) {
        const QSignalBlocker bloqueio(m_edPesquisa);
        m_edPesquisa->setText(texto);
    }
    // Text made only of spaces counts as empty and shows the whole tree, collapsed.
    const bool filtrando = !texto.trimmed().isEmpty();
    desenha(filtrando ? FiltraArvore(m_arvoreCompleta, texto) : m_arvoreCompleta);
    if (!filtrando) return;
    // Expanding all also turns the group icons to open folders through itemExpanded. The first
    // line of the first top-level branch that has one becomes current, so Enter can take it.
    m_tvArvore->expandAll();
    for (int i = 0; i < m_tvArvore->topLevelItemCount(); ++i) {
        if (QTreeWidgetItem *linha = primeiraLinha(m_tvArvore->topLevelItem(i))) {
            m_tvArvore->setCurrentItem(linha);
            m_tvArvore->scrollToItem(linha);
            break;
        }
    }
}

bool TfmSeletorReferencia::escolhe(QTreeWidgetItem *item)
{
    // A group or no item yields false and leaves the dialog open. The callers use this to open the
    // group or to move focus instead.
    if (!item || item->data(0, kPapelGrupo).toBool()) return false;
    // m_trecho is stored before aplicaEscolha and accept, so trechoEscolhido already holds it once
    // exec returns.
    m_trecho = TrechoEscolhido(item->text(0), m_descricao.caracteres);
    aplicaEscolha(m_trecho);
    accept();
    return true;
}

void TfmSeletorReferencia::aplicaEscolha(const QString &trecho)
{
    // A destination name whose first character is the terminator makes the base class write
    // nothing; subclasses that write elsewhere override this.
    if (*m_descricao.campoDestino) escreve(QLatin1String(m_descricao.campoDestino), trecho);
}

void TfmSeletorReferencia::escreve(const QString &campo, const QString &trecho)
{
    // Without a record set through defineRegistro nothing is written. The text passes through
    // TextoDoCampo together with the destination table and field.
    if (m_registro)
        m_registro->defineTexto(campo, TextoDoCampo(QLatin1String(m_descricao.tabelaDestino), campo, trecho));
}

void TfmSeletorReferencia::abreGrupo(QTreeWidgetItem *item)
{
    if (!item || !item->data(0, kPapelGrupo).toBool()) return;
    // The deepest group level opens with everything under it; the upper
    // levels of the occupations open one level at a time.
    const int nivel = item->data(0, kPapelNivel).toInt();
    if (m_descricao.forma == FormaArvore::Ocupacao && nivel < 2) item->setExpanded(true);
    else m_tvArvore->expandRecursively(m_tvArvore->indexFromItem(item));
}

void TfmSeletorReferencia::teclaEnterNaPesquisa()
{
    // A search still waiting on the timer is applied first, so Enter pressed right after typing
    // sees the narrowed tree.
    if (m_atrasoPesquisa.isActive()) pesquisaTexto(m_edPesquisa->text());
    // A single line left is chosen at once; otherwise the list takes over.
    QList<QTreeWidgetItem *> linhas;
    // The iterator visits collapsed items too, so lines hidden inside closed groups are counted.
    for (QTreeWidgetItemIterator it(m_tvArvore); *it; ++it)
        if (!(*it)->data(0, kPapelGrupo).toBool()) linhas << *it;
    if (linhas.size() == 1 && escolhe(linhas.first())) return;
    m_tvArvore->setFocus();
}

bool TfmSeletorReferencia::eventFilter(QObject *objeto, QEvent *evento)
{
    // Only key presses are handled here; every other event goes on to the base class.
    if (evento->type() != QEvent::KeyPress) return QDialog::eventFilter(objeto, evento);
    auto *tecla = static_cast<QKeyEvent *>(evento);
    if (objeto == m_tvArvore) {
        if (ehEnter(tecla)) {
            QTreeWidgetItem *item = m_tvArvore->currentItem();
            // Enter on a group opens it instead of choosing. Enter is consumed either way, so it
            // never reaches the dialog's default button.
            if (!escolhe(item) && m_descricao.forma != FormaArvore::Plana) abreGrupo(item);
            return true;
        }
        // Typing in the list goes to the search box.
        const QString texto = tecla->text();
        // Printable means non-empty text whose first character prints, with neither Ctrl nor Alt
        // held.
        const bool imprimivel = !texto.isEmpty() && texto.at(0).isPrint()
                                && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        // Backspace is forwarded only while the box has text to delete.
        if (m_edPesquisa->isVisible() && (imprimivel || (tecla->key() == Qt::Key_Backspace && !m_edPesquisa->text().isEmpty()))) {
            m_edPesquisa->setFocus();
            // The same event is resent to the box so the first typed character is not lost when
            // the focus moves.
            QCoreApplication::sendEvent(m_edPesquisa, evento);
            return true;
        }
    } else if (objeto == m_edPesquisa) {
        if (ehEnter(tecla)) {
            teclaEnterNaPesquisa();
            return true;
        }
        // Down and Page Down only move the focus into the tree; the current item stays where the
        // search put it.
        if (tecla->key() == Qt::Key_Down || tecla->key() == Qt::Key_PageDown) {
            m_tvArvore->setFocus();
            return true;
        }
        // Escape with an empty box is not consumed here and takes the default handling.
        if (tecla->key() == Qt::Key_Escape && !m_edPesquisa->text().isEmpty()) {
            pesquisaTexto({});
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfmSeletorReferencia::showEvent(QShowEvent *e)
{
    // The dialog can be shown again, so each showing forgets the last choice and any old search
    // before the user starts.
    m_trecho.clear();
    if (!m_edPesquisa->text().isEmpty()) pesquisaTexto({});
    m_tvArvore->setFocus();
    QDialog::showEvent(e);
}

}  // namespace kova
