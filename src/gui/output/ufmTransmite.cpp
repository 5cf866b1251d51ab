/*
 * Lists the declaration files of the Transmite folder on C: or of the diskette in A:, one tree row
 * per file, and either hands the chosen file to the transmission or, in protocol mode, previews
 * its receipt. m_declaracoes is kept parallel to the tree rows, so a row index from linhaAtual
 * picks the file through caminho. ListaDeclaracoes rebuilds both together and resets the source
 * flag m_disquete to the folder afterwards, so only bbAClick and the re-listing after a
 * transmission read from A:. The first listing is queued from the first show. A selected row
 * enables the mode's button, and activating a row runs the same action.
 */
#include "ufmTransmite.h"

#include "TdmRaveRelatorios.h"
#include "data/Auxiliares.h"
#include "output/Recibo.h"
#include "output/ugDriveDisquete.h"
#include "platform/Interlocutor.h"
#include "comum/Icones.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kova {

namespace {

// The base year as text, passed both to the file listing and to the reading of a receipt.
const QString kAnoBase = QString::number(AnoBaseAtual);

// The three images of the list: 0 written, 1 transmitted, 2 rectification.
QIcon imagem(int i)
{
    // `i` indexes this table and the colour table below, both of three entries, so callers pass
    // only 0, 1 or 2.
    static const char *const nomes[] = {"document-save", "mail-mark-read", "document-edit"};
    // A null icon from the theme falls through to the drawn dot.
    QIcon icone = Icone(nomes[i]);
    if (!icone.isNull()) return icone;
    // Without the icon theme: a coloured dot.
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    static const QColor cores[] = {QColor(0x60, 0x60, 0x60), QColor(0x20, 0x90, 0x30), QColor(0xd0, 0x80, 0x10)};
    g.setBrush(cores[i]);
    g.setPen(Qt::NoPen);
    g.drawEllipse(1, 1, 12, 12);
    return QIcon(p);
}

// One legend image at 16×16, the same size the list uses for its icons.
QLabel *legenda(int i, QWidget *pai)
{
    auto *l = new QLabel(pai);
    l->setPixmap(imagem(i).pixmap(16, 16));
    return l;
}

}  // namespace

// Builds the mode-dependent window: drive buttons on the left, the list on the right, the legend
// and buttons below. The list stays empty until the first show.
TfmTransmite::TfmTransmite(bool impressaoProtocolo, QWidget *parent) : QDialog(parent), m_protocolo(impressaoProtocolo)
{
    setObjectName(QStringLiteral("fmTransmite"));
    setWindowTitle(m_protocolo ? QStringLiteral("Imprimir Protocolo de Transmissão")
                               : QStringLiteral("Transmissão via Internet"));
    auto *raiz = new QVBoxLayout(this);
    const QStringList texto = m_protocolo
        ? QStringList{QStringLiteral("Selecione a unidade que contém o recibo de entrega da declaração . Se disco "),
                      QStringLiteral("flexível, coloque o disquete com o recibo de declaração na respectiva unidade. Selecione o "),
                      QStringLiteral("recibo que será impresso. Clique no botão Imprimir.")}
        : QStringList{QStringLiteral("Selecione a unidade de onde será feita a transmissão. Se disco flexível, coloque o"),
                      QStringLiteral("disquete com a declaração na respectiva unidade. Selecione a declaração que será"),
                      QStringLiteral("transmitida. Clique no botão Transmitir.")};
    auto *rotulo = new QLabel(texto.join(QLatin1Char('\n')), this);
    rotulo->setObjectName(QStringLiteral("lbTexto"));
    raiz->addWidget(rotulo);

    auto *meio = new QHBoxLayout;
    auto *unidades = new QVBoxLayout;
    m_bbA = new QPushButton(QStringLiteral("A:"), this);
    m_bbA->setObjectName(QStringLiteral("bbA"));
    m_bbC = new QPushButton(QStringLiteral("C:"), this);
    m_bbC->setObjectName(QStringLiteral("bbC"));
    // Both drive buttons get a drive icon chosen by which button it is, plus the same minimum
    // width.
    for (QPushButton *b : {m_bbA, m_bbC}) {
        b->setIcon(Icone(b == m_bbA ? "media-floppy" : "drive-harddisk"));
        b->setMinimumWidth(70);
        unidades->addWidget(b);
    }
    unidades->addStretch();
    meio->addLayout(unidades);
    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("lvDeclaracoes"));
    m_lista->setRootIsDecorated(false);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setAllColumnsShowFocus(true);
    m_lista->setUniformRowHeights(true);
    AddColumns();
    meio->addWidget(m_lista, 1);
    raiz->addLayout(meio, 1);

    auto *baixo = new QHBoxLayout;
    // Three icon-and-word pairs, in the same order as the indices of imagem: 0 Gravada, 1
    // Transmitida, 2 Retificadora.
    for (int i = 0; i < 3; ++i) {
        static const char *const palavras[] = {"Gravada", "Transmitida", "Retificadora"};
        baixo->addWidget(legenda(i, this));
        baixo->addWidget(new QLabel(QString::fromUtf8(palavras[i]), this));
        baixo->addSpacing(10);
    }
    baixo->addStretch();
    m_bbTransmitir = new QPushButton(QStringLiteral("&Transmitir"), this);
    m_bbTransmitir->setObjectName(QStringLiteral("bbTransmitir"));
    m_bbImprime = new QPushButton(QStringLiteral("&Imprime"), this);
    m_bbImprime->setObjectName(QStringLiteral("bbImprime"));
    m_bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    // The two modes share the place of their action button.
    m_bbTransmitir->setVisible(!m_protocolo);
    m_bbImprime->setVisible(m_protocolo);
    // Both actions start disabled; selecaoMudou enables them once a row is selected.
    m_bbTransmitir->setEnabled(false);
    m_bbImprime->setEnabled(false);
    baixo->addWidget(m_bbTransmitir);
    baixo->addWidget(m_bbImprime);
    baixo->addWidget(m_bbCancelar);
    raiz->addLayout(baixo);

    // Enter on a row runs the mode's action; no button takes it as the default.
    for (QPushButton *b : {m_bbA, m_bbC, m_bbTransmitir, m_bbImprime, m_bbCancelar}) b->setAutoDefault(false);
    connect(m_bbA, &QPushButton::clicked, this, &TfmTransmite::bbAClick);
    connect(m_bbC, &QPushButton::clicked, this, &TfmTransmite::bbCClick);
    connect(m_bbTransmitir, &QPushButton::clicked, this, &TfmTransmite::bbTransmitirClick);
    connect(m_bbImprime, &QPushButton::clicked, this, &TfmTransmite::bbImprimeClick);
    connect(m_bbCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lista, &QTreeWidget::itemSelectionChanged, this, &TfmTransmite::selecaoMudou);
    // Activating a row runs the action of the current mode. Each action checks for a selected row
    // itself.
    connect(m_lista, &QTreeWidget::itemActivated, this,
            [this] { m_protocolo ? bbImprimeClick() : bbTransmitirClick(); });
    // Initial size only; the list takes the extra room through its stretch factor of 1.
    resize(800, 400);
}

