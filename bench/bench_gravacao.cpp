// Writing 100,000 links: the writer's time beside the time of reading the same
// rows with the same queries (the physical cost of getting them out of the
// database). Target: the writer within 2x the reading.
#include "data/BancoDados.h"
#include "data/Esquema.h"
#include "data/Instalacao.h"
#include "output/ugClArquivo.h"
#include "output/ugGravaDecl00.h"
#include "shell/ugPrincipal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace kova;

namespace {

constexpr int kEstabelecimentos = 100;
// Links per establishment. A positive first argument replaces it; an argument of 0, negative or
// non-numeric becomes 1.
int kVinculosPorEstabelecimento = 1000;   // a smaller count may be given as the first argument

// The sequence number is added to a fixed 14-digit base, so i = 5 gives "11222333000105". No check
// digits are computed.
QString inscricao(int i) { return QStringLiteral("%1").arg(11222333000100LL + i, 14, 10, QLatin1Char('0')); }

// Every field of the table filled to its width (digits), the key fields given.
void insereLinhas(QSqlDatabase db, const QString &tabela, int quantidade, const std::function<void(QSqlRecord &, int)> &chave)
{
    // The schema's fields decide what to fill; db.record supplies the table's actual columns, in
    // order.
    const Tabela *t = tabelaPorNome(tabela);
    QSqlRecord r = db.record(tabela);
    for (const Campo &c : t->campos)
        r.setValue(QLatin1String(c.nome), c.tipo == Campo::Logico ? QVariant(0) : QVariant(QString(c.tamanho, QLatin1Char('1'))));
    QStringList nomes, marcas;
    for (int i = 0; i < r.count(); ++i) {
        // Column names are double-quoted in the generated SQL.
        nomes << QLatin1Char('"') + r.fieldName(i) + QLatin1Char('"');
        marcas << QStringLiteral("?");
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + nomes.join(QLatin1Char(',')) +
              QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'));
    for (int n = 0; n < quantidade; ++n) {
        // The callback rewrites the key fields of row n before the row is bound. Fields it does
        // not touch keep their fill value.
        chave(r, n);
        for (int i = 0; i < r.count(); ++i) q.addBindValue(r.value(i));
        // Any failed insert stops the program, printing the statement text.
        if (!q.exec()) qFatal("%s", qPrintable(q.lastQuery()));
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1) kVinculosPorEstabelecimento = std::max(1, QByteArray(argv[1]).toInt());
    QTemporaryDir pasta;
    qputenv("KOVA_HOME", pasta.path().toUtf8());
    InstalaSeNecessario();
    QSqlDatabase db = abreSessao();

    QStringList lista;
    {
        Transacao t(db);
        // One responsible-party row, left with its fill values.
        insereLinhas(db, QStringLiteral("BD8Resp"), 1, [](QSqlRecord &, int) {});
        for (int e = 0; e < kEstabelecimentos; ++e) {
            insereLinhas(db, QStringLiteral("BD8Emp"), 1, [&](QSqlRecord &r, int) {
                r.setValue(QStringLiteral("AnBase"), QStringLiteral("2007"));
                r.setValue(QStringLiteral("CoCgcCeiEstabelecimento"), inscricao(e));
                r.setValue(QStringLiteral("NuPrefixoEstabelecimento"), QStringLiteral("01"));
                r.setValue(QStringLiteral("InKovaNegEstabelecimento"), QStringLiteral("0"));
            });
            // Each establishment gets its links, with PIS numbers 0, 1, 2 and so on over 11
            // digits. The same PIS values recur under every establishment.
            insereLinhas(db, QStringLiteral("BD8Vinc"), kVinculosPorEstabelecimento, [&](QSqlRecord &r, int n) {
                r.setValue(QStringLiteral("AnBase"), QStringLiteral("2007"));
                r.setValue(QStringLiteral("CoCgcCeiEstabelecimento"), inscricao(e));
                r.setValue(QStringLiteral("NuPrefixoEstabelecimento"), QStringLiteral("01"));
                r.setValue(QStringLiteral("CoPisPasepEmpregado"), QStringLiteral("%1").arg(n, 11, 10, QLatin1Char('0')));
            });
            // The same year, registration and prefix are passed to the writer as its selection
            // list.
            lista << LinhaSelecao(QStringLiteral("2007"), inscricao(e), QStringLiteral("01"));
        }
        t.commit();
    }

    // Reading the same rows with the writer's queries, touching every value.
    QElapsedTimer relogio;
    relogio.start();
    qint64 lidos = 0, caracteres = 0;
    // These queries match the writer's: one establishment row, then its links in PIS, admission,
    // name and sequence order.
    for (int e = 0; e < kEstabelecimentos; ++e) {
        QSqlQuery q = executa(db, QStringLiteral("SELECT * FROM BD8Emp WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ? AND "
                                                 "NuPrefixoEstabelecimento = ?"),
                              {QStringLiteral("2007"), inscricao(e), QStringLiteral("01")});
        // Only one establishment row is expected, and its values are not read.
        q.next();
        QSqlQuery v = executa(db, QStringLiteral("SELECT * FROM BD8Vinc WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ? AND "
                                                 "NuPrefixoEstabelecimento = ? ORDER BY CoPisPasepEmpregado, "
                                                 "DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro"),
                              {QStringLiteral("2007"), inscricao(e), QStringLiteral("01")});
        while (v.next()) {
            const QSqlRecord r = v.record();
            for (int i = 0; i < r.count(); ++i) caracteres += r.value(i).toString().size();
            ++lidos;
        }
    }
    // The timer reports nanoseconds; dividing by 1e9 gives seconds as a fraction.
    const double leitura = relogio.nsecsElapsed() / 1e9;

    // The same reading with each link's record built (no file, no protocol), for scale.
    relogio.restart();
    qint64 bytes = 0;
    // The same counters object is passed to every MontaRegistroTipoDois call in this loop.
    ContadoresArquivo contadores;
    for (int e = 0; e < kEstabelecimentos; ++e) {
        QSqlQuery v = executa(db, QStringLiteral("SELECT * FROM BD8Vinc WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ? AND "
                                                 "NuPrefixoEstabelecimento = ? ORDER BY CoPisPasepEmpregado, "
                                                 "DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro"),
                              {QStringLiteral("2007"), inscricao(e), QStringLiteral("01")});
        while (v.next()) bytes += MontaRegistroTipoDois(v.record(), contadores).size();
    }
    const double montagem = relogio.nsecsElapsed() / 1e9;

    relogio.restart();
    OpcoesGravacao o;
    o.lista = lista;
    // The generation date and time are fixed rather than taken from the clock.
    o.dataGeracao = QStringLiteral("15012008");
    o.horaGeracao = QStringLiteral("090503");
    const int r = GravaDeclaracao(o);
    const double gravacao = relogio.nsecsElapsed() / 1e9;

    std::printf("vínculos lidos: %lld (%lld caracteres)\n", static_cast<long long>(lidos), static_cast<long long>(caracteres));
    std::printf("leitura das linhas: %.3f s\n", leitura);
    std::printf("leitura e montagem dos registros (%lld bytes): %.3f s\n", static_cast<long long>(bytes), montagem);
    std::printf("gravação (resultado %d, %d arquivos): %.3f s\n", r, int(ArquivosGravados().size()), gravacao);
    // Total write time divided by the first read time, printed against a target of 2.
    std::printf("razão gravação/leitura: %.2f (meta: até 2)\n", gravacao / leitura);
    // The local handle is dropped before fechaSessao(), so no copy of the connection is still held
    // while the session closes.
    db = QSqlDatabase();
    fechaSessao();
    // The exit status is 0 only when GravaDeclaracao returned GravacaoConcluida.
    return r == GravacaoConcluida ? 0 : 1;
}
