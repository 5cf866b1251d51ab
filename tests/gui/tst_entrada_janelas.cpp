// The new-declaration, establishment and responsible-person windows driven as a user would.
#include "Apoio.h"
#include "JanelasTeste.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "entry/Contextos.h"
#include "navegacao/EscolhaReferencia.h"
#include "entry/RepositorioEstabelecimento.h"
#include "entry/RepositorioResponsavel.h"
#include "entry/ufmDadosEstab.h"
#include "entry/ufmDadosResp.h"
#include "entry/ufmNovaDecl.h"
#include "entry/ufmSemEmpregados.h"
#include "entry/ufmTipoInscricao.h"
#include "platform/Servicos.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace kova;

namespace {

// Drives the new-declaration, establishment and responsible-person windows with focus moves,
// clicks and keys. It then checks the message codes recorded by InterlocutorRoteiro and the rows
// read back through the repositories. initTestCase installs the test program, the message
// recorder, a help recorder and a reference chooser that returns an empty string. init empties
// BD8Emp, BD8Vinc and BD8Resp before each test, switches the no-employee hint off and clears the
// recorded messages. Tests seed rows with guarda and insereVinculo, set the recorder's respostas
// before any action that asks a question, and open a window on the seeded key.
const QString kCnpj = QStringLiteral("11444777000161");
// kAmbos is accepted both as a CNPJ and as a CEI: numeroDosDoisTiposTrocaDeTipo shows it under
// both masks.
const QString kAmbos = QStringLiteral("00308841000160");
// A twelve-digit CEI. It is stored padded with "00" to fourteen digits, for example
// "00123456789010".
const QString kCei12 = QStringLiteral("123456789010");

// Records every context passed to mostraAjudaContexto, so ajudaDoControle can compare the sequence
// of F1 presses.
class AjudaRegistrada final : public Ajuda {
public:
    void mostraAjuda() override {}
    void mostraAjudaContexto(int c) override { contextos << c; }
    QList<int> contextos;
};

using teste::mostra;
using teste::vaiPara;

// Types into an edit and leaves it for `proximo`.
void digita(EditCampo *e, const QString &texto, QWidget *proximo)
{
    // Focus enters the field and then leaves it for `proximo`. Leaving is what runs the field's
    // exit check, so tests that expect a message right after digita depend on that second move.
    vaiPara(e);
    e->setText(texto);
    vaiPara(proximo);
}

void clica(QAbstractButton *b)
{
    // processEvents after the click lets work queued by the click run before the test asserts.
    vaiPara(b);
    b->click();
    QCoreApplication::processEvents();
}

// A complete establishment in stored form.
RegistroCampos linhaEstabelecimento(const QString &inscricao, const QString &tipo, const QString &prefixo)
{
    // Builds the record from NovoEstabelecimento for 2007 and its defaults, then inserts the fixed
    // fields after the defaults. Numbers are in stored form: "000012" is shown as 12, and
    // VaGlobalSindical "00015000" is shown as 150,00, as contagemIgualAosVinculos checks.
    // NuVinculosEstabelecimento "000099" deliberately disagrees with the links the tests insert.
    RegistroCampos r = NovoEstabelecimento(QStringLiteral("2007"));
    r.insert("CoCgcCeiEstabelecimento", inscricao);
    r.insert("InInscrEstabelecimento", tipo);
    r.insert("NuPrefixoEstabelecimento", prefixo);
    r.insert("NoRazaoEstabelecimento", "SUPERMERCADO BOM PRECO LTDA");
    AplicaPadroesNovoEstabelecimento(r);
    const QList<std::pair<const char *, const char *>> campos = {
        {"EdEstabelecimento", "RUA DAS FLORES"}, {"NuEnderecoEstabelecimento", "000012"},
        {"NoBairroEstabelecimento", "CENTRO"},   {"CoCepEstabelecimento", "01310100"},
        {"CoMunicipio", "3550308"},              {"NoMunicEstabelecimento", "São Paulo"},
        {"SgUf", "SP"},                          {"NuDDD", "11"},
        {"NuTelefone", "32223333"},              {"CoCnae2", "4711302"},
        {"CoNaturezaJuridica", "2062"},          {"NuProprietEstabelecimento", "02"},
        {"MeDataBase", "05"},                    {"InOptanteSimples", "2"},
        {"InParticipaPAT", "2"},                 {"InCentralizada", "2"},
        {"InSindicalizada", "2"},                {"CoCNPJSindical", "33592456000147"},
        {"VaGlobalSindical", "00015000"},        {"NuVinculosEstabelecimento", "000099"},
        {"InOpcaoAberta", ""},
    };
    for (const auto &[c, v] : campos) r.insert(QLatin1String(c), QString::fromUtf8(v));
    return r;
}

void insereVinculo(const QString &inscricao, const QString &prefixo, const QString &pis, const QString &nacionalidade)
{
    // A minimal link row with a fixed admission date and name. Only the key, the PIS and the
    // nationality vary between calls.
    executa(sessao(),
            QStringLiteral("INSERT INTO BD8Vinc (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                           "CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado, CoNacionalidade) "
                           "VALUES ('2007', ?, ?, ?, '01012007', 'FULANO', ?)"),
            {inscricao, prefixo, pis, nacionalidade});
}

int contaVinculos(const QString &prefixo)
{
    // Counts by prefix alone, across every inscription. This is enough because each test inserts
    // links under a single inscription.
    return valorUnico(sessao(), QStringLiteral("SELECT count(*) FROM BD8Vinc WHERE NuPrefixoEstabelecimento = ?"),
                      {prefixo})
        .toInt();
}

QString campoEmp(const ChaveEstabelecimento &c, const char *campo)
{
    // A missing row reads as an empty record, so an absent establishment and an empty field both
    // give an empty string.
    return RepositorioEstabelecimento(sessao()).le(c).value_or(RegistroCampos{}).value(QLatin1String(campo));
}

