// Storage layer: the tables, their fields and keys, width checks, work tables,
// index rebuilding and the required-table check.
#include "Apoio.h"
#include "data/BancoDados.h"
#include "data/ErroBanco.h"
#include "data/Esquema.h"
#include "data/TabelasTrabalho.h"
#include "data/UdmPLKova.h"
#include "data/udmEntradaDados.h"
#include "shell/Ugvertab.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace kova;
using namespace kova::teste;

namespace {

QStringList camposDe(QSqlDatabase db, const QString &tabela)
{
    QStringList r;
    if (ehServidor(db)) {
        QSqlQuery q = executa(db, QStringLiteral("SELECT a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                                                 "WHERE c.oid = to_regclass(lower(?)) AND a.attnum > 0 AND NOT a.attisdropped "
                                                 "ORDER BY a.attnum"),
                              {tabela});
        while (q.next())
            if (const QString n = nomeCatalogo(q.value(0).toString(), tabelaPorNome(tabela)); !n.isEmpty()) r << n;
        return r;
    }
    QSqlQuery q = executa(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabela));
    while (q.next()) r << q.value(1).toString();
    return r;
}

// The names of the tables and indexes of the database, for comparing before and after.
QString objetos(QSqlDatabase db)
{
    // Both branches return a single comma-joined string of object names. Comparing the string from
    // before a call with the one from after shows whether the call created or dropped any table or
    // index.
    return valorUnico(db, ehServidor(db) ? QStringLiteral("SELECT string_agg(relname, ',' ORDER BY relname) FROM pg_class "
                                                          "WHERE relnamespace = to_regnamespace(current_schema())")
                                         : QStringLiteral("SELECT group_concat(name) FROM sqlite_master"))
        .toString();
}

// existe starts false, so a description returned early by descreve means the index is absent.
// campos follows the index's own column order, and semCaixa records whether the index compares
// values without regard to case.
struct DescricaoIndice {
    bool existe = false;
    bool unico = false;
    QStringList campos;
    bool semCaixa = false;
};

// Reads an index's definition text and parses it. For the comment's example, the text after "btree
// (" is "a, lower(b))". chop leaves "a, lower(b)", and the split and strip steps then give "a" and
// "b".
DescricaoIndice descreve(QSqlDatabase db, const QString &arquivo)
{
    DescricaoIndice d;
    if (ehServidor(db)) {
        // "CREATE UNIQUE INDEX "x" ON s.t USING btree (a, lower(b))"
        const QString sql = valorUnico(db, QStringLiteral("SELECT pg_get_indexdef(to_regclass(?))"),
                                       {QString(QLatin1Char('"') + arquivo.toLower() + QLatin1Char('"'))})
                                .toString();
        // pg_get_indexdef of a null regclass gives null, which becomes an empty string, so existe
        // stays false.
        if (sql.isEmpty()) return d;
        d.existe = true;
        d.unico = sql.contains(QStringLiteral("UNIQUE"));
        d.semCaixa = sql.contains(QStringLiteral("lower("));
        // The 7 skips the length of "btree (" itself.
        QString lista = sql.mid(sql.indexOf(QStringLiteral("btree (")) + 7);
        // Drops the closing parenthesis of the column list.
        lista.chop(1);
        for (QString c : lista.split(QStringLiteral(", "))) {
            // Removes the "lower(" wrappers, every ')' and the quotes, leaving the bare column
            // name for nomeCatalogo.
            c.remove(QStringLiteral("lower(")).remove(QLatin1Char(')')).remove(QLatin1Char('"'));
            d.campos << nomeCatalogo(c);
        }
        return d;
    }
    // Searches both sqlite_master and sqlite_temp_master, without case, so that indexes on the
    // connection's temporary tables are found as well. The name is bound once for each
    // placeholder.
    QSqlQuery q = executa(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND name = ? COLLATE NOCASE "
                                             "UNION ALL SELECT sql FROM sqlite_temp_master WHERE type='index' AND name = ? "
                                             "COLLATE NOCASE"),
                          {arquivo, arquivo});
    if (!q.next()) return d;
    d.existe = true;
    const QString sql = q.value(0).toString();
    d.unico = sql.contains(QStringLiteral("UNIQUE"));
    // A NOCASE anywhere in the CREATE text marks the index as caseless.
    d.semCaixa = sql.contains(QStringLiteral("NOCASE"));
    QSqlQuery qi = executa(db, QStringLiteral("PRAGMA index_info(\"%1\")").arg(arquivo.toUpper()));
    while (qi.next()) d.campos << qi.value(2).toString();
    return d;
}

