/*
 * Builds the main window's menu bar, a strip of fixed-position tool buttons and a teal centre with
 * the logo and site link, then binds each Comando to a handler that mostly opens a modal window.
 * Menu items and buttons both lead to executa. executa looks up the handler in m_acoes, keeps a
 * help context active while it runs, and afterwards re-reads the database when the command's
 * Entrada asks for it. atualizaEstado sets each item's and button's enabled flag and hint from two
 * things: whether a handler exists and, for data-dependent commands, m_haDeclaracoes. Activation
 * events drive the one-time tips window, the re-check of stored declarations and the queue of
 * files waiting for the analyser.
 */
#include "ufmPLKOVA.h"

#include "comum/ContextoAjuda.h"
#include "comum/CursorMascara.h"
#include "comum/Icones.h"
#include "JanelasPermanentes.h"
#include "data/BancoDados.h"
#include "navegacao/Navegacao.h"
#include "entry/ufmConEstab.h"
#include "entry/ufmDadosResp.h"
#include "entry/ufmNovaDecl.h"
#include "output/ufmConsultaDisquete.h"
#include "reports/AssistenteRelatorio.h"
#include "import/Assistentes.h"
#include "platform/Servicos.h"
#include "TdmRaveRelatorios.h"
#include "ufmInicioRegras.h"
#include "ufmSobre.h"
#include "ufmSplash.h"
#include "utilities/Utilitarios.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kova {

namespace {
const QColor kTeal(0, 128, 128);
// Added to the hint of any command without a handler in m_acoes, so the user sees why its item and
// button are disabled.
const QString kIndisponivel = QStringLiteral("Esta função ainda não está disponível nesta versão do programa.");

// Derived from the compile-time base year: if AnoBaseAtual were 2006, this gives "2005" and
// anoAtual gives "2006".
QString anoAnterior() { return QString::number(TfmPLKOVA::AnoBaseAtual - 1); }
QString anoAtual() { return QString::number(TfmPLKOVA::AnoBaseAtual); }
// "2006" -> "200&6": the accelerator before the year's last digit.
QString legendaAno(const QString &ano) { return ano.left(3) + QLatin1Char('&') + ano.mid(3, 1); }
}  // namespace

// Returns the version from the shared program facts, which the constructor replaces with
// CriaFatosPrograma's result.
QString TfmPLKOVA::VersaoPrograma() { return fatosPrograma().VersaoPrograma; }

QString TfmPLKOVA::EnderecoSitio() { return QStringLiteral("http://www.kova.gov.br"); }

