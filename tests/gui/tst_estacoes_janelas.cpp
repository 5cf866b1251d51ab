// The windows in office mode: a desk that opens an establishment another desk
// holds is told which desk holds it, and the establishment window does not
// open; an import that would change it is refused and can be tried again.
// Runs only when the test run is given a server (KOVA_BANCO=postgresql).
#include "Apoio.h"
#include "DeclaracaoLimpa.h"
#include "DeclaracaoTeste.h"

#include "data/BancoDados.h"
#include "data/Servidor.h"
#include "entry/RepositorioEstabelecimento.h"
#include "entry/TravaEstabelecimento.h"
#include "entry/ufmConEstab.h"
#include "entry/ufmDadosEstab.h"
#include "import/EscolhaImportacao.h"
#include "import/PecasAssistentes.h"
#include "import/ufmImport00.h"
#include "import/ufmImport02.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using namespace kova;
using namespace kova::teste;

namespace {

const QString kInscricao = QStringLiteral("11222333000181");
const ChaveEstabelecimento kChave{QStringLiteral("2007"), kInscricao, QStringLiteral("01")};

QString marcador()
{
    return valorUnico(sessao(), QStringLiteral("SELECT InOpcaoAberta FROM BD8Emp WHERE CoCgcCeiEstabelecimento = ?"), {kInscricao})
        .toString();
}

int vinculos() { return valorUnico(sessao(), QStringLiteral("SELECT count(*) FROM BD8Vinc")).toInt(); }

// Enter on the browser's grid (Exibir); the names of the modal windows that
// opened meanwhile (each closed at once).
QStringList exibe(TfmConEstab &b)
{
    QStringList abertas;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&abertas] {
        if (auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            abertas << QString::fromLatin1(w->metaObject()->className());
            w->done(QDialog::Rejected);
        }
    });
    vigia.start(20);
    b.grade()->setFocus();
    b.grade()->selectRow(0);
    QTest::keyClick(b.grade(), Qt::Key_Return);
    return abertas;
}

}  // namespace

class TstEstacoesJanelas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        if (!testeNoServidor()) QSKIP("no PostgreSQL server given (KOVA_BANCO=postgresql)");
    }
    void segundaEstacaoRecusada();
    void importacaoRecusada();
};

void TstEstacoesJanelas::segundaEstacaoRecusada()
{
    ProgramaTeste p;
    InterlocutorRoteiro roteiro;
    insereEstabelecimento(p.db(), kInscricao, kChave.prefixo, false);
    const QString nome = QStringLiteral("outra-estacao");
    {
        // The other desk has the establishment open in its window (its marker on the row).
        QSqlDatabase outra = abreConexao(nome, ArquivoBanco());
        QVERIFY(!TravaEstabelecimento(outra, kChave));
        RepositorioEstabelecimento(outra).defineOpcaoAberta(kChave, QStringLiteral("0"));

        TfmConEstab b;
        b.show();
        b.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b));
        QCOMPARE(b.linhas(), 1);
        QCOMPARE(exibe(b), QStringList());
        QCOMPARE(roteiro.textos(),
                 QStringList{QStringLiteral("O estabelecimento 11.222.333/0001-81, prefixo 01, está aberto na estação %1.\r"
                                            "Ele não pode ser alterado aqui enquanto estiver aberto lá. "
                                            "Aguarde o fim do trabalho nessa estação e tente novamente.")
                                 .arg(identificacaoEstacao())});
        QCOMPARE(roteiro.caixas.constFirst().titulo, QStringLiteral("Atenção"));
        QCOMPARE(marcador(), QStringLiteral("0"));   // the other desk's marker stays
        QVERIFY(b.isVisible());

        // Once the other desk has closed it, the window opens here.
        RepositorioEstabelecimento(outra).defineOpcaoAberta(kChave, QString());
        LiberaEstabelecimento(outra, kChave);
        roteiro.limpa();
        QCOMPARE(exibe(b), QStringList{QStringLiteral("kova::TfmDadosEstab")});
        QVERIFY2(roteiro.caixas.isEmpty(), qPrintable(roteiro.textos().join(QLatin1Char('|'))));
        QVERIFY(!TravaEstabelecimento(outra, kChave));   // given back when the window closed
        outra.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// The import wizard on a file whose establishment another desk holds: nothing
// is imported, the desk is named and the choice is shown again; once that
// desk lets go, Avançar imports.
void TstEstacoesJanelas::importacaoRecusada()
{
    ProgramaTeste p;
    InterlocutorRoteiro roteiro;
    const QString arquivo = arquivoDeclaracaoLimpa(p.db(), 3, p.pasta());
    const QString nome = QStringLiteral("outra-estacao");
    {
        QSqlDatabase outra = abreConexao(nome, ArquivoBanco());
        QVERIFY(!TravaEstabelecimento(outra, kChave));
        EstadoAssistente e;
        TfmImport00 inicio(e, TextoAnoImportacao(false, 2007));
        inicio.escolha()->arquivo()->setText(arquivo);
        QStringList depoisDaRecusa;
        QStringList abertas;
        QTimer vigia;   // each step once its window is on top
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QWidget *w = QApplication::activeModalWidget();
            auto *sel = qobject_cast<TfmImport02 *>(w);
            if (sel && depoisDaRecusa.isEmpty()) {
                vigia.stop();
                sel->todos()->click();
                sel->botaoAvancar()->click();   // refused: the other desk holds 11.222.333/0001-81/01
                depoisDaRecusa << roteiro.textos()
                               << QString::number(vinculos())
                               << QString::number(sel->botaoAvancar()->isEnabled())
                               << QString::number(sel->empresas()->quantidadeMarcada());
                LiberaEstabelecimento(outra, kChave);
                roteiro.limpa();
                vigia.start(20);
                sel->botaoAvancar()->click();   // the closing page opens over it
            } else if (w && w != &inicio && !sel) {   // (the import runs while its page is still on top)
                abertas << QString::fromLatin1(w->metaObject()->className());
                while (QWidget *m = QApplication::activeModalWidget()) m->close();
            }
        });
        vigia.start(20);
        QTimer::singleShot(0, [&inicio] { inicio.botaoAvancar()->click(); });
        inicio.exec();
        QCOMPARE(depoisDaRecusa.size(), 4);
        QVERIFY2(depoisDaRecusa.at(0).startsWith(QStringLiteral("O estabelecimento 11.222.333/0001-81, prefixo 01, está aberto na estação")),
                 qPrintable(depoisDaRecusa.at(0)));
        QCOMPARE(depoisDaRecusa.mid(1), (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(abertas, QStringList{QStringLiteral("kova::TfmImport03")});
        QCOMPARE(vinculos(), 3);
        outra.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

QTEST_MAIN(TstEstacoesJanelas)
#include "tst_estacoes_janelas.moc"
