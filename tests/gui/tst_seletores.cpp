// The reference-table pickers: tree shape, the level that may be chosen,
// Enter, single and double click, the characters taken and the receiving field,
// the pickers with a state of their own, and the search.
#include "Apoio.h"
#include "data/BancoDados.h"
#include "data/RegistroEdicao.h"
#include "data/ufmMesesAno.h"
#include "data/ufmTb8Afast.h"
#include "data/ufmTb8CBO.h"
#include "data/ufmTb8Deficiente.h"
#include "data/ufmTb8Desl.h"
#include "data/ufmTb8Instr.h"
#include "data/ufmTb8Munic.h"
#include "data/ufmTb8Nacio.h"
#include "data/ufmTb8NatJu.h"
#include "data/ufmTb8Raca.h"
#include "data/ufmTb8TpSal.h"
#include "data/ufmTb8Vinc.h"
#include "data/ufmTb8cnae.h"
#include "data/ufmTp8adm.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using namespace kova;
using namespace kova::teste;

// Tests the pickers that fill a field from a reference table, driving each one as a user would.
// Each case writes its own "code;name" rows through preenche, builds the picker through
// criaSeletor, and checks the result in a RegistroMemoria set with defineRegistro. The helpers
// itemEm, enterEm, cliqueEm and duploCliqueEm find a tree item by its path of indexes and choose
// it by keyboard or mouse. quandoAberto queues an action that runs inside a picker's modal loop,
// which the cases that call mostra need. The table-driven case repeats every choice three times,
// once per input mode, on a fresh dialog and register.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Maps each Seletor value to its concrete dialog class; a value outside the listed cases falls
// through to nullptr.
std::unique_ptr<TfmSeletorReferencia> criaSeletor(Seletor s)
{
    switch (s) {
    case Seletor::Municipio: return std::make_unique<TfrmT8Munic>();
    case Seletor::Cnae: return std::make_unique<TfmTb8Cnae>();
    case Seletor::NatJuridica: return std::make_unique<TfmTb8NatJu>();
    case Seletor::Cbo: return std::make_unique<TfmTb8CBO>();
    case Seletor::Nacionalidade: return std::make_unique<TfmTb8Nacio>();
    case Seletor::Instrucao: return std::make_unique<TfmTb8Instr>();
    case Seletor::Admissao: return std::make_unique<TfmTp8adm>();
    case Seletor::Salario: return std::make_unique<TfmTb8TpSal>();
    case Seletor::Vinculo: return std::make_unique<TfmTb8Vinc>();
    case Seletor::Desligamento: return std::make_unique<TfmTb8Desl>();
    case Seletor::Raca: return std::make_unique<TfmTb8Raca>();
    case Seletor::Afastamento: return std::make_unique<TfmTb8Afast>();
    case Seletor::Deficiente: return std::make_unique<TfmTb8Deficiente>();
    case Seletor::MesesAno: return std::make_unique<TfmMesesAno>();
    }
    return nullptr;
}

// Replaces the rows of the picker's table by "code;name" lines.
void preenche(QSqlDatabase db, Seletor s, const QStringList &linhas)
{
    // The description gives the table and its code and name columns that the INSERT below is built
    // from.
    const DescricaoSeletor &d = descricaoSeletor(s);
    // A picker whose description names no table has no rows to write, so nothing is deleted or
    // inserted.
    if (!*d.tabela) return;
    // The DELETE and every INSERT share one transaction, so the table is replaced as a whole when
    // commit runs.
    Transacao t(db);
    executa(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(d.tabela)));
    // Section 0 is the code and section 1 runs to the end of the line, so a name containing ';'
    // stays whole; "212;PROFISSIONAIS DA INFORMÁTICA" gives code "212" and that name.
    for (const QString &l : linhas)
        executa(db, QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                        .arg(QLatin1String(d.tabela), QLatin1String(d.campoCodigo), QLatin1String(d.campoNome)),
                {l.section(QLatin1Char(';'), 0, 0), l.section(QLatin1Char(';'), 1)});
    t.commit();
}