// Builds a BD8Vinc row with fixed values for one establishment and employee. Two rows from it
// differ only when seq differs. The tests below show that a seven-character seq is refused.
QVariantMap linhaVinculo(const QString &seq)
{
    return {{QStringLiteral("AnBase"), QStringLiteral("2007")},
            {QStringLiteral("CoCgcCeiEstabelecimento"), QStringLiteral("00123456789012")},
            {QStringLiteral("NuPrefixoEstabelecimento"), QStringLiteral("01")},
            {QStringLiteral("CoPisPasepEmpregado"), QStringLiteral("12345678901")},
            {QStringLiteral("DaAdmissaoEmpregado"), QStringLiteral("01012007")},
            {QStringLiteral("NoEmpregado"), QStringLiteral("MARIA DA SILVA")},
            {QStringLiteral("NuSequencialRegistro"), seq},
            {QStringLiteral("CoNacionalidade"), QStringLiteral("10")}};
}

// Builds an INSERT with one ":name" placeholder per map key and binds the map's values by name.
// Both lists come from the same key-ordered walk over the map, so the column names and
// placeholders line up. The tests expect a refused row to raise ErroBanco from here.
void insere(QSqlDatabase db, const QString &tabela, const QVariantMap &v)
{
    QStringList nomes, marcas;
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        nomes << it.key();
        marcas << QLatin1Char(':') + it.key();
    }
    executaNomeado(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, nomes.join(QLatin1Char(',')),
                                                                         marcas.join(QLatin1Char(','))),
                   v);
}

}  // namespace

// Every test opens its own ProgramaTeste, so no row written by one test reaches the next. Each
// _data slot supplies the rows for the slot of the same name.
class TstEsquema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tabelasComSeusCampos_data();
    void tabelasComSeusCampos();
    void chaveDoVinculoRecusaRepetido();
    void larguraExcedidaRecusada();
    void contagensDeVinculos();
    void tabelasDeTrabalho();
    void copiaEstrutura();
    void tabelasDeTrabalhoAntigasSaem();
    void indiceApagadoVolta_data();
    void indiceApagadoVolta();
    void recriaIndiceSemPonto();
    void tabelaAusenteRecusaInicio();
};

void TstEsquema::tabelasComSeusCampos_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<int>("quantidade");
    QTest::addColumn<QString>("primeiro");
    QTest::addColumn<QString>("ultimo");
    // Columns are: table, expected column count, first column and last column.
    QTest::newRow("BD8Emp") << "BD8Emp" << 54 << "AnBase" << "InCentralizada";
    QTest::newRow("BD8Vinc") << "BD8Vinc" << 90 << "AnBase" << "InSindicalizadoVinculo";
    QTest::newRow("BD8Resp") << "BD8Resp" << 25 << "CoCgcCeiResponsavel" << "CPFResponsavelDeclaracao";
    QTest::newRow("TB8MUNIC") << "TB8MUNIC" << 4 << "CoMunicipio" << "InFaixa";
    QTest::newRow("TB8CBO") << "TB8CBO" << 4 << "CoCbo" << "InCriticaCbo";
    QTest::newRow("PISINDEV") << "PISINDEV" << 2 << "CoPisPasep" << "NoEmpregado";
}

void TstEsquema::tabelasComSeusCampos()
{
    QFETCH(QString, tabela);
    QFETCH(int, quantidade);
    QFETCH(QString, primeiro);
    QFETCH(QString, ultimo);
    ProgramaTeste p;
    // Every required table exists, and every catalogued table has its fields in order.
    for (const QString &t : tabelasRequeridas()) QVERIFY2(existeTabela(p.db(), t), qPrintable(t));
    // The required list is pinned at 25 entries, so adding or removing a required table means this
    // number must change.
    QCOMPARE(tabelasRequeridas().size(), 25);
    const QStringList campos = camposDe(p.db(), tabela);
    // The whole list is compared, not just its size, so any change in column order or spelling
    // against the catalogue fails here.
    QCOMPARE(campos, tabelaPorNome(tabela)->nomesCampos());
    QCOMPARE(campos.size(), quantidade);
    QCOMPARE(campos.first(), primeiro);
    QCOMPARE(campos.last(), ultimo);
}

