// The declaration file layout, its record builders and the file hash.
#include "Apoio.h"
#include "ArquivoTeste.h"
#include "data/Esquema.h"
#include "output/ugClArquivo.h"
#include "output/ugCodificacao.h"
#include "output/ugHashCompara.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kova;
using namespace kova::teste;

namespace {

// Positions are 1-based as in the layout, so start 280 reads byte index 279; a field past the
// record's end yields a shorter or empty array, which fails the comparison.
QByteArray campo(const QByteArray &registro, int inicio, int tamanho) { return registro.mid(inicio - 1, tamanho); }

}  // namespace

// QtTest runs the private slots in declaration order, and each slot ending in _data supplies the
// rows for the slot of the same name without that suffix.
class TstArquivo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void descritores_data();
    void descritores();
    void posicoesDoAnoAnterior();
    void camposDoLayoutTemLarguraDaTabela();
    void estabelecimentoSemEmpregados();
    void camposFormatadosEPadroes();
    void contadoresECabecalho();
    void datasDoCabecalho_data();
    void datasDoCabecalho();
    void hash();
    void hashArquivoCurto();

private:
    // Every test takes its database through db() and its working folder through pasta() from this
    // one member.
    ProgramaTeste m_programa;
};

void TstArquivo::descritores_data()
{
    // Record type character, as passed to LayoutRegistro.
    QTest::addColumn<char>("tipo");
    // Total descriptor slots in the current layout, used or not.
    QTest::addColumn<int>("quantidade");
    // Slots actually used in the current layout.
    QTest::addColumn<int>("atual");
    // Slots used in the previous-year layout, which can exceed the current one: for type 9 it is
    // 10 against 9 because TotalPrefixos is unused in the current layout.
    QTest::addColumn<int>("anterior");
    QTest::newRow("0") << '0' << 24 << 23 << 22;
    QTest::newRow("1") << '1' << 52 << 50 << 49;
    QTest::newRow("2") << '2' << 87 << 87 << 86;
    QTest::newRow("9") << '9' << 10 << 9 << 10;
}

// Counts, and in the current layout: fields in position order, never
// overlapping, inside the 550 characters.
void TstArquivo::descritores()
{
    QFETCH(char, tipo);
    QFETCH(int, quantidade);
    QFETCH(int, atual);
    QFETCH(int, anterior);
    const TConjuntoArquivo &a = *LayoutRegistro(LayoutArquivo::Atual, tipo);
    const TConjuntoArquivo &p = *LayoutRegistro(LayoutArquivo::AnoAnterior, tipo);
    QCOMPARE(a.Quantidade(), quantidade);
    QCOMPARE(a.Usados(), atual);
    QCOMPARE(p.Usados(), anterior);
    // Both layouts must keep the ordering and length rules, not only the current one.
    for (const TConjuntoArquivo *c : {&a, &p}) {
        const int tamanho = TamanhoRegistro(c->Layout());
        int fim = 0;
        for (int i = 0; i < c->Quantidade(); ++i) {
            const TArquivo &d = (*c)[i];
            // An unused slot must have start 0 and an empty label, and is skipped so it does not
            // move the end mark used by the overlap check.
            if (!d.Usado()) {
                QCOMPARE(d.Inicio, 0);
                QVERIFY(d.Rotulo.isEmpty());
                continue;
            }
            // Each used field must start strictly after the last character of the previous one;
            // gaps between fields are allowed. Example: Nome starts at 35 with width 30, so fim
            // becomes 64 and DataNascimento at 65 passes.
            QVERIFY2(d.Inicio > fim, qPrintable(d.Rotulo));
            fim = d.Inicio + d.Tamanho - 1;
            // fim is inclusive, so a field ending exactly at the record length still fits.
            QVERIFY2(fim <= tamanho, qPrintable(d.Rotulo));
        }
    }
}

