// Reference tables: the message catalogue covers every message number in use,
// the installed tables are complete and sane, and `kova referencias importar`
// replaces tables from a folder of public tables all at once or not at all.
#include "Apoio.h"
#include "data/BancoDados.h"
#include "data/ConversaoReferencias.h"
#include "data/ErroBanco.h"
#include "data/Esquema.h"
#include "data/Referencias.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace kova;
using namespace kova::teste;

namespace {

// Four-digit literals of the sources that are values, not message numbers:
// the passing result, years, day-month dates, legal natures, the layout
// version field and the database engine's key-violation code.
const QSet<QString> kNaoMensagens = {
    QStringLiteral("0000"), QStringLiteral("2006"), QStringLiteral("2007"), QStringLiteral("2008"),
    QStringLiteral("0101"), QStringLiteral("1231"), QStringLiteral("3112"), QStringLiteral("1015"),
    QStringLiteral("1031"), QStringLiteral("1040"), QStringLiteral("1074"), QStringLiteral("1104"),
    QStringLiteral("1139"), QStringLiteral("1163"), QStringLiteral("0550"), QStringLiteral("9729"),
};

// Holds one row of TB8MSG apart from its number: tipo is TpMensagem and texto is TxMensagem. The
// catalogue tests accept tipo only when it is ERR, WAR, INF or CNF.
struct Mensagem {
    QString tipo;
    QString texto;
};

// Reads all of TB8MSG into a map keyed by NuMensagem as text, so that lookups use the same
// four-digit strings as the source literals. If a number repeats, the row read last wins. Callers
// look numbers up with value(), which returns an empty Mensagem for a missing number; an empty
// text then fails every check that follows.
QMap<QString, Mensagem> mensagensInstaladas(QSqlDatabase db)
{
    QMap<QString, Mensagem> r;
    QSqlQuery q = executa(db, QStringLiteral("SELECT NuMensagem, TpMensagem, TxMensagem FROM TB8MSG"));
    while (q.next()) r.insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toString()});
    return r;
}

// Message numbers in use, from the fixture: number -> is a field label.
QMap<QString, bool> mensagensUsadas()
{
    // Maps each number to true when the second word of its line is "rotulo" (a field label) and to
    // false when it is a message.
    QMap<QString, bool> r;
    QFile f(QStringLiteral(KOVA_FONTE_DIR "/tests/core/dados/mensagens_usadas.txt"));
    // An unreadable fixture gives an empty map instead of an error. The callers catch this through
    // their size floors: more than 350 entries in one test and more than 100 labels in the other.
    if (!f.open(QIODevice::ReadOnly)) return r;
    while (!f.atEnd()) {
        // simplified() trims the line and collapses runs of whitespace, so "1631   rotulo\n"
        // splits into "1631" and "rotulo". A blank line gives a single empty word.
        const QStringList partes = QString::fromUtf8(f.readLine()).simplified().split(QLatin1Char(' '));
        // Only a first word of exactly four characters is kept, so blank lines are skipped. The
        // '#' test drops four-character comment words such as "#abc".
        if (partes.value(0).size() == 4 && !partes[0].startsWith(QLatin1Char('#')))
            r.insert(partes[0], partes.value(1) == QLatin1String("rotulo"));
    }
    return r;
}

