#pragma once
// The work area of the program folder (DADOS/Work): the temporary copies a
// run makes (tables cut for a backup, an archive being unpacked) live there,
// never in the system's shared temporary folder, each under a name that
// carries the process number. What a killed run left behind (there, the
// import's working copy in DADOS, a half-built installation) is removed by
// the next run once its process is gone.

#include <QString>

namespace kova {

QString PastaAreaTrabalho();   // PastaDados() + "/Work"

// A name for a temporary folder or file of this process in the work area:
// "<prefixo>-<pid>" (QTemporaryDir/QTemporaryFile add their own part after it).
QString NomeNaAreaTrabalho(const QString &prefixo);

// Whether the process `pid` still runs on this machine.
bool ProcessoAtivo(qint64 pid);

// Removes what runs that ended without cleaning up left behind: entries of
// the work area, the import's working copies "R01TXZZZ.<pid>-….$$$" of the
// data folder and half-built installations "DADOS.instalando.<pid>.…" of the
// program folder, whose process is gone. Entries of running processes stay.
void LimpaSobrasDeExecucoes();

}  // namespace kova