void TstEsquema::chaveDoVinculoRecusaRepetido()
{
    ProgramaTeste p;
    insere(p.db(), QStringLiteral("BD8Vinc"), linhaVinculo(QStringLiteral("000001")));
    // The second insert repeats every key field, so the table's key must refuse it.
    QVERIFY_THROWS_EXCEPTION(ErroBanco, insere(p.db(), QStringLiteral("BD8Vinc"), linhaVinculo(QStringLiteral("000001"))));
    // Only the sequence number tells the second link apart.
    insere(p.db(), QStringLiteral("BD8Vinc"), linhaVinculo(QStringLiteral("000002")));
    // The refused insert left nothing behind: the count is 2, not 3.
    QCOMPARE(valorUnico(p.db(), QStringLiteral("SELECT count(*) FROM BD8Vinc")).toInt(), 2);
}

void TstEsquema::larguraExcedidaRecusada()
{
    ProgramaTeste p;
    QVariantMap v = linhaVinculo(QStringLiteral("000001"));
    v[QStringLiteral("NoEmpregado")] = QString(52, QChar(0x00C7));   // 52 characters fit, whatever their bytes
    insere(p.db(), QStringLiteral("BD8Vinc"), v);
    // The sequence is changed first, so the refusal below can only come from the name's width and
    // not from a repeated key.
    v[QStringLiteral("NuSequencialRegistro")] = QStringLiteral("000002");
    // 53 plain letters are one character more than the 52 that were accepted above.
    v[QStringLiteral("NoEmpregado")] = QString(53, QLatin1Char('A'));
    QVERIFY_THROWS_EXCEPTION(ErroBanco, insere(p.db(), QStringLiteral("BD8Vinc"), v));
    // Only the first row survives the refused insert.
    QCOMPARE(valorUnico(p.db(), QStringLiteral("SELECT count(*) FROM BD8Vinc")).toInt(), 1);
    // A boolean field takes only 0 and 1.
    QVERIFY_THROWS_EXCEPTION(ErroBanco, executa(p.db(), QStringLiteral("INSERT INTO BD8Resp (InDicas) VALUES (2)")));
}

void TstEsquema::contagensDeVinculos()
{
    ProgramaTeste p;
    insere(p.db(), QStringLiteral("BD8Vinc"), linhaVinculo(QStringLiteral("000001")));
    QVariantMap v = linhaVinculo(QStringLiteral("000002"));
    // The second link differs in nationality code: the counts below expect 2 employees for the
    // establishment and 1 foreigner, so code 20 is counted as foreign and 10 is not.
    v[QStringLiteral("CoNacionalidade")] = QStringLiteral("20");
    insere(p.db(), QStringLiteral("BD8Vinc"), v);
    TdmEntradaDados dm(p.db());
    QCOMPARE(dm.quContaEmpreg(QStringLiteral("2007"), QStringLiteral("00123456789012"), QStringLiteral("01")), 2);
    QCOMPARE(dm.quContaEstrang(QStringLiteral("2007"), QStringLiteral("00123456789012"), QStringLiteral("01")), 1);
    // An inscription carrying quotes must be matched as plain text, so it finds no row instead of
    // matching every row.
    QCOMPARE(dm.quContaEmpreg(QStringLiteral("2007"), QStringLiteral("00123456789012' OR '1'='1"), QStringLiteral("01")), 0);
}

void TstEsquema::tabelasDeTrabalho()
{
    ProgramaTeste p;
    const QList<QPair<QString, int>> esperadas = {{QStringLiteral("Te8ErrWa"), 14}, {QStringLiteral("te8ProID"), 39},
                                                  {QStringLiteral("te8ProES"), 8},  {QStringLiteral("Te8stru"), 7},
                                                  {QStringLiteral("TE8Imp"), 11}};
    // Each work table is created twice in a row, and its columns must still match the catalogue,
    // so the second creation must succeed on a table that already exists.
    for (const auto &[nome, n] : esperadas) {
        CriaTabelaTrabalho(p.db(), nome);
        CriaTabelaTrabalho(p.db(), nome);   // an existing one is replaced
        const QStringList campos = camposDe(p.db(), nome);
        QCOMPARE(campos, tabelaPorNome(nome)->nomesCampos());
        QCOMPARE(campos.size(), n);
    }
    // The catalogue spelling is kept exactly, including lower case, as "errwar" shows.
    QCOMPARE(camposDe(p.db(), QStringLiteral("Te8ErrWa")).first(), QStringLiteral("errwar"));
    QCOMPARE(camposDe(p.db(), QStringLiteral("Te8ErrWa")).last(), QStringLiteral("Sequencial"));
    // Required fields of the import summary refuse an empty key.
    QVERIFY_THROWS_EXCEPTION(ErroBanco, executa(p.db(), QStringLiteral("INSERT INTO TE8Imp (AnBase) VALUES ('2007')")));
}

