// Throughput of the link rules as the whole-declaration check runs them: every
// field rule of one link, its twelve months included, over and over. The
// reference tables are read once; a query per call would show at once here.
#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "data/UdmPLKova.h"
#include "rules/RegrasVinculo.h"
#include "rules/TabelasReferencia.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace kova;

namespace {

struct Vinculo {
    QString pis = QStringLiteral("12045678905"), nome = QStringLiteral("MARIA DA SILVA");
    QString nascimento = QStringLiteral("15061980"), nacionalidade = QStringLiteral("10");
    QString chegada = QStringLiteral("0000"), instrucao = QStringLiteral("07"), ctps = QStringLiteral("12345678");
    QString serie = QStringLiteral("00123"), cpf = QStringLiteral("52998224725");
    QString admissao = QStringLiteral("10032007"), tipoAdmissao = QStringLiteral("2");
    QString salario = QStringLiteral("000150000"), tipoSalario = QStringLiteral("1");
    QString horas = QStringLiteral("44"), cbo = QStringLiteral("717020"), vinculo = QStringLiteral("10");
    QString causa = QStringLiteral("11"), desligamento = QStringLiteral("2011");
    QString mensal = QStringLiteral("000150000"), horasMes = QStringLiteral("040");
    DatasAfastamento afastamentos{QStringLiteral("0105"), QStringLiteral("3105"), QStringLiteral("0000"),
                                  QStringLiteral("0000"), QStringLiteral("0000"), QStringLiteral("0000")};
};

// Each pass makes 25 single calls plus five monthly rules for each of 12 months, 85 rule calls in
// all. The result is how many calls returned something other than "0000".
int checaVinculo(Vinculo &v)
{
    // Read once per pass and passed to every rule that takes a base year.
    const int y = AnoBaseAtual;
    int erros = 0;
    // Each result other than "0000" adds one.
    const auto conta = [&](const QString &c) { erros += c != u"0000"; };
    conta(CriticaPis(v.pis));
    conta(CriticaNomeEmpregado(v.nome, v.pis));
    conta(CriticaDataNascimento(v.nascimento));
    conta(CriticaIdadeAnoBase(v.nascimento, y));
    conta(CriticaNacionalidade(v.nacionalidade));
    conta(CriticaChegadaNacionalidade(v.chegada, v.nacionalidade));
    conta(CriticaInstrucao(v.instrucao));
    conta(CriticaCtpsNumerica(v.ctps));
    conta(CriticaCtpsObrigatoria(v.ctps, v.vinculo));
    conta(CriticaSerieCtps(v.serie, v.nacionalidade, v.ctps));
    conta(CriticaCpf(v.cpf));
    conta(CriticaDataAdmissao(v.admissao));
    conta(CriticaIdadeAdmissao(v.nascimento, v.admissao));
    conta(CriticaTipoAdmissao(v.tipoAdmissao));
    conta(CriticaSalarioContratual(v.salario));
    conta(CriticaTipoSalario(v.tipoSalario));
    conta(CriticaSalarioMinimo(v.salario, v.tipoSalario, v.vinculo));
    conta(CriticaHorasSemanais(v.horas));
    conta(CriticaCbo(v.cbo));
    conta(CriticaCboInstrucao(v.instrucao, v.cbo));
    conta(CriticaVinculo(v.vinculo));
    // "0" is passed as the last argument of CriticaIdadeVinculo on every call.
    conta(CriticaIdadeVinculo(v.vinculo, v.nascimento, y, QStringLiteral("0")));
    conta(CriticaCausaDesligamento(v.causa));
    conta(CriticaDataDesligamento(v.desligamento, y));
    conta(CriticaDesligamentoCausa(v.desligamento, v.causa));
    for (int m = 1; m <= 12; ++m) {
        conta(CriticaRemuneracaoAbaixoContratual(v.mensal, m, v.tipoSalario, v.admissao, v.desligamento, v.vinculo,
                                                 v.afastamentos, v.salario));
        // "2062" is passed unchanged to every monthly call.
        conta(CriticaRemuneracaoMensal(v.mensal, m, v.tipoSalario, v.vinculo, QStringLiteral("2062"), v.desligamento,
                                       v.admissao, y));
        conta(CriticaValorDezVezes(v.mensal, m, v.mensal));
        // With the sample values, desligamento.mid(2, 2) turns "2011" into "11", and
        // admissao.mid(2) turns "10032007" into "032007".
        conta(CriticaHorasForaPeriodo(v.horasMes, v.desligamento.mid(2, 2), v.admissao.mid(2), m));
        conta(CriticaHorasSemRemuneracao(v.horasMes, v.mensal));
    }
    return erros;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    qputenv("KOVA_HOME", pasta.path().toUtf8());
    InstalaSeNecessario();
    TdmPLKova dm;
    // The codes of the sample link, so that its fields pass as a real link's would.
    struct Linha {
        const char *tabela, *chave, *codigo;
    };
    // For each table the code is deleted, then inserted, so exactly one row with it exists whether
    // or not the installation already had one.
    for (const Linha &l : {Linha{"TB8NACIO", "CoNacionalidade", "10"}, Linha{"TB8INSTR", "CoInstrucao", "07"},
                           Linha{"TB8TPADM", "CoTipoAdmissao", "2"}, Linha{"TB8TPSAL", "CoTipoSalarioContratual", "1"},
                           Linha{"TB8VINC", "CoVinculo", "10"}, Linha{"TB8DESL", "CoCausaDesligamento", "11"},
                           Linha{"TB8CBO", "CoCbo", "717020"}}) {
        const QString t = QLatin1String(l.tabela), c = QLatin1String(l.chave);
        executa(dm.dbKova(), QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t, c), {QLatin1String(l.codigo)});
        executa(dm.dbKova(), QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(t, c), {QLatin1String(l.codigo)});
    }
    // Called once, after the reference tables change and before the first pass.
    referenciasAlteradas();

    // The number of timed passes; the default is 100,000.
    const int vinculos = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    Vinculo v;
    // Its result is dropped and it falls outside the timer, so it is not in erros or in the time.
    checaVinculo(v);   // the first pass reads the reference tables
    QElapsedTimer t;
    t.start();
    qint64 erros = 0;
    // Every pass checks the same link, so erros is one pass's count multiplied by vinculos.
    for (int i = 0; i < vinculos; ++i) erros += checaVinculo(v);
    // nsecsElapsed keeps sub-millisecond precision for the per-link figure.
    const double s = t.nsecsElapsed() / 1e9;
    std::printf("regras de vinculo: %d vinculos em %.3f s (%.0f vinculos/s, %.2f us por vinculo; %lld codigos)\n",
                vinculos, s, vinculos / s, s * 1e6 / vinculos, static_cast<long long>(erros));
    return 0;
}