// Order matters: criaCentro appends to the central widget's layout, so that layout must exist
// first. The menu and buttons must also exist before the defineAcao calls, because each of those
// calls runs atualizaEstado over the entries they registered.
TfmPLKOVA::TfmPLKOVA(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fmPLKOVA"));
    // Help key of the whole application; the program facts of this run.
    m_filtroAjuda = new FiltroAjuda(this);
    // Installed on the whole application, so help-key presses in any window, modal dialogs
    // included, pass through it; the destructor detaches it again.
    qApp->installEventFilter(m_filtroAjuda);
    // Parented to this window, so it is deleted together with it.
    qApp->installEventFilter(new FiltroCursorMascara(this));
    // Later readers of fatosPrograma(), such as VersaoPrograma and the title built in showEvent,
    // see the facts of this run.
    fatosPrograma() = CriaFatosPrograma();
    // The first activation in changeEvent will then show the tips instead of re-reading the
    // database.
    m_primeiraAtivacao = true;

    auto *centro = new QWidget(this);
    auto *layout = new QVBoxLayout(centro);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *painel = new QWidget(centro);
    painel->setObjectName(QStringLiteral("pnBotoes"));
    // The fixed height leaves room for the 34-pixel buttons that criaBotoes places at y = 1.
    painel->setFixedHeight(37);
    layout->addWidget(painel);
    setCentralWidget(centro);

    criaMenu();
    criaBotoes(painel);
    criaCentro();

    // Commands whose windows this program has so far.
    defineAcao(Comando::Nova, [this] {
        TfmNovaDecl janela(this);
        janela.exec();
    });
    defineAcao(Comando::Abrir, [this] {
        TfmConEstab navegador(this);
        navegador.exec();
    });
    defineAcao(Comando::Excluir, [this] {
        TfmConEstab navegador(this);
        // Same browser as Abrir, switched to deletion before it runs.
        navegador.defineModoExclusao(true);
        navegador.exec();
    });
    defineAcao(Comando::Resp, [this] {
        TfmDadosResp janela(this);
        janela.exec();
    });
    defineAcao(Comando::Backup, [this] { AbreBackup(this); });
    defineAcao(Comando::Restore, [this] { AbreRestauracao(this); });
    defineAcao(Comando::Indexar, [this] { AbreIndexacao(this); });
    defineAcao(Comando::Pesquisa, [this] { AbrePesquisa(this); });
    defineAcao(Comando::ConfiguraBanco, [this] { AbreConfiguracaoBanco(this); });
    defineAcao(Comando::ImpAnoAnterior, [this] { AbreImportacao(this, true); });
    defineAcao(Comando::ImpAnoAtual, [this] { AbreImportacao(this, false); });
    defineAcao(Comando::Analisador, [this] { AbreAnalisador(this); });
    defineAcao(Comando::VerInco, [this] { AbreVerificacao(this); });
    defineAcao(Comando::Gravar, [this] { AbreGravacao(this); });
    defineAcao(Comando::Retif, [this] { AbreRetificacao(this); });
    defineAcao(Comando::Transmitir, [this] { AbreTransmissao(this, false); });
    defineAcao(Comando::ImprimirProtocolo, [this] { AbreTransmissao(this, true); });
    defineAcao(Comando::AjudaConteudo, [] { MostraAjuda(); });
    // Reuses the single tips window kept by janelaDicas instead of building one per call.
    defineAcao(Comando::InformacoesUteis, [this] { janelaDicas()->exec(); });
    defineAcao(Comando::ComoFazer, [] { MostraAjudaContexto(10); });
    defineAcao(Comando::VisualizarCartela, [] {
        ExecutaRelatorio(QStringLiteral("Cartela"), ParametrosPadrao(QStringLiteral("Cartela")),
                         DestinoRelatorio::Visualizacao);
    });
    defineAcao(Comando::EmitirCartela, [] {
        ExecutaRelatorio(QStringLiteral("Cartela"), ParametrosPadrao(QStringLiteral("Cartela")),
                         DestinoRelatorio::Impressora);
    });
    defineAcao(Comando::Imprimir, [this] { AbreAssistenteRelatorio(this, true); });
    defineAcao(Comando::ImprimirDeclaracao, [this] { AbreAssistenteRelatorio(this, false); });
    defineAcao(Comando::ConsDisq, [this] {
        TfmConsultaDisquete janela(this);
        janela.exec();
    });
    defineAcao(Comando::Sobre, [this] { mostraSobre(); });
    // Goes through closeEvent, like any other request to close the window.
    defineAcao(Comando::Sair, [this] { close(); });

    // Design size at the screen's corner; shown maximised.
    move(0, 0);
    resize(798, 545);
    // m_haDeclaracoes is still false here, so data-dependent commands start disabled until
    // showEvent calls ControlaBotoes.
    atualizaEstado();
}

// The help filter sits on qApp, which outlives this window, so it is taken off before the window
// and its children go away.
TfmPLKOVA::~TfmPLKOVA() { qApp->removeEventFilter(m_filtroAjuda); }

// menu may be a QMenu or the QMenuBar itself. A zero contexto leaves the action without its own
// help topic, and executa then takes the topic from the parent submenu. The action is stored in
// its command's Entrada, which operator[] creates if needed, so atualizaEstado can enable it and
// set its hint.
QAction *TfmPLKOVA::item(QWidget *menu, const QString &titulo, int contexto, Comando comando)
{
    QAction *a = menu->addAction(titulo);
    if (contexto) DefineContextoAjuda(a, contexto);
    connect(a, &QAction::triggered, this, [this, comando] { executa(comando); });
    m_entradas[comando].item = a;
    return a;
}