// Every four-digit string literal of the program's sources, with a place where it occurs.
QMap<QString, QString> literaisDasFontes()
{
    // Matches four digits with a double quote on each side and captures the digits. "12345" does
    // not match, because a quote must follow the fourth digit. The expression is static, so it is
    // compiled once.
    static const QRegularExpression literal(QStringLiteral("\"(\\d{4})\""));
    QMap<QString, QString> r;
    // Walks every .cpp and .h file in any folder under src.
    QDirIterator it(QStringLiteral(KOVA_FONTE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // A file that cannot be opened is skipped without a failure.
        if (!f.open(QIODevice::ReadOnly)) continue;
        int linha = 0;
        while (!f.atEnd()) {
            const QString texto = QString::fromUtf8(f.readLine());
            // The counter rises after each read, so line numbers start at 1.
            ++linha;
            // globalMatch finds every literal on the line, not just the first.
            auto m = literal.globalMatch(texto);
            while (m.hasNext()) {
                const QString codigo = m.next().captured(1);
                if (!r.contains(codigo))
                    r.insert(codigo, it.filePath().mid(int(qstrlen(KOVA_FONTE_DIR)) + 1) + QLatin1Char(':')
                                         + QString::number(linha));
            }
        }
    }
    return r;
}

// Wraps valorUnico and converts the result to qint64. A NULL result converts to 0 through
// toLongLong.
qint64 conta(QSqlDatabase db, const QString &sql, Parametros valores = {})
{
    return valorUnico(db, sql, valores).toLongLong();
}

// Opening with WriteOnly truncates any earlier file, and the text is written as UTF-8. If the file
// cannot be opened, QVERIFY records the failure and returns from this helper only.
void escreve(const QString &caminho, const QString &texto)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
}

// A snapshot of the rows of the tables an import may touch.
QStringList retrato(QSqlDatabase db)
{
    // Turns each row into "TABLE|v1|v2|...", so two snapshots compare equal only when these six
    // tables hold the same rows in the same order. The tests use it to show that a refused import
    // changed nothing.
    QStringList r;
    for (const char *t : {"TB8MUNIC", "TB8FXCEP", "TB8CBO", "TB8NATJU", "TB8RACA", "TBUF"}) {
        // ORDER BY 1 sorts each table by its first column, so the snapshot does not depend on the
        // order in which rows were stored.
        QSqlQuery q = executa(db, QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(t)));
        while (q.next()) {
            QStringList l;
            // toString turns NULL into an empty string, so the snapshot treats NULL and '' as the
            // same.
            for (int i = 0; i < q.record().count(); ++i) l << q.value(i).toString();
            r << QLatin1String(t) + QLatin1Char('|') + l.join(QLatin1Char('|'));
        }
    }
    return r;
}

// A small folder of public tables: two municipalities (one with a single CEP
// prefix, one with two ranges), one CBO branch and two legal natures.
void pastaPequena(const QString &pasta)
{
    // Two municipalities; the importer must upper-case both names and keep the accents.
    escreve(pasta + QStringLiteral("/municipios.csv"),
            QStringLiteral("codigo7;nome;uf\n3550308;São Paulo;SP\n1100015;Alta Floresta D'Oeste;RO\n"));
    // 3550308 has two ranges, 01000–05999 and 08000–08499. 1100015 has one range whose start and
    // end are the same prefix, 76954. importaPastaPequena expects these two shapes to be stored in
    // different ways.
    escreve(pasta + QStringLiteral("/municipios_cep.csv"),
            QStringLiteral("codigo7;cep_inicial5;cep_final5\n3550308;01000;05999\n3550308;08000;08499\n"
                           "1100015;76954;76954\n"));
    // Holds one two-digit level (22) and two occupations. The groups 51, 512 and 5121 of 512105,
    // and 225 and 2251 of 225125, are missing from the file; the import is expected to add them.
    escreve(pasta + QStringLiteral("/cbo.csv"),
            QStringLiteral("codigo;nome\n22;PROFISSIONAIS DAS CIÊNCIAS BIOLÓGICAS\n225125;Médico clínico\n"
                           "512105;Empregado doméstico nos serviços gerais\n"));
    // The second row is quoted and has a semicolon inside its name. The import must strip the
    // quotes and keep the semicolon as part of the name.
    escreve(pasta + QStringLiteral("/natureza_juridica.csv"),
            QStringLiteral("codigo;nome\n2062;Sociedade Empresária Limitada\n\"1031\";\"Órgão Público; Municipal\"\n"));
    // No table takes this file name, so the summary must list it under ignorados.
    escreve(pasta + QStringLiteral("/leia-me.csv"), QStringLiteral("a;b\n1;2\n"));
}

}  // namespace

