// The desktop preview of a report: its title, its pages, and printing removed
// when there is no printer. The declaration report wizard: its pages in a
// chain, "Parcial" with two employees, "Total" with three establishments, and
// the messages that stop printing.
#include "Apoio.h"
#include "DeclaracaoLimpa.h"

#include "TdmRaveRelatorios.h"
#include "data/BancoDados.h"
#include "platform/Servicos.h"
#include "reports/AssistenteRelatorio.h"
#include "reports/SaidaRelatorioJanelas.h"
#include "reports/JanelaVisualizacao.h"
#include "reports/ufmRelatorio01.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace kova;

namespace {

class ImpressorasFixas final : public Impressoras {
public:
    // One named printer is listed. The wizard tests install it with defineImpressoras before using
    // the report pages.
    QStringList lista() const override { return {QStringLiteral("Laser")}; }
};

// Keeps the texts of every report previewed.
class SaidaGravada final : public SaidaRelatorio {
public:
    // One entry per visualiza or imprime call, each holding the document's texts. Every test
    // clears it first and then counts the entries.
    QList<QStringList> documentos;
    void visualiza(relatorio::Fonte &d, bool) override { documentos << d.documento().textos(); }
    bool imprime(relatorio::Fonte &d) override
    {
        documentos << d.documento().textos();
        return true;
    }
};

// Runs `acao` on the modal window on top once it is a window other than `anterior`.
void quandoAberta(std::function<void(QWidget *)> acao, const QWidget *anterior = nullptr)
{
    // Re-posts itself to the event loop until a visible modal window other than anterior is on
    // top, then runs acao once. There is no timeout: it keeps polling until such a window appears.
    QTimer::singleShot(0, [acao, anterior] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == anterior || !w->isVisible()) return quandoAberta(acao, anterior);
        acao(w);
    });
}

QPushButton *botao(QWidget *w, const char *nome) { return w->findChild<QPushButton *>(QLatin1String(nome)); }

// Ticks line `linha` of a check list as a user does (current line, Space).
void marca(ListaMarcavel *l, int linha)
{
    l->lista()->setCurrentRow(linha);
    QTest::keyClick(l->lista(), Qt::Key_Space);
}

int conta(const QStringList &textos, const QString &inicio)
{
    int n = 0;
    // Counts lines beginning with inicio; two "Empregado: " lines give 2.
    for (const QString &t : textos) n += t.startsWith(inicio);
    return n;
}

}  // namespace

class TstRelatorioJanelas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void visualizacao_data();
    void visualizacao();
    void cadeiaDoAssistente();
    void parcialDoisEmpregados();
    void totalTresEstabelecimentos();
    void cleanupTestCase();

private:
    // Created in initTestCase, so every test function shares one database with the three
    // establishments prepared there.
    std::unique_ptr<teste::ProgramaTeste> m_programa;
    // Lives for the whole test case, so parcialDoisEmpregados clears it before reading its
    // messages.
    teste::InterlocutorRoteiro m_roteiro;
    ImpressorasFixas m_impressoras;
    SaidaGravada m_saida;
};

void TstRelatorioJanelas::initTestCase()
{
    m_programa = std::make_unique<teste::ProgramaTeste>();
    QSqlDatabase db = m_programa->db();
    // Prefix 01 with three links, 02 without employees, and 03 with one link.
    teste::gravaDeclaracaoLimpa(db, 3);
    // Establishment 01 is copied through a temporary table and its prefix changed before it is
    // inserted back, so the copy stays distinct from the original row.
    executa(db, QStringLiteral("CREATE TEMP TABLE e AS SELECT * FROM BD8Emp WHERE NuPrefixoEstabelecimento = '01'"));
    executa(db, QStringLiteral("UPDATE e SET NuPrefixoEstabelecimento = '03', NoRazaoEstabelecimento = 'FILIAL TRES'"));
    executa(db, QStringLiteral("INSERT INTO BD8Emp SELECT * FROM e"));
    // One link is copied the same way and moved to prefix 03 as JOSE TERCEIRO, giving 03 exactly
    // one employee.
    executa(db, QStringLiteral("CREATE TEMP TABLE v AS SELECT * FROM BD8Vinc LIMIT 1"));
    executa(db, QStringLiteral("UPDATE v SET NuPrefixoEstabelecimento = '03', NoEmpregado = 'JOSE TERCEIRO'"));
    executa(db, QStringLiteral("INSERT INTO BD8Vinc SELECT * FROM v"));
}

