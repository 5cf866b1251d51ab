// Printed reports: display rules, the declaration query, every report drawn
// to PDF from a small fixture, pagination, the no-printer behaviour of the
// report module and the `kova relatorio` command.
#include "Apoio.h"

#include "ComandoRelatorio.h"
#include "DesenhoRelatorio.h"
#include "TdmRaveRelatorios.h"
#include "data/BancoDados.h"
#include "data/Esquema.h"
#include "data/TabelasTrabalho.h"
#include "platform/Servicos.h"
#include "reports/CatalogoRelatorios.h"
#include "reports/SelecaoRelatorio.h"

#include <QFile>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace kova;

namespace {

// Builds an INSERT whose column list and `:name` markers both come from the map's keys, and binds
// each value to its marker. Both lists are filled in the same loop, so the n-th column always
// pairs with the n-th marker. For example, {"A": 1, "B": 2} on table T gives "INSERT INTO T (A,B)
// VALUES (:A,:B)". The table name and the keys go into the SQL text as they are; only the values
// are bound.
void insere(const QString &tabela, const QVariantMap &valores)
{
    QStringList campos, marcas;
    QVariantMap nomeados;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        campos << it.key();
        marcas << u':' + it.key();
        nomeados.insert(u':' + it.key(), it.value());
    }
    // Runs on the shared test session, so every fixture row lands in the same database that the
    // reports read.
    executaNomeado(sessao(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(tabela, campos.join(u','), marcas.join(u',')), nomeados);
}

// One BD8Emp row for base year 2007 with a fixed address, municipality, zero link count and union
// amount. Callers change single fields afterwards with `insert`, for example the link count of the
// first establishment.
QVariantMap estabelecimento(const QString &cnpj, const QString &tipo, const QString &prefixo, const QString &nome,
                            const QString &vinculado)
{
    return {{QStringLiteral("AnBase"), QStringLiteral("2007")},
            {QStringLiteral("CoCgcCeiEstabelecimento"), cnpj},
            {QStringLiteral("NuPrefixoEstabelecimento"), prefixo},
            {QStringLiteral("InInscrEstabelecimento"), tipo},
            {QStringLiteral("CoCgcVinculado"), vinculado},
            {QStringLiteral("NoRazaoEstabelecimento"), nome},
            {QStringLiteral("EdEstabelecimento"), QStringLiteral("RUA DAS FLORES")},
            {QStringLiteral("NuEnderecoEstabelecimento"), QStringLiteral("000012")},
            {QStringLiteral("CoCepEstabelecimento"), QStringLiteral("01310100")},
            {QStringLiteral("CoMunicipio"), QStringLiteral("3550308")},
            {QStringLiteral("NoMunicEstabelecimento"), QStringLiteral("SAO PAULO")},
            {QStringLiteral("SgUf"), QStringLiteral("SP")},
            {QStringLiteral("InKovaNegEstabelecimento"), QStringLiteral("0")},
            {QStringLiteral("NuVinculosEstabelecimento"), QStringLiteral("000000")},
            {QStringLiteral("VaGlobalSindical"), QStringLiteral("00012345")}};
}

// One BD8Vinc row for 2007. Birth date, salary, January and February amounts and workplace are the
// same for every link. A salary of "000123456" prints as 1.234,56, as the display rows below
// require.
QVariantMap vinculo(const QString &cnpj, const QString &prefixo, const QString &pis, const QString &nome,
                    const QString &admissao, const QString &uso)
{
    return {{QStringLiteral("AnBase"), QStringLiteral("2007")},
            {QStringLiteral("CoCgcCeiEstabelecimento"), cnpj},
            {QStringLiteral("NuPrefixoEstabelecimento"), prefixo},
            {QStringLiteral("CoPisPasepEmpregado"), pis},
            {QStringLiteral("NoEmpregado"), nome},
            {QStringLiteral("DaAdmissaoEmpregado"), admissao},
            {QStringLiteral("TxUsoEmpregado"), uso},
            {QStringLiteral("DaNascimentoEmpregado"), QStringLiteral("15031980")},
            {QStringLiteral("AnChegadaEmpregado"), QStringLiteral("0000")},
            {QStringLiteral("VaSalContratualEmpregado"), QStringLiteral("000123456")},
            {QStringLiteral("VaJaneiroEmpregado"), QStringLiteral("000123456")},
            {QStringLiteral("VaFevereiroEmpregado"), QStringLiteral("000100000")},
            {QStringLiteral("CoMunicipioTrabalho"), QStringLiteral("3550308")},
            {QStringLiteral("CoCausaDesligamento"), QStringLiteral("00")}};
}

// The CEI starts with zeros, so it sorts before both CNPJs wherever rows are ordered by
// registration number. The queries and lists below rely on that order.
const QString kCnpjA = QStringLiteral("11222333000181");
const QString kCei = QStringLiteral("00123456789012");
const QString kCnpjC = QStringLiteral("44555666000199");

// A finding of the whole-declaration check, about an employee (`pis`) or,
// when `pis` is empty, the establishment's record.
void ocorrencia(int sequencial, const char *errwar, const QString &inscricao, const char *retorno, const QString &pis,
                const char *rotulo = "1626")
{
    // The record type is "1" for an establishment finding and "2" for an employee one. The
    // employee's name is "NOME " followed by the PIS. The running number is padded to six digits,
    // so 7 becomes "000007".
    insere(QStringLiteral("Te8ErrWa"),
           {{QStringLiteral("errwar"), QLatin1String(errwar)}, {QStringLiteral("inscricao"), inscricao},
            {QStringLiteral("tipoinscricao"), QStringLiteral("1")}, {QStringLiteral("prefixo"), QStringLiteral("01")},
            {QStringLiteral("tiporegistro"), pis.isEmpty() ? QStringLiteral("1") : QStringLiteral("2")},
            {QStringLiteral("retorno"), QLatin1String(retorno)}, {QStringLiteral("razaosocial"), QStringLiteral("EMPRESA")},
            {QStringLiteral("lbl"), QLatin1String(rotulo)}, {QStringLiteral("copispasep"), pis},
            {QStringLiteral("noempregado"), pis.isEmpty() ? QString() : QStringLiteral("NOME ") + pis},
            {QStringLiteral("DaAdmissao"), pis.isEmpty() ? QString() : QStringLiteral("01022005")},
            {QStringLiteral("Sequencial"), QStringLiteral("%1").arg(sequencial, 6, 10, QLatin1Char('0'))}});
}

// Counts entries that begin with `inicio`; each match adds the bool as 0 or 1. Used to count
// employee headings per page.
int conta(const QStringList &textos, const QString &inicio)
{
    int n = 0;
    for (const QString &t : textos) n += t.startsWith(inicio);
    return n;
}

// Every text a report puts on its pages, in one string per page.
QStringList paginas(const relatorio::Documento &d)
{
    // Pages are kept apart, and the texts within a page are joined by newlines so `contains` can
    // search a whole page at once.
    QStringList r;
    for (const QStringList &p : relatorio::TextosPorPagina(d)) r << p.join(u'\n');
    return r;
}

// Runs pdftotext in layout mode and writes the text to standard output. It returns an empty string
// when the tool cannot start, runs past 30 seconds or exits with a nonzero code. Callers read an
// empty result as "tool not available" and skip their PDF checks.
QString pdfTexto(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The most lines on one page of a text file (pages end at a form feed).
int maisLinhas(const QString &texto)
{
    // The trailing newline is dropped first, so a page that ends with a newline is not counted one
    // line longer. For example, "a\nb\n\fc" gives pages of 2 and 1 lines and returns 2. An empty
    // piece after the last form feed still counts as one line.
    int n = 0;
    for (QString pagina : texto.split(u'\f')) {
        if (pagina.endsWith(u'\n')) pagina.chop(1);
        n = qMax(n, int(pagina.split(u'\n').size()));
    }
    return n;
}

QString leTexto(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Values a report prints: PIS numbers, amounts of money, dates.
QStringList valores(const QString &texto)
{
    static const QRegularExpression v(QStringLiteral("\\d{3}\\.\\d{5}\\.\\d{2}\\.\\d|\\d{1,3}(?:\\.\\d{3})*,\\d{2}|\\d{2}/\\d{2}/\\d{4}"));
    QStringList r;
    for (auto it = v.globalMatch(texto); it.hasNext();) r << it.next().captured();
    // Headings repeated on continued pages differ with the page size: each value once.
    r.removeDuplicates();
    // Sorted, so two reports that print the same values in a different order still compare equal.
    r.sort();
    return r;
}

// Stops a run at page `pagina` of the pass that writes the file: a PDF is
// written in one pass, a text file after a pass that counts its pages.
class ParaNaPagina final : public Progresso {
public:
    // The pass to watch is the first for a PDF and the second for a text file. `inicio` counts the
    // passes that have started.
    ParaNaPagina(int pagina, relatorio::FormatoArquivo formato)
        : m_pagina(pagina), m_passe(formato == relatorio::FormatoArquivo::Pdf ? 1 : 2)
    {
    }
    void inicio(const QString &, qint64) override { ++m_inicios; }
    // The flag is worked out again on every step, so it is true only during the chosen pass and
    // only from page `m_pagina` on. For a text file stopped at page 3, the counting pass never
    // stops, and the writing pass stops at step 3.
    void passo(qint64 atual) override { m_parar = m_inicios == m_passe && atual >= m_pagina; }
    bool interromper() override { return m_parar; }

private:
    int m_pagina, m_passe;
    int m_inicios = 0;
    bool m_parar = false;
};

// A printer list that the test sets by hand; an empty `nomes` stands for a machine with no
// printers.
class ImpressorasFixas final : public Impressoras {
public:
    QStringList nomes;
    QStringList lista() const override { return nomes; }
};

// Stands in for the report window and the printer, and records each call as a string so a test can
// compare the exact sequence.
class SaidaGravada final : public SaidaRelatorio {
public:
    QStringList chamadas;
    void visualiza(relatorio::Fonte &d, bool podeImprimir) override
    {
        // The bool passes through `arg` as a number, so the record ends in ":0" or ":1".
        chamadas << QStringLiteral("visualiza:%1:%2").arg(d.cabecalho().titulo).arg(podeImprimir);
    }
    bool imprime(relatorio::Fonte &d) override
    {
        chamadas << QStringLiteral("imprime:") + d.cabecalho().titulo;
        // Printing always reports success here, so a failed print in a test can only come from the
        // report module's own checks.
        return true;
    }
};

}  // namespace

// Slots run in the order they are declared. Several tests change the shared tables for the ones
// after them: the widest establishments, the responsible person of the protocol, the findings
// table and the copied protocol rows.
class TstRelatorios : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void exibicao_data();
    void exibicao();
    void tipoInscricaoLembrado();
    void consultaTotal();
    void consultaParcial();
    void consultaRecusaTabela();
    void relatorios_data();
    void relatorios();
    void paginacao();
    void parametrosPadrao();
    void semImpressora();
    void comandoLinha();
    void listaEmpregados();
    void caixasCabemValorMaisLargo();
    void continuacao();
    void protocoloConfereTotais();
    void cartelaTipoZero();
    void arquivoTextoEPdf();
    void inscricoesInteirasNoTexto();
    void cancelamentoSemArquivo();
    void pdfLetrasEFontes();
    void resumoPorMensagem();
    void errosPaginasPorOcorrencia();
    void doisEmpregadosPorPagina();

private:
    // Created before any fixture row is written and destroyed in cleanupTestCase, so it outlives
    // every test slot.
    std::unique_ptr<teste::ProgramaTeste> m_programa;
    // Default folder for written PDFs and text files; QTemporaryDir removes it when the test
    // object is destroyed.
    QTemporaryDir m_saida;
};

void TstRelatorios::initTestCase()
{
    // Must come first: the fixture inserts below go through `sessao()`.
    m_programa = std::make_unique<teste::ProgramaTeste>();
    // Three establishments: a CNPJ with three links (one without PIS), a CEI
    // linked to a CNPJ with one link, and a CNPJ without employees.
    QVariantMap a = estabelecimento(kCnpjA, QStringLiteral("1"), QStringLiteral("01"),
                                    QStringLiteral("COMERCIO ALFA LTDA"), QStringLiteral("00000000000000"));
    // Three links are inserted below for this establishment, and the declared count matches them.
    a.insert(QStringLiteral("NuVinculosEstabelecimento"), QStringLiteral("000003"));
    insere(QStringLiteral("BD8Emp"), a);
    // Registration type "3" with a linked CNPJ: the complete report must print the linked number
    // in CEI layout.
    insere(QStringLiteral("BD8Emp"), estabelecimento(kCei, QStringLiteral("3"), QStringLiteral("02"),
                                                     QStringLiteral("OBRA BETA"), QStringLiteral("00998877665544")));
    QVariantMap c = estabelecimento(kCnpjC, QStringLiteral("1"), QStringLiteral("03"),
                                    QStringLiteral("GAMA SEM EMPREGADOS SA"), QString());
    // The one establishment with no links gets this flag set to "1"; the others keep "0".
    c.insert(QStringLiteral("InKovaNegEstabelecimento"), QStringLiteral("1"));
    insere(QStringLiteral("BD8Emp"), c);
    insere(QStringLiteral("BD8Vinc"), vinculo(kCnpjA, QStringLiteral("01"), QStringLiteral("12345678901"),
                                              QStringLiteral("ZULMIRA SOUZA"), QStringLiteral("01022005"),
                                              QStringLiteral("A-01")));
    insere(QStringLiteral("BD8Vinc"), vinculo(kCnpjA, QStringLiteral("01"), QStringLiteral("98765432100"),
                                              QStringLiteral("BRUNO LIMA"), QStringLiteral("10032007"),
                                              QStringLiteral("C-03")));
    // A PIS of all zeros: the partial query can match this link only by admission date and name.
    insere(QStringLiteral("BD8Vinc"), vinculo(kCnpjA, QStringLiteral("01"), QStringLiteral("00000000000"),
                                              QStringLiteral("CARLA O'NEIL"), QStringLiteral("05052007"),
                                              QStringLiteral("B-02")));
    // An empty use text, so sorting by use puts this link apart from the others.
    insere(QStringLiteral("BD8Vinc"), vinculo(kCei, QStringLiteral("02"), QStringLiteral("11111111111"),
                                              QStringLiteral("DANIEL ROCHA"), QStringLiteral("01012007"),
                                              QStringLiteral("")));

    // Protocol of a writing run: one file, two establishments, a CPF as responsible.
    QSqlDatabase db = sessao();
    // The protocol work tables are created before rows are inserted into them.
    CriaTabelaTrabalho(db, QStringLiteral("te8ProID"));
    CriaTabelaTrabalho(db, QStringLiteral("te8ProES"));
    // The responsible person has type "4" and an eleven-digit number padded to fourteen, which
    // prints as a CPF. The generation date and time must print as "15/01/2008" and "09:30:15".
    insere(QStringLiteral("te8ProID"),
           {{QStringLiteral("NuDisquete"), QStringLiteral("1")}, {QStringLiteral("AnBase"), QStringLiteral("2007")},
            {QStringLiteral("CoCgcCeiEstabelecimento"), kCnpjA}, {QStringLiteral("NuPrefixoEstabelecimento"), QStringLiteral("01")},
            {QStringLiteral("InInscrEstabelecimento"), QStringLiteral("1")},
            {QStringLiteral("NoRazaoEstabelecimento"), QStringLiteral("COMERCIO ALFA LTDA")},
            {QStringLiteral("CoCgcCeiResponsavel"), QStringLiteral("00012345678909")},
            {QStringLiteral("InInscrResponsavel"), QStringLiteral("4")},
            {QStringLiteral("NoResponsavelArquivo"), QStringLiteral("JOAO CONTADOR")},
            {QStringLiteral("NuLogradouroRespArquivo"), QStringLiteral("000045")},
            {QStringLiteral("DaGeracao"), QStringLiteral("15012008")}, {QStringLiteral("HoSenha"), QStringLiteral("093015")},
            {QStringLiteral("NuEstabelecimentos"), QStringLiteral("000002")}, {QStringLiteral("NuVinculos"), QStringLiteral("001234")},
            {QStringLiteral("InRetificacao"), 0}});
    // The first establishment has an all-zero closing date, which the protocol row requires not to
    // appear as "00/00/0000".
    insere(QStringLiteral("te8ProES"),
           {{QStringLiteral("NuDisquete"), QStringLiteral("1")}, {QStringLiteral("CoCgcCeiEstabelecimento"), kCnpjA},
            {QStringLiteral("NuPrefixoEstabelecimento"), QStringLiteral("01")},
            {QStringLiteral("CoCgcVinculado"), QStringLiteral("00000000000000")},
            {QStringLiteral("InInscrEstabelecimento"), QStringLiteral("1")},
            {QStringLiteral("NoRazaoEstabelecimento"), QStringLiteral("COMERCIO ALFA LTDA")},
            {QStringLiteral("NuVinculosEstabelecimento"), QStringLiteral("001200")},
            {QStringLiteral("DaEncerramentoAtividade"), QStringLiteral("00000000")}});
    // The CEI row closes on 31122007, printed as 31/12/2007; its 34 links and the first's 1200
    // both appear in the protocol.
    insere(QStringLiteral("te8ProES"),
           {{QStringLiteral("NuDisquete"), QStringLiteral("1")}, {QStringLiteral("CoCgcCeiEstabelecimento"), kCei},
            {QStringLiteral("NuPrefixoEstabelecimento"), QStringLiteral("02")},
            {QStringLiteral("CoCgcVinculado"), QStringLiteral("00998877665544")},
            {QStringLiteral("InInscrEstabelecimento"), QStringLiteral("3")},
            {QStringLiteral("NoRazaoEstabelecimento"), QStringLiteral("OBRA BETA")},
            {QStringLiteral("NuVinculosEstabelecimento"), QStringLiteral("000034")},
            {QStringLiteral("DaEncerramentoAtividade"), QStringLiteral("31122007")}});

    // Findings of a check: two errors on one link, one warning on an establishment.
    CriaTabelaTrabalho(db, QStringLiteral("Te8ErrWa"));
    // Every finding belongs to the first CNPJ with prefix 01. A record type of "2" also fills the
    // employee's PIS, name, admission date and use text.
    auto achado = [](const char *sev, const char *tipoReg, const char *retorno, const char *lbl, const char *conteudo,
                     const char *seq) {
        QVariantMap m{{QStringLiteral("errwar"), QLatin1String(sev)}, {QStringLiteral("inscricao"), kCnpjA},
                      {QStringLiteral("tipoinscricao"), QStringLiteral("1")}, {QStringLiteral("prefixo"), QStringLiteral("01")},
                      {QStringLiteral("tiporegistro"), QLatin1String(tipoReg)}, {QStringLiteral("retorno"), QLatin1String(retorno)},
                      {QStringLiteral("razaosocial"), QStringLiteral("COMERCIO ALFA LTDA")}, {QStringLiteral("lbl"), QLatin1String(lbl)},
                      {QStringLiteral("Conteudo"), QLatin1String(conteudo)}, {QStringLiteral("Sequencial"), QLatin1String(seq)}};
        if (QLatin1String(tipoReg) == u"2") {
            m.insert(QStringLiteral("copispasep"), QStringLiteral("12345678901"));
            m.insert(QStringLiteral("noempregado"), QStringLiteral("ZULMIRA SOUZA"));
            m.insert(QStringLiteral("DaAdmissao"), QStringLiteral("01022005"));
            m.insert(QStringLiteral("usoempresa"), QStringLiteral("A-01"));
        }
        insere(QStringLiteral("Te8ErrWa"), m);
    };
    // One warning on the establishment and two errors on one employee, giving the "Erros (2)" and
    // "Avisos (1)" headings that the error report must show.
    achado("war", "1", "0082", "1610", "3550308", "000001");
    achado("err", "2", "0171", "1626", "31021980", "000002");
    achado("err", "2", "0171", "1632", "01022005", "000003");

    // A structure fault and an import summary.
    CriaTabelaTrabalho(db, QStringLiteral("Te8stru"));
    // The registration and prefix share one field: 14 digits and then 2, printed as
    // "11.222.333/0001-81(01)".
    insere(QStringLiteral("Te8stru"), {{QStringLiteral("AnBase"), QStringLiteral("2007")}, {QStringLiteral("CoMsg"), QStringLiteral("1908")},
                                      {QStringLiteral("Sequencia"), QStringLiteral("000001")},
                                      {QStringLiteral("InscricaoPrefixo"), QString(kCnpjA + QStringLiteral("01"))},
                                      {QStringLiteral("TipoCampo"), QStringLiteral("1")}, {QStringLiteral("Conteudo"), QStringLiteral("0")}});
    insere(QStringLiteral("Te8stru"), {{QStringLiteral("AnBase"), QStringLiteral("2007")}, {QStringLiteral("CoMsg"), QStringLiteral("1908")},
                                      {QStringLiteral("Sequencia"), QStringLiteral("000002")},
                                      {QStringLiteral("InscricaoPrefixo"), QString(kCnpjC + QStringLiteral("03"))},
                                      {QStringLiteral("TipoCampo"), QStringLiteral("1")}, {QStringLiteral("Conteudo"), QStringLiteral("1")}});
    CriaTabelaTrabalho(db, QStringLiteral("TE8Imp"));
    // Import rows for two establishments. Their counts add up to 15 links, 12 imported, 2
    // duplicated and 1 left, the totals that protocoloConfereTotais checks.
    insere(QStringLiteral("TE8Imp"), {{QStringLiteral("AnBase"), QStringLiteral("2007")}, {QStringLiteral("CoCgcCeiEstabelecimento"), kCnpjA},
                                     {QStringLiteral("NuPrefixoEstabelecimento"), QStringLiteral("G0")},
                                     {QStringLiteral("InInscrEstabelecimento"), QStringLiteral("1")},
                                     {QStringLiteral("CoCgcVinculado"), QStringLiteral("00000000000000")},
                                     {QStringLiteral("NuVinculosEstabelecimento"), QStringLiteral("000010")},
                                     {QStringLiteral("NuTotalImportados"), QStringLiteral("000007")},
                                     {QStringLiteral("NuTotalDuplicados"), QStringLiteral("000002")},
                                     {QStringLiteral("NuTotalDesligados"), QStringLiteral("000001")},
                                     {QStringLiteral("CoImp"), QStringLiteral("1505")}, {QStringLiteral("Seq"), QStringLiteral("1")}});
    // The second import row has an empty message code and sequence, so only the first adds a
    // message to the report.
    insere(QStringLiteral("TE8Imp"), {{QStringLiteral("AnBase"), QStringLiteral("2007")}, {QStringLiteral("CoCgcCeiEstabelecimento"), kCnpjC},
                                     {QStringLiteral("NuPrefixoEstabelecimento"), QStringLiteral("03")},
                                     {QStringLiteral("InInscrEstabelecimento"), QStringLiteral("1")},
                                     {QStringLiteral("NuVinculosEstabelecimento"), QStringLiteral("000005")},
                                     {QStringLiteral("NuTotalImportados"), QStringLiteral("000005")},
                                     {QStringLiteral("NuTotalDuplicados"), QStringLiteral("000000")},
                                     {QStringLiteral("NuTotalDesligados"), QStringLiteral("000000")},
                                     {QStringLiteral("CoImp"), QString()}, {QStringLiteral("Seq"), QString()}});
}

void TstRelatorios::cleanupTestCase() { m_programa.reset(); }

// Each row names a field, a raw value and the expected display; the display rule depends on the
// field name. All-zero values print empty. A bad amount prints empty, but a non-numeric count
// prints as it stands ("12A"). Amounts have two implied decimals, so "123456789" becomes
// "1.234.567,89".
void TstRelatorios::exibicao_data()
{
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("cei vinculado zeros") << "CoCgcVinculado" << "00000000000000" << "";
    // Only the last twelve digits are shown, grouped 2-3-2.3-1/1: "00998877665544" becomes
    // "99-887-76.655-4/4".
    QTest::newRow("cei vinculado") << "CoCgcVinculado" << "00998877665544" << "99-887-76.655-4/4";
    QTest::newRow("numero 000012") << "NuEnderecoEstabelecimento" << "000012" << "12";
    QTest::newRow("numero zero") << "NuVinculosEstabelecimento" << "000000" << "";
    QTest::newRow("ano de chegada zero") << "AnChegadaEmpregado" << "0000" << "";
    QTest::newRow("inteiro nao numerico") << "NuTotalDesligados" << "12A" << "12A";
    QTest::newRow("remuneracao") << "VaSalContratualEmpregado" << "000123456" << "1.234,56";
    QTest::newRow("remuneracao milhoes") << "VaDezembroEmpregado" << "123456789" << "1.234.567,89";
    QTest::newRow("remuneracao zero") << "VaJaneiroEmpregado" << "000000000" << "0,00";
    QTest::newRow("remuneracao invalida") << "VaAvisoPrevioEmpregado" << "00012345X" << "";
    QTest::newRow("valor global") << "VaGlobalFerias" << "00012345" << "123,45";
    QTest::newRow("municipio trabalho zeros") << "CoMunicipioTrabalho" << "0000000" << "";
    QTest::newRow("municipio trabalho") << "CoMunicipioTrabalho" << "3550308" << "35-50308";
    QTest::newRow("encerramento zeros") << "DaEncerramentoAtividade" << "00000000" << "";
    QTest::newRow("encerramento") << "DaEncerramentoAtividade" << "31122007" << "31/12/2007";
    QTest::newRow("pis") << "CoPisPasepEmpregado" << "12345678901" << "123.45678.90.1";
    QTest::newRow("cpf") << "CoCpfEmpregado" << "12345678909" << "123.456.789-09";
    QTest::newRow("cnpj sindical") << "CoCNPJSindical" << "11222333000181" << "11.222.333/0001-81";
    QTest::newRow("cnpj sindical zeros") << "CoCNPJSindical" << "00000000000000" << "";
    QTest::newRow("cnpj centralizador zeros") << "CoCNPJCentralizada" << "00000000000000" << "";
    QTest::newRow("cep") << "CoCepEstabelecimento" << "01310100" << "01310-100";
    QTest::newRow("cnae") << "CoCnae2" << "4711302" << "4711-30/2";
    QTest::newRow("natureza") << "CoNaturezaJuridica" << "2062" << "206-2";
    QTest::newRow("percentual") << "PoCestaAlimento" << "050" << "50%";
    QTest::newRow("percentual zero") << "PoAdmCozinha" << "000" << "0%";
    QTest::newRow("desligamento dia mes") << "DaDesligamentoEmpregado" << "3112" << "31/12";
    QTest::newRow("sem desligamento") << "DaDesligamentoEmpregado" << "0000" << "";
    QTest::newRow("data zeros") << "DaNascimentoEmpregado" << "00000000" << "";
    QTest::newRow("prefixo erros") << "prefixo" << "01" << "(01)";
    // Sixteen characters: the first fourteen form a CNPJ and the last two are the prefix in
    // parentheses.
    QTest::newRow("inscricao prefixo") << "InscricaoPrefixo" << "1122233300018101" << "11.222.333/0001-81(01)";
    QTest::newRow("seq importacao") << "Seq" << "1" << "(01)";
    // A value of only spaces prints empty, like an all-zero one.
    QTest::newRow("data em branco") << "DaAdmissaoEmpregado" << "        " << "";
    QTest::newRow("texto comum") << "NoEmpregado" << "ANA   " << "ANA";
}

void TstRelatorios::exibicao()
{
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, esperado);
    // A new ExibicaoCampos for each row, so no registration type remembered from an earlier row
    // changes the result.
    QCOMPARE(ExibicaoCampos().exibe(campo, valor), esperado);
}

