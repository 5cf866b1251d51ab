// Text, money, month and date helpers; message display; establishment and link lists.
#include "Apoio.h"
#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/Listas.h"
#include "data/Mensagens.h"
#include "rules/TabelasReferencia.h"

#include <QLocale>
#include <QTest>

using namespace kova;

class TstAuxiliares : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void texto_data();
    void texto();
    void dinheiro_data();
    void dinheiro();
    void dinheiroIndependeDoLocale();
    void mesesEDatas_data();
    void mesesEDatas();
    void mensagens();
    void operacaoAberta();
    void listas();
};

// AjustaDireita pads with spaces on the right or cuts off the tail. AjustaZeros pads with zeros on
// the left, but when the text is too long it keeps the first characters: "1234567" at width 6
// gives "123456".
void TstAuxiliares::texto_data()
{
    QTest::addColumn<QString>("obtido");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("AjustaDireita completa") << AjustaDireita(QStringLiteral("ABC"), 5) << "ABC  ";
    QTest::newRow("AjustaDireita corta") << AjustaDireita(QStringLiteral("ABCDEFG"), 5) << "ABCDE";
    QTest::newRow("AjustaZeros completa") << AjustaZeros(QStringLiteral("123"), 6) << "000123";
    QTest::newRow("AjustaZeros corta no inicio") << AjustaZeros(QStringLiteral("1234567"), 6) << "123456";
    QTest::newRow("TiraZerosEsquerda") << TiraZerosEsquerda(QStringLiteral("000120")) << "120";
    // A string of nothing but zeros strips to an empty string, not to "0".
    QTest::newRow("TiraZerosEsquerda zeros") << TiraZerosEsquerda(QStringLiteral("000")) << "";
    // "0033334444" loses its two leading zeros and the remaining eight digits are split four and
    // four. The four-digit input comes back unchanged.
    QTest::newRow("FormataTelefone") << FormataTelefone(QStringLiteral("0033334444")) << "3333-4444";
    QTest::newRow("FormataTelefone curto") << FormataTelefone(QStringLiteral("1234")) << "1234";
    // Both the dots and the surrounding spaces go: " 1.234.5 " becomes "12345".
    QTest::newRow("TiraPontos") << TiraPontos(QStringLiteral(" 1.234.5 ")) << "12345";
    QTest::newRow("TiraMascara") << TiraMascara(QStringLiteral("11.222.333/0001-81")) << "11222333000181";
    // Input made only of spaces keeps a single space instead of becoming empty.
    QTest::newRow("TiraEspacosDireita espacos") << TiraEspacosDireita(QStringLiteral("   ")) << " ";
    QTest::newRow("TiraEspacosDireita") << TiraEspacosDireita(QStringLiteral(" a  ")) << " a";
    QTest::newRow("TiraEspacosEsquerda") << TiraEspacosEsquerda(QStringLiteral("  a ")) << "a ";
    QTest::newRow("TiraEspacos") << TiraEspacos(QStringLiteral("  a b ")) << "a b";
    // Only the first occurrence is replaced; the second "-" stays.
    QTest::newRow("SubstituiTexto primeira") << SubstituiTexto(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("+")) << "a+b-c";
    QTest::newRow("ValorInteiro") << QString::number(ValorInteiro(QStringLiteral("42"))) << "42";
    // Text that is not wholly a number gives 0, not its leading digit 4.
    QTest::newRow("ValorInteiro invalido") << QString::number(ValorInteiro(QStringLiteral("4x"))) << "0";
}

void TstAuxiliares::texto()
{
    QFETCH(QString, obtido);
    QFETCH(QString, esperado);
    QCOMPARE(obtido, esperado);
}

