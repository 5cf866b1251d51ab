// The link window and the two browsers driven as a user would: codes shown
// through the message seam, answers given by script.
#include "Apoio.h"
#include "JanelasTeste.h"

#include "data/BancoDados.h"
#include "entry/BarraLetras.h"
#include "entry/Contextos.h"
#include "entry/CriticaVinculoPagamentos.h"
#include "navegacao/EscolhaReferencia.h"
#include "comum/JanelaEntrada.h"
#include "navegacao/Navegacao.h"
#include "entry/RepositorioEstabelecimento.h"
#include "entry/ufmConEmpreg.h"
#include "entry/ufmConEstab.h"
#include "entry/ufmDadosEmpreg.h"
#include "platform/Interlocutor.h"
#include "rules/TabelasReferencia.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kova;
using namespace kova::teste;

namespace {

// The establishment key shared by inserted rows, the window context, the saved links and the link
// count query.
const ChaveEstabelecimento kEstab{QStringLiteral("2007"), QStringLiteral("11444777000161"), QStringLiteral("00")};

QString pis(const QString &dez) { return PisComDigito(dez); }
// Both ten-digit inputs start with 120, the prefix that navegadorVinculos types to keep two of its
// three links.
const QString kPisA = pis(QStringLiteral("1201234567"));
const QString kPisB = pis(QStringLiteral("1209876543"));
// An all-zero PIS of eleven digits, used by pisZerado where workers are told apart by name.
const QString kZeros = QStringLiteral("00000000000");

// Inserts a BD8Emp row with prefix '00', a fixed CNAE and legal nature, and a link count of
// '000000'. `tipo` goes into InInscrEstabelecimento and defaults to "1".
void insereEstab(const QString &insc, const QString &razao, const QString &ano = QStringLiteral("2007"),
                 const QString &tipo = QStringLiteral("1"))
{
    executa(sessao(),
            QStringLiteral("INSERT INTO BD8Emp (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                           "InInscrEstabelecimento, NoRazaoEstabelecimento, CoCnae2, CoNaturezaJuridica, "
                           "InEncerramentoAtividade, NuVinculosEstabelecimento, NuEstrangeirosEstabelec, "
                           "InKovaNegEstabelecimento) VALUES (?, ?, '00', ?, ?, '4711302', '2062', '2', '000000', "
                           "'00000', '0')"),
            {ano, insc, tipo, razao});
}

RegistroCampos linkCompleto(const QString &p, const QString &admissao, const QString &nome)
{
    return VinculoCompleto(p, admissao, nome);
}

// Saves through the repository with no previous key (std::nullopt). QCOMPARE fails the test here
// but returns only from this helper, so the caller goes on.
void gravaLink(const RegistroCampos &r)
{
    QCOMPARE(RepositorioVinculo(sessao()).GravaVinculo(FormaGravacaoVinculo(r, kEstab), std::nullopt),
             ResultadoGravacaoVinculo::Gravado);
}

// Points the window contexts at kEstab. With a PIS and an admission date, the link window loads
// that link; left empty, it opens blank for a new link.
void contexto(const QString &p = {}, const QString &admissao = {}, const QString &nome = {})
{
    DadosContextoEstabelecimento &e = ContextoEstabelecimento();
    e = {kEstab.anoBase, kEstab.inscricao, kEstab.prefixo, QStringLiteral("MERCADO CENTRAL"), QStringLiteral("1"), false};
    DadosContextoVinculo &v = ContextoVinculo();
    // Only the base-class part of the link context is assigned, and the three link fields are then
    // set on top of it.
    static_cast<DadosContextoEstabelecimento &>(v) = e;
    v.pis = p;
    v.admissao = admissao;
    v.nomeEmpregado = nome;
}

using teste::vaiPara;

// Types into an edit and leaves it with Tab.
void digita(TfmDadosEmpreg &j, const char *nome, const QString &texto, QWidget *proximo = nullptr)
{
    // QVERIFY2 returns from digita when the edit is not found, so a misspelled name fails without
    // typing anything.
    EditCampo *e = j.edit(QLatin1String(nome));
    QVERIFY2(e, nome);
    // The exit checks of the control left may move the focus on: come back until it stays.
    for (int n = 0; n < 4 && QApplication::focusWidget() != e; ++n) {
        // The page holding the edit is made current on every attempt, since an exit check may have
        // switched pages and a widget on a hidden page cannot take the focus.
        for (int i = 0; i < j.paginas()->count(); ++i)
            if (j.paginas()->widget(i)->isAncestorOf(e)) j.paginas()->setCurrentIndex(i);
        vaiPara(e);
    }
    e->setText(texto);
    // The field is left either towards a given widget or with Tab; processEvents lets queued focus
    // changes and boxes settle before the caller checks them.
    if (proximo) vaiPara(proximo);
    else QTest::keyClick(e, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

QString campoEmp(const char *campo)
{
    // A missing establishment yields an empty RegistroCampos, so the field reads as an empty
    // string.
    return RepositorioEstabelecimento(sessao()).le(kEstab).value_or(RegistroCampos{}).value(QLatin1String(campo));
}

int vinculosGravados()
{
    // Counts only by inscription, which is unique to kEstab in every test here.
    return valorUnico(sessao(), QStringLiteral("SELECT count(*) FROM BD8Vinc WHERE CoCgcCeiEstabelecimento = ?"),
                      {kEstab.inscricao})
        .toInt();
}

// Returns an empty name when nothing has focus, so the comparisons never dereference null.
QString focado() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

}  // namespace

class TstVinculoJanelas : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramaTeste> m_programa;
    // Created in init and deleted in cleanup, so each test starts with no scripted answers and no
    // recorded boxes.
    InterlocutorRoteiro *m_roteiro = nullptr;
    // Set just before Exibir and read by the timer lambda that runs while Exibir's modal link
    // window is open.
    QString n_nomeEsperado;

    void abre(TfmDadosEmpreg &j)
    {
        // The link named by the context is loaded before the window is shown. Waiting for
        // activation makes the later focus checks meaningful.
        j.CarregaVinculo();
        j.show();
        j.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&j));
    }