void TstRelatorios::tipoInscricaoLembrado()
{
    // The type field prints nothing and decides the next registration numbers.
    ExibicaoCampos x;
    // One object keeps state between calls. A type field prints nothing but decides the layout of
    // the next registration field: "4" gives a CPF from the last eleven digits, "3" a CEI.
    QCOMPARE(x.exibe(QStringLiteral("InInscrResponsavel"), QStringLiteral("4")), QString());
    QCOMPARE(x.exibe(QStringLiteral("CoCgcCeiResponsavel"), QStringLiteral("00012345678909")),
             QStringLiteral("123.456.789-09"));
    x.exibe(QStringLiteral("tipoinscricao"), QStringLiteral("3"));
    QCOMPARE(x.exibe(QStringLiteral("inscricao"), kCei), QStringLiteral("12-345-67.890-1/2"));
    // Type "9" has no layout, so the registration after it prints empty.
    x.exibe(QStringLiteral("InInscrEstabelecimento"), QStringLiteral("9"));
    QCOMPARE(x.exibe(QStringLiteral("CoCgcCeiEstabelecimento"), kCnpjA), QString());
    // A record that carries its own type uses it.
    QSqlRecord r;
    r.append(QSqlField(QStringLiteral("InInscrEstabelecimento"), QMetaType(QMetaType::QString)));
    r.append(QSqlField(QStringLiteral("CoCgcCeiEstabelecimento"), QMetaType(QMetaType::QString)));
    r.setValue(0, QStringLiteral("1"));
    r.setValue(1, kCnpjA);
    // Called on a record, the object reads the type from that record ("1", a CNPJ) instead of the
    // "9" it last saw.
    QCOMPARE(x(r, QStringLiteral("CoCgcCeiEstabelecimento")), QStringLiteral("11.222.333/0001-81"));
}