// Seven columns: state icon, receipt number, registration, prefix, file number, rectification
// icon, company name. The two icon columns (0 and 5) get 8 px more than listed, e.g. 18 + 8 = 26,
// to fit the 16 px icon and its padding.
void TfmTransmite::AddColumns()
{
    struct Coluna {
        const char *titulo;
        int largura;
    };
    static const Coluna colunas[] = {{" ", 18},          {"Nº CREA", 100},  {"CNPJ/CEI do 1º Estabelecimento", 130},
                                     {"Prefixo", 45},    {"Nº Arquivo", 70}, {" ", 18},
                                     {"Razão Social", 330}};
    QStringList titulos;
    for (const Coluna &c : colunas) titulos << QString::fromUtf8(c.titulo);
    m_lista->setColumnCount(int(titulos.size()));
    m_lista->setHeaderLabels(titulos);
    m_lista->setIconSize(QSize(16, 16));
    for (int i = 0; i < int(std::size(colunas)); ++i) m_lista->setColumnWidth(i, colunas[i].largura + (i == 0 || i == 5 ? 8 : 0));
    // The last column, Razão Social, takes whatever width is left.
    m_lista->header()->setStretchLastSection(true);
}

void TfmTransmite::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_primeiraVez) return;
    // Cleared so a later show of the same window does not list again. The listing is queued so the
    // window appears before the folder is read.
    m_primeiraVez = false;
    // The folder is the first source.
    QMetaObject::invokeMethod(this, [this] { ListaDeclaracoes(); m_lista->setFocus(); }, Qt::QueuedConnection);
}

// Any row outside the list, such as -1 for no selection, gives an empty path.
QString TfmTransmite::caminho(int linha) const
{
    return linha >= 0 && linha < m_declaracoes.size() ? m_declaracoes[linha].caminho : QString();
}

// Single selection leaves at most one selected item, so this is its row, or -1 when none is
// selected.
int TfmTransmite::linhaAtual() const
{
    const QList<QTreeWidgetItem *> s = m_lista->selectedItems();
    return s.isEmpty() ? -1 : m_lista->indexOfTopLevelItem(s.first());
}

// Clears the rows and the declarations together so they stay parallel. selecaoMudou then disables
// both actions, since no row is left.
void TfmTransmite::esvazia()
{
    m_lista->clear();
    m_declaracoes.clear();
    selecaoMudou();
}

