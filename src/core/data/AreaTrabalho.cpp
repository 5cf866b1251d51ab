#include "AreaTrabalho.h"

#include "BancoDados.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>

namespace kova {

QString PastaAreaTrabalho() { return PastaDados() + QStringLiteral("/Work"); }

QString NomeNaAreaTrabalho(const QString &prefixo)
{
    return PastaAreaTrabalho() + QLatin1Char('/') + prefixo + QLatin1Char('-') + QString::number(QCoreApplication::applicationPid());
}

bool ProcessoAtivo(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

namespace {

// Removes the entries of `pasta` matching `padrao` whose captured process number is gone.
void removeDeEncerrados(const QString &pasta, const QRegularExpression &padrao, bool semNumeroTambem = false)
{
    const QDir dir(pasta);
    if (!dir.exists()) return;
    for (const QFileInfo &fi : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = padrao.match(fi.fileName());
        if (!m.hasMatch()) {
            if (!semNumeroTambem) continue;
        } else if (ProcessoAtivo(m.captured(1).toLongLong())) {
            continue;
        }
        if (fi.isDir() && !fi.isSymLink()) QDir(fi.absoluteFilePath()).removeRecursively();
        else QFile::remove(fi.absoluteFilePath());
    }
}

}  // namespace

void LimpaSobrasDeExecucoes()
{
    // In the work area every entry is a run's; one without a process number is an older release's.
    removeDeEncerrados(PastaAreaTrabalho(), QRegularExpression(QStringLiteral("-(\\d+)(?:[-.]|$)")), true);
    removeDeEncerrados(PastaDados(), QRegularExpression(QStringLiteral("^R01TXZZZ\\.(\\d+)-.*\\.\\$\\$\\$$")));
    removeDeEncerrados(PastaPrograma(), QRegularExpression(QStringLiteral("^DADOS\\.instalando\\.(\\d+)\\.")));
}

}  // namespace kova