// Each slot builds its own ProgramaTeste, so no slot sees data written by another.
class TstReferencias : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void catalogoCobreCadaMensagemUsada();
    void rotulosSaoNomesDeCampos();
    void tabelasInstaladasCompletas();
    void importaPastaPequena();
    void recusaArquivoMalFormado_data();
    void recusaArquivoMalFormado();
    void recusaDoBancoDesfazTudo();
    void comandoImportarEContar();
};

// Gathers every used number from the fixture and from the source literals. A source literal
// overwrites the fixture entry for the same number, so the place reported is a file and line when
// one exists.
void TstReferencias::catalogoCobreCadaMensagemUsada()
{
    ProgramaTeste p;
    const QMap<QString, Mensagem> msg = mensagensInstaladas(p.db());
    QMap<QString, QString> usados;   // number -> where it is used
    const QMap<QString, bool> fixas = mensagensUsadas();
    // Fails at once if the fixture is missing, which would otherwise make the test pass with
    // nothing to check.
    QVERIFY2(fixas.size() > 350, "lista de mensagens usadas não encontrada");
    for (auto it = fixas.cbegin(); it != fixas.cend(); ++it) usados.insert(it.key(), QStringLiteral("lista de mensagens usadas"));
    const QMap<QString, QString> fontes = literaisDasFontes();
    for (auto it = fontes.cbegin(); it != fontes.cend(); ++it)
        if (!kNaoMensagens.contains(it.key())) usados.insert(it.key(), it.value());

    QStringList faltam, ruins;
    // A number with no row in TB8MSG goes to faltam together with its place. A row whose type is
    // not one of the four, or whose text is blank or longer than 200 characters, goes to ruins;
    // for example, a text of 201 characters.
    for (auto it = usados.cbegin(); it != usados.cend(); ++it) {
        const auto m = msg.constFind(it.key());
        if (m == msg.cend()) {
            faltam << it.key() + QStringLiteral(" (") + it.value() + QLatin1Char(')');
            continue;
        }
        const bool tipoValido = QStringList{QStringLiteral("ERR"), QStringLiteral("WAR"), QStringLiteral("INF"),
                                            QStringLiteral("CNF")}
                                    .contains(m->tipo);
        if (!tipoValido || m->texto.trimmed().isEmpty() || m->texto.size() > 200) ruins << it.key();
    }
    QVERIFY2(faltam.isEmpty(), qPrintable(QStringLiteral("mensagens sem linha em TB8MSG (acrescente-as a "
                                                         "data/mensagens.txt): ") + faltam.join(QStringLiteral(", "))));
    QVERIFY2(ruins.isEmpty(), qPrintable(QStringLiteral("tipo ou texto inválido: ") + ruins.join(QStringLiteral(", "))));
    // A question must read as one, and the numbers the windows ask yes/no are questions.
    for (const char *cnf : {"1001", "1005", "1050", "1051", "3532", "3699"}) {
        QCOMPARE(msg.value(QLatin1String(cnf)).tipo, QStringLiteral("CNF"));
        QVERIFY2(msg.value(QLatin1String(cnf)).texto.endsWith(QLatin1Char('?')), cnf);
    }
    // In the other direction, every CNF row in the catalogue must end with '?', whether or not it
    // is in use.
    for (auto it = msg.cbegin(); it != msg.cend(); ++it)
        if (it->tipo == QLatin1String("CNF")) QVERIFY2(it->texto.endsWith(QLatin1Char('?')), qPrintable(it.key()));
}

void TstReferencias::rotulosSaoNomesDeCampos()
{
    ProgramaTeste p;
    const QMap<QString, Mensagem> msg = mensagensInstaladas(p.db());
    const QMap<QString, bool> usados = mensagensUsadas();
    int rotulos = 0;
    for (auto it = usados.cbegin(); it != usados.cend(); ++it) {
        // A number that TB8MSG lacks gives an empty text, which fails both branches.
        const QString texto = msg.value(it.key()).texto;
        if (it.value()) {
            ++rotulos;
            // A field's name: short, capitalised, no sentence punctuation.
            QVERIFY2(!texto.isEmpty() && texto.size() <= 60
                         && (texto.at(0).isUpper() || texto.at(0).isDigit()) && !texto.endsWith(QLatin1Char('.'))
                         && !texto.contains(QLatin1Char(':')),
                     qPrintable(it.key() + QStringLiteral(": ") + texto));
        } else {
            // A message: a sentence that ends as one.
            QVERIFY2(texto.endsWith(QLatin1Char('.')) || texto.endsWith(QLatin1Char('?')),
                     qPrintable(it.key() + QStringLiteral(": ") + texto));
        }
    }
    // Guards against a fixture that marks few or no labels, which would leave the label branch
    // almost untested.
    QVERIFY(rotulos > 100);
    QCOMPARE(msg.value(QStringLiteral("1631")).texto, QStringLiteral("Número do CPF"));
    QCOMPARE(msg.value(QStringLiteral("1643")).texto, QStringLiteral("Remuneração de Março"));
}