void TstArquivo::posicoesDoAnoAnterior()
{
    using T2 = TArquivoKovaTipoDois;
    const TConjuntoArquivo &v = *LayoutRegistro(LayoutArquivo::AnoAnterior, '2');
    // Pairs of descriptor index and expected start. Monthly entries are contiguous indexes:
    // Janeiro at 140 and Janeiro + 11 at 239 give a stride of 99 / 11 = 9 characters; the hour
    // entries go from 479 to 512, a stride of 3.
    const QList<std::pair<int, int>> esperado = {
        {T2::Nome, 35},          {T2::DataNascimento, 65}, {T2::Janeiro, 140},         {T2::Janeiro + 11, 239},
        {T2::Raca, 270},         {T2::IndicadorDeficiente, 271}, {T2::Alvara, 272},   {T2::AvisoPrevio, 273},
        {T2::Sexo, 282},         {T2::MunicipioTrabalho, 472},  {T2::HorasJaneiro, 479}, {T2::HorasJaneiro + 11, 512},
        {T2::Sindicalizado, 515}, {T2::UsoEmpresa, 516}};
    for (const auto &[i, inicio] : esperado) QCOMPARE(v[i].Inicio, inicio);
    QCOMPARE(v[T2::Nome].Tamanho, 30);
    QCOMPARE(v[T2::IndicadorDeficiente].Rotulo, QStringLiteral("Deficiente físico"));
    // This descriptor exists by index but has no place in the previous-year layout.
    QVERIFY(!v[T2::CodigoDeficiencia].Usado());

    using T1 = TArquivoKovaTipoUm;
    const TConjuntoArquivo &e = *LayoutRegistro(LayoutArquivo::AnoAnterior, '1');
    QVERIFY(!e[T1::Centralizada].Usado());
    QCOMPARE(e[T1::CnpjCentralizadora].Inicio, 430);
    QCOMPARE(e[T1::Sindicalizada].Inicio, 444);
    QCOMPARE(e[T1::UsoEmpresa].Inicio, 516);
    // The base year is kept as the AnoBase label, so the two layouts differ here: 2006 before,
    // 2007 now.
    QCOMPARE(e[T1::AnoBase].Rotulo, QStringLiteral("2006"));
    QCOMPARE(LayoutRegistro(LayoutArquivo::Atual, '1')->operator[](T1::AnoBase).Rotulo, QStringLiteral("2007"));

    using T9 = TArquivoKovaTipoNove;
    const TConjuntoArquivo &t = *LayoutRegistro(LayoutArquivo::AnoAnterior, '9');
    QCOMPARE(t[T9::TotalPrefixos].Inicio, 36);
    QCOMPARE(t[T9::Estatistica].Inicio, 42);
    QCOMPARE(t[T9::Pesquisa].Inicio, 48);
    QCOMPARE(t[T9::Hashcode].Inicio, 496);
    // The same index is used in the previous layout (start 36) but not in the current one.
    QVERIFY(!LayoutRegistro(LayoutArquivo::Atual, '9')->operator[](T9::TotalPrefixos).Usado());
}

// The table field widths are the layout widths (the writer pads to the table
// width and never cuts).
void TstArquivo::camposDoLayoutTemLarguraDaTabela()
{
    // Type 9 is checked against the same table as type 0.
    const std::pair<char, const char *> tipos[] = {{'0', "BD8Resp"}, {'1', "BD8Emp"}, {'2', "BD8Vinc"}, {'9', "BD8Resp"}};
    for (const auto &[tipo, nome] : tipos) {
        const Tabela &t = *tabelaPorNome(QLatin1String(nome));
        const TConjuntoArquivo &c = *LayoutRegistro(LayoutArquivo::Atual, tipo);
        for (int i = 0; i < c.Quantidade(); ++i) {
            // Descriptors with no table column are skipped, and CoCgcVinculado is excluded from
            // the width match by name.
            if (c[i].Campo.isEmpty() || c[i].Campo == QLatin1String("CoCgcVinculado")) continue;
            // A negative index means the column is absent; QVERIFY2 returns before the size_t cast
            // can see -1.
            const int k = t.indiceCampo(c[i].Campo);
            QVERIFY2(k >= 0, qPrintable(c[i].Campo));
            QCOMPARE(t.campos[size_t(k)].tamanho, c[i].Tamanho);
        }
    }
}

void TstArquivo::estabelecimentoSemEmpregados()
{
    QSqlDatabase db = m_programa.db();
    // Each pair is one establishment with its link rows; the empty list gives an establishment
    // with no links.
    const QList<QByteArray> r = registrosDeclaracao(
        linhaResponsavel(db), {{linhaEstabelecimento(db, QStringLiteral("11222333000181"), QStringLiteral("01"), true), {}}});
    const QByteArray arquivo = junta(r);
    // 1656 is 3 × 552: each 550-character record plus two characters that junta adds after it.
    QCOMPARE(arquivo.size(), 1656);
    QCOMPARE(r.size(), 3);
    QCOMPARE(campo(r[1], 280, 1), QByteArray("1"));
    // The trailer carries its own sequence number, 3 for header, establishment and trailer.
    QCOMPARE(campo(r[2], 1, 6), QByteArray("000003"));
    // Positions 24 and 30 of the trailer count type 1 and type 2 records: one establishment, zero
    // links.
    QCOMPARE(campo(r[2], 24, 6), QByteArray("000001"));
    QCOMPARE(campo(r[2], 30, 6), QByteArray("000000"));
    // Sixteen characters: the 14-digit identifier followed by the two-character suffix passed in.
    QCOMPARE(campo(r[2], 7, 16), QByteArray("1122233300018101"));
    // Positions 519 to 550 are the 32-character hash slot, left blank until GravaHash fills it.
    QCOMPARE(campo(r[2], 519, 32), QByteArray(32, ' '));
    for (const QByteArray &x : r) QCOMPARE(x.size(), 550);
}

