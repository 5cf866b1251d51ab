#include "Inicio.h"

#include "InterlocutorJanelas.h"
#include "JanelasPermanentes.h"
#include "reports/SaidaRelatorioJanelas.h"
#include "data/BancoDados.h"
#include "data/FalhaAmbiente.h"
#include "data/Instalacao.h"
#include "data/UdmPLKova.h"
#include "data/udmEntradaDados.h"
#include "help/JanelaAjuda.h"
#include "import/Assistentes.h"
#include "output/ugGravaDecl00.h"
#include "platform/Instalados.h"
#include "platform/Interlocutor.h"
#include "platform/Progresso.h"
#include "shell/Ugvertab.h"
#include "shell/ugExcecao.h"
#include "ufmPLKOVA.h"
#include "ufmSplash.h"
#include "utilities/ufmConfiguraBanco.h"
#include "utilities/ugResgate.h"
#include "ugMultInst.h"

#include <QComboBox>
#include <QIcon>
#include <QMessageBox>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <memory>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace kova {

namespace {

int gParSinal[2] = {-1, -1};

void aoSinal(int)
{
    const char c = 1;
    if (::write(gParSinal[0], &c, 1) < 0) {
        // Nothing to do inside a signal handler: the program then ends at the next signal's default.
    }
}

// SIGTERM and SIGINT (the session ending, `kill`, Ctrl-C in a terminal) end
// the program as closing its main window does: the event loop returns 0 and
// everything is torn down in order. The signal only writes to a socket; the
// event loop reads it.
class EncerramentoPorSinal {
public:
    EncerramentoPorSinal()
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gParSinal) != 0) return;
        m_notificador = std::make_unique<QSocketNotifier>(gParSinal[1], QSocketNotifier::Read);
        QObject::connect(m_notificador.get(), &QSocketNotifier::activated, [this] {
            char c;
            if (::read(gParSinal[1], &c, 1) > 0) m_recebido = true;
            QCoreApplication::exit(0);
        });
        struct sigaction sa {};
        sa.sa_handler = aoSinal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        for (int s : {SIGTERM, SIGINT}) ::sigaction(s, &sa, nullptr);
    }
    ~EncerramentoPorSinal()
    {
        for (int s : {SIGTERM, SIGINT}) std::signal(s, SIG_DFL);
        m_notificador.reset();
        for (int &fd : gParSinal) {
            if (fd >= 0) ::close(fd);
            fd = -1;
        }
    }
    EncerramentoPorSinal(const EncerramentoPorSinal &) = delete;
    EncerramentoPorSinal &operator=(const EncerramentoPorSinal &) = delete;
    // A signal already read while the start-up let events through (before the event loop ran).
    bool recebido() const { return m_recebido; }

private:
    std::unique_ptr<QSocketNotifier> m_notificador;
    bool m_recebido = false;
};

}  // namespace

AplicacaoKova::AplicacaoKova(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("PLKova"));
    setOrganizationName(QStringLiteral("PLKova"));
    setApplicationVersion(QStringLiteral(KOVA_VERSAO));
    // Ties the windows to the desktop entry (Wayland's app id; docks and task
    // bars find the entry's name and icon), and gives them the program's icon.
    setDesktopFileName(QStringLiteral("br.com.plkova.PLKova"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("plkova"), QIcon(QStringLiteral(":/icones/plkova.svg"))));
}

bool AplicacaoKova::notify(QObject *receptor, QEvent *evento)
{
    try {
        return QApplication::notify(receptor, evento);
    } catch (...) {
        const auto *combo = qobject_cast<QComboBox *>(focusWidget());
        TrataExcecao(std::current_exception(), combo && combo->property("listaPesquisa").toBool());
    }
    return false;
}

