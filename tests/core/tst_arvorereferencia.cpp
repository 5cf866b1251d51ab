// Reference trees of the pickers: levels by code length, search, and the
// small facts of the main window that live in the engine.
#include "Apoio.h"
#include "data/ArvoreReferencia.h"
#include "data/BancoDados.h"
#include "shell/ugOSInfo.h"
#include "shell/ugPrincipal.h"

#include <QtTest>

using namespace kova;
using namespace kova::teste;

namespace {
using Linhas = std::vector<std::pair<QString, QString>>;

// "code/level" of every node, depth first: the shape of a tree at a glance.
QStringList forma(const ArvoreReferencia &arvore)
{
    QStringList r;
    // std::function is needed because the lambda calls itself by name, and a lambda declared with
    // auto cannot refer to itself in its own initializer.
    std::function<void(const NoReferencia &)> visita = [&](const NoReferencia &no) {
        // The "g" suffix marks a group node. A group and a leaf with the same code and level then
        // give different strings, such as "11/0g" under DoisNiveis and "11/0" under Plana.
        r << no.codigo + QLatin1Char('/') + QString::number(no.nivel) + (no.grupo ? QStringLiteral("g") : QString());
        for (const NoReferencia &f : no.filhos) visita(f);
    };
    // Roots are visited in the tree's own order, so comparing the lists also checks sibling order,
    // not only who is whose child.
    for (const NoReferencia &no : arvore) visita(no);
    return r;
}

// Codes of 2, 3, 4 and 6 digits. Under Ocupacao, each row nests under the nearest earlier row
// whose code it extends, so 21, 212, 2124 and 212405 take levels 0 to 3.
Linhas linhasCbo()
{
    return {{QStringLiteral("21"), QStringLiteral("PROFISSIONAIS DAS CIÊNCIAS EXATAS")},
            {QStringLiteral("212"), QStringLiteral("PROFISSIONAIS DA INFORMÁTICA")},
            {QStringLiteral("2124"), QStringLiteral("ANALISTAS DE SISTEMAS")},
            {QStringLiteral("212405"), QStringLiteral("Analista de desenvolvimento de sistemas")},
            {QStringLiteral("212410"), QStringLiteral("Analista de redes")},
            {QStringLiteral("22"), QStringLiteral("PROFISSIONAIS DAS CIÊNCIAS BIOLÓGICAS")},
            {QStringLiteral("2231"), QStringLiteral("MÉDICOS")},
            {QStringLiteral("223105"), QStringLiteral("Médico acupunturista")}};
}
}  // namespace

class TstArvoreReferencia : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formas_data();
    void formas();
    void pesquisa_data();
    void pesquisa();
    void leTabelaEmOrdemDeCodigo();
    void textoCabeNoCampo();
    void sistemaOperacional_data();
    void sistemaOperacional();
    void declaracoesDoAnoEDoSeguinte();
    void inDicasGravado();
    void sequenciaCreditos();
};

// Plana keeps every row at level 0. DoisNiveis makes the two-digit codes groups, with the
// seven-digit rows one level below them. Ocupacao nests by code length, and "2231" sits directly
// under "22" at level 1 because no three-digit code lies between them.
void TstArvoreReferencia::formas_data()
{
    QTest::addColumn<int>("formaArvore");
    QTest::addColumn<Linhas>("linhas");
    QTest::addColumn<QStringList>("esperada");
    const Linhas municipios = {{QStringLiteral("11"), QStringLiteral("RONDÔNIA")},
                               {QStringLiteral("1100015"), QStringLiteral("Alta Floresta D'Oeste")},
                               {QStringLiteral("1100023"), QStringLiteral("Ariquemes")},
                               {QStringLiteral("12"), QStringLiteral("ACRE")},
                               {QStringLiteral("1200013"), QStringLiteral("Acrelândia")}};
    QTest::newRow("plana") << int(FormaArvore::Plana) << municipios
                           << QStringList{"11/0", "1100015/0", "1100023/0", "12/0", "1200013/0"};
    QTest::newRow("dois niveis") << int(FormaArvore::DoisNiveis) << municipios
                                 << QStringList{"11/0g", "1100015/1", "1100023/1", "12/0g", "1200013/1"};
    QTest::newRow("ocupacao") << int(FormaArvore::Ocupacao) << linhasCbo()
                              << QStringList{"21/0g", "212/1g", "2124/2g", "212405/3", "212410/3",
                                             "22/0g", "2231/1g", "223105/2"};
    // Lines before any group, and groups without lines, keep their place.
    QTest::newRow("sem grupo") << int(FormaArvore::DoisNiveis)
                               << Linhas{{QStringLiteral("0111301"), QStringLiteral("Arroz")},
                                         {QStringLiteral("01"), QStringLiteral("AGRICULTURA")},
                                         {QStringLiteral("02"), QStringLiteral("PRODUÇÃO FLORESTAL")}}
                               << QStringList{"0111301/0", "01/0g", "02/0g"};
    // An empty input must give an empty tree; formas then skips its check of the first root.
    QTest::newRow("vazia") << int(FormaArvore::Ocupacao) << Linhas{} << QStringList{};
}

