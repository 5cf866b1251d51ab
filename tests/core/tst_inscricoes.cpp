// Check-digit algorithms and display formats of registration numbers.
#include "rules/Inscricoes.h"

#include <QTest>

using namespace kova;

class TstInscricoes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void verificadores_data();
    void verificadores();
    void predicados_data();
    void predicados();
    void formatos_data();
    void formatos();
};

// Each row gives the kind of number, the digits, and whether the check digits must be accepted.
// The kind is matched by name in verificadores.
void TstInscricoes::verificadores_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<bool>("valido");
    QTest::newRow("cnpj valido") << "cnpj" << "11222333000181" << true;
    QTest::newRow("cnpj primeiro digito errado") << "cnpj" << "11222333000081" << false;
    QTest::newRow("cnpj segundo digito errado") << "cnpj" << "11222333000182" << false;
    QTest::newRow("cnpj resto zero usa digito 0") << "cnpj" << "11222333000505" << true;
    // An all-zero CNPJ must be refused.
    QTest::newRow("cnpj filial 0000 recusada") << "cnpj" << "00000000000000" << false;
    // Thirteen digits, one short of fourteen, must be refused.
    QTest::newRow("cnpj curto") << "cnpj" << "1122233300018" << false;
    QTest::newRow("cei valido") << "cei" << "00123456789010" << true;
    QTest::newRow("cei digito errado") << "cei" << "00123456789011" << false;
    // A CEI must start with 00.
    QTest::newRow("cei sem 00 inicial") << "cei" << "10123456789010" << false;
    QTest::newRow("cei posicoes 3-6 zeradas") << "cei" << "00000012345677" << false;
    QTest::newRow("cpf valido") << "cpf" << "52998224725" << true;
    QTest::newRow("cpf digito errado") << "cpf" << "52998224726" << false;
    // Repeated digits pass the check-digit test. DigitosDiferentes, tested in predicados, is what
    // tells 11111111111 apart.
    QTest::newRow("cpf repetido passa o calculo") << "cpf" << "11111111111" << true;
    QTest::newRow("cpf zeros") << "cpf" << "00000000000" << true;
    QTest::newRow("pis valido") << "pis" << "12045678905" << true;
    QTest::newRow("pis iniciado por 2") << "pis" << "20000000005" << true;
    QTest::newRow("pis resto zero") << "pis" << "12000000020" << true;
    QTest::newRow("pis digito errado") << "pis" << "12045678904" << false;
    QTest::newRow("pis iniciado por 3") << "pis" << "30000000005" << false;
    // With d stepping by 9, the loop runs for d = 0 and d = 9. It adds 12000000080 and
    // 12000000089, and both must be refused.
    for (int d = 0; d <= 9; d += 9)
        QTest::newRow(qPrintable(QStringLiteral("pis resto 1, final %1").arg(d)))
            << "pis" << QStringLiteral("1200000008%1").arg(d) << false;
    // Three more PIS numbers that must be refused.
    QTest::newRow("pis recusado 12345678900") << "pis" << "12345678900" << false;
    QTest::newRow("pis recusado 10987654321") << "pis" << "10987654321" << false;
    QTest::newRow("pis recusado 10000000008") << "pis" << "10000000008" << false;
}

// Any kind other than cnpj, cei or cpf falls through to PisValido, so a misspelt kind in a row
// would be checked as a PIS.
void TstInscricoes::verificadores()
{
    QFETCH(QString, tipo);
    QFETCH(QString, numero);
    QFETCH(bool, valido);
    bool r = false;
    if (tipo == u"cnpj") r = CnpjValido(numero);
    else if (tipo == u"cei") r = CeiValido(numero);
    else if (tipo == u"cpf") r = CpfValido(numero);
    else r = PisValido(numero);
    QCOMPARE(r, valido);
}

void TstInscricoes::predicados_data()
{
    QTest::addColumn<QString>("funcao");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("esperado");
    QTest::newRow("matriz") << "NaoMatriz" << "11222333000181" << false;
    QTest::newRow("filial") << "NaoMatriz" << "11222333000262" << true;
    // An all-zero number counts as not the head office, while the branch 0001 in the first row
    // counts as head office.
    QTest::newRow("zeros") << "NaoMatriz" << "00000000000000" << true;
    QTest::newRow("diferentes") << "DigitosDiferentes" << "52998224725" << true;
    QTest::newRow("repetidos") << "DigitosDiferentes" << "11111111111" << false;
    // All zeros counts as differing digits while 11111111111 does not. An empty text gives false.
    QTest::newRow("todos zeros") << "DigitosDiferentes" << "00000000000" << true;
    QTest::newRow("vazio") << "DigitosDiferentes" << "" << false;
    QTest::newRow("completo valido") << "CnpjValidoCompleto" << "11222333000181" << true;
    // CnpjValidoCompleto rejects anything besides the fourteen digits, whether a trailing space or
    // a letter.
    QTest::newRow("completo com espaco") << "CnpjValidoCompleto" << "11222333000181 " << false;
    QTest::newRow("completo com letra") << "CnpjValidoCompleto" << "1122233300018a" << false;
}

void TstInscricoes::predicados()
{
    QFETCH(QString, funcao);
    QFETCH(QString, texto);
    QFETCH(bool, esperado);
    if (funcao == u"NaoMatriz") QCOMPARE(NaoMatriz(texto), esperado);
    else if (funcao == u"DigitosDiferentes") QCOMPARE(DigitosDiferentes(texto), esperado);
    else QCOMPARE(CnpjValidoCompleto(texto), esperado);
}

// Columns: the raw number, the type code as text, whether CPF formatting is allowed, and the
// expected display.
void TstInscricoes::formatos_data()
{
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<bool>("comCpf");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("cnpj") << "11222333000181" << "1" << false << "11.222.333/0001-81";
    QTest::newRow("cei 14") << "00123456789010" << "3" << false << "12-345-67.890-1/0";
    // Twelve-digit and fourteen-digit CEIs give the same display, so the leading 00 may be left
    // out of the input.
    QTest::newRow("cei 12") << "123456789010" << "3" << false << "12-345-67.890-1/0";
    // Without ComCpf, a CPF comes back unformatted.
    QTest::newRow("cpf sem suporte") << "52998224725" << "4" << false << "52998224725";
    QTest::newRow("cpf 11") << "52998224725" << "4" << true << "529.982.247-25";
    // With ComCpf, fourteen digits with three leading zeros show as the same eleven-digit CPF.
    QTest::newRow("cpf 14") << "00052998224725" << "4" << true << "529.982.247-25";
    QTest::newRow("outro tipo") << "123" << "9" << true << "123";
    // The type code is compared as given: " 3" is not taken as CEI, and the twelve digits come
    // back padded with zeros to fourteen.
    QTest::newRow("tipo com espaco") << "123456789010" << " 3" << false << "00123456789010";
}

void TstInscricoes::formatos()
{
    QFETCH(QString, numero);
    QFETCH(QString, tipo);
    QFETCH(bool, comCpf);
    QFETCH(QString, esperado);
    QCOMPARE(FormataInscricao(numero, tipo, comCpf ? TiposInscricao::ComCpf : TiposInscricao::CnpjCei), esperado);
    // FormataPis is checked in every row with one fixed number, whatever the row's data.
    QCOMPARE(FormataPis(QStringLiteral("12045678905")), QStringLiteral("120.45678.90.5"));
}

QTEST_APPLESS_MAIN(TstInscricoes)
#include "tst_inscricoes.moc"