// The "9" and "8" rows read stored cents of fixed width, and "v" reads typed text with a comma for
// decimals. The leading spaces are part of each expected result, so any change to the alignment
// breaks these rows.
void TstAuxiliares::dinheiro_data()
{
    QTest::addColumn<QString>("funcao");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("9 digitos") << "9" << "000123456" << QString(7, u' ') + "1.234,56";
    QTest::newRow("9 zeros") << "9" << "000000000" << QString(14, u' ') + "0,00";
    QTest::newRow("9 maximo") << "9" << "999999999" << "9.999.999,99";
    // Stored text with a non-digit comes back exactly as given, while empty stored text gives
    // "Erro".
    QTest::newRow("9 nao numerico") << "9" << "12345678A" << "12345678A";
    QTest::newRow("9 vazio") << "9" << "" << "Erro";
    QTest::newRow("8 digitos") << "8" << "00012345" << QString(11, u' ') + "123,45";
    QTest::newRow("8 milhoes") << "8" << "12345678" << QString(3, u' ') + "123.456,78";
    QTest::newRow("texto com pontos") << "v" << "1.234,56" << QString(7, u' ') + "1.234,56";
    QTest::newRow("texto sem centavos") << "v" << "12" << QString(12, u' ') + "12,00";
    QTest::newRow("texto uma casa") << "v" << "12,5" << QString(12, u' ') + "12,50";
    // Half a cent rounds up: "0,005" gives "0,01".
    QTest::newRow("texto arredonda") << "v" << "0,005" << QString(14, u' ') + "0,01";
    QTest::newRow("texto negativo") << "v" << "-1.234,56" << QString(5, u' ') + "-1.234,56";
    QTest::newRow("texto invalido") << "v" << "abc" << "Erro";
    // A second comma makes the text invalid, as letters do.
    QTest::newRow("texto duas virgulas") << "v" << "1,2,3" << "Erro";
}

void TstAuxiliares::dinheiro()
{
    QFETCH(QString, funcao);
    QFETCH(QString, entrada);
    QFETCH(QString, esperado);
    const QString r = funcao == u"9" ? FormataValor9(entrada) : funcao == u"8" ? FormataValor8(entrada) : FormataValor(entrada);
    QCOMPARE(r, esperado);
}

// Three different default locales are set in turn, and each must give the same readings and
// formats. The helpers therefore cannot take their separators from QLocale's default. The original
// default is put back before the checks of stored values.
void TstAuxiliares::dinheiroIndependeDoLocale()
{
    const QLocale antes;
    for (const auto l : {QLocale::English, QLocale::German, QLocale::Portuguese}) {
        QLocale::setDefault(QLocale(l));
        // "1.234,56" reads as 123456 cents whatever the locale is.
        QCOMPARE(LeValor(QStringLiteral("1.234,56")), std::optional<qint64>(123456));
        QCOMPARE(FormataCentavos(123456789), QStringLiteral("1.234.567,89"));
        QCOMPARE(FormataValor9(QStringLiteral("000123456")).trimmed(), QStringLiteral("1.234,56"));
        // 29 February 2008 is a leap day and must survive being read and stored again, while
        // 30022007 in mesesEDatas must not.
        QCOMPARE(DataArmazenada(LeData(QStringLiteral("29022008"))), QStringLiteral("29022008"));
    }
    QLocale::setDefault(antes);
    // Stored amounts are plain digit strings: ValorArmazenado pads with zeros to the given width,
    // and LeValorArmazenado rejects a comma.
    QCOMPARE(LeValorArmazenado(QStringLiteral("000123456")), std::optional<qint64>(123456));
    QCOMPARE(ValorArmazenado(123456, 9), QStringLiteral("000123456"));
    QVERIFY(!LeValorArmazenado(QStringLiteral("12,3")));
}

