// The installed program: installed into a temporary DESTDIR, it runs from
// there with the build folder out of reach (hidden behind an empty file
// system in a mount namespace of its own when the system allows it): the
// command-line tool writes, analyses, checks and transmits a declaration
// through the transmission program of its libexec folder, and the desktop
// program starts and ends offscreen. The desktop entry and the metainfo
// validate, and no installed file points back into the build tree.
#include "Apoio.h"
#include "DeclaracaoLimpa.h"

#include "data/BancoDados.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace kova;
using namespace kova::teste;

namespace {

// The build root is the parent of the folder holding the built programs. It is both the source of
// cmake --install and the folder hidden from the installed programs.
const QString kBuild = QDir::cleanPath(QStringLiteral(KOVA_BIN_DIR "/.."));

// Holds the exit code and merged output of one child process. saida stays -1 when the process did
// not end normally.
struct Resultado {
    int saida = -1;
    QString texto;
};

// Runs a program to its end with the given environment, with stdout and stderr merged into one
// text.
Resultado roda(const QString &programa, const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    // Five-minute limit. A child still running then is reported as exit -1 with a timeout note.
    if (!p.waitForFinished(300000)) return {-1, QStringLiteral("tempo esgotado")};
    // A crash also gives -1, so a test that demands 0 fails on either.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

}  // namespace

class TstInstalacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Installs the build once for all tests. DESTDIR puts the /usr prefix under the temporary
    // folder, so m_usr is that folder plus /usr.
    void initTestCase()
    {
        QVERIFY(m_destino.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), m_destino.path());
        const Resultado r = roda(QStringLiteral(KOVA_CMAKE),
                                 {QStringLiteral("--install"), kBuild, QStringLiteral("--prefix"), QStringLiteral("/usr")}, env);
        QVERIFY2(r.saida == 0, qPrintable(r.texto));
        m_usr = m_destino.path() + QStringLiteral("/usr");
    }

    void arquivosInstalados()
    {
        // Paths relative to m_usr that must exist after installing; KOVA_LIBDIR_PRIVADA supplies
        // the folder of the private library.
        const QStringList arquivos = {QStringLiteral("bin/kova"), QStringLiteral("bin/plkova"),
                                 QStringLiteral(KOVA_LIBDIR_PRIVADA "/libkovaval.so"),
                                 QStringLiteral("libexec/plkova/DuzeDav2007/DuzeDav2007"),
                                 QStringLiteral("libexec/plkova/DuzeDav2007/DuzeDav2007CD"),
                                 QStringLiteral("libexec/plkova/libselar.so"),
                                 QStringLiteral("share/applications/br.com.plkova.PLKova.desktop"),
                                 QStringLiteral("share/metainfo/br.com.plkova.PLKova.metainfo.xml"),
                                 QStringLiteral("share/mime/packages/plkova.xml"),
                                 QStringLiteral("share/icons/hicolor/scalable/apps/plkova.svg"),
                                 QStringLiteral("share/icons/hicolor/48x48/apps/plkova.png"),
                                 QStringLiteral("share/icons/hicolor/256x256/apps/plkova.png"),
                                 QStringLiteral("share/man/pt_BR/man1/kova.1.gz"), QStringLiteral("share/man/pt_BR/man1/plkova.1.gz"),
                                 QStringLiteral("share/man/man1/kova.1.gz"),
                                 QStringLiteral("share/doc/plkova/copyright")};
        for (const QString &f : arquivos)
            QVERIFY2(QFile::exists(m_usr + QLatin1Char('/') + f), qPrintable(f));
        // Nothing installed refers to the build tree (no build-tree RPATH).
        const QByteArray lib = kBuild.toUtf8() + QByteArrayLiteral("/lib");
        // Reads every installed file whole, binaries included, and fails on the first one that
        // holds the build tree's lib path as raw bytes.
        QDirIterator it(m_usr, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains(lib), qPrintable(f.fileName()));
        }
    }

    void entradaEMetainfoValidam()
    {
        // Each validator runs on its file and must exit 0; its output goes into the failure
        // message.
        for (const auto &[programa, args] :
             {std::pair{QStringLiteral("desktop-file-validate"),
                        QStringList{m_usr + QStringLiteral("/share/applications/br.com.plkova.PLKova.desktop")}},
              std::pair{QStringLiteral("appstreamcli"),
                        QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                                    m_usr + QStringLiteral("/share/metainfo/br.com.plkova.PLKova.metainfo.xml")}}}) {
            // QSKIP ends the whole test function, so when desktop-file-validate is missing the
            // metainfo is not validated either.
            if (QStandardPaths::findExecutable(programa).isEmpty()) QSKIP(qPrintable(programa + QStringLiteral(" ausente")));
            const Resultado r = roda(programa, args);
            QVERIFY2(r.saida == 0, qPrintable(r.texto));
        }
    }

    // The installed programs at work, with the build folder out of reach.
    void programasInstaladosFuncionam()
    {
        // A fresh program folder holding a declaration, for the installed kova to write out and
        // check.
        ProgramaTeste prog;
        gravaDeclaracaoLimpa(prog.db(), 3);
        fechaSessao();
        // Shell script run with the install root as $1. It records the version and each command's
        // exit status as "name: status" lines, and takes the written file's name from the "Arquivo
        // gravado: " line. It runs the transmission with no display variables, then starts plkova
        // offscreen. It waits up to 300 tenths of a second for the lock file in KOVA_HOME and ends
        // plkova with TERM; the test expects exit 0 from that.
        const QString roteiro = QStringLiteral(R"SH(
set -u
K="$1/bin/kova"; P="$1/bin/plkova"
echo "versao: $("$K" --versao)"
saida=$("$K" gravar --unidade C --data 15012008); echo "gravar: $?"
arquivo=$(printf '%s\n' "$saida" | sed -n 's/^Arquivo gravado: //p' | head -n 1)
echo "arquivo: $arquivo"
"$K" analisar "$arquivo" >/dev/null; echo "analisar: $?"
"$K" conferir "$arquivo" >/dev/null; echo "conferir: $?"
env -u DISPLAY -u WAYLAND_DISPLAY "$K" transmitir "$arquivo" >/dev/null; echo "transmitir: $?"
QT_QPA_PLATFORM=offscreen KOVA_INTERLOCUTOR="registro:$KOVA_HOME/caixas.txt" "$P" & pid=$!
i=0; while [ ! -e "$KOVA_HOME/PLKova.lock" ] && kill -0 "$pid" 2>/dev/null && [ "$i" -lt 300 ]; do sleep 0.1; i=$((i+1)); done
sleep 1; kill -TERM "$pid" 2>/dev/null; wait "$pid"; echo "plkova: $?"
)SH");
        // KOVA_HOME points both programs at the test's folder. LD_LIBRARY_PATH is dropped, so
        // libraries are found only through what was installed.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KOVA_HOME"), prog.pasta());
        env.remove(QStringLiteral("LD_LIBRARY_PATH"));
        // Hide the build folder where the system lets us; else run as is.
        const bool isola = !QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty()
                           && roda(QStringLiteral("unshare"),
                                   {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                                    QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                    QStringLiteral("vazio"), kBuild})
                                      .saida == 0;
        Resultado r;
        if (isola) {
            // Inside the namespace, the build folder is covered with an empty tmpfs and its entry
            // count is printed as "build: N" before the script runs. Here $0 is sh, $1 the install
            // root and $2 the build folder. The mount exists only in that namespace, so this test
            // still sees the build tree.
            r = roda(QStringLiteral("unshare"),
                     {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"), QStringLiteral("sh"),
                      QStringLiteral("-c"), QStringLiteral("mount -t tmpfs vazio \"$2\" && ls -A \"$2\" | wc -l | sed 's/^/build: /'; ")
                                                + roteiro,
                      QStringLiteral("sh"), m_usr, kBuild},
                     env);
        } else {
            // Without isolation the script runs as is, and the build folder stays reachable.
            r = roda(QStringLiteral("sh"), {QStringLiteral("-c"), roteiro, QStringLiteral("sh"), m_usr}, env);
        }
        const QStringList linhas = r.texto.split(QLatin1Char('\n'));
        // Each expected line must appear whole among the output lines; the full output goes into
        // the failure message.
        auto tem = [&](const QString &l) { QVERIFY2(linhas.contains(l), qPrintable(l + QStringLiteral(" em:\n") + r.texto)); };
        // "build: 0" shows the folder was empty as seen by the installed programs.
        if (isola) tem(QStringLiteral("build: 0"));
        tem(QStringLiteral("versao: " KOVA_VERSAO));
        for (const char *passo : {"gravar", "analisar", "conferir", "transmitir", "plkova"})
            tem(QLatin1String(passo) + QStringLiteral(": 0"));
        // The receipt of the shipped transmission program stands beside the file.
        const QString arquivo = linhas.filter(QStringLiteral("arquivo: ")).value(0).mid(9);
        QVERIFY2(arquivo.endsWith(QStringLiteral(".dec")), qPrintable(r.texto));
        // chopped(4) removes ".dec", so the receipt is looked for under the same name with ".rec".
        QVERIFY(QFile::exists(arquivo.chopped(4) + QStringLiteral(".rec")));
    }

    // The Debian package carries the installed files.
    void pacoteDebian()
    {
        QTemporaryDir pasta;
        // cpack is looked for beside the cmake used for the install.
        const QString cpack = QFileInfo(QStringLiteral(KOVA_CMAKE)).absolutePath() + QStringLiteral("/cpack");
        const Resultado r = roda(cpack, {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                         kBuild + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), pasta.path()});
        QVERIFY2(r.saida == 0, qPrintable(r.texto));
        // Exactly one package file matching plkova_*.deb must come out.
        const QStringList pacotes = QDir(pasta.path()).entryList({QStringLiteral("plkova_*.deb")});
        QCOMPARE(pacotes.size(), 1);
        const Resultado conteudo = roda(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), pasta.filePath(pacotes.first())});
        QCOMPARE(conteudo.saida, 0);
        // The contents listing gives paths with a "./" prefix, hence the form of these names.
        for (const char *f : {"./usr/bin/kova", "./usr/bin/plkova", "./usr/libexec/plkova/DuzeDav2007/DuzeDav2007",
                              "./usr/libexec/plkova/libselar.so", "./usr/share/applications/br.com.plkova.PLKova.desktop",
                              "./usr/share/metainfo/br.com.plkova.PLKova.metainfo.xml",
                              "./usr/share/man/pt_BR/man1/kova.1.gz", "./usr/share/doc/plkova/copyright"})
            QVERIFY2(conteudo.texto.contains(QLatin1String(f)), f);
        // What the programs load as plugins is asked for; the private library
        // asks for no ldconfig run (no maintainer scripts at all).
        const Resultado controle = roda(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), pasta.filePath(pacotes.first()),
                                                                     QStringLiteral("Depends"), QStringLiteral("Recommends")});
        // Each of these packages must appear in the Depends or Recommends field.
        for (const char *p : {"libqt6sql6-sqlite", "qt6-qpa-plugins", "libqt6svg6", "libqt6sql6-psql"})
            QVERIFY2(controle.texto.contains(QLatin1String(p)), qPrintable(controle.texto));
        // The info listing of the package's control files must name neither postinst nor postrm.
        const Resultado scripts = roda(QStringLiteral("dpkg-deb"), {QStringLiteral("--info"), pasta.filePath(pacotes.first())});
        QVERIFY2(!scripts.texto.contains(QStringLiteral("postinst")) && !scripts.texto.contains(QStringLiteral("postrm")),
                 qPrintable(scripts.texto));
    }

    void ajudaDaLinhaDeComando()
    {
        const Resultado geral = roda(m_usr + QStringLiteral("/bin/kova"), {QStringLiteral("--ajuda")});
        QCOMPARE(geral.saida, 0);
        const Resultado gravar = roda(m_usr + QStringLiteral("/bin/kova"), {QStringLiteral("gravar"), QStringLiteral("--ajuda")});
        QCOMPARE(gravar.saida, 0);
        // Section 1 is the second line of gravar's help, taken as its usage; the general help must
        // repeat it word for word.
        const QString uso = gravar.texto.section(QLatin1Char('\n'), 1, 1).trimmed();
        QVERIFY2(uso.startsWith(QStringLiteral("kova gravar --unidade")), qPrintable(gravar.texto));
        QVERIFY(geral.texto.contains(uso));
        // Every command of the usage is described in the manual page.
        QFile man(QStringLiteral(KOVA_FONTE_DIR "/dist/man/kova.1"));
        QVERIFY(man.open(QIODevice::ReadOnly));
        // Strips the \f font escapes and then every other backslash, so a source line such as .B
        // kova gravar matches as plain text.
        const QString pagina = QString::fromUtf8(man.readAll()).remove(QStringLiteral("\\f")).remove(QLatin1Char('\\'));
        for (const QString &l : geral.texto.split(QLatin1Char('\n'))) {
            const QString t = l.trimmed();
            if (!t.startsWith(QStringLiteral("kova "))) continue;
            // The first two words of each usage line, e.g. "kova gravar" from "kova gravar
            // --unidade ...".
            const QString comando = t.section(QLatin1Char(' '), 0, 1);
            // The command must follow a .B or .BI macro, quoted or not.
            QVERIFY2(pagina.contains(QStringLiteral(".B ") + comando) || pagina.contains(QStringLiteral(".BI \"") + comando)
                         || pagina.contains(QStringLiteral(".BI ") + comando),
                     qPrintable(comando));
        }
    }

private:
    // Install destination, removed together with the test object.
    QTemporaryDir m_destino;
    // Install root under the destination. It is set in initTestCase and used by every later test.
    QString m_usr;
};

QTEST_GUILESS_MAIN(TstInstalacao)
#include "tst_instalacao.moc"
