// The commands of the kova tool, each run as a whole process, on a generated
// declaration of 10 establishments: analisar, consultar and importar --todos of
// its files, verificar and gravar of the stored declaration. Each command's
// processor time (user + system) is printed as a ratio to anchors measured in
// the same run:
//   carga    - the sqlite3 shell loading the same type-2 records, cut into
//              BD8Vinc's 90 columns, with ".import" into the same table definition;
//   SELECT   - sqlite3 kova.db "SELECT * FROM BD8Vinc" after the import;
//   achados  - for a check with findings: SELECT, plus the sqlite3 shell
//              inserting as many rows into a table of the findings' definition,
//              plus cat of a listing of the same size;
// and with its peak memory; then backup, restaurar and indexar beside the
// database's own tools doing the same (see their measure). Targets: analisar
// <= 1.3x carga, consultar <= 1.5x carga (its whole text printed), importar
// <= 1.2x carga, verificar <= 1.5x SELECT (1.5x achados with findings),
// gravar <= 1.5x SELECT beyond the check (verificar), every command under
// 60 MB, the whole chain under 4 minutes.
//
// A file holds at most 999,999 records (six-digit sequence): the generator
// splits a larger declaration as the writer does. Drive C: numbers at most 99
// files of 4,994 records, so a declaration that does not fit is refused whole
// (measured too) and written in parts of establishments, as the refusal advises.
//
//   bench_comandos [VINCULOS]...        (default 100000; e.g. 100000 1000000)
// The declaration is sound (its unions are in the shipped tables); with
// BENCH_ACHADOS=1 every link carries a union the tables lack, so the check
// records and lists two warnings per link, and the PIS numbers come in no order.
#include "data/BancoDados.h"
#include "data/Esquema.h"
#include "data/Instalacao.h"
#include "output/ugClArquivo.h"
#include "output/ugGravaDecl00.h"
#include "rules/Inscricoes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace kova;