// Follows a path of indexes from the top level down; with kCbo, {0, 0, 0, 1} goes 21 → 212 → 2124
// → 212410. An empty path gives nullptr.
QTreeWidgetItem *itemEm(QTreeWidget *tv, const QList<int> &caminho)
{
    QTreeWidgetItem *item = nullptr;
    for (int i : caminho) item = item ? item->child(i) : tv->topLevelItem(i);
    return item;
}

void enterEm(TfmSeletorReferencia &dlg, QTreeWidgetItem *item)
{
    // The item is made current first, because Return acts on the tree's current item.
    dlg.arvore()->setCurrentItem(item);
    QTest::keyClick(dlg.arvore(), Qt::Key_Return);
}

QPoint pontoDe(TfmSeletorReferencia &dlg, QTreeWidgetItem *item)
{
    // Every ancestor is expanded so the item has a visible row; a collapsed parent would leave it
    // with no rectangle to click.
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    // Scrolling brings the row inside the viewport, so the centre point below lands on it.
    dlg.arvore()->scrollToItem(item);
    return dlg.arvore()->visualItemRect(item).center();
}

void cliqueEm(TfmSeletorReferencia &dlg, QTreeWidgetItem *item)
{
    // The point is in viewport coordinates, which is where the tree takes its mouse events.
    QTest::mouseClick(dlg.arvore()->viewport(), Qt::LeftButton, {}, pontoDe(dlg, item));
}

void duploCliqueEm(TfmSeletorReferencia &dlg, QTreeWidgetItem *item)
{
    const QPoint ponto = pontoDe(dlg, item);
    // A double click as the system delivers it: a click, then the second press.
    QTest::mouseClick(dlg.arvore()->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(dlg.arvore()->viewport(), Qt::LeftButton, {}, ponto);
    // The release after the double press completes the sequence, so a picker that acts on release
    // also sees it.
    QTest::mouseRelease(dlg.arvore()->viewport(), Qt::LeftButton, {}, ponto);
}

// Answers a modal picker from inside its own loop.
void quandoAberto(QWidget *janela, std::function<void()> acao)
{
    // A zero-delay timer fires only once the event loop runs, which here is the picker's own modal
    // loop started by the call that follows quandoAberto.
    QTimer::singleShot(0, janela, [janela, acao = std::move(acao)] {
        // Waits until the window is shown, so the action never runs against a dialog that is not
        // yet open.
        QTRY_VERIFY(janela->isVisible());
        acao();
    });
}

// A four-level tree: two-digit groups, then three- and four-digit subgroups, then six-digit
// occupations, which are the only level that may be chosen.
const QStringList kCbo = {"21;PROFISSIONAIS DAS CIÊNCIAS EXATAS, FÍSICAS E DA ENGENHARIA",
                          "212;PROFISSIONAIS DA INFORMÁTICA", "2124;ANALISTAS DE SISTEMAS COMPUTACIONAIS",
                          "212405;Analista de desenvolvimento de sistemas", "212410;Analista de redes e de comunicação de dados",
                          "22;PROFISSIONAIS DAS CIÊNCIAS BIOLÓGICAS, DA SAÚDE E AFINS", "223;PROFISSIONAIS DA MEDICINA",
                          "2231;MÉDICOS", "223101;Médico acupunturista"};
// Two states, each a top-level node with its municipalities under it.
const QStringList kMunicipios = {"11;RONDÔNIA", "1100015;Alta Floresta D'Oeste", "1100023;Ariquemes", "12;ACRE",
                                 "1200013;Acrelândia"};

}  // namespace

