// The maintenance windows: the establishment browser in deletion mode and its
// Alt+F keys, the deletion window, and the pages of the three wizards that
// refuse or run their operation.
#include "Apoio.h"
#include "DeclaracaoTeste.h"

#include "data/BancoDados.h"
#include "data/Mensagens.h"
#include "entry/RepositorioEstabelecimento.h"
#include "rules/Inscricoes.h"
#include "entry/ufmConEstab.h"
#include "utilities/ufmAltVinculo.h"
#include "utilities/ufmCopEstab.h"
#include "utilities/ufmExclMult.h"
#include "utilities/ufmExcluir.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace kova;
using namespace kova::teste;

namespace {

// The origin inscription: init gives it two establishments, prefix 01 with five links and prefix
// 02 with none, so every slot starts from the same rows.
const QString kOrigem = QStringLiteral("11222333000181");
const ChaveEstabelecimento kChave{QStringLiteral("2007"), kOrigem, QStringLiteral("01")};

// Counts BD8Vinc rows matching all three key fields. Tests use it to show that a refused or
// unconfirmed step moved nothing: 5 before and 5 after a "Não".
int vinculos(const ChaveEstabelecimento &c)
{
    return valorUnico(sessao(),
                      QStringLiteral("select count(*) from BD8Vinc where AnBase = ? and CoCgcCeiEstabelecimento = ? "
                                     "and NuPrefixoEstabelecimento = ?"),
                      {c.anoBase, c.inscricao, c.prefixo})
        .toInt();
}

// Looks the button up by object name and clicks it, so a wizard page can be driven without being
// shown.
void clica(QWidget *janela, const char *botao) { janela->findChild<QPushButton *>(QLatin1String(botao))->click(); }

// Builds the wizard state shared by a wizard's pages, always for kChave with type "1"; only the
// title differs, and the browser tests match wizards by that title.
EstadoManutencao estadoDe(const QString &titulo)
{
    EstadoManutencao e;
    e.titulo = titulo;
    e.chave = kChave;
    e.tipo = QStringLiteral("1");
    return e;
}

}  // namespace

// All slots share one ProgramaTeste and its session; init rebuilds the two tables before each
// slot, so slots do not depend on each other's deletions.
class TstManutencaoJanelas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_programa = std::make_unique<ProgramaTeste>(); }
    // Links are deleted before establishments. Recounting after inserting the five links makes the
    // stored count agree with the rows; assistenteExclusao later expects "000003" after removing
    // two.
    void init()
    {
        executa(sessao(), QStringLiteral("delete from BD8Vinc"));
        executa(sessao(), QStringLiteral("delete from BD8Emp"));
        insereEstabelecimento(sessao(), kOrigem, QStringLiteral("01"), true);
        insereVinculos(sessao(), kOrigem, QStringLiteral("01"), 5);
        RepositorioVinculo(sessao()).RecontaEstabelecimento(kChave);
        insereEstabelecimento(sessao(), kOrigem, QStringLiteral("02"), false);
    }
    void cleanupTestCase() { m_programa.reset(); }

    void navegadorEmModoExclusao();
    void janelaExcluir();
    void assistenteExclusao();
    void assistenteTransferencia();
    void assistenteCodigoVinculo();

private:
    std::unique_ptr<ProgramaTeste> m_programa;
};

