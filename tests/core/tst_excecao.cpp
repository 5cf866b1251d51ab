// The three messages of the application-wide error handler.
#include "Apoio.h"
#include "data/ErroBanco.h"
#include "data/FalhaAmbiente.h"
#include "data/Servidor.h"
#include "shell/ugExcecao.h"

#include <QtTest>
#include <stdexcept>

using namespace kova;

namespace {
// Footer that closes the texts for database, DataBase and fatal errors in these rows. Texts for
// failures caused by the environment end without it.
const QString kRodape = QStringLiteral(
    "\n\r\n\rErro não previsto.\n\rContatar a RAROZAR comunicando todos os itens da mensagem.");

// Packs an exception object into a std::exception_ptr, the form in which TextoExcecao and
// BipeExcecao receive it.
template <typename E>
std::exception_ptr ptr(E e) { return std::make_exception_ptr(std::move(e)); }
}  // namespace

class TstExcecao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textos_data();
    void textos();
    void codigo10756ComListaEmFoco();
    void trataMostraPelaCostura();
    void servidorInacessivel();
    void causasDoBanco_data();
    void causasDoBanco();
};

void TstExcecao::textos_data()
{
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<bool>("bipe");
    // The heading right-aligns the code in six columns and then gives it as four hex digits: 2067
    // is $0813.
    QTest::newRow("banco") << 0
                           << QStringLiteral("Erro BDE   2067 : $0813\r\nconstraint failed\r\n"
                                             "UNIQUE constraint failed: BD8Emp.AnBase")
                                  + kRodape
                           << true;
    // With two entries, the heading takes the second entry's code (20, $0014) and the messages are
    // listed from the last entry back to the first.
    QTest::newRow("banco dois registros")
        << 1
        << QStringLiteral("Erro BDE     20 : $0014\r\ndatatype mismatch\r\nmismatch\r\nfirst") + kRodape
        << true;
    // Failures of the environment name their cause; the database's English words only follow it.
    QTest::newRow("disco cheio") << 4
                                 << QStringLiteral("Não há espaço livre no disco (disco cheio): os dados não puderam ser "
                                                   "gravados.\nDetalhe: database or disk is full")
                                 << true;
    QTest::newRow("outro processo") << 5
                                    << QStringLiteral("Outro processo está usando os dados do programa. Aguarde o fim "
                                                      "dele e tente novamente.\nDetalhe: database is locked")
                                    << true;
    // The rows cover ErroDataBase, and any other exception as a fatal error, which is the only
    // case without a beep.
    QTest::newRow("database") << 2 << QStringLiteral("Erro DataBase.\n\r\n\rsessão fechada") + kRodape << true;
    QTest::newRow("fatal") << 3 << QStringLiteral("Erro fatal.\n\r\n\rboom") + kRodape << false;
}

void TstExcecao::textos()
{
    QFETCH(int, caso);
    QFETCH(QString, esperado);
    QFETCH(bool, bipe);
    std::exception_ptr e;
    // The case number picks the exception built for the row; case 3 falls to the default branch.
    switch (caso) {
    case 0: e = ptr(ErroBanco({{2067, QStringLiteral("UNIQUE constraint failed: BD8Emp.AnBase")}})); break;
    case 1: e = ptr(ErroBanco({{1, QStringLiteral("first")}, {20, QStringLiteral("mismatch")}})); break;
    case 4: e = ptr(ErroBanco({{13, QStringLiteral("database or disk is full")}})); break;
    case 5: e = ptr(ErroBanco({{5, QStringLiteral("database is locked")}})); break;
    case 2: e = ptr(ErroDataBase(QStringLiteral("sessão fechada"))); break;
    default: e = ptr(std::runtime_error("boom")); break;
    }
    QCOMPARE(TextoExcecao(e), esperado);
    QCOMPARE(BipeExcecao(e), bipe);
}

void TstExcecao::codigo10756ComListaEmFoco()
{
    // 10756 is $2a04 in hex, as the expected heading below shows.
    const auto e = ptr(ErroBanco({{10756, QStringLiteral("x")}}));
    // With a list in focus, code 10756 yields no text at all; without it, the usual text is built.
    QVERIFY(TextoExcecao(e, true).isEmpty());
    QVERIFY(TextoExcecao(e, false).startsWith(QStringLiteral("Erro BDE  10756 : $2a04\r\n")));
}

