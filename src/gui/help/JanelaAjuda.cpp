#include "JanelaAjuda.h"

#include "platform/Interlocutor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kova {

namespace {
const char *const kColecao = "plkova.qhc";
const char *const kDocumentos = "plkova.qch";

void avisaSemAjuda() { avisa(QStringLiteral("A ajuda do PLKOVA não foi encontrada. Instale novamente o PLKOVA.")); }
}  // namespace

QString ColecaoAjudaInstalada()
{
    if (!QCoreApplication::instance()) return {};
    const QString c = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                      QStringLiteral("/../share/plkova/ajuda/") + QLatin1String(kColecao));
    return QFileInfo::exists(c) ? c : QString();
}

NavegadorAjuda::NavegadorAjuda(QHelpEngine *motor, QWidget *pai) : QTextBrowser(pai), m_motor(motor)
{
    setObjectName(QStringLiteral("navegadorAjuda"));
    // Links between topics stay here; addresses outside the book open in the desktop's browser.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl &u) {
        const QUrl url = source().resolved(u);
        if (url.scheme() == QLatin1String("qthelp")) setSource(url);
        else QDesktopServices::openUrl(url);
    });
}

QVariant NavegadorAjuda::loadResource(int tipo, const QUrl &nome)
{
    // Pages name their style sheet and links relatively; the page being loaded may not be
    // the browser's source yet, so its folder comes from the document's base address.
    QUrl base = document()->baseUrl();
    if (base.scheme() != QLatin1String("qthelp")) base = source();
    const QUrl url = nome.isRelative() ? base.resolved(nome) : nome;
    if (url.scheme() == QLatin1String("qthelp")) {
        const QByteArray dados = m_motor->fileData(url);
        if (tipo == QTextDocument::StyleSheetResource) return QString::fromUtf8(dados);
        return dados;
    }
    return QTextBrowser::loadResource(tipo, nome);
}

JanelaAjuda::JanelaAjuda(const QString &colecao, QWidget *pai) : QWidget(pai, Qt::Window)
{
    setObjectName(QStringLiteral("fmAjuda"));
    setWindowTitle(QStringLiteral("Ajuda do PLKOVA"));
    m_motor = new QHelpEngine(colecao, this);
    m_motor->setReadOnly(false);
    m_valida = m_motor->setupData() && !m_motor->registeredDocumentations().isEmpty();

    auto *divisor = new QSplitter(this);
    m_abas = new QTabWidget(divisor);
    m_abas->setObjectName(QStringLiteral("abasAjuda"));
    m_navegador = new NavegadorAjuda(m_motor, divisor);

    // Contents.
    QHelpContentWidget *sumario = m_motor->contentWidget();
    m_abas->addTab(sumario, QStringLiteral("&Sumário"));
    connect(sumario, &QHelpContentWidget::linkActivated, this, [this](const QUrl &u) { mostra(u); });
    connect(m_motor->contentModel(), &QHelpContentModel::contentsCreated, sumario,
            [sumario] { sumario->expandToDepth(0); });

    // Index, filtered by what is typed above it.
    auto *pIndice = new QWidget(m_abas);
    auto *li = new QVBoxLayout(pIndice);
    m_filtroIndice = new QLineEdit(pIndice);
    m_filtroIndice->setObjectName(QStringLiteral("edIndice"));
    m_filtroIndice->setPlaceholderText(QStringLiteral("Digite a palavra procurada"));
    QHelpIndexWidget *indice = m_motor->indexWidget();
    li->addWidget(m_filtroIndice);
    li->addWidget(indice);
    m_abas->addTab(pIndice, QStringLiteral("Í&ndice"));
    connect(m_filtroIndice, &QLineEdit::textChanged, indice, [indice](const QString &t) { indice->filterIndices(t); });
    connect(m_filtroIndice, &QLineEdit::returnPressed, indice, &QHelpIndexWidget::activateCurrentItem);
    connect(indice, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink &l, const QString &) { mostra(l.url); });
    connect(indice, &QHelpIndexWidget::documentsActivated, this, [this](const QList<QHelpLink> &ls, const QString &) {
        if (!ls.isEmpty()) mostra(ls.first().url);
    });

    // Full-text search.
    QHelpSearchEngine *busca = m_motor->searchEngine();
    auto *pBusca = new QWidget(m_abas);
    auto *lb = new QVBoxLayout(pBusca);
    lb->addWidget(busca->queryWidget());
    lb->addWidget(busca->resultWidget());
    m_abas->addTab(pBusca, QStringLiteral("&Pesquisar"));
    connect(busca->queryWidget(), &QHelpSearchQueryWidget::search, this,
            [this, busca] { pesquisa(busca->queryWidget()->searchInput()); });
    connect(busca->resultWidget(), &QHelpSearchResultWidget::requestShowLink, this, [this](const QUrl &u) { mostra(u); });
    connect(busca, &QHelpSearchEngine::indexingFinished, this, [this] { m_indexado = true; });

    // A tab chosen with its key puts the cursor where the user types next.
    connect(m_abas, &QTabWidget::currentChanged, this, [this, pIndice, pBusca, busca](int i) {
        if (m_abas->widget(i) == pIndice) m_filtroIndice->setFocus();
        else if (m_abas->widget(i) == pBusca) busca->queryWidget()->setFocus();
    });
    divisor->setStretchFactor(1, 3);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(divisor);
    resize(1000, 700);
    // The viewer never keeps the program alive on its own, and Esc closes it.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto *fecha = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(fecha, &QShortcut::activated, this, &QWidget::close);
    if (m_valida) busca->scheduleIndexDocumentation();
}

JanelaAjuda::~JanelaAjuda() = default;