// The program folder is created once in initTestCase and dropped in cleanupTestCase, so every case
// shares its database.
class TstSeletores : public QObject {
    Q_OBJECT
    // One installed program folder for all cases: each case puts its own rows in the tables it uses.
    std::unique_ptr<ProgramaTeste> m_programa;
    QSqlDatabase db() const { return m_programa->db(); }

private Q_SLOTS:
    void initTestCase() { m_programa = std::make_unique<ProgramaTeste>(); }
    void cleanupTestCase() { m_programa.reset(); }
    void formaEEscolha_data();
    void formaEEscolha();
    void tabelaVaziaNadaEscolhe_data();
    void tabelaVaziaNadaEscolhe();
    void municipioGuardaEscolha();
    void afastamentoPeloNumero();
    void mesesParcelaFinal();
    void deficienciaComDescricao();
    void pesquisaDigitandoNaArvore();
};

void TstSeletores::formaEEscolha_data()
{
    QTest::addColumn<int>("seletor");
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<int>("topo");
    // Each prefix of this path is checked in turn, so {0, 0, 0} checks the nodes at {0}, {0, 0}
    // and {0, 0, 0}.
    QTest::addColumn<QList<int>>("grupo");    // a group node (empty for flat lists)
    QTest::addColumn<QList<int>>("linha");    // a line that may be chosen
    QTest::addColumn<QString>("trecho");      // characters taken
    QTest::addColumn<QString>("campo");
    // Empty, with an empty campo, when the picker writes nothing to the register.
    QTest::addColumn<QString>("valor");       // what the field keeps

    auto linha = [](Seletor s, const QStringList &l, int topo, QList<int> g, QList<int> c, const char *trecho,
                    const char *campo, const char *valor) {
        // Each row is named after the picker's class from its description.
        QTest::newRow(descricaoSeletor(s).classe) << int(s) << l << topo << g << c << QString::fromUtf8(trecho)
                                                 << QString::fromUtf8(campo) << QString::fromUtf8(valor);
    };
    // The municipality picker writes no field here, so campo and valor are empty.
    linha(Seletor::Municipio, kMunicipios, 2, {1}, {1, 0}, "1200013", "", "");
    linha(Seletor::Cnae, {"01;AGRICULTURA, PECUÁRIA E SERVIÇOS RELACIONADOS", "0111301;Cultivo de arroz",
                          "0111302;Cultivo de milho", "02;PRODUÇÃO FLORESTAL", "0210101;Cultivo de eucalipto"},
          2, {0}, {0, 1}, "0111302", "CoCnae2", "0111302");
    // The taken characters keep a trailing space ("2062 ") while the field keeps "2062".
    linha(Seletor::NatJuridica, {"1015;Órgão Público do Poder Executivo Federal", "2062;Sociedade Empresária Limitada"},
          2, {}, {1}, "2062 ", "CoNaturezaJuridica", "2062");
    linha(Seletor::Cbo, kCbo, 2, {0, 0, 0}, {0, 0, 0, 1}, "212410", "CoCbo", "212410");
    linha(Seletor::Nacionalidade, {"10;Brasileira", "20;Naturalizado brasileiro"}, 2, {}, {0}, "10",
          "CoNacionalidade", "10");
    linha(Seletor::Instrucao, {"01;Analfabeto", "09;Educação superior completa"}, 2, {}, {1}, "09", "CoInstrucao", "09");
    linha(Seletor::Admissao, {"1;Primeiro emprego", "2;Reemprego"}, 2, {}, {1}, "2", "CoTipoAdmissao", "2");
    linha(Seletor::Salario, {"1;Mensal", "5;Horário"}, 2, {}, {1}, "5", "CoTipoSalarioContratual", "5");
    linha(Seletor::Vinculo, {"10;Trabalhador urbano (CLT)", "35;Servidor público"}, 2, {}, {1}, "35", "CoVinculo", "35");
    linha(Seletor::Desligamento, {"11;Sem justa causa, por iniciativa do empregador"}, 1, {}, {0}, "11",
          "CoCausaDesligamento", "11");
    linha(Seletor::Raca, {"1;Indígena", "2;Branca"}, 2, {}, {0}, "1 ", "CoTipoRaca", "1");
    linha(Seletor::Afastamento, {"10;Acidente do trabalho", "40;Licença-maternidade"}, 2, {}, {1}, "40",
          "CoMotivoPrimAfas", "40");
    linha(Seletor::Deficiente, {"1;Física", "2;Auditiva"}, 2, {}, {1}, "2", "CoDeficienteFisico", "2");
    // The months need no table rows, yet the tree has 12 top-level items; index 5 is the sixth
    // month, taken as "06".
    linha(Seletor::MesesAno, {}, 12, {}, {5}, "06", "Me13AdiantamentoEmpregado", "06");
}

