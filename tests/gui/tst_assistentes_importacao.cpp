// The import, analyser and verification wizards walked as a user would: the
// missing file, the file dialog, a structure error and its report, the
// selection and the import with its report, Cancel during the analysis, the
// analyser's warnings (written again to drive C:) and errors (corrected
// through the import), and the verification of a stored year.
#include "Apoio.h"
#include "ArquivoTeste.h"
#include "DeclaracaoLimpa.h"
#include "DeclaracaoTeste.h"
#include "DesenhoRelatorio.h"
#include "TdmRaveRelatorios.h"
#include "data/BancoDados.h"
#include "data/ResultadosEstacao.h"
#include "data/TabelasTrabalho.h"
#include "import/EscolhaImportacao.h"
#include "import/PecasAssistentes.h"
#include "import/ufmAnalis00.h"
#include "import/ufmAnalis01.h"
#include "import/ufmImport00.h"
#include "import/ufmImport02.h"
#include "import/ufmVerInco00.h"
#include "import/ufmVerInco01.h"
#include "import/ufmVerInco02.h"
#include "platform/Servicos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace kova;

namespace {

// Bumped after each test: a wait left over from a failed walk ends with its test.
int gGeracao = 0;

// Runs `acao` on the modal window on top once it is shown and is not `anterior`;
// after 20 s without one every window is closed, so a failing walk ends.
void quandoAberta(std::function<void(QWidget *)> acao, const QWidget *anterior = nullptr,
                  QDeadlineTimer prazo = QDeadlineTimer(20000), int geracao = gGeracao)
{
    // Polls every 5 ms instead of blocking, because the caller goes on to click a button whose
    // modal window runs its own exec loop; the timer fires inside that nested loop. Each retry
    // queues one new shot, so a wait holds at most one pending timer.
    QTimer::singleShot(5, [acao, anterior, prazo, geracao] {
        // cleanup() bumps gGeracao after every test, so a wait queued by a walk that failed
        // earlier returns here without touching the next test's windows.
        if (geracao != gGeracao) return;
        QWidget *w = QApplication::activeModalWidget();
        // Skipping `anterior` lets a wait queued from inside one page fire only on the window
        // opened after it. The visibility check means `acao` only ever gets a window that is
        // actually shown.
        if (w && w != anterior && w->isVisible()) return acao(w);
        // Closing the modal windows from the top down ends each one's exec, so the nested loops
        // unwind and the test's own exec returns. Its comparisons then fail instead of the run
        // hanging.
        if (prazo.hasExpired()) {
            qWarning("janela esperada não abriu");
            while (QWidget *m = QApplication::activeModalWidget()) m->close();
            return;
        }
        // The same deadline and generation are passed on, so the 20 s counts from the first call
        // and not from each retry.
        quandoAberta(acao, anterior, prazo, geracao);
    });
}

// Searches all descendants of `w` by object name, e.g. "bbCancelar" on a closing page, and returns
// nullptr when no button has that name.
QPushButton *botao(QWidget *w, const char *nome) { return w->findChild<QPushButton *>(QLatin1String(nome)); }

// Registers itself as the report output for as long as it lives, so reports the wizards would
// preview or print end up as plain text in `texto`. The destructor unregisters it before the
// object goes away.
class SaidaTeste final : public SaidaRelatorio {
public:
    SaidaTeste() { defineSaidaRelatorio(this); }
    ~SaidaTeste() override { defineSaidaRelatorio(nullptr); }
    // Preview and print are handled alike; the preview flag is ignored.
    void visualiza(relatorio::Fonte &d, bool) override { guarda(d); }
    bool imprime(relatorio::Fonte &d) override
    {
        guarda(d);
        // Printing always reports success, so the code under test goes on as after a real print.
        return true;
    }
    // Holds only the last report handed over, since guarda() clears it before writing.
    QString texto;

private:
    void guarda(relatorio::Fonte &d)
    {
        // Lines within a page are joined with '\n', and pages are appended one after another with
        // no separator between them.
        texto.clear();
        for (const QStringList &p : relatorio::TextosPorPagina(d)) texto += p.join(QLatin1Char('\n'));
    }
};

// Registers a printer list with the single entry "PDF" for its lifetime; the tests that view
// reports create it next to SaidaTeste.
class UmaImpressora final : public Impressoras {
public:
    UmaImpressora() { defineImpressoras(this); }
    ~UmaImpressora() override { defineImpressoras(nullptr); }
    QStringList lista() const override { return {QStringLiteral("PDF")}; }
};

// Reads the single value of `sql` on the current session as an int; QVariant::toInt gives 0 when
// the value is not a number.
int conta(const QString &sql) { return valorUnico(sessao(), sql).toInt(); }

// Extra statement applied to the clean declaration file; the analyser walk expects it to yield
// warnings only (panel PDist shown, Gravar enabled).
const QString kAvisos = QStringLiteral("UPDATE BD8Vinc SET VaMarcoEmpregado = '000015000'");
// Extra statement limited to the establishment with prefix '01'; the analyser walk expects it to
// yield errors (panel PInco shown, Gravar disabled).
const QString kErros = QStringLiteral("UPDATE BD8Emp SET NuVinculoPatMaior5 = '000010' WHERE NuPrefixoEstabelecimento = '01'");

}  // namespace

class TstAssistentesImportacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this after each test function, passed or failed, which retires the waits that
    // test left queued.
    void cleanup() { ++gGeracao; }
    void arquivoInexistenteEDialogo();
    void erroDeEstrutura();
    void selecaoEImportacao();
    void cancelarDuranteAAnalise();
    void analisadorAvisos();
    void analisadorErrosCorrigidos();
    void verificacaoLimpa();
    void verificacaoCei();
};

void TstAssistentesImportacao::arquivoInexistenteEDialogo()
{
    teste::ProgramaTeste prog;
    teste::InterlocutorRoteiro roteiro;
    EstadoAssistente e;
    TfmImport00 p(e, TextoAnoImportacao(false, 2007));
    QCOMPARE(p.windowTitle(),
             QStringLiteral("Assistente para Importação de Estabelecimentos (Declaração Ano-Base Atual - Ano 2007)"));
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    // The name points into the test folder at a file that is never written, so Avançar must refuse
    // it.
    p.escolha()->arquivo()->setText(prog.pasta() + QStringLiteral("/Kova2007_nada.dec"));
    p.botaoAvancar()->click();
    // The message is a single box whose two lines are separated by '\r'.
    QCOMPARE(roteiro.textos(),
             QStringList{QStringLiteral("O arquivo especificado não existe.\rVerifique o caminho e o nome do arquivo.")});
    QCOMPARE(roteiro.caixas.first().titulo, QStringLiteral("Atenção"));
    // The focus goes back to the file edit, or to no widget at all when the application window is
    // not active.
    QVERIFY(p.escolha()->arquivo()->hasFocus() || QApplication::focusWidget() == nullptr);

    // "&Localizar": the dialog with the import's filters; the chosen file goes into the edit.
    const QString arquivo = prog.pasta() + QStringLiteral("/Kova2007_x.dec");
    teste::gravaArquivo(arquivo, "x");
    QStringList filtros;
    // The page is shown with show(), not exec(), so it is passed as `anterior` to make the wait
    // fire only on the file dialog. Any other window is closed so the click returns.
    quandoAberta([&](QWidget *w) {
        auto *d = qobject_cast<QFileDialog *>(w);
        if (!d) { w->close(); return; }
        filtros = d->nameFilters();
        d->selectFile(arquivo);
        // accept() is invoked through the meta-object after selectFile(), so the dialog ends as if
        // the user had confirmed that file.
        QMetaObject::invokeMethod(d, "accept");
    }, &p);
    p.escolha()->localizar()->click();
    // The dialog's filters must be exactly kFiltrosImportacao split on ";;".
    QCOMPARE(filtros, kFiltrosImportacao.split(QStringLiteral(";;")));
    QCOMPARE(QDir::fromNativeSeparators(p.escolha()->caminho()), arquivo);
    QVERIFY(p.botaoAvancar()->isEnabled());
    // The first filter also shows a payroll program's files, whatever their names.
    const QString primeiro = filtros.first();
    // Takes the text after the first '(' and drops the last character, then splits on spaces. For
    // a filter "X (*.dec *.txt)" that gives "*.dec *.txt)", then "*.dec *.txt", then {"*.dec",
    // "*.txt"}.
    const QStringList padroes =
        primeiro.mid(primeiro.indexOf(u'(') + 1).chopped(1).split(u' ', Qt::SkipEmptyParts);
    // QDir::match checks each name against every pattern; QVERIFY2 names the file that matched
    // none.
    for (const char *nome : {"Kova2007_x.dec", "FOLHA2007.TXT", "folha.txt", "empresa.dec"})
        QVERIFY2(QDir::match(padroes, QLatin1String(nome)), nome);

    // The next dialog (of the import or of the analyser) opens in the folder of the file chosen.
    QString pasta;
    // This wait only records the folder the dialog opens in, then closes whatever opened.
    quandoAberta([&](QWidget *w) {
        if (auto *d = qobject_cast<QFileDialog *>(w)) pasta = d->directory().absolutePath();
        w->close();
    }, &p);
    p.escolha()->localizar()->click();
    QCOMPARE(pasta, QDir(prog.pasta()).absolutePath());
    // EscolhaArquivo::pastaInicial() keeps the folder of the last file chosen, which is why the
    // second dialog opened there.
    QCOMPARE(EscolhaArquivo::pastaInicial(), QFileInfo(arquivo).absolutePath());
}

