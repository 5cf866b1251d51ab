// The whole-declaration check over a stored declaration of 100 establishments
// and 100,000 links of many shapes (some faulty), timed next to a plain
// "SELECT *" of the same rows, with the process's peak memory.
// Usage: bench_consistencia [links] (default 100000).
#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "data/UdmPLKova.h"
#include "output/ugConsistencia.h"
#include "platform/Progresso.h"
#include "rules/Inscricoes.h"
#include "rules/TabelasReferencia.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace kova;

namespace {

long picoMemoriaMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // ru_maxrss is the process's peak resident size, which Linux reports in kilobytes. Dividing by
    // 1024 gives whole megabytes, rounded down. A peak never falls, so a later call covers
    // everything that ran before it.
    return u.ru_maxrss / 1024;
}

// Processor time of the process (user + system), in milliseconds.
qint64 cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Seconds and microseconds of user and system time are summed separately, and only the
    // microsecond sum is divided. For example, 1 s 600000 µs user plus 0 s 500000 µs system gives
    // 1000 + 1100 = 2100 ms, so a microsecond sum above one second is still counted.
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
}

// Pads v with zeros to n decimal digits: z(7, 3) is "007". A value wider than n is not cut, so
// z(12345, 3) is "12345".
QString z(qint64 v, int n) { return QStringLiteral("%1").arg(v, n, 10, QLatin1Char('0')); }

