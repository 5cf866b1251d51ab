// The settings window of the database: section [Banco] of PLKova.ini shown,
// changed from the keyboard, written through the settings the program starts
// with and read back; never a password; a port out of range refused.
#include "Apoio.h"
#include "JanelasTeste.h"

#include "platform/Configuracao.h"
#include "utilities/ufmConfiguraBanco.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QtTest>

using namespace kova;
using namespace kova::teste;

namespace {

const QString kAviso = QStringLiteral("A nova configuração do banco de dados vale a partir do próximo início do programa.");

QByteArray conteudoIni()
{
    QFile f(Configuracao::atual().arquivo());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Types `texto` over what the field holds, as the user would.
void digita(QLineEdit *e, const QString &texto)
{
    vaiPara(e);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, texto);
}

}  // namespace

class TstConfiguracaoJanelas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_programa = std::make_unique<ProgramaTeste>(false); }
    void cleanup() { m_programa.reset(); }
    void servidorGravadoELidoDeVolta();
    void arquivoGuardaOsCamposDoServidor();
    void portaInvalida();
    void tlsETesteDaConexao();

private:
    std::unique_ptr<ProgramaTeste> m_programa;
};

void TstConfiguracaoJanelas::servidorGravadoELidoDeVolta()
{
    {   // A password written by hand, and the drives' section, which stays.
        QSettings s(Configuracao::atual().arquivo(), QSettings::IniFormat);
        s.setValue(QStringLiteral("Banco/Senha"), QStringLiteral("segredo"));
        s.setValue(QStringLiteral("Unidades/A/Pasta"), QStringLiteral("/tmp/disquete"));
    }
    InterlocutorRoteiro roteiro;
    {
        TfmConfiguraBanco j;
        mostra(&j);
        QVERIFY(j.rbArquivo()->isChecked());
        QCOMPARE(QApplication::focusWidget(), j.rbArquivo());
        QVERIFY(!j.campo("edServidor")->isEnabled());
        QTest::keyClick(j.rbArquivo(), Qt::Key_S, Qt::AltModifier);   // "&Servidor PostgreSQL do escritório"
        QTRY_VERIFY(j.rbServidor()->isChecked());   // a mnemonic clicks a moment later
        QVERIFY(j.campo("edServidor")->isEnabled());
        digita(j.campo("edServidor"), QStringLiteral("servidor.escritorio"));
        digita(j.campo("edPorta"), QStringLiteral("5433"));
        digita(j.campo("edBase"), QStringLiteral("kova"));
        digita(j.campo("edUsuario"), QStringLiteral("maria"));
        digita(j.campo("edEsquema"), QStringLiteral("escritorio"));
        QTest::keyClick(j.campo("edEsquema"), Qt::Key_Return);   // Ok is the default button
        QCOMPARE(j.result(), int(QDialog::Accepted));
    }
    QCOMPARE(roteiro.textos(), QStringList{kAviso});
    const Configuracao::SecaoBanco esperada{
        true, ServidorBanco{QStringLiteral("servidor.escritorio"), 5433, QStringLiteral("kova"), QStringLiteral("maria"),
                            QStringLiteral("escritorio")}};
    QVERIFY(Configuracao::atual().secaoBanco() == esperada);
    qunsetenv("KOVA_BANCO");
    QVERIFY(Configuracao::atual().servidor().has_value());
    const QByteArray ini = conteudoIni();
    QVERIFY2(!ini.contains("Senha") && !ini.contains("segredo"), ini.constData());
    QVERIFY(ini.contains("Tipo=postgresql"));
    QCOMPARE(Configuracao::atual().unidade(QLatin1Char('A'))->pasta, QStringLiteral("/tmp/disquete"));

    // Shown again as saved; Ok without a change says nothing.
    roteiro.limpa();
    TfmConfiguraBanco j;
    mostra(&j);
    QVERIFY(j.rbServidor()->isChecked());
    QCOMPARE(QApplication::focusWidget(), j.rbServidor());
    QCOMPARE(j.campo("edServidor")->text(), QStringLiteral("servidor.escritorio"));
    QCOMPARE(j.campo("edPorta")->text(), QStringLiteral("5433"));
    QCOMPARE(j.campo("edEsquema")->text(), QStringLiteral("escritorio"));
    j.btOk()->click();
    QVERIFY(roteiro.caixas.isEmpty());
    QVERIFY(Configuracao::atual().secaoBanco() == esperada);
}