// NomeMes takes month text: "99" names the totals row, and anything outside 1 to 12, empty or
// non-numeric, gives an empty name.
void TstAuxiliares::mesesEDatas_data()
{
    QTest::addColumn<QString>("obtido");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("03") << NomeMes(QStringLiteral("03")) << "Março";
    QTest::newRow("12") << NomeMes(QStringLiteral("12")) << "Dezembro";
    QTest::newRow("99") << NomeMes(QStringLiteral("99")) << "Totalização";
    QTest::newRow("13") << NomeMes(QStringLiteral("13")) << "";
    QTest::newRow("0") << NomeMes(QStringLiteral("0")) << "";
    QTest::newRow("vazio") << NomeMes(QString()) << "";
    QTest::newRow("letras") << NomeMes(QStringLiteral("1a")) << "";
    QTest::newRow("FormataData") << FormataData(QStringLiteral("31122007")) << "31/12/2007";
    QTest::newRow("data invalida") << DataArmazenada(LeData(QStringLiteral("30022007"))) << "";
    // A seven-character text cannot be a ddmmyyyy date, so like 30 February it stores as empty.
    QTest::newRow("data curta") << DataArmazenada(LeData(QStringLiteral("3012207"))) << "";
    // ddmmyyyy becomes the integer yyyymmdd, so dates compare in order as numbers.
    QTest::newRow("ordenavel") << QString::number(DataOrdenavel(QStringLiteral("31122007"))) << "20071231";
}

void TstAuxiliares::mesesEDatas()
{
    QFETCH(QString, obtido);
    QFETCH(QString, esperado);
    QCOMPARE(obtido, esperado);
}

void TstAuxiliares::mensagens()
{
    teste::ProgramaTeste p;
    QSqlDatabase db = p.db();
    // The message table is replaced by one row of each type code plus one unknown type. invalida
    // is called after the edit so the messages shown come from these rows.
    executa(db, QStringLiteral("DELETE FROM TB8MSG"));
    const QString ins = QStringLiteral("INSERT INTO TB8MSG (NuMensagem, TpMensagem, TxMensagem) VALUES (?, ?, ?)");
    executa(db, ins, {QStringLiteral("0001"), QStringLiteral("CNF"), QStringLiteral("Confirma?")});
    executa(db, ins, {QStringLiteral("0002"), QStringLiteral("WAR"), QStringLiteral("Cuidado")});
    executa(db, ins, {QStringLiteral("0003"), QStringLiteral("ERR"), QStringLiteral("Errado")});
    executa(db, ins, {QStringLiteral("0004"), QStringLiteral("INF"), QStringLiteral("Informa")});
    executa(db, ins, {QStringLiteral("0005"), QStringLiteral("XYZ"), QStringLiteral("Nada")});
    TabelasReferencia::invalida();
    teste::InterlocutorRoteiro r;
    // Only the two confirmation boxes use the scripted answers: the first gets Sim and returns
    // "mrYes", the second gets Não and returns "mrNo".
    r.respostas = {BotaoSim, BotaoNao};
    QCOMPARE(MostraMensagem(QStringLiteral("0001")), QStringLiteral("mrYes"));
    QCOMPARE(MostraMensagem(QStringLiteral("0001")), QStringLiteral("mrNo"));
    QCOMPARE(MostraMensagem(QStringLiteral("0002")), QStringLiteral("mrOk"));
    QCOMPARE(MostraMensagem(QStringLiteral("0003")), QStringLiteral("mrOk"));
    QCOMPARE(MostraMensagem(QStringLiteral("0004")), QStringLiteral("mrOk"));
    // An unknown type shows no box and returns an empty string, which is why six calls record five
    // boxes.
    QCOMPARE(MostraMensagem(QStringLiteral("0005")), QString());
    QCOMPARE(r.caixas.size(), 5);
    QCOMPARE(r.codigos(), QStringList({"0001", "0001", "0002", "0003", "0004"}));
    QCOMPARE(r.caixas[0].icone, Icone::Pergunta);
    QCOMPARE(r.caixas[0].titulo, QStringLiteral("Confirmação"));
    QCOMPARE(r.caixas[0].botoes, BotaoSim | BotaoNao);
    QCOMPARE(r.caixas[2].icone, Icone::Aviso);
    QCOMPARE(r.caixas[2].titulo, QStringLiteral("Atenção"));
    QCOMPARE(r.caixas[3].icone, Icone::Erro);
    QCOMPARE(r.caixas[4].icone, Icone::Informacao);
    QCOMPARE(r.caixas[4].texto, QStringLiteral("Informa"));

    r.limpa();
    // The establishment variant puts the formatted number, the prefix and the padded name before a
    // carriage return and the message text. Its box is Informacao even though 0002 is a WAR
    // message.
    MostraMensagemEstabelecimento(QStringLiteral("0002"), QStringLiteral("11222333000181"), QStringLiteral("01"),
                                  QStringLiteral("EMPRESA"), QStringLiteral("1"));
    QCOMPARE(r.textos(), QStringList({"11.222.333/0001-81  - 01  - EMPRESA   \rCuidado"}));
    QCOMPARE(r.caixas[0].icone, Icone::Informacao);

    r.limpa();
    // Only one answer is scripted: the first confirmation gets Não and returns false, and the
    // second, with no answer left, returns true.
    r.respostas = {BotaoNao};
    QVERIFY(!ConfirmaInterrupcao());
    QVERIFY(ConfirmaInterrupcao());
    QCOMPARE(r.caixas[0].texto, QStringLiteral("Deseja interromper?"));

    r.limpa();
    // A code missing from the table still shows an error box that names the code, and it returns
    // "mrOk".
    QCOMPARE(MostraMensagem(QStringLiteral("9999")), QStringLiteral("mrOk"));
    QCOMPARE(r.caixas[0].icone, Icone::Erro);
    QVERIFY(r.caixas[0].texto.contains(QStringLiteral("9999")));
}

