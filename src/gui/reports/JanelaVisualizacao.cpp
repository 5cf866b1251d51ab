/*
 * Previews a report by laying out its pages once, in gera, through GeraPaginas on a PDF writer
 * used as a model. Each page's bytes are appended to a temporary file, and m_paginas records the
 * offset and size of each. Folha reads page m_atual back through pagina, draws it at the PDF
 * resolution and scales it to the screen, caching the result. corre refreshes the status, pumps
 * events and returns false once m_cancelar is set, which stops generation, a save or a print.
 * m_gerando and m_ocupada turn reject into a cancel, and atualiza uses them to lock the buttons.
 * Generation starts from a call queued at the first show.
 */
#include "JanelaVisualizacao.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kova {

namespace {

// Gets the page layout by preparing a PDF writer over an in-memory buffer opened for writing;
// nothing written there is kept.
QPageLayout layoutDe(const relatorio::Fonte &fonte)
{
    QBuffer nada;
    nada.open(QIODevice::WriteOnly);
    QPdfWriter w(&nada);
    relatorio::PreparaPagina(fonte.cabecalho(), w);
    return w.pageLayout();
}

// The status of a run through the progress seam: "Gerando página 12".
class ProgressoJanela final : public Progresso {
public:
    // Adapts the progress interface to a callback. inicio keeps the description and ignores the
    // total, passo reports each page, and interromper answers true once the callback has returned
    // false.
    explicit ProgressoJanela(std::function<bool(const QString &, int)> corre) : m_corre(std::move(corre)) {}
    void inicio(const QString &descricao, qint64) override { m_descricao = descricao; }
    void passo(qint64 atual) override { m_continua = m_corre(m_descricao, int(atual)); }
    bool interromper() override { return !m_continua; }

private:
    std::function<bool(const QString &, int)> m_corre;
    QString m_descricao;
    bool m_continua = true;
};

}  // namespace

// The page at hand, drawn at 100 %.
class JanelaVisualizacao::Folha final : public QWidget {
public:
    // Sized to the full page in pixels at the screen's resolution, plus 16 px for the 8 px dark
    // margin on each side.
    Folha(JanelaVisualizacao &janela, const QPageLayout &layout) : QWidget(&janela), m_janela(janela), m_layout(layout)
    {
        const int dpi = logicalDpiY();
        setFixedSize(m_layout.fullRectPixels(dpi).size() + QSize(16, 16));
        // Opaque painting is declared because paintEvent fills the whole rectangle first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const int dpi = logicalDpiY();
        const QRect folha = m_layout.fullRectPixels(dpi).translated(8, 8);
        p.fillRect(folha, Qt::white);
        const QRect area = m_layout.paintRectPixels(dpi);
        // The page is drawn again only when the page number, the total or the size of the
        // printable area changed; otherwise the cached image is reused. The total is part of the
        // key because DesenhaPagina receives it, so a page drawn while the total was still 0 is
        // drawn again once generation completes.
        if (m_imagemDe != std::pair{m_janela.m_atual, m_janela.m_total} || m_imagem.size() != area.size()) {
            const QByteArray pagina = m_janela.pagina(m_janela.m_atual);
            // With no page to show yet, only the dark background and the blank sheet are painted.
            if (pagina.isEmpty()) return;
            // Drawn at the resolution it was laid out for, then brought to the screen's.
            QImage imagem(m_layout.paintRectPixels(relatorio::kDpiPdf).size(), QImage::Format_ARGB32_Premultiplied);
            // Dots per metre from dots per inch: the resolution divided by 0.0254 metres per inch.
            imagem.setDotsPerMeterX(qRound(relatorio::kDpiPdf / 0.0254));
            imagem.setDotsPerMeterY(qRound(relatorio::kDpiPdf / 0.0254));
            imagem.fill(Qt::white);
            {
                QPainter ip(&imagem);
                ip.setRenderHint(QPainter::Antialiasing);
                ip.setRenderHint(QPainter::TextAntialiasing);
                relatorio::DesenhaPagina(ip, pagina, m_janela.m_atual, m_janela.m_total);
            }
            // Both sizes come from the same layout, so ignoring the aspect ratio distorts nothing.
            m_imagem = imagem.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_imagemDe = {m_janela.m_atual, m_janela.m_total};
        }
        // Placed at the sheet's corner plus the offset of the printable area, which is the page
        // margin.
        p.drawImage(folha.topLeft() + area.topLeft(), m_imagem);
    }

private:
    JanelaVisualizacao &m_janela;
    QPageLayout m_layout;
    QImage m_imagem;                         // the page last drawn, at the screen's size
    std::pair<int, int> m_imagemDe{-1, -1};  // its number and the total it showed
};