private Q_SLOTS:
    void init()
    {
        // Unlike the utilities test, every test gets a fresh program fixture.
        // ReiniciaAvisosVinculo restarts the per-run warning state that avisoCnaeTresVezes counts
        // on.
        m_programa = std::make_unique<ProgramaTeste>();
        m_roteiro = new InterlocutorRoteiro;
        insereEstab(kEstab.inscricao, QStringLiteral("MERCADO CENTRAL"));
        ReiniciaAvisosVinculo();
    }
    void cleanup()
    {
        // Puts back the default chooser, so the picker installed by descricoes does not reach
        // later tests.
        DefineEscolhedorReferencia({});
        delete m_roteiro;
        m_roteiro = nullptr;
        m_programa.reset();
    }

    // A complete link saves without a word, and the counts follow.
    void gravaCompleto()
    {
        gravaLink(linkCompleto(kPisA, "01012006", "MARIA DA SILVA"));
        contexto(kPisA, "01012006");
        TfmDadosEmpreg j;
        abre(j);
        // A link loaded from the context opens in mode "A", and Ok saves it with no box at all.
        QCOMPARE(j.modo(), QString("A"));
        j.btOk()->click();
        QCOMPARE(m_roteiro->codigos(), QStringList());
        QCOMPARE(j.result(), int(QDialog::Accepted));
        // Saving sets the establishment's count of links, kept as six digits.
        QCOMPARE(campoEmp("NuVinculosEstabelecimento"), QString("000001"));
    }

    // A new link with the PIS of another link: "1050"; yes copies the personal
    // data, no closes and leaves the PIS for the browser's search box.
    void mesmoPis()
    {
        gravaLink(linkCompleto(kPisA, "01012006", "MARIA DA SILVA"));
        gravaLink(linkCompleto(kPisB, "01012006", "JOSE SOUZA"));
        contexto();
        {
            TfmDadosEmpreg j;
            abre(j);
            // Answers are queued before typing because the box appears during the exit of
            // dePisPasep. Yes copies the other link's name and CPF, disables the year of arrival
            // and moves the focus to deCPF.
            m_roteiro->respostas = {BotaoSim};
            digita(j, "dePisPasep", kPisA);
            QCOMPARE(m_roteiro->codigos(), QStringList{"1050"});
            QCOMPARE(j.edit("deNomeEmpregado")->text(), QString("MARIA DA SILVA"));
            QCOMPARE(j.edit("deCPF")->valor(), QString("52998224725"));
            QVERIFY(!j.edit("deAnoChegada")->isEnabled());   // a Brazilian has no year of arrival
            QCOMPARE(focado(), QString("deCPF"));
        }
        m_roteiro->limpa();
        TfmDadosEmpreg j;
        abre(j);
        // "Não" closes the window without saving: still 2 links. The PIS is kept for the browser,
        // which shows it in its box and lists the one matching link.
        m_roteiro->respostas = {BotaoNao};
        digita(j, "dePisPasep", kPisB);
        QCOMPARE(m_roteiro->codigos(), QStringList{"1050"});
        QVERIFY(!j.isVisible());
        QCOMPARE(j.pisParaPesquisa(), kPisB);
        QCOMPARE(vinculosGravados(), 2);
        TfmConEmpreg navegador;
        navegador.definePisInicial(j.pisParaPesquisa());
        navegador.show();
        QCOMPARE(navegador.edPisPasep()->text(), kPisB);
        QCOMPARE(navegador.linhas(), 1);
    }

    // The PIS and admission of an existing link: "1051", yes turns the window into that link.
    void mesmaAdmissao()
    {
        gravaLink(linkCompleto(kPisA, "01022007", "MARIA DA SILVA"));
        contexto();
        TfmDadosEmpreg j;
        abre(j);
        // Two yes answers are needed: one for "1050" on the PIS and one for "1051" on the
        // admission. The window then becomes the stored link, with delete enabled and its saved
        // January value.
        m_roteiro->respostas = {BotaoSim, BotaoSim};
        digita(j, "dePisPasep", kPisA);
        digita(j, "deAdmissao", "01022007");
        QCOMPARE(m_roteiro->codigos(), (QStringList{"1050", "1051"}));
        QCOMPARE(j.modo(), QString("A"));
        QVERIFY(j.btExcluir()->isEnabled());
        QCOMPARE(j.edit("edJaneiro")->text(), QString("1.500,00"));
        QCOMPARE(j.paginas()->currentIndex(), 0);
        QCOMPARE(focado(), QString("deNomeEmpregado"));
    }

    // Moving an existing link's admission onto another link of the worker: "1058", the old date back.
    void admissaoDeOutroVinculo()
    {
        gravaLink(linkCompleto(kPisA, "01022007", "MARIA DA SILVA"));
        gravaLink(linkCompleto(kPisA, "01062007", "MARIA DA SILVA"));
        contexto(kPisA, "01022007");
        TfmDadosEmpreg j;
        abre(j);
        // The admission is moved onto the date of the worker's other link: "1058" puts back
        // 01022007 and keeps the focus there.
        digita(j, "deAdmissao", "01062007");
        QCOMPARE(m_roteiro->codigos(), QStringList{"1058"});
        QCOMPARE(j.edit("deAdmissao")->valor(), QString("01022007"));
        QCOMPARE(focado(), QString("deAdmissao"));
    }

    // Workers whose PIS is all zeros are told apart by name.
    void pisZerado()
    {
        // Both links share the all-zero PIS and the admission date and differ only by NoEmpregado.
        // The context name "BIA" selects the second, as its January value shows.
        RegistroCampos ana = linkCompleto(kZeros, "01022007", "ANA");
        ana.insert("CoVinculo", "80");
        gravaLink(ana);
        RegistroCampos bia = ana;
        bia.insert("NoEmpregado", "BIA");
        bia.insert("VaJaneiroEmpregado", "2.000,00");
        gravaLink(bia);
        contexto(kZeros, "01022007", "BIA");
        TfmDadosEmpreg j;
        abre(j);
        QCOMPARE(j.edit("deNomeEmpregado")->text(), QString("BIA"));
        QCOMPARE(j.edit("edJaneiro")->text(), QString("2.000,00"));
        // With no scripted answer, the delete question takes its default, so the window stays open
        // and nothing is deleted.
        j.btExcluir()->click();
        QCOMPARE(m_roteiro->textos(), QStringList{"Deseja excluir o vínculo ?"});
        QVERIFY(j.isVisible());   // the default answer is no
        m_roteiro->limpa();
        m_roteiro->respostas = {BotaoSim};
        j.btExcluir()->click();
        QCOMPARE(vinculosGravados(), 1);
        // Only BIA's link goes: ANA's link, same PIS and date, still exists, and the count is
        // recomputed to 000001.
        QVERIFY(RepositorioVinculo(sessao()).VerificaAdmissao({kEstab, kZeros, "01022007", "ANA"}));
        QCOMPARE(campoEmp("NuVinculosEstabelecimento"), QString("000001"));
    }

    // Under 16 without permit (type of link other than 55): the save asks "3532"; only yes deletes the link.
    void menorSemAlvara()
    {
        RegistroCampos r = linkCompleto(kPisA, "01022007", "JOAO MENOR");
        // A birth on 10031993 against an admission on 01022007 makes the worker 13 at admission,
        // which sets off "3532" on Ok.
        r.insert("DaNascimentoEmpregado", "10031993");
        gravaLink(r);
        gravaLink(linkCompleto(kPisB, "01022007", "OUTRO"));
        contexto(kPisA, "01022007");
        TfmDadosEmpreg j;
        abre(j);
        // With no scripted answer, "3532" gets its default, so both links remain and the window
        // stays open.
        j.btOk()->click();   // Enter answers the question: it deletes nothing
        QVERIFY(m_roteiro->codigos().contains("3532"));
        QVERIFY(j.isVisible());
        QCOMPARE(vinculosGravados(), 2);
        m_roteiro->limpa();
        m_roteiro->respostas = {BotaoSim};
        j.btOk()->click();
        QVERIFY(m_roteiro->codigos().contains("3532"));
        QVERIFY(!j.isVisible());
        QCOMPARE(vinculosGravados(), 1);
        QCOMPARE(campoEmp("NuVinculosEstabelecimento"), QString("000001"));
        // After deleting the link, the window closes without asking to return to the browser,
        // since another link remains.
        QVERIFY(!j.voltaAoNavegador());
    }

    // The link-against-CNAE warning on the first three exits of a run and never again.
    void avisoCnaeTresVezes()
    {
        // Sets this CNAE on every establishment row, so that link type "10" sets off "3507" on
        // leaving deVinculo.
        executa(sessao(), "UPDATE BD8Emp SET CoCnae2 = '8411600'");
        gravaLink(linkCompleto(kPisA, "01022007", "MARIA DA SILVA"));
        contexto(kPisA, "01022007");
        TfmDadosEmpreg j;
        abre(j);
        int vistos = 0;
        for (int i = 0; i < 5; ++i) {
            m_roteiro->limpa();
            // Each pass returns to deVinculo and leaves it for deCodDeslig. The five passes expect
            // "3507" on the first three only, counted per run since init reset the warnings.
            digita(j, "deVinculo", "10", j.edit("deCodDeslig"));
            vistos += m_roteiro->codigos().count("3507");
            QCOMPARE(m_roteiro->codigos().count("3507"), i < 3 ? 1 : 0);
        }
        QCOMPARE(vistos, 3);
    }

    // Deleting the last link: counts "000000" and back to the establishment browser.
    void ultimoVinculoExcluido()
    {
        gravaLink(linkCompleto(kPisA, "01022007", "MARIA DA SILVA"));
        // The count is set to 000007 beforehand; seeing 000000 afterwards shows it is recomputed
        // from the rows rather than decremented.
        executa(sessao(), "UPDATE BD8Emp SET NuVinculosEstabelecimento = '000007'");
        contexto(kPisA, "01022007");
        TfmConEmpreg navegador;
        // The outer timer runs once navegador.exec() has started. It arms the inner timer and then
        // calls Exibir, whose modal link window is where the inner timer fires and deletes the
        // only link with yes.
        QTimer::singleShot(0, &navegador, [&] {
            QVERIFY(navegador.isVisible());
            QTimer::singleShot(0, [&] {
                auto *j = qobject_cast<TfmDadosEmpreg *>(QApplication::activeModalWidget());
                QVERIFY(j);
                m_roteiro->respostas = {BotaoSim};
                j->btExcluir()->click();
            });
            navegador.grade()->setCurrentIndex(navegador.grade()->model()->index(0, 0));
            navegador.Exibir();
        });
        navegador.exec();
        QVERIFY(navegador.voltaAoNavegador());
        QCOMPARE(campoEmp("NuVinculosEstabelecimento"), QString("000000"));
        QCOMPARE(vinculosGravados(), 0);
    }

    // Money entry on the monthly values.
    void valoresMensais()
    {
        gravaLink(linkCompleto(kPisA, "01012006", "MARIA DA SILVA"));
        contexto(kPisA, "01012006");
        TfmDadosEmpreg j;
        abre(j);
        // 10000000 sets off "0315" and the focus stays. 1500 then passes, and "1234,56" is shown
        // as "1.234,56".
        digita(j, "edFevereiro", "10000000");
        QCOMPARE(m_roteiro->codigos(), QStringList{"0315"});
        QCOMPARE(focado(), QString("edFevereiro"));
        m_roteiro->limpa();
        digita(j, "edFevereiro", "1500");
        digita(j, "edJaneiro", "1234,56", j.edit("deHorasJaneiro"));
        QCOMPARE(j.edit("edJaneiro")->text(), QString("1.234,56"));
        QCOMPARE(m_roteiro->codigos(), QStringList());
        j.btOk()->click();
        QCOMPARE(j.result(), int(QDialog::Accepted));
        // The value is stored as cents in nine digits: 1.234,56 becomes 123456, padded to
        // 000123456.
        QCOMPARE(RepositorioVinculo(sessao())
                     .CarregaVinculo({kEstab, kPisA, "01012006", {}})
                     ->value("VaJaneiroEmpregado"),
                 QString("000123456"));
    }

    // Leaving December: "3679" for the unpaid month of admission; "1060" when all are zero.
    void dezembro()
    {
        RegistroCampos r = linkCompleto(kPisA, "01032007", "MARIA DA SILVA");
        // Months 1 to 3 are 0,00 and months 4 to 12 are 1.500,00, with admission in March: March
        // is unpaid, so leaving December with 1500 gives "3679" and the focus still moves on.
        for (int m = 1; m <= 12; ++m) r.insert(CampoValorMes(m), m >= 4 ? "1.500,00" : "0,00");
        gravaLink(r);
        contexto(kPisA, "01032007");
        {
            TfmDadosEmpreg j;
            abre(j);
            digita(j, "edDezembro", "1500", j.edit("deHorasDezembro"));
            QCOMPARE(m_roteiro->codigos(), QStringList{"3679"});
            QCOMPARE(focado(), QString("deHorasDezembro"));
        }
        m_roteiro->limpa();
        RegistroCampos z = linkCompleto(kPisB, "01012006", "JOSE SOUZA");
        // The second link has a leave from 0101 to 3112 and zero in every month. Leaving December
        // with 0 gives "1060", and the focus moves on as well.
        z.insert("CoMotivoPrimAfas", "10");
        z.insert("DaInicioprimeiroAfas", "0101");
        z.insert("DaFinalPrimeiroAfas", "3112");
        for (int m = 1; m <= 12; ++m) z.insert(CampoValorMes(m), "0,00");
        gravaLink(z);
        contexto(kPisB, "01012006");
        TfmDadosEmpreg j;
        abre(j);
        digita(j, "edDezembro", "0", j.edit("deHorasDezembro"));
        QCOMPARE(m_roteiro->codigos(), QStringList{"1060"});
        QCOMPARE(focado(), QString("deHorasDezembro"));   // the user goes on
    }

    // Yes to "3699" on May's hours moves to June's value.
    void limiteHoras()
    {
        gravaLink(linkCompleto(kPisA, "01012006", "MARIA DA SILVA"));
        contexto(kPisA, "01012006");
        TfmDadosEmpreg j;
        abre(j);
        // 200 hours in May set off "3699"; yes moves the focus to June's value.
        m_roteiro->respostas = {BotaoSim};
        digita(j, "deHorasMaio", "200");
        QCOMPARE(m_roteiro->codigos(), QStringList{"3699"});
        QCOMPARE(focado(), QString("edJunho"));
    }

    // The 13th salary: 1,6 times the average saves with "3508"; both values zero give "1061".
    void decimoTerceiro()
    {
        RegistroCampos r = linkCompleto(kPisA, "01012006", "MARIA DA SILVA");
        // An advance in month 11 and a final part in month 12, each 1.200,00, add up to 2.400,00.
        // Ok shows "3508" yet still saves.
        r.insert("Me13AdiantamentoEmpregado", "11");
        r.insert("Va13AdiantamentoEmpregado", "1.200,00");
        r.insert("Me13ParcelaFinalEmpregado", "12");
        r.insert("Va13ParcelaFinalEmpregado", "1.200,00");
        gravaLink(r);
        contexto(kPisA, "01012006");
        {
            TfmDadosEmpreg j;
            abre(j);
            j.btOk()->click();
            QCOMPARE(m_roteiro->codigos(), QStringList{"3508"});
            QCOMPARE(j.result(), int(QDialog::Accepted));
        }
        m_roteiro->limpa();
        gravaLink(linkCompleto(kPisB, "01012006", "JOSE SOUZA"));
        contexto(kPisB, "01012006");
        TfmDadosEmpreg j;
        abre(j);
        // Both 13th-salary values end up zero or empty when leaving the final part, which gives
        // "1061".
        digita(j, "edAdiantamento", "0");
        digita(j, "edParcelaFinal", "", j.edit("deHorasJaneiro"));
        QCOMPARE(m_roteiro->codigos(), QStringList{"1061"});
    }

    // 366 days of leave are refused with the fixed text.
    void diasAfastamento()
    {
        gravaLink(linkCompleto(kPisA, "01012006", "MARIA DA SILVA"));
        contexto(kPisA, "01012006");
        TfmDadosEmpreg j;
        abre(j);
        // 366 is refused with the fixed text and the focus stays. 365 passes, and the focus moves
        // on to deCNPJSindical.
        digita(j, "deAfastQtDias", "366");
        QCOMPARE(m_roteiro->textos(),
                 QStringList{"A soma do total de dias de afastamento não pode ser maior que 365 dias."});
        QCOMPARE(focado(), QString("deAfastQtDias"));
        m_roteiro->limpa();
        digita(j, "deAfastQtDias", "365");
        QCOMPARE(m_roteiro->textos(), QStringList());
        QCOMPARE(focado(), QString("deCNPJSindical"));
    }

    // An amount paid on dismissal without a cause: "3675", the value kept, on to the next amount.
    void verbaSemDesligamento()
    {
        // A blank new link has no dismissal code, so a vacation amount gives "3675". The value is
        // kept, formatted as "300,00", and the focus moves to the next amount.
        contexto();
        TfmDadosEmpreg j;
        abre(j);
        digita(j, "deValorGlobalFerias", "300");
        QCOMPARE(m_roteiro->codigos(), QStringList{"3675"});
        QCOMPARE(j.edit("deValorGlobalFerias")->text(), QString("300,00"));
        QCOMPARE(focado(), QString("deValorGlobalMultas"));
    }

    // A whole link, twelve months included, typed with the keyboard alone.
    void soTeclado()
    {
        contexto();
        TfmDadosEmpreg j;
        abre(j);
        QCOMPARE(focado(), QString("dePisPasep"));
        // Each key press is followed by processEvents so that exit checks and focus moves finish
        // before the next check.
        const auto tecla = [](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget(), k);
            QCoreApplication::processEvents();
        };
        const auto campo = [&](const char *esperado, const QString &texto) {
            // Both sides end with the codes shown so far, so a failure message shows the boxes
            // that explain a wrong focus. An empty text means only Return is pressed.
            QCOMPARE(focado() + m_roteiro->codigos().join(QLatin1Char(' ')), QString::fromLatin1(esperado) + m_roteiro->codigos().join(QLatin1Char(' ')));
            if (!texto.isEmpty()) QTest::keyClicks(QApplication::focusWidget(), texto);
            tecla(Qt::Key_Return);
        };
        campo("dePisPasep", kPisA);
        campo("deNomeEmpregado", "MARIA DA SILVA");
        campo("deNascimento", "15051980");
        campo("deNacionalidade", "10");
        campo("deInstrucao", "07");
        campo("deCarteiraTrab", "12345678");
        campo("deCarteiraTrabSerie", "00123");
        campo("deCPF", "52998224725");
        campo("deUsoEmpregado", "");
        campo("deRaca", "2");
        QCOMPARE(focado(), QString("dgDeficiencia_0"));
        // In the deficiency radio group, Right then Space selects the second option, which is
        // saved as InDeficienteFisico "2".
        tecla(Qt::Key_Right);   // "Não"
        tecla(Qt::Key_Space);
        tecla(Qt::Key_Return);
        campo("cbSexo", "2");
        campo("deAdmissao", "01012006");
        campo("deTipoAdmissao", "2");
        campo("edSalario", "1500");
        campo("deHoras", "44");
        campo("deTipoSalContratual", "1");
        campo("deCBO", "521110");
        campo("deVinculo", "10");
        campo("deCodDeslig", "");
        campo("deMunicipioTrabalho", "3550308");
        for (const char *a : {"Prim", "Seg", "Ter"}) {
            campo(qPrintable(QStringLiteral("de%1Cod").arg(a)), "");
            campo(qPrintable(QStringLiteral("de%1Inicio").arg(a)), "");
            campo(qPrintable(QStringLiteral("de%1Final").arg(a)), "");
        }
        campo("deAfastQtDias", "");
        campo("deCNPJSindical", "");
        campo("deValorSindical", "");
        QCOMPARE(focado(), QString("dbrSindicalizado_0"));
        tecla(Qt::Key_Right);
        tecla(Qt::Key_Space);
        tecla(Qt::Key_Return);
        for (const char *n : {"deCNPJPrimeiroAssociativa", "devalorPrimeiroAssociativa", "deCNPJSegundoAssociativa",
                              "deValorSegundoAssociativa", "deCNPJAssistencial", "deValorAssistencial",
                              "deCNPJConfederativa", "deValorConfederativa"})
            campo(n, "");
        const char *const meses[] = {"Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho",
                                     "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
        for (int m = 0; m < 12; ++m) {
            // The months are typed as "1500,10" to "1500,21", so January is stored as 000150010
            // and December as 000150021.
            campo(qPrintable(QStringLiteral("ed%1").arg(meses[m])), QStringLiteral("1500,%1").arg(m + 10));
            campo(qPrintable(QStringLiteral("deHoras%1").arg(meses[m])), "");
        }
        for (const char *n : {"deMesAdiantamento", "edAdiantamento", "deMesParcelaFinal", "edParcelaFinal"}) campo(n, "");
        // The last field ends on BtOk, and Space clicks it. The empty 13th-salary values give
        // "1061", after "3687".
        QCOMPARE(focado(), QString("BtOk"));
        tecla(Qt::Key_Space);
        QCOMPARE(m_roteiro->codigos().join(QLatin1Char(' ')), QString("3687 1061"));
        QCOMPARE(j.result(), int(QDialog::Accepted));
        const auto r = RepositorioVinculo(sessao()).CarregaVinculo({kEstab, kPisA, "01012006", {}});
        QVERIFY(r);
        QCOMPARE(r->value("NoEmpregado"), QString("MARIA DA SILVA"));
        QCOMPARE(r->value("InSexo"), QString("2"));
        QCOMPARE(r->value("VaJaneiroEmpregado"), QString("000150010"));
        QCOMPARE(r->value("VaDezembroEmpregado"), QString("000150021"));
        // Hours left empty are stored as "000"; the salary 1500 is stored as 000150000.
        QCOMPARE(r->value("HoTrabalhadasMaio"), QString("000"));
        QCOMPARE(r->value("InDeficienteFisico"), QString("2"));
        QCOMPARE(r->value("InSindicalizadoVinculo"), QString("2"));
        QCOMPARE(r->value("VaSalContratualEmpregado"), QString("000150000"));
        QCOMPARE(campoEmp("NuVinculosEstabelecimento"), QString("000001"));
    }

    // Every coded field shows its description as soon as its code is set,
    // typed or picked; a picked code then runs the field's exit check.
    void descricoes_data()
    {
        // Each row gives the code edit, the code to set, the objectName of the widget showing the
        // description, and the expected text.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("esperado");
        const auto linha = [](const char *nome, const char *edit, const char *codigo, const char *descricao,
                              const QString &esperado) {
            QTest::newRow(nome) << QString(edit) << QString(codigo) << QString(descricao) << esperado;
        };
        linha("nacionalidade", "deNacionalidade", "20", "edTxNacionalidade", "Brasileira naturalizada");
        linha("instrução", "deInstrucao", "08", "edTxInstrucao", "Educação superior incompleta");
        linha("raça", "deRaca", "8", "edTxRaca", "Parda");
        linha("deficiência", "deDeficiente", "2", "edTxDeficiente", "Deficiência auditiva");
        linha("tipo de admissão", "deTipoAdmissao", "1", "edTxTipoAdmissao", "Admissão de empregado no primeiro emprego");
        linha("tipo de salário", "deTipoSalContratual", "2", "edTxTipoSalario", "Quinzenal");
        // An empty expectation is filled in at run time from the current occupation table, so the
        // row does not depend on which table is loaded.
        linha("CBO", "deCBO", "521110", "edTxCBO", QString());   // the name of the occupation table in use
        linha("tipo de vínculo", "deVinculo", "20", "edTxVinculo",
              "Trabalhador rural vinculado a empregador pessoa jurídica por contrato de trabalho regido pela Lei nº "
              "5.889/73, por prazo indeterminado");
        linha("desligamento", "deCodDeslig", "12", "edTxDeslig", "Término do contrato de trabalho");
        linha("município", "deMunicipioTrabalho", "3304557", "edNoMunicipioTrabalho", "RIO DE JANEIRO");
        linha("primeiro afastamento", "dePrimCod", "20", "edTxPrimCod", "Acidente do trabalho de trajeto");
        linha("segundo afastamento", "deSegCod", "20", "edTxSegCod", "Acidente do trabalho de trajeto");
        linha("terceiro afastamento", "deTerCod", "20", "edTxTerCod", "Acidente do trabalho de trajeto");
        linha("mês do adiantamento", "deMesAdiantamento", "11", "edNomeMesAdiantamento", "Novembro");
        linha("mês da parcela final", "deMesParcelaFinal", "12", "edNomeMesParcelaFinal", "Dezembro");
    }
    void descricoes()
    {
        QFETCH(QString, edit);
        QFETCH(QString, codigo);
        QFETCH(QString, descricao);
        QFETCH(QString, esperado);
        if (esperado.isEmpty()) esperado = TabelasReferencia::atual().ocupacao(codigo)->nome;
        RegistroCampos r = linkCompleto(kPisA, "01012006", "MARIA DA SILVA");
        r.insert("CoCbo", "411010");
        r.insert("InDeficienteFisico", "1");
        r.insert("CoDeficienteFisico", "1");
        gravaLink(r);
        contexto(kPisA, "01012006");
        // A widget that is neither a QLabel nor a QLineEdit gives a placeholder that never
        // matches, so a wrong objectName fails the test.
        const auto mostrada = [&](TfmDadosEmpreg &j) {
            QWidget *d = j.findChild<QWidget *>(descricao);
            if (auto *l = qobject_cast<QLabel *>(d)) return l->text();
            if (auto *e = qobject_cast<QLineEdit *>(d)) return e->text();
            return QString("(sem descrição)");
        };
        {
            TfmDadosEmpreg j;
            abre(j);
            QVERIFY(mostrada(j) != esperado);
            digita(j, qPrintable(edit), codigo);
            QCOMPARE(mostrada(j), esperado);
        }
        m_roteiro->limpa();
        // The second pass replaces the reference chooser with one that returns the code directly,
        // as if the user had picked it.
        DefineEscolhedorReferencia([&](Seletor, QWidget *) { return codigo; });
        TfmDadosEmpreg j;
        abre(j);
        // The button name is "sb" plus the edit name without its first two letters: deCBO gives
        // sbCBO.
        QToolButton *botao = j.findChild<QToolButton *>("sb" + edit.mid(2));
        QVERIFY(botao);
        for (int i = 0; i < j.paginas()->count(); ++i)
            if (j.paginas()->widget(i)->isAncestorOf(botao)) j.paginas()->setCurrentIndex(i);
        botao->click();
        // The code is compared with any '-' removed.
        QCOMPARE(j.edit(edit)->valor(), QString(codigo).remove('-'));
        QCOMPARE(mostrada(j), esperado);
        QVERIFY(QApplication::focusWidget() != j.edit(edit));   // the exit check passed and moved on
        if (edit == "dePrimCod")   // as typing does, the first leave tells which year it concerns
            QVERIFY(m_roteiro->textos().join('|').contains("referem-se ao ano-base 2007"));
    }

    // The establishment browser: number and letter filters, focus rules, the following year.
    void navegadorEstabelecimentos()
    {
        // Together with kEstab, three rows fall in 2007 and one in 2008, so the first listing
        // shows 4 rows.
        insereEstab("12345678000195", "VIACAO ALFA");
        insereEstab("00123456789012", "WALMIR SA", "2007", "2");
        insereEstab("98765432000198", "XAVIER LTDA");
        insereEstab("12399999000100", "BETA DO ANO SEGUINTE", "2008");
        TfmConEstab b;
        QList<ChaveEstabelecimento> abertos;
        b.abreEstabelecimento = [&](const ChaveEstabelecimento &c) { abertos << c; };
        b.show();
        b.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b));
        QCOMPARE(b.linhas(), 4);
        QCOMPARE(focado(), QString("mdInscricao"));

        // "123" matches 12345678000195 and the type "2" row 00123456789012. 12399999000100 also
        // matches but is of 2008, so the listing has 2 rows.
        QTest::keyClicks(b.mdInscricao(), "123");
        QCOMPARE(b.linhas(), 2);   // the CNPJ and the type "2" row kept with "00" in front
        QCOMPARE(b.linha(0).inscricao, QString("00123456789012"));
        QCOMPARE(b.linha(1).inscricao, QString("12345678000195"));
        QCOMPARE(b.anoListado(), QString("2007"));

        // A letter button empties the inscription box: "VW" lists VIACAO and WALMIR with the focus
        // on the grid. "X" leaves one row, so the focus goes to BtExibir, and Space hands that key
        // to the callback.
        b.letras()->botao("VW")->click();
        QVERIFY(b.mdInscricao()->text().isEmpty());
        QCOMPARE(b.linhas(), 2);
        QCOMPARE(focado(), QString("DBGridEstab"));
        b.letras()->botao("X")->click();
        QCOMPARE(b.linhas(), 1);
        QCOMPARE(b.linha(0).razao, QString("XAVIER LTDA"));
        QCOMPARE(focado(), QString("BtExibir"));   // one row
        QTest::keyClick(b.btExibir(), Qt::Key_Space);
        QCOMPARE(abertos.size(), 1);
        QCOMPARE(abertos.at(0).inscricao, QString("98765432000198"));

        // Handed back a row of the following year: the next listing shows that year;
        // the first search returns to the working base year.
        ListaAnoBase() = false;
        // With ListaAnoBase false, the reload lists the following year, where only the 2008 row
        // exists. Typing in edRazao goes back to 2007 and sets the flag again.
        b.recarrega();
        QCOMPARE(b.anoListado(), QString("2008"));
        QCOMPARE(b.linhas(), 1);
        QTest::keyClicks(b.edRazao(), "M");
        QCOMPARE(b.anoListado(), QString("2007"));
        QCOMPARE(b.linhas(), 1);
        QVERIFY(ListaAnoBase());
    }

    // The link browser: PIS and name filters, the position kept after a link was opened,
    // and a link without PIS offered for deletion.
    void navegadorVinculos()
    {
        gravaLink(linkCompleto(kPisA, "01012006", "ANA"));
        gravaLink(linkCompleto(kPisB, "01012006", "VERA"));
        gravaLink(linkCompleto(pis("5555555555"), "01012006", "WILSON"));
        contexto();
        // The static remembered row is reset, so a position left by an earlier test does not
        // apply.
        TfmConEmpreg::LinhaVinculo() = 0;
        TfmConEmpreg n;
        n.show();
        n.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&n));
        QCOMPARE(n.linhas(), 3);
        QCOMPARE(focado(), QString("edPisPasep"));
        QTest::keyClicks(n.edPisPasep(), "120");
        QCOMPARE(n.linhas(), 2);
        QTest::keyClicks(n.edNome(), "VE");
        QCOMPARE(n.linhas(), 1);
        QTest::keyClick(n.edNome(), Qt::Key_Tab);
        QCOMPARE(focado(), QString("BtExibir"));
        n.letras()->botao("Todos")->click();
        QCOMPARE(n.linhas(), 3);

        // Open the third link and come back: the same position is selected.
        n.grade()->setCurrentIndex(n.grade()->model()->index(2, 0));
        const QPoint onde = n.pos();
        // This runs inside the modal link window that Exibir opens. The browser is hidden, the
        // loaded name matches grid column 1 of row 2, and Cancel is answered yes.
        QTimer::singleShot(0, [this, &n] {
            auto *j = qobject_cast<TfmDadosEmpreg *>(QApplication::activeModalWidget());
            QVERIFY(j);
            QVERIFY(!n.isVisible());   // the browser steps aside while the link is open
            QCOMPARE(j->registro().value("NoEmpregado"), n_nomeEsperado);
            m_roteiro->respostas = {BotaoSim};
            j->btCancelar()->click();
        });
        // Set before Exibir because the timer lambda reads it while Exibir is still running.
        n_nomeEsperado = n.grade()->model()->index(2, 1).data().toString();
        n.Exibir();
        QVERIFY(n.isVisible());
        QCOMPARE(n.pos(), onde);
        QCOMPARE(TfmConEmpreg::LinhaVinculo(), 2);
        QCOMPARE(n.grade()->currentIndex().row(), 2);

        // A link stored without PIS cannot be opened: Exibir offers its deletion.
        executa(sessao(),
                "INSERT INTO BD8Vinc (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, CoPisPasepEmpregado,"
                " DaAdmissaoEmpregado, NoEmpregado, CoNacionalidade) VALUES (?, ?, ?, '', '01012007', 'SEM PIS', '10')",
                {kEstab.anoBase, kEstab.inscricao, kEstab.prefixo});
        n.MontaQuery(true);
        QCOMPARE(n.linhas(), 4);
        int semPis = -1;
        // The row is found by its empty PIS rather than by position, since the order of the rows
        // is not fixed here.
        for (int i = 0; i < n.linhas(); ++i)
            if (n.pisDaLinha(i).isEmpty()) semPis = i;
        n.grade()->setCurrentIndex(n.grade()->model()->index(semPis, 0));
        m_roteiro->limpa();
        m_roteiro->respostas = {BotaoSim};
        // Yes to the deletion offer removes the row, the listing drops to 3, and the count is
        // recomputed to 000003.
        n.Exibir();
        QCOMPARE(m_roteiro->textos(), QStringList{"Este empregado deve ser excluído. Deseja excluir ?"});
        QCOMPARE(n.linhas(), 3);
        QCOMPARE(campoEmp("NuVinculosEstabelecimento"), QString("000003"));
    }
};

QTEST_MAIN(TstVinculoJanelas)
#include "tst_vinculo_janelas.moc"