void TfmPLKOVA::criaMenu()
{
    QMenuBar *barra = menuBar();
    // Tooltips are made visible so the hints and the unavailable notice appear on the items; a
    // nonzero contexto goes on the submenu's own action.
    auto submenu = [this](QMenu *pai, const QString &titulo, int contexto) {
        QMenu *m = pai->addMenu(titulo);
        m->setToolTipsVisible(true);
        if (contexto) DefineContextoAjuda(m->menuAction(), contexto);
        return m;
    };

    QMenu *declaracao = barra->addMenu(QStringLiteral("&Declaração"));
    declaracao->setObjectName(QStringLiteral("mnDeclaracao"));
    declaracao->setToolTipsVisible(true);
    // Each item creates its command's Entrada and fixes the help context that executa keeps active
    // while the command runs.
    item(declaracao, QStringLiteral("&Nova..."), 831, Comando::Nova)->setIcon(Icone("document-new"));
    item(declaracao, QStringLiteral("&Abrir..."), 903, Comando::Abrir)->setIcon(Icone("document-open"));
    item(declaracao, QStringLiteral("&Excluir..."), 886, Comando::Excluir)->setIcon(Icone("edit-delete"));
    declaracao->addSeparator();
    item(declaracao, QStringLiteral("&Verificar Inconsistências das Declarações ..."), 908, Comando::VerInco)
        ->setIcon(Icone("checkbox"));
    declaracao->addSeparator();
    item(declaracao, QStringLiteral("&Dados Responsável ..."), 905, Comando::Resp)->setIcon(Icone("user-identity"));
    item(declaracao, QStringLiteral("&Gravar Declaração..."), 890, Comando::Gravar)->setIcon(Icone("document-save"));
    declaracao->addSeparator();
    item(declaracao, QStringLiteral("Gravar &Retificação da Declaração..."), 904, Comando::Retif)
        ->setIcon(Icone("document-edit"));
    declaracao->addSeparator();
    item(declaracao, QStringLiteral("&Transmitir Declaração"), 0, Comando::Transmitir)->setIcon(Icone("document-send"));
    declaracao->addSeparator();
    QMenu *imprimir = submenu(declaracao, QStringLiteral("&Imprimir..."), 895);
    imprimir->setIcon(Icone("document-print"));
    item(imprimir, QStringLiteral("Declaração"), 0, Comando::ImprimirDeclaracao);
    item(imprimir, QStringLiteral("Protocolo de Transmissão"), 0, Comando::ImprimirProtocolo);
    declaracao->addSeparator();
    QMenu *importar = submenu(declaracao, QStringLiteral("Im&portar..."), 898);
    importar->setIcon(Icone("document-import"));
    item(importar, QStringLiteral("Ano Anterior"), 899, Comando::ImpAnoAnterior);
    item(importar, QStringLiteral("Ano Atual"), 900, Comando::ImpAnoAtual);
    declaracao->addSeparator();
    item(declaracao, QStringLiteral("&Sair"), 902, Comando::Sair)->setIcon(Icone("application-exit"));

    // Added directly to the menu bar, so Analisador is a top-level action with no dropdown.
    item(barra, QStringLiteral("&Analisador"), 906, Comando::Analisador);

    QMenu *utilitarios = barra->addMenu(QStringLiteral("&Utilitários"));
    utilitarios->setToolTipsVisible(true);
    item(utilitarios, QStringLiteral("&Consulta Arquivo do Ano"), 933, Comando::ConsDisq)
        ->setIcon(Icone("document-preview"));
    QMenu *copia = submenu(utilitarios, QStringLiteral("Cópia de &Segurança"), 0);
    copia->setIcon(Icone("document-save-all"));
    item(copia, QStringLiteral("&Gravar"), 896, Comando::Backup);
    item(copia, QStringLiteral("&Restaurar"), 897, Comando::Restore);
    item(utilitarios, QStringLiteral("&Indexar Arquivos"), 907, Comando::Indexar)->setIcon(Icone("view-refresh"));
    utilitarios->addSeparator();
    item(utilitarios, QStringLiteral("Configuração do &Banco de Dados..."), 0, Comando::ConfiguraBanco)
        ->setIcon(Icone("configure"));

    item(barra, QStringLiteral("&Pesquisa"), 909, Comando::Pesquisa);

    QMenu *ajuda = barra->addMenu(QStringLiteral("A&juda"));
    ajuda->setToolTipsVisible(true);
    QAction *conteudo = item(ajuda, QStringLiteral("&Ajuda do PLKOVA"), 0, Comando::AjudaConteudo);
    // F1 opens the help contents from anywhere in the window.
    conteudo->setShortcut(QKeySequence(Qt::Key_F1));
    conteudo->setIcon(Icone("help-contents"));
    item(ajuda, QStringLiteral("&Informações Úteis"), 0, Comando::InformacoesUteis)->setIcon(Icone("dialog-information"));
    item(ajuda, QStringLiteral("&Como Fazer Para ..."), 1, Comando::ComoFazer)->setIcon(Icone("help-hint"));
    QMenu *layoutArquivo = submenu(ajuda, QStringLiteral("&Layout Arquivo KOVA"), 0);
    layoutArquivo->menuAction()->setToolTip(QStringLiteral("Emite a especificação do arquivo Kova98"));
    item(layoutArquivo, QStringLiteral("&Visualizar Cartela"), 0, Comando::VisualizarCartela);
    item(layoutArquivo, QStringLiteral("&Emitir Cartela"), 0, Comando::EmitirCartela);
    ajuda->addSeparator();
    item(ajuda, QStringLiteral("&Sobre o PLKOVA"), 0, Comando::Sobre)->setIcon(Icone("help-about"));

    // Only these two items have a hint of their own; the others show only the unavailable notice,
    // and only when they lack a handler.
    m_entradas[Comando::Nova].dicaItem = QStringLiteral("Nova Declaração");
    m_entradas[Comando::Pesquisa].dicaItem = QStringLiteral("Pesquisa de satisfação");
    // atualizaEstado keeps these commands disabled while m_haDeclaracoes is false, even when they
    // have a handler.
    for (Comando c : {Comando::Abrir, Comando::Excluir, Comando::VerInco, Comando::Gravar, Comando::Retif,
                      Comando::Backup})
        m_entradas[c].dependeDados = true;
    // After each of these commands returns, executa calls ControlaBotoes, so the data-dependent
    // commands match the database again.
    for (Comando c : {Comando::Nova, Comando::Abrir, Comando::Excluir, Comando::ImpAnoAnterior, Comando::ImpAnoAtual,
                      Comando::Analisador, Comando::Restore})
        m_entradas[c].atualizaDepois = true;
}