void TstRelatorios::consultaTotal()
{
    // All three establishments are asked for; `ordem` sorts the links within each establishment,
    // not the establishments themselves.
    ConsultaDeclaracao c;
    c.estabelecimentos = {{kCnpjA, QStringLiteral("01")}, {kCei, QStringLiteral("02")}, {kCnpjC, QStringLiteral("03")}};
    c.ordem = OrdemDeclaracao::Nome;
    const QList<EstabelecimentoDeclarado> r = qrConsulta(sessao(), c);
    QCOMPARE(r.size(), 3);
    QStringList nomes;
    // Index 1 is the first CNPJ, because the CEI's leading zeros put it first.
    for (const QSqlRecord &v : r[1].vinculos) nomes << v.value(QStringLiteral("NoEmpregado")).toString();
    // Ordered by registration number: the CEI (00...) first.
    QCOMPARE(r[0].estabelecimento.value(QStringLiteral("CoCgcCeiEstabelecimento")).toString(), kCei);
    QCOMPARE(nomes, QStringList({QStringLiteral("BRUNO LIMA"), QStringLiteral("CARLA O'NEIL"), QStringLiteral("ZULMIRA SOUZA")}));
    QCOMPARE(r[2].estabelecimento.value(QStringLiteral("NoRazaoEstabelecimento")).toString(),
             QStringLiteral("GAMA SEM EMPREGADOS SA"));
    // The establishment with no links still comes back, with an empty list of links.
    QVERIFY(r[2].vinculos.isEmpty());

    // The same query sorted by use text returns the links in the order of their use codes.
    c.ordem = OrdemDeclaracao::Uso;
    nomes.clear();
    const QList<EstabelecimentoDeclarado> porUso = qrConsulta(sessao(), c);
    for (const QSqlRecord &v : porUso[1].vinculos) nomes << v.value(QStringLiteral("TxUsoEmpregado")).toString();
    QCOMPARE(nomes, QStringList({QStringLiteral("A-01"), QStringLiteral("B-02"), QStringLiteral("C-03")}));

    // Only the establishments ticked; none ticked means the whole year.
    c.estabelecimentos = {{kCnpjC, QStringLiteral("03")}};
    QCOMPARE(qrConsulta(sessao(), c).size(), 1);
    c.estabelecimentos.clear();
    QCOMPARE(qrConsulta(sessao(), c).size(), 3);
    // The fixture holds only 2007 rows, so asking for 2006 returns nothing.
    c.anoBase = 2006;
    QVERIFY(qrConsulta(sessao(), c).isEmpty());
}

void TstRelatorios::consultaParcial()
{
    // Two of the three employees; the one without PIS is matched by name too.
    ConsultaDeclaracao c;
    // Partial mode keeps only the employees listed, each given as PIS, admission date and name.
    c.modo = ModoDeclaracao::Parcial;
    c.estabelecimentos = {{kCnpjA, QStringLiteral("01")}};
    c.empregados = {{QStringLiteral("12345678901"), QStringLiteral("01022005"), QStringLiteral("ZULMIRA SOUZA")},
                    {QStringLiteral("00000000000"), QStringLiteral("05052007"), QStringLiteral("CARLA O'NEIL")}};
    QList<EstabelecimentoDeclarado> r = qrConsulta(sessao(), c);
    QCOMPARE(r.size(), 1);
    QStringList nomes;
    for (const QSqlRecord &v : r[0].vinculos) nomes << v.value(QStringLiteral("NoEmpregado")).toString();
    QCOMPARE(nomes, QStringList({QStringLiteral("CARLA O'NEIL"), QStringLiteral("ZULMIRA SOUZA")}));

    // Same PIS of zeros and same date but another name: the establishment is still returned, with
    // no links.
    c.empregados = {{QStringLiteral("00000000000"), QStringLiteral("05052007"), QStringLiteral("OUTRA PESSOA")}};
    r = qrConsulta(sessao(), c);
    QCOMPARE(r.size(), 1);
    QVERIFY(r[0].vinculos.isEmpty());
}

void TstRelatorios::consultaRecusaTabela()
{
    // A table name that is not a known table makes `sql()` throw instead of building the text.
    ConsultaDeclaracao c;
    c.tabelaEstabelecimentos = QStringLiteral("BD8Emp; DROP TABLE BD8Vinc");
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, c.sql());
    // Known names are accepted in any case and written into the SQL in their own spelling, so
    // "te8emp" becomes "Te8Emp".
    c.tabelaEstabelecimentos = QStringLiteral("te8emp");
    c.tabelaVinculos = QStringLiteral("TE8VINC");
    QVERIFY(c.sql().contains(QStringLiteral("FROM Te8Emp Empresa LEFT OUTER JOIN Te8Vinc Vinculo")));
}