void TstArvoreReferencia::formas()
{
    QFETCH(int, formaArvore);
    QFETCH(Linhas, linhas);
    QFETCH(QStringList, esperada);
    // The shape is carried through the data table as an int and cast back to FormaArvore here.
    const ArvoreReferencia a = MontaArvore(FormaArvore(formaArvore), linhas);
    QCOMPARE(forma(a), esperada);
    // A node's display text is the code, two spaces, a hyphen, a space and the name: "11" and
    // "RONDÔNIA" give "11  - RONDÔNIA". Only the first root is checked, and only when the tree has
    // one.
    if (!a.empty()) QCOMPARE(a.front().linha, linhas.front().first + QStringLiteral("  - ") + linhas.front().second);
}

// Every search runs on the Ocupacao tree of linhasCbo. A matching row keeps its chain of
// ancestors, and a matching group keeps all its descendants.
void TstArvoreReferencia::pesquisa_data()
{
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QStringList>("esperada");
    // Accents and case are ignored: "medico" matches both "MÉDICOS" and "Médico acupunturista".
    QTest::newRow("nome sem acento nem caixa") << "medico"
                                               << QStringList{"22/0g", "2231/1g", "223105/2"};
    // Both words must match the same row. 2124 has "analista" but not "redes", so it appears only
    // as an ancestor, and its other child 212405 stays out.
    QTest::newRow("duas palavras") << "analista redes"
                                   << QStringList{"21/0g", "212/1g", "2124/2g", "212410/3"};
    // Only 212410 counts as a match here. 21, 212 and 2124 appear only as its ancestors, and the
    // sibling 212405 is left out.
    QTest::newRow("código pelo começo") << "2124-1" << QStringList{"21/0g", "212/1g", "2124/2g", "212410/3"};
    // "biológicas" appears only in the name of 22, yet 2231 and 223105 come along because a
    // matched group brings its whole subtree.
    QTest::newRow("grupo achado leva suas linhas")
        << "biológicas" << QStringList{"22/0g", "2231/1g", "223105/2"};
    QTest::newRow("nada") << "xyz" << QStringList{};
    // Blank text leaves the tree unchanged, so the expected list is built with the same builder
    // instead of being written out.
    QTest::newRow("vazia mostra tudo") << "  " << forma(MontaArvore(FormaArvore::Ocupacao, linhasCbo()));
}

void TstArvoreReferencia::pesquisa()
{
    QFETCH(QString, busca);
    QFETCH(QStringList, esperada);
    QCOMPARE(forma(FiltraArvore(MontaArvore(FormaArvore::Ocupacao, linhasCbo()), busca)), esperada);
}

// Rows go in as '8' then '2', and the tree must come back ordered by code. NomeReferencia finds a
// name by its code and gives an empty optional for a code the table lacks.
void TstArvoreReferencia::leTabelaEmOrdemDeCodigo()
{
    ProgramaTeste p;
    // The table is emptied first so the result depends only on the two rows inserted here.
    executa(p.db(), QStringLiteral("DELETE FROM TB8RACA"));
    executa(p.db(), QStringLiteral("INSERT INTO TB8RACA (CoRaca, NoRaca) VALUES ('8', 'Parda'), ('2', 'Branca')"));
    const DescricaoSeletor &d = descricaoSeletor(Seletor::Raca);
    QCOMPARE(forma(MontaArvore(p.db(), d)), (QStringList{"2/0", "8/0"}));
    QCOMPARE(NomeReferencia(p.db(), d, QStringLiteral("8")).value_or(QString()), QStringLiteral("Parda"));
    QVERIFY(!NomeReferencia(p.db(), d, QStringLiteral("9")));
}

void TstArvoreReferencia::textoCabeNoCampo()
{
    // Race and legal nature take more characters than their fields keep.
    QCOMPARE(TextoDoCampo(QStringLiteral("BD8Vinc"), QStringLiteral("CoTipoRaca"), QStringLiteral("2 ")), QStringLiteral("2"));
    QCOMPARE(TextoDoCampo(QStringLiteral("BD8Emp"), QStringLiteral("CoNaturezaJuridica"), QStringLiteral("2062 ")),
             QStringLiteral("2062"));
    // TrechoEscolhido takes the leading part of a chosen item: with length 2, "12 - Dezembro"
    // gives the month code "12".
    QCOMPARE(TrechoEscolhido(QStringLiteral("12 - Dezembro"), 2), QStringLiteral("12"));
}