// Buttons are placed at fixed x positions, not in a layout. Some are contiguous and some leave a
// gap. For example, Nova covers 1 to 35 and Abrir starts at 35, while Excluir ends at 69 + 34 =
// 103 and VerInco starts at 107.
void TfmPLKOVA::criaBotoes(QWidget *painel)
{
    struct Botao {
        const char *nome;
        int x;
        const char *dica;
        Comando comando;
        const char *icone;
    };
    // The two import buttons have no icon name; showEvent later gives them a year caption and a
    // hint that includes the year.
    static const Botao botoes[] = {
        {"sbNova", 1, "Nova Declaração", Comando::Nova, "document-new"},
        {"sbAbrir", 35, "Abrir Declaração", Comando::Abrir, "document-open"},
        {"sbExcluir", 69, "Excluir Declaração", Comando::Excluir, "edit-delete"},
        {"sbVerInco", 107, "Verificar Inconsistências das Declarações", Comando::VerInco, "checkbox"},
        {"sbGravar", 141, "Gravar Declaração", Comando::Gravar, "document-save"},
        {"sbRetif", 175, "Gravar Retificação da Declaração", Comando::Retif, "document-edit"},
        {"sbResp", 211, "Dados do Responsável pela Declaração Kova", Comando::Resp, "user-identity"},
        {"sbRelatorio", 248, "Imprimir Relatório", Comando::Imprimir, "document-print"},
        {"sbImpAnoAnterior", 286, "Importar Arquivo Ano-Base ", Comando::ImpAnoAnterior, nullptr},
        {"sbImpAnoAtual", 322, "Importar Arquivo Ano-Base ", Comando::ImpAnoAtual, nullptr},
        {"sbAnalisador", 358, "Analisador", Comando::Analisador, "system-search"},
        {"sbConsDisq", 396, "Consultar  Arquivo do Ano", Comando::ConsDisq, "document-preview"},
        {"sbTransmite", 432, "Transmitir Declaração", Comando::Transmitir, "document-send"},
        {"sbPesquisa", 467, "Pesquisa de Satisfação", Comando::Pesquisa, "face-smile"},
        {"spHelp", 505, "Ajuda do PLKOVA", Comando::AjudaConteudo, "help-contents"},
    };
    for (const Botao &b : botoes) {
        auto *bt = new QToolButton(painel);
        bt->setObjectName(QLatin1String(b.nome));
        bt->setAutoRaise(true);
        bt->setFocusPolicy(Qt::NoFocus);
        bt->setGeometry(b.x, 1, 34, 34);
        bt->setIconSize(QSize(24, 24));
        // A null icon name gives an empty QIcon, and the button keeps no text until showEvent sets
        // it.
        const QIcon icone = b.icone ? Icone(b.icone) : QIcon();
        // When the theme lacks the named icon, the first three characters of the hint stand in,
        // e.g. "Nov" for "Nova Declaração".
        if (!icone.isNull()) bt->setIcon(icone);
        else if (b.icone) bt->setText(QString::fromUtf8(b.dica).left(3));   // an icon missing from the system
        QFont f = bt->font();
        f.setBold(true);
        bt->setFont(f);
        // The command is captured by value, so each button runs its own command through the same
        // executa path as the menu.
        connect(bt, &QToolButton::clicked, this, [this, c = b.comando] { executa(c); });
        // Adds the button to the Entrada the menu already created. For Imprimir, which has no menu
        // item, this line creates the entry.
        Entrada &e = m_entradas[b.comando];
        e.botao = bt;
        e.dica = QString::fromUtf8(b.dica);
    }
}