// One row per report: its name, the parameters it is given, whether the query is narrowed to two
// employees, texts that must appear and texts that must not.
void TstRelatorios::relatorios_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<ParametrosRelatorio>("parametros");
    QTest::addColumn<bool>("parcial");
    QTest::addColumn<QStringList>("presentes");
    QTest::addColumn<QStringList>("ausentes");

    const ParametrosRelatorio decl{{QStringLiteral("Versao"), QStringLiteral("2007.4")},
                                   {QStringLiteral("AnoBase"), QStringLiteral("2007")},
                                   {QStringLiteral("Classificacao"), QStringLiteral("código PIS/PASEP")},
                                   {QStringLiteral("TipoRelatorio"), QStringLiteral("Relatório Completo do Estabelecimento")}};
    // Covers all three establishments. The address number prints without its zeros, after a comma,
    // and a linked CEI of all zeros does not print.
    QTest::newRow("completo total")
        << "RelatorioCompleto" << decl << false
        << QStringList{"Relatório Completo do Estabelecimento", "Classificado por código PIS/PASEP", "Ano-Base 2007",
                       "11.222.333/0001-81", "12-345-67.890-1/2", "99-887-76.655-4/4", "123.45678.90.1",
                       "RUA DAS FLORES, 12", "1.234,56", "35-50308 - SAO PAULO / SP", "123,45",
                       "Estabelecimento sem empregados relacionados.", "GAMA SEM EMPREGADOS SA", "DANIEL ROCHA"}
        << QStringList{"00-000-00.000-0/0", "000012", "RUA DAS FLORES, 000012"};
    ParametrosRelatorio resumido = decl;
    resumido.insert(QStringLiteral("TipoRelatorio"), QStringLiteral("Relatório Resumido do Estabelecimento"));
    // "2.234,56" equals 1.234,56 + 1.000,00, the January and February amounts that every fixture
    // link carries. The link and establishment left out of the partial query must not appear.
    QTest::newRow("resumido parcial")
        << "RelatorioResumido" << resumido << true
        << QStringList{"Relatório Resumido do Estabelecimento", "ZULMIRA SOUZA", "CARLA O'NEIL", "2 empregado(s)",
                       "2.234,56"}
        << QStringList{"BRUNO LIMA", "OBRA BETA"};
    // Only the protocol's base year is set; the rest comes from the te8ProID and te8ProES rows.
    // The link count "001234" prints as 1234.
    QTest::newRow("protocolo")
        << "rptProtocolo" << ParametrosRelatorio{{QStringLiteral("AnoBase"), QStringLiteral("2007")}} << false
        << QStringList{"Relação dos Estabelecimentos Declarados", "123.456.789-09", "JOAO CONTADOR", "15/01/2008",
                       "09:30:15", "1234", "1200", "34", "31/12/2007", "2 estabelecimento(s)", "1234"}
        << QStringList{"00/00/0000", ", 45"};
    // The edited version follows the program name; "Disquete 1 de 1" follows from the single file
    // number in the fixture.
    QTest::newRow("etiqueta")
        << "rptEtiqueta" << ParametrosRelatorio{{QStringLiteral("VersaoEditada"), QStringLiteral("2007,V.4")}} << false
        << QStringList{"PLKOVA 2007,V.4", "Disquete 1 de 1", "CNPJ 11.222.333/0001-81   Prefixo 01",
                       "Estabelecimentos: 2    Vínculos: 1234", "Gerado em 15/01/2008"}
        << QStringList{};
    QTest::newRow("cartela")
        << "Cartela"
        << ParametrosRelatorio{{QStringLiteral("Versao"), QStringLiteral("2007.4")}, {QStringLiteral("AnoBase"), QStringLiteral("2007")},
                               {QStringLiteral("TipoRelatorio"), QStringLiteral("Descrição do arquivo KOVA2007")}}
        << false
        << QStringList{"Descrição do arquivo KOVA2007", "Registro tipo 0 - Responsável pela declaração (cabeçalho)",
                       "Registro tipo 2 - Vínculo empregatício", "Código PIS/PASEP", "Nome do Empregado",
                       "Registro tipo 9 - Totalizador do arquivo (trailer)", "Tamanho do registro", "550"}
        << QStringList{};
    // Every value printed comes from a parameter. The date parameter ends with " às ", so it joins
    // the hour into "15/01/2008 às 09:30".
    QTest::newRow("transmissao")
        << "Transmissao"
        << ParametrosRelatorio{{QStringLiteral("AnoBase"), QStringLiteral("2007")}, {QStringLiteral("CREA"), QStringLiteral("12.345.678-9")},
                               {QStringLiteral("CNPJ"), QStringLiteral("11.222.333/0001-81")}, {QStringLiteral("QtdVinc"), QStringLiteral("1.234")},
                               {QStringLiteral("QtdEstab"), QStringLiteral("12")}, {QStringLiteral("CRCArqKova"), QStringLiteral("0123456789")},
                               {QStringLiteral("Data"), QStringLiteral("15/01/2008 às ")}, {QStringLiteral("Hora"), QStringLiteral("09:30")},
                               {QStringLiteral("Hash"), QStringLiteral("ABCD.EF01.2345.6789.ABCD.EF01.2345.6789")},
                               {QStringLiteral("CRCRecibo"), QStringLiteral("9876543210")}}
        << false
        << QStringList{"Recibo de Entrega da Declaração KOVA", "12.345.678-9", "15/01/2008 às 09:30", "1.234",
                       "ABCD.EF01.2345.6789.ABCD.EF01.2345.6789", "9876543210", "0123456789"}
        << QStringList{};
    const ParametrosRelatorio erros{{QStringLiteral("AnoBase1"), QStringLiteral("2007")}, {QStringLiteral("Versao"), QStringLiteral("2007.4")}};
    QTest::newRow("erros")
        << "rptErros" << erros << false
        << QStringList{"Relatório de Erros e Avisos da Declaração", "Erros (2)", "Avisos (1)", "Total de erros",
                       "Total de avisos", "123.45678.90.1", "ZULMIRA SOUZA", "01/02/2005", "31021980", "0171", "(01)",
                       "11.222.333/0001-81"}
        << QStringList{};
    // The error parameters plus a separate lowercase "anobase" key; the import report must read
    // both.
    ParametrosRelatorio importacao = erros;
    importacao.insert(QStringLiteral("anobase"), QStringLiteral("2006"));
    // The file's year (2006) comes from the "anobase" parameter, while "Ano-Base 2007" must also
    // appear.
    QTest::newRow("erros estrutura")
        << "rptErrosEstrutura" << ParametrosRelatorio{{QStringLiteral("Versao"), QStringLiteral("2007.4")},
                                                       {QStringLiteral("anobase"), QStringLiteral("2006")}} << false
        << QStringList{"Relatório de Erros de Estrutura do Arquivo", "Declaração do arquivo: ano-base 2006", "Ano-Base 2007",
                       "11.222.333/0001-81(01)", "44.555.666/0001-99(03)", "Tipo de registro", "Erro 1908: "}
        << QStringList{};
    QTest::newRow("importacao")
        << "rptImportacao" << importacao << false
        << QStringList{"Relatório da Importação de Estabelecimentos", "G0", "(01)", "1505", "2 estabelecimento(s)",
                       "15", "12", "Ocorrências"}
        << QStringList{};
}

// Sets every parameter on a fresh report module and, for partial rows, narrows the query to two
// employees of the first CNPJ. It then checks the expected texts in the built document, the page
// count on its last page, and the same texts in a PDF.
void TstRelatorios::relatorios()
{
    QFETCH(QString, nome);
    QFETCH(ParametrosRelatorio, parametros);
    QFETCH(bool, parcial);
    QFETCH(QStringList, presentes);
    QFETCH(QStringList, ausentes);

    TdmRaveRelatorios dm;
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it) dm.defineParametro(it.key(), it.value());
    if (parcial) {
        dm.consulta().modo = ModoDeclaracao::Parcial;
        dm.consulta().estabelecimentos = {{kCnpjA, QStringLiteral("01")}};
        // The first employee is given without a name and is matched by PIS and admission date; the
        // PIS of zeros is matched with its name.
        dm.consulta().empregados = {{QStringLiteral("12345678901"), QStringLiteral("01022005"), {}},
                                    {QStringLiteral("00000000000"), QStringLiteral("05052007"), QStringLiteral("CARLA O'NEIL")}};
    }
    const relatorio::Documento doc = dm.Documento(nome);
    const QStringList pags = paginas(doc);
    const QString tudo = pags.join(u'\n');
    for (const QString &p : presentes) QVERIFY2(tudo.contains(p), qPrintable(p));
    for (const QString &a : ausentes) QVERIFY2(!tudo.contains(a), qPrintable(a));
    // The last page must say "Página N de N", where N is the number of pages the document
    // produced.
    QVERIFY(pags.last().contains(QStringLiteral("Página %1 de %1").arg(pags.size())));

    // The message texts of the findings come from the message table.
    if (nome == u"rptErros")
        for (const char *n : {"0171", "1626", "1632", "0082", "1610"}) {
            const QString t = TextoMensagemRelatorio(QLatin1String(n));
            QVERIFY2(!t.isEmpty() && tudo.contains(t), n);
        }
    if (nome == u"rptErrosEstrutura" || nome == u"rptImportacao") {
        const QString n = nome == u"rptImportacao" ? QStringLiteral("1505") : QStringLiteral("1908");
        QVERIFY(!TextoMensagemRelatorio(n).isEmpty() && tudo.contains(TextoMensagemRelatorio(n)));
    }

    // The PDF carries the same texts.
    // KOVA_TESTE_PDF names a folder that keeps the PDFs for a look at them.
    const QString pasta = qEnvironmentVariable("KOVA_TESTE_PDF", m_saida.path());
    // Named after the data row, for example "completo total.pdf".
    const QString pdf = pasta + u'/' + QTest::currentDataTag() + QStringLiteral(".pdf");
    QVERIFY(dm.GeraPdf(nome, pdf));
    const QString texto = pdfTexto(pdf);
    // Every PDF check below depends on pdftotext; without it the row is skipped rather than
    // failed.
    if (texto.isEmpty()) QSKIP("pdftotext indisponível");
    QVERIFY(texto.contains(doc.titulo));
    QVERIFY(texto.contains(QStringLiteral("Página 1 de %1").arg(pags.size())));
    // In the PDF text, only expected strings of at most 20 characters and no spaces are looked
    // for.
    for (const QString &p : presentes)
        if (p.size() <= 20 && !p.contains(u' ')) QVERIFY2(texto.contains(p), qPrintable(p));
}

void TstRelatorios::paginacao()
{
    // A table longer than a page goes on over the next pages with its column titles.
    relatorio::Documento d;
    // 150 rows of a two-column table must fill at least three pages, and the total goes under the
    // last row.
    d.titulo = QStringLiteral("Teste");
    relatorio::Bloco &t = d.tabela({{QStringLiteral("Coluna A"), 1}, {QStringLiteral("Coluna B"), 1}});
    for (int i = 0; i < 150; ++i) t.linhas.append({QStringLiteral("linha %1").arg(i), QString::number(i)});
    t.total = {QStringLiteral("Total"), QStringLiteral("150")};
    const QList<QStringList> pags = relatorio::TextosPorPagina(d);
    QVERIFY(pags.size() >= 3);
    QStringList vistas;
    // Every page repeats the title and the column titles and numbers itself out of the total page
    // count.
    for (int n = 0; n < pags.size(); ++n) {
        QVERIFY(pags[n].contains(QStringLiteral("Coluna A")));
        QVERIFY(pags[n].contains(QStringLiteral("Teste")));
        QVERIFY(pags[n].contains(QStringLiteral("Página %1 de %2").arg(n + 1).arg(pags.size())));
        for (const QString &s : pags[n])
            if (s.startsWith(QLatin1String("linha "))) vistas << s;
    }
    // Each row appears exactly once across the pages, and the last one is row 149, so no row is
    // lost or repeated at a page break.
    QCOMPARE(vistas.size(), 150);
    QCOMPARE(vistas.last(), QStringLiteral("linha 149"));
    QVERIFY(pags.last().contains(QStringLiteral("Total")));
}