namespace {

// AnBase is always 2007. A number starting with "00" gets inscription type 3 and any other gets 1,
// which is why the lists format the two kinds differently.
void insereEstab(QSqlDatabase db, const QString &numero, const QString &prefixo, const QString &nome,
                 const QString &negativa, const QString &opcao = {})
{
    executa(db,
            QStringLiteral("INSERT INTO BD8Emp (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                           "NoRazaoEstabelecimento, InInscrEstabelecimento, InKovaNegEstabelecimento, InOpcaoAberta) "
                           "VALUES ('2007', ?, ?, ?, ?, ?, ?)"),
            {numero, prefixo, nome, numero.startsWith(QStringLiteral("00")) ? QStringLiteral("3") : QStringLiteral("1"),
             negativa, opcao});
}

}  // namespace

// Two establishments carry markers "3" and "2" in InOpcaoAberta. The first shows message 0502
// once; the second call finds the marker already cleared. At the end no row keeps a marker.
void TstAuxiliares::operacaoAberta()
{
    teste::ProgramaTeste p;
    QSqlDatabase db = p.db();
    // Message 0502 gets a known text so that the start of its box can be checked.
    executa(db, QStringLiteral("DELETE FROM TB8MSG WHERE NuMensagem = '0502'"));
    executa(db, QStringLiteral("INSERT INTO TB8MSG (NuMensagem, TpMensagem, TxMensagem) VALUES ('0502', 'INF', 'Transferencia interrompida')"));
    TabelasReferencia::invalida();
    insereEstab(db, QStringLiteral("11222333000181"), QStringLiteral("01"), QStringLiteral("ALFA"), QStringLiteral("0"), QStringLiteral("3"));
    insereEstab(db, QStringLiteral("11222333000262"), QStringLiteral("01"), QStringLiteral("BETA"), QStringLiteral("0"), QStringLiteral("2"));
    teste::InterlocutorRoteiro r;
    AvisaOperacaoAberta(QStringLiteral("2007"), QStringLiteral("11222333000181"), QStringLiteral("01"));
    QCOMPARE(r.codigos(), QStringList({"0502"}));
    // The box text starts with the establishment's formatted number, prefix and name, in the same
    // layout MostraMensagemEstabelecimento uses.
    QVERIFY(r.caixas[0].texto.startsWith(QStringLiteral("11.222.333/0001-81  - 01  - ALFA")));
    AvisaOperacaoAberta(QStringLiteral("2007"), QStringLiteral("11222333000181"), QStringLiteral("01"));
    QCOMPARE(r.caixas.size(), 1);   // reported once
    // An unknown marker shows nothing but is cleared too.
    AvisaOperacaoAberta(QStringLiteral("2007"), QStringLiteral("11222333000262"), QStringLiteral("01"));
    QCOMPARE(r.caixas.size(), 1);
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT count(*) FROM BD8Emp WHERE InOpcaoAberta <> ''")).toInt(), 0);
}