void TstSeletores::formaEEscolha()
{
    QFETCH(int, seletor);
    QFETCH(QStringList, linhas);
    QFETCH(int, topo);
    QFETCH(QList<int>, grupo);
    QFETCH(QList<int>, linha);
    QFETCH(QString, trecho);
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    preenche(db(), Seletor(seletor), linhas);
    const DescricaoSeletor &d = descricaoSeletor(Seletor(seletor));

    enum Modo { PorEnter, PorClique, PorDuploClique };
    // Each mode gets its own register and dialog, so a choice in one mode cannot leave a value
    // seen by the next.
    for (const Modo modo : {PorEnter, PorClique, PorDuploClique}) {
        RegistroMemoria registro;
        auto dlg = criaSeletor(Seletor(seletor));
        dlg->defineRegistro(&registro);
        QCOMPARE(dlg->windowTitle(), QString::fromUtf8(d.titulo));
        QCOMPARE(dlg->arvore()->objectName(), QLatin1String(d.arvore));
        // Only the top level is counted: two groups for the trees, one per row for the flat lists.
        QCOMPARE(dlg->arvore()->topLevelItemCount(), topo);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QTreeWidgetItem *escolhida = itemEm(dlg->arvore(), linha);
        QVERIFY(escolhida);
        // The chosen line's depth must equal the level the picker accepts: 0 for flat lists, 1 for
        // municipalities and CNAE, 3 for CBO.
        QCOMPARE(linha.size() - 1, d.nivelEscolhido);
        // The row whose code matches the taken characters, trimmed so "2062 " matches "2062", must
        // read "code  - name" with two spaces before the dash. With no rows, as for the months,
        // nothing is compared.
        for (const QString &l : linhas)
            if (l.section(QLatin1Char(';'), 0, 0) == trecho.trimmed())
                QCOMPARE(escolhida->text(0), l.section(QLatin1Char(';'), 0, 0) + QStringLiteral("  - ") + l.section(QLatin1Char(';'), 1));
        // Every group level chooses nothing; Enter opens the group.
        for (int n = 1; n <= grupo.size(); ++n) {
            QTreeWidgetItem *g = itemEm(dlg->arvore(), grupo.mid(0, n));
            // The group is collapsed first, so the expansion check below proves that Enter opened
            // it.
            g->setExpanded(false);
            enterEm(*dlg, g);
            QVERIFY(dlg->isVisible());
            QVERIFY(g->isExpanded());
            // In click mode a single click on the group must not close the picker or write a value
            // either.
            if (modo == PorClique) cliqueEm(*dlg, g);
            QVERIFY(dlg->isVisible());
            QVERIFY(registro.valores().isEmpty());
        }
        if (modo == PorEnter) enterEm(*dlg, escolhida);
        else if (modo == PorClique) cliqueEm(*dlg, escolhida);
        else duploCliqueEm(*dlg, escolhida);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        // Compared untrimmed, so the trailing space in "2062 " or "1 " is part of what the picker
        // hands back.
        QCOMPARE(dlg->trechoEscolhido(), trecho);
        // The register must hold exactly one value; any other field written would fail the
        // comparison.
        if (!campo.isEmpty()) QCOMPARE(registro.valores(), (QHash<QString, QString>{{campo, valor}}));
        else QVERIFY(registro.valores().isEmpty());
    }
}

