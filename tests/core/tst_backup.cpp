// Backup and restore of the declaration tables: the volume size, a round trip
// over two simulated diskettes, the archives refused, names that try to leave
// the work folder, and a restore killed in the middle of the replacement.
#include "Apoio.h"
#include "DeclaracaoLimpa.h"

#include "data/BancoDados.h"
#include "output/ugDriveDisquete.h"
#include "platform/Configuracao.h"
#include "platform/Progresso.h"
#include "utilities/TBackupFile.h"
#include "utilities/ugBackup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>

using namespace kova;

namespace {

// The three tables a backup covers; conteudo and esvazia both go over exactly these.
const char *const kTabelas[] = {"BD8Emp", "BD8Vinc", "BD8Resp"};

// Every row of the three tables, each as its values joined, sorted.
QStringList conteudo(QSqlDatabase db)
{
    QStringList r;
    for (const char *t : kTabelas) {
        QSqlQuery q = executa(db, QStringLiteral("SELECT * FROM ") + QLatin1String(t));
        while (q.next()) {
            QStringList v{QLatin1String(t)};
            for (int i = 0; i < q.record().count(); ++i) {
                if (nomeCatalogo(q.record().fieldName(i)).isEmpty()) continue;   // the server's row number
                // NULL is written as "<nulo>" so that it stays distinct from an empty string once
                // the values are joined.
                v << (q.value(i).isNull() ? QStringLiteral("<nulo>") : q.value(i).toString());
            }
            r << v.join(QLatin1Char('|'));
        }
    }
    // Sorting makes the comparison ignore the order in which rows come back, which a restore may
    // change.
    r.sort();
    return r;
}

void esvazia(QSqlDatabase db)
{
    // Only rows are deleted; the tables themselves stay.
    for (const char *t : kTabelas) executa(db, QStringLiteral("DELETE FROM ") + QLatin1String(t));
}

void move(const QString &de, const QString &para)
{
    // Creates the destination if needed and then moves plain files only, not subfolders. A failed
    // rename fails the test through QVERIFY, which returns only from move, and the caller goes on.
    QDir().mkpath(para);
    for (const QString &f : QDir(de).entryList(QDir::Files))
        QVERIFY(QFile::rename(QDir(de).filePath(f), QDir(para).filePath(f)));
}

// Swaps simulated diskettes when a volume is asked for: the folder's files go to
// the diskette taken out, and (restoring) the diskette asked for comes in.
class TrocaDisquetes final : public Interlocutor {
public:
    // The object installs itself as the interlocutor when built and removes itself when destroyed,
    // so every box shown during its lifetime comes here.
    TrocaDisquetes(const QString &unidade, const QString &guarda) : m_unidade(unidade), m_guarda(guarda)
    {
        defineInterlocutor(this);
    }
    ~TrocaDisquetes() override { defineInterlocutor(nullptr); }
    // A box that is not a volume request is recorded and answered with its default button. For
    // "Insira o volume n° 2", the drive folder's files go to disquete1 and, when restoring,
    // disquete2's files come into the drive folder.
    int mostra(const Caixa &c) override
    {
        textos << c.texto;
        const QString pedido = QStringLiteral("Insira o volume n° ");
        if (!c.texto.startsWith(pedido)) return c.padrao;
        // The number is the text after the fixed prefix; toInt gives 0 if anything other than
        // digits follows.
        const int n = c.texto.mid(pedido.size()).toInt();
        move(m_unidade, disquete(n - 1));
        if (restaurando) move(disquete(n), m_unidade);
        return BotaoOk;
    }
    // Diskette n is the folder disquete<n> inside the keeping folder, for example disquete2.
    QString disquete(int n) const { return m_guarda + QStringLiteral("/disquete%1").arg(n); }
    // While writing, this stays false, so a volume request only empties the drive folder into the
    // diskette just filled.
    bool restaurando = false;
    QStringList textos;

private:
    QString m_unidade, m_guarda;
};

// A tar.gz built by hand, to give the restore names of every kind.
struct Entrada {
    // Written to the archive exactly as given, so it may hold "..", folder parts or absolute
    // paths.
    QByteArray nome;
    int tipo;                 // AE_IFREG, AE_IFLNK
    QByteArray dados = {};    // contents, or the link's target
    QByteArray duro = {};     // hard link target
};

// Entries go into a fixed 1 MiB buffer. archive_write_open_memory stores the byte count it used in
// usado, and the buffer is cut to that count.
QByteArray tarGz(const QList<Entrada> &entradas)
{
    QByteArray buffer(1 << 20, '\0');
    size_t usado = 0;
    archive *a = archive_write_new();
    // A restricted-pax tar stream with a gzip filter.
    archive_write_set_format_pax_restricted(a);
    archive_write_add_filter_gzip(a);
    archive_write_open_memory(a, buffer.data(), size_t(buffer.size()), &usado);
    for (const Entrada &e : entradas) {
        archive_entry *x = archive_entry_new();
        archive_entry_set_pathname(x, e.nome.constData());
        archive_entry_set_filetype(x, unsigned(e.tipo));
        archive_entry_set_perm(x, 0644);
        if (e.tipo == AE_IFLNK) archive_entry_set_symlink(x, e.dados.constData());
        if (!e.duro.isEmpty()) archive_entry_set_hardlink(x, e.duro.constData());
        // Only regular files that are not hard links carry a body. Symlinks and hard links declare
        // size 0 and write no data, so the header and the bytes written always agree.
        archive_entry_set_size(x, e.tipo == AE_IFREG && e.duro.isEmpty() ? e.dados.size() : 0);
        archive_write_header(a, x);
        if (e.tipo == AE_IFREG && e.duro.isEmpty()) archive_write_data(a, e.dados.constData(), size_t(e.dados.size()));
        archive_entry_free(x);
    }
    archive_write_close(a);
    archive_write_free(a);
    buffer.resize(qsizetype(usado));
    return buffer;
}

// In the child process: restores and, once the first table has been replaced
// inside the transaction, says so and waits to be killed.
class EsperaNaSubstituicao final : public Progresso {
public:
    // The total given for each phase is recorded, so the pause happens only in the phase with
    // exactly three steps.
    void inicio(const QString &, qint64 total) override { m_total = total; }
    void passo(qint64) override
    {
        if (m_total != 3) return;   // the replacement of the three tables
        // Flushed at once so the parent, reading the pipe, sees the line before the sleep. The
        // 120-second sleep only has to outlast the parent's kill.
        std::printf("substituindo\n");
        std::fflush(stdout);
        QThread::sleep(120);
    }

private:
    qint64 m_total = 0;
};

// Asks to stop at the first step.
class Interrompe final : public Progresso {
public:
    // Every progress check asks to stop; paradaSemMensagem uses it for both the backup and the
    // restore.
    bool interromper() override { return true; }
};

// Child process entry point: opens a session with abreSessao and restores the file with the
// pausing progress. The return is reached only if the pause never comes and the restore finishes.
int restauraEEspera(const char *arquivo)
{
    abreSessao();
    EsperaNaSubstituicao p;
    RestauraBackup(sessao(), QString::fromLocal8Bit(arquivo), p);
    return 0;
}

}  // namespace

class TstBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Per these rows, the limit is the free space minus 20000, up to free space of 2,000,000,000;
    // above that it is held at 2,000,000,000. For example, 1457664 minus 20000 gives 1437664.
    void limiteVolume_data()
    {
        QTest::addColumn<qint64>("livre");
        QTest::addColumn<qint64>("limite");
        QTest::newRow("disquete") << qint64(1457664) << qint64(1437664);
        QTest::newRow("no limite") << qint64(2000000000) << qint64(1999980000);
        QTest::newRow("acima") << qint64(2000000001) << qint64(2000000000);
        QTest::newRow("disco grande") << qint64(3000000000) << qint64(2000000000);
    }
    void limiteVolume()
    {
        QFETCH(qint64, livre);
        QFETCH(qint64, limite);
        QCOMPARE(LimiteVolume(livre), limite);
    }

    // An empty simulated 1.44 MB diskette has its whole size free; a file on it takes its share.
    void espacoLivreDoDisquete()
    {
        teste::ProgramaTeste prog(false);
        QTemporaryDir disquete;
        // Drive A is mapped to a temporary folder with a declared capacity of 1457664 bytes. Free
        // space is that capacity minus the bytes of the files in the folder: after a 1000-byte
        // file it is 1456664.
        Configuracao::atual().defineUnidade(QLatin1Char('A'), {disquete.path(), 1457664});
        QCOMPARE(LimiteVolume(EspacoLivre(disquete.path())), qint64(1437664));
        QFile f(disquete.filePath(QStringLiteral("x")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'x'));
        f.close();
        QCOMPARE(EspacoLivre(disquete.path()), qint64(1456664));
        // A path that does not exist gives -1.
        QCOMPARE(EspacoLivre(disquete.filePath(QStringLiteral("nada"))), qint64(-1));
        Configuracao::atual().removeUnidade(QLatin1Char('A'));
    }

    // Backed up over two diskettes, the tables emptied, restored: the same rows.
    void idaEVoltaEmDoisDisquetes()
    {
        teste::ProgramaTeste prog;
        QSqlDatabase db = prog.db();
        teste::gravaDeclaracaoLimpa(db, 40);
        const QStringList antes = conteudo(db);
        QVERIFY(antes.size() > 40);

        // The archive's size on a plain folder, then a diskette that holds about half of it.
        QTemporaryDir pasta;
        const QString inteiro = pasta.filePath(QStringLiteral("inteiro.bkp"));
        {
            teste::InterlocutorRoteiro caixas;
            // Drive A is not mapped yet, so this backup is a single file, and its size sets the
            // diskette size for the real run.
            QCOMPARE(GravaBackup(db, inteiro, semProgresso()), ResultadoCopia::Sucesso);
            QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Gravação da cópia bem sucedida.")});
        }
        const qint64 tamanho = QFileInfo(inteiro).size();
        const QString unidade = pasta.filePath(QStringLiteral("a"));
        QDir().mkpath(unidade);
        // A limit of half the archive plus 200 bytes needs exactly two volumes. Adding
        // kFolgaVolume to the declared capacity puts back the margin the volume limit takes off.
        const qint64 limite = tamanho / 2 + 200;
        Configuracao::atual().defineUnidade(QLatin1Char('A'), {unidade, limite + kFolgaVolume});
        // The guard unmaps drive A even when a check fails and the test returns early.
        const auto remove = qScopeGuard([] { Configuracao::atual().removeUnidade(QLatin1Char('A')); });

        const QString arquivo = QDir(unidade).filePath(QStringLiteral("Kova2007.bkp"));
        TrocaDisquetes troca(unidade, pasta.path());
        QCOMPARE(GravaBackup(db, arquivo, semProgresso()), ResultadoCopia::Sucesso);
        // No volume request follows the last volume, so it is still in the drive folder and is
        // moved to disquete2 here.
        move(unidade, troca.disquete(2));
        QCOMPARE(troca.textos, (QStringList{QStringLiteral("Insira o volume n° 2"),
                                            QStringLiteral("Gravação da cópia bem sucedida.")}));
        // The first volume keeps the given name, and the second takes the extension .002.
        const QFileInfo v1(QDir(troca.disquete(1)).filePath(QStringLiteral("Kova2007.bkp")));
        const QFileInfo v2(QDir(troca.disquete(2)).filePath(QStringLiteral("Kova2007.002")));
        QVERIFY(v1.isFile() && v2.isFile());
        QVERIFY(v1.size() <= limite && v2.size() <= limite);

        // The tables are emptied and diskette 1 goes back into the drive. restaurando is set so
        // that the volume request brings diskette 2 in.
        esvazia(db);
        troca.textos.clear();
        troca.restaurando = true;
        move(troca.disquete(1), unidade);
        QCOMPARE(RestauraBackup(db, arquivo, semProgresso()), ResultadoCopia::Sucesso);
        QCOMPARE(troca.textos, (QStringList{QStringLiteral("Insira o volume n° 2"),
                                            QStringLiteral("Restauração da cópia bem sucedida.")}));
        QCOMPARE(conteudo(db), antes);
        // After a successful restore the restore work folder no longer exists.
        QVERIFY(!QFileInfo::exists(PastaTrabalhoRestauracao()));
    }

    // Archives refused before anything is unpacked: the data stays as it was.
    void recusadas_data()
    {
        // A non-empty title builds a real archive with that title through TBackupFile. A name with
        // an empty title writes a plain text file, and an empty name leaves no file at all. The
        // ".bak" row has a right title and is still refused.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("outro ano") << "Kova2006.bkp" << "Kova2006" << "Esse não é um arquivo de backup KOVA válido";
        QTest::newRow(".bak") << "Kova2007.bak" << "Kova2007" << "Extensao inválida de arquivo de backup.";
        QTest::newRow("inexistente") << "" << "" << "Arquivo inexistente.";
        QTest::newRow("não é cópia") << "texto.bkp" << "" << "Esse não é um arquivo de backup KOVA válido";
    }
    void recusadas()
    {
        QFETCH(QString, nome);
        QFETCH(QString, titulo);
        QFETCH(QString, mensagem);
        teste::ProgramaTeste prog;
        teste::gravaDeclaracaoLimpa(prog.db(), 2);
        const QStringList antes = conteudo(prog.db());
        QTemporaryDir pasta;
        // An empty name still needs a path; falta.bkp is never created.
        QString arquivo = pasta.filePath(nome.isEmpty() ? QStringLiteral("falta.bkp") : nome);
        if (!titulo.isEmpty()) {
            // Any small file named BD8EMP.DB is enough, since these archives are refused before
            // unpacking.
            QFile f(pasta.filePath(QStringLiteral("BD8EMP.DB")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            f.close();
            TBackupFile bk;
            bk.BackupTitle = titulo;
            QVERIFY(bk.Backup({f.fileName()}, arquivo));
        } else if (!nome.isEmpty()) {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("não sou uma cópia");
        }
        teste::InterlocutorRoteiro caixas;
        // Each refusal shows exactly one box with the row's message, and leaves the rows and the
        // work folder as they were.
        QCOMPARE(RestauraBackup(prog.db(), arquivo, semProgresso()), ResultadoCopia::Recusada);
        QCOMPARE(caixas.textos(), QStringList{mensagem});
        QCOMPARE(conteudo(prog.db()), antes);
        QVERIFY(!QFileInfo::exists(PastaTrabalhoRestauracao()));
    }

    // The extension's case does not matter, neither for the check nor for the files restored.
    void extensaoEmQualquerCaixa()
    {
        teste::ProgramaTeste prog;
        teste::gravaDeclaracaoLimpa(prog.db(), 3);
        const QStringList antes = conteudo(prog.db());
        QTemporaryDir pasta;
        teste::InterlocutorRoteiro caixas;
        // Upper case and then mixed case, each a full round trip over tables emptied between the
        // backup and the restore.
        for (const char *nome : {"COPIA.BKP", "copia.Bkp"}) {
            const QString arquivo = pasta.filePath(QLatin1String(nome));
            QCOMPARE(GravaBackup(prog.db(), arquivo, semProgresso()), ResultadoCopia::Sucesso);
            esvazia(prog.db());
            QCOMPARE(RestauraBackup(prog.db(), arquivo, semProgresso()), ResultadoCopia::Sucesso);
            QCOMPARE(conteudo(prog.db()), antes);
        }
    }

    // Names with folders, "..", absolute paths and links land in the work folder by
    // their bare names, or not at all; nothing is written outside it.
    void nomesConfinadosNaPastaDeTrabalho()
    {
        teste::ProgramaTeste prog;
        teste::gravaDeclaracaoLimpa(prog.db(), 1);
        const QStringList antes = conteudo(prog.db());
        QTemporaryDir fora;
        const QString alvo = fora.filePath(QStringLiteral("alvo"));
        QDir().mkpath(alvo);
        // An absolute path outside any work folder; afterwards it must not exist.
        const QByteArray absoluto = fora.filePath(QStringLiteral("absoluto.txt")).toUtf8();
        // Two ".." escapes, an absolute path, a link to a folder outside plus a file written
        // through it, a hard link to a system file, and an entry named "..".
        const QList<Entrada> entradas = {
            {"../fora.txt", AE_IFREG, "a"},
            {"../../../../../../../../tmp/fora2.txt", AE_IFREG, "b"},
            {absoluto, AE_IFREG, "c"},
            {"elo", AE_IFLNK, alvo.toUtf8()},
            {"elo/dentro.txt", AE_IFREG, "d"},
            {"duro", AE_IFREG, {}, "/etc/passwd"},
            {"..", AE_IFREG, "e"},
        };
        CabecalhoVolume cab;
        cab.identidade = 7;
        // The header lists bare names with their sizes, and the header bytes are written ahead of
        // the tar.gz.
        cab.conteudo = "titulo\tKova2007\narquivo\tfora.txt\t1\narquivo\tfora2.txt\t1\narquivo\tabsoluto.txt\t1\n"
                       "arquivo\tdentro.txt\t1\narquivo\tduro\t0\n";
        const QString arquivo = fora.filePath(QStringLiteral("malicioso.bkp"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cab.bytes() + tarGz(entradas));
        f.close();

        // The archive component writes bare names into the folder it is given, nothing outside it.
        const QString destino = fora.filePath(QStringLiteral("destino"));
        QDir().mkpath(destino);
        {
            TBackupFile bk;
            // TBackupFile::Restore on its own, into a plain folder: only the four regular files
            // land there, by their bare names.
            QVERIFY(bk.Restore(arquivo, destino));
        }
        // System and Hidden are included so that a dangling link or a dot file would show up too.
        QStringList escritos = QDir(destino).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        escritos.sort();
        QCOMPARE(escritos, (QStringList{"absoluto.txt", "dentro.txt", "fora.txt", "fora2.txt"}));
        // The bare-named copy holds the single byte "c", so the file's data arrived and not just
        // its name.
        QCOMPARE(QFile(QDir(destino).filePath(QStringLiteral("absoluto.txt"))).size(), qint64(1));

        // The archive holds no table file: the restore is refused after unpacking, saying
        // so; nothing changes, nothing stays behind in the work area, nothing went outside it.
        teste::InterlocutorRoteiro caixas;
        // None of the three table files is in the archive, so RestauraBackup refuses after
        // unpacking and lists each missing file in one message.
        QCOMPARE(RestauraBackup(prog.db(), arquivo, semProgresso()), ResultadoCopia::Recusada);
        QCOMPARE(caixas.textos(),
                 QStringList{QStringLiteral("A cópia de segurança não foi restaurada; nada foi alterado. O que ela contém de errado:\n"
                                            "- falta o arquivo BD8EMP.DB;\n- falta o arquivo BD8VINC.DB;\n- falta o arquivo BD8RESP.DB.")});
        QCOMPARE(conteudo(prog.db()), antes);
        QVERIFY(!QFileInfo::exists(PastaTrabalhoRestauracao()));
        // No escaping name reached the data folder, /tmp, the absolute path, or the link's target
        // folder.
        QVERIFY(!QFileInfo::exists(QDir(PastaDados()).filePath(QStringLiteral("fora.txt"))));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/fora2.txt")));
        QCOMPARE(QFileInfo(QString::fromUtf8(absoluto)).exists(), false);
        QVERIFY(QDir(alvo).isEmpty());
    }

    // Archives that would unpack far beyond what they declare or what the disk
    // holds: the restore stops within its bound, says so, and leaves nothing behind.
    void expansaoLimitada_data()
    {
        // Each row's list is the header's declaration of BD8EMP.DB, and the row's size is how many
        // zero bytes the stream really holds.
        QTest::addColumn<QByteArray>("lista");
        QTest::addColumn<qint64>("tamanho");   // of BD8EMP.DB in the stream
        QTest::newRow("maior que o declarado") << QByteArray("arquivo\tBD8EMP.DB\t10\n") << qint64(64) * 1024 * 1024;
        QTest::newRow("declarado além do disco") << QByteArray("arquivo\tBD8EMP.DB\t68719476737\n") << qint64(10);
        // The declared size equals the 256 MiB stream, far beyond the archive's own bytes.
        QTest::newRow("muito além dos bytes da cópia") << QByteArray("arquivo\tBD8EMP.DB\t268435456\n") << qint64(256) * 1024 * 1024;
    }
    void expansaoLimitada()
    {
        QFETCH(QByteArray, lista);
        QFETCH(qint64, tamanho);
        teste::ProgramaTeste prog;
        teste::gravaDeclaracaoLimpa(prog.db(), 1);
        const QStringList antes = conteudo(prog.db());
        QTemporaryDir fora;
        // A stream of zeros compresses a thousandfold: its archive stays small.
        const QString arquivo = fora.filePath(QStringLiteral("bomba.bkp"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        CabecalhoVolume cab;
        cab.identidade = 9;
        cab.conteudo = "titulo\tKova2007\n" + lista;
        f.write(cab.bytes());
        {
            // A 4 MiB buffer holds the compressed stream; the check below requires the finished
            // file to stay under 2 MiB.
            QByteArray buffer(4 << 20, '\0');
            size_t usado = 0;
            archive *a = archive_write_new();
            archive_write_set_format_pax_restricted(a);
            archive_write_add_filter_gzip(a);
            archive_write_open_memory(a, buffer.data(), size_t(buffer.size()), &usado);
            archive_entry *x = archive_entry_new();
            archive_entry_set_pathname(x, "BD8EMP.DB");
            archive_entry_set_filetype(x, AE_IFREG);
            archive_entry_set_perm(x, 0644);
            archive_entry_set_size(x, tamanho);
            archive_write_header(a, x);
            const QByteArray zeros(1 << 20, '\0');
            // Zeros are written in 1 MiB chunks, and the last chunk is cut to what remains.
            for (qint64 n = 0; n < tamanho; n += zeros.size())
                archive_write_data(a, zeros.constData(), size_t(std::min<qint64>(zeros.size(), tamanho - n)));
            archive_entry_free(x);
            archive_write_close(a);
            archive_write_free(a);
            f.write(buffer.constData(), qint64(usado));
        }
        f.close();
        QVERIFY(QFileInfo(arquivo).size() < 2 * 1024 * 1024);

        teste::InterlocutorRoteiro caixas;
        // Going past the bound counts as Erro, not Recusada, and shows the general restore error
        // message.
        QCOMPARE(RestauraBackup(prog.db(), arquivo, semProgresso()), ResultadoCopia::Erro);
        QCOMPARE(caixas.textos(), QStringList{QStringLiteral("Ocorreu um erro durante o processo de restauração.")});
        QCOMPARE(conteudo(prog.db()), antes);
        QVERIFY(!QFileInfo::exists(PastaTrabalhoRestauracao()));
    }

    // A stop ends the work without any message: no archive is left, no row changes.
    void paradaSemMensagem()
    {
        teste::ProgramaTeste prog;
        QSqlDatabase db = prog.db();
        teste::gravaDeclaracaoLimpa(db, 3);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("Kova2007.bkp"));
        teste::InterlocutorRoteiro caixas;
        Interrompe para;
        // A stopped backup returns Interrompida and leaves the folder empty, with no partial
        // archive.
        QCOMPARE(GravaBackup(db, arquivo, para), ResultadoCopia::Interrompida);
        QVERIFY(QDir(pasta.path()).isEmpty());
        QVERIFY(caixas.caixas.isEmpty());
        // A complete backup is made so that a restore can then be stopped.
        QCOMPARE(GravaBackup(db, arquivo, semProgresso()), ResultadoCopia::Sucesso);
        const QStringList antes = conteudo(db);
        esvazia(db);
        const QStringList vazio = conteudo(db);
        caixas.limpa();
        // A stopped restore leaves the emptied tables still empty.
        QCOMPARE(RestauraBackup(db, arquivo, para), ResultadoCopia::Interrompida);
        QVERIFY(caixas.caixas.isEmpty());
        QCOMPARE(conteudo(db), vazio);
        QCOMPARE(RestauraBackup(db, arquivo, semProgresso()), ResultadoCopia::Sucesso);
        QCOMPARE(conteudo(db), antes);
    }

    // A restore killed while the tables are being replaced leaves the old rows.
    void restauracaoMortaDeixaOsDadosAntigos()
    {
        if (teste::testeNoServidor()) QSKIP("kills a restore and checks the database file's own integrity");
        teste::ProgramaTeste prog;
        QSqlDatabase db = prog.db();
        teste::gravaDeclaracaoLimpa(db, 5);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("Kova2007.bkp"));
        {
            teste::InterlocutorRoteiro caixas;
            QCOMPARE(GravaBackup(db, arquivo, semProgresso()), ResultadoCopia::Sucesso);
        }
        // Rows change after the copy, so a restore that finished would differ from antes. Finding
        // antes afterwards shows the killed restore changed nothing.
        executa(db, QStringLiteral("DELETE FROM BD8Vinc WHERE rowid IN (SELECT rowid FROM BD8Vinc LIMIT 2)"));
        executa(db, QStringLiteral("UPDATE BD8Emp SET NoRazaoEstabelecimento = 'DEPOIS DA COPIA'"));
        const QStringList antes = conteudo(db);

        QProcess filho;
        // The test binary runs itself again, and main sends these arguments to restauraEEspera.
        filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--restaura-e-espera"), arquivo});
        QVERIFY(filho.waitForStarted());
        QByteArray saida;
        while (!saida.contains("substituindo") && filho.waitForReadyRead(60000)) saida += filho.readAllStandardOutput();
        // If the marker never came, the child's stderr becomes the failure message.
        QVERIFY2(saida.contains("substituindo"), filho.readAllStandardError().constData());
        filho.kill();
        QVERIFY(filho.waitForFinished());

        // The replacement was inside a transaction the killed child never finished, so this
        // connection still sees the old rows and the file passes its integrity check.
        QCOMPARE(conteudo(db), antes);
        QCOMPARE(valorUnico(db, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The flag with exactly one file argument runs the child branch before QTest reads the command
    // line; anything else is an ordinary test run.
    if (argc == 3 && qstrcmp(argv[1], "--restaura-e-espera") == 0) return restauraEEspera(argv[2]);
    TstBackup t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_backup.moc"