// Must run after the constructor has installed the central widget with its QVBoxLayout. The area
// goes below the button panel with stretch 1, so it takes all remaining height.
void TfmPLKOVA::criaCentro()
{
    auto *area = new QWidget(centralWidget());
    area->setObjectName(QStringLiteral("pnCentro"));
    area->setAutoFillBackground(true);
    QPalette pal = area->palette();
    pal.setColor(QPalette::Window, kTeal);
    area->setPalette(pal);
    auto *layout = new QVBoxLayout(area);
    auto *logo = new QLabel(area);
    logo->setObjectName(QStringLiteral("imLogo"));
    logo->setPixmap(LogoPLKova(QSize(480, 200)));
    logo->setAlignment(Qt::AlignCenter);
    auto *sitio = new QLabel(area);
    sitio->setObjectName(QStringLiteral("lbSitio"));
    // The address is HTML-escaped before it goes into the rich-text link, both as href and as the
    // visible text.
    sitio->setText(QStringLiteral("<a href=\"%1\" style=\"color: silver; text-decoration: underline\">%1</a>")
                       .arg(EnderecoSitio().toHtmlEscaped()));
    sitio->setOpenExternalLinks(true);   // the system's default handler
    sitio->setAlignment(Qt::AlignCenter);
    // Equal stretches above and below centre the logo and the link vertically.
    layout->addStretch();
    layout->addWidget(logo);
    layout->addWidget(sitio);
    layout->addStretch();
    // The cast relies on the QVBoxLayout the constructor gave the central widget.
    static_cast<QVBoxLayout *>(centralWidget()->layout())->addWidget(area, 1);
}

// An empty function removes the command, making it unavailable again. Every change re-runs
// atualizaEstado, so items and buttons follow at once.
void TfmPLKOVA::defineAcao(Comando comando, std::function<void()> acao)
{
    if (acao) m_acoes[comando] = std::move(acao);
    else m_acoes.remove(comando);
    atualizaEstado();
}