void TstSeletores::tabelaVaziaNadaEscolhe_data()
{
    QTest::addColumn<int>("seletor");
    // A flat list, a tree chosen at its deepest level, and the two-level municipality tree.
    QTest::newRow("plana") << int(Seletor::Raca);
    QTest::newRow("ocupacao") << int(Seletor::Cbo);
    QTest::newRow("municipio") << int(Seletor::Municipio);
}

void TstSeletores::tabelaVaziaNadaEscolhe()
{
    QFETCH(int, seletor);
    preenche(db(), Seletor(seletor), {});
    RegistroMemoria registro;
    auto dlg = criaSeletor(Seletor(seletor));
    dlg->defineRegistro(&registro);
    dlg->show();
    QCOMPARE(dlg->arvore()->topLevelItemCount(), 0);
    // With no items there is no current item, so Return, click and double click must all leave the
    // picker open.
    QTest::keyClick(dlg->arvore(), Qt::Key_Return);
    // No item can sit at this point with an empty tree, so the click hits blank viewport.
    QTest::mouseClick(dlg->arvore()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseDClick(dlg->arvore()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseRelease(dlg->arvore()->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(dlg->isVisible());
    QVERIFY(registro.valores().isEmpty());
}

void TstSeletores::municipioGuardaEscolha()
{
    preenche(db(), Seletor::Municipio, kMunicipios);
    // The same instance serves all three openings, because what is checked is the choice it holds
    // between them.
    TfrmT8Munic munic;   // one instance for the whole run
    RegistroMemoria estab, vinculo, resp;
    // Closed before any choice: an empty text.
    estab.defineTexto(QStringLiteral("CoMunicipio"), QStringLiteral("9999999"));
    // Before any choice, closing the picker writes an empty text, replacing the "9999999" set just
    // above.
    quandoAberto(&munic, [&] { munic.reject(); });
    munic.mostra(estab, QStringLiteral("CoMunicipio"));
    QCOMPARE(estab.texto(QStringLiteral("CoMunicipio")), QString());
    // A state chooses nothing; a municipality is held and written.
    quandoAberto(&munic, [&] {
        // Enter on a state keeps the picker open; the municipality at {0, 1}, Ariquemes with code
        // 1100023, then closes it.
        enterEm(munic, itemEm(munic.arvore(), {0}));
        QVERIFY(munic.isVisible());
        enterEm(munic, itemEm(munic.arvore(), {0, 1}));
    });
    munic.mostra(vinculo, QStringLiteral("CoMunicipioTrabalho"));
    QCOMPARE(vinculo.texto(QStringLiteral("CoMunicipioTrabalho")), QStringLiteral("1100023"));
    // Closed without a new choice: the earlier one again, into another caller's field.
    quandoAberto(&munic, [&] { munic.reject(); });
    munic.mostra(resp, QStringLiteral("CoMunicipioRespArquivo"));
    QCOMPARE(resp.texto(QStringLiteral("CoMunicipioRespArquivo")), QStringLiteral("1100023"));
}

void TstSeletores::afastamentoPeloNumero()
{
    preenche(db(), Seletor::Afastamento, {"10;Acidente do trabalho", "40;Licença-maternidade"});
    RegistroMemoria registro;
    registro.defineTexto(QStringLiteral("CoMotivoPrimAfas"), QStringLiteral("10"));
    TfmTb8Afast dlg;
    dlg.defineRegistro(&registro);
    // With 2 as the number, the choice goes to CoMotivoSeguAfas and the first reason's "10" stays
    // as set.
    dlg.defineNumeroAfastamento(2);
    dlg.show();
    // Item {1} is "40;Licença-maternidade".
    enterEm(dlg, itemEm(dlg.arvore(), {1}));
    QCOMPARE(registro.valores(), (QHash<QString, QString>{{QStringLiteral("CoMotivoPrimAfas"), QStringLiteral("10")},
                                                          {QStringLiteral("CoMotivoSeguAfas"), QStringLiteral("40")}}));
}

void TstSeletores::mesesParcelaFinal()
{
    RegistroMemoria registro;
    TfmMesesAno dlg;
    dlg.defineRegistro(&registro);
    // With this set to false the month goes to Me13ParcelaFinalEmpregado; the table rows above use
    // Me13AdiantamentoEmpregado.
    dlg.defineAdiantamento(false);
    dlg.show();
    // Month items read "01 - Janeiro" with one space before the dash, unlike table rows, which
    // have two.
    QCOMPARE(itemEm(dlg.arvore(), {0})->text(0), QStringLiteral("01 - Janeiro"));
    QTreeWidgetItem *dezembro = itemEm(dlg.arvore(), {11});
    QCOMPARE(dezembro->text(0), QStringLiteral("12 - Dezembro"));
    duploCliqueEm(dlg, dezembro);
    QCOMPARE(registro.valores(),
             (QHash<QString, QString>{{QStringLiteral("Me13ParcelaFinalEmpregado"), QStringLiteral("12")}}));
}

void TstSeletores::deficienciaComDescricao()
{
    preenche(db(), Seletor::Deficiente, {"1;Física", "2;Auditiva"});
    QLineEdit edTxDeficiente;
    // Two passes on one box: with the chosen row still in the table, and with it deleted.
    for (const bool linhaApagada : {false, true}) {
        RegistroMemoria registro;
        // The box is reset each pass, so "anterior" proves it was left untouched rather than
        // carried over.
        edTxDeficiente.setText(QStringLiteral("anterior"));
        TfmTb8Deficiente dlg;
        dlg.defineRegistro(&registro);
        dlg.defineCaixaDescricao(&edTxDeficiente);
        // A row removed after the tree was built: the code is stored, the description stays.
        if (linhaApagada) executa(db(), QStringLiteral("DELETE FROM tbDefi WHERE CoTipoDeficiencia = '2'"));
        dlg.show();
        enterEm(dlg, itemEm(dlg.arvore(), {1}));
        QCOMPARE(registro.texto(QStringLiteral("CoDeficienteFisico")), QStringLiteral("2"));
        // The name reaches the box only when its row still exists at the moment of choice; the
        // code "2" is stored either way.
        QCOMPARE(edTxDeficiente.text(), linhaApagada ? QStringLiteral("anterior") : QStringLiteral("Auditiva"));
    }
}

void TstSeletores::pesquisaDigitandoNaArvore()
{
    preenche(db(), Seletor::Cbo, kCbo);
    RegistroMemoria registro;
    TfmTb8CBO dlg;
    dlg.defineRegistro(&registro);
    dlg.show();
    // The window must be active, or the key clicks below would not reach the tree.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QVERIFY(dlg.pesquisa()->isVisible());
    // Typing in the tree goes to the search box and narrows the tree.
    dlg.arvore()->setFocus();
    // Unaccented, lower-case "medico" still finds "Médico acupunturista".
    QTest::keyClicks(dlg.arvore(), QStringLiteral("medico"));
    QCOMPARE(dlg.pesquisa()->text(), QStringLiteral("medico"));
    // Only the "22" branch leading to the match is left, and the current item is the matching
    // occupation itself.
    QTRY_COMPARE(dlg.arvore()->topLevelItemCount(), 1);
    QCOMPARE(dlg.arvore()->currentItem()->text(0), QStringLiteral("223101  - Médico acupunturista"));
    // A code typed from its start; the one line left is chosen with Enter.
    dlg.pesquisaTexto(QStringLiteral("2124-1"));
    QCOMPARE(dlg.arvore()->currentItem()->text(0).left(6), QStringLiteral("212410"));
    QTest::keyClick(dlg.pesquisa(), Qt::Key_Return);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(registro.texto(QStringLiteral("CoCbo")), QStringLiteral("212410"));
    // Shown again, the whole tree is back.
    dlg.show();
    QCOMPARE(dlg.pesquisa()->text(), QString());
    // Showing again clears the search and restores both top-level groups.
    QCOMPARE(dlg.arvore()->topLevelItemCount(), 2);
}

QTEST_MAIN(TstSeletores)
#include "tst_seletores.moc"
