#pragma once
// Backup and restore of the declaration tables (BD8Emp, BD8Vinc, BD8Resp).
// The backup packs a consistent copy of them into a ".bkp" archive titled
// "Kova" + base year, in volumes sized from the free space of the target; the
// restore checks the name and the title, unpacks into the work folder
// DADOS/Work and replaces the three tables in one transaction. Every message
// and volume request goes through the message seam, progress through `p`.

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace kova {

class Progresso;

enum class ResultadoCopia {
    Sucesso,
    Interrompida,   // stopped by the user or a refused volume request; no message
    Recusada,       // wrong extension, missing file, foreign archive, an archive whose tables
                    // hold what the program does not store (another base year, links without
                    // their establishment, numbers for text), or an establishment another
                    // desk holds (message shown)
    Erro,           // a failure of the archive or of the database (message shown)
    Ambiente,       // stopped by the environment: a full disk, a folder that may not be
                    // written, the office server lost (message with the cause shown)
};

inline constexpr qint64 kMaiorVolume = 2'000'000'000;
inline constexpr qint64 kFolgaVolume = 20'000;

// The volume size for a target with `livre` bytes free: 20,000 bytes less
// than the free space, and never more than 2,000,000,000.
qint64 LimiteVolume(qint64 livre);

QString TituloBackup();              // "Kova" + base year
QString ArquivoBackupPadrao();       // data folder + "/Kova" + base year + ".bkp"
QString PastaTrabalhoRestauracao();  // this process's folder in the work area (DADOS/Work/restauracao-<pid>)

// Writes the backup archive `arquivo` (its further volumes beside it) from
// the database of `db`. A damaged database file gives the rows that can be
// read, and the user is told what could not be copied.
ResultadoCopia GravaBackup(QSqlDatabase db, const QString &arquivo, Progresso &p);

// Restores the archive `arquivo` into the declaration tables of `db`, when
// every row it holds is sound (ProblemasDaCopia); what it unpacked into the
// work folder is removed whatever the outcome. On the
// server it holds every stored establishment meanwhile, and is refused
// (Recusada, the user told which desk) while another desk holds one.
// `confirma`, when given, is asked once the archive has passed its checks and
// before anything is replaced; false ends the restore (Interrompida).
ResultadoCopia RestauraBackup(QSqlDatabase db, const QString &arquivo, Progresso &p,
                              const std::function<bool()> &confirma = {});

}  // namespace kova
