#pragma once
// The main window: menu bar and tool buttons from which every function opens
// as a modal window, and the facts about the running program.

#include "shell/ugPrincipal.h"

#include <QMainWindow>
#include <QMap>
#include <functional>

class QAction;
class QLabel;
class QToolButton;

namespace kova {

class FiltroAjuda;

class TfmPLKOVA : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int AnoBaseAtual = kova::AnoBaseAtual;
    static QString VersaoPrograma();
    // Address of the declaration's web site, shown by the main window and the about box.
    static QString EnderecoSitio();

    enum class Comando {
        Nova, Abrir, Excluir, VerInco, Resp, Gravar, Retif, Transmitir,
        Imprimir, ImprimirDeclaracao, ImprimirProtocolo, ImpAnoAnterior, ImpAnoAtual,
        Analisador, ConsDisq, Backup, Restore, Indexar, Pesquisa,
        AjudaConteudo, InformacoesUteis, ComoFazer, VisualizarCartela, EmitirCartela, Sobre, Sair,
        ConfiguraBanco,
    };

    explicit TfmPLKOVA(QWidget *parent = nullptr);
    ~TfmPLKOVA() override;

    // The facts of this run (base year, version, system code, transmission
    // paths, last file written).
    FatosPrograma &fatos() { return fatosPrograma(); }

    // Gives a command its handler; a command without one stays disabled and
    // says so in its hint.
    void defineAcao(Comando comando, std::function<void()> acao);
    bool disponivel(Comando comando) const { return m_acoes.contains(comando); }
    // Runs a command as its menu item and tool button do.
    void executa(Comando comando);

    // Enables the commands that need a stored declaration of the base year
    // (or of the year after) when BD8Emp holds one.
    void ControlaBotoes();
    bool haDeclaracoes() const { return m_haDeclaracoes; }

    // Brings the window forward (asked by a second start of the program).
    void trazParaFrente();
    // Opens each declaration file in the analyser, one after the other, as
    // soon as no other window of the program is open (a file handed over
    // while the user works in one waits until it closes).
    void abreArquivos(const QStringList &arquivos);

protected:
    void showEvent(QShowEvent *e) override;
    void changeEvent(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    struct Entrada {
        QAction *item = nullptr;        // menu item
        QToolButton *botao = nullptr;   // tool button
        QString dica;                   // the button's hint
        QString dicaItem;               // the menu item's hint
        bool dependeDados = false;      // enabled only with a stored declaration
        bool atualizaDepois = false;    // the buttons are refreshed after it runs
    };

    void criaMenu();
    void criaBotoes(QWidget *painel);
    void criaCentro();
    // A menu item (or an item of the menu bar itself) that runs `comando`.
    QAction *item(QWidget *menu, const QString &titulo, int contexto, Comando comando);
    void atualizaEstado();
    void primeiraAtivacao();
    void abrePendentes();
    class TfmInicioRegras *janelaDicas();
    void mostraSobre();

    QMap<Comando, Entrada> m_entradas;
    QMap<Comando, std::function<void()>> m_acoes;
    FiltroAjuda *m_filtroAjuda = nullptr;
    bool m_haDeclaracoes = false;
    bool m_primeiraAtivacao = true;
    QStringList m_pendentes;   // files handed over, waiting for the analyser
    bool m_abrindo = false;
    class QTimer *m_esperaPendentes = nullptr;
};

}  // namespace kova
