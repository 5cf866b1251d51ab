// One declaration, any front: a declaration typed in the entry windows is
// written by the built `kova gravar` exactly as the writing wizard writes it,
// and an establishment open in its entry window is refused to the `kova`
// commands that would change it, on the database file, until the window closes.
#include "Apoio.h"
#include "DeclaracaoLimpa.h"
#include "DeclaracaoTeste.h"
#include "JanelasTeste.h"

#include "data/BancoDados.h"
#include "data/Servidor.h"
#include "entry/RepositorioEstabelecimento.h"
#include "entry/Contextos.h"
#include "entry/CriticaVinculoCampos.h"
#include "entry/RepositorioVinculo.h"
#include "entry/ufmDadosEmpreg.h"
#include "entry/ufmDadosEstab.h"
#include "entry/ufmDadosResp.h"
#include "entry/ufmNovaDecl.h"
#include "output/EstadoGravacao.h"
#include "output/ufmGravaDecl01.h"
#include "output/ufmGravaDecl03.h"
#include "output/ugDriveDisquete.h"
#include "shell/ugPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace kova;
using namespace kova::teste;

namespace {

// Tests that one declaration behaves the same whichever front handles it. The first case types a
// responsible person and an establishment in the entry windows, saves one link, and writes the
// file through the writing wizard. It then removes that file and runs the built kova tool with the
// same drive and date to write it again in a separate process. The two files must match apart from
// their hash slot. The second case opens an establishment in its entry window and checks that kova
// importar and kova excluir exit with 1 and change nothing while it is open, then succeed once it
// closes.
const QString kCnpj = QStringLiteral("11444777000161");
// Year 2007, the CNPJ above and prefix "00": the establishment created in the first case and the
// owner of its link.
const ChaveEstabelecimento kDigitado{QStringLiteral("2007"), kCnpj, QStringLiteral("00")};

struct Resultado {
    // Stays -1 when the process does not finish in time.
    int saida = -1;
    QString texto;   // standard output and error
};

// Runs the built kova tool on the test's program folder.
Resultado rodaKova(const QStringList &args)
{
    QProcess p;
    // KOVA_BIN_DIR is the build's folder for the tool; the process works on the test's program
    // folder.
    p.start(QStringLiteral(KOVA_BIN_DIR) + QStringLiteral("/kova"), args);
    // 300000 ms, five minutes; past that the empty Resultado is returned.
    if (!p.waitForFinished(300000)) return {};
    // Standard output comes before standard error in the one text, so contains checks find a
    // message in either.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError())};
}

void tecla(Qt::Key k)
{
    // Keys go to whatever has the focus, as a user's would.
    QTest::keyClick(QApplication::focusWidget(), k);
    // Pending events are processed, so the focus move a key causes has happened before the next
    // key or focado reads it.
    QCoreApplication::processEvents();
}

void escreve(const QString &t)
{
    QTest::keyClicks(QApplication::focusWidget(), t);
    // Return after the text moves the focus on to the next control.
    tecla(Qt::Key_Return);
}

QString focado() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

// Enter until the control named so has the focus.
bool ate(const QString &nome)
{
    // At most 12 presses, so a window that never reaches the control fails the check instead of
    // looping forever.
    for (int i = 0; i < 12 && focado() != nome; ++i) tecla(Qt::Key_Return);
    return focado() == nome;
}

// Runs `acao` on the modal page on top once it is shown (and is not `anterior`).
void quandoAberta(std::function<void(QWidget *)> acao, const QWidget *anterior)
{
    // The check re-arms itself on each zero-delay timer until a visible modal other than anterior
    // is on top, then runs acao once.
    QTimer::singleShot(0, [acao, anterior] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == anterior || !w->isVisible()) return quandoAberta(acao, anterior);
        acao(w);
    });
}

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file without its hash slot (the 32 characters before the last line's end).
QByteArray semHash(const QByteArray &arquivo) { return arquivo.left(arquivo.size() - 34) + arquivo.right(2); }

int vinculosGuardados()
{
    // Counts the links stored for kInscricaoLimpa under prefix '01', the establishment that the
    // second case locks.
    return valorUnico(sessao(), QStringLiteral("SELECT count(*) FROM BD8Vinc WHERE CoCgcCeiEstabelecimento = ? "
                                               "AND NuPrefixoEstabelecimento = '01'"),
                      {kInscricaoLimpa})
        .toInt();
}

}  // namespace

class TstUmaDeclaracaoJanelas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void digitadaGravadaPeloComandoComoPeloAssistente();
    void janelaAbertaRecusaComandos();
};