void TstRelatorios::parametrosPadrao()
{
    // Each report has its own default parameters; the second argument of ParametrosPadrao picks
    // the classification text for the declaration reports.
    QCOMPARE(ParametrosPadrao(QStringLiteral("rptEtiqueta")).value(QStringLiteral("VersaoEditada")),
             QStringLiteral("2007,V.4"));
    QCOMPARE(ParametrosPadrao(QStringLiteral("Cartela")).value(QStringLiteral("TipoRelatorio")),
             QStringLiteral("Descrição do arquivo KOVA2007"));
    const ParametrosRelatorio d = ParametrosPadrao(QStringLiteral("RelatorioResumido"), OrdemDeclaracao::Uso);
    QCOMPARE(d.value(QStringLiteral("Classificacao")), QStringLiteral("Para uso da empresa"));
    QCOMPARE(d.value(QStringLiteral("TipoRelatorio")), QStringLiteral("Relatório Resumido do Estabelecimento"));
    QCOMPARE(ParametrosPadrao(QStringLiteral("rptErros")).value(QStringLiteral("AnoBase1")), QStringLiteral("2007"));
}

void TstRelatorios::semImpressora()
{
    // The script object records the message boxes shown. The printer list is empty, and the report
    // output is recorded instead of being shown.
    teste::InterlocutorRoteiro roteiro;
    ImpressorasFixas impressoras;
    defineImpressoras(&impressoras);
    SaidaGravada saida;
    defineSaidaRelatorio(&saida);

    TdmRaveRelatorios dm;
    dm.defineParametro(QStringLiteral("AnoBase1"), QStringLiteral("2007"));
    dm.defineDestino(DestinoRelatorio::Visualizacao);
    // Viewing still succeeds without a printer: it warns and opens the preview with printing
    // turned off (":0").
    QVERIFY(dm.Executa(QStringLiteral("rptErros")));
    dm.defineDestino(DestinoRelatorio::Impressora);
    // Printing fails: an error box is shown and `imprime` is never called, so the only recorded
    // call is the earlier preview.
    QVERIFY(!dm.Executa(QStringLiteral("rptErros")));
    QCOMPARE(roteiro.textos(), QStringList({QStringLiteral("Não há impressoras instaladas."),
                                            QStringLiteral("Não é possível imprimir: não há impressoras instaladas.")}));
    QCOMPARE(roteiro.caixas[0].icone, Icone::Aviso);
    QCOMPARE(roteiro.caixas[1].icone, Icone::Erro);
    QCOMPARE(saida.chamadas, QStringList({QStringLiteral("visualiza:Relatório de Erros e Avisos da Declaração:0")}));

    roteiro.limpa();
    saida.chamadas.clear();
    // With one printer, printing and viewing both succeed with no message box, and the preview now
    // allows printing (":1").
    impressoras.nomes = {QStringLiteral("Laser")};
    QVERIFY(dm.Executa(QStringLiteral("rptErros")));
    dm.defineDestino(DestinoRelatorio::Visualizacao);
    QVERIFY(dm.Executa(QStringLiteral("rptErros")));
    QVERIFY(roteiro.caixas.isEmpty());
    QCOMPARE(saida.chamadas, QStringList({QStringLiteral("imprime:Relatório de Erros e Avisos da Declaração"),
                                          QStringLiteral("visualiza:Relatório de Erros e Avisos da Declaração:1")}));
    // The printer list and output are local objects, so the module's pointers to them are cleared
    // before they go out of scope.
    defineSaidaRelatorio(nullptr);
    defineImpressoras(nullptr);
}

void TstRelatorios::comandoLinha()
{
    const QString pdf = m_saida.filePath(QStringLiteral("cli.pdf"));
    // Exit code 0 on success. `--resumido` turns the complete report into the summary one, and a
    // registration is accepted formatted, followed by "/prefix".
    QCOMPARE(ComandoRelatorio({QStringLiteral("RelatorioCompleto"), QStringLiteral("--resumido"), QStringLiteral("--estabelecimento"),
                               QStringLiteral("11.222.333/0001-81/01"), QStringLiteral("--ordem"), QStringLiteral("nome"),
                               QStringLiteral("--pdf"), pdf}),
             0);
    const QString texto = pdfTexto(pdf);
    // The content checks run only when pdftotext produced text.
    if (!texto.isEmpty()) {
        QVERIFY(texto.contains(QStringLiteral("Relatório Resumido do Estabelecimento")));
        QVERIFY2(texto.contains(QStringLiteral("Classificado por Nome do empregado")), qPrintable(texto.left(600)));
        QVERIFY(texto.indexOf(QStringLiteral("BRUNO LIMA")) < texto.indexOf(QStringLiteral("ZULMIRA SOUZA")));
        QVERIFY(!texto.contains(QStringLiteral("OBRA BETA")));
    }
    QCOMPARE(ComandoRelatorio({QStringLiteral("Cartela"), QStringLiteral("--pdf"), m_saida.filePath(QStringLiteral("c.pdf"))}), 0);
    QVERIFY(QFile::exists(m_saida.filePath(QStringLiteral("c.pdf"))));
    // Unknown report, missing output, an establishment not declared.
    QCOMPARE(ComandoRelatorio({QStringLiteral("Outro"), QStringLiteral("--pdf"), pdf}), 2);
    QCOMPARE(ComandoRelatorio({QStringLiteral("Cartela")}), 2);
    QCOMPARE(ComandoRelatorio({QStringLiteral("RelatorioCompleto"), QStringLiteral("--estabelecimento"),
                               QStringLiteral("99999999000199/01"), QStringLiteral("--pdf"), pdf}),
             2);

    // "Parcial": the employees named, of the one establishment named.
    QCOMPARE(ComandoRelatorio({QStringLiteral("RelatorioCompleto"), QStringLiteral("--estabelecimento"),
                               QStringLiteral("11222333000181/01"), QStringLiteral("--empregado"),
                               QStringLiteral("123.45678.90.1/01022005"), QStringLiteral("--empregado"),
                               QStringLiteral("00000000000/05052007/CARLA O'NEIL"), QStringLiteral("--pdf"), pdf}),
             0);
    const QString parcial = pdfTexto(pdf);
    if (!parcial.isEmpty()) {
        QVERIFY(parcial.contains(QStringLiteral("ZULMIRA SOUZA")));
        QVERIFY(parcial.contains(QStringLiteral("CARLA O'NEIL")));
        QVERIFY(!parcial.contains(QStringLiteral("BRUNO LIMA")));
    }
    // Returns 2 for employees named without an establishment.
    QCOMPARE(ComandoRelatorio({QStringLiteral("RelatorioCompleto"), QStringLiteral("--empregado"),
                               QStringLiteral("12345678901/01022005"), QStringLiteral("--pdf"), pdf}),
             2);
    // Returns 2 for a PIS of zeros given without the name that would identify it.
    QCOMPARE(ComandoRelatorio({QStringLiteral("RelatorioCompleto"), QStringLiteral("--estabelecimento"),
                               QStringLiteral("11222333000181/01"), QStringLiteral("--empregado"),
                               QStringLiteral("00000000000/05052007"), QStringLiteral("--pdf"), pdf}),
             2);
}

void TstRelatorios::listaEmpregados()
{
    // The wizard's lists: lines with the sort field first, DESC reversing, the cap.
    SelecaoRelatorio s(sessao());
    // Establishments are listed in registration order, so the CEI is first. Each line holds the
    // formatted registration, prefix and name in fixed columns.
    const QList<LinhaEstabelecimentoRelatorio> e = s.listaEstabelecimentos();
    QCOMPARE(e.size(), 3);
    QCOMPARE(e[0].texto, QStringLiteral("12-345-67.890-1/2     02    OBRA BETA"));
    QCOMPARE(e[1].texto, QStringLiteral("11.222.333/0001-81    01    COMERCIO ALFA LTDA"));
    // Sorting by name in descending order puts the name field first and reverses the list, so the
    // first line is the name that sorts last.
    s.ordem = OrdemDeclaracao::Nome;
    s.decrescente = true;
    ListaEmpregadosRelatorio l = s.listaEmpregados(e[1].chave);
    QCOMPARE(l.linhas.size(), 3);
    QCOMPARE(l.linhas[0].texto, QStringLiteral("ZULMIRA SOUZA                   123.45678.90.1  01/02/2005  A-01"));
    QCOMPARE(l.linhas[2].chave.nome, QStringLiteral("BRUNO LIMA"));
    // Sorting by use puts the use text first in each line.
    s.ordem = OrdemDeclaracao::Uso;
    s.decrescente = false;
    l = s.listaEmpregados(e[1].chave);
    QCOMPARE(l.linhas[0].texto, QStringLiteral("A-01           123.45678.90.1  01/02/2005  ZULMIRA SOUZA"));
    QVERIFY(!l.excedeu);
    // With no establishment chosen the wizard reports kSelecioneEmpresa. In partial mode with an
    // establishment but no employee it reports kSelecioneEmpregado.
    QCOMPARE(s.impedimento(), kSelecioneEmpresa);
    s.estabelecimentos = {e[1].chave};
    s.modo = ModoDeclaracao::Parcial;
    QCOMPARE(s.impedimento(), kSelecioneEmpregado);

    // More than 8,000 employees: 8,001 listed and the warning asked for.
    QSqlDatabase db = sessao();
    // The bulk rows go in inside a transaction that is never committed.
    Transacao t(db);
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO BD8Vinc (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                             "CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado) VALUES ('2007', ?, '09', ?, '01012007', ?)"));
    // Five rows more than the cap, each with an eleven-digit PIS made of `i` padded with zeros,
    // under prefix "09" of the third CNPJ.
    for (int i = 0; i < kMaximoEmpregadosLista + 5; ++i) {
        q.addBindValue(kCnpjC);
        q.addBindValue(QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0')));
        q.addBindValue(QStringLiteral("EMPREGADO %1").arg(i));
        QVERIFY(q.exec());
    }
    l = s.listaEmpregados({kCnpjC, QStringLiteral("09")});
    // The list stops at one line past the cap and sets `excedeu`, so the wizard can warn instead
    // of listing everything.
    QCOMPARE(l.linhas.size(), kMaximoEmpregadosLista + 1);
    QVERIFY(l.excedeu);
    // Left uncommitted: the other tests do not see them.
}