void TstReferencias::tabelasInstaladasCompletas()
{
    ProgramaTeste p;
    QSqlDatabase db = p.db();
    // True only when pastaDadosOficiais() is not empty. The checks at the end run only in that
    // case; the others must hold either way.
    const bool oficiais = !pastaDadosOficiais().isEmpty();

    // Municipalities under their states, São Paulo among them, named in upper case as declarations name them.
    QVERIFY(conta(db, QStringLiteral("SELECT count(*) FROM TB8MUNIC WHERE length(CoMunicipio) = 7")) >= 5570);
    // The two-character codes are the 27 state rows, kept in the same table as the seven-digit
    // municipalities.
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8MUNIC WHERE length(CoMunicipio) = 2")), 27);
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT NoMunicipio FROM TB8MUNIC WHERE CoMunicipio = '3550308'")).toString(),
             QStringLiteral("SÃO PAULO"));
    // The first two digits of each municipality code must name a state in TBUF; for example,
    // 3550308 needs 35.
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8MUNIC m WHERE length(m.CoMunicipio) = 7 AND NOT EXISTS "
                                      "(SELECT 1 FROM TBUF u WHERE u.CoUf = substr(m.CoMunicipio, 1, 2))")),
             0);
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8MUNIC WHERE InFaixa NOT IN ('0', '1')")), 0);

    // States and their CEP ranges: every state has one; 01310 (São Paulo) falls in SP's.
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TBUF")), 27);
    // Every one of the 27 states has at least one CEP range in TBUFCEP, and no range starts after
    // it ends.
    QCOMPARE(conta(db, QStringLiteral("SELECT count(DISTINCT CoUf) FROM TBUFCEP")), 27);
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TBUFCEP WHERE CoCepInicial > CoCepFinal")), 0);
    // '01310' must fall inside exactly one range of SP, and the next query requires that it fall
    // inside no range of any other state.
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TBUFCEP c JOIN TBUF u ON u.CoUf = c.CoUf "
                                      "WHERE u.SgUf = 'SP' AND '01310' BETWEEN c.CoCepInicial AND c.CoCepFinal")),
             1);
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TBUFCEP c JOIN TBUF u ON u.CoUf = c.CoUf "
                                      "WHERE u.SgUf <> 'SP' AND '01310' BETWEEN c.CoCepInicial AND c.CoCepFinal")),
             0);

    // CNAE: the 87 divisions and the subclasses the rules name.
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8CNAE WHERE length(CoCnae) = 2")), 87);
    // At least 1330 seven-digit subclasses must exist. The next checks require two named
    // subclasses, and a two-digit division row for the first two digits of every subclass.
    QVERIFY(conta(db, QStringLiteral("SELECT count(*) FROM TB8CNAE WHERE length(CoCnae) = 7")) >= 1330);
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8CNAE WHERE CoCnae IN ('8112500', '6201501')")), 2);
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8CNAE c WHERE length(c.CoCnae) = 7 AND NOT EXISTS "
                                      "(SELECT 1 FROM TB8CNAE d WHERE d.CoCnae = substr(c.CoCnae, 1, 2))")),
             0);

    // CBO: occupations under all three group levels, with the rule flags.
    QVERIFY(conta(db, QStringLiteral("SELECT count(*) FROM TB8CBO WHERE length(CoCbo) = 6")) >= 2690);
    // For 225125, the prefixes of length 2, 3 and 4 are 22, 225 and 2251; each must exist as a
    // row. The length is passed as a bound parameter.
    for (int nivel : {2, 3, 4})
        QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8CBO o WHERE length(o.CoCbo) = 6 AND NOT EXISTS "
                                          "(SELECT 1 FROM TB8CBO g WHERE g.CoCbo = substr(o.CoCbo, 1, ?))"),
                       {nivel}),
                 0);
    // Joins InCriticaCbo and InCriticaAna into one string, for example "11" for 225125, "01" for
    // 212405 and "00" for 512105.
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT CAST(InCriticaCbo AS TEXT) || CAST(InCriticaAna AS TEXT) FROM TB8CBO WHERE CoCbo = '225125'")).toString(),
             QStringLiteral("11"));   // physician: degree required, group 2
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT CAST(InCriticaCbo AS TEXT) || CAST(InCriticaAna AS TEXT) FROM TB8CBO WHERE CoCbo = '212405'")).toString(),
             QStringLiteral("01"));
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT CAST(InCriticaCbo AS TEXT) || CAST(InCriticaAna AS TEXT) FROM TB8CBO WHERE CoCbo = '512105'")).toString(),
             QStringLiteral("00"));
    // Group rows, which have fewer than six digits, never carry either flag.
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8CBO WHERE length(CoCbo) < 6 AND "
                                      "(InCriticaCbo = 1 OR InCriticaAna = 1)")),
             0);

    QVERIFY(conta(db, QStringLiteral("SELECT count(*) FROM TB8NATJU")) >= 90);
    // Seven of these eight codes are also in kNaoMensagens, which is why the catalogue test does
    // not treat them as message numbers.
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8NATJU WHERE CoNaturezaJuridica IN "
                                      "('1031', '2062', '1015', '1040', '1074', '1104', '1139', '1163')")),
             8);

    // The small tables hold exactly the codes the rules accept, each with a name.
    const QList<QPair<QString, QStringList>> codigos = {
        {QStringLiteral("SELECT CoVinculo FROM TB8VINC"),
         QStringLiteral("10 15 20 25 30 31 35 40 50 55 60 65 70 75 80 90 95 96 97").split(QLatin1Char(' '))},
        {QStringLiteral("SELECT CoRaca FROM TB8RACA"), QStringLiteral("1 2 4 6 8 9").split(QLatin1Char(' '))},
        {QStringLiteral("SELECT CoTipoDeficiencia FROM tbDefi"), QStringLiteral("0 1 2 3 4 5 6").split(QLatin1Char(' '))},
        {QStringLiteral("SELECT CoAfastamento FROM TB8AFAST"), QStringLiteral("10 20 30 40 50 60 70").split(QLatin1Char(' '))},
        {QStringLiteral("SELECT CoTipoSalarioContratual FROM TB8TPSAL"), QStringLiteral("1 2 3 4 5 6 7").split(QLatin1Char(' '))},
        {QStringLiteral("SELECT CoInstrucao FROM TB8INSTR"),
         QStringLiteral("01 02 03 04 05 06 07 08 09 10 11").split(QLatin1Char(' '))},
        {QStringLiteral("SELECT MeDataBase FROM TB8BASE"),
         QStringLiteral("01 02 03 04 05 06 07 08 09 10 11 12").split(QLatin1Char(' '))},
    };
    // The codes, sorted by the database, must equal the list exactly. A missing code, an extra
    // code or a different order makes the test fail.
    for (const auto &[sql, esperados] : codigos) {
        QStringList achados;
        QSqlQuery q = executa(db, sql + QStringLiteral(" ORDER BY 1"));
        while (q.next()) achados << q.value(0).toString();
        QCOMPARE(achados, esperados);
    }
    // Unlike the lists above, this check only requires that these 12 causes be present; other
    // causes may also exist.
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8DESL WHERE CoCausaDesligamento IN "
                                      "('10', '11', '12', '20', '21', '60', '70', '71', '72', '78', '79', '80')")),
             12);
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8NACIO WHERE CoNacionalidade IN ('10', '20')")), 2);
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8TPADM WHERE length(CoTipoAdmissao) <> 1")), 0);
    // Uses the schema to find each table's second field, which must be neither blank nor NULL.
    for (const char *nome : {"TB8VINC", "TB8RACA", "tbDefi", "TB8AFAST", "TB8TPSAL", "TB8INSTR", "TB8DESL", "TB8NACIO",
                             "TB8TPADM", "PISINDEV"})
        QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM %1 WHERE trim(%2) = '' OR %2 IS NULL")
                               .arg(QLatin1String(nome),
                                    QLatin1String(tabelaPorNome(QLatin1String(nome))->campos[1].nome))),
                 0);
    // These tables only need to hold at least one row.
    for (const char *nome : {"tbEmpreg", "tbTrab", "tbSindic", "PISINDEV"})
        QVERIFY(conta(db, QStringLiteral("SELECT count(*) FROM ") + QLatin1String(nome)) > 0);

    // Placeholder labels such as "Subgrupo principal 51", which a small import adds, must not
    // appear once the official tables are installed.
    if (oficiais) {
        // Official tables: every CBO level named, CEP ranges per municipality.
        QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8CBO WHERE NoCbo LIKE 'Família ocupacional %' "
                                          "OR NoCbo LIKE 'Subgrupo %'")),
                 0);
        QVERIFY(conta(db, QStringLiteral("SELECT count(*) FROM TB8FXCEP")) >= 5000);
        QCOMPARE(valorUnico(db, QStringLiteral("SELECT InFaixa FROM TB8MUNIC WHERE CoMunicipio = '3550308'")).toString(),
                 QStringLiteral("1"));
        QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8FXCEP WHERE CoMunicipio = '3550308' AND "
                                          "'01310' BETWEEN CoCep1Inicial AND CoCep1Final")),
                 1);
    }
}