JanelaVisualizacao::JanelaVisualizacao(relatorio::Fonte &fonte, bool podeImprimir, QWidget *parent)
    : QDialog(parent), m_fonte(fonte)
{
    setWindowTitle(QStringLiteral("Visualização do Relatório"));
    // Opened once for the window's lifetime; gera truncates it and fills it.
    m_arquivo.open();
    // Default file choice: asks with a single filter for the format and appends the extension when
    // it is missing, e.g. "rel" becomes "rel.pdf". Returns empty when the dialog is cancelled.
    escolheArquivo = [this](relatorio::FormatoArquivo f) {
        const bool pdf = f == relatorio::FormatoArquivo::Pdf;
        QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar relatório"), QString(),
                                                       pdf ? QStringLiteral("Adobe Acrobat (PDF) (*.pdf)")
                                                           : QStringLiteral("Plain Text (TXT) (*.txt)"));
        const QString extensao = pdf ? QStringLiteral(".pdf") : QStringLiteral(".txt");
        if (!arquivo.isEmpty() && !arquivo.endsWith(extensao, Qt::CaseInsensitive)) arquivo += extensao;
        return arquivo;
    };
    // Default print: the print dialog, then the print itself with progress through corre, so
    // Cancelar can stop it between pages.
    imprime = [this](relatorio::Fonte &f) {
        QPrinter impressora(QPrinter::HighResolution);
        relatorio::PreparaPagina(f.cabecalho(), impressora);
        QPrintDialog dialogo(&impressora, this);
        dialogo.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies
                           | QAbstractPrintDialog::PrintShowPageSize);
        if (dialogo.exec() != QDialog::Accepted) return false;
        ProgressoJanela progresso([this](const QString &t, int p) { return corre(t, p); });
        return relatorio::ImprimeRelatorio(f, impressora, progresso);
    };

    auto *barra = new QHBoxLayout;
    // No button takes Enter as its default. Each button is added to the bar in call order.
    auto botao = [&](const QString &texto, const char *nome) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        b->setAutoDefault(false);
        barra->addWidget(b);
        return b;
    };
    m_bbPrimeira = botao(QStringLiteral("|<"), "bbPrimeira");
    m_bbAnterior = botao(QStringLiteral("<"), "bbAnterior");
    m_sbPagina = new QSpinBox(this);
    m_sbPagina->setObjectName(QStringLiteral("sbPagina"));
    m_sbPagina->setRange(1, 1);
    barra->addWidget(m_sbPagina);
    m_bbProxima = botao(QStringLiteral(">"), "bbProxima");
    m_bbUltima = botao(QStringLiteral(">|"), "bbUltima");
    barra->addSpacing(12);
    m_bbImprimir = botao(QStringLiteral("&Imprimir"), "bbImprimir");
    // The print button is always built and connected, but hidden when printing is not offered.
    m_bbImprimir->setVisible(podeImprimir);
    m_bbPdf = botao(QStringLiteral("Salvar em &PDF"), "bbPdf");
    m_bbTxt = botao(QStringLiteral("Salvar em &TXT"), "bbTxt");
    barra->addStretch();
    m_bbCancelar = botao(QStringLiteral("&Cancelar"), "bbCancelar");

    // The sheet is sized from the layout that the report's header gives the page.
    m_folha = new Folha(*this, layoutDe(fonte));
    m_rolagem = new QScrollArea(this);
    m_rolagem->setWidget(m_folha);
    m_rolagem->setAlignment(Qt::AlignHCenter);
    m_lbStatus = new QLabel(this);
    m_lbStatus->setObjectName(QStringLiteral("lbStatus"));

    auto *v = new QVBoxLayout(this);
    v->addLayout(barra);
    v->addWidget(m_rolagem, 1);
    v->addWidget(m_lbStatus);

    // Out-of-range requests do nothing in mostraPagina, so "<" on page 1 (asking for 0) is
    // harmless.
    connect(m_bbPrimeira, &QPushButton::clicked, this, [this] { mostraPagina(1); });
    connect(m_bbAnterior, &QPushButton::clicked, this, [this] { mostraPagina(m_atual - 1); });
    connect(m_bbProxima, &QPushButton::clicked, this, [this] { mostraPagina(m_atual + 1); });
    connect(m_bbUltima, &QPushButton::clicked, this, [this] { mostraPagina(int(m_paginas.size())); });
    // Ignores a value equal to the current page. atualiza also blocks this signal while it sets
    // the value.
    connect(m_sbPagina, &QSpinBox::valueChanged, this, [this](int n) {
        if (n != m_atual) mostraPagina(n);
    });
    // m_ocupada makes Cancelar stop the print instead of closing and locks the other actions while
    // it runs. The result of imprime is not used; the status is just cleared afterwards.
    connect(m_bbImprimir, &QPushButton::clicked, this, [this] {
        m_ocupada = true;
        m_cancelar = false;
        atualiza();
        imprime(m_fonte);
        m_ocupada = false;
        m_status.clear();
        atualiza();
    });
    connect(m_bbPdf, &QPushButton::clicked, this, [this] { salva(relatorio::FormatoArquivo::Pdf); });
    connect(m_bbTxt, &QPushButton::clicked, this, [this] { salva(relatorio::FormatoArquivo::Texto); });
    connect(m_bbCancelar, &QPushButton::clicked, this, [this] { reject(); });
    // Wide enough for the sheet plus the scroll bar and margins.
    resize(m_folha->width() + 60, 700);
    atualiza();
}