void TstManutencaoJanelas::navegadorEmModoExclusao()
{
    InterlocutorRoteiro roteiro;
    // Marks an operation as open on kChave, which makes opening it for deletion report code 0501.
    // The test then checks that Enter and the button together raise it once only.
    RepositorioEstabelecimento(sessao()).defineOpcaoAberta(kChave, QStringLiteral("1"));
    TfmConEstab b;
    QList<ChaveEstabelecimento> entregues;
    // Replaces opening the deletion window with recording the key, so the test sees which
    // establishment the grid delivered.
    b.abreExclusao = [&](const ChaveEstabelecimento &c) { entregues << c; };
    b.defineModoExclusao(true);
    b.show();
    b.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&b));
    QVERIFY(b.btExcluir()->isVisible() && b.btExcluir()->isEnabled());
    QVERIFY(!b.btExibir()->isVisible());
    QCOMPARE(b.linhas(), 2);
    b.grade()->setFocus();
    b.grade()->selectRow(0);
    QTest::keyClick(b.grade(), Qt::Key_Return);   // Enter on the grid is Excluir
    QCOMPARE(entregues.size(), 1);
    QCOMPARE(entregues.first(), kChave);
    QCOMPARE(roteiro.codigos(), QStringList{QStringLiteral("0501")});   // the interrupted deletion, reported once
    b.btExcluir()->click();
    QCOMPARE(roteiro.codigos().size(), 1);

    // Alt+F4 opens the employee-deletion wizard; the browser closes when it returns.
    QString titulo;
    // The wizard runs modally inside keyClick, so the check must be queued: it fires from the
    // modal's own event loop, records the title and escapes, letting keyClick return.
    QTimer::singleShot(0, [&titulo] {
        QWidget *w = QApplication::activeModalWidget();
        titulo = w ? w->windowTitle() : QString();
        if (w) QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::keyClick(b.grade(), Qt::Key_F4, Qt::AltModifier);
    QCOMPARE(titulo, kTituloExclMult);
    QVERIFY(!b.isVisible());

    // The three operations are buttons too, each showing its key (a window manager may keep Alt+F4).
    const std::pair<QString, QString> operacoes[] = {
        {QStringLiteral("Alt+F3"), kTituloCopEstab}, {QStringLiteral("Alt+F4"), kTituloExclMult},
        {QStringLiteral("Alt+F5"), kTituloAltVinculo}};
    // A fresh browser for each pair, because the previous one closes once its wizard returns.
    for (const auto &[tecla, esperado] : operacoes) {
        TfmConEstab n;
        n.show();
        n.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&n));
        QCOMPARE(n.botoesOperacoes().size(), 3);
        QPushButton *botao = nullptr;
        for (QPushButton *x : n.botoesOperacoes()) {
            QVERIFY(x->isVisible());
            // A button is matched by the key shown at the end of its text, e.g. "(Alt+F3)"; a
            // missing suffix leaves botao null and fails on the next check.
            if (x->text().endsWith(QLatin1Char('(') + tecla + QLatin1Char(')'))) botao = x;
        }
        QVERIFY2(botao, qPrintable(tecla));
        titulo.clear();
        QTimer::singleShot(0, [&titulo] {
            QWidget *w = QApplication::activeModalWidget();
            titulo = w ? w->windowTitle() : QString();
            if (w) QTest::keyClick(w, Qt::Key_Escape);
        });
        botao->click();
        QCOMPARE(titulo, esperado);
        QVERIFY(!n.isVisible());
    }
}

void TstManutencaoJanelas::janelaExcluir()
{
    InterlocutorRoteiro roteiro;
    TfmExcluir j;
    // The fields show the stored inscription formatted: 11222333000181 reads 11.222.333/0001-81.
    QVERIFY(j.abre(kChave));
    QCOMPARE(j.campo("mdInscricao")->text(), QStringLiteral("11.222.333/0001-81"));
    QCOMPARE(j.campo("edTotalEmpregados")->text(), QStringLiteral("5"));
    QCOMPARE(j.campo("mdCeiVinculado")->text(), QString());
    // With "Não" scripted, the five links stay, and the confirmation's default button is checked
    // to be "Não".
    roteiro.respostas = {BotaoNao};
    j.btExcluir()->click();
    QCOMPARE(vinculos(kChave), 5);
    QCOMPARE(roteiro.caixas.first().padrao, int(BotaoNao));
    roteiro.respostas = {BotaoSim};
    j.btExcluir()->click();
    QVERIFY(j.excluido());
    QVERIFY(!RepositorioEstabelecimento(sessao()).existe(kChave));
    QCOMPARE(vinculos(kChave), 0);
    QCOMPARE(roteiro.textos().last(), QStringLiteral("Estabelecimento excluído com sucesso."));
    // Prefix 02 under the same inscription survives: the deletion keeps to the full key.
    QVERIFY(RepositorioEstabelecimento(sessao()).existe({kChave.anoBase, kOrigem, QStringLiteral("02")}));
}

void TstManutencaoJanelas::assistenteExclusao()
{
    InterlocutorRoteiro roteiro;
    EstadoManutencao e = estadoDe(kTituloExclMult);
    {   // Page 2: nothing chosen.
        TfmExclMult01 p(e);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        QCOMPARE(p.caixa()->count(), 1);   // only establishments that declare links
        clica(&p, "bbAvancar");
        QCOMPARE(roteiro.codigos(), QStringList{QStringLiteral("1301")});
    }
    {   // Page 4: nothing ticked, then two of five by name order.
        // Advancing with nothing ticked is refused with 1310; rows 1 and 3 are then ticked, and
        // chavesMarcadas turns them into the link keys of kChave.
        TfmExclMult03 p(e, QStringLiteral("1"));
        clica(&p, "bbAvancar");
        QCOMPARE(roteiro.codigos().last(), QStringLiteral("1310"));
        p.lista()->defineMarcada(1, true);
        p.lista()->defineMarcada(3, true);
        e.escolhidos = p.lista()->chavesMarcadas(kChave);
        QCOMPARE(e.escolhidos.size(), 2);
    }
    TfmExclMult04 p(e);
    clica(&p, "bbAvancar");
    QVERIFY(e.concluido && e.cancelado);
    QCOMPARE(roteiro.textos().last(), QStringLiteral("2 Empregado(s) excluído(s) com sucesso."));
    QCOMPARE(vinculos(kChave), 3);
    // The stored count is six digits, zero-padded: 5 minus the 2 deleted gives "000003".
    QCOMPARE(RepositorioEstabelecimento(sessao()).le(kChave)->value(QStringLiteral("NuVinculosEstabelecimento")),
             QStringLiteral("000003"));
}