void TstRelatorioJanelas::cleanupTestCase()
{
    // The global hooks are cleared before m_saida and m_impressoras, which they point to, are
    // destroyed.
    defineSaidaRelatorio(nullptr);
    defineImpressoras(nullptr);
    m_programa.reset();
}

void TstRelatorioJanelas::visualizacao_data()
{
    QTest::addColumn<bool>("podeImprimir");
    QTest::newRow("com impressora") << true;
    QTest::newRow("sem impressora") << false;
}

void TstRelatorioJanelas::visualizacao()
{
    QFETCH(bool, podeImprimir);
    // Installs the desktop output that opens a preview window, for both data rows.
    instalaSaidaRelatorios();
    relatorio::Documento d;
    d.titulo = QStringLiteral("Teste");
    relatorio::Bloco &t = d.tabela({{QStringLiteral("A"), 1}});
    // Six hundred one-column rows make the report run past one page.
    for (int i = 0; i < 600; ++i) t.linhas.append({QString::number(i)});
    relatorio::FonteDocumento fonte(d);

    QString titulo, status;
    int paginas = 0;
    bool imprimirVisivel = false;
    // Runs once visualiza's modal window is up. It waits for every page to be generated, shows
    // page 2, reads the status, and closes with reject so visualiza returns.
    QTimer::singleShot(0, [&] {
        auto *janela = qobject_cast<JanelaVisualizacao *>(QApplication::activeModalWidget());
        QVERIFY(janela);
        titulo = janela->windowTitle();
        QTRY_VERIFY(janela->completa());
        paginas = janela->paginasGeradas();
        janela->mostraPagina(2);
        status = janela->status();
        imprimirVisivel = janela->findChild<QPushButton *>(QStringLiteral("bbImprimir"))->isVisibleTo(janela);
        janela->reject();
    });
    saidaRelatorio().visualiza(fonte, podeImprimir);
    QCOMPARE(titulo, QStringLiteral("Visualização do Relatório"));
    QVERIFY(paginas >= 2);
    // The pages break where they do in the saved file.
    QCOMPARE(paginas, int(relatorio::TextosPorPagina(d).size()));
    QCOMPARE(status, QStringLiteral("Página 2 de %1").arg(paginas));
    // The print button is shown only when visualiza was told printing is possible.
    QCOMPARE(imprimirVisivel, podeImprimir);
}

void TstRelatorioJanelas::cadeiaDoAssistente()
{
    // 03 -> 02 (resumido) -> 00 (by name) -> 01: the preview gets the report chosen.
    defineImpressoras(&m_impressoras);
    defineSaidaRelatorio(&m_saida);
    m_saida.documentos.clear();
    QStringList titulos;
    // Each nested call waits for the page after the one it is given, and is registered before that
    // page's Avançar is clicked. The click opens the next modal window and does not return until
    // that window closes.
    quandoAberta([&](QWidget *w03) {
        titulos << w03->windowTitle();
        quandoAberta([&](QWidget *w02) {
            titulos << w02->windowTitle();
            QCOMPARE(w02->findChild<QLabel *>(QStringLiteral("lbAnoBase"))->text(), QStringLiteral("Ano-Base da declaração 2007"));
            QVERIFY(w02->findChild<QRadioButton *>(QStringLiteral("rbCompleto"))->isChecked());
            w02->findChild<QRadioButton *>(QStringLiteral("rbResumido"))->setChecked(true);
            quandoAberta([&](QWidget *w00) {
                w00->findChild<QRadioButton *>(QStringLiteral("rbNome"))->setChecked(true);
                quandoAberta([&](QWidget *w01) {
                    auto *pagina = qobject_cast<TfmRelatorio01 *>(w01);
                    QVERIFY(pagina);
                    // The three establishments from initTestCase, prefix 01 first.
                    QCOMPARE(pagina->empresas()->lista()->count(), 3);
                    QVERIFY(pagina->empresas()->lista()->item(0)->text().startsWith(
                        QStringLiteral("11.222.333/0001-81    01    EMPRESA MODELO LTDA")));
                    // Row 2 is prefix 03, whose only employee JOSE TERCEIRO must appear in the
                    // preview.
                    marca(pagina->empresas(), 2);
                    botao(w01, "bbVisualizar")->click();
                    // Cancel closes the last page after the preview, so AbreAssistenteRelatorio
                    // returns.
                    botao(w01, "bbCancelar")->click();
                }, w00);
                botao(w00, "bbAvancar")->click();
            }, w02);
            botao(w02, "bbAvancar")->click();
        }, w03);
        botao(w03, "bbAvancar")->click();
    });
    AbreAssistenteRelatorio(nullptr, true);
    // Only the first two callbacks record titles, so just two are expected.
    QCOMPARE(titulos, QStringList({"Assistente de Impressão", "Assistente para Imprimir Declaração"}));
    QCOMPARE(m_saida.documentos.size(), 1);
    const QStringList &d = m_saida.documentos.first();
    QCOMPARE(d.first(), QStringLiteral("Relatório Resumido do Estabelecimento"));
    QVERIFY(d.contains(QStringLiteral("Classificado por Nome do empregado")));
    QVERIFY(d.contains(QStringLiteral("JOSE TERCEIRO")));
}