// Inserts a row of `campos` (name, value) into `tabela` through a statement prepared once.
class Insercao {
public:
    // One placeholder is built per column name: {"A", "B"} on table T gives "INSERT INTO T (A,B)
    // VALUES (?,?)". The statement is prepared here once and then reused for every row.
    Insercao(QSqlDatabase db, const QString &tabela, const QStringList &nomes) : m_q(db)
    {
        m_q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(tabela, nomes.join(QLatin1Char(',')),
                             QStringList(nomes.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    }
    void executa(const QStringList &valores)
    {
        // Values are bound by position, so `valores` must follow the same order as the `nomes`
        // given to the constructor.
        for (int i = 0; i < valores.size(); ++i) m_q.bindValue(i, valores[i]);
        // A failed insert only prints the driver's message to stderr. The row is then absent and
        // the run goes on.
        if (!m_q.exec()) std::fprintf(stderr, "%s\n", qPrintable(m_q.lastError().text()));
    }

private:
    // The one prepared INSERT, kept for the whole lifetime of the object.
    QSqlQuery m_q;
};

void referencias(QSqlDatabase db)
{
    // Each entry pairs a table with its column list, pasted as written into the SQL, with its
    // values separated by ';'. The number of values must match the number of columns. TB8NACIO and
    // TB8CBO get two rows each, because the generated links use nationalities 10 and 20 and
    // occupations 411005 and 252105.
    const char *const linhas[][2] = {
        {"TB8MUNIC (CoMunicipio, NoMunicipio, CoCep, InFaixa)", "3550308;SAO PAULO;01310;0"},
        {"TBUF (CoUf, SgUf, NoUf)", "35;SP;SAO PAULO"},
        {"TBUFCEP (CoUf, IdUf, CoCepInicial, CoCepFinal)", "35;1;01000;19999"},
        {"TB8CNAE (CoCnae, NoCnae)", "6201500;PROGRAMAS"},
        {"TB8NATJU (CoNaturezaJuridica, NoNaturezaJuridica)", "2062;LIMITADA"},
        {"TB8NACIO (CoNacionalidade, NoNacionalidade)", "10;BRASILEIRA"},
        {"TB8NACIO (CoNacionalidade, NoNacionalidade)", "20;NATURALIZADO"},
        {"TB8INSTR (CoInstrucao, NoInstrucao)", "07;MEDIO"},
        {"TB8TPADM (CoTipoAdmissao, NoTipoAdmissao)", "2;REEMPREGO"},
        {"TB8CBO (CoCbo, NoCbo, InCriticaAna, InCriticaCbo)", "252105;ADMINISTRADOR;0;0"},
        {"TB8CBO (CoCbo, NoCbo, InCriticaAna, InCriticaCbo)", "411005;ESCRITURARIO;0;0"},
        {"TB8VINC (CoVinculo, NoVinculo)", "10;CLT"},
        {"TB8TPSAL (CoTipoSalarioContratual, NoTipoSalarioContratual)", "1;MENSAL"},
        {"TB8RACA (CoRaca, NoRaca)", "2;BRANCA"},
        {"TB8DESL (CoCausaDesligamento, NoCausaDesligamento)", "11;SEM JUSTA CAUSA"},
        {"tbEmpreg (CoCnpjEmpregador)", "11444777000161"},
        {"tbTrab (CoCnpjTrabalhadores)", "11444777000161"},
    };
    for (const auto &l : linhas) {
        const QStringList valores = QString::fromLatin1(l[1]).split(QLatin1Char(';'));
        QSqlQuery q(db);
        // INSERT OR REPLACE lets a row whose key already exists replace it, instead of making the
        // insert fail.
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO %1 VALUES (%2)")
                      .arg(QLatin1String(l[0]), QStringList(valores.size(), QStringLiteral("?")).join(QLatin1Char(','))));
        for (const QString &v : valores) q.addBindValue(v);
        q.exec();
    }
    // Called once, after every reference row has been written.
    TabelasReferencia::invalida();
}

// A valid PIS from a running number.
QString pis(qint64 &semente)
{
    // A candidate is "12" followed by the low 8 digits of the seed, plus one trailing digit tried
    // from 0 to 9. The first candidate PisValido accepts is returned. If none is accepted, the
    // seed advances and the loop tries again. Each call advances the caller's seed by at least
    // one, so values repeat only after the 8-digit counter wraps.
    for (;;) {
        const QString base = QStringLiteral("12") + z(semente++ % 100000000, 8);
        for (int d = 0; d < 10; ++d) {
            const QString p = base + QChar(QLatin1Char(char('0' + d)));
            if (PisValido(p)) return p;
        }
    }
}

void monta(QSqlDatabase db, int estabelecimentos, int vinculos)
{
    // Every establishment and link is inserted inside this one transaction, which is committed at
    // the end of the function.
    Transacao t(db);
    const QStringList camposEmp = {
        "AnBase", "CoCgcCeiEstabelecimento", "NuPrefixoEstabelecimento", "CoCgcVinculado", "NoRazaoEstabelecimento",
        "EdEstabelecimento", "NuEnderecoEstabelecimento", "TxComplemEstabelecimento", "NoBairroEstabelecimento",
        "CoCepEstabelecimento", "CoMunicipio", "NoMunicEstabelecimento", "SgUf", "NuDDD", "NuTelefone",
        "CoNaturezaJuridica", "NuProprietEstabelecimento", "MeDataBase", "InInscrEstabelecimento",
        "InKovaNegEstabelecimento", "TxUsoEstabelecimento", "NuVinculosEstabelecimento", "NuEstrangeirosEstabelec",
        "InOpcaoAberta", "InPorte", "InOptanteSimples", "InEncerramentoAtividade", "DaEncerramentoAtividade",
        "InParticipaPAT", "NuVinculoPatMaior5", "NuVinculoPatMenor5", "PoAdmCozinha", "PoServicoProprio",
        "PoRefeicaoConvenio", "PoRefeicaoTransportadora", "PoCestaAlimento", "PoAlimentacaoConvenio",
        "TxEmailEstabelecimento", "CoCNPJAssociativa", "VaGlobalAssociativa", "CoCNPJSindical", "VaGlobalSindical",
        "CoCNPJAssistencial", "VaGlobalAssistencial", "CoCNPJConfederativa", "VaGlobalConfederativa",
        "InAtividadeAnoBase", "InSindicalizada", "CoCNPJCentralizada", "CoCnae2", "InCentralizada"};
    Insercao emp(db, QStringLiteral("BD8Emp"), camposEmp);
    // With the defaults, 100000 / 100 gives 1000 links per establishment. Integer division drops
    // any remainder: with 100050 links, link 100000 maps to establishment 100 and the loop stops.
    const int porEstab = vinculos / estabelecimentos;
    // Establishment i: CNPJ root 11222333, branch i + 1 (check digits computed).
    auto cnpj = [](int i) {
        // The branch is i + 1 over four digits. The last two digits are tried from 00 to 99 until
        // CnpjValido accepts one. For i = 0 the prefix is "112223330001". An empty string is
        // returned if no pair is accepted.
        for (int d = 0; d < 100; ++d) {
            const QString c = QStringLiteral("11222333") + z(i + 1, 4) + z(d, 2);
            if (CnpjValido(c)) return c;
        }
        return QString();
    };
    QStringList inscricoes;
    for (int i = 0; i < estabelecimentos; ++i) {
        inscricoes << cnpj(i);
        // The values follow the order of camposEmp. The link count is porEstab over six digits.
        // The foreign-worker count equals porEstab only for establishments 0, 7, 14 and so on (i %
        // 7 == 0), and is 0 for all others.
        emp.executa({"2007", inscricoes.last(), "01", "00000000000000",
                     QString(QStringLiteral("EMPRESA MODELO ") + z(i, 3) + QStringLiteral(" LTDA")),
                     "RUA DAS FLORES", "000100", "", "CENTRO", "01310100", "3550308", "SAO PAULO", "SP", "11",
                     "32223333", "2062", "01", "05", "1", "0", "", z(porEstab, 6), z(i % 7 == 0 ? porEstab : 0, 5),
                     "", "1", "2", "2", "00000000", "2", "000000", "000000", "000", "000", "000", "000", "000",
                     "000", "", "00000000000000", "00000000", "11444777000161", "00000000", "00000000000000",
                     "00000000", "00000000000000", "00000000", "1", "2", "00000000000000", "6201500", "2"});
    }

    // These names build the 24 monthly column names: twelve Va<Mes>Empregado, then twelve
    // HoTrabalhadas<Mes>. The loops near the end of `monta` append their values in this same
    // January-to-December order.
    static const char *const meses[] = {"Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho",
                                        "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    QStringList camposVinc = {
        "AnBase", "CoCgcCeiEstabelecimento", "NuPrefixoEstabelecimento", "CoPisPasepEmpregado",
        "DaAdmissaoEmpregado", "NoEmpregado", "NuSequencialRegistro", "DaNascimentoEmpregado", "CoNacionalidade",
        "AnChegadaEmpregado", "CoInstrucao", "NuCartTrabEmpregado", "SeCartTrabEmpregado", "CoCpfEmpregado",
        "CoTipoAdmissao", "VaSalContratualEmpregado", "CoTipoSalarioContratual", "HoSemanaisEmpregado", "CoCbo",
        "CoVinculo", "CoCausaDesligamento", "DaDesligamentoEmpregado", "Me13AdiantamentoEmpregado",
        "Va13AdiantamentoEmpregado", "Me13ParcelaFinalEmpregado", "Va13ParcelaFinalEmpregado", "TxUsoEmpregado",
        "CoTipoRaca", "InDeficienteFisico", "CoDeficienteFisico", "VaAvisoPrevioEmpregado", "InAlvaraEmpregado",
        "InSexo", "CoMotivoPrimAfas", "DaInicioprimeiroAfas", "DaFinalPrimeiroAfas", "CoMotivoSeguAfas",
        "DaInicioSegundoAfas", "DaFinalSegundoAfas", "CoMotivoTercAfas", "DaInicioTerceiroAfas",
        "DaFinalTerceiroAfas", "QtDiasAfas", "CoCNPJSindical", "VaGlobalSindical", "CoCNPJPrimAssociativa",
        "VaGlobalPrimAssociativa", "CoCNPJSegAssociativa", "VaGlobalSegAssociativa", "CoCNPJAssistencial",
        "VaGlobalAssistencial", "CoCNPJConfederativa", "VaGlobalConfederativa", "VaGlobalFerias", "VaGlobalMultas",
        "VaGlobalBcoHoras", "QtCompBcoHoras", "VaGlobalDissidio", "QtCompDissidio", "VaGlobalGratificacoes",
        "QtCompGratificacoes", "CoMunicipioTrabalho", "InSindicalizadoVinculo"};
    for (const char *m : meses) camposVinc << QStringLiteral("Va%1Empregado").arg(QLatin1String(m));
    for (const char *m : meses) camposVinc << QStringLiteral("HoTrabalhadas%1").arg(QLatin1String(m));
    Insercao vinc(db, QStringLiteral("BD8Vinc"), camposVinc);

    // A single seed is shared by all links, so PIS numbers differ except where one is reused on
    // purpose.
    qint64 semente = 1;
    QString pisAnterior;
    for (int n = 0; n < vinculos; ++n) {
        // Links 0 to 999 go to establishment 0, links 1000 to 1999 to establishment 1, and so on.
        const int e = n / porEstab;
        if (e >= estabelecimentos) break;
        // Shapes: admitted in an earlier year or in the base year, dismissed or not,
        // a leave, some faults (a duplicate, two birth dates, a tenfold month,
        // an unknown occupation, an empty weekly hours).
        const int forma = n % 10;
        // For n = 1, 998, 1995 and so on, the link reuses the PIS of the link just before it. The
        // seed is not advanced for that link.
        const bool duplicado = n % 997 == 1 && !pisAnterior.isEmpty();
        const QString p = duplicado ? pisAnterior : pis(semente);
        pisAnterior = p;
        const bool noAno = forma == 3 || forma == 7;
        // Dates are DDMMYYYY. Outside the base-year shape, n = 13 gives day 14, month 2, year 1995
        // + 2, which is "14021997". Years range from 1995 to 2005.
        const QString admissao = noAno ? QStringLiteral("01042007")
                                       : QString(z(1 + n % 28, 2) + z(1 + n % 12, 2) + z(1995 + n % 11, 4));
        // When n % 1009 == 2 the birth date is fixed. Otherwise it is a June date with day 1 + n %
        // 28 and year 1950 + n % 20.
        const QString nascimento = n % 1009 == 2 ? QStringLiteral("16061980")
                                                 : QString(z(1 + n % 28, 2) + QStringLiteral("06") + z(1950 + n % 20, 4));
        QString nome = QStringLiteral("TRABALHADOR ");
        // The four letters are the base-26 digits of n, least significant first. n = 27 gives
        // "BBAA". Names repeat every 26^4 = 456976 links.
        for (int x = n, k = 0; k < 4; ++k, x /= 26) nome += QChar(QLatin1Char(char('A' + x % 26)));
        nome += QStringLiteral(" SILVA");
        const bool desligado = forma == 5;
        // The salary ranges over 80000 to 129000 in steps of 1000. n = 7 gives 87000, written as
        // "000087000"; the two 13th-salary payments are each half of it.
        const qint64 salario = 80000 + (n % 50) * 1000;
        // The order follows camposVinc. Injected cases: n % 1013 == 3 leaves the weekly hours
        // empty, and n % 991 == 4 uses occupation 999999, which has no TB8CBO row. A dismissed
        // link gets cause 11, a dismissal date and different 13th-salary months. forma 4 fills the
        // first leave's motive, dates and day count.
        QStringList valores = {
            "2007", inscricoes[e], "01", p, admissao, nome,
            z(n + 1, 6), nascimento, forma == 9 ? "20" : "10",
            forma == 9 ? "1990" : "0000", "07", "12345678", "00001", "52998224725", "2", z(salario, 9), "1",
            n % 1013 == 3 ? "" : "44", n % 991 == 4 ? "999999" : (forma % 2 ? "411005" : "252105"), "10",
            desligado ? "11" : "00", desligado ? "3010" : "0000", desligado ? "09" : "11", z(salario / 2, 9), desligado ? "10" : "12",
            z(salario / 2, 9),
            "", "2", "2", "0", "000000000", "2", forma % 2 ? "1" : "2", forma == 4 ? "10" : "00",
            forma == 4 ? "0105" : "0000", forma == 4 ? "1505" : "0000", "00", "0000", "0000", "00", "0000",
            "0000", forma == 4 ? "015" : "000", "11444777000161", "00000000", "", "00000000", "", "00000000", "",
            "00000000", "", "00000000", "00000000", "00000000", "00000000", "00", "00000000", "00", "00000000",
            "00", "3550308", "2"};
        // Base-year admissions (hired 01/04/2007) have no pay for January to March. Dismissed
        // links have none for November and December. When n % 983 == 5, June pay is ten times the
        // salary. For example, n = 5 is dismissed and also has June = 850000.
        for (int m = 1; m <= 12; ++m) {
            qint64 v = salario;
            if (noAno && m < 4) v = 0;
            if (desligado && m > 10) v = 0;
            if (n % 983 == 5 && m == 6) v = salario * 10;
            valores << z(v, 9);
        }
        for (int m = 1; m <= 12; ++m) valores << (forma == 8 ? QStringLiteral("040") : QStringLiteral("000"));
        vinc.executa(valores);
    }
    // Everything inserted in `monta` becomes visible only after this commit.
    t.commit();
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The optional first argument sets the total number of links, spread over the 100
    // establishments.
    const int vinculos = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 100'000;
    const int estabelecimentos = 100;
    QTemporaryDir pasta;
    // KOVA_HOME must point to the temporary folder before InstalaSeNecessario runs, so the
    // installation and the database are created there. QTemporaryDir removes the folder when main
    // returns.
    qputenv("KOVA_HOME", pasta.path().toUtf8());
    InstalaSeNecessario();
    // Constructed before sessao() is called, and kept until main returns.
    TdmPLKova dm;
    QSqlDatabase db = sessao();
    referencias(db);

    QElapsedTimer relogio;
    relogio.start();
    monta(db, estabelecimentos, vinculos);
    std::printf("Declaração montada: %d estabelecimentos, %d vínculos (%lld ms)\n", estabelecimentos, vinculos,
                static_cast<long long>(relogio.elapsed()));
    // The peak is taken after generation, so the final reading shows any growth caused by the read
    // and the check.
    const long memoriaBase = picoMemoriaMb();

    // Reading the same rows, every column.
    relogio.restart();
    // Wall-clock and CPU time are measured together. CPU time excludes time spent waiting on the
    // disk.
    qint64 cpu = cpuMs();
    qint64 celulas = 0;
    for (const char *tabela : {"BD8Emp", "BD8Vinc"}) {
        QSqlQuery q(db);
        // A forward-only query, set before exec as Qt requires, does not keep rows it has already
        // passed.
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT * FROM ") + QLatin1String(tabela));
        const int colunas = q.record().count();
        // Each value is converted to text and its length added, so that every column is really
        // fetched and not just skipped over.
        while (q.next())
            for (int i = 0; i < colunas; ++i) celulas += q.value(i).toString().size();
    }
    const qint64 msLeitura = relogio.elapsed();
    const qint64 cpuLeitura = cpuMs() - cpu;

    relogio.restart();
    cpu = cpuMs();
    OpcoesConsistencia o;
    o.anoBase = 2007;
    // The check runs over the whole declaration for base year 2007 without progress reporting. Its
    // result code is printed as it comes back.
    const int r = ConsisteDeclaracao(db, o, semProgresso());
    const qint64 msConsistencia = relogio.elapsed();
    const qint64 cpuConsistencia = cpuMs() - cpu;
    // Te8ErrWa is counted after the check. Its row count is reported as the number of findings.
    const qint64 linhas = valorUnico(db, QStringLiteral("SELECT count(*) FROM Te8ErrWa")).toLongLong();

    std::printf("SELECT * dos mesmos registros: %lld ms (CPU %lld ms, %lld caracteres)\n",
                static_cast<long long>(msLeitura), static_cast<long long>(cpuLeitura), static_cast<long long>(celulas));
    std::printf("Consistência: %lld ms (CPU %lld ms), resultado %d, %lld linhas em Te8ErrWa\n",
                static_cast<long long>(msConsistencia), static_cast<long long>(cpuConsistencia), r,
                static_cast<long long>(linhas));
    // The twelve most frequent (errwar, retorno) pairs, largest count first.
    QSqlQuery porCodigo = executa(db, QStringLiteral("SELECT errwar, retorno, count(*) FROM Te8ErrWa "
                                                     "GROUP BY errwar, retorno ORDER BY 3 DESC LIMIT 12"));
    std::printf("Achados mais frequentes:");
    while (porCodigo.next())
        std::printf(" %s %s x%lld;", qPrintable(porCodigo.value(0).toString()), qPrintable(porCodigo.value(1).toString()),
                    porCodigo.value(2).toLongLong());
    std::printf("\n");
    // A zero divisor prints 0.00 instead of dividing. The printed target is a check time at most
    // five times the read time.
    std::printf("Razão consistência / leitura: %.2f pelo relógio, %.2f pela CPU (meta: até 5)\n",
                msLeitura > 0 ? double(msConsistencia) / double(msLeitura) : 0.0,
                cpuLeitura > 0 ? double(cpuConsistencia) / double(cpuLeitura) : 0.0);
    // The second figure is the peak over the whole run, including the read and the check.
    std::printf("Memória de pico: %ld MB antes da leitura, %ld MB ao final\n", memoriaBase, picoMemoriaMb());
    return 0;
}
