// The help book and its viewer: every help context number the program sets
// has a topic in the built collection; F1 on a field opens that field's
// topic; the contents and "Como Fazer Para ..." open; the full-text search
// finds the link topics.
#include "Apoio.h"
#include "JanelasTeste.h"

#include "data/BancoDados.h"
#include "entry/ufmConEstab.h"
#include "entry/ufmDadosResp.h"
#include "entry/ufmNovaDecl.h"
#include "help/JanelaAjuda.h"
#include "platform/Servicos.h"
#include "comum/ContextoAjuda.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QDirIterator>
#include <QFile>
#include <QHelpEngine>
#include <QHelpLink>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <memory>

using namespace kova;
using namespace kova::teste;

namespace {

const QString kColecao = QStringLiteral(KOVA_BIN_DIR "/../share/plkova/ajuda/plkova.qhc");

// The arguments of the call whose "(" ends at `i`, split at the commas of
// its own level; empty when the call is not closed.
QStringList argumentos(const QString &s, qsizetype i)
{
    QStringList r;
    QString atual;
    int nivel = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'(' || c == u'[' || c == u'{') ++nivel;
        if (c == u')' || c == u']' || c == u'}') {
            if (nivel == 0) {
                r << atual.trimmed();
                return r;
            }
            --nivel;
        }
        if (c == u',' && nivel == 0) {
            r << atual.trimmed();
            atual.clear();
        } else {
            atual += c;
        }
    }
    return {};
}

// Every help context number the sources set: the literal argument given for
// a parameter named "ajuda" or "contexto" of any function (the windows'
// field builders, defineAjuda, DefineContextoAjuda, the menu items) or to
// MostraAjudaContexto; the tables "ajudas[] = {...}"; the property
// "contextoAjuda" set by hand.
QSet<int> contextosDoCodigo(const QString &raiz)
{
    QHash<QString, QString> textos;
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) textos.insert(it.filePath(), QString::fromUtf8(f.readAll()));
    }
    // Functions (and lambdas assigned to a name) with a context parameter, and its position.
    static const QRegularExpression declaracao(
        QStringLiteral(R"((\w+)\s*(?:=\s*\[[^\]]*\]\s*)?\(([^()]*\bint\s+(?:ajuda|contexto)\b[^()]*)\))"));
    static const QRegularExpression parametro(QStringLiteral(R"(\bint\s+(?:ajuda|contexto)$)"));
    QHash<QString, QSet<int>> funcoes{{QStringLiteral("MostraAjudaContexto"), {0}}};
    for (const QString &t : std::as_const(textos)) {
        for (const auto &m : declaracao.globalMatch(t)) {
            const QStringList ps = m.captured(2).split(u',');
            for (int i = 0; i < ps.size(); ++i)
                if (parametro.match(ps[i].section(u'=', 0, 0).trimmed()).hasMatch()) funcoes[m.captured(1)] << i;
        }
    }
    static const QRegularExpression numero(QStringLiteral(R"(^\d+$)"));
    static const QRegularExpression tabela(QStringLiteral(R"(ajudas?\[\]\s*=\s*\{([\d,\s]+)\})"));
    static const QRegularExpression propriedade(QStringLiteral(R"("contextoAjuda"\s*\)?\s*,\s*(\d+))"));
    QSet<int> r;
    for (const QString &t : std::as_const(textos)) {
        for (auto f = funcoes.cbegin(); f != funcoes.cend(); ++f) {
            const QRegularExpression chamada(QStringLiteral(R"(\b%1\s*\()").arg(f.key()));
            for (const auto &m : chamada.globalMatch(t)) {
                const QStringList a = argumentos(t, m.capturedEnd());
                for (int i : f.value())
                    if (i < a.size() && numero.match(a[i]).hasMatch()) r << a[i].toInt();
            }
        }
        for (const auto &m : tabela.globalMatch(t))
            for (const QString &n : m.captured(1).split(u',', Qt::SkipEmptyParts)) r << n.trimmed().toInt();
        for (const auto &m : propriedade.globalMatch(t)) r << m.captured(1).toInt();
    }
    r.remove(0);   // "no help" in the field builders
    return r;
}

QString topico(int contexto) { return QStringLiteral("ctx-%1.html").arg(contexto, 3, 10, QLatin1Char('0')); }

}  // namespace

