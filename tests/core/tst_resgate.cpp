// A damaged database file: one page of the links made unreadable. The check
// finds it, the salvage saves every other row into a new database (the
// damaged file kept aside, the loss told per table), the backup copies what
// can be read and says what not, and the commands name the cause with exit 6.
#include "Apoio.h"
#include "DeclaracaoLimpa.h"

#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "platform/Progresso.h"
#include "shell/Ugvertab.h"
#include "utilities/ugBackup.h"
#include "utilities/ugResgate.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace kova;

namespace {

const int kVinculos = 400;

// Every row of a table of the database file, each as its values joined.
QStringList linhas(const QString &arquivo, const QString &tabela)
{
    QStringList r;
    const QString nome = QStringLiteral("kova-linhas");
    {
        QSqlDatabase db = abreConexaoArquivo(nome, arquivo);
        QSqlQuery q = executa(db, QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" ORDER BY rowid"));
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.record().count(); ++i) v << q.value(i).toString();
            r << v.join(QLatin1Char('|'));
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return r;
}

// Makes the table page that holds `marca` unreadable (its page-type byte
// overwritten); returns false when no such page was found.
bool danificaPaginaCom(const QString &arquivo, const QByteArray &marca)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadWrite)) return false;
    QByteArray dados = f.readAll();
    const int tamanhoPagina = (quint8(dados[16]) << 8) | quint8(dados[17]);
    for (qsizetype pos = dados.indexOf(marca); pos >= 0; pos = dados.indexOf(marca, pos + 1)) {
        const qsizetype inicio = pos / tamanhoPagina * tamanhoPagina + (pos < tamanhoPagina ? 100 : 0);
        if (dados[inicio] != 0x0D) continue;   // a leaf of a table (not of an index)
        f.seek(inicio);
        f.write("\x55\x55", 2);   // page type and the first byte after it
        return true;
    }
    return false;
}

}  // namespace