JanelaVisualizacao::~JanelaVisualizacao() = default;

QString JanelaVisualizacao::status() const { return m_lbStatus->text(); }

// Generation is queued after the first show so the window is on screen before the first page is
// made.
void JanelaVisualizacao::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_iniciada) {
        m_iniciada = true;
        QMetaObject::invokeMethod(this, [this] { gera(); }, Qt::QueuedConnection);
    }
}

void JanelaVisualizacao::reject()
{
    // While something runs, "Cancelar" stops it; afterwards it closes.
    if (m_gerando || m_ocupada) {
        // Picked up by the next corre call of the running task.
        m_cancelar = true;
        return;
    }
    QDialog::reject();
}

// Sets the status line with "%p" replaced by the page, e.g. "Gerando página %p" with 12 gives
// "Gerando página 12". Returns false once cancelled.
bool JanelaVisualizacao::corre(const QString &texto, int pagina)
{
    // Static, so every window shares this timer.
    static QElapsedTimer ultimo;
    m_status = QString(texto).replace(QStringLiteral("%p"), QString::number(pagina));
    // The display and events are refreshed at most about every 50 ms, and always on page 1.
    // processEvents lets a Cancelar click reach reject, which sets m_cancelar.
    if (!ultimo.isValid() || ultimo.elapsed() > 50 || pagina == 1) {
        ultimo.restart();
        atualiza();
        QCoreApplication::processEvents();
    }
    return !m_cancelar;
}

void JanelaVisualizacao::gera()
{
    // Returns at once while running or once complete. An interrupted run leaves m_total at 0, so a
    // later call starts over from the beginning.
    if (m_gerando || m_total > 0) return;
    m_gerando = true;
    m_cancelar = false;
    m_iniciada = true;
    m_paginas.clear();
    // Truncated and rewound so the offsets recorded below start from zero.
    m_arquivo.resize(0);
    m_arquivo.seek(0);
    // Laid out as the PDF is, so the pages break where the saved file's do (at the
    // screen's resolution the coarser letters took more room).
    QBuffer nada;
    // The pages are laid out on a PDF writer set to the PDF resolution, writing into an in-memory
    // buffer.
    nada.open(QIODevice::WriteOnly);
    QPdfWriter modelo(&nada);
    modelo.setResolution(relatorio::kDpiPdf);
    relatorio::PreparaPagina(m_fonte.cabecalho(), modelo);
    // Called per page. A short write stops generation by returning false. Pages of 3000 and 2500
    // bytes are recorded as (0, 3000) and (3000, 2500).
    const int n = relatorio::GeraPaginas(m_fonte, modelo, [this](const QByteArray &pagina, int numero) {
        const qint64 posicao = m_arquivo.pos();
        if (m_arquivo.write(pagina) != pagina.size()) return false;
        m_paginas.append({posicao, pagina.size()});
        // The first page is shown as soon as it is written, before the rest exist.
        if (numero == 1) mostraPagina(1);
        return corre(QStringLiteral("Gerando página %p"), numero);
    });
    m_gerando = false;
    // A negative count means the run was interrupted. The total stays 0, so completa is false, and
    // the status gives the pages made.
    m_total = qMax(0, n);
    m_status = n < 0 ? QStringLiteral("Geração interrompida: %1 página(s)").arg(m_paginas.size()) : QString();
    // Covers a first page that was not shown during the run.
    if (m_atual == 0 && !m_paginas.isEmpty()) mostraPagina(1);
    atualiza();
    m_folha->update();
}