namespace {

// The program's main window (the one top-level main window shown), when there is one.
QWidget *janelaPrincipal()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && !w->parentWidget()) return w;
    return nullptr;
}

}  // namespace

void JanelaAjuda::ancora()
{
    QWidget *dono = QApplication::activeModalWidget();
    if (dono == this) return;
    if (!dono) dono = janelaPrincipal();
    if (dono != parentWidget()) mudaDono(dono);
}

void JanelaAjuda::mudaDono(QWidget *dono)
{
    if (QWidget *antigo = parentWidget()) antigo->removeEventFilter(this);
    const QRect g = geometry();
    const bool posicionada = testAttribute(Qt::WA_Moved);
    setParent(dono, Qt::Window);   // hides it
    if (posicionada) setGeometry(g);
    if (dono) dono->installEventFilter(this);
}

bool JanelaAjuda::eventFilter(QObject *objeto, QEvent *evento)
{
    // The owner closes: the viewer goes with it and waits, hidden, beside the main window.
    // (A dialog only: the main window hides as the program ends, and the viewer goes with it.)
    if (objeto == parentWidget() && evento->type() == QEvent::Hide && !evento->spontaneous()
        && qobject_cast<QDialog *>(objeto)) {
        const bool ativa = isActiveWindow();
        hide();
        QWidget *principal = janelaPrincipal();
        mudaDono(principal);
        // It had the keys: they go to the window below, never to a hidden viewer.
        if (ativa) {
            QWidget *proxima = QApplication::activeModalWidget();
            if (!proxima || proxima == objeto || !proxima->isVisible()) proxima = principal;
            if (proxima) proxima->activateWindow();
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void JanelaAjuda::closeEvent(QCloseEvent *evento)
{
    QWidget::closeEvent(evento);
    // The keys go back to the window that asked for the help.
    if (QWidget *dono = parentWidget(); dono && dono->isVisible()) {
        dono->activateWindow();
        dono->raise();
    }
}

void JanelaAjuda::traz()
{
    ancora();
    show();
    raise();
    activateWindow();
}

void JanelaAjuda::mostra(const QUrl &url)
{
    m_navegador->setSource(url);
    if (!isVisible()) traz();
}

QUrl JanelaAjuda::urlAtual() const { return m_navegador->source(); }

void JanelaAjuda::mostraSumario()
{
    const QList<QHelpLink> capa = m_motor->documentsForKeyword(QStringLiteral("Ajuda do PLKOVA"));
    QUrl url;
    if (!capa.isEmpty()) url = capa.first().url;
    else if (!m_motor->registeredDocumentations().isEmpty())
        url = QUrl(QStringLiteral("qthelp://%1/ajuda/index.html").arg(m_motor->registeredDocumentations().first()));
    m_abas->setCurrentIndex(0);
    mostra(url);
    traz();
}

bool JanelaAjuda::mostraContexto(int contexto)
{
    const QList<QHelpLink> ls = m_motor->documentsForIdentifier(QStringLiteral("ctx-%1").arg(contexto));
    if (ls.isEmpty()) {
        mostraSumario();
        return false;
    }
    mostra(ls.first().url);
    traz();
    return true;
}

QList<QUrl> JanelaAjuda::pesquisa(const QString &texto)
{
    QHelpSearchEngine *busca = m_motor->searchEngine();
    QEventLoop laco;
    if (!m_indexado) {
        // The first search waits for the index of the book (a few hundred small pages).
        connect(busca, &QHelpSearchEngine::indexingFinished, &laco, &QEventLoop::quit);
        QTimer::singleShot(30000, &laco, &QEventLoop::quit);
        if (!m_indexado) laco.exec();
    }
    busca->queryWidget()->setSearchInput(texto);
    auto conexao = connect(busca, &QHelpSearchEngine::searchingFinished, &laco, &QEventLoop::quit);
    QTimer::singleShot(30000, &laco, &QEventLoop::quit);
    busca->search(texto);
    laco.exec();
    disconnect(conexao);
    m_abas->setCurrentIndex(2);
    QList<QUrl> r;
    for (const QHelpSearchResult &x : busca->searchResults(0, busca->searchResultCount())) r << x.url();
    return r;
}

AjudaJanelas::AjudaJanelas(QString colecao, QString pastaGravavel)
    : m_colecao(std::move(colecao)), m_pasta(std::move(pastaGravavel))
{
}

AjudaJanelas::~AjudaJanelas() { delete m_janela.data(); }

JanelaAjuda *AjudaJanelas::janela()
{
    if (m_janela) return m_janela;
    if (m_colecao.isEmpty() || !QFileInfo::exists(m_colecao)) return nullptr;
    // A fresh copy of the shipped collection each run: it is small, and an
    // older program's copy is never shown by a newer one.
    const QDir origem = QFileInfo(m_colecao).dir();
    QDir().mkpath(m_pasta);
    for (const char *n : {kColecao, kDocumentos}) {
        const QString destino = m_pasta + QLatin1Char('/') + QLatin1String(n);
        QFile::remove(destino);
        if (!QFile::copy(origem.filePath(QLatin1String(n)), destino)) return nullptr;
        QFile(destino).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    auto *j = new JanelaAjuda(m_pasta + QLatin1Char('/') + QLatin1String(kColecao));
    j->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!j->valida()) {
        delete j;
        return nullptr;
    }
    m_janela = j;
    return j;
}

void AjudaJanelas::mostraAjuda()
{
    if (JanelaAjuda *j = janela()) j->mostraSumario();
    else avisaSemAjuda();
}

void AjudaJanelas::mostraAjudaContexto(int contexto)
{
    if (JanelaAjuda *j = janela()) j->mostraContexto(contexto);
    else avisaSemAjuda();
}

}  // namespace kova