void TstArquivo::camposFormatadosEPadroes()
{
    QSqlDatabase db = m_programa.db();
    QSqlRecord emp = linhaEstabelecimento(db, QStringLiteral("11222333000181"), QStringLiteral("01"), false);
    // The written base year at 295 stays 2007, so the builder does not take it from this column.
    emp.setValue(QStringLiteral("AnBase"), QStringLiteral("2006"));
    emp.setValue(QStringLiteral("NoRazaoEstabelecimento"), QStringLiteral("padaria são joão"));
    emp.setValue(QStringLiteral("EdEstabelecimento"), QString());
    // Single spaces here must come out as the zero-filled numbers and default "2" flags checked
    // below, not as spaces.
    for (const char *c : {"NuVinculoPatMenor5", "PoCestaAlimento", "DaEncerramentoAtividade", "CoCNPJSindical",
                          "VaGlobalSindical", "InCentralizada", "InSindicalizada", "InEncerramentoAtividade"})
        emp.setValue(QLatin1String(c), QStringLiteral(" "));
    QSqlRecord vinc = linhaVinculo(db, 1);
    // Null values in the link row must also be written as zeros or defaults, never left blank.
    for (const char *c : {"SeCartTrabEmpregado", "CoTipoRaca", "CoDeficienteFisico", "CoMunicipioTrabalho",
                          "HoTrabalhadasMarco", "CoCNPJAssistencial"})
        vinc.setValue(QLatin1String(c), QString());

    // The same counters go through all three builders in order; the header is built first, with
    // its record discarded, so the type 1 and type 2 records see the counters as after a header.
    ContadoresArquivo c;
    const ParametrosArquivo p;
    MontaRegistroTipoZero(linhaResponsavel(db), QStringLiteral("11222333000181"), QStringLiteral("01"), p, c);
    const QByteArray e = MontaRegistroTipoUm(emp, p, c);
    const QByteArray v = MontaRegistroTipoDois(vinc, c);

    // a-z upper-cased, accented letters exactly as stored (lower case included).
    QCOMPARE(campo(e, 24, 52), cp1252::codifica(QStringLiteral("PADARIA SãO JOãO")).leftJustified(52, ' '));
    QCOMPARE(campo(e, 76, 40), QByteArray(40, ' '));
    QCOMPARE(campo(e, 295, 4), QByteArray("2007"));
    QCOMPARE(campo(e, 281, 14), QByteArray("00123456789012"));
    QCOMPARE(campo(e, 302, 6), QByteArray("000000"));
    QCOMPARE(campo(e, 326, 3), QByteArray("000"));
    QCOMPARE(campo(e, 332, 1), QByteArray("2"));
    QCOMPARE(campo(e, 333, 8), QByteArray("00000000"));
    QCOMPARE(campo(e, 363, 22), QByteArray("0000000000000000000000"));
    QCOMPARE(campo(e, 430, 1), QByteArray("2"));
    QCOMPARE(campo(e, 445, 1), QByteArray("2"));
    QCOMPARE(campo(e, 446, 93), QByteArray(93, ' '));
    QCOMPARE(campo(e, 539, 12), QByteArray("USO INTERNO1"));

    QCOMPARE(campo(v, 7, 16), QByteArray("1122233300018101"));
    QCOMPARE(campo(v, 35, 52), cp1252::codifica(QStringLiteral("JOÃO DA SILVA 0001")).leftJustified(52, ' '));
    QCOMPARE(campo(v, 122, 5), QByteArray("00000"));
    QCOMPARE(campo(v, 292, 1), QByteArray("9"));
    QCOMPARE(campo(v, 294, 1), QByteArray("0"));
    QCOMPARE(campo(v, 451, 14), QByteArray("00000000000000"));
    QCOMPARE(campo(v, 495, 7), QByteArray("0000000"));
    QCOMPARE(campo(v, 508, 3), QByteArray("000"));
    QCOMPARE(campo(v, 502, 3), QByteArray("170"));
    QCOMPARE(campo(v, 162, 9), QByteArray("000150000"));
    QCOMPARE(campo(v, 261, 9), QByteArray("000150011"));
    QCOMPARE(campo(v, 539, 12), QByteArray("MATRICULA 01"));
}