void TfmPLKOVA::executa(Comando comando)
{
    // value() returns a copy, so the handler called below is unaffected if it replaces its own
    // entry through defineAcao.
    const auto acao = m_acoes.value(comando);
    if (!acao) return;
    {
        // For a command with only a button, such as Imprimir, item is null and the submenu
        // fallback below is skipped.
        const QAction *item = m_entradas.value(comando).item;
        int contexto = ContextoAjuda(item);
        // An item with no topic of its own in a submenu ("Imprimir..." ›
        // "Declaração") has the submenu's.
        if (const auto *menu = item ? qobject_cast<const QMenu *>(item->parent()) : nullptr; !contexto && menu)
            contexto = ContextoAjuda(menu->menuAction());
        // ComandoEmCurso lives only for this block, so the help context covers the handler's modal
        // windows and ends before the refresh below.
        const ComandoEmCurso emCurso(contexto);
        acao();
    }
    if (m_entradas.value(comando).atualizaDepois) ControlaBotoes();
    // The keys come back here when the command's windows have closed (a wizard
    // opened from a window that hid itself would otherwise leave no window active).
    if (comando != Comando::AjudaConteudo && comando != Comando::ComoFazer && comando != Comando::Sair && isVisible()
        && !QApplication::activeModalWidget() && QApplication::activeWindow() != this) {
        raise();
        activateWindow();
    }
}

void TfmPLKOVA::ControlaBotoes()
{
    // Records whether the session database holds declarations of AnoBaseAtual; changeEvent wraps
    // this call in a catch for std::exception.
    m_haDeclaracoes = HaDeclaracoes(sessao(), AnoBaseAtual);
    atualizaEstado();
}

// Example: Gravar with a handler while m_haDeclaracoes is false gives existe true, ativo false and
// an empty aviso, so it is disabled with just its plain hint. A command without a handler is
// disabled, and kIndisponivel is added to its hint.
void TfmPLKOVA::atualizaEstado()
{
    for (auto it = m_entradas.begin(); it != m_entradas.end(); ++it) {
        const Entrada &e = it.value();
        const bool existe = m_acoes.contains(it.key());
        const bool ativo = existe && (!e.dependeDados || m_haDeclaracoes);
        const QString aviso = existe ? QString() : kIndisponivel;
        auto junta = [](const QString &a, const QString &b) {
            // Joins two hints with a newline, dropping whichever is empty, so no blank line
            // appears.
            return a.isEmpty() ? b : b.isEmpty() ? a : a + QLatin1Char('\n') + b;
        };
        if (e.item) {
            e.item->setEnabled(ativo);
            e.item->setToolTip(junta(e.dicaItem, aviso));
        }
        if (e.botao) {
            e.botao->setEnabled(ativo);
            e.botao->setToolTip(junta(e.dica, aviso));
        }
    }
}

void TfmPLKOVA::showEvent(QShowEvent *e)
{
    // Set on every show, before the title and the year captions are built.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    setWindowTitle(QStringLiteral("PLKova") + anoAtual() + QStringLiteral(" - Gerador de Declaração Kova [Versão: ")
                   + VersaoPrograma() + QStringLiteral("] "));
    // Refreshes m_haDeclaracoes, but its atualizaEstado still uses the import hints from before
    // this show.
    ControlaBotoes();
    // criaMenu and criaBotoes have given both entries a menu item and a button by now, so the
    // pointers are used directly.
    Entrada &anterior = m_entradas[Comando::ImpAnoAnterior];
    Entrada &atual = m_entradas[Comando::ImpAnoAtual];
    anterior.botao->setText(legendaAno(anoAnterior()));
    atual.botao->setText(legendaAno(anoAtual()));
    // The hints are rebuilt from scratch with the year, replacing the text set in criaBotoes.
    anterior.dica = QStringLiteral("Importar Arquivo Ano-Base ") + anoAnterior();
    atual.dica = QStringLiteral("Importar Arquivo Ano-Base ") + anoAtual();
    anterior.item->setText(QStringLiteral("Ano Anterior  ") + anoAnterior());
    atual.item->setText(QStringLiteral("Ano Atual       ") + anoAtual());
    // This second refresh carries the new import hints into the tooltips.
    atualizaEstado();
    QMainWindow::showEvent(e);
    // Ask for the focus at once: the first activation shows the tips.
    QTimer::singleShot(0, this, [this] { activateWindow(); });
}