void TstAssistentesImportacao::erroDeEstrutura()
{
    teste::ProgramaTeste prog;
    teste::InterlocutorRoteiro roteiro;
    SaidaTeste saida;
    UmaImpressora impressora;
    // The clean declaration is written to a file in the test folder, and then CR LF is written at
    // byte 652 (552 + 100), so the import meets a structure error.
    const QString arquivo = teste::arquivoDeclaracaoLimpa(prog.db(), 2, prog.pasta());
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.seek(552 + 100);
    f.write("\r\n");
    f.close();
    {
        EstadoAssistente e;
        TfmImport00 p(e, TextoAnoImportacao(false, 2007));
        p.escolha()->arquivo()->setText(arquivo);
        QString titulo;
        // The outer wait fires on the page's own exec. It queues the wait for the errors window
        // before clicking Avançar, because that click blocks until the errors window closes.
        quandoAberta([&](QWidget *w) {
            quandoAberta([&](QWidget *erros) {
                titulo = erros->windowTitle() + QLatin1Char('|') + erros->objectName();
                // Visualizar hands the error report to SaidaTeste; Cancelar, labelled "&Fechar",
                // then closes the window.
                botao(erros, "bbVisualizar")->click();
                botao(erros, "bbCancelar")->click();   // "&Fechar"
            }, w);
            p.botaoAvancar()->click();
        });
        p.exec();
        // The errors window reuses the first page's title and is told apart by its object name
        // fmImport01.
        QCOMPARE(titulo, p.windowTitle() + QStringLiteral("|fmImport01"));
        // Closing the errors window marks the whole wizard as cancelled.
        QVERIFY(e.cancelado);
        QVERIFY2(saida.texto.contains(QStringLiteral("Erro 1923")), qPrintable(saida.texto));
        // The work table Te8stru still exists while the first page is alive.
        QVERIFY(existeTabela(sessao(), QStringLiteral("Te8stru")));
    }
    // The first page's close drops the work tables.
    QVERIFY(!existeTabela(sessao(), QStringLiteral("Te8stru")));
    // No message box was asked for during the whole walk.
    QVERIFY(roteiro.caixas.isEmpty());
}