void TstReferencias::importaPastaPequena()
{
    ProgramaTeste p;
    QSqlDatabase db = p.db();
    QTemporaryDir pasta;
    pastaPequena(pasta.path());
    // pastaPequena has no race file, so TB8RACA must end with the same count it starts with.
    const qint64 racas = conta(db, QStringLiteral("SELECT count(*) FROM TB8RACA"));

    const ResumoReferencias r = ImportaReferencias(db, pasta.path());

    // The municipalities are replaced, the state rows stay.
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8MUNIC WHERE length(CoMunicipio) = 7")), 2);
    // Named in upper case, accents kept, whatever case the file used.
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT NoMunicipio FROM TB8MUNIC WHERE CoMunicipio = '1100015'")).toString(),
             QStringLiteral("ALTA FLORESTA D'OESTE"));
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT NoMunicipio FROM TB8MUNIC WHERE CoMunicipio = '3550308'")).toString(),
             QStringLiteral("SÃO PAULO"));
    // The 27 state rows survive even though the municipalities are replaced.
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8MUNIC WHERE length(CoMunicipio) = 2")), 27);
    // A single five-digit prefix decides alone; two ranges go to TB8FXCEP.
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT coalesce(CoCep, '') || '/' || InFaixa FROM TB8MUNIC WHERE CoMunicipio = '1100015'"))
                 .toString(),
             QStringLiteral("76954/0"));
    // A municipality with two ranges has a NULL CoCep, which coalesce turns into '', so the result
    // is "/1"; for 1100015 it is "76954/0".
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT coalesce(CoCep, '') || '/' || InFaixa FROM TB8MUNIC WHERE CoMunicipio = '3550308'"))
                 .toString(),
             QStringLiteral("/1"));
    // Joins the four range fields: "01000" + "05999" + "08000" + "08499".
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT CoCep1Inicial||CoCep1Final||CoCep2Inicial||CoCep2Final FROM TB8FXCEP "
                                           "WHERE CoMunicipio = '3550308'"))
                 .toString(),
             QStringLiteral("01000059990800008499"));
    // The CBO levels the file carries (2 and 6 digits) are replaced; the
    // groups an occupation lacks are added with a plain label.
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT NoCbo FROM TB8CBO WHERE CoCbo = '22'")).toString(),
             QStringLiteral("PROFISSIONAIS DAS CIÊNCIAS BIOLÓGICAS"));
    // Group 51 is not in the file, so the import adds it with a generated label.
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT NoCbo FROM TB8CBO WHERE CoCbo = '51'")).toString(),
             QStringLiteral("Subgrupo principal 51"));
    // The rows left are 22 and 51 at level 2, and 225125 and 512105 at level 6. All installed
    // occupations were therefore replaced, not merged with the file.
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8CBO WHERE length(CoCbo) = 2")), 2);
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8CBO WHERE length(CoCbo) = 6")), 2);
    // The file has no flag columns, yet 225125 still ends with "11".
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT CAST(InCriticaCbo AS TEXT) || CAST(InCriticaAna AS TEXT) FROM TB8CBO WHERE CoCbo = '225125'")).toString(),
             QStringLiteral("11"));
    // The three- and four-digit groups of both occupations exist after the import.
    QVERIFY(conta(db, QStringLiteral("SELECT count(*) FROM TB8CBO WHERE CoCbo IN ('225', '2251', '512', '5121')")) == 4);
    QCOMPARE(valorUnico(db, QStringLiteral("SELECT NoNaturezaJuridica FROM TB8NATJU WHERE CoNaturezaJuridica = '1031'"))
                 .toString(),
             QStringLiteral("Órgão Público; Municipal"));
    QCOMPARE(conta(db, QStringLiteral("SELECT count(*) FROM TB8RACA")), racas);

    QStringList tabelas;
    // The summary lists exactly these four tables, in this order.
    for (const ContagemTabela &c : r.tabelas) tabelas << c.tabela;
    QCOMPARE(tabelas, (QStringList{QStringLiteral("TB8MUNIC"), QStringLiteral("TB8FXCEP"), QStringLiteral("TB8NATJU"),
                                   QStringLiteral("TB8CBO")}));
    QCOMPARE(r.ignorados, QStringList{QStringLiteral("leia-me.csv")});
    const QString texto = TextoImportacao(pasta.path(), r);
    QVERIFY2(texto.contains(QStringLiteral("TB8MUNIC")) && texto.contains(QStringLiteral("leia-me.csv")), qPrintable(texto));
}