void TstRelatorioJanelas::parcialDoisEmpregados()
{
    defineImpressoras(&m_impressoras);
    defineSaidaRelatorio(&m_saida);
    m_saida.documentos.clear();
    m_roteiro.limpa();
    // The page is built straight from a state object, without the wizard pages before it.
    EstadoRelatorio estado{{false, QStringLiteral("Assistente de Impressão")}, SelecaoRelatorio(sessao())};
    TfmRelatorio01 pagina(estado);
    pagina.show();
    // Nothing ticked; "Parcial" with two establishments ticked goes back to "Total".
    botao(&pagina, "bbVisualizar")->click();
    marca(pagina.empresas(), 0);
    marca(pagina.empresas(), 1);
    pagina.findChild<QRadioButton *>(QStringLiteral("rbParcial"))->click();
    QVERIFY(pagina.findChild<QRadioButton *>(QStringLiteral("rbTotal"))->isChecked());
    QCOMPARE(m_roteiro.textos(), QStringList({kSelecioneEmpresa, kUmParcialPorVez}));

    // One establishment, its employees listed; none ticked stops printing.
    marca(pagina.empresas(), 1);
    pagina.findChild<QRadioButton *>(QStringLiteral("rbParcial"))->click();
    QCOMPARE(pagina.empregados()->lista()->count(), 3);
    botao(&pagina, "bbImprimir")->click();
    QCOMPARE(m_roteiro.textos().last(), kSelecioneEmpregado);
    QVERIFY(m_saida.documentos.isEmpty());
    // DESC reverses the list; two ticked employees are the only ones printed.
    const QString primeira = pagina.empregados()->lista()->item(0)->text();
    // DESC reverses the order, so the first of three lines ends at index 2.
    pagina.findChild<QRadioButton *>(QStringLiteral("rbDesc"))->click();
    QCOMPARE(pagina.empregados()->lista()->item(2)->text(), primeira);
    marca(pagina.empregados(), 0);
    marca(pagina.empregados(), 2);
    botao(&pagina, "bbVisualizar")->click();
    QCOMPARE(m_saida.documentos.size(), 1);
    const QStringList &d = m_saida.documentos.first();
    QCOMPARE(conta(d, QStringLiteral("Empregado: ")), 2);
    QCOMPARE(conta(d, QStringLiteral("Estabelecimento 11.222.333/0001-81 - prefixo 01")), 1);
    // Ticking another establishment in "Parcial" clears the first.
    marca(pagina.empresas(), 2);
    QCOMPARE(pagina.empresas()->indicesMarcados(), QList<int>({2}));
    QCOMPARE(pagina.empregados()->lista()->count(), 1);
}

void TstRelatorioJanelas::totalTresEstabelecimentos()
{
    defineImpressoras(&m_impressoras);
    defineSaidaRelatorio(&m_saida);
    m_saida.documentos.clear();
    EstadoRelatorio estado{{false, QStringLiteral("Assistente de Impressão")}, SelecaoRelatorio(sessao())};
    TfmRelatorio01 pagina(estado);
    pagina.show();
    for (int i = 0; i < 3; ++i) marca(pagina.empresas(), i);
    botao(&pagina, "bbVisualizar")->click();
    QCOMPARE(m_saida.documentos.size(), 1);
    const QStringList &d = m_saida.documentos.first();
    QCOMPARE(conta(d, QStringLiteral("Estabelecimento 11.222.333/0001-81 - prefixo ")), 3);
    QVERIFY(d.contains(QStringLiteral("Estabelecimento sem empregados relacionados.")));
    // Four employees: three under prefix 01, none under 02 and one under 03.
    QCOMPARE(conta(d, QStringLiteral("Empregado: ")), 4);
}

QTEST_MAIN(TstRelatorioJanelas)
#include "tst_relatorio_janelas.moc"