QStringList linhasResp()
{
    // Each BD8Resp row becomes all of its columns joined with '|'. Comparing two snapshots
    // therefore catches a change in any column.
    QStringList linhas;
    QSqlQuery q = executa(sessao(), QStringLiteral("SELECT * FROM BD8Resp"));
    while (q.next()) {
        QStringList v;
        for (int i = 0; i < q.record().count(); ++i) v << q.value(i).toString();
        linhas << v.join(QLatin1Char('|'));
    }
    return linhas;
}

}  // namespace

class TstEntradaJanelas : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::ProgramaTeste> m_programa;
    // Both fixtures live behind unique_ptr: they are built in initTestCase and released in
    // cleanupTestCase, after defineAjuda(nullptr) drops the global pointer to m_ajuda.
    std::unique_ptr<teste::InterlocutorRoteiro> m_caixas;
    AjudaRegistrada m_ajuda;

    ChaveEstabelecimento guarda(const QString &inscricao, const QString &tipo, const QString &prefixo)
    {
        // Stores the full record and returns its key with base year 2007, the key the windows are
        // opened with.
        RepositorioEstabelecimento(sessao()).insere(linhaEstabelecimento(inscricao, tipo, prefixo));
        return {QStringLiteral("2007"), inscricao, prefixo};
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_programa = std::make_unique<teste::ProgramaTeste>();
        m_caixas = std::make_unique<teste::InterlocutorRoteiro>();
        defineAjuda(&m_ajuda);
        // Any request for a reference choice gets an empty string back.
        DefineEscolhedorReferencia([](Seletor, QWidget *) { return QString(); });
    }
    void cleanupTestCase()
    {
        defineAjuda(nullptr);
        m_caixas.reset();
        m_programa.reset();
    }
    void init()
    {
        // init runs before every test function, so each test starts from empty BD8Emp, BD8Vinc and
        // BD8Resp.
        for (const char *t : {"BD8Emp", "BD8Vinc", "BD8Resp"}) executa(sessao(), QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // Hints off by default, so the no-employee hint window never comes up unexpectedly.
        // dicaSemEmpregados turns them back on itself.
        RepositorioResponsavel(sessao()).defineDicasSemEmpregadosDesligadas(true);
        m_caixas->limpa();
    }

    // --- New declaration ---------------------------------------------------------------------

    void novaDeclaracaoCeiComPrefixoVazio()
    {
        // Focus starts on the first type button, which is not checked. Choosing the second type
        // (CEI) disables deCeiVinc, and an empty prefix becomes "00" when the field is left.
        TfmNovaDecl janela;
        std::optional<ChaveEstabelecimento> passada;
        janela.defineAbreEstabelecimento([&](const ChaveEstabelecimento &c) { passada = c; });
        mostra(&janela);
        QCOMPARE(QApplication::focusWidget(), janela.grupo("dbrTipoInscr")->botao(0));
        QVERIFY(!janela.grupo("dbrTipoInscr")->botao(0)->isChecked());
        janela.grupo("dbrTipoInscr")->botao(1)->click();
        digita(janela.edit("deInscricao"), kCei12, janela.edit("dePrefixo"));
        QVERIFY(!janela.edit("deCeiVinc")->isEnabled());
        digita(janela.edit("dePrefixo"), QString(), janela.edit("deRazao"));
        QCOMPARE(janela.edit("dePrefixo")->text(), QStringLiteral("00"));
        vaiPara(janela.edit("deRazao"));
        janela.edit("deRazao")->setText(QStringLiteral("OBRA DO EDIFICIO AZUL"));
        // One click on Ok out of the name: the name's exit check, then the save.
        QTest::mouseClick(janela.btOk(), Qt::LeftButton);
        QCOMPARE(m_caixas->codigos(), QStringList{"3625"});
        QVERIFY(passada);
        QCOMPARE(passada->inscricao, QStringLiteral("00") + kCei12);
        QCOMPARE(passada->prefixo, QStringLiteral("00"));
        QCOMPARE(campoEmp(*passada, "InPorte"), QStringLiteral("3"));
        QCOMPARE(campoEmp(*passada, "CoCgcVinculado"), QStringLiteral("00000000000000"));
        QCOMPARE(janela.result(), int(QDialog::Accepted));
    }

    void novaDeclaracaoOutroTipoMesmaChave()
    {
        // kAmbos is already stored as type "1" with prefix 00. Typing the same number under the
        // second type and the same prefix is rejected with 1009 when the prefix is left, focus
        // returns to the prefix, and the failing callback shows nothing was saved.
        guarda(kAmbos, "1", "00");
        TfmNovaDecl janela;
        janela.defineAbreEstabelecimento([](const ChaveEstabelecimento &) { QFAIL("não devia gravar"); });
        mostra(&janela);
        janela.grupo("dbrTipoInscr")->botao(1)->click();
        digita(janela.edit("deInscricao"), kAmbos, janela.edit("dePrefixo"));
        digita(janela.edit("dePrefixo"), QStringLiteral("00"), janela.edit("deRazao"));
        QCOMPARE(m_caixas->codigos(), QStringList{"1009"});
        QCOMPARE(QApplication::focusWidget(), janela.edit("dePrefixo"));
    }

    void novaDeclaracaoCopiaOutroPrefixo()
    {
        // A new prefix for a CNPJ that already has prefix 00. Question 1001, answered Sim, copies
        // the listed fields from the origin row. The link and foreign-worker counts still start at
        // zero, although the origin has one link.
        const ChaveEstabelecimento origem = guarda(kCnpj, "1", "00");
        insereVinculo(kCnpj, "00", "12345678919", "10");
        TfmNovaDecl janela;
        std::optional<ChaveEstabelecimento> passada;
        janela.defineAbreEstabelecimento([&](const ChaveEstabelecimento &c) { passada = c; });
        mostra(&janela);
        janela.grupo("dbrTipoInscr")->botao(0)->click();
        digita(janela.edit("deInscricao"), kCnpj, janela.edit("dePrefixo"));
        QVERIFY(janela.edit("deCeiVinc")->isEnabled());
        m_caixas->respostas = {BotaoSim};
        digita(janela.edit("dePrefixo"), QStringLiteral("01"), janela.edit("deCeiVinc"));
        QCOMPARE(m_caixas->codigos(), QStringList{"1001"});
        QVERIFY(passada);
        QCOMPARE(passada->prefixo, QStringLiteral("01"));
        for (const char *campo : {"EdEstabelecimento", "CoMunicipio", "CoCnae2", "CoNaturezaJuridica", "CoCNPJSindical",
                                  "InCentralizada", "NoRazaoEstabelecimento"})
            QCOMPARE(campoEmp(*passada, campo), campoEmp(origem, campo));
        QCOMPARE(campoEmp(*passada, "NuVinculosEstabelecimento"), QStringLiteral("000000"));
        QCOMPARE(campoEmp(*passada, "NuEstrangeirosEstabelec"), QStringLiteral("00000"));
    }

    void novaDeclaracaoCanceladaNaoGrava()
    {
        // The prefix "!" would fail its check. Moving focus to Cancelar skips that check, so the
        // window closes with no message and no row written.
        TfmNovaDecl janela;
        mostra(&janela);
        janela.grupo("dbrTipoInscr")->botao(0)->click();
        digita(janela.edit("deInscricao"), kCnpj, janela.edit("dePrefixo"));
        vaiPara(janela.edit("dePrefixo"));
        janela.edit("dePrefixo")->setText(QStringLiteral("!"));
        clica(janela.btCancelar());
        QVERIFY(m_caixas->caixas.isEmpty());
        QVERIFY(!janela.isVisible());
        QCOMPARE(valorUnico(sessao(), "SELECT count(*) FROM BD8Emp").toInt(), 0);
    }

    // A declaration with a complete establishment, typed with the keyboard alone.
    void declaracaoPeloTeclado()
    {
        // tecla sends a key to whatever has focus and lets the events run. escreve types into the
        // focused control and presses Return.
        const auto tecla = [](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget(), k);
            QCoreApplication::processEvents();
        };
        const auto escreve = [&](const QString &t) {
            QTest::keyClicks(QApplication::focusWidget(), t);
            tecla(Qt::Key_Return);
        };
        const auto focado = [] { return QApplication::focusWidget()->objectName(); };
        // Enter until the control named so has the focus.
        const auto ate = [&](const QString &nome) {
            // Presses Return at most twelve times. If the named control never gets focus, ate
            // returns false and the QVERIFY fails instead of looping forever.
            for (int i = 0; i < 12 && focado() != nome; ++i) tecla(Qt::Key_Return);
            return focado() == nome;
        };
        TfmNovaDecl nova;
        std::unique_ptr<TfmDadosEstab> estab;
        nova.defineAbreEstabelecimento([&](const ChaveEstabelecimento &c) {
            estab = std::make_unique<TfmDadosEstab>();
            estab->abre(c, true);
        });
        mostra(&nova);
        // Space checks the focused first type button (CNPJ), and Return moves on to the
        // inscription.
        tecla(Qt::Key_Space);   // CNPJ
        tecla(Qt::Key_Return);
        escreve(kCnpj);
        tecla(Qt::Key_Return);  // empty prefix
        QCOMPARE(nova.edit("dePrefixo")->text(), QStringLiteral("00"));
        QVERIFY(ate("deRazao"));
        escreve(QStringLiteral("Supermercado Bom Preco Ltda"));
        QCOMPARE(focado(), QStringLiteral("deUsoEmpresa"));
        QVERIFY(ate("btOk"));
        // Return on Ok saves like the click in novaDeclaracaoCeiComPrefixoVazio, with the same
        // 3625. The callback then creates the establishment window with abre(c, true).
        tecla(Qt::Key_Return);
        QVERIFY(estab);
        QCOMPARE(m_caixas->codigos(), QStringList{"3625"});
        m_caixas->limpa();

        mostra(estab.get());
        QCOMPARE(focado(), QStringLiteral("deLogradouro"));
        // Empty entries leave a field blank and still move on with Return. After the ninth entry
        // focus reaches the CNAE field.
        for (const char *t : {"Rua das Flores", "12", "", "Centro", "01310100", "3550308", "11", "32223333", ""})
            escreve(QString::fromUtf8(t));
        QCOMPARE(focado(), QStringLiteral("deCNAE"));
        for (const char *t : {"4711302", "2062", "1", "05"}) escreve(QString::fromUtf8(t));
        // The four entries after the CNAE end on page index 2 of the establishment window.
        QCOMPARE(estab->paginas()->currentIndex(), 2);
        tecla(Qt::Key_Return);  // size "3", kept
        QCOMPARE(focado(), QStringLiteral("rbPATSim"));
        tecla(Qt::Key_Right);
        tecla(Qt::Key_Space);   // no PAT
        tecla(Qt::Key_Return);
        QCOMPARE(focado(), QStringLiteral("dbrCentralizada_0"));
        tecla(Qt::Key_Right);
        tecla(Qt::Key_Space);   // not centralised
        tecla(Qt::Key_Return);
        QCOMPARE(focado(), QStringLiteral("deSindical"));
        escreve(QStringLiteral("33592456000147"));
        escreve(QStringLiteral("150"));
        QCOMPARE(focado(), QStringLiteral("rbSindicatoSim"));
        tecla(Qt::Key_Right);
        tecla(Qt::Key_Space);   // not a union member
        // The establishment window's Ok button is named "BtOk", unlike "btOk" in the
        // new-declaration window.
        QVERIFY(ate("BtOk"));
        QVERIFY2(m_caixas->caixas.isEmpty(), qPrintable(m_caixas->codigos().join(',')));
        tecla(Qt::Key_Return);
        QVERIFY2(m_caixas->caixas.isEmpty(), qPrintable(m_caixas->codigos().join(',')));
        QVERIFY(!estab->isVisible());
        const ChaveEstabelecimento chave{"2007", kCnpj, "00"};
        QCOMPARE(campoEmp(chave, "NoRazaoEstabelecimento"), QStringLiteral("SUPERMERCADO BOM PRECO LTDA"));
        QCOMPARE(campoEmp(chave, "NuEnderecoEstabelecimento"), QStringLiteral("000012"));
        // The name is stored in upper case. The municipality name is filled in from code 3550308
        // and upper-cased. "12" is stored as "000012" and "150" as "00015000".
        QCOMPARE(campoEmp(chave, "NoMunicEstabelecimento"), QStringLiteral("SÃO PAULO"));
        QCOMPARE(campoEmp(chave, "VaGlobalSindical"), QStringLiteral("00015000"));
        QCOMPARE(campoEmp(chave, "InSindicalizada"), QStringLiteral("2"));
        QCOMPARE(campoEmp(chave, "InParticipaPAT"), QStringLiteral("2"));
        QCOMPARE(campoEmp(chave, "InOpcaoAberta"), QString());
    }

    // The hint on declarations without employees comes with every choice until it is switched off.
    void dicaSemEmpregados()
    {
        // Hints are switched back on for this test only. init switches them off again.
        RepositorioResponsavel(sessao()).defineDicasSemEmpregadosDesligadas(false);
        TfmNovaDecl janela;
        mostra(&janela);
        QStringList vistas;
        bool desliga = false;
        QTimer vigia;
        // Every 10 ms the timer accepts any open hint window. Before accepting, it sets "don't
        // show again" to the current value of desliga.
        connect(&vigia, &QTimer::timeout, [&] {
            auto *dica = qobject_cast<TfmSemEmpregados *>(QApplication::activeModalWidget());
            if (!dica) return;
            vistas << dica->windowTitle();
            dica->cbNaoMostrar()->setChecked(desliga);
            dica->accept();
        });
        vigia.start(10);
        QRadioButton *sem = janela.grupo("dgTipoKova")->botao(1);
        // Choosing "without employees" shows the first hint and enables dgEmAtividade. Choosing
        // "with employees" disables it again and shows no hint.
        sem->click();
        QVERIFY(janela.grupo("dgEmAtividade")->isEnabled());
        janela.grupo("dgTipoKova")->botao(0)->click();
        QVERIFY(!janela.grupo("dgEmAtividade")->isEnabled());
        desliga = true;
        // The first of these clicks shows the second hint, which is accepted with "don't show
        // again" checked. By the next click hints are off, so only two titles are recorded, and
        // the setting is stored in the repository.
        sem->click();
        sem->click();
        QCOMPARE(vistas, (QStringList(2, QStringLiteral("PLKova2007 - Declaração Sem Empregados"))));
        QVERIFY(RepositorioResponsavel(sessao()).dicasSemEmpregadosDesligadas());
    }

    // Typing goes into a masked edit however it was entered.
    void editMascaradaRecebeDigitos()
    {
        QWidget janela;
        auto *numero = new EditCampo(QStringLiteral("deNumero"), 0, &janela);
        auto *outro = new EditCampo(QStringLiteral("deOutro"), 0, &janela);
        outro->move(0, 40);
        numero->defineMascara(QStringLiteral("00.000.000/0000-00;_"));
        mostra(&janela);
        // For each focus reason the field is emptied first, so the caret may start at the end of
        // the mask. The two digits typed must still land as the value "12".
        for (Qt::FocusReason razao : {Qt::MouseFocusReason, Qt::OtherFocusReason, Qt::TabFocusReason}) {
            outro->setFocus();
            numero->setText(QString());   // the caret stands at the end of the mask
            numero->setFocus(razao);
            QTest::keyClicks(numero, QStringLiteral("12"));
            QCOMPARE(numero->valor(), QStringLiteral("12"));
        }
        // After defineValor("123"), a typed "4" is appended to the value, giving "1234".
        numero->defineValor(QStringLiteral("123"));
        QTest::keyClicks(numero, QStringLiteral("4"));
        QCOMPARE(numero->valor(), QStringLiteral("1234"));
        // A click in the middle of an empty CPF edit, then the eleven digits.
        auto *cpf = new EditCampo(QStringLiteral("deCPF"), 0, &janela);
        cpf->move(0, 80);
        cpf->defineMascara(QStringLiteral("000.000.000-00;_"));
        cpf->show();
        outro->setFocus();
        // The click lands two-thirds of the way across an empty CPF field. All eleven digits must
        // still be taken, in order.
        QTest::mouseClick(cpf, Qt::LeftButton, {}, QPoint(cpf->width() * 2 / 3, cpf->height() / 2));
        QTest::keyClicks(cpf, QStringLiteral("52998224725"));
        QCOMPARE(cpf->valor(), QStringLiteral("52998224725"));
    }

    void tipoInscricao()
    {
        TfmTipoInscricao janela;
        mostra(&janela);
        QVERIFY(!janela.botao(0)->isChecked());
        QCOMPARE(QApplication::focusWidget(), janela.botao(0));
        // The second button gives the type "CEI" with indicator "3", the same indicator under
        // which semEmpregadosRecusado stores its CEI.
        janela.botao(1)->click();
        janela.accept();
        QCOMPARE(janela.tipo(), QStringLiteral("CEI"));
        QCOMPARE(janela.indicador(), QStringLiteral("3"));
    }

    // --- Establishment ------------------------------------------------------------------------

    void contagemIgualAosVinculos()
    {
        // The stored count is 000099, but two links exist. The window shows 2, and the save writes
        // 000002, with one of the two nationalities counted as foreign (00001).
        const ChaveEstabelecimento chave = guarda(kCnpj, "1", "00");
        insereVinculo(kCnpj, "00", "12345678919", "10");
        insereVinculo(kCnpj, "00", "12345678900", "30");
        TfmDadosEstab janela;
        janela.abre(chave, false);
        mostra(&janela);
        QCOMPARE(janela.edit("edTotalEmpreg")->text(), QStringLiteral("2"));
        QCOMPARE(janela.edit("deNumero")->text(), QStringLiteral("12"));
        QCOMPARE(janela.edit("deValorSindical")->text(), QStringLiteral("150,00"));
        // InOpcaoAberta reads "0" while the window is open and empty once it has been saved.
        QCOMPARE(campoEmp(chave, "InOpcaoAberta"), QStringLiteral("0"));
        clica(janela.btOk());
        QVERIFY2(m_caixas->caixas.isEmpty(), qPrintable(m_caixas->codigos().join(',')));
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QCOMPARE(campoEmp(chave, "NuVinculosEstabelecimento"), QStringLiteral("000002"));
        QCOMPARE(campoEmp(chave, "NuEstrangeirosEstabelec"), QStringLiteral("00001"));
        QCOMPARE(campoEmp(chave, "NuEnderecoEstabelecimento"), QStringLiteral("000012"));
        QCOMPARE(campoEmp(chave, "InOpcaoAberta"), QString());
        // After the save, the link context holds the establishment's inscription with no PIS.
        QCOMPARE(ContextoVinculo().inscricao, kCnpj);
        QVERIFY(ContextoVinculo().pis.isEmpty());
    }

    void semEmpregadosApagaVinculosDaChave()
    {
        // Two prefixes under the same CNPJ: deleting links must touch only the key of the window.
        const ChaveEstabelecimento chave = guarda(kCnpj, "1", "00");
        guarda(kCnpj, "1", "01");
        insereVinculo(kCnpj, "00", "12345678919", "10");
        insereVinculo(kCnpj, "00", "12345678900", "10");
        insereVinculo(kCnpj, "01", "12345678901", "10");
        TfmDadosEstab janela;
        janela.abre(chave, false);
        mostra(&janela);
        // Choosing "without employees" on an establishment with links gives 1007.
        janela.grupo("dgTipoKova")->botao(1)->click();
        QCOMPARE(m_caixas->codigos(), QStringList{"1007"});
        m_caixas->limpa();
        clica(janela.btOk());   // Enter answers the question: it deletes nothing
        QCOMPARE(m_caixas->codigos(), QStringList{"1005"});
        QCOMPARE(contaVinculos("00"), 2);
        m_caixas->limpa();
        // The Sim answer to 1005 deletes the two links of prefix 00 only. The link count is zeroed
        // and InKovaNegEstabelecimento is set to "1".
        m_caixas->respostas = {BotaoSim};
        clica(janela.btOk());
        QCOMPARE(m_caixas->codigos(), QStringList{"1005"});
        QCOMPARE(contaVinculos("00"), 0);
        QCOMPARE(contaVinculos("01"), 1);
        QCOMPARE(campoEmp(chave, "NuVinculosEstabelecimento"), QStringLiteral("000000"));
        QCOMPARE(campoEmp(chave, "InKovaNegEstabelecimento"), QStringLiteral("1"));
    }

    void semEmpregadosRecusado()
    {
        // An establishment of type "3" (CEI) cannot be without employees: the choice is refused
        // with 0133.
        const ChaveEstabelecimento cei = guarda(QStringLiteral("00") + kCei12, "3", "00");
        {
            TfmDadosEstab janela;
            janela.abre(cei, false);
            mostra(&janela);
            janela.grupo("dgTipoKova")->botao(1)->click();
            QCOMPARE(m_caixas->codigos(), QStringList{"0133"});
        }
        m_caixas->limpa();
        // A CNPJ already stored without employees but linked to a CEI: the save is refused with
        // the same 0133, and focus goes back to the "without employees" button.
        RegistroCampos comCei = linhaEstabelecimento(kCnpj, "1", "00");
        comCei.insert("CoCgcVinculado", QStringLiteral("00") + kCei12);
        comCei.insert("InKovaNegEstabelecimento", "1");
        RepositorioEstabelecimento(sessao()).insere(comCei);
        TfmDadosEstab janela;
        janela.abre({"2007", kCnpj, "00"}, false);
        mostra(&janela);
        clica(janela.btOk());
        QCOMPARE(m_caixas->codigos(), QStringList{"0133"});
        QCOMPARE(QApplication::focusWidget(), janela.grupo("dgTipoKova")->botao(1));
        QVERIFY(janela.isVisible());
    }

    void tipoQueNaoConfereVolta()
    {
        const ChaveEstabelecimento chave = guarda(kCnpj, "1", "00");
        TfmDadosEstab janela;
        janela.abre(chave, false);
        mostra(&janela);
        // Switching a fourteen-digit CNPJ to the second type is refused with 0131. The group, the
        // focus and the record all return to type "1".
        janela.grupo("dbrTipoInscr")->botao(1)->click();
        QCOMPARE(m_caixas->codigos(), QStringList{"0131"});
        QCOMPARE(janela.grupo("dbrTipoInscr")->valor(), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), janela.grupo("dbrTipoInscr")->botao(0));
        QCOMPARE(janela.registro().value("InInscrEstabelecimento"), QStringLiteral("1"));
    }

    void numeroDosDoisTiposTrocaDeTipo()
    {
        const ChaveEstabelecimento chave = guarda(kAmbos, "1", "00");
        TfmDadosEstab janela;
        janela.abre(chave, false);
        mostra(&janela);
        // kAmbos is accepted under both types. Its fourteen digits are remasked on each switch,
        // and deCeiVinc is enabled only under the first type, with no message either way.
        QCOMPARE(janela.edit("mdInscricao")->text(), QStringLiteral("00.308.841/0001-60"));
        janela.grupo("dbrTipoInscr")->botao(1)->click();
        QCOMPARE(janela.edit("mdInscricao")->text(), QStringLiteral("30-884-10.001-6/0"));
        QVERIFY(!janela.edit("meCeiVinc")->isEnabled());
        janela.grupo("dbrTipoInscr")->botao(0)->click();
        QCOMPARE(janela.edit("mdInscricao")->text(), QStringLiteral("00.308.841/0001-60"));
        QVERIFY(janela.edit("meCeiVinc")->isEnabled());
        QVERIFY(m_caixas->caixas.isEmpty());
    }

    void encerramentoNoAnoSeguinte()
    {
        const ChaveEstabelecimento chave = guarda(kCnpj, "1", "00");
        TfmDadosEstab janela;
        janela.abre(chave, false);
        mostra(&janela);
        QVERIFY(!janela.edit("deDataEncerramento")->isEnabled());
        janela.cbEncerramento()->click();
        QVERIFY(janela.edit("deDataEncerramento")->isEnabled());
        // A closure date in 2008 changes the base-year label to 2008 and shows a single "Atenção"
        // message that refers to base year 2007.
        digita(janela.edit("deDataEncerramento"), QStringLiteral("15032008"), janela.edit("deLogradouro"));
        QCOMPARE(janela.paAnoBase()->text(), QStringLiteral("Ano-Base 2008"));
        QCOMPARE(m_caixas->caixas.size(), 1);
        QCOMPARE(m_caixas->caixas[0].titulo, QStringLiteral("Atenção"));
        QVERIFY(m_caixas->caixas[0].texto.contains(QStringLiteral("ano-base de 2007.")));
    }

    void percentuaisDoPat()
    {
        const ChaveEstabelecimento chave = guarda(kCnpj, "1", "00");
        TfmDadosEstab janela;
        janela.abre(chave, false);
        mostra(&janela);
        QRadioButton *sim = janela.findChild<QRadioButton *>("rbPATSim");
        vaiPara(sim);
        sim->click();
        // With PAT Sim, moving toward Ok jumps to page 3 and the first PAT field instead.
        vaiPara(janela.btOk());
        QCOMPARE(QApplication::focusWidget(), janela.edit("dePATVincMaior5"));
        QCOMPARE(janela.paginas()->currentIndex(), 3);
        digita(janela.edit("dePATVincMaior5"), QStringLiteral("5"), janela.edit("deServProprio"));
        // A percentage of 150 only warns (3521): focus still goes on to deAdmCozinha.
        digita(janela.edit("deServProprio"), QStringLiteral("150"), janela.edit("deAdmCozinha"));
        QCOMPARE(m_caixas->codigos(), QStringList{"3521"});
        QCOMPARE(QApplication::focusWidget(), janela.edit("deAdmCozinha"));
        m_caixas->limpa();
        // Leaving the last PAT field checks the total (3601) and sends focus back to
        // deServProprio.
        digita(janela.edit("deAlimentacaoConvenio"), QStringLiteral("0"), janela.edit("deSindical"));
        QCOMPARE(m_caixas->codigos(), QStringList{"3601"});
        QCOMPARE(QApplication::focusWidget(), janela.edit("deServProprio"));
        // The save does not check the total.
        m_caixas->limpa();
        clica(janela.btOk());   // leaving the percentage warns again; the save goes on
        // Focus leaving deServProprio warns with 3521 again, and the save goes on to store 150 and
        // "000005".
        QCOMPARE(m_caixas->codigos(), QStringList{"3521"});
        QCOMPARE(campoEmp(chave, "PoServicoProprio"), QStringLiteral("150"));
        QCOMPARE(campoEmp(chave, "NuVinculoPatMaior5"), QStringLiteral("000005"));
    }

    void patNaoInformadoPergunta()
    {
        RegistroCampos linha = linhaEstabelecimento(kCnpj, "1", "00");
        // An empty InParticipaPAT makes Ok show 3608 (answered Ok) and then ask about PAT
        // (answered Sim).
        linha.insert("InParticipaPAT", QString());
        RepositorioEstabelecimento(sessao()).insere(linha);
        TfmDadosEstab janela;
        janela.abre({"2007", kCnpj, "00"}, false);
        mostra(&janela);
        m_caixas->respostas = {BotaoOk, BotaoSim};
        clica(janela.btOk());
        QCOMPARE(m_caixas->caixas.size(), 2);
        QCOMPARE(m_caixas->caixas[0].codigo, QStringLiteral("3608"));
        QCOMPARE(m_caixas->caixas[1].texto, QStringLiteral("A empresa participa do PAT ?"));
        QVERIFY(janela.isVisible());
        // After the Sim, PAT is set to "1" and focus moves to the first PAT field. Nothing has
        // been saved yet, so the stored value is still empty.
        QCOMPARE(janela.grupo("grPAT")->valor(), QStringLiteral("1"));
        QCOMPARE(QApplication::focusWidget(), janela.edit("dePATVincMaior5"));
        QCOMPARE(campoEmp({"2007", kCnpj, "00"}, "InParticipaPAT"), QString());
    }

    void contribuicoes()
    {
        const ChaveEstabelecimento chave = guarda(kCnpj, "1", "00");
        TfmDadosEstab janela;
        janela.abre(chave, false);
        mostra(&janela);
        // A zero value passes. 1234,5 fails with 3649, focus goes to deAssociativa, and the value
        // is reformatted as 1.234,50.
        digita(janela.edit("deValorAssociativa"), QStringLiteral("0,00"), janela.edit("deAssistencial"));
        QVERIFY(m_caixas->caixas.isEmpty());
        digita(janela.edit("deValorAssociativa"), QStringLiteral("1234,5"), janela.edit("deAssistencial"));
        QCOMPARE(m_caixas->codigos(), QStringList{"3649"});
        QCOMPARE(QApplication::focusWidget(), janela.edit("deAssociativa"));
        QCOMPARE(janela.edit("deValorAssociativa")->text(), QStringLiteral("1.234,50"));
        // Centralised: the union CNPJ is emptied and locked, its value zeroed.
        m_caixas->limpa();
        QRadioButton *sim = janela.grupo("dbrCentralizada")->botao(0);
        vaiPara(sim);
        sim->click();
        vaiPara(janela.edit("deAssistencial"));
        QVERIFY(m_caixas->caixas.isEmpty());
        QVERIFY(janela.edit("deSindical")->valor().isEmpty());
        QVERIFY(janela.edit("deSindical")->isReadOnly());
        QCOMPARE(janela.edit("deValorSindical")->text(), QStringLiteral("0,00"));
        QCOMPARE(QApplication::focusWidget(), janela.edit("dbeCNPJCentralizada"));
        // Choosing centralised empties and locks the union CNPJ and zeroes its value. Focus moves
        // to the centralising CNPJ, which starts with the eight-digit root of kCnpj, "11444777".
        QCOMPARE(janela.edit("dbeCNPJCentralizada")->valor(), kCnpj.left(8));
    }

    void operacaoInterrompidaAvisadaUmaVez()
    {
        const ChaveEstabelecimento chave = guarda(kCnpj, "1", "00");
        // With InOpcaoAberta "3", abre shows 0502 before the window is shown. Reopening the same
        // key afterwards shows nothing.
        RepositorioEstabelecimento(sessao()).defineOpcaoAberta(chave, "3");
        {
            TfmDadosEstab janela;
            janela.abre(chave, false);
            QCOMPARE(m_caixas->codigos(), QStringList{"0502"});
            janela.done(QDialog::Rejected);
        }
        m_caixas->limpa();
        TfmDadosEstab janela;
        janela.abre(chave, false);
        QVERIFY(m_caixas->caixas.isEmpty());
    }

    void cancelarNovoApagaLinha()
    {
        const ChaveEstabelecimento antigo = guarda(kCnpj, "1", "00");
        const ChaveEstabelecimento novo = guarda(kCnpj, "1", "01");
        {
            TfmDadosEstab janela;
            // An establishment opened as new: Cancelar asks first. Não keeps the window open with
            // focus on the name, and Sim deletes the new row.
            janela.abre(novo, true);
            mostra(&janela);
            m_caixas->respostas = {BotaoNao};
            clica(janela.btCancelar());
            QVERIFY(janela.isVisible());
            QCOMPARE(QApplication::focusWidget(), janela.edit("deRazao"));
            m_caixas->respostas = {BotaoSim};
            clica(janela.btCancelar());
            QVERIFY(!janela.isVisible());
            QVERIFY(!RepositorioEstabelecimento(sessao()).existe(novo));
            // fechaNovaDeclaracao stays false while another establishment (prefix 00) remains.
            // Once that one is deleted, cancelling the only new row makes it true and leaves
            // BD8Emp empty.
            QVERIFY(!janela.fechaNovaDeclaracao());
        }
        RepositorioEstabelecimento(sessao()).apaga(antigo);
        const ChaveEstabelecimento unico = guarda(kCnpj, "1", "02");
        TfmDadosEstab janela;
        janela.abre(unico, true);
        mostra(&janela);
        m_caixas->respostas = {BotaoSim};
        clica(janela.btCancelar());
        QVERIFY(janela.fechaNovaDeclaracao());
        QCOMPARE(valorUnico(sessao(), "SELECT count(*) FROM BD8Emp").toInt(), 0);
    }

    void saidaParaCancelarNaoCritica()
    {
        const ChaveEstabelecimento chave = guarda(kCnpj, "1", "00");
        TfmDadosEstab janela;
        janela.abre(chave, false);
        mostra(&janela);
        int visitados = 0;
        // Visits every editable, focusable and enabled EditCampo, after making its page current.
        // It types "@@" into unmasked fields and "1" into masked ones, then leaves for Cancelar.
        // No message may appear. The count above 20 shows the loop really reached the fields.
        for (EditCampo *e : janela.findChildren<EditCampo *>()) {
            if (e->isReadOnly() || e->focusPolicy() == Qt::NoFocus) continue;
            janela.paginas()->setCurrentWidget(janela.paginas()->widget(0));
            for (int i = 0; i < janela.paginas()->count(); ++i)
                if (janela.paginas()->widget(i)->isAncestorOf(e)) janela.paginas()->setCurrentIndex(i);
            if (!e->isEnabled()) continue;
            vaiPara(e);
            e->setText(e->inputMask().isEmpty() ? QStringLiteral("@@") : QStringLiteral("1"));
            vaiPara(janela.btCancelar());
            ++visitados;
        }
        QVERIFY(visitados > 20);
        QVERIFY2(m_caixas->caixas.isEmpty(), qPrintable(m_caixas->codigos().join(',')));
    }

    void ajudaDoControle()
    {
        const ChaveEstabelecimento chave = guarda(kCnpj, "1", "00");
        TfmDadosEstab janela;
        janela.abre(chave, false);
        mostra(&janela);
        m_ajuda.contextos.clear();
        // F1 on deLogradouro asks for context 35, Return moves to deNumero, and F1 there asks for
        // 36.
        QTest::keyClick(janela.edit("deLogradouro"), Qt::Key_F1);
        QTest::keyClick(janela.edit("deLogradouro"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), janela.edit("deNumero"));
        QTest::keyClick(janela.edit("deNumero"), Qt::Key_F1);
        QCOMPARE(m_ajuda.contextos, (QList<int>{35, 36}));
    }

    // --- Responsible person -----------------------------------------------------------------------

    void responsavelPeloTeclado()
    {
        TfmDadosResp janela;
        mostra(&janela);
        // Entering the inscription with no type checked shows a message, sends focus back to the
        // first type button and leaves it unchecked.
        QCOMPARE(QApplication::focusWidget(), janela.grupo("dbrTipoInscr")->botao(0));
        vaiPara(janela.edit("mdInscricao"));
        QCOMPARE(m_caixas->textos(), QStringList{"Marque o tipo de inscrição (CNPJ, CEI ou CPF) antes de informar o número."});
        QCOMPARE(QApplication::focusWidget(), janela.grupo("dbrTipoInscr")->botao(0));
        QVERIFY(!janela.grupo("dbrTipoInscr")->botao(0)->isChecked());
        m_caixas->limpa();
        // The second type with a CNPJ number is refused with 0131, as in the establishment window.
        janela.grupo("dbrTipoInscr")->botao(1)->click();
        digita(janela.edit("mdInscricao"), kCnpj, janela.edit("deNome"));
        QCOMPARE(m_caixas->codigos(), QStringList{"0131"});
        m_caixas->limpa();
        janela.grupo("dbrTipoInscr")->botao(0)->click();
        digita(janela.edit("mdInscricao"), kCnpj, janela.edit("deNome"));
        QCOMPARE(janela.edit("mdInscricao")->text(), QStringLiteral("11.444.777/0001-61"));
        const QList<std::pair<const char *, const char *>> campos = {
            {"deNome", "Contabil Alfa Ltda"}, {"deLogradouro", "AV PAULISTA"}, {"deNumero", "12"},
            {"deBairro", "BELA VISTA"},       {"deCep", "01310100"},        {"deCodMunicipio", "3550308"},
            {"deDDD", "11"},                  {"deTelefone", "32223333"},   {"deEmail", "contato@alfa.com.br"},
            {"deNomeResp", "MARIA DA SILVA"}};
        // Each field gets focus, its text and Return. After the last Return focus is on bbOk, and
        // the municipality name and the upper-cased name are filled in.
        for (const auto &[controle, texto] : campos) {
            EditCampo *e = janela.edit(QLatin1String(controle));
            vaiPara(e);
            QTest::keyClicks(e, QString::fromUtf8(texto));
            QTest::keyClick(e, Qt::Key_Return);
        }
        QCOMPARE(janela.edit("deNomeMunicipio")->text(), QStringLiteral("SÃO PAULO"));
        QCOMPARE(janela.edit("deNome")->text(), QStringLiteral("CONTABIL ALFA LTDA"));
        QVERIFY2(m_caixas->caixas.isEmpty(), qPrintable(m_caixas->codigos().join(',')));
        QCOMPARE(QApplication::focusWidget(), janela.bbOk());
        // Space on bbOk saves. The number is stored as "000012", the UF as SP derived from the
        // municipality code, and the name in upper case. A second window reads the saved row back
        // with the masks.
        QTest::keyClick(janela.bbOk(), Qt::Key_Space);
        QVERIFY2(m_caixas->caixas.isEmpty(), qPrintable(m_caixas->codigos().join(',')));
        const RegistroCampos r = RepositorioResponsavel(sessao()).le();
        QCOMPARE(r.value("CoCgcCeiResponsavel"), kCnpj);
        QCOMPARE(r.value("NuLogradouroRespArquivo"), QStringLiteral("000012"));
        QCOMPARE(r.value("SgUfRespArquivo"), QStringLiteral("SP"));
        QCOMPARE(r.value("NoResponsavelArquivo"), QStringLiteral("CONTABIL ALFA LTDA"));

        TfmDadosResp outra;
        mostra(&outra);
        QCOMPARE(outra.edit("deNumero")->text(), QStringLiteral("12"));
        QCOMPARE(outra.edit("mdInscricao")->text(), QStringLiteral("11.444.777/0001-61"));
    }

    void responsavelGravacaoRecusada_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("foco");
        // Columns are the control to empty, its text, the code expected from Ok, and the control
        // that must get focus. Emptying deNumero sends focus to deComplemento, not to itself.
        QTest::newRow("número vazio") << "mdInscricao" << "" << "0055" << "mdInscricao";
        QTest::newRow("sem número nem complemento") << "deNumero" << "" << "0120" << "deComplemento";
        QTest::newRow("telefone sem DDD") << "deDDD" << "" << "3101" << "deDDD";
    }
    void responsavelGravacaoRecusada()
    {
        QFETCH(QString, controle);
        QFETCH(QString, texto);
        QFETCH(QString, codigo);
        QFETCH(QString, foco);
        RegistroCampos r = {{"InInscrResponsavel", "1"}, {"CoCgcCeiResponsavel", kCnpj},
                            {"NoResponsavelArquivo", "CONTABIL ALFA LTDA"}, {"EdLogradouroRespArquivo", "AV PAULISTA"},
                            {"NuLogradouroRespArquivo", "000012"}, {"NoBairroRespArquivo", "BELA VISTA"},
                            {"CoCepRespArquivo", "01310100"}, {"CoMunicipioRespArquivo", "3550308"},
                            {"NuFoneDDD", "11"}, {"NuFoneAssinante", "32223333"},
                            {"NoResponsavelDeclaracao", "MARIA DA SILVA"}};
        // The row is saved complete before the window opens, so the emptied control is the only
        // reason for the refusal.
        RepositorioResponsavel(sessao()).grava(r);
        const QStringList antes = linhasResp();
        TfmDadosResp janela;
        mostra(&janela);
        janela.edit(controle)->setText(texto);
        clica(janela.bbOk());
        QCOMPARE(m_caixas->codigos(), QStringList{codigo});
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        QVERIFY(janela.isVisible());
        // Cancel leaves the row exactly as it was, values written back by the checks included.
        clica(janela.bbCancelar());
        QVERIFY(!janela.isVisible());
        QCOMPARE(linhasResp(), antes);
    }

    void responsavelMunicipioSemCepAceito()
    {
        TfmDadosResp janela;
        mostra(&janela);
        // A CEP and municipality pair accepted with no message; the UF is derived from the code
        // (MT). Clearing the code empties both the UF and the municipality name.
        digita(janela.edit("deCep"), QStringLiteral("78000000"), janela.edit("deCodMunicipio"));
        digita(janela.edit("deCodMunicipio"), QStringLiteral("5101837"), janela.edit("deEmail"));
        QVERIFY2(m_caixas->caixas.isEmpty(), qPrintable(m_caixas->codigos().join(',')));
        QCOMPARE(janela.edit("deUF")->text(), QStringLiteral("MT"));
        digita(janela.edit("deCodMunicipio"), QString(), janela.edit("deEmail"));
        QVERIFY(janela.edit("deUF")->text().isEmpty());
        QVERIFY(janela.edit("deNomeMunicipio")->text().isEmpty());
    }
};

QTEST_MAIN(TstEntradaJanelas)
#include "tst_entrada_janelas.moc"