void TstUmaDeclaracaoJanelas::digitadaGravadaPeloComandoComoPeloAssistente()
{
    ProgramaTeste prog;
    InterlocutorRoteiro roteiro;
    // The program facts are rebuilt before any window opens.
    fatosPrograma() = CriaFatosPrograma();

    // The responsible person, with the keyboard; its dates stay as the window leaves them.
    {
        TfmDadosResp janela;
        mostra(&janela);
        tecla(Qt::Key_Space);   // CNPJ
        vaiPara(janela.edit("mdInscricao"));
        // The CNPJ option picked with Space above is what this field holds.
        escreve(kCnpj);
        for (const char *t : {"Contabil Alfa Ltda", "AV PAULISTA", "12", "", "BELA VISTA", "01310100", "3550308", "11",
                              "32223333", "contato@alfa.com.br", "MARIA DA SILVA"}) {
            // If OK already has the focus before every value is typed, a field was skipped; the
            // message names the value being typed.
            QVERIFY2(focado() != QLatin1String("bbOk"), t);
            escreve(QString::fromUtf8(t));
        }
        QVERIFY(ate(QStringLiteral("bbOk")));
        tecla(Qt::Key_Space);
        // The script records every message box shown; none may appear, and on failure their codes
        // are listed.
        QVERIFY2(roteiro.caixas.isEmpty(), qPrintable(roteiro.codigos().join(',')));
        QVERIFY(!janela.isVisible());
    }

    // The establishment, with the keyboard.
    {
        TfmNovaDecl nova;
        std::unique_ptr<TfmDadosEstab> estab;
        // The new-declaration window hands its key to this callback, which builds the
        // establishment window the test fills next.
        nova.defineAbreEstabelecimento([&](const ChaveEstabelecimento &c) {
            estab = std::make_unique<TfmDadosEstab>();
            estab->abre(c, true);
        });
        mostra(&nova);
        tecla(Qt::Key_Space);   // CNPJ
        tecla(Qt::Key_Return);
        escreve(kCnpj);
        tecla(Qt::Key_Return);   // prefix 00
        QVERIFY(ate(QStringLiteral("deRazao")));
        escreve(QStringLiteral("Supermercado Bom Preco Ltda"));
        QVERIFY(ate(QStringLiteral("btOk")));
        tecla(Qt::Key_Return);
        // Proves OK in the new-declaration window reached the callback.
        QVERIFY(estab);
        // Clears boxes seen so far, so the check below covers only the establishment window.
        roteiro.limpa();
        mostra(estab.get());
        for (const char *t : {"Rua das Flores", "12", "", "Centro", "01310100", "3550308", "11", "32223333", ""})
            escreve(QString::fromUtf8(t));
        for (const char *t : {"4711302", "2062", "1", "05"}) escreve(QString::fromUtf8(t));
        tecla(Qt::Key_Return);   // size kept
        // Right then Space selects the other option of each radio pair, as the comments on those
        // lines name.
        tecla(Qt::Key_Right);
        tecla(Qt::Key_Space);   // no PAT
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Right);
        tecla(Qt::Key_Space);   // not centralised
        tecla(Qt::Key_Return);
        escreve(QStringLiteral("33592456000147"));
        escreve(QStringLiteral("150"));
        tecla(Qt::Key_Right);
        tecla(Qt::Key_Space);   // not a union member
        QVERIFY(ate(QStringLiteral("BtOk")));
        tecla(Qt::Key_Return);
        QVERIFY2(roteiro.caixas.isEmpty(), qPrintable(roteiro.codigos().join(',')));
        QVERIFY(!estab->isVisible());
    }

    // One link, saved by its window.
    {
        const QString pis = PisComDigito(QStringLiteral("1201234567"));
        // The link is stored directly through the repository and must report Gravado before its
        // window loads it.
        QCOMPARE(RepositorioVinculo(sessao()).GravaVinculo(
                     FormaGravacaoVinculo(VinculoCompleto(pis, QStringLiteral("01012006"), QStringLiteral("MARIA DA SILVA")),
                                          kDigitado),
                     std::nullopt),
                 ResultadoGravacaoVinculo::Gravado);
        DadosContextoEstabelecimento &e = ContextoEstabelecimento();
        e = {kDigitado.anoBase, kDigitado.inscricao, kDigitado.prefixo, QStringLiteral("SUPERMERCADO BOM PRECO LTDA"),
             QStringLiteral("1"), false};
        DadosContextoVinculo &v = ContextoVinculo();
        // The link context takes the establishment fields first, then the link's own PIS and
        // admission date.
        static_cast<DadosContextoEstabelecimento &>(v) = e;
        v.pis = pis;
        v.admissao = QStringLiteral("01012006");
        // The name is cleared so the window must take it from the stored link.
        v.nomeEmpregado.clear();
        TfmDadosEmpreg j;
        j.CarregaVinculo();
        mostra(&j);
        // An accepted OK means the stored link passed the window's own checks.
        j.btOk()->click();
        QCOMPARE(j.result(), int(QDialog::Accepted));
    }
    roteiro.limpa();

    // The writing wizard from its responsible-person page, for 15/01/2008 on drive C:.
    EstadoGravacao e;
    e.titulo = QStringLiteral("Assistente para Gravação ");
    e.anoBase = QStringLiteral("2007");
    // Every company of 2007 is selected, so the wizard writes the same set as the command does.
    e.empresas = EmpresasDoAno(e.anoBase);
    e.selecionadas = QList<bool>(e.empresas.size(), true);
    QStringList paginas;
    {
        TfmGravaDecl01 p3(e);
        mostra(&p3);
        p3.botaoAvancar()->setFocus();
        // Queued before the click below, because that click opens the next page modally and
        // blocks; the handler runs inside that page's loop.
        quandoAberta([&](QWidget *w4) {
            paginas << w4->objectName();
            auto *p4 = qobject_cast<TfmGravaDecl03 *>(w4);
            QVERIFY(p4);
            p4->meData()->setText(QStringLiteral("15/01/2008"));
            // The last drive in the list is taken; the heading comment names it C:, the drive the
            // command is given below.
            p4->cbDrive()->setCurrentIndex(p4->cbDrive()->count() - 1);
            quandoAberta([&](QWidget *w5) {
                paginas << w5->objectName();
                QTimer::singleShot(0, w5, [w5] { w5->findChild<QPushButton *>(QStringLiteral("bbFechar"))->click(); });
            }, w4);
            p4->botaoAvancar()->click();
        }, &p3);
        p3.botaoAvancar()->click();
    }
    // Both pages, in this order, must have appeared.
    QCOMPARE(paginas, (QStringList{QStringLiteral("fmGravaDecl03"), QStringLiteral("fmGravaDecl04")}));
    const QString caminho = PastaTransmite() + QStringLiteral("/Kova2007_") + kCnpj + QStringLiteral("0001G.dec");
    const QByteArray doAssistente = conteudo(caminho);
    QVERIFY(!doAssistente.isEmpty());
    // The 17 bytes at offset 222 must hold these characters.
    QCOMPARE(doAssistente.mid(222, 17), QByteArray("20000000015012008"));
    // The wizard's file is removed, so the file read next can only be the one the command writes.
    QVERIFY(QFile::remove(caminho));

    // The same declaration written by the command line, in another process.
    const Resultado r = rodaKova({QStringLiteral("gravar"), QStringLiteral("--unidade"), QStringLiteral("C"),
                              QStringLiteral("--data"), QStringLiteral("15012008")});
    QVERIFY2(r.saida == 0, qPrintable(r.texto));
    QVERIFY2(r.texto.contains(QStringLiteral("Arquivo gravado: ") + caminho), qPrintable(r.texto));
    const QByteArray doComando = conteudo(caminho);
    // Equal sizes are checked apart from the content, since semHash drops the same bytes from
    // both.
    QCOMPARE(doComando.size(), doAssistente.size());
    // Only the hash slot may differ between the two files.
    QCOMPARE(semHash(doComando), semHash(doAssistente));
}