void TstArquivo::contadoresECabecalho()
{
    QSqlDatabase db = m_programa.db();
    ParametrosArquivo p;
    // The last of the 17 characters at header position 7 is this value: 14 digits, "01", then "0".
    p.SistemaOperacional = QStringLiteral("0");
    const QList<QByteArray> r = registrosDeclaracao(
        linhaResponsavel(db),
        {{linhaEstabelecimento(db, QStringLiteral("11222333000181"), QStringLiteral("01"), false),
          {linhaVinculo(db, 1), linhaVinculo(db, 2)}},
         {linhaEstabelecimento(db, QStringLiteral("44555666000172"), QStringLiteral("02"), false), {linhaVinculo(db, 3)}}},
        p);
    // Seven records: header, two establishments, three links and the trailer.
    QCOMPARE(r.size(), 7);
    // Sequence numbers run 1 to 7 with no gap across establishment changes.
    for (int i = 0; i < r.size(); ++i) QCOMPARE(campo(r[i], 1, 6).toInt(), i + 1);
    const QByteArray &h = r.first();
    QCOMPARE(campo(h, 7, 17), QByteArray("11222333000181010"));
    QCOMPARE(campo(h, 24, 1), QByteArray("1"));
    QCOMPARE(campo(h, 40, 40), cp1252::codifica(QStringLiteral("ESCRITÓRIO CONTÁBIL AÇÃO")).leftJustified(40, ' '));
    QCOMPARE(campo(h, 223, 1), QByteArray("2"));
    QCOMPARE(campo(h, 285, 52), QByteArray("MARIA DAS DORES").leftJustified(52, ' '));
    QCOMPARE(campo(h, 337, 3), QByteArray("V04"));
    QCOMPARE(campo(h, 340, 17), QByteArray(17, ' '));
    QCOMPARE(campo(h, 357, 4), QByteArray("0550"));
    const QByteArray &t = r.last();
    // The trailer repeats the last establishment's identifier and suffix, ending in "9".
    QCOMPARE(campo(t, 7, 17), QByteArray("44555666000172029"));
    // Two type 1 records and three type 2 records, six digits each.
    QCOMPARE(campo(t, 24, 12), QByteArray("000002000003"));
    // Trailer sequence 7 = two establishments + three links + header and trailer.
    QCOMPARE(campo(t, 1, 6).toInt(), 2 + 3 + 2);
    QCOMPARE(campo(t, 36, 2), QByteArray("01"));
    QCOMPARE(campo(t, 38, 22), QByteArray("1212121212121212121212"));
    // r[5] is the last link, written under the second establishment.
    QCOMPARE(campo(r[6 - 1], 7, 16), QByteArray("4455566600017202"));
}

void TstArquivo::datasDoCabecalho_data()
{
    QTest::addColumn<int>("origem");
    QTest::addColumn<bool>("retificacao");
    QTest::addColumn<QString>("data");   // the generation date given to the writing
    QTest::addColumn<QByteArray>("esperado");   // positions 223 to 239
    // The enum is stored as int so it fits a test column and is cast back in the test.
    const int tabelas = int(OrigemArquivo::TabelasDeclaracao), trabalho = int(OrigemArquivo::TabelasTrabalho);
    // The row holds 01012008 and 02012008: a writing given a date writes its own dates whatever the row holds.
    QTest::newRow("declaracao") << tabelas << false << "15032008" << QByteArray("20000000015032008");
    // The 17 characters are a flag, the rectification date and the generation date: "2" +
    // "00000000" + "15032008" for a plain declaration, "1" + "15032008" + "15032008" here.
    QTest::newRow("retificacao") << trabalho << true << "15032008" << QByteArray("11503200815032008");
    // The analyser's rewrite is given no date: the dates read stay.
    QTest::newRow("reescrita") << trabalho << false << "" << QByteArray("20101200802012008");
    QTest::newRow("reescrita de retificacao") << trabalho << true << "" << QByteArray("10101200802012008");
}