// Acts only when this window becomes active; every other change only reaches the base class.
void TfmPLKOVA::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    if (m_primeiraAtivacao) {
        // The flag is cleared before the deferred call, so another activation while the tips are
        // open does not queue them twice.
        m_primeiraAtivacao = false;
        // Out of the activation itself: the tips window runs its own loop.
        QTimer::singleShot(0, this, &TfmPLKOVA::primeiraAtivacao);
        return;
    }
    // Back to this window: another program (kova, another desk) may have
    // stored or deleted declarations meanwhile.
    try {
        // Re-read on every return to the window, so data-dependent commands follow declarations
        // written elsewhere meanwhile.
        ControlaBotoes();
    } catch (const std::exception &) {
        // The database cannot be read now: the commands keep their state, and
        // the command that needs it tells why.
    }
    // Files that waited while a modal window was open get another try once this window is active
    // again.
    if (!m_pendentes.isEmpty()) QTimer::singleShot(0, this, &TfmPLKOVA::abrePendentes);
}

void TfmPLKOVA::abreArquivos(const QStringList &arquivos)
{
    // Appends instead of replacing, so files from several calls are all kept in order; the opening
    // itself is left to the event loop.
    m_pendentes << arquivos;
    if (!m_pendentes.isEmpty()) QTimer::singleShot(0, this, &TfmPLKOVA::abrePendentes);
}

void TfmPLKOVA::abrePendentes()
{
    // One at a time, and never over a window the user is working in: then
    // the files wait, looked at again every half second until it closes.
    if (m_abrindo) return;
    // Guards against re-entry: AbreAnalisador can run a modal loop during which an activation or
    // the timer calls abrePendentes again.
    m_abrindo = true;
    // Stops as soon as a modal window is up. After each analyser run, the database is re-read
    // before the next file.
    while (!m_pendentes.isEmpty() && !QApplication::activeModalWidget()) {
        AbreAnalisador(this, m_pendentes.takeFirst());
        ControlaBotoes();
    }
    m_abrindo = false;
    if (m_pendentes.isEmpty()) return;
    // The timer is made once and reused; start() restarts it, so repeated calls never stack
    // timers.
    if (!m_esperaPendentes) {
        m_esperaPendentes = new QTimer(this);
        m_esperaPendentes->setSingleShot(true);
        connect(m_esperaPendentes, &QTimer::timeout, this, &TfmPLKOVA::abrePendentes);
    }
    m_esperaPendentes->start(500);
}

void TfmPLKOVA::primeiraAtivacao()
{
    // The tips appear only while the responsible person's InDicas is unset; exec blocks until the
    // window is closed.
    if (!InDicas(sessao())) janelaDicas()->exec();
    // Takes the focus back after the tips window closes.
    activateWindow();
}

TfmInicioRegras *TfmPLKOVA::janelaDicas()
{
    JanelasPermanentes &j = janelas();
    // Built once, parented to this window and kept in JanelasPermanentes, so later openings reuse
    // the same window and its check box.
    if (!j.fmInicioRegras) j.fmInicioRegras = new TfmInicioRegras(this);
    return j.fmInicioRegras;
}

void TfmPLKOVA::mostraSobre()
{
    TfmSobre sobre(this);
    sobre.exec();
}

void TfmPLKOVA::closeEvent(QCloseEvent *e)
{
    // A close asked from outside while a window of ours is open closes that window first.
    for (int i = 0; i < 20; ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == this) break;
        modal->close();
    }
    QMainWindow::closeEvent(e);
}

void TfmPLKOVA::trazParaFrente()
{
    // Restores a minimised window first; raising alone would leave it minimised.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

}  // namespace kova