void TstManutencaoJanelas::assistenteTransferencia()
{
    InterlocutorRoteiro roteiro;
    EstadoManutencao e = estadoDe(kTituloCopEstab);
    {
        TfmCopEstab02 p(e);
        // btTodos ticks all five and btLimpar clears them; the choice is then set by hand to the
        // first and last links, so two will move.
        clica(&p, "btTodos");
        e.escolhidos = p.lista()->chavesMarcadas(kChave);
        QCOMPARE(e.escolhidos.size(), 5);
        clica(&p, "btLimpar");
        e.escolhidos = {e.escolhidos.at(0), e.escolhidos.at(4)};
    }
    TfmCopEstab03 p(e);
    // A destination of the same inscription with prefix 02 is refused with 1308, and the state
    // stays unfinished.
    p.inscricao()->setText(kOrigem);
    p.prefixo()->setText(QStringLiteral("02"));
    clica(&p, "bbAvancar");
    QCOMPARE(roteiro.codigos(), QStringList{QStringLiteral("1308")});
    QVERIFY(!e.concluido);
    const QString destino = cnpj(QStringLiteral("998877660001"));
    // Enter moves from field to field and then to "Concluir": it never runs the transfer.
    p.show();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    p.prefixo()->clear();
    p.inscricao()->clear();
    p.inscricao()->setFocus();
    // Typed key by key so that Return walks the focus chain as a user's would.
    QTest::keyClicks(p.inscricao(), destino);
    QTest::keyClick(p.inscricao(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), p.prefixo());
    QTest::keyClick(p.prefixo(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), p.botaoAvancar());
    // Still only the 1308 box: Return on the two fields opened nothing.
    QCOMPARE(roteiro.caixas.size(), 1);
    QCOMPARE(vinculos(kChave), 5);
    // "Concluir" asks first, "Não" by default: nothing moves.
    QTest::keyClick(p.botaoAvancar(), Qt::Key_Return);
    QCOMPARE(roteiro.caixas.size(), 2);
    QCOMPARE(roteiro.textos().last(),
             QStringLiteral("Transferir 2 empregados para ") + FormataInscricao(destino, QStringLiteral("1"))
                 + QStringLiteral(", prefixo 00?"));
    QCOMPARE(roteiro.caixas.last().padrao, int(BotaoNao));
    QCOMPARE(vinculos(kChave), 5);
    QVERIFY(!RepositorioEstabelecimento(sessao()).existe({kChave.anoBase, destino, QStringLiteral("00")}));
    QVERIFY(!e.concluido);
    // Confirmed with "Sim": code 1309, two links at the destination, prefix 00, and three left at
    // the origin.
    roteiro.respostas = {BotaoSim};
    clica(&p, "bbAvancar");
    QCOMPARE(roteiro.codigos().last(), QStringLiteral("1309"));
    QVERIFY(e.concluido);
    QCOMPARE(vinculos({kChave.anoBase, destino, QStringLiteral("00")}), 2);
    QCOMPARE(vinculos(kChave), 3);
}

void TstManutencaoJanelas::assistenteCodigoVinculo()
{
    InterlocutorRoteiro roteiro;
    EstadoManutencao e = estadoDe(kTituloAltVinculo);
    TfmAltVinculo02 p(e);
    p.show();
    QVERIFY(QTest::qWaitForWindowActive(&p));
    QCOMPARE(QApplication::focusWidget(), p.codigos());   // the keys go to the list of codes at once
    clica(&p, "bbAvancar");
    QCOMPARE(roteiro.codigos(), QStringList{QStringLiteral("1306")});
    // Each code is chosen by its item data; "15" is refused with 1307 on this inscription.
    p.codigos()->setCurrentIndex(p.codigos()->findData(QStringLiteral("15")));   // a CEI code on a CNPJ
    clica(&p, "bbAvancar");
    QCOMPARE(roteiro.codigos().last(), QStringLiteral("1307"));
    p.codigos()->setCurrentIndex(p.codigos()->findData(QStringLiteral("30")));
    // Every link changes: asked first, "Não" by default.
    clica(&p, "bbAvancar");
    // The question names the count of links that will change: all 5 of kChave.
    QVERIFY(roteiro.textos().last().startsWith(QStringLiteral("Alterar o código de vínculo de todos os 5 empregados")));
    QCOMPARE(roteiro.caixas.last().padrao, int(BotaoNao));
    QCOMPARE(valorUnico(sessao(), QStringLiteral("select count(*) from BD8Vinc where CoVinculo = '30'")).toInt(), 0);
    QVERIFY(!e.concluido);
    roteiro.respostas = {BotaoSim};
    clica(&p, "bbAvancar");
    // Confirmed: code 1305, and all five links now carry code 30, where none did before.
    QCOMPARE(roteiro.codigos().last(), QStringLiteral("1305"));
    QVERIFY(e.concluido);
    QCOMPARE(valorUnico(sessao(), QStringLiteral("select count(*) from BD8Vinc where CoVinculo = '30'")).toInt(), 5);
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstManutencaoJanelas)
#include "tst_manutencao_janelas.moc"