void TstAssistentesImportacao::selecaoEImportacao()
{
    teste::ProgramaTeste prog;
    teste::InterlocutorRoteiro roteiro;
    SaidaTeste saida;
    UmaImpressora impressora;
    const QString arquivo = teste::arquivoDeclaracaoLimpa(prog.db(), 3, prog.pasta());
    {
        EstadoAssistente e;
        TfmImport00 p(e, TextoAnoImportacao(false, 2007));
        p.escolha()->arquivo()->setText(arquivo);
        QStringList linhas;
        QString status;
        int marcadas = -1;
        bool focoNaLista = false;
        quandoAberta([&](QWidget *w) {
            quandoAberta([&](QWidget *w2) {
                auto *sel = qobject_cast<TfmImport02 *>(w2);
                if (!sel) { w2->close(); return; }
                // Read before any click, so it shows where the selection page put the focus when
                // it opened.
                focoNaLista = sel->focusWidget() == sel->empresas()->lista();   // Space ticks at once
                for (int i = 0; i < sel->empresas()->lista()->count(); ++i) linhas << sel->empresas()->lista()->item(i)->text();
                status = sel->status()->text();
                sel->botaoAvancar()->click();   // nothing ticked: 1301
                sel->todos()->click();
                marcadas = sel->empresas()->quantidadeMarcada();
                // Queued before Avançar, whose import runs and opens the closing page modally.
                // There, Visualizar captures the import report and Cancelar ends the walk.
                quandoAberta([&](QWidget *fim) {
                    botao(fim, "bbVisualizar")->click();
                    botao(fim, "bbCancelar")->click();
                }, sel);
                sel->botaoAvancar()->click();
            }, w);
            p.botaoAvancar()->click();
        });
        p.exec();
        QCOMPARE(status, QStringLiteral("Informações referentes ao ano 2007"));
        QCOMPARE(linhas.size(), 2);
        // Each row holds the formatted CNPJ, the prefix and the name, and ends with a six-digit
        // count, here 000003.
        QVERIFY2(linhas.first().startsWith(QStringLiteral("11.222.333/0001-81  01  EMPRESA MODELO LTDA")), qPrintable(linhas.first()));
        QVERIFY(linhas.first().endsWith(QStringLiteral("  000003")));
        QCOMPARE(roteiro.codigos(), QStringList{QStringLiteral("1301")});
        QCOMPARE(marcadas, 2);
        QVERIFY(focoNaLista);
        // After the import, 2007 holds 3 BD8Vinc rows under 2 BD8Emp rows.
        QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM BD8Vinc WHERE AnBase = '2007'")), 3);
        QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM BD8Emp WHERE AnBase = '2007'")), 2);
        // The import report: each establishment with its counts, and the totals.
        QVERIFY2(saida.texto.contains(QStringLiteral("Relatório da Importação de Estabelecimentos")), qPrintable(saida.texto));
        QVERIFY2(saida.texto.contains(QStringLiteral("2 estabelecimento(s)")), qPrintable(saida.texto));
    }
    // Both work tables of the import are gone once the first page is destroyed.
    QVERIFY(!existeTabela(sessao(), QStringLiteral("Te8emp")));
    QVERIFY(!existeTabela(sessao(), QStringLiteral("TE8Imp")));
}

void TstAssistentesImportacao::cancelarDuranteAAnalise()
{
    teste::ProgramaTeste prog;
    teste::InterlocutorRoteiro roteiro;
    roteiro.respostas = {BotaoSim};
    const QString arquivo = teste::arquivoDeclaracaoLimpa(prog.db(), 200, prog.pasta());
    EstadoAssistente e;
    TfmImport00 p(e, TextoAnoImportacao(false, 2007));
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    p.escolha()->arquivo()->setText(arquivo);
    // Cancel is pressed as soon as the analysis lets the window breathe.
    QTimer::singleShot(0, &p, [&p] { p.botaoCancelar()->click(); });
    p.botaoAvancar()->click();
    QCOMPARE(roteiro.textos(), QStringList{QStringLiteral("Deseja interromper?")});
    // After the interruption the wizard stays open on its first page, not cancelled. The file edit
    // is emptied and no Te8emp table remains.
    QVERIFY(p.isVisible());
    QVERIFY(!e.cancelado);
    QVERIFY(p.escolha()->isVisible());
    QVERIFY(p.escolha()->arquivo()->text().isEmpty());
    QVERIFY(!existeTabela(sessao(), QStringLiteral("Te8emp")));
}