class TstResgate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (teste::testeNoServidor()) QSKIP("the pages of the database file itself");
    }

    void paginaDanificadaSalvaLinhaALinha()
    {
        teste::ProgramaTeste prog(false);
        InstalaSeNecessario();
        const QString banco = ArquivoBanco();
        // A name of its own on a link in the middle of the table.
        const QString meio = QStringLiteral("MARCA DO MEIO DA TABELA");
        abreSessao();
        teste::gravaDeclaracaoLimpa(sessao(), kVinculos);
        executa(sessao(), QStringLiteral("UPDATE BD8Vinc SET NoEmpregado = ? WHERE NuSequencialRegistro = ?"),
                {meio, QStringLiteral("%1").arg(kVinculos / 2, 6, 10, QLatin1Char('0'))});
        fechaSessao();
        const QStringList antes = linhas(banco, QStringLiteral("BD8Vinc"));
        const QStringList estabelecimentos = linhas(banco, QStringLiteral("BD8Emp"));
        QCOMPARE(antes.size(), kVinculos);
        QVERIFY(ProblemaIntegridade(banco).isEmpty());
        QVERIFY(danificaPaginaCom(banco, meio.toUtf8()));
        QVERIFY(!ProblemaIntegridade(banco).isEmpty());

        // A command that reads the links names the damage, with the environment's exit code.
        {
            QProcess kova;
            kova.setProcessChannelMode(QProcess::MergedChannels);
            kova.start(QStringLiteral(KOVA_BIN_DIR "/kova"), {QStringLiteral("verificar")});
            QVERIFY(kova.waitForFinished(120000));
            const QString saida = QString::fromUtf8(kova.readAll());
            QVERIFY2(kova.exitCode() == 6, qPrintable(QString::number(kova.exitCode()) + QLatin1Char(' ') + saida));
            QVERIFY2(saida.contains(QStringLiteral("banco de dados está danificado")), qPrintable(saida));
            QVERIFY2(saida.contains(QStringLiteral("kova resgatar")), qPrintable(saida));
        }

        // The backup copies what can be read and says what could not be.
        QTemporaryDir pasta;
        const QString copia = pasta.filePath(QStringLiteral("Kova2007.bkp"));
        {
            abreSessao();
            teste::InterlocutorRoteiro caixas;
            QCOMPARE(GravaBackup(sessao(), copia, semProgresso()), ResultadoCopia::Sucesso);
            QCOMPARE(caixas.textos().size(), 2);
            QVERIFY2(caixas.textos().first().contains(QStringLiteral("BD8Vinc: ")), qPrintable(caixas.textos().first()));
            QVERIFY2(caixas.textos().first().contains(QStringLiteral("ilegíveis não copiadas")), qPrintable(caixas.textos().first()));
            QCOMPARE(caixas.textos().last(), QStringLiteral("Gravação da cópia bem sucedida."));
            fechaSessao();
        }

        // The salvage: every readable row in a new database, the damaged file kept aside.
        const ResultadoResgate r = ResgataBanco(banco, semProgresso());
        QVERIFY(r.danificado && r.feito);
        QVERIFY(QFileInfo(r.guardado).isFile());
        QVERIFY(ProblemaIntegridade(banco).isEmpty());
        const QStringList depois = linhas(banco, QStringLiteral("BD8Vinc"));
        ResgateTabela vinc;
        for (const ResgateTabela &t : r.tabelas)
            if (t.tabela == QLatin1String("BD8Vinc")) vinc = t;
        QCOMPARE(vinc.salvas, qint64(depois.size()));
        QCOMPARE(vinc.salvas + vinc.perdidas, qint64(kVinculos));
        QVERIFY2(vinc.perdidas >= 1 && vinc.perdidas <= 10, qPrintable(QString::number(vinc.perdidas)));
        // Only the rows of the damaged page are missing; every other row is as it was.
        QStringList esperadas = antes;
        for (const QString &l : depois) QVERIFY(esperadas.removeOne(l));
        QCOMPARE(esperadas.size(), int(vinc.perdidas));
        QVERIFY(esperadas.join(QLatin1Char('\n')).contains(meio));
        QCOMPARE(linhas(banco, QStringLiteral("BD8Emp")), estabelecimentos);
        const QString texto = TextoResultadoResgate(r);
        QVERIFY2(texto.contains(QStringLiteral("BD8Vinc: %1 linhas salvas, %2 perdidas.").arg(vinc.salvas).arg(vinc.perdidas)), qPrintable(texto));
        QVERIFY2(texto.contains(r.guardado), qPrintable(texto));
        QVERIFY(VerificaTabelas(banco));

        // A sound database is left as it is.
        const QStringList dir = QDir(PastaDados()).entryList(QDir::Files);
        const ResultadoResgate deNovo = ResgataBanco(banco, semProgresso());
        QVERIFY(!deNovo.danificado && !deNovo.feito);
        QCOMPARE(QDir(PastaDados()).entryList(QDir::Files), dir);

        // The backup taken from the damaged file restores the rows it could read.
        abreSessao();
        executa(sessao(), QStringLiteral("DELETE FROM BD8Vinc"));
        {
            teste::InterlocutorRoteiro caixas;
            QCOMPARE(RestauraBackup(sessao(), copia, semProgresso()), ResultadoCopia::Sucesso);
        }
        fechaSessao();
        QCOMPARE(linhas(banco, QStringLiteral("BD8Vinc")), depois);
    }

    // A file that is no database at all: nothing of the declarations can be
    // read; the salvage still gives a working database with the shipped tables.
    void arquivoIlegivel()
    {
        teste::ProgramaTeste prog(false);
        InstalaSeNecessario();
        const QString banco = ArquivoBanco();
        QFile f(banco);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.write(QByteArray(100, 'x'));
        f.close();
        QVERIFY(!ProblemaIntegridade(banco).isEmpty());
        const ResultadoResgate r = ResgataBanco(banco, semProgresso());
        QVERIFY(r.feito);
        QVERIFY(VerificaTabelas(banco));
        const QString texto = TextoResultadoResgate(r);
        QVERIFY2(texto.contains(QStringLiteral("BD8Vinc: 0 linhas salvas, linhas perdidas (não se sabe quantas).")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("TB8MSG: ilegível; reinstalada")), qPrintable(texto));
    }
};

QTEST_GUILESS_MAIN(TstResgate)
#include "tst_resgate.moc"