void TstExcecao::trataMostraPelaCostura()
{
    teste::InterlocutorRoteiro roteiro;
    // TrataExcecao has to show exactly one box through the InterlocutorRoteiro: an error icon,
    // only the OK button, and the fatal-error text.
    TrataExcecao(ptr(std::runtime_error("boom")));
    QCOMPARE(roteiro.caixas.size(), 1);
    QCOMPARE(roteiro.caixas[0].icone, Icone::Erro);
    QCOMPARE(roteiro.caixas[0].botoes, int(BotaoOk));
    QVERIFY(roteiro.caixas[0].texto.startsWith(QStringLiteral("Erro fatal.")));
}

// An office server that cannot be reached is told as such (not as a file the
// user may not read), with the server named and where its setting lives.
void TstExcecao::servidorInacessivel()
{
    std::exception_ptr e;
    try {
        // Nothing listens on port 1 of this machine.
        abreConexaoServidor(QStringLiteral("inacessivel"), {QStringLiteral("127.0.0.1"), 1, QStringLiteral("kova"), {}, {}});
    } catch (...) {
        e = std::current_exception();
    }
    // The named connection is removed before any check, because a failing QVERIFY returns at once
    // and would leave it registered.
    QSqlDatabase::removeDatabase(QStringLiteral("inacessivel"));
    QVERIFY(e);
    // CausaAmbienteDe must classify the failure as an unreachable server.
    QCOMPARE(CausaAmbienteDe(e), CausaAmbiente::ServidorInacessivel);
    const QString texto = TextoExcecao(e);
    QVERIFY2(texto.startsWith(QStringLiteral("Não foi possível conectar ao servidor de banco de dados do escritório.")),
             qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("Configuração do Banco de Dados")));
    // The text names the address and port that were tried.
    QVERIFY(texto.contains(QStringLiteral("127.0.0.1:1")));
    // libpq's words come after the reason in Portuguese.
    QVERIFY2(texto.contains(QStringLiteral("o servidor não aceita conexões nesse endereço e porta")), qPrintable(texto));
}

// Database failures that the environment causes are told by their cause (and
// the tool ends them with exit code 6), not as unforeseen errors.
void TstExcecao::causasDoBanco_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("causa");
    QTest::addColumn<QString>("inicio");
    // The rows pair SQLite result codes with messages. Codes 11, 26 and 13 fix the cause on their
    // own. With the generic code 1, the message text decides between a lost server connection and
    // an ordinary SQL error.
    QTest::newRow("página danificada") << 11 << "database disk image is malformed" << int(CausaAmbiente::BancoDanificado)
                                       << "O banco de dados está danificado";
    QTest::newRow("não é banco") << 26 << "file is not a database" << int(CausaAmbiente::BancoDanificado)
                                 << "O banco de dados está danificado";
    QTest::newRow("servidor caiu") << 1 << "server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally"
                                   << int(CausaAmbiente::ConexaoPerdida) << "A conexão com o servidor de banco de dados do escritório caiu";
    QTest::newRow("sem conexão") << 1 << "no connection to the server" << int(CausaAmbiente::ConexaoPerdida)
                                 << "A conexão com o servidor de banco de dados do escritório caiu";
    QTest::newRow("disco cheio") << 13 << "database or disk is full" << int(CausaAmbiente::DiscoCheio) << "Não há espaço livre no disco";
    QTest::newRow("erro de SQL") << 1 << "no such column: x" << int(CausaAmbiente::Nenhuma) << "Erro BDE";
}
void TstExcecao::causasDoBanco()
{
    QFETCH(int, codigo);
    QFETCH(QString, texto);
    QFETCH(int, causa);
    QFETCH(QString, inicio);
    // Each row builds a single-entry ErroBanco, then checks its cause and the start of its text.
    const std::exception_ptr e = std::make_exception_ptr(ErroBanco({{codigo, texto}}));
    QCOMPARE(int(CausaAmbienteDe(e)), causa);
    QVERIFY2(TextoExcecao(e).startsWith(inicio), qPrintable(TextoExcecao(e)));
}

QTEST_GUILESS_MAIN(TstExcecao)
#include "tst_excecao.moc"