void TstUmaDeclaracaoJanelas::janelaAbertaRecusaComandos()
{
    ProgramaTeste prog;
    InterlocutorRoteiro roteiro;
    // A file of three links is built while two are stored, so a completed import shows as a count
    // going from 2 to 3.
    const QString arquivo = arquivoDeclaracaoLimpa(prog.db(), 3, prog.pasta());
    QVERIFY(!arquivo.isEmpty());
    gravaDeclaracaoLimpa(prog.db(), 2);
    const ChaveEstabelecimento chave{QStringLiteral("2007"), kInscricaoLimpa, QStringLiteral("01")};
    const QString estab = kInscricaoLimpa + QStringLiteral("/01");
    const QStringList importar = {QStringLiteral("importar"), arquivo, QStringLiteral("--estabelecimento"), estab};
    const QStringList excluir = {QStringLiteral("excluir"), QStringLiteral("estabelecimento"), estab};
    // The refusal names this process's station, program name and process id, the holder of the
    // open window.
    const QString recusa = QStringLiteral("O estabelecimento 11.222.333/0001-81, prefixo 01, está aberto na estação %1, "
                                          "programa %2 (processo %3).")
                               .arg(identificacaoEstacao(), QCoreApplication::applicationName())
                               .arg(QCoreApplication::applicationPid());
    {
        TfmDadosEstab janela;
        QVERIFY(janela.abre(chave, false));
        mostra(&janela);
        // Both commands are refused with exit code 1 and the message naming this process.
        for (const QStringList &comando : {importar, excluir}) {
            const Resultado r = rodaKova(comando);
            QCOMPARE(r.saida, 1);
            QVERIFY2(r.texto.contains(recusa), qPrintable(r.texto));
        }
        QCOMPARE(vinculosGuardados(), 2);   // nothing changed
        QVERIFY(RepositorioEstabelecimento(sessao()).existe(chave));
        // Closing the window releases the establishment for the commands below.
        janela.reject();
    }
    // Closed: both go through.
    Resultado r = rodaKova(importar);
    QVERIFY2(r.saida == 0, qPrintable(r.texto));
    QCOMPARE(vinculosGuardados(), 3);
    r = rodaKova(excluir);
    QVERIFY2(r.saida == 0, qPrintable(r.texto));
    QVERIFY(!RepositorioEstabelecimento(sessao()).existe(chave));
}

QTEST_MAIN(TstUmaDeclaracaoJanelas)
#include "tst_uma_declaracao_janelas.moc"