int ExecutaPLKova(int argc, char **argv)
{
    AplicacaoKova app(argc, argv);
    EncerramentoPorSinal encerramento;
    CarregaTraducoesQt(app);
    instalaInterlocutorPadrao();
    instalaSaidaRelatorios();
    // A program folder that cannot serve (a name that is no valid text, no
    // home folder, a folder protected against writing) is told before anything is written.
    try {
        ConferePastaPrograma();
    } catch (...) {
        mostraCaixa({Icone::Erro, QStringLiteral("Erro"), TextoExcecao(std::current_exception()), BotaoOk, BotaoOk, {}, false});
        return 6;
    }
    // The help book opens in our viewer, from a copy in the data folder (the viewer writes to it).
    AjudaJanelas ajudaJanelas(ColecaoAjudaInstalada(), PastaPrograma() + QStringLiteral("/ajuda"));
    defineAjuda(&ajudaJanelas);
    struct SemAjuda { ~SemAjuda() { defineAjuda(nullptr); } } semAjuda;

    // Declaration files named on the command line (opened from a file manager) go to the analyser.
    QStringList arquivos;
    for (const QString &a : app.arguments().mid(1))
        if (QFileInfo(a).isFile()) arquivos << QFileInfo(a).absoluteFilePath();

    // 1. Early guard: a running copy is asked to come forward (and to open the
    // files) and this one ends silently.
    GuardaInicial guardaInicial;
    if (guardaInicial.outraCopiaAtiva(arquivos)) return 0;

    // 2. Main guard.
    GuardaPrincipal guardaPrincipal(PastaPrograma());
    if (!guardaPrincipal.adquire()) {
        mostraCaixa({Icone::Erro, QStringLiteral("Aviso"), QStringLiteral("Este programa já está sendo executado."),
                     BotaoOk, BotaoOk, {}, false});
        return 0;
    }

    // 3. Splash.
    auto splash = std::make_unique<TfmSplash>();
    splash->show();
    splash->repaint();
    app.processEvents();

    std::unique_ptr<TdmPLKova> dmPLKova;
    std::unique_ptr<TfmPLKOVA> fmPLKOVA;
    std::unique_ptr<TdmEntradaDados> dmEntradaDados;
    try {
        // 4-5. First start installs the data folder; then the required tables.
        InstalaSeNecessario();
        // A damaged database is told at once, and its readable rows can be saved before anything opens it.
        if (const QString problema = ProblemaIntegridade(ArquivoBanco()); !problema.isEmpty()) {
            if (confirma(TextoBancoDanificado(problema) + QStringLiteral("\n\nResgatar agora os dados legíveis?"))) {
                splash->hide();
                const ResultadoResgate r = ResgataBanco(ArquivoBanco(), semProgresso());
                informa(TextoResultadoResgate(r));
            }
        }
        if (!VerificaTabelas(ArquivoBanco())) {
            avisa(QStringLiteral("Faltam arquivos para execução do sistema. Instale novamente o PLKOVA."));
            return 0;
        }
        // 6. Long-lived modules and windows, in order.
        dmPLKova = std::make_unique<TdmPLKova>();
        fmPLKOVA = std::make_unique<TfmPLKOVA>();
        dmEntradaDados = std::make_unique<TdmEntradaDados>(dmPLKova->dbKova());
        // Windows kept for the whole run, owned by the main window.
        JanelasPermanentes &j = janelas();
        j.fmInicioRegras = new TfmInicioRegras(fmPLKOVA.get());
        j.fmTb8Cnae = new TfmTb8Cnae(fmPLKOVA.get());
        j.frmT8Munic = new TfrmT8Munic(fmPLKOVA.get());
        j.fmTb8CBO = new TfmTb8CBO(fmPLKOVA.get());
        j.fmTb8Raca = new TfmTb8Raca(fmPLKOVA.get());
        // (link browser, establishment browser, hint window for declarations without employees)
        j.fmTb8Afast = new TfmTb8Afast(fmPLKOVA.get());
        // (report data module, transmission window)
        j.fmTb8Deficiente = new TfmTb8Deficiente(fmPLKOVA.get());
    } catch (...) {
        const std::exception_ptr e = std::current_exception();
        if (const CausaAmbiente causa = CausaAmbienteDe(e);
            causa == CausaAmbiente::ServidorInacessivel || causa == CausaAmbiente::BancoNaoPreparado) {
            // Without the office's server (or its schema) nothing can be shown: after the
            // message the settings are offered at once, so the next start finds it.
            splash.reset();
            mostraCaixa({Icone::Erro, QStringLiteral("Erro"), TextoExcecao(e), BotaoOk, BotaoOk, {}, BipeExcecao(e)});
            TfmConfiguraBanco configuracao;
            configuracao.exec();
            return 1;
        }
        TrataExcecao(e);
        return 1;
    }
    guardaInicial.escuta([w = fmPLKOVA.get()](const QStringList &recebidos) {
        w->trazParaFrente();
        w->abreArquivos(recebidos);
    });
    splash.reset();
    fmPLKOVA->showMaximized();
    // What the last run left unfinished is told once the window is up.
    if (const QString incompleta = AvisoGravacaoIncompleta(); !incompleta.isEmpty())
        QTimer::singleShot(0, fmPLKOVA.get(), [incompleta] { avisa(incompleta); });

    if (encerramento.recebido()) QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });

    fmPLKOVA->abreArquivos(arquivos);

    const int codigo = app.exec();
    fmPLKOVA.reset();
    dmEntradaDados.reset();
    dmPLKova.reset();
    return codigo;
}

}  // namespace kova