// Work tables belong to their connection. A database file of an older release
// that kept some in the file loses them (and their pages) when opened.
void TstEsquema::tabelasDeTrabalhoAntigasSaem()
{
    if (testeNoServidor()) QSKIP("work tables left in an older release's database file: the server never held any");
    ProgramaTeste p;
    // A table with a work table's name is put in the main database file to stand for what an older
    // release left there.
    executa(p.db(), QStringLiteral("CREATE TABLE main.Te8emp (x TEXT)"));
    // Each TB8MUNIC row adds a 1,800-character hex string (900 random bytes), so the table takes
    // up real pages in the file.
    executa(p.db(), QStringLiteral("INSERT INTO main.Te8emp SELECT hex(randomblob(900)) FROM TB8MUNIC"));
    fechaSessao();
    // Closing and reopening the session runs the opening path again against the same file.
    QSqlDatabase db = abreSessao();
    QVERIFY(!existeTabela(db, QStringLiteral("Te8emp")));
    // A free-list count of zero means the pages of the removed table were given back and not just
    // left free inside the file.
    QCOMPARE(valorUnico(db, QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
    CopiaEstrutura(db, QStringLiteral("BD8Emp"), QStringLiteral("Te8emp"), true);
    QVERIFY(existeTabela(db, QStringLiteral("Te8emp")));
    // SQLite's LIKE ignores case for ASCII, so 'te8%' also matches Te8emp. A count of zero shows
    // the recreated table lives outside the main file.
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE name LIKE 'te8%'")).toInt(), 0);
}

void TstEsquema::copiaEstrutura()
{
    ProgramaTeste p;
    // The last argument is false, so the copy gets the columns and widths but no primary index;
    // the next check confirms TE8VINC.PX is absent.
    CopiaEstrutura(p.db(), QStringLiteral("BD8Vinc"), QStringLiteral("Te8vinc"), false);
    QCOMPARE(camposDe(p.db(), QStringLiteral("Te8vinc")), tabelaPorNome(QStringLiteral("BD8Vinc"))->nomesCampos());
    QVERIFY(!descreve(p.db(), QStringLiteral("TE8VINC.PX")).existe);
    // Without a key, the same link twice is accepted; widths are still enforced.
    insere(p.db(), QStringLiteral("Te8vinc"), linhaVinculo(QStringLiteral("000001")));
    insere(p.db(), QStringLiteral("Te8vinc"), linhaVinculo(QStringLiteral("000001")));
    // A seven-character sequence exceeds the field width, which the keyless copy still enforces.
    QVariantMap largo = linhaVinculo(QStringLiteral("0000001"));
    QVERIFY_THROWS_EXCEPTION(ErroBanco, insere(p.db(), QStringLiteral("Te8vinc"), largo));

    // With true the copy also gets the unique PX index, built on the three fields that identify an
    // establishment.
    CopiaEstrutura(p.db(), QStringLiteral("BD8Emp"), QStringLiteral("Te8emp"), true);
    const DescricaoIndice d = descreve(p.db(), QStringLiteral("TE8EMP.PX"));
    QVERIFY(d.existe && d.unico);
    QCOMPARE(d.campos, QStringList({QStringLiteral("AnBase"), QStringLiteral("CoCgcCeiEstabelecimento"),
                                    QStringLiteral("NuPrefixoEstabelecimento")}));
    // Replacing drops the rows of the old target; the second form reports failures.
    CopiaEstrutura(p.db(), QStringLiteral("BD8Vinc"), QStringLiteral("Te8vinc"), false);
    // The two rows inserted earlier are gone, so the copy replaced the existing Te8vinc instead of
    // keeping it.
    QCOMPARE(valorUnico(p.db(), QStringLiteral("SELECT count(*) FROM Te8vinc")).toInt(), 0);
    // For a source table that does not exist, CopiaEstruturaSegura returns false, while
    // CopiaEstrutura raises ErroBanco.
    QVERIFY(!CopiaEstruturaSegura(p.db(), QStringLiteral("NaoExiste"), QStringLiteral("Te8x"), false));
    QVERIFY_THROWS_EXCEPTION(ErroBanco, CopiaEstrutura(p.db(), QStringLiteral("NaoExiste"), QStringLiteral("Te8x"), false));
}

void TstEsquema::indiceApagadoVolta_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("campos");
    QTest::addColumn<bool>("unico");
    QTest::addColumn<bool>("semCaixa");
    // Columns are: index name, expected fields, unique flag and caseless flag.
    QTest::newRow("TB8MSG.PX") << "TB8MSG.PX" << QStringList{QStringLiteral("NuMensagem")} << true << false;
    QTest::newRow("TBUF.XG0") << "TBUF.XG0" << QStringList{QStringLiteral("SgUF")} << false << true;
    // The BD8VINC.PX row takes its fields from the catalogue's semicolon-separated list, so it
    // follows the catalogue instead of a copy written here.
    QTest::newRow("BD8VINC.PX") << "BD8VINC.PX"
                                << QString::fromLatin1(indicePorArquivo(QStringLiteral("BD8VINC.PX"))->campos)
                                       .split(QLatin1Char(';'))
                                << true << false;
}

void TstEsquema::indiceApagadoVolta()
{
    QFETCH(QString, arquivo);
    QFETCH(QStringList, campos);
    QFETCH(bool, unico);
    QFETCH(bool, semCaixa);
    ProgramaTeste p;
    InterlocutorRoteiro roteiro;
    // identificador quotes the dotted index name in the form this database needs.
    executa(p.db(), QStringLiteral("DROP INDEX ") + identificador(p.db(), arquivo));
    QVERIFY(!descreve(p.db(), arquivo).existe);
    // VerificaTabelas must report success and rebuild the dropped index with the same uniqueness,
    // caseless flag and fields.
    QVERIFY(VerificaTabelas(p.db()));
    const DescricaoIndice d = descreve(p.db(), arquivo);
    QVERIFY(d.existe);
    QCOMPARE(d.unico, unico);
    QCOMPARE(d.semCaixa, semCaixa);
    // Field names compare as the database compares them: without case.
    QCOMPARE(d.campos.join(QLatin1Char(';')).toLower(), campos.join(QLatin1Char(';')).toLower());
    // The catalogue names unique rows "Main"; the only non-unique row in the data is TBUF.XG0,
    // whose index is named "ISgUf".
    QCOMPARE(QString::fromLatin1(indicePorArquivo(arquivo)->nome), unico ? QStringLiteral("Main") : QStringLiteral("ISgUf"));
    // No message box may appear while the index is rebuilt.
    QVERIFY(roteiro.caixas.isEmpty());
}

void TstEsquema::recriaIndiceSemPonto()
{
    ProgramaTeste p;
    InterlocutorRoteiro roteiro;
    const auto antes = objetos(p.db());
    // "TB8MSGPX" has no dot separating table from index, so RecriaIndice must refuse it.
    QVERIFY(!RecriaIndice(p.db(), QStringLiteral("TB8MSGPX"), QStringLiteral("Main"), QStringLiteral("NuMensagem"),
                          Indice::Primario));
    QCOMPARE(roteiro.textos(), QStringList{QStringLiteral("Parâmetro TabelaIndice deve conter nome da Tabela.indice")});
    // The object list is unchanged, so the refusal created and dropped nothing.
    QCOMPARE(objetos(p.db()), antes);
}

void TstEsquema::tabelaAusenteRecusaInicio()
{
    ProgramaTeste p;
    // This form of VerificaTabelas takes a database file path instead of a connection.
    QVERIFY(VerificaTabelas(ArquivoBanco()));
    executa(p.db(), QStringLiteral("DROP TABLE TB8MSG"));
    QVERIFY(!VerificaTabelas(ArquivoBanco()));
    // A path to a file that does not exist is also refused.
    QVERIFY(!VerificaTabelas(p.pasta() + QStringLiteral("/DADOS/nao-existe.db")));
}

QTEST_GUILESS_MAIN(TstEsquema)
#include "tst_esquema.moc"