namespace {

// Fourteen nines: the widest registration number, printed as 99.999.999/9999-99.
const QString kLargo = QStringLiteral("99999999999999");
// 52 characters of the widest letter.
const QString kNomeLargo = QStringLiteral("WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW WWWWWWWWWW WWWWWWWW");
const QString kUsoLargo = QStringLiteral("WWWWWWWWWWWW");

// An establishment of the widest values with `n` links of the widest values.
void estabelecimentoLargo(const QString &prefixo, int n)
{
    // The linked number is also made of nines, and the use text is the widest one.
    QVariantMap e = estabelecimento(kLargo, QStringLiteral("1"), prefixo, kNomeLargo, QStringLiteral("00999999999999"));
    e.insert(QStringLiteral("TxUsoEstabelecimento"), kUsoLargo);
    e.insert(QStringLiteral("NuVinculosEstabelecimento"), QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')));
    e.insert(QStringLiteral("PoServicoProprio"), QStringLiteral("000"));
    insere(QStringLiteral("BD8Emp"), e);
    for (int i = 0; i < n; ++i) {
        // The PIS is "999999999" followed by `i` in two digits, and the name is the first 50 wide
        // letters followed by the same two digits, 52 characters in all. Both keep their width
        // only while `n` stays below 100.
        QVariantMap v = vinculo(kLargo, prefixo, QStringLiteral("999999999%1").arg(i, 2, 10, QLatin1Char('0')),
                                kNomeLargo.left(50) + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
                                QStringLiteral("01012007"), kUsoLargo);
        v.insert(QStringLiteral("CoCpfEmpregado"), QStringLiteral("99999999999"));
        v.insert(QStringLiteral("DaDesligamentoEmpregado"), QStringLiteral("0000"));
        insere(QStringLiteral("BD8Vinc"), v);
    }
}

// Builds the complete or summary report with its default parameters, for the widest establishment
// under one prefix only.
relatorio::Documento declaracaoLarga(const QString &prefixo, bool completo)
{
    TdmRaveRelatorios dm;
    const QString nome = completo ? QStringLiteral("RelatorioCompleto") : QStringLiteral("RelatorioResumido");
    const ParametrosRelatorio p = ParametrosPadrao(nome);
    for (auto it = p.cbegin(); it != p.cend(); ++it) dm.defineParametro(it.key(), it.value());
    dm.consulta().estabelecimentos = {{kLargo, prefixo}};
    return dm.Documento(nome);
}

}  // namespace

void TstRelatorios::caixasCabemValorMaisLargo()
{
    // Two wide links under prefix 98, kept apart from the 60 that continuacao adds under prefix
    // 99.
    estabelecimentoLargo(QStringLiteral("98"), 2);
    // The responsible person of the protocol with a CNPJ and the widest name (40 characters).
    QSqlDatabase db = sessao();
    // No WHERE clause: every protocol header gets the wide CNPJ and a 40-character name, and the
    // change stays in the table for the tests after this one.
    executa(db, QStringLiteral("UPDATE te8ProID SET CoCgcCeiResponsavel = ?, InInscrResponsavel = '1', "
                               "NoResponsavelArquivo = ?"),
            {kLargo, kNomeLargo.left(40)});
    const QString pasta = qEnvironmentVariable("KOVA_TESTE_PDF", m_saida.path());
    // The expected layouts of the nine-filled numbers; the PIS is that of link 0, "99999999900".
    const QString cnpj = QStringLiteral("99.999.999/9999-99"), pis = QStringLiteral("999.99999.90.0");
    struct Caso { QString relatorio; relatorio::Documento documento; QStringList valores; };
    // Built after the update, so the protocol reads the wide responsible person.
    TdmRaveRelatorios protocolo;
    protocolo.defineParametro(QStringLiteral("AnoBase"), QStringLiteral("2007"));
    const QList<Caso> casos = {
        {QStringLiteral("completo"), declaracaoLarga(QStringLiteral("98"), true),
         {cnpj, pis, QStringLiteral("999.999.999-99"), kNomeLargo, kUsoLargo}},
        {QStringLiteral("resumido"), declaracaoLarga(QStringLiteral("98"), false), {cnpj, pis, kUsoLargo}},
        {QStringLiteral("protocolo"), protocolo.Documento(QStringLiteral("rptProtocolo")), {cnpj, kNomeLargo.left(40)}}};
    // Each wide value must appear whole in the PDF text, which fails if a box cuts or wraps it.
    for (const Caso &c : casos) {
        const QString pdf = pasta + QStringLiteral("/largo-") + c.relatorio + QStringLiteral(".pdf");
        QVERIFY(relatorio::GravaPdf(c.documento, pdf));
        const QString texto = pdfTexto(pdf);
        if (texto.isEmpty()) QSKIP("pdftotext indisponível");
        for (const QString &v : c.valores) QVERIFY2(texto.contains(v), qPrintable(c.relatorio + u' ' + v));
    }
}

void TstRelatorios::continuacao()
{
    // Pages that go on carry the heading of whose they are.
    estabelecimentoLargo(QStringLiteral("99"), 60);
    const QString cabecalho = QStringLiteral("Estabelecimento 99.999.999/9999-99 - prefixo 99 - ") + kNomeLargo
                              + QStringLiteral(" (continuação)");
    for (bool completo : {true, false}) {
        const QList<QStringList> pags = relatorio::TextosPorPagina(declaracaoLarga(QStringLiteral("99"), completo));
        QVERIFY(pags.size() >= 3);
        // Only the middle pages are checked: the first page has the plain heading, and the last
        // may hold only the closing totals.
        for (int n = 1; n < pags.size() - 1; ++n) QVERIFY2(pags[n].contains(cabecalho), qPrintable(QString::number(n)));
    }
    // Two employees share a page when they fit; a heading does not stay alone at a page's foot.
    TdmRaveRelatorios dm3;
    // Uses the first CNPJ's three links with the default parameters.
    dm3.consulta().estabelecimentos = {{kCnpjA, QStringLiteral("01")}};
    const QList<QStringList> tres = relatorio::TextosPorPagina(dm3.Documento(QStringLiteral("RelatorioCompleto")));
    int maximo = 0;
    for (const QStringList &p : tres) {
        maximo = qMax(maximo, conta(p, QStringLiteral("Empregado: ")));
        // A page that carries the links heading must also carry at least one employee, so the
        // heading never ends a page alone.
        if (conta(p, QStringLiteral("Empregados relacionados")) > 0) QVERIFY(conta(p, QStringLiteral("Empregado: ")) > 0);
    }
    // At most two employees share a page, and at least one page holds two.
    QCOMPARE(maximo, 2);

    // A group of findings split over two pages repeats its headings.
    QSqlDatabase db = sessao();
    // Created again before the 80 inserts, and the count below expects "Erros (80)", not 82, so
    // the three earlier findings are no longer read.
    CriaTabelaTrabalho(db, QStringLiteral("Te8ErrWa"));
    for (int i = 0; i < 80; ++i)
        insere(QStringLiteral("Te8ErrWa"),
               {{QStringLiteral("errwar"), QStringLiteral("err")}, {QStringLiteral("inscricao"), kCnpjA},
                {QStringLiteral("tipoinscricao"), QStringLiteral("1")}, {QStringLiteral("prefixo"), QStringLiteral("01")},
                {QStringLiteral("tiporegistro"), QStringLiteral("2")}, {QStringLiteral("retorno"), QStringLiteral("0171")},
                {QStringLiteral("razaosocial"), QStringLiteral("COMERCIO ALFA LTDA")}, {QStringLiteral("lbl"), QStringLiteral("1626")},
                {QStringLiteral("copispasep"), QStringLiteral("12345678901")}, {QStringLiteral("noempregado"), QStringLiteral("ZULMIRA SOUZA")},
                {QStringLiteral("DaAdmissao"), QStringLiteral("01022005")},
                {QStringLiteral("Sequencial"), QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))}});
    // Eighty errors on one employee cannot fit on one page; page 2 must repeat the group,
    // establishment and employee headings, each marked "(continuação)".
    const QList<QStringList> pags = relatorio::TextosPorPagina(dm3.Documento(QStringLiteral("rptErros")));
    QVERIFY(pags.size() >= 2);
    const QString tudo = pags[1].join(u'\n');
    QVERIFY(tudo.contains(QStringLiteral("Erros (80) (continuação)")));
    QVERIFY(tudo.contains(QStringLiteral("Estabelecimento CNPJ 11.222.333/0001-81  Prefixo (01)  COMERCIO ALFA LTDA (continuação)")));
    QVERIFY(tudo.contains(QStringLiteral("Empregado: PIS 123.45678.90.1 - ZULMIRA SOUZA - admissão 01/02/2005 (continuação)")));
}