// Reads the page's bytes at its offset and then restores the file position, so pages still being
// generated keep appending at the end. Any number outside 1 to the pages made gives an empty
// array.
QByteArray JanelaVisualizacao::pagina(int numero) const
{
    if (numero < 1 || numero > m_paginas.size()) return {};
    // The cast is needed because seek and read change the file's position inside this const
    // method.
    auto &arquivo = const_cast<QTemporaryFile &>(m_arquivo);
    const qint64 fim = arquivo.pos();
    arquivo.seek(m_paginas[numero - 1].first);
    const QByteArray r = arquivo.read(m_paginas[numero - 1].second);
    arquivo.seek(fim);
    return r;
}

void JanelaVisualizacao::mostraPagina(int numero)
{
    if (numero < 1 || numero > m_paginas.size()) return;
    m_atual = numero;
    m_folha->update();
    // Each new page opens scrolled to its top.
    m_rolagem->ensureVisible(0, 0);
    atualiza();
}

// Refuses while generation or another task runs. Saves by laying the report out again from the
// source, with progress through corre.
bool JanelaVisualizacao::salva(relatorio::FormatoArquivo formato)
{
    if (m_gerando || m_ocupada) return false;
    const QString arquivo = escolheArquivo(formato);
    if (arquivo.isEmpty()) return false;
    m_ocupada = true;
    m_cancelar = false;
    atualiza();
    ProgressoJanela progresso([this](const QString &t, int p) { return corre(t, p); });
    const bool ok = relatorio::GravaRelatorio(m_fonte, arquivo, formato, progresso);
    m_ocupada = false;
    // Status after a save: the saved path, a cancellation (nothing written), or a failure naming
    // the file.
    m_status = ok ? QStringLiteral("Relatório salvo em ") + arquivo
                  : (m_cancelar ? QStringLiteral("Gravação cancelada: nenhum arquivo foi gravado.")
                                : QStringLiteral("Não foi possível gravar ") + arquivo);
    atualiza();
    return ok;
}

// Brings the spin box, the buttons and the status line in line with the page count, the current
// page and the busy flags.
void JanelaVisualizacao::atualiza()
{
    const int n = int(m_paginas.size());
    const bool livre = !m_gerando && !m_ocupada;
    m_sbPagina->blockSignals(true);
    // With no pages, the range is 0 to 1 so the value 0 fits; otherwise 1 to n. Signals are
    // blocked so setValue does not call mostraPagina.
    m_sbPagina->setRange(n ? 1 : 0, qMax(1, n));
    m_sbPagina->setValue(m_atual);
    m_sbPagina->blockSignals(false);
    // First and previous need a page before the current one; next and last need one after it,
    // among the pages made so far.
    m_bbPrimeira->setEnabled(m_atual > 1);
    m_bbAnterior->setEnabled(m_atual > 1);
    m_bbProxima->setEnabled(m_atual < n);
    m_bbUltima->setEnabled(m_atual < n);
    m_bbImprimir->setEnabled(livre);
    m_bbPdf->setEnabled(livre);
    m_bbTxt->setEnabled(livre);
    // The same button reads Cancelar while something runs and Fechar when idle, matching what
    // reject does.
    m_bbCancelar->setText(livre ? QStringLiteral("&Fechar") : QStringLiteral("&Cancelar"));
    QString t = m_status;
    // An explicit status wins. Otherwise the line reads "Página x de y" once the total is known,
    // or just "Página x" while pages are still being made.
    if (t.isEmpty() && n > 0)
        t = m_total > 0 ? QStringLiteral("Página %1 de %2").arg(m_atual).arg(m_total) : QStringLiteral("Página %1").arg(m_atual);
    m_lbStatus->setText(t);
}

}  // namespace kova