class TstAjuda : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramaTeste> m_programa;
    std::unique_ptr<InterlocutorRoteiro> m_caixas;
    std::unique_ptr<AjudaJanelas> m_ajuda;
    FiltroAjuda m_filtro;
    QTemporaryDir m_pasta;

    JanelaAjuda *janela() { return m_ajuda->janela(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(kColecao), qPrintable(kColecao));
        m_programa = std::make_unique<ProgramaTeste>();
        m_caixas = std::make_unique<InterlocutorRoteiro>();
        m_ajuda = std::make_unique<AjudaJanelas>(kColecao, m_pasta.path());
        defineAjuda(m_ajuda.get());
        qApp->installEventFilter(&m_filtro);   // as the main window does
        QVERIFY(janela());
    }
    void cleanupTestCase()
    {
        qApp->removeEventFilter(&m_filtro);
        defineAjuda(nullptr);
        m_ajuda.reset();
        m_caixas.reset();
        m_programa.reset();
    }

    void todoContextoTemTopico()
    {
        const QSet<int> contextos = contextosDoCodigo(QStringLiteral(KOVA_FONTE_DIR "/src"));
        // The scan itself: numbers set by a builder's table, a menu item, a call, a helper.
        for (int c : {10, 28, 63, 87, 133, 831, 933}) QVERIFY2(contextos.contains(c), qPrintable(QString::number(c)));
        QStringList semTopico;
        for (int c : contextos) {
            const QList<QHelpLink> ls = janela()->motor()->documentsForIdentifier(QStringLiteral("ctx-%1").arg(c));
            if (ls.isEmpty() || !ls.first().url.fileName().startsWith(topico(c)))
                semTopico << QString::number(c);
        }
        QVERIFY2(semTopico.isEmpty(), qPrintable(semTopico.join(u',')));
        // The topic is a page of the book, not an empty one.
        const QByteArray pagina =
            janela()->motor()->fileData(janela()->motor()->documentsForIdentifier(QStringLiteral("ctx-63")).first().url);
        QVERIFY(pagina.contains("PIS/PASEP"));
    }

    void sumarioEComoFazer()
    {
        MostraAjuda();
        QCOMPARE(janela()->urlAtual().fileName(), QStringLiteral("index.html"));
        QVERIFY(janela()->navegador()->toPlainText().contains(QStringLiteral("Como Fazer Para")));
        MostraAjudaContexto(10);
        QCOMPARE(janela()->urlAtual().fileName(), topico(10));
        QVERIFY(janela()->navegador()->toPlainText().contains(QStringLiteral("Fazer cópia de segurança e restaurar")));
    }

    void f1AbreOTopicoDoCampo_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("contexto");
        QTest::newRow("nova declaração: razão social") << "nova" << "deRazao" << 117;
        QTest::newRow("responsável: e-mail") << "resp" << "deEmail" << 40;
        QTest::newRow("abrir declaração: busca por número") << "abrir" << "mdInscricao" << 28;
        // A control without a number of its own (and no menu shortcut to take F1): the contents.
        QTest::newRow("nova declaração: botão Ok") << "nova" << "btOk" << 0;
    }
    void f1AbreOTopicoDoCampo()
    {
        QFETCH(QString, janela);
        QFETCH(QString, campo);
        QFETCH(int, contexto);
        MostraAjudaContexto(10);   // some other topic first, then the viewer closed
        this->janela()->close();
        std::unique_ptr<QWidget> w;
        QWidget *controle = nullptr;
        if (janela == u"nova") {
            auto *j = new TfmNovaDecl;
            w.reset(j);
            controle = j->controle(campo);
        } else if (janela == u"resp") {
            auto *j = new TfmDadosResp;
            w.reset(j);
            controle = j->edit(campo);
        } else {
            executa(sessao(),
                    QStringLiteral("INSERT INTO BD8Emp (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                                   "InInscrEstabelecimento, NoRazaoEstabelecimento) VALUES (?, ?, '00', '1', ?)"),
                    {QStringLiteral("2007"), QStringLiteral("12345678000195"), QStringLiteral("VIACAO ALFA")});
            auto *j = new TfmConEstab;
            w.reset(j);
            controle = j->mdInscricao();
        }
        QVERIFY(controle);
        mostra(w.get());
        vaiPara(controle);
        QTest::keyClick(controle, Qt::Key_F1);
        QCOMPARE(this->janela()->urlAtual().fileName(), contexto ? topico(contexto) : QStringLiteral("index.html"));
        QVERIFY(this->janela()->isVisible());
    }

    void f1SemTopicoNoComandoEmCurso()
    {
        // A window of a menu command (a wizard's page) whose control has no topic:
        // F1 opens the command's topic, not the contents.
        MostraAjudaContexto(10);
        janela()->close();
        QDialog pagina;
        auto *campo = new QLineEdit(&pagina);
        mostra(&pagina);
        vaiPara(campo);
        {
            const ComandoEmCurso importacao(900);
            QTest::keyClick(campo, Qt::Key_F1);
            QCOMPARE(janela()->urlAtual().fileName(), topico(900));
        }
        QTest::keyClick(campo, Qt::Key_F1);
        QCOMPARE(janela()->urlAtual().fileName(), QStringLiteral("index.html"));
        janela()->close();
    }

    void f1SobreJanelaModal()
    {
        MostraAjudaContexto(10);
        janela()->close();
        auto *principal = new QMainWindow;
        principal->setCentralWidget(new QLineEdit(principal));
        mostra(principal);
        {
            QDialog dialogo(principal);
            auto *campo = new QLineEdit(&dialogo);
            DefineContextoAjuda(campo, 40);
            auto *outro = new QLineEdit(&dialogo);
            outro->move(0, 40);
            bool verificado = false;
            QTimer::singleShot(0, &dialogo, [&] {
                QVERIFY(QTest::qWaitForWindowActive(&dialogo));
                vaiPara(campo);
                QTest::keyClick(campo, Qt::Key_F1);
                // Above the modal window that asked, active, and taking keys while it is open.
                JanelaAjuda *j = janela();
                QCOMPARE(j->urlAtual().fileName(), topico(40));
                QVERIFY(j->isVisible());
                QCOMPARE(j->parentWidget(), &dialogo);
                QTRY_COMPARE(QApplication::activeWindow(), j);
                j->abas()->setCurrentIndex(1);
                auto *filtro = j->findChild<QLineEdit *>(QStringLiteral("edIndice"));
                filtro->setFocus();
                for (char c : {'p', 'i', 's'}) QTest::keyClick(j->windowHandle(), c);
                QCOMPARE(filtro->text(), QStringLiteral("pis"));
                // Escape closes it; the keys go back to the field that asked.
                QTest::keyClick(j->windowHandle(), Qt::Key_Escape);
                QVERIFY(!j->isVisible());
                QTRY_COMPARE(QApplication::activeWindow(), &dialogo);
                QCOMPARE(QApplication::focusWidget(), campo);
                // Open again, it goes with the window that asked.
                QTest::keyClick(campo, Qt::Key_F1);
                QTRY_COMPARE(QApplication::activeWindow(), j);
                verificado = true;
                dialogo.reject();
            });
            QTimer::singleShot(30000, &dialogo, &QDialog::reject);   // a failed check above never leaves it open
            dialogo.exec();
            QVERIFY(verificado);
        }
        QPointer<JanelaAjuda> j = janela();
        QVERIFY(!j->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), principal);
        // From the main window the viewer belongs to it, and closes with the program.
        MostraAjuda();
        QVERIFY(j->isVisible());
        QCOMPARE(j->parentWidget(), principal);
        QVERIFY(!j->testAttribute(Qt::WA_QuitOnClose));
        delete principal;
        QVERIFY(j.isNull());
        QVERIFY(janela());   // the next call makes a new one
    }

    void pesquisaAchaPisNosTopicosDoVinculo()
    {
        const QList<QUrl> achados = janela()->pesquisa(QStringLiteral("PIS"));
        QStringList nomes;
        for (const QUrl &u : achados) nomes << u.fileName();
        QVERIFY2(nomes.contains(topico(63)), qPrintable(nomes.join(u',')));
        QVERIFY(!nomes.contains(topico(58)));   // the PAT topic does not mention it
    }
};

QTEST_MAIN(TstAjuda)
#include "tst_ajuda.moc"