void TstAssistentesImportacao::analisadorAvisos()
{
    teste::ProgramaTeste prog;
    teste::InterlocutorRoteiro roteiro;
    const QString arquivo = teste::arquivoDeclaracaoLimpa(prog.db(), 2, prog.pasta(), {kAvisos});
    EstadoAssistente e;
    TfmAnalis00 p(e);
    // Avançar stays disabled until a file name is entered.
    QVERIFY(!p.botaoAvancar()->isEnabled());
    p.escolha()->arquivo()->setText(arquivo);
    bool distVisivel = false, gravarAtivo = false;
    QStringList codigos;
    QString tituloFim;
    bool protocoloNoFim = false;
    quandoAberta([&](QWidget *w) {
        quandoAberta([&](QWidget *w2) {
            auto *r = qobject_cast<TfmAnalis01 *>(w2);
            if (!r) { w2->close(); return; }
            distVisivel = r->painel(QStringLiteral("PDist"))->isVisible() && !r->painel(QStringLiteral("PInco"))->isVisible();
            gravarAtivo = r->gravar()->isEnabled();
            // With no drive chosen, Gravar gives message 0600; the codes are read before the drive
            // is set.
            r->gravar()->click();   // no drive chosen: 0600
            codigos = roteiro.codigos();
            // The drive is chosen by its visible text in the combo box.
            r->drive()->setCurrentIndex(r->drive()->findText(QStringLiteral("Drive C:")));
            quandoAberta([&](QWidget *fim) {
                tituloFim = fim->windowTitle();
                // While the closing page is up, the protocol table and the published protocol file
                // both exist.
                protocoloNoFim = existeTabela(sessao(), QStringLiteral("te8ProID"))
                                 && QFile::exists(ArquivoResultado(Resultado::Protocolo));
                // Rejects modal windows from the top down, stopping at the first page or when none
                // is left. processEvents() lets each rejected dialog's exec return before
                // activeModalWidget() is read again.
                while (QWidget *m = QApplication::activeModalWidget()) {
                    if (m == &p) break;
                    static_cast<QDialog *>(m)->reject();
                    QApplication::processEvents();
                }
            }, r);
            r->gravar()->click();
        }, w);
        p.botaoAvancar()->click();
    });
    p.exec();
    QVERIFY(distVisivel);
    QVERIFY(gravarAtivo);
    QCOMPARE(codigos, QStringList{QStringLiteral("0600")});
    QCOMPARE(tituloFim, QStringLiteral("Assistente para Analisar um arquivo KOVA2007"));
    // Writing again put exactly one .dec file in the folder that stands for drive C.
    QCOMPARE(QDir(PastaUnidade(QStringLiteral("C"))).entryList({QStringLiteral("*.dec")}).size(), 1);
    // The protocol of the file written again is there on the closing page and gone with it,
    // the desk's published copy too: no later protocol report prints it.
    QVERIFY(protocoloNoFim);
    QVERIFY(!existeTabela(sessao(), QStringLiteral("te8ProID")));
    QVERIFY(!QFile::exists(ArquivoResultado(Resultado::Protocolo)));
}

void TstAssistentesImportacao::analisadorErrosCorrigidos()
{
    teste::ProgramaTeste prog;
    teste::InterlocutorRoteiro roteiro;
    const QString arquivo = teste::arquivoDeclaracaoLimpa(prog.db(), 2, prog.pasta(), {kErros});
    EstadoAssistente e;
    TfmAnalis00 p(e);
    p.escolha()->arquivo()->setText(arquivo);
    // Starts as true, so the later check proves that the results page disabled Gravar.
    bool incoVisivel = false, gravarAtivo = true;
    int marcadas = -1;
    quandoAberta([&](QWidget *w) {
        quandoAberta([&](QWidget *w2) {
            auto *r = qobject_cast<TfmAnalis01 *>(w2);
            if (!r) { w2->close(); return; }
            incoVisivel = r->painel(QStringLiteral("PInco"))->isVisible();
            gravarAtivo = r->gravar()->isEnabled();
            // Corrigir opens a rules window modally, so this wait is queued before
            // corrigir()->click(). Confirming there opens the import selection with every
            // establishment already ticked.
            quandoAberta([&](QWidget *regras) {
                quandoAberta([&](QWidget *w3) {
                    auto *sel = qobject_cast<TfmImport02 *>(w3);
                    if (!sel) { w3->close(); return; }
                    marcadas = sel->empresas()->quantidadeMarcada();
                    quandoAberta([&](QWidget *fim) { botao(fim, "bbCancelar")->click(); }, sel);
                    sel->botaoAvancar()->click();
                }, regras);
                botao(regras, "bbConfirma")->click();
            }, r);
            r->corrigir()->click();
            // Runs only after the correction chain has closed, and leaves the results page.
            r->botaoCancelar()->click();
        }, w);
        p.botaoAvancar()->click();
    });
    p.exec();
    QVERIFY(incoVisivel);
    QVERIFY(!gravarAtivo);
    QCOMPARE(marcadas, 2);
    // The correction imported the file's 2 establishments and 2 links for 2007.
    QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM BD8Emp WHERE AnBase = '2007'")), 2);
    QCOMPARE(conta(QStringLiteral("SELECT count(*) FROM BD8Vinc WHERE AnBase = '2007'")), 2);
}