void TstReferencias::recusaArquivoMalFormado_data()
{
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("conteudo");
    QTest::addColumn<int>("linha");
    QTest::newRow("campos a menos") << "municipios.csv" << "codigo7;nome;uf\n3550308;São Paulo;SP\n1100015;Alta Floresta\n" << 3;
    QTest::newRow("código não numérico") << "cbo.csv" << "codigo;nome\n2251;Médicos\n22512A;Médico\n" << 3;
    // A six-digit code, where the CNAE tables hold codes of two or seven digits.
    QTest::newRow("código de tamanho errado") << "cnae.csv" << "codigo;nome\n011130;Cultivo de arroz\n" << 2;
    QTest::newRow("nome longo demais") << "natureza_juridica.csv"
                                       << "codigo;nome\n2062;" + QString(101, QLatin1Char('x')) + "\n" << 2;
    QTest::newRow("cabeçalho diferente") << "uf.csv" << "uf;sigla;nome\n35;SP;São Paulo\n" << 1;
    // The start, 05999, is greater than the end, 01000.
    QTest::newRow("faixa de CEP invertida") << "municipios_cep.csv" << "codigo7;cep_inicial5;cep_final5\n3550308;05999;01000\n" << 2;
    QTest::newRow("tabela própria com campo largo") << "TB8RACA.csv" << "CoRaca;NoRaca\n1;Indígena\n22;Outra\n" << 3;
}

