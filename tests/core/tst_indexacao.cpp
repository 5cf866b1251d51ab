// Re-indexing on request: every index rebuilt with the bar at its positions,
// a failing step ends the work, and a damaged database is caught first.
#include "Apoio.h"

#include "data/BancoDados.h"
#include "data/Esquema.h"
#include "platform/Progresso.h"
#include "utilities/ugGeraIndice.h"

#include <QTest>

using namespace kova;

namespace {

// Records what GeraIndices reports to the bar: the total passed to inicio, and every step value in
// the order it came, so a test can compare the whole sequence.
class RegistroProgresso final : public Progresso {
public:
    void inicio(const QString &, qint64 t) override { total = t; }
    void passo(qint64 atual) override { passos << atual; }
    qint64 total = 0;
    QList<qint64> passos;
};

// The final failure box. The failing tests expect it last, or alone when the damage is found
// before anything else is said.
const QString kProblemas = QStringLiteral("Arquivos com problemas. Reinstale novamente o sistema PLKOVA2007.");

// Drops each named index. Names such as TB8MSG.PX carry a dot, so each one goes through
// identificador instead of being pasted raw into the statement.
void remove(QSqlDatabase db, std::initializer_list<const char *> indices)
{
    for (const char *i : indices) executa(db, QStringLiteral("DROP INDEX ") + identificador(db, QLatin1String(i)));
}

// Builds the expected step list: ate(3) gives {1, 2, 3} and ate(0) gives an empty list.
QList<qint64> ate(int n)
{
    QList<qint64> r;
    for (int i = 1; i <= n; ++i) r << i;
    return r;
}

}  // namespace

class TstIndexacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recriaTodosOsIndices()
    {
        teste::ProgramaTeste prog;
        QSqlDatabase db = prog.db();
        // Four indexes from across the set are dropped, so the rebuild is seen to recreate them.
        remove(db, {"TB8MSG.PX", "TBUF.XG0", "BD8EMP.PX", "PISINDEV.PX"});
        teste::InterlocutorRoteiro caixas;
        RegistroProgresso p;
        QVERIFY(GeraIndices(db, p));
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Arquivos indexados com sucesso.")});
        QCOMPARE(int(indicesReindexacao().size()), 24);
        // Every index in the reindexing list must exist afterwards, not only the four that were
        // dropped.
        for (const Indice &i : indicesReindexacao()) QVERIFY2(existeIndice(db, QLatin1String(i.arquivo)), i.arquivo);
        QCOMPARE(p.total, qint64(kMaximoBarraIndices));
        // ate(18) << 19 is the same list as ate(19): one step per position from 1 to 19, in order,
        // none repeated or skipped.
        QCOMPARE(p.passos, ate(18) << 19);
    }

    // Step 16 (the link table) cannot be rebuilt over duplicate keys: the fifteen
    // before it are done, the establishment table and the later ones untouched.
    void paraNoPassoQueFalha()
    {
        teste::ProgramaTeste prog;
        QSqlDatabase db = prog.db();
        remove(db, {"TB8CBO.PX", "BD8VINC.PX", "BD8EMP.PX", "TB8FXCEP.PX"});
        // Two identical rows give BD8Vinc duplicate keys, so its index cannot be built.
        for (int i = 0; i < 2; ++i)
            executa(db, QStringLiteral("INSERT INTO BD8Vinc (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                                       "CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro) "
                                       "VALUES ('2007', '11222333000181', '01', '12345678901', '01012007', 'ANA', '000001')"));
        teste::InterlocutorRoteiro caixas;
        RegistroProgresso p;
        QVERIFY(!GeraIndices(db, p));
        // The warning about other users comes first, then the failure box.
        QCOMPARE(caixas.textos(), (QStringList{QStringLiteral("Nenhum usuário pode estar usando o sistema!"), kProblemas}));
        QCOMPARE(p.passos, ate(15));
        QVERIFY(existeIndice(db, QStringLiteral("TB8CBO.PX")));
        // The link index and every index after it stay missing.
        for (const char *i : {"BD8VINC.PX", "BD8EMP.PX", "TB8FXCEP.PX"}) QVERIFY2(!existeIndice(db, QLatin1String(i)), i);
    }

    // A required table missing (the responsible person's, the messages') is named;
    // no step is taken and success is never claimed.
    void tabelaAusente()
    {
        teste::ProgramaTeste prog;
        QSqlDatabase db = prog.db();
        remove(db, {"TB8CBO.PX"});
        executa(db, QStringLiteral("DROP TABLE BD8Resp"));
        executa(db, QStringLiteral("DROP TABLE TB8MSG"));
        teste::InterlocutorRoteiro caixas;
        RegistroProgresso p;
        QVERIFY(!GeraIndices(db, p));
        QCOMPARE(caixas.textos().size(), 2);
        // The first box must begin with the fixed prefix and name both tables. The compare is
        // upper-cased, so the case used in the message does not matter.
        QVERIFY2(caixas.textos().first().startsWith(QStringLiteral("Faltam tabelas no banco de dados: ")), qPrintable(caixas.textos().first()));
        for (const char *t : {"BD8RESP", "TB8MSG"})
            QVERIFY2(caixas.textos().first().toUpper().contains(QLatin1String(t)), t);
        QCOMPARE(caixas.textos().last(), kProblemas);
        QVERIFY(p.passos.isEmpty());
        // No rebuilding starts, so the dropped index stays missing.
        QVERIFY(!existeIndice(db, QStringLiteral("TB8CBO.PX")));
    }

    // A damaged index is found by the integrity check before any step is taken.
    void bancoDanificado()
    {
        if (teste::testeNoServidor()) QSKIP("damages the pages of the database file itself");
        teste::ProgramaTeste prog;
        QSqlDatabase db = prog.db();
        remove(db, {"TB8VINC.PX"});
        // With writable_schema on, sqlite_master itself is edited: TB8MSG.PX is given the root
        // page of TBUF.PX, so two schema entries share one b-tree for the integrity check to find.
        executa(db, QStringLiteral("PRAGMA writable_schema = ON"));
        executa(db, QStringLiteral("UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE name = "
                                   "'TBUF.PX') WHERE name = 'TB8MSG.PX'"));
        executa(db, QStringLiteral("PRAGMA writable_schema = OFF"));
        const QString nome = QStringLiteral("kova-danificado");
        {
            // A second connection under its own name reads the edited schema when it opens.
            QSqlDatabase outra = abreConexao(nome, db.databaseName());
            teste::InterlocutorRoteiro caixas;
            RegistroProgresso p;
            QVERIFY(!GeraIndices(outra, p));
            // Only the failure box appears; neither the success text nor the warning about users
            // is shown.
            QCOMPARE(caixas.textos(), QStringList{kProblemas});
            QVERIFY(p.passos.isEmpty());
            QVERIFY(!existeIndice(outra, QStringLiteral("TB8VINC.PX")));
            outra.close();
        }
        // The connection is removed only after the block, once its last QSqlDatabase handle is
        // gone; Qt warns when a connection still in use is removed.
        QSqlDatabase::removeDatabase(nome);
    }
};

QTEST_GUILESS_MAIN(TstIndexacao)
#include "tst_indexacao.moc"