void TstAssistentesImportacao::verificacaoLimpa()
{
    teste::ProgramaTeste prog;
    teste::InterlocutorRoteiro roteiro;
    {
        // An empty year: 1700 and no way forward.
        EstadoAssistente e;
        // With no declaration stored, showing the page gives message 1700 and leaves Avançar
        // disabled. The block destroys this page before the real walk.
        TfmVerInco00 vazio(e);
        vazio.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vazio));
        QCOMPARE(roteiro.codigos(), QStringList{QStringLiteral("1700")});
        QVERIFY(!vazio.botaoAvancar()->isEnabled());
    }
    // Clears the recorded boxes, so later codes come only from the walk below.
    roteiro.limpa();
    teste::gravaDeclaracaoLimpa(prog.db(), 2);
    EstadoAssistente e;
    TfmVerInco00 p(e);
    QString titulo;
    bool ok = false;
    QStringList codigos;
    quandoAberta([&](QWidget *w) {
        quandoAberta([&](QWidget *w2) {
            auto *sel = qobject_cast<TfmVerInco01 *>(w2);
            if (!sel) { w2->close(); return; }
            titulo = sel->windowTitle();
            // Avançar with nothing ticked gives message 1301 and keeps the page.
            sel->botaoAvancar()->click();   // nothing ticked
            codigos = roteiro.codigos();
            sel->todas()->setChecked(true);
            quandoAberta([&](QWidget *w3) {
                auto *fim = qobject_cast<TfmVerInco02 *>(w3);
                if (!fim) { w3->close(); return; }
                // The label inside panel POk must be visible and carry the no-errors text.
                QLabel *texto = fim->painel(QStringLiteral("POk"))->findChild<QLabel *>();
                ok = fim->painel(QStringLiteral("POk"))->isVisible() && texto
                     && texto->text() == QStringLiteral("As declarações selecionadas não apresentaram erros ou avisos.");
                fim->botaoCancelar()->click();   // "&Fechar"
            }, sel);
            sel->botaoAvancar()->click();
        }, w);
        p.botaoAvancar()->click();
    });
    p.exec();
    QCOMPARE(titulo, QStringLiteral("Assistente para Verificar Inconsistências das Declarações"));
    QCOMPARE(codigos, QStringList{QStringLiteral("1301")});
    QVERIFY(ok);
    // Leaving through the closing page's "&Fechar" marks the wizard as cancelled.
    QVERIFY(e.cancelado);
}

void TstAssistentesImportacao::verificacaoCei()
{
    teste::ProgramaTeste prog;
    teste::InterlocutorRoteiro roteiro;
    const QString cei = QStringLiteral("00123456789012");
    teste::insereEstabelecimento(prog.db(), teste::cnpj(QStringLiteral("112223330001")), QStringLiteral("01"), false);
    // The second establishment gets the CEI inscription, and its InInscrEstabelecimento is set to
    // '3' by the update below.
    teste::insereEstabelecimento(prog.db(), cei, QStringLiteral("01"), false);
    executa(prog.db(), QStringLiteral("UPDATE BD8Emp SET InInscrEstabelecimento = '3' WHERE CoCgcCeiEstabelecimento = ?"), {cei});
    EstadoAssistente e;
    TfmVerInco00 p(e);
    QList<EstabelecimentoEscolhido> escolhidos;
    QString linhaCei;
    quandoAberta([&](QWidget *w) {
        quandoAberta([&](QWidget *w2) {
            auto *sel = qobject_cast<TfmVerInco01 *>(w2);
            if (!sel) { w2->close(); return; }
            // Row 0 is the CEI establishment, as the startsWith check below confirms.
            linhaCei = sel->empresas()->lista()->item(0)->text();
            sel->empresas()->defineMarcada(0, true);
            // The closing page is closed directly once it opens.
            quandoAberta([&](QWidget *fim) { fim->close(); }, sel);
            sel->botaoAvancar()->click();
            // Read after Avançar returns, so it holds what the walk actually checked.
            escolhidos = sel->escolhidos();
        }, w);
        p.botaoAvancar()->click();
    });
    p.exec();
    // The 14-character "00123456789012" is listed as "12-345-67.890-1/2": the last twelve digits
    // grouped 2-3-2.3-1/1.
    QVERIFY2(linhaCei.startsWith(QStringLiteral("12-345-67.890-1/2")), qPrintable(linhaCei));
    QCOMPARE(escolhidos.size(), 1);
    QCOMPARE(escolhidos.first().inscricao, cei);
    QCOMPARE(escolhidos.first().prefixo, QStringLiteral("01"));
    // Only the CEI establishment was checked.
    for (const Ocorrencia &o : LeOcorrencias(sessao()))
        if (!o.inscricao.isEmpty()) QCOMPARE(o.inscricao, cei);
}

QTEST_MAIN(TstAssistentesImportacao)
#include "tst_assistentes_importacao.moc"