void TstReferencias::recusaArquivoMalFormado()
{
    QFETCH(QString, arquivo);
    QFETCH(QString, conteudo);
    QFETCH(int, linha);
    ProgramaTeste p;
    QTemporaryDir pasta;
    pastaPequena(pasta.path());   // good files beside the broken one are not loaded either
    escreve(pasta.path() + QLatin1Char('/') + arquivo, conteudo);
    // Taken before the import, so the comparison at the end shows that the good files beside the
    // broken one changed nothing either.
    const QStringList antes = retrato(p.db());
    // The import must throw ErroReferencia; if it returns, QFAIL marks the broken file as
    // accepted.
    try {
        ImportaReferencias(p.db(), pasta.path());
        QFAIL("o arquivo mal formado foi aceito");
    } catch (const ErroReferencia &e) {
        QCOMPARE(e.arquivo(), arquivo);
        QCOMPARE(e.linha(), linha);
        // For example, the message must begin "municipios.csv, linha 3:".
        QVERIFY(e.mensagem().startsWith(arquivo + QStringLiteral(", linha ") + QString::number(linha) + QLatin1Char(':')));
    }
    QCOMPARE(retrato(p.db()), antes);
}

void TstReferencias::recusaDoBancoDesfazTudo()
{
    // The file is well formed, but the database refuses a repeated code; the
    // municipalities, replaced earlier in the same run, come back as they were.
    ProgramaTeste p;
    QTemporaryDir pasta;
    pastaPequena(pasta.path());
    // The two rows repeat code 1, which the database refuses as a duplicate key.
    escreve(pasta.path() + QStringLiteral("/TB8RACA.csv"), QStringLiteral("CoRaca;NoRaca\n1;Indígena\n1;Repetida\n"));
    const QStringList antes = retrato(p.db());
    // The refusal must come as ErroBanco, not ErroReferencia, because the file itself passes every
    // file check.
    QVERIFY_THROWS_EXCEPTION(ErroBanco, ImportaReferencias(p.db(), pasta.path()));
    // The snapshot includes TB8MUNIC, which this run had already replaced before the refusal.
    QCOMPARE(retrato(p.db()), antes);
}