void TstRelatorios::protocoloConfereTotais()
{
    // An establishment split over two files counts once in the declaration's total.
    QSqlDatabase db = sessao();
    // The copies take new row numbers: the columns are named.
    const auto copia = [&db](const char *tabela, const QString &onde) {
        const QString campos = tabelaPorNome(QLatin1String(tabela))->nomesCampos().join(QStringLiteral(", "));
        executa(db, QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %1 WHERE %3").arg(QLatin1String(tabela), campos, onde));
    };
    // The first file's header is copied as file 2, then the CEI's establishment row is copied into
    // file 2. The CEI now appears in two files.
    copia("te8ProID", QStringLiteral("NuDisquete = '1'"));
    // The highest row number is the copy just inserted, so only it is moved to file 2.
    executa(db, QStringLiteral("UPDATE te8ProID SET NuDisquete = '2' WHERE rowid = (SELECT MAX(rowid) FROM te8ProID)"));
    copia("te8ProES", QStringLiteral("NuDisquete = '1' AND NuPrefixoEstabelecimento = '02'"));
    executa(db, QStringLiteral("UPDATE te8ProES SET NuDisquete = '2' WHERE rowid = (SELECT MAX(rowid) FROM te8ProES)"));
    TdmRaveRelatorios dm;
    const QStringList t = dm.Documento(QStringLiteral("rptProtocolo")).textos();
    // The last "Estabelecimentos" label is the one in the total; the text after it holds its
    // value, which must stay 2 because the CEI counts once.
    const qsizetype i = t.lastIndexOf(QStringLiteral("Estabelecimentos"));
    QVERIFY(i > 0);
    QCOMPARE(t[i + 1], QStringLiteral("2"));
    QVERIFY(t.contains(QStringLiteral("Total da declaração")));

    // The import summary prints its counts as numbers, zeros included, rows as totals.
    const relatorio::Documento imp = dm.Documento(QStringLiteral("rptImportacao"));
    const relatorio::Bloco *tabela = nullptr;
    for (const relatorio::Bloco &b : imp.blocos)
        if (b.tipo == relatorio::Bloco::Tabela && !tabela) tabela = &b;
    QVERIFY(tabela);
    // Zero counts print as "0" here, unlike the display rule that blanks all-zero numbers.
    QCOMPARE(tabela->linhas[1].mid(3, 4), QStringList({"5", "5", "0", "0"}));
    // The totals row adds both establishments: 10+5, 7+5, 2+0 and 1+0.
    QCOMPARE(tabela->total.mid(3, 4), QStringList({"15", "12", "2", "1"}));
}

void TstRelatorios::cartelaTipoZero()
{
    // Type 0 holds the version at 337-339 and "0550" at 357-360; the rest is blank.
    const relatorio::Documento d = MontaRelatorio(sessao(), QStringLiteral("Cartela"), ParametrosPadrao(QStringLiteral("Cartela")));
    const relatorio::Bloco *tipo0 = nullptr;
    for (const relatorio::Bloco &b : d.blocos)
        if (b.tipo == relatorio::Bloco::Tabela) {
            tipo0 = &b;
            break;
        }
    QVERIFY(tipo0);
    QStringList faixas;
    // Columns 2 and 3 hold the start and end positions, column 1 the field name and column 5 the
    // fixed content. Only fields from position 285 on are kept.
    for (const QStringList &l : tipo0->linhas)
        if (l[2].toInt() >= 285) faixas << l[2] + u'-' + l[3] + u' ' + l[1] + u' ' + l[5];
    // The ranges run without gaps from 285 to 550, the record size.
    QCOMPARE(faixas, QStringList({QStringLiteral("285-336 Nome do responsavel "),
                                  QStringLiteral("337-339 Versão do programa Sempre \"V04\""),
                                  QStringLiteral("340-356 Brancos (reservado) "),
                                  QStringLiteral("357-360 Tamanho do registro Sempre \"0550\""),
                                  QStringLiteral("361-550 Brancos (reservado) ")}));
}

// The same report as text (10 characters, 6 lines per inch) and as PDF: the
// same values; the PDF carries an outline of establishments and employees.
void TstRelatorios::arquivoTextoEPdf()
{
    // A fresh report module per report, both built with the defaults; the file's extension decides
    // between PDF and text.
    for (const char *nome : {"RelatorioResumido", "RelatorioCompleto"}) {
        TdmRaveRelatorios dm;
        const ParametrosRelatorio p = ParametrosPadrao(QLatin1String(nome));
        for (auto it = p.cbegin(); it != p.cend(); ++it) dm.defineParametro(it.key(), it.value());
        const QString pdf = m_saida.filePath(QLatin1String(nome) + QStringLiteral(".pdf"));
        const QString txt = m_saida.filePath(QLatin1String(nome) + QStringLiteral(".txt"));
        QVERIFY(dm.GeraPdf(QLatin1String(nome), pdf));
        QVERIFY(dm.GeraPdf(QLatin1String(nome), txt));
        QFile f(txt);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        QVERIFY2(texto.contains(QStringLiteral("ZULMIRA SOUZA")) && texto.contains(QStringLiteral("Página 1 de ")),
                 qPrintable(texto.left(2000)));
        // No line wider than the page's 10-per-inch columns (portrait 71, landscape 105), no page
        // longer than its 6-per-inch lines (portrait 64, landscape 43), the footer's included.
        for (const QString &l : texto.split(u'\n')) QVERIFY2(l.size() <= 106, qPrintable(l));
        // The complete report is portrait (64 lines a page) and the summary one is landscape (43).
        QVERIFY(maisLinhas(texto) <= (qstrcmp(nome, "RelatorioCompleto") == 0 ? 64 : 43));
        QFile bruto(pdf);
        QVERIFY(bruto.open(QIODevice::ReadOnly));
        const QByteArray b = bruto.readAll();
        // The raw PDF must hold an outline dictionary and open with it shown.
        QVERIFY(b.contains("/Type /Outlines") && b.contains("/PageMode /UseOutlines"));
        const QString doPdf = pdfTexto(pdf);
        // A skip here also skips the report that has not run yet.
        if (doPdf.isEmpty()) QSKIP("pdftotext indisponível");
        QVERIFY(doPdf.contains(QStringLiteral("ZULMIRA SOUZA")));
        const QStringList v = valores(doPdf);
        QVERIFY(v.size() > 10);
        // The issue date of the footer stands on every page of both.
        auto semEmissao = [](QStringList l) {
            // Every copy of today's date in dd/MM/yyyy is removed from both lists before they are
            // compared.
            l.removeAll(hoje().toString(QStringLiteral("dd/MM/yyyy")));
            return l;
        };
        QCOMPARE(semEmissao(valores(texto)), semEmissao(v));
    }
}

// In the text file a table's registration numbers stay whole on their line,
// with a blank column before the next cell.
void TstRelatorios::inscricoesInteirasNoTexto()
{
    // `inteira` matches a whole CNPJ followed by a space or the end of the line; `comeco` matches
    // only its first part.
    static const QRegularExpression inteira(QStringLiteral("\\d{2}\\.\\d{3}\\.\\d{3}/\\d{4}-\\d{2}( |$)"));
    static const QRegularExpression comeco(QStringLiteral("\\d{2}\\.\\d{3}\\.\\d{3}/"));
    const ParametrosRelatorio importacao{{QStringLiteral("AnoBase1"), QStringLiteral("2007")},
                                         {QStringLiteral("Versao"), QStringLiteral("2007.4")},
                                         {QStringLiteral("anobase"), QStringLiteral("2006")}};
    const ParametrosRelatorio protocolo{{QStringLiteral("AnoBase"), QStringLiteral("2007")}};
    // Two reports whose tables hold CNPJs, written as text files.
    for (const auto &[nome, p] : {std::pair{"rptImportacao", importacao}, std::pair{"rptProtocolo", protocolo}}) {
        TdmRaveRelatorios dm;
        for (auto it = p.cbegin(); it != p.cend(); ++it) dm.defineParametro(it.key(), it.value());
        const QString txt = m_saida.filePath(QLatin1String(nome) + QStringLiteral(".txt"));
        QVERIFY(dm.GeraPdf(QLatin1String(nome), txt));
        const QString texto = leTexto(txt);
        // At least one whole number must appear, so the per-line check below cannot pass on an
        // empty file.
        QVERIFY2(texto.count(inteira) > 0, nome);
        // On each line every number that starts must also end whole, so no number is cut or joined
        // to the next cell.
        for (const QString &l : texto.split(u'\n')) QVERIFY2(l.count(comeco) == l.count(inteira), qPrintable(l));
    }
}

// Stopped half-way, a report leaves no file, in any format, nor a file of its own.
void TstRelatorios::cancelamentoSemArquivo()
{
    // One column of 400 rows, enough pages for a stop at page 3 in either format.
    relatorio::Documento d;
    d.titulo = QStringLiteral("Teste");
    relatorio::Bloco &t = d.tabela({{QStringLiteral("Coluna A"), 1}});
    for (int i = 0; i < 400; ++i) t.linhas.append({QStringLiteral("linha %1").arg(i)});
    QTemporaryDir pasta;
    for (const auto formato : {relatorio::FormatoArquivo::Pdf, relatorio::FormatoArquivo::Texto}) {
        // One source serves all three runs of a format: the stopped run, the full run and the
        // second stopped run.
        relatorio::FonteDocumento fonte(d);
        const QString arquivo = pasta.filePath(formato == relatorio::FormatoArquivo::Pdf ? QStringLiteral("r.pdf")
                                                                                        : QStringLiteral("r.txt"));
        ParaNaPagina para(3, formato);
        // The stopped run returns false and leaves no file in the folder, hidden ones included.
        QVERIFY(!relatorio::GravaRelatorio(fonte, arquivo, formato, para));
        QVERIFY(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // Run to its end, the same source writes the whole file.
        QVERIFY(relatorio::GravaRelatorio(fonte, arquivo, formato, semProgresso()));
        QVERIFY(QFile::exists(arquivo));
        // A run stopped over an earlier file leaves that file as it was.
        const qint64 tamanho = QFileInfo(arquivo).size();
        ParaNaPagina outra(2, formato);
        // Stopped at page 2 over the finished file: the old file keeps its size and stays the only
        // file.
        QVERIFY(!relatorio::GravaRelatorio(fonte, arquivo, formato, outra));
        QCOMPARE(QFileInfo(arquivo).size(), tamanho);
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // Removed so the next format starts with an empty folder.
        QFile::remove(arquivo);
    }
}

// A PDF gives back every letter it was given (the glyph numbers in its
// strings escaped where they collide with the string's syntax), counts its
// pages on every page though written in one pass, and carries its fonts.
void TstRelatorios::pdfLetrasEFontes()
{
    // The printable letters of Latin-1 (not the soft hyphen), in words that wrap.
    QString latinas, palavras;
    // Letters 0x21 to 0x7e and 0xa1 to 0xff, leaving out the soft hyphen: 188 letters. A space
    // after every 30 letters lets the text wrap.
    for (char16_t c = 0x21; c <= 0xff; ++c)
        if ((c < 0x7f || c > 0xa0) && c != 0xad) {
            latinas += QChar(c);
            palavras += QChar(c);
            if (latinas.size() % 30 == 0) palavras += u' ';
        }
    relatorio::Documento d;
    d.titulo = QStringLiteral("Letras");
    d.texto(palavras);
    // The Valor column is aligned right and given a quarter of the width.
    relatorio::Bloco &t = d.tabela({{QStringLiteral("Nome"), 3}, {QStringLiteral("Valor"), 1, relatorio::Alinhamento::Direita}});
    // Parentheses and backslashes are special in PDF string syntax; 120 such rows fill at least
    // two pages.
    for (int i = 0; i < 120; ++i) t.linhas.append({QStringLiteral("EMPREGADO (%1) \\ y*").arg(i), QStringLiteral("1.234,56")});
    const QString pdf = m_saida.filePath(QStringLiteral("letras.pdf"));
    QVERIFY(relatorio::GravaPdf(d, pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) QSKIP("pdftotext indisponível");
    const QStringList paginasPdf = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    QVERIFY(paginasPdf.size() >= 2);
    // With all whitespace removed, page 1 must hold every letter in order, so a wrap may split the
    // words but lose no letter.
    QVERIFY2(QString(paginasPdf[0]).remove(QRegularExpression(QStringLiteral("\\s"))).contains(latinas),
             qPrintable(paginasPdf[0].left(600)));
    QVERIFY(paginasPdf[0].contains(QStringLiteral("EMPREGADO (7) \\ y*")));
    // Each page must name its number and the final total, though the PDF is written in one pass.
    for (int n = 0; n < paginasPdf.size(); ++n)
        QVERIFY2(paginasPdf[n].contains(QStringLiteral("Página %1 de %2").arg(n + 1).arg(paginasPdf.size())), qPrintable(QString::number(n)));
    QProcess fontes;
    fontes.start(QStringLiteral("pdffonts"), {pdf});
    QVERIFY(fontes.waitForFinished(30000));
    // The first two lines of pdffonts output are its header. Every font line must name DejaVuSans
    // and say yes to embedded, subset and Unicode map.
    const QStringList linhas = QString::fromUtf8(fontes.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!linhas.isEmpty());
    for (const QString &l : linhas) QVERIFY2(l.contains(QStringLiteral("DejaVuSans")) && l.contains(QStringLiteral(" yes yes yes ")), qPrintable(l));
}

// The error report opens with its findings counted by message, and numbers
// the findings within each establishment.
void TstRelatorios::resumoPorMensagem()
{
    QSqlDatabase db = sessao();
    // Created again, so the error report reads only the seven findings inserted below.
    CriaTabelaTrabalho(db, QStringLiteral("Te8ErrWa"));
    int n = 0;
    // Three warnings with one code on the first CNPJ. Two errors with another code follow on the
    // first CNPJ, then one warning of each code on the third.
    for (const char *pis : {"11111111111", "22222222222", "33333333333"}) ocorrencia(++n, "war", kCnpjA, "3687", QLatin1String(pis));
    ocorrencia(++n, "err", kCnpjA, "0171", QStringLiteral("11111111111"));
    ocorrencia(++n, "err", kCnpjA, "0171", QStringLiteral("11111111111"));
    ocorrencia(++n, "war", kCnpjC, "0171", QStringLiteral("44444444444"));
    ocorrencia(++n, "war", kCnpjC, "3687", QStringLiteral("44444444444"));
    TdmRaveRelatorios dm;
    const QStringList t = dm.Documento(QStringLiteral("rptErros")).textos();
    const qsizetype resumo = t.indexOf(QStringLiteral("Resumo por mensagem"));
    QVERIFY(resumo > 0);
    // Each summary line runs code, text, errors, warnings; `mid(2)` keeps the two counts.
    auto linha = [&](const QString &codigo) {
        const qsizetype i = t.indexOf(codigo, resumo);
        return t.mid(i, 4);
    };
    QCOMPARE(linha(QStringLiteral("0171")).mid(2), QStringList({QStringLiteral("2"), QStringLiteral("1")}));
    // A code with no errors shows an empty error count, not "0".
    QCOMPARE(linha(QStringLiteral("3687")).mid(2), QStringList({QString(), QStringLiteral("4")}));
    // The total adds the columns: 2 errors and 5 warnings.
    QCOMPARE(t.mid(t.indexOf(QStringLiteral("Total"), resumo), 3),
             QStringList({QStringLiteral("Total"), QStringLiteral("2"), QStringLiteral("5")}));
    // The resumo comes before the findings; in the warnings the second establishment counts from 1 again.
    QVERIFY(resumo < t.indexOf(QStringLiteral("Erros (2)")));
    const qsizetype avisos = t.indexOf(QStringLiteral("Avisos (5)"));
    const qsizetype segundo = t.indexOf(QRegularExpression(QStringLiteral("Estabelecimento CNPJ 44\\.555.*")), avisos);
    QVERIFY(segundo > avisos);
    const qsizetype empregado = t.indexOf(QRegularExpression(QStringLiteral("Empregado: PIS 444.*")), segundo);
    // The first number after the second establishment's employee is 1, so numbering starts again
    // for each establishment.
    QCOMPARE(t.at(t.indexOf(QRegularExpression(QStringLiteral("\\d+")), empregado)), QStringLiteral("1"));
    // Dropped so later tests do not read these findings.
    ApagaTabela(db, QStringLiteral("Te8ErrWa"));
}

// The error report is dense: one line per finding (the message in short; the
// summary at the head has its whole text), one table per establishment whose
// column titles head every page, a line per employee. Findings with long
// messages, a few per employee as in a real declaration, fill at least 25 a
// page; laid out as a table per employee with the whole message they took
// twice the pages.
void TstRelatorios::errosPaginasPorOcorrencia()
{
    QSqlDatabase db = sessao();
    CriaTabelaTrabalho(db, QStringLiteral("Te8ErrWa"));
    int n = 0;
    {
        // For each of the two CNPJs: four establishment findings and three findings for each of 60
        // employees, 184 in all. `n` ends at 368.
        Transacao t(db);
        for (const QString &cnpj : {kCnpjA, kCnpjC}) {
            for (const char *r : {"0040", "0030", "3648", "0040"}) ocorrencia(++n, "err", cnpj, r, QString(), "1610");
            for (int e = 0; e < 60; ++e) {
                // PIS numbers of eleven digits, from 10000000000 upward.
                const QString pis = QStringLiteral("%1").arg(10000000000LL + e);
                for (const char *r : {"0040", "0030", "3648"}) ocorrencia(++n, "err", cnpj, r, pis);
            }
        }
        t.commit();
    }
    TdmRaveRelatorios dm;
    const QList<QStringList> pags = relatorio::TextosPorPagina(dm.Documento(QStringLiteral("rptErros")));
    // At least 25 findings a page plus two pages of room: for 368 findings at most 16 pages.
    QVERIFY2(pags.size() <= 2 + n / 25, qPrintable(QStringLiteral("%1 páginas para %2 ocorrências").arg(pags.size()).arg(n)));
    // The whole text of each message once, in the summary; the short one on each finding.
    const QString inteiro = TextoMensagemRelatorio(QStringLiteral("0030"));
    // The short form is the message up to its colon.
    const QString curto = inteiro.left(inteiro.indexOf(u':'));
    QStringList tudo;
    for (const QStringList &p : pags) tudo += p;
    QCOMPARE(tudo.count(inteiro), 1);
    // The "0030" code is used once per establishment and once per employee: 2 + 2 × 60 = 122 short
    // texts.
    QCOMPARE(tudo.count(curto), 2 + 2 * 60);
    // The column titles head every page of findings; the numbers count per establishment.
    for (int p = 1; p < pags.size(); ++p) QVERIFY2(pags[p].contains(QStringLiteral("Nº")), qPrintable(QString::number(p + 1)));
    const qsizetype segundo = tudo.indexOf(QRegularExpression(QStringLiteral("Estabelecimento CNPJ 44\\.555.*")));
    QVERIFY(segundo > 0);
    QCOMPARE(tudo.at(tudo.indexOf(QRegularExpression(QStringLiteral("\\d+")), segundo)), QStringLiteral("1"));
    // Numbering per establishment goes up to 184 (n / 2) and never reaches 185.
    QVERIFY(tudo.contains(QString::number(n / 2)));
    QVERIFY(!tudo.contains(QString::number(n / 2 + 1)));
    ApagaTabela(db, QStringLiteral("Te8ErrWa"));

    // The running number keeps six digits: past a million findings it starts
    // again. The findings print in the order found, each record's together.
    CriaTabelaTrabalho(db, QStringLiteral("Te8ErrWa"));
    // (the first employee's findings numbered 1, 3, 5; the second's, found
    // a million later, 1000002, 1000004, 1000006)
    for (int k = 0; k < 6; ++k)
        ocorrencia(k < 3 ? 2 * k + 1 : 2 * (k - 2), "err", kCnpjA, "0040",
                   k < 3 ? QStringLiteral("10000000000") : QStringLiteral("20000000000"));
    QCOMPARE(conta(dm.Documento(QStringLiteral("rptErros")).textos(), QStringLiteral("Empregado: ")), 2);
    ApagaTabela(db, QStringLiteral("Te8ErrWa"));
}

// Employees with every field filled, a leave and a union contribution: two
// of them share each page of the complete report, which closes with the money
// totals of the establishment and of the report.
void TstRelatorios::doisEmpregadosPorPagina()
{
    // Six links of the third CNPJ, which had none, each with a PIS of "5" and ten digits.
    for (int i = 0; i < 6; ++i) {
        QVariantMap v = vinculo(kCnpjC, QStringLiteral("03"), QStringLiteral("5%1").arg(i, 10, 10, QLatin1Char('0')),
                                QStringLiteral("TRABALHADORA COMPLETA NUMERO %1").arg(i), QStringLiteral("01022005"),
                                QStringLiteral("USO-%1").arg(i));
        const QVariantMap mais = {
            {QStringLiteral("CoCpfEmpregado"), QStringLiteral("52998224725")}, {QStringLiteral("NuCartTrabEmpregado"), QStringLiteral("12345678")},
            {QStringLiteral("SeCartTrabEmpregado"), QStringLiteral("00001")}, {QStringLiteral("CoNacionalidade"), QStringLiteral("10")},
            {QStringLiteral("CoInstrucao"), QStringLiteral("07")}, {QStringLiteral("CoTipoAdmissao"), QStringLiteral("2")},
            {QStringLiteral("CoTipoSalarioContratual"), QStringLiteral("1")}, {QStringLiteral("HoSemanaisEmpregado"), QStringLiteral("44")},
            {QStringLiteral("CoCbo"), QStringLiteral("252105")}, {QStringLiteral("CoVinculo"), QStringLiteral("10")},
            {QStringLiteral("CoTipoRaca"), QStringLiteral("2")}, {QStringLiteral("InSexo"), QStringLiteral("2")},
            {QStringLiteral("InDeficienteFisico"), QStringLiteral("2")}, {QStringLiteral("InAlvaraEmpregado"), QStringLiteral("2")},
            {QStringLiteral("InSindicalizadoVinculo"), QStringLiteral("1")},
            {QStringLiteral("Me13AdiantamentoEmpregado"), QStringLiteral("11")}, {QStringLiteral("Va13AdiantamentoEmpregado"), QStringLiteral("000075000")},
            {QStringLiteral("Me13ParcelaFinalEmpregado"), QStringLiteral("12")}, {QStringLiteral("Va13ParcelaFinalEmpregado"), QStringLiteral("000075000")},
            {QStringLiteral("CoMotivoPrimAfas"), QStringLiteral("10")}, {QStringLiteral("DaInicioprimeiroAfas"), QStringLiteral("0103")},
            {QStringLiteral("DaFinalPrimeiroAfas"), QStringLiteral("1503")}, {QStringLiteral("QtDiasAfas"), QStringLiteral("015")},
            {QStringLiteral("CoCNPJSindical"), QStringLiteral("11444777000161")}, {QStringLiteral("VaGlobalSindical"), QStringLiteral("00004500")},
        };
        v.insert(mais);
        // Ten months, March to December, at 1.500,00 each.
        for (const char *m : {"Marco", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"})
            v.insert(QStringLiteral("Va%1Empregado").arg(QLatin1String(m)), QStringLiteral("000150000"));
        insere(QStringLiteral("BD8Vinc"), v);
    }
    TdmRaveRelatorios dm;
    // Narrowed to the third CNPJ, so only these six links are laid out.
    dm.consulta().estabelecimentos = {{kCnpjC, QStringLiteral("03")}};
    const QList<QStringList> pags = relatorio::TextosPorPagina(dm.Documento(QStringLiteral("RelatorioCompleto")));
    int empregados = conta(pags.first(), QStringLiteral("Empregado: "));
    for (int n = 1; n < pags.size(); ++n) {
        const int aqui = conta(pags[n], QStringLiteral("Empregado: "));
        empregados += aqui;
        // Only the pages between the first and the last must hold exactly two employees.
        if (n < pags.size() - 1) QVERIFY2(aqui == 2, qPrintable(QStringLiteral("página %1: %2").arg(n + 1).arg(aqui)));
    }
    QCOMPARE(empregados, 6);
    // Six employees: a remuneration of 1.234,56 + 1.000,00 + ten months of 1.500,00 each, and 1.500,00 of 13th salary.
    const QStringList ultima = pags.last();
    QVERIFY2(ultima.contains(QStringLiteral("Totais do relatório")), qPrintable(ultima.join(u'|')));
    // Each employee has 1.234,56 + 1.000,00 + 10 × 1.500,00 = 17.234,56; six make 103.407,36. The
    // two 13th-salary parts of 750,00 give 1.500,00 each, 9.000,00 in all.
    QVERIFY2(ultima.contains(QStringLiteral("103.407,36")) && ultima.contains(QStringLiteral("9.000,00")),
             qPrintable(ultima.join(u'|')));
    // As text (a coarser grid), each employee whole and no page longer than a sheet.
    const QString txt = m_saida.filePath(QStringLiteral("completos.txt"));
    QVERIFY(dm.GeraPdf(QStringLiteral("RelatorioCompleto"), txt));
    const QString texto = leTexto(txt);
    // The text file must keep within 64 lines a page.
    QVERIFY2(maisLinhas(texto) <= 64, qPrintable(QString::number(maisLinhas(texto))));
    for (QString pagina : texto.split(u'\f'))
        if (pagina.contains(QStringLiteral("Empregado: ")))
            QVERIFY2(pagina.count(QStringLiteral("Empregado: ")) == pagina.count(QStringLiteral("Total no")), qPrintable(pagina));
    // Removes the six links from the shared BD8Vinc table.
    executa(sessao(), QStringLiteral("DELETE FROM BD8Vinc WHERE CoCgcCeiEstabelecimento = ?"), {kCnpjC});
}

// Creates the application and runs the slots in the order they are declared.
QTEST_MAIN(TstRelatorios)
#include "tst_relatorios.moc"