void TfmTransmite::ListaDeclaracoes()
{
    // The source is read from m_disquete before anything is cleared. The flag is reset only after
    // the listing.
    const QString pasta = PastaUnidade(m_disquete ? QStringLiteral("A") : QStringLiteral("C"));
    esvazia();
    // Repaints are held back while the rows are added, then allowed again in one go.
    m_lista->setUpdatesEnabled(false);
    // The qualified name calls the free listing function, not this member of the same name.
    m_declaracoes = kova::ListaDeclaracoes(pasta, kAnoBase);
    for (const DeclaracaoListada &d : m_declaracoes) {
        auto *item = new QTreeWidgetItem(m_lista);
        // Column 0 shows the transmitted image (1) or the written one (0).
        item->setIcon(0, imagem(d.transmitida ? 1 : 0));
        item->setText(1, d.numeroRecibo);
        item->setText(2, d.inscricao);
        item->setText(3, d.prefixo);
        item->setText(4, d.numeroArquivo);
        // Column 5 gets an image only for a rectification and stays blank otherwise.
        if (d.retificadora) item->setIcon(5, imagem(2));
        item->setText(6, d.razaoSocial.trimmed());
        // The full path is shown as the tooltip of the name column.
        item->setToolTip(6, d.caminho);
    }
    m_lista->setUpdatesEnabled(true);
    // The next listing reads the folder unless bbAClick sets the flag again first.
    m_disquete = false;
    // With rows, row 0 becomes current without being selected (NoUpdate), so keyboard focus lands
    // on it while the actions stay disabled until the user selects.
    if (m_declaracoes.isEmpty()) m_bbTransmitir->setEnabled(false);
    else m_lista->setCurrentItem(m_lista->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
}

void TfmTransmite::bbCClick()
{
    m_disquete = false;
    ListaDeclaracoes();
}

// The flag is set before the drive is checked so a successful listing reads A:. On failure the
// flag goes back to the folder, the list is emptied and a warning is shown.
void TfmTransmite::bbAClick()
{
    m_disquete = true;
    // The short-circuit asks about files only after the drive has answered as ready.
    if (AguardaUnidade(QStringLiteral("A")) && UnidadeTemArquivos(QStringLiteral("A"))) {
        ListaDeclaracoes();
        return;
    }
    m_disquete = false;
    esvazia();
    avisa(QStringLiteral("Unidade não contém declaração."));
}

// Runs on every selection change and after esvazia; both buttons follow it, though only one is
// visible.
void TfmTransmite::selecaoMudou()
{
    const bool linha = linhaAtual() >= 0;
    m_bbTransmitir->setEnabled(linha);
    m_bbImprime->setEnabled(linha);
}

// Hands the selected file to the transmission and, when that succeeds, lists again from the same
// source.
void TfmTransmite::bbTransmitirClick()
{
    const int linha = linhaAtual();
    if (linha < 0) return;
    const QString arquivo = caminho(linha);
    // The window stays painted but takes no input while the program runs.
    setEnabled(false);
    // Blocks here until the transmission returns a result.
    const ResultadoTransmissao r = TransmiteDeclaracao(arquivo);
    setEnabled(true);
    // Any result other than Transmitido leaves the list as it stood.
    if (r != ResultadoTransmissao::Transmitido) return;
    // Brings this window back to the front after the transmission.
    raise();
    activateWindow();
    // The source is inferred from row 0, not from the transmitted row. A: is chosen when that path
    // starts with A:'s folder and the folder path is not empty, because every string starts with
    // an empty prefix.
    m_disquete = caminho(0).startsWith(PastaUnidade(QStringLiteral("A"))) && !PastaUnidade(QStringLiteral("A")).isEmpty();
    ListaDeclaracoes();
    // The row of the file just handed over stays chosen, now with its receipt.
    for (int i = 0; i < m_declaracoes.size(); ++i)
        if (m_declaracoes[i].caminho == arquivo) m_lista->setCurrentItem(m_lista->topLevelItem(i));
}

// Previews the receipt of a transmitted declaration. An untransmitted row gets a warning, and a
// receipt that yields no fields ends quietly.
void TfmTransmite::bbImprimeClick()
{
    const int linha = linhaAtual();
    if (linha < 0) return;
    if (!m_declaracoes[linha].transmitida) {
        avisa(QStringLiteral("Declaração não transmitida."));
        return;
    }
    // The receipt path is derived from the declaration's path, then read for the base year.
    const auto campos = ParametrosDoRecibo(CaminhoRecibo(caminho(linha)), kAnoBase);
    if (campos.isEmpty()) return;
    ParametrosRelatorio p;
    // Copies each name and value from the receipt into the report parameters.
    for (const auto &[nome, valor] : campos) p.insert(nome, valor);
    // Disabled while the report runs, so the button cannot start a second run meanwhile.
    m_bbImprime->setEnabled(false);
    ExecutaRelatorio(QStringLiteral("Transmissao"), p, DestinoRelatorio::Visualizacao);
    m_bbImprime->setEnabled(true);
}

}  // namespace kova