void TstArquivo::datasDoCabecalho()
{
    QFETCH(int, origem);
    QFETCH(bool, retificacao);
    QFETCH(QString, data);
    QFETCH(QByteArray, esperado);
    QSqlRecord resp = linhaResponsavel(m_programa.db());
    resp.setValue(QStringLiteral("DaRetificacao"), QStringLiteral("01012008"));
    resp.setValue(QStringLiteral("DaGeracao"), QStringLiteral("02012008"));
    ParametrosArquivo p;
    // Origin, rectification flag and date must all be set before the builders read the parameters.
    p.Origem = OrigemArquivo(origem);
    p.Retificacao = retificacao;
    p.DataGeracao = data;
    ContadoresArquivo c;
    const QByteArray h = MontaRegistroTipoZero(resp, QStringLiteral("11222333000181"), QStringLiteral("01"), p, c);
    QCOMPARE(campo(h, 223, 17), esperado);
    ContadoresArquivo c2;
    const QByteArray t = MontaRegistroTipoNove(resp, p, c2);
    // Fresh counters, so the trailer is checked for position 37 alone: "1" for TabelasDeclaracao,
    // "2" for any other origin.
    QCOMPARE(campo(t, 37, 1), QByteArray(p.Origem == OrigemArquivo::TabelasDeclaracao ? "1" : "2"));
}

void TstArquivo::hash()
{
    QSqlDatabase db = m_programa.db();
    const QString caminho = m_programa.pasta() + QStringLiteral("/Kova2007_1122233300018101001G.dec");
    const QByteArray conteudo = junta(registrosDeclaracao(
        linhaResponsavel(db), {{linhaEstabelecimento(db, QStringLiteral("11222333000181"), QStringLiteral("01"), false),
                                {linhaVinculo(db, 1), linhaVinculo(db, 2)}}}));
    gravaArquivo(caminho, conteudo);
    QVERIFY(!HashCompara(caminho));   // the slot still holds spaces
    QCOMPARE(GravaHash(caminho), ResultadoHash::Gravado);

    QFile f(caminho);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray gravado = f.readAll();
    f.close();
    QCOMPARE(gravado.size(), conteudo.size());
    // The slot is the last record's positions 519 to 550: 32 bytes followed by the two characters
    // junta appends, hence size - 34.
    const QByteArray slot = gravado.mid(gravado.size() - 34, 32);
    QCOMPARE(slot, HashArquivo(caminho));
    QCOMPARE(slot.size(), 32);
    QVERIFY(slot != QByteArray(32, ' '));
    // Writing the hash must change only the slot.
    QCOMPARE(gravado.left(gravado.size() - 34), conteudo.left(conteudo.size() - 34));
    QVERIFY(HashCompara(caminho));

    // One character of a link changed.
    QByteArray alterado = gravado;
    // Offset 2 × 552 + 40 is the third record (the first link) at position 41, inside the name
    // field starting at 35; swapping between A and B changes it whatever it held.
    alterado[2 * 552 + 40] = alterado[2 * 552 + 40] == 'A' ? 'B' : 'A';
    gravaArquivo(caminho, alterado);
    QVERIFY(!HashCompara(caminho));

    // The slot back to spaces; then a zero byte inside the slot.
    QByteArray semHash = gravado;
    semHash.replace(semHash.size() - 34, 32, QByteArray(32, ' '));
    gravaArquivo(caminho, semHash);
    QVERIFY(!HashCompara(caminho));
    QByteArray comZero = gravado;
    // size - 20 lies inside the slot, which spans size - 34 to size - 3.
    comZero[comZero.size() - 20] = '\0';
    gravaArquivo(caminho, comZero);
    QVERIFY(!HashCompara(caminho));

    // Hashing again gives the same slot.
    gravaArquivo(caminho, semHash);
    // The callback is asked whether to stop: false lets the hash be written, true makes GravaHash
    // return Interrompido.
    QCOMPARE(GravaHash(caminho, [] { return false; }), ResultadoHash::Gravado);
    QVERIFY(HashCompara(caminho));
    QCOMPARE(GravaHash(caminho, [] { return true; }), ResultadoHash::Interrompido);
}

void TstArquivo::hashArquivoCurto()
{
    const QString caminho = m_programa.pasta() + QStringLiteral("/curto.dec");
    // A 33-byte file, an empty file and a missing file must all fail the comparison.
    gravaArquivo(caminho, QByteArray(33, 'A'));
    QVERIFY(!HashCompara(caminho));
    gravaArquivo(caminho, QByteArray());
    QVERIFY(!HashCompara(caminho));
    QVERIFY(!HashCompara(m_programa.pasta() + QStringLiteral("/naoexiste.dec")));
    // Writing a hash into a file that does not exist reports an I/O error instead of creating it.
    QCOMPARE(GravaHash(m_programa.pasta() + QStringLiteral("/naoexiste.dec")), ResultadoHash::ErroEntradaSaida);
}

// Creates a console application object, with no GUI, and runs every test slot of TstArquivo.
QTEST_GUILESS_MAIN(TstArquivo)
#include "tst_arquivo.moc"