// The same QProcess is started three times; each start comes only after the previous run has
// finished.
void TstReferencias::comandoImportarEContar()
{
    ProgramaTeste p(false);   // the command installs the program folder itself
    QTemporaryDir pasta;
    pastaPequena(pasta.path());
    QProcess kova;
    kova.start(QStringLiteral(KOVA_BIN_DIR "/kova"),
               {QStringLiteral("referencias"), QStringLiteral("importar"), pasta.path()});
    QVERIFY(kova.waitForFinished(60000));
    QCOMPARE(kova.exitCode(), 0);
    const QString saida = QString::fromUtf8(kova.readAllStandardOutput());
    // 29 is the 2 municipalities plus the 27 state rows.
    QVERIFY2(saida.contains(QRegularExpression(QStringLiteral("TB8MUNIC +29 linhas"))), qPrintable(saida));

    escreve(pasta.path() + QStringLiteral("/municipios.csv"),
            QStringLiteral("codigo7;nome;uf\n3550308;São Paulo;SP\n35503;Curto;SP\n"));
    kova.start(QStringLiteral(KOVA_BIN_DIR "/kova"),
               {QStringLiteral("referencias"), QStringLiteral("importar"), pasta.path()});
    QVERIFY(kova.waitForFinished(60000));
    QCOMPARE(kova.exitCode(), 1);
    const QString erro = QString::fromUtf8(kova.readAllStandardError());
    QVERIFY2(erro.contains(QStringLiteral("municipios.csv, linha 3")) && erro.contains(QStringLiteral("Nenhuma tabela foi alterada")),
             qPrintable(erro));

    // The count after the failed import must still show the tables from the first run.
    kova.start(QStringLiteral(KOVA_BIN_DIR "/kova"), {QStringLiteral("referencias"), QStringLiteral("contar")});
    QVERIFY(kova.waitForFinished(60000));
    QCOMPARE(kova.exitCode(), 0);
    const QString contagem = QString::fromUtf8(kova.readAllStandardOutput());
    QVERIFY2(contagem.contains(QRegularExpression(QStringLiteral("TB8MUNIC +29 linhas")))
                 && contagem.contains(QRegularExpression(QStringLiteral("TB8FXCEP +2 linhas"))),
             qPrintable(contagem));
}

// Builds a main() that runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TstReferencias)
#include "tst_referencias.moc"