void TstAuxiliares::listas()
{
    teste::ProgramaTeste p;
    QSqlDatabase db = p.db();
    insereEstab(db, QStringLiteral("11222333000181"), QStringLiteral("02"), QStringLiteral("ZETA"), QStringLiteral("0"));
    insereEstab(db, QStringLiteral("00123456789010"), QStringLiteral("01"), QStringLiteral("ALFA"), QStringLiteral("1"));
    // With 'T' both rows are listed. Each line is the formatted number padded to 20 columns, then
    // the prefix, two spaces and the name: 17 characters plus 3 spaces, or 18 plus 2.
    QCOMPARE(ListaEstabelecimentos(QStringLiteral("2007"), u'T', QStringLiteral("0")),
             QStringList({"12-345-67.890-1/0   01  ALFA", "11.222.333/0001-81  02  ZETA"}));
    // With 'N' only ZETA stays, the row inserted with negativa "0".
    QCOMPARE(ListaEstabelecimentos(QStringLiteral("2007"), u'N', QStringLiteral("1")),
             QStringList({"11.222.333/0001-81  02  ZETA"}));
    QCOMPARE(ListaEstabelecimentosCombo(QStringLiteral("2007"), u'N').size(), 1);
    // A year with no rows gives an empty list.
    QVERIFY(ListaEstabelecimentos(QStringLiteral("2006"), u'T', QStringLiteral("0")).isEmpty());

    const QString ins = QStringLiteral("INSERT INTO BD8Vinc (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                                       "CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado) VALUES ('2007', "
                                       "'11222333000181', '02', ?, ?, ?)");
    // Two links go under ZETA's number and prefix, with stored numbers, ddmmyyyy admission dates
    // and names.
    executa(db, ins, {QStringLiteral("20000000005"), QStringLiteral("01022007"), QStringLiteral("ANA")});
    executa(db, ins, {QStringLiteral("12045678905"), QStringLiteral("15031999"), QStringLiteral("BRUNO")});
    const QStringList porPis = ListaVinculos(QStringLiteral("2007"), QStringLiteral("11222333000181"), QStringLiteral("0"), QStringLiteral("02"));
    QCOMPARE(porPis, QStringList({"120.45678.90.5  15/03/1999  BRUNO", "200.00000.00.5  01/02/2007  ANA"}));
    // With "1" the name comes first, padded to 52 columns, followed by the number and the date,
    // and lines sort by name.
    const QStringList porNome = ListaVinculos(QStringLiteral("2007"), QStringLiteral("11222333000181"), QStringLiteral("1"), QStringLiteral("02"));
    QCOMPARE(porNome.first(), AjustaDireita(QStringLiteral("ANA"), 52) + QStringLiteral("  200.00000.00.5  01/02/2007"));

    QStringList marcados;
    const QList<ItemMarcavel> itens = {{QString(70, u'a'), true}, {QStringLiteral("b"), false}, {QStringLiteral("c"), true}};
    // Only checked items are copied, and the count returned is 2. The 70-character item is cut to
    // 65 characters.
    QCOMPARE(ItensMarcados(itens, marcados), 2);
    QCOMPARE(marcados, QStringList({QString(65, u'a'), "c"}));
    // The longest line: 52 for the padded name, 2 spaces, 14 for the masked number, 2 spaces and
    // 10 for the date, which makes 80.
    QCOMPARE(MaiorItem(porNome), 52 + 2 + 14 + 2 + 10);
}

QTEST_GUILESS_MAIN(TstAuxiliares)
#include "tst_auxiliares.moc"