namespace {

constexpr int kEstabelecimentos = 10;

QString z(qint64 v, int n) { return QStringLiteral("%1").arg(v, n, 10, QLatin1Char('0')); }

// --- The declaration -----------------------------------------------------------

QString cnpjEstabelecimento(int i)
{
    for (int d = 0; d < 100; ++d) {
        const QString c = QStringLiteral("11222333") + z(i + 1, 4) + z(d, 2);
        if (CnpjValido(c)) return c;
    }
    return {};
}

// A valid PIS from a running number: in order, or (with BENCH_ACHADOS, as a
// payroll file brings them) scattered, each number still drawn once.
QString pis(qint64 &semente)
{
    static const bool espalhados = qEnvironmentVariableIsSet("BENCH_ACHADOS");
    for (;;) {
        const qint64 n = semente++ % 100000000;
        // Times an odd number prime to 10, modulo 10^8: one number for one number.
        const QString base = QStringLiteral("12") + z(espalhados ? (n * 48271 + 12345) % 100000000 : n, 8);
        for (int d = 0; d < 10; ++d) {
            const QString p = base + QChar(QLatin1Char(char('0' + d)));
            if (PisValido(p)) return p;
        }
    }
}

QSqlRecord linha(QSqlDatabase db, const char *tabela, const QList<std::pair<const char *, QString>> &valores)
{
    QSqlRecord r = db.record(QLatin1String(tabela));
    for (const auto &[campo, valor] : valores) r.setValue(QLatin1String(campo), valor);
    return r;
}

QSqlRecord responsavel(QSqlDatabase db)
{
    return linha(db, "BD8Resp",
                 {{"CoCgcCeiResponsavel", cnpjEstabelecimento(0)}, {"InInscrResponsavel", "1"},
                  {"NoResponsavelArquivo", "ESCRITORIO MODELO"}, {"EdLogradouroRespArquivo", "RUA DAS FLORES"},
                  {"NuLogradouroRespArquivo", "000100"}, {"NoBairroRespArquivo", "CENTRO"},
                  {"CoCepRespArquivo", "01310100"}, {"CoMunicipioRespArquivo", "3550308"},
                  {"NoMunicipioRespArquivo", "SÃO PAULO"}, {"SgUfRespArquivo", "SP"}, {"NuFoneDDD", "11"},
                  {"NuFoneAssinante", "32223333"}, {"DaRetificacao", "00000000"}, {"DaGeracao", "15012008"},
                  {"NoResponsavelDeclaracao", "JOSE DA SILVA"}});
}

// The unions of the declaration: the first of the shipped table of workers' (or
// employers') unions, as a sound declaration carries; with BENCH_ACHADOS set, a
// union the table does not know, so that every link brings two warnings and the
// cost of recording and listing findings is measured too.
QString sindicato(QSqlDatabase db, const char *tabela, const char *campo)
{
    const QString desconhecido = QStringLiteral("11444777000161");
    if (qEnvironmentVariableIsSet("BENCH_ACHADOS")) return desconhecido;
    const QString conhecido
        = valorUnico(db, QStringLiteral("SELECT min(%1) FROM %2 WHERE substr(%1, 1, 8) <> '11222333'")
                             .arg(QLatin1String(campo), QLatin1String(tabela)))
              .toString();   // never the employer's own root
    return CnpjValido(conhecido) ? conhecido : desconhecido;
}

QSqlRecord estabelecimento(QSqlDatabase db, int i)
{
    QSqlRecord e = linha(db, "BD8Emp",
                         {{"AnBase", "2007"}, {"CoCgcCeiEstabelecimento", cnpjEstabelecimento(i)},
                          {"NuPrefixoEstabelecimento", "01"}, {"CoCgcVinculado", "00000000000000"},
                          {"NoRazaoEstabelecimento", QStringLiteral("EMPRESA MODELO %1 LTDA").arg(i + 1)},
                          {"EdEstabelecimento", "RUA DAS FLORES"}, {"NuEnderecoEstabelecimento", "000100"},
                          {"NoBairroEstabelecimento", "CENTRO"}, {"CoCepEstabelecimento", "01310100"},
                          {"CoMunicipio", "3550308"}, {"NoMunicEstabelecimento", "SÃO PAULO"}, {"SgUf", "SP"},
                          {"NuDDD", "11"}, {"NuTelefone", "32223333"}, {"CoNaturezaJuridica", "2062"},
                          {"NuProprietEstabelecimento", "01"}, {"MeDataBase", "05"}, {"InInscrEstabelecimento", "1"},
                          {"InKovaNegEstabelecimento", "0"}, {"InPorte", "1"}, {"InOptanteSimples", "2"},
                          {"InEncerramentoAtividade", "2"}, {"DaEncerramentoAtividade", "00000000"},
                          {"InParticipaPAT", "2"}, {"CoCNPJSindical", sindicato(db, "tbEmpreg", "CoCnpjEmpregador")},
                          {"VaGlobalSindical", "00000000"}, {"InAtividadeAnoBase", "1"}, {"InSindicalizada", "2"},
                          {"CoCnae2", "6201501"}, {"InCentralizada", "2"}});
    return e;
}

QSqlRecord vinculoModelo(QSqlDatabase db)
{
    const QString trabalhadores = sindicato(db, "tbTrab", "CoCnpjTrabalhadores");
    QList<std::pair<const char *, QString>> v = {
        {"NoEmpregado", "MARIA DA SILVA"}, {"DaNascimentoEmpregado", "15061980"}, {"CoNacionalidade", "10"},
        {"AnChegadaEmpregado", "0000"}, {"CoInstrucao", "07"}, {"NuCartTrabEmpregado", "12345678"},
        {"SeCartTrabEmpregado", "00001"}, {"CoCpfEmpregado", "52998224725"}, {"CoTipoAdmissao", "2"},
        {"VaSalContratualEmpregado", "000150000"}, {"CoTipoSalarioContratual", "1"}, {"HoSemanaisEmpregado", "44"},
        {"CoCbo", "411010"}, {"CoVinculo", "10"}, {"CoCausaDesligamento", "00"}, {"DaDesligamentoEmpregado", "0000"},
        {"Me13AdiantamentoEmpregado", "11"}, {"Va13AdiantamentoEmpregado", "000075000"},
        {"Me13ParcelaFinalEmpregado", "12"}, {"Va13ParcelaFinalEmpregado", "000075000"}, {"CoTipoRaca", "2"},
        {"InDeficienteFisico", "2"}, {"CoDeficienteFisico", "0"}, {"VaAvisoPrevioEmpregado", "000000000"},
        {"InAlvaraEmpregado", "2"}, {"InSexo", "1"}, {"QtDiasAfas", "000"}, {"CoCNPJSindical", trabalhadores},
        {"VaGlobalSindical", "00000000"}, {"CoMunicipioTrabalho", "3550308"}, {"InSindicalizadoVinculo", "2"},
        {"CoCNPJPrimAssociativa", trabalhadores}, {"VaGlobalPrimAssociativa", "00001500"}};
    for (const char *f : {"CoMotivoPrimAfas", "CoMotivoSeguAfas", "CoMotivoTercAfas", "QtCompBcoHoras", "QtCompDissidio",
                          "QtCompGratificacoes"})
        v << std::pair{f, QStringLiteral("00")};
    for (const char *f : {"DaInicioprimeiroAfas", "DaFinalPrimeiroAfas", "DaInicioSegundoAfas", "DaFinalSegundoAfas",
                          "DaInicioTerceiroAfas", "DaFinalTerceiroAfas"})
        v << std::pair{f, QStringLiteral("0000")};
    for (const char *f : {"CoCNPJSegAssociativa", "CoCNPJAssistencial", "CoCNPJConfederativa"})
        v << std::pair{f, QStringLiteral("00000000000000")};
    for (const char *f : {"VaGlobalSegAssociativa", "VaGlobalAssistencial",
                          "VaGlobalConfederativa", "VaGlobalFerias", "VaGlobalMultas", "VaGlobalBcoHoras",
                          "VaGlobalDissidio", "VaGlobalGratificacoes"})
        v << std::pair{f, QStringLiteral("00000000")};
    QSqlRecord r = linha(db, "BD8Vinc", v);
    for (const char *m : {"Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                          "Outubro", "Novembro", "Dezembro"}) {
        r.setValue(QStringLiteral("Va%1Empregado").arg(QLatin1String(m)), QStringLiteral("000150000"));
        r.setValue(QStringLiteral("HoTrabalhadas%1").arg(QLatin1String(m)), QStringLiteral("000"));
    }
    return r;
}

// The columns of BD8Vinc as the analysis stages a type 2 record: the field
// text of the descriptor that carries each column (the name trimmed), empty
// where the record carries none.
class CorteVinculo {
public:
    CorteVinculo()
    {
        const TConjuntoArquivo &l = *LayoutRegistro(LayoutArquivo::Atual, '2');
        using T = TArquivoKovaTipoDois;
        for (const Campo &c : tabelaPorNome(QStringLiteral("BD8Vinc"))->campos) {
            const QString nome = QLatin1String(c.nome);
            int d = -1;
            if (nome == QLatin1String("CoCgcCeiEstabelecimento")) d = T::Inscricao;
            else if (nome == QLatin1String("NuPrefixoEstabelecimento")) d = T::Prefixo;
            else if (nome == QLatin1String("NuSequencialRegistro")) d = T::Sequencial;
            for (int i = 0; d < 0 && i < l.Quantidade(); ++i)
                if (l[i].Campo.compare(nome, Qt::CaseInsensitive) == 0) d = i;
            m_colunas.push_back(nome == QLatin1String("AnBase") ? -2 : d);
        }
        m_nome = T::Nome;
    }
    QByteArray csv(const QByteArray &registro) const
    {
        const TConjuntoArquivo &l = *LayoutRegistro(LayoutArquivo::Atual, '2');
        QByteArray r;
        for (size_t i = 0; i < m_colunas.size(); ++i) {
            if (i) r += ',';
            const int d = m_colunas[i];
            if (d == -2) r += "2007";
            if (d < 0) continue;
            QByteArray v = l[d].Bytes(registro).toByteArray();
            if (d == m_nome) v = v.trimmed();
            r += '"' + v + '"';
        }
        return r + '\n';
    }

private:
    std::vector<int> m_colunas;
    int m_nome = 0;
};

struct Declaracao {
    QStringList arquivos;
    QString csv;
    qint64 vinculos = 0;
    qint64 bytes = 0;
    QList<int> vinculosPorEstab;
};

// Writes the declaration in files split as the writer splits them (the only
// limit being a file's 999,999 records), and the CSV of its links.
Declaracao geraDeclaracao(QSqlDatabase db, const QString &pasta, qint64 vinculos)
{
    Declaracao d;
    d.csv = pasta + QStringLiteral("/vinculos.csv");
    QFile csv(d.csv);
    if (!csv.open(QIODevice::WriteOnly)) qFatal("cannot write the CSV file");
    const CorteVinculo corte;
    const QSqlRecord resp = responsavel(db);
    QSqlRecord vinc = vinculoModelo(db);
    ParametrosArquivo p;
    p.DataGeracao = QStringLiteral("15012008");
    constexpr qint64 semLimite = std::numeric_limits<qint64>::max() / 2;   // only the record limit splits

    QFile f;
    ContadoresArquivo c;
    qint64 usados = CapacidadeArquivo(semLimite) - kReservaArquivo;
    auto fecha = [&] {
        if (!f.isOpen()) return;
        f.write(MontaRegistroTipoNove(resp, p, c) + "\r\n");
        d.bytes += f.size();
        f.close();
    };
    auto abre = [&](const QSqlRecord &e) {
        fecha();
        f.setFileName(pasta + QStringLiteral("/declaracao_%1.dec").arg(d.arquivos.size() + 1, 2, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the declaration");
        d.arquivos << f.fileName();
        f.write(MontaRegistroTipoZero(resp, e.value(QStringLiteral("CoCgcCeiEstabelecimento")).toString(),
                                      QStringLiteral("01"), p, c) + "\r\n");
        usados = 0;
    };
    qint64 semente = 1;
    for (int i = 0; i < kEstabelecimentos; ++i) {
        const qint64 n = vinculos / kEstabelecimentos + (i < vinculos % kEstabelecimentos ? 1 : 0);
        d.vinculosPorEstab << int(n);
        const QSqlRecord e = estabelecimento(db, i);
        if (AbreArquivoAntesDoEstabelecimento(usados, semLimite, true)) abre(e);
        f.write(MontaRegistroTipoUm(e, p, c) + "\r\n");
        usados += kTamanhoLinha;
        for (qint64 v = 0; v < n; ++v) {
            if (AbreArquivoAntesDoVinculo(usados, semLimite)) {
                abre(e);
                f.write(MontaRegistroTipoUm(e, p, c) + "\r\n");
                usados += kTamanhoLinha;
            }
            // Each worker once, admitted and born on days that vary.
            static const char *const silabas[] = {"BA", "CE", "DI", "FO", "GU", "LA", "ME", "NI", "PO", "RU"};
            QString nome = QStringLiteral("TRABALHADOR ");
            for (qint64 x = d.vinculos, k = 0; k < 6; ++k, x /= 10) nome += QLatin1String(silabas[x % 10]);
            vinc.setValue(QStringLiteral("CoPisPasepEmpregado"), pis(semente));
            vinc.setValue(QStringLiteral("NoEmpregado"), QString(nome + QStringLiteral(" DA SILVA")));
            vinc.setValue(QStringLiteral("DaAdmissaoEmpregado"), QString(z(1 + v % 28, 2) + z(1 + v % 12, 2) + z(1995 + v % 11, 4)));
            vinc.setValue(QStringLiteral("DaNascimentoEmpregado"), QString(z(1 + v % 28, 2) + QStringLiteral("06") + z(1950 + v % 30, 4)));
            const QByteArray r = MontaRegistroTipoDois(vinc, c);
            f.write(r + "\r\n");
            csv.write(corte.csv(r));
            usados += kTamanhoLinha;
            ++d.vinculos;
        }
    }
    fecha();
    return d;
}

// --- Measuring a process -------------------------------------------------------------

struct Medida {
    double cpu = 0;      // user + system, seconds
    double parede = 0;   // seconds
    long picoMb = 0;     // the largest of the processes
    int saida = 0;       // the last exit code
    Medida &operator+=(const Medida &o)
    {
        cpu += o.cpu;
        parede += o.parede;
        picoMb = std::max(picoMb, o.picoMb);
        saida = o.saida;
        return *this;
    }
};

// Runs `programa` with `args`, standard output to `saida`, standard error to `erros`.
Medida roda(const QString &programa, const QStringList &args, const QString &saida, const QString &erros)
{
    std::vector<QByteArray> a{programa.toLocal8Bit()};
    for (const QString &s : args) a.push_back(s.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    const QByteArray out = saida.toLocal8Bit(), err = erros.toLocal8Bit();
    QElapsedTimer relogio;
    relogio.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fo = open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int fe = open(err.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const int fi = open("/dev/null", O_RDONLY);
        dup2(fo, 1);
        dup2(fe, 2);
        dup2(fi, 0);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int estado = 0;
    rusage u{};
    wait4(pid, &estado, 0, &u);
    Medida m;
    m.parede = double(relogio.nsecsElapsed()) / 1e9;
    m.cpu = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    m.picoMb = u.ru_maxrss / 1024;
    m.saida = WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
    return m;
}

// A command measured beside its anchor. The machine is shared and its speed
// drifts from minute to minute: each run of the command comes right after a run
// of its anchor, and the ratio is the median of the runs' own ratios. The anchor's
// runs are kept in `ancoras` for the report.
struct Pareada {
    Medida comando;
    double razao = 0;
};
Pareada pareada(int vezes, const std::function<Medida()> &ancora, const std::function<Medida()> &comando,
                std::vector<Medida> &ancoras)
{
    std::vector<Medida> cs;
    std::vector<double> rs;
    for (int i = 0; i < vezes; ++i) {
        const Medida a = ancora();
        const Medida c = comando();
        ancoras.push_back(a);
        cs.push_back(c);
        rs.push_back(a.cpu > 0 ? c.cpu / a.cpu : 0);
    }
    std::sort(cs.begin(), cs.end(), [](const Medida &a, const Medida &b) { return a.cpu < b.cpu; });
    std::sort(rs.begin(), rs.end());
    return {cs[cs.size() / 2], rs[rs.size() / 2]};
}

Medida medianaDe(std::vector<Medida> r)
{
    std::sort(r.begin(), r.end(), [](const Medida &a, const Medida &b) { return a.cpu < b.cpu; });
    return r.empty() ? Medida{} : r[r.size() / 2];
}

// Every command under 60 MB besides its own ratio.
void mostra(const char *nome, const Medida &m, double razao, const char *nomeAncora, double meta)
{
    std::printf("  %-36s %8.2f %8.2f %7.2fx %-7s %6ld MB  saída %d  %s\n", nome, m.cpu, m.parede, razao, nomeAncora,
                m.picoMb, m.saida, (razao <= meta && m.picoMb < 60) ? "meta atingida" : "FORA DA META");
}

void mede(qint64 vinculos)
{
    // BENCH_PASTA keeps the program folder for a look afterwards (profiling a command).
    QTemporaryDir dir;
    QString pasta = dir.path();
    if (const QString manter = qEnvironmentVariable("BENCH_PASTA"); !manter.isEmpty()) {
        pasta = manter + QStringLiteral("/") + QString::number(vinculos);
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
    }
    qputenv("KOVA_HOME", pasta.toUtf8());
    InstalaSeNecessario();
    const QString kova = QStringLiteral(KOVA_BIN_DIR "/kova");
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) qFatal("sqlite3 not found");
    const QString nulo = QStringLiteral("/dev/null"), erros = pasta + QStringLiteral("/erros.txt");

    Declaracao d;
    {
        QSqlDatabase db = abreSessao();
        QElapsedTimer t;
        t.start();
        d = geraDeclaracao(db, pasta, vinculos);
        std::printf("\nDeclaração: %d estabelecimentos, %lld vínculos, %d arquivo(s), %.0f MB (gerada em %.0f s)\n",
                    kEstabelecimentos, static_cast<long long>(d.vinculos), int(d.arquivos.size()), double(d.bytes) / 1e6,
                    double(t.elapsed()) / 1000.0);
        fechaSessao();
    }

    // Anchor 1: the type-2 records loaded by the sqlite3 shell into the same table definition.
    const QString ancora = pasta + QStringLiteral("/ancora.db");
    {
        QFile esquema(pasta + QStringLiteral("/esquema.sql"));
        if (!esquema.open(QIODevice::WriteOnly)) qFatal("cannot write the schema");
        esquema.write((sqlCriaTabela(*tabelaPorNome(QStringLiteral("BD8Vinc"))) + QStringLiteral(";\n")
                       + sqlCriaIndice(*indicePorArquivo(QStringLiteral("BD8VINC.PX"))) + QStringLiteral(";\n"))
                          .toUtf8());
    }
    // The machine is shared: each figure is the median of several runs (BENCH_REPETICOES,
    // by default 3 up to 200,000 links and 1 above).
    const int vezes = qEnvironmentVariableIsSet("BENCH_REPETICOES")
                          ? qMax(1, qEnvironmentVariableIntValue("BENCH_REPETICOES"))
                          : (vinculos <= 200000 ? 3 : 1);
    const auto carga = [&] {
        QFile::remove(ancora);
        roda(sqlite3, {ancora, QStringLiteral(".read ") + pasta + QStringLiteral("/esquema.sql")}, nulo, erros);
        const Medida m = roda(sqlite3, {ancora, QStringLiteral(".import --csv ") + d.csv + QStringLiteral(" BD8Vinc")},
                              nulo, erros);
        QFile::remove(ancora);
        return m;
    };
    if (qEnvironmentVariableIsSet("BENCH_SO_GERA")) return;
    std::vector<Medida> cargas, selects;

    const Pareada analisar = pareada(vezes, carga, [&] {
        Medida m;
        for (const QString &a : d.arquivos) m += roda(kova, {QStringLiteral("analisar"), a}, nulo, erros);
        return m;
    }, cargas);
    // The consultation of each file, its whole text printed (to /dev/null).
    const Pareada consultar = pareada(vezes, carga, [&] {
        Medida m;
        for (const QString &a : d.arquivos) m += roda(kova, {QStringLiteral("consultar"), a}, nulo, erros);
        return m;
    }, cargas);
    // Each import starts from the database as it was before the first one.
    const QString banco = pasta + QStringLiteral("/DADOS/kova.db"), antes = pasta + QStringLiteral("/antes.db");
    QFile::remove(antes);
    if (!QFile::copy(banco, antes)) qFatal("cannot keep the database before the import");
    const Pareada importar = pareada(vezes, carga, [&] {
        QFile::remove(banco);
        if (!QFile::copy(antes, banco)) qFatal("cannot restore the database before the import");
        Medida m;
        for (const QString &a : d.arquivos)
            m += roda(kova, {QStringLiteral("importar"), a, QStringLiteral("--todos")}, nulo, erros);
        return m;
    }, cargas);
    QFile::remove(antes);
    QFile::remove(d.csv);

    {
        // The import does not bring the responsible person; the writer needs one.
        QSqlDatabase db = abreSessao();
        const QSqlRecord r = responsavel(db);
        QStringList nomes, marcas;
        QVariantList valores;
        for (int i = 0; i < r.count(); ++i) {
            if (r.isNull(i)) continue;
            nomes << r.fieldName(i);
            marcas << QStringLiteral("?");
            valores << r.value(i);
        }
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO BD8Resp (") + nomes.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                  + marcas.join(QLatin1Char(',')) + QLatin1Char(')'));
        for (const QVariant &v : valores) q.addBindValue(v);
        if (!q.exec()) qFatal("cannot store the responsible person");
        q.finish();
        db = QSqlDatabase();
        fechaSessao();
    }

    // Anchor 2: every stored link read back by the sqlite3 shell.
    const QString achados = pasta + QStringLiteral("/verificar.txt");
    const Pareada verificacao = pareada(
        vezes, [&] { return roda(sqlite3, {banco, QStringLiteral("SELECT * FROM BD8Vinc")}, nulo, erros); },
        [&] { return roda(kova, {QStringLiteral("verificar")}, achados, erros); }, selects);
    const Medida &verificar = verificacao.comando;
    const Medida select = medianaDe(selects), cargaMediana = medianaDe(cargas);
    qint64 nAchados = 0;
    {
        // What the check found, by code (the declaration is meant to be nearly sound).
        QFile f(achados);
        f.open(QIODevice::ReadOnly);
        QMap<QByteArray, qint64> porCodigo;
        qint64 total = 0;
        while (!f.atEnd()) {
            const QByteArray l = f.readLine();
            const qsizetype b = l.lastIndexOf(" | ");
            if (b < 0) continue;
            ++total;
            ++porCodigo[l.left(3) + ' ' + l.mid(b + 3, 4)];
        }
        std::printf("verificar: %lld achados", static_cast<long long>(total));
        for (auto it = porCodigo.cbegin(); it != porCodigo.cend(); ++it)
            std::printf("; %s x%lld", it.key().constData(), static_cast<long long>(it.value()));
        std::printf("\n");
        nAchados = total;
    }
    // Anchor 3, for a check with findings: SELECT, plus the sqlite3 shell inserting
    // as many rows into a table of the findings' definition (one statement), plus
    // cat of a listing of the same size.
    Medida ancoraAchados;
    if (nAchados > 0) {
        const QString db = pasta + QStringLiteral("/achados.db"), sql = pasta + QStringLiteral("/achados.sql");
        std::vector<Medida> insercoes, cats;
        for (int i = 0; i < vezes; ++i) {
            QFile::remove(db);
            roda(sqlite3, {db, sqlCriaTabela(*tabelaPorNome(QStringLiteral("Te8ErrWa")))}, nulo, erros);
            QFile script(sql);
            if (!script.open(QIODevice::WriteOnly)) qFatal("cannot write the findings script");
            script.write(QStringLiteral(
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO Te8ErrWa (errwar, inscricao, tipoinscricao, prefixo, tiporegistro, retorno, "
                             "razaosocial, copispasep, noempregado, DaAdmissao, usoempresa, lbl, Conteudo, Sequencial) "
                             "SELECT 'war', '11222333000181', '1', '01', '2', '3688', 'EMPRESA MODELO 1 LTDA', "
                             "substr('12' || (100000000 + i), 1, 11), 'TRABALHADOR ' || i || ' DA SILVA', '01011995', "
                             "'', 'CSin', '11444777000161', substr('000000' || i, -6) FROM n;\n")
                             .arg(nAchados)
                             .toUtf8());
            script.close();
            insercoes.push_back(roda(sqlite3, {db, QStringLiteral(".read ") + sql}, nulo, erros));
            cats.push_back(roda(QStringLiteral("/bin/cat"), {achados}, nulo, erros));
        }
        const Medida insercao = medianaDe(insercoes), cat = medianaDe(cats);
        ancoraAchados.cpu = select.cpu + insercao.cpu + cat.cpu;
        std::printf("Âncora dos achados (CPU): SELECT %.2f s + sqlite3 INSERT de %lld linhas em Te8ErrWa %.2f s + cat da "
                    "listagem (%lld MB) %.2f s = %.2f s\n",
                    select.cpu, static_cast<long long>(nAchados), insercao.cpu,
                    static_cast<long long>(QFileInfo(achados).size() / 1000000), cat.cpu, ancoraAchados.cpu);
        QFile::remove(db);
        QFile::remove(sql);
    }
    QFile::remove(achados);

    // The whole declaration on drive C: in one run; when the protocol cannot number
    // its files it is refused, and written in parts of establishments.
    const QStringList gravar = {QStringLiteral("gravar"), QStringLiteral("--unidade"), QStringLiteral("C"),
                                QStringLiteral("--data"), QStringLiteral("15012008")};
    const QString errosGravar = pasta + QStringLiteral("/gravar.txt");
    Medida gravacao = roda(kova, gravar, nulo, errosGravar);
    const int gravados = int(QDir(pasta + QStringLiteral("/Transmite")).entryList({QStringLiteral("*.dec")}).size());
    QFile f(errosGravar);
    f.open(QIODevice::ReadOnly);
    const QString mensagem = QString::fromUtf8(f.readAll());
    Medida recusa;
    int partes = 1;
    if (mensagem.contains(QStringLiteral("não cabe"))) {
        std::printf("gravar recusou: %s", qUtf8Printable(mensagem));
        recusa = gravacao;
        gravacao = Medida{};
        partes = 0;
        for (int i = 0; i < kEstabelecimentos;) {
            QStringList args = gravar;
            QList<EstabelecimentoPlano> parte;
            for (; i < kEstabelecimentos; ++i) {
                parte << EstabelecimentoPlano{true, d.vinculosPorEstab[i]};
                if (parte.size() > 1 && PlanejaArquivos(parte, kCapacidadeDiscoRigido).arquivos > kMaximoArquivos) break;
                args << QStringLiteral("--estabelecimento") << cnpjEstabelecimento(i) + QStringLiteral("/01");
            }
            gravacao += roda(kova, args, nulo, erros);
            ++partes;
        }
    }
    const int arquivosC = int(QDir(pasta + QStringLiteral("/Transmite")).entryList({QStringLiteral("*.dec")}).size());

    std::printf("Cada valor: mediana de %d execução(ões).\n", vezes);
    std::printf("Âncoras (CPU): carga sqlite3 .import dos %lld registros tipo 2 em 90 colunas %.2f s (pico %ld MB); "
                "SELECT * FROM BD8Vinc %.2f s\n",
                static_cast<long long>(d.vinculos), cargaMediana.cpu, cargaMediana.picoMb, select.cpu);
    std::printf("  (razões: mediana das razões de cada execução à da âncora feita logo antes)\n");
    std::printf("  %-36s %8s %8s %8s %-7s %9s\n", "comando", "CPU s", "parede s", "razão", "âncora", "pico");
    mostra("kova analisar", analisar.comando, analisar.razao, "carga", 1.3);
    mostra("kova consultar", consultar.comando, consultar.razao, "carga", 1.5);
    mostra("kova importar --todos", importar.comando, importar.razao, "carga", 1.2);
    if (nAchados > 0)
        mostra("kova verificar", verificar, ancoraAchados.cpu > 0 ? verificar.cpu / ancoraAchados.cpu : 0, "achados", 1.5);
    else
        mostra("kova verificar", verificar, verificacao.razao, "SELECT", 1.5);
    if (recusa.parede > 0)
        std::printf("  %-36s %8.2f %8.2f  recusada inteira (saída %d, %d arquivos deixados)\n", "kova gravar --unidade C",
                    recusa.cpu, recusa.parede, recusa.saida, gravados);
    const QByteArray nomeGravar = QStringLiteral("kova gravar --unidade C (%1 parte%2)")
                                      .arg(partes).arg(partes > 1 ? QStringLiteral("s") : QString()).toUtf8();
    mostra(nomeGravar.constData(), gravacao, select.cpu > 0 ? gravacao.cpu / select.cpu : 0, "SELECT",
           1.5 + verificacao.razao);
    // The parts check their own establishments: together, the declaration once.
    std::printf("  gravar: %d arquivos; (gravar - verificar) / SELECT = %.2f (meta: até 1,5)\n", arquivosC,
                select.cpu > 0 ? (gravacao.cpu - verificar.cpu) / select.cpu : 0.0);
    const double cadeia = analisar.comando.parede + importar.comando.parede + verificar.parede + gravacao.parede + recusa.parede;
    std::printf("  cadeia analisar + importar + verificar + gravar: %.0f s de relógio (meta: menos de 240 s)\n", cadeia);

    // The utilities beside what the database's own tools do of the same:
    //   backup    - sqlite3 .dump of the database through gzip -1;
    //   restaurar - that dump read back by sqlite3 into a new file;
    //   indexar   - sqlite3 PRAGMA integrity_check and REINDEX.
    const QString sh = QStringLiteral("/bin/sh"), copia = pasta + QStringLiteral("/copia.bkp"),
                  despejo = pasta + QStringLiteral("/despejo.sql.gz"), recarga = pasta + QStringLiteral("/recarga.db");
    auto emShell = [&](const QString &comando) { return roda(sh, {QStringLiteral("-c"), comando}, nulo, erros); };
    std::vector<Medida> despejos, recargas, reindexacoes;
    const Pareada backup = pareada(vezes, [&] {
        return emShell(QStringLiteral("'%1' '%2' .dump | gzip -1 > '%3'").arg(sqlite3, banco, despejo));
    }, [&] { return roda(kova, {QStringLiteral("backup"), copia}, nulo, erros); }, despejos);
    const Pareada restauracao = pareada(vezes, [&] {
        QFile::remove(recarga);
        return emShell(QStringLiteral("gzip -dc '%1' | '%2' '%3'").arg(despejo, sqlite3, recarga));
    }, [&] { return roda(kova, {QStringLiteral("restaurar"), copia}, nulo, erros); }, recargas);
    const Pareada indexacao = pareada(vezes, [&] {
        return roda(sqlite3, {banco, QStringLiteral("PRAGMA integrity_check; REINDEX;")}, nulo, erros);
    }, [&] { return roda(kova, {QStringLiteral("indexar")}, nulo, erros); }, reindexacoes);
    for (const QString &f : {copia, despejo, recarga}) QFile::remove(f);
    std::printf("Utilitários (CPU das âncoras: .dump | gzip -1 %.2f s; recarga do despejo %.2f s; "
                "integrity_check + REINDEX %.2f s)\n",
                medianaDe(despejos).cpu, medianaDe(recargas).cpu, medianaDe(reindexacoes).cpu);
    mostra("kova backup", backup.comando, backup.razao, "dump", 1.5);
    mostra("kova restaurar", restauracao.comando, restauracao.razao, "recarga", 1.5);
    mostra("kova indexar", indexacao.comando, indexacao.razao, "reindex", 1.5);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);   // each figure as soon as it is known
    // The anchors are the database file's own tools: the commands work on the
    // file too (bench_postgresql compares the server with it).
    qunsetenv("KOVA_BANCO");
    QList<qint64> tamanhos;
    for (int i = 1; i < argc; ++i) tamanhos << QByteArray(argv[i]).toLongLong();
    if (tamanhos.isEmpty()) tamanhos << 100000;
    for (qint64 n : tamanhos) mede(n);
    return 0;
}