// Family plus major and minor version map to a numeric index. Versions outside the listed ones,
// such as NT 10.0, give 0, the same as a family other than Windows.
void TstArvoreReferencia::sistemaOperacional_data()
{
    QTest::addColumn<int>("familia");
    QTest::addColumn<int>("maior");
    QTest::addColumn<int>("menor");
    QTest::addColumn<int>("codigo");
    QTest::newRow("Win98") << int(FamiliaSistema::Windows9x) << 4 << 10 << 2;
    QTest::newRow("WinMe") << int(FamiliaSistema::Windows9x) << 4 << 90 << 3;
    QTest::newRow("XP") << int(FamiliaSistema::WindowsNT) << 5 << 1 << 6;
    QTest::newRow("NT 6.1") << int(FamiliaSistema::WindowsNT) << 6 << 1 << 8;
    QTest::newRow("NT 10") << int(FamiliaSistema::WindowsNT) << 10 << 0 << 0;
    QTest::newRow("outra") << int(FamiliaSistema::Outra) << 6 << 1 << 0;
}

void TstArvoreReferencia::sistemaOperacional()
{
    QFETCH(int, familia);
    QFETCH(int, maior);
    QFETCH(int, menor);
    QFETCH(int, codigo);
    QCOMPARE(IndiceSistema(FamiliaSistema(familia), maior, menor), codigo);
}

// A row for 2006 does not count as a declaration for 2007; a row for 2008 does.
void TstArvoreReferencia::declaracoesDoAnoEDoSeguinte()
{
    ProgramaTeste p;
    QVERIFY(!HaDeclaracoes(p.db(), 2007));
    // Only the year changes between inserts; the establishment number and prefix are fixed.
    auto insere = [&](const char *ano) {
        executa(p.db(),
                QStringLiteral("INSERT INTO BD8Emp (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento) "
                               "VALUES (?, '00123456789012', '01')"),
                {QLatin1String(ano)});
    };
    insere("2006");
    QVERIFY(!HaDeclaracoes(p.db(), 2007));
    insere("2008");
    QVERIFY(HaDeclaracoes(p.db(), 2007));
    // Only the endings of the two transmission program paths are compared, so the test does not
    // depend on the folder they start from.
    const FatosPrograma f = CriaFatosPrograma();
    QCOMPARE(f.VersaoPrograma, QStringLiteral("2007.4"));
    QCOMPARE(f.SistemaOperacional, QStringLiteral("0"));
    QVERIFY(f.ProgramaTransmissao.endsWith(QStringLiteral("/DuzeDav2007/DuzeDav2007")));
    QVERIFY(f.ProgramaTransmissaoCertificado.endsWith(QStringLiteral("/DuzeDav2007/DuzeDav2007CD")));
}

// The flag starts false on a fresh database. Writing false after true must reuse the row created
// by the first write rather than add another, as the final count of 1 checks.
void TstArvoreReferencia::inDicasGravado()
{
    ProgramaTeste p;
    QVERIFY(!InDicas(p.db()));
    GravaInDicas(p.db(), true);   // creates the responsible person's row
    QVERIFY(InDicas(p.db()));
    GravaInDicas(p.db(), false);
    QVERIFY(!InDicas(p.db()));
    QCOMPARE(valorUnico(p.db(), QStringLiteral("SELECT count(*) FROM BD8Resp")).toInt(), 1);
}

void TstArvoreReferencia::sequenciaCreditos()
{
    // letra returns true only on the letter that completes the word. A lowercase 'e' completes the
    // uppercase "EQUIP", so letters are compared without regard to case.
    SequenciaCreditos s(QStringLiteral("equipe"));
    for (QChar c : QStringLiteral("EQUIP")) QVERIFY(!s.letra(c));
    QVERIFY(s.letra(QLatin1Char('e')));
    QCOMPARE(s.posicao(), 1);
    // A wrong letter starts over; the word's first letter counts as its start.
    for (QChar c : QStringLiteral("EQE")) s.letra(c);
    QCOMPARE(s.posicao(), 2);
    s.letra(QLatin1Char('X'));
    QCOMPARE(s.posicao(), 1);
}

QTEST_GUILESS_MAIN(TstArvoreReferencia)
#include "tst_arvorereferencia.moc"