// Back to the file: the program works on it at the next start, the server's
// fields stay for the migration; Cancel writes nothing.
void TstConfiguracaoJanelas::arquivoGuardaOsCamposDoServidor()
{
    const ServidorBanco servidor{QStringLiteral("servidor.escritorio"), 0, QStringLiteral("kova"), QStringLiteral("maria"), {}};
    Configuracao::atual().defineSecaoBanco({true, servidor});
    InterlocutorRoteiro roteiro;
    {
        TfmConfiguraBanco j;
        mostra(&j);
        QTest::keyClick(j.rbServidor(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(j.rbArquivo()->isChecked());
        QTest::keyClick(&j, Qt::Key_Escape);
        QCOMPARE(j.result(), int(QDialog::Rejected));
    }
    QVERIFY(Configuracao::atual().secaoBanco().servidor);
    {
        TfmConfiguraBanco j;
        mostra(&j);
        QTest::keyClick(j.rbServidor(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(j.rbArquivo()->isChecked());
        QTest::keyClick(j.rbArquivo(), Qt::Key_Return);
    }
    QCOMPARE(roteiro.textos(), QStringList{kAviso});
    QVERIFY(Configuracao::atual().secaoBanco() == (Configuracao::SecaoBanco{false, servidor}));
    qunsetenv("KOVA_BANCO");
    QVERIFY(!Configuracao::atual().servidor());
    QVERIFY(conteudoIni().contains("Tipo=sqlite"));
}

// A port beyond 65535 is refused on Ok, the focus back on it.
void TstConfiguracaoJanelas::portaInvalida()
{
    InterlocutorRoteiro roteiro;
    TfmConfiguraBanco j;
    mostra(&j);
    j.rbServidor()->setChecked(true);
    digita(j.campo("edPorta"), QStringLiteral("70000"));
    j.btOk()->click();
    QVERIFY(j.isVisible());
    QCOMPARE(roteiro.textos(), QStringList{QStringLiteral("A porta do servidor é um número de 1 a 65535 (vazia: a porta padrão).")});
    QCOMPARE(QApplication::focusWidget(), j.campo("edPorta"));
    QVERIFY(!Configuracao::atual().secaoBanco().servidor);
}

// The TLS mode and the root certificate: chosen from the keyboard (the file
// through its button), a certificate that does not exist refused with the
// focus on it, both written to [Banco]; "Testar conexão" tries the fields as
// they stand and tells what it met.
void TstConfiguracaoJanelas::tlsETesteDaConexao()
{
    const QString certificado = m_programa->pasta() + QStringLiteral("/ac-escritorio.crt");
    {
        QFile f(certificado);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("-----BEGIN CERTIFICATE-----\n");
    }
    InterlocutorRoteiro roteiro;
    {
        TfmConfiguraBanco j;
        j.escolheCertificado = [&] { return certificado; };
        mostra(&j);
        QVERIFY(!j.cbModoTls()->isEnabled() && !j.btTestar()->isEnabled());
        QTest::keyClick(j.rbArquivo(), Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(j.rbServidor()->isChecked());
        digita(j.campo("edServidor"), QStringLiteral("127.0.0.1"));
        digita(j.campo("edPorta"), QStringLiteral("1"));
        QCOMPARE(j.cbModoTls()->currentData().toString(), QString());   // the default: verify-full with a certificate
        vaiPara(j.cbModoTls());
        QTest::keyClick(j.cbModoTls(), Qt::Key_Down);
        QTest::keyClick(j.cbModoTls(), Qt::Key_Down);
        QCOMPARE(j.cbModoTls()->currentData().toString(), QStringLiteral("verify-ca"));
        digita(j.campo("edCertificado"), QStringLiteral("/nao/existe.crt"));
        j.btOk()->click();
        QVERIFY(j.isVisible());
        QCOMPARE(roteiro.textos(), QStringList{QStringLiteral("O certificado raiz \"/nao/existe.crt\" não foi encontrado.")});
        QCOMPARE(QApplication::focusWidget(), j.campo("edCertificado"));
        roteiro.limpa();
        j.findChild<QPushButton *>(QStringLiteral("btCertificado"))->click();
        QCOMPARE(j.campo("edCertificado")->text(), certificado);

        // Nothing listens on port 1: the test says so, in Portuguese, and the window stays.
        QTest::keyClick(&j, Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(roteiro.caixas.size(), 1);
        QCOMPARE(roteiro.caixas.constFirst().titulo, QStringLiteral("Testar conexão"));
        QVERIFY2(roteiro.textos().constFirst().startsWith(QStringLiteral("Não foi possível conectar ao servidor")),
                 qPrintable(roteiro.textos().constFirst()));
        QVERIFY(j.isVisible());
        roteiro.limpa();
        j.btOk()->click();
        QCOMPARE(j.result(), int(QDialog::Accepted));
    }
    const ServidorBanco b = Configuracao::atual().secaoBanco().parametros;
    QCOMPARE(b.modoTls, QStringLiteral("verify-ca"));
    QCOMPARE(b.certificadoRaiz, certificado);
    QVERIFY(conteudoIni().contains("ModoTLS=verify-ca"));
    // The default mode with a certificate is the full check.
    ServidorBanco padrao = b;
    padrao.modoTls.clear();
    QCOMPARE(padrao.modoTlsEfetivo(), QStringLiteral("verify-full"));
    TfmConfiguraBanco j;
    QCOMPARE(j.cbModoTls()->currentData().toString(), QStringLiteral("verify-ca"));
    QCOMPARE(j.campo("edCertificado")->text(), certificado);
}

QTEST_MAIN(TstConfiguracaoJanelas)
#include "tst_configuracao_janelas.moc"
