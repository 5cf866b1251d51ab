/*
 * Builds the restore window on the shared utility frame, with its text, progress caption and
 * cancel question. The constructor stores the file chooser in escolheArquivo, and executa calls it
 * when the run starts. A chosen archive is handed to RestauraBackup together with the session, the
 * progress reporter and a callback that asks the user to confirm the replacement, naming the
 * chosen file. Choosing nothing ends the run without touching the base.
 */
#include "ufmRestore00.h"

#include "data/BancoDados.h"
#include "output/ugDriveDisquete.h"
#include "platform/Configuracao.h"
#include "platform/Interlocutor.h"
#include "utilities/ugBackup.h"

#include <QFileInfo>

namespace kova {

TfmRestore00::TfmRestore00(QWidget *parent)
    : JanelaUtilitario(QStringLiteral("fmRestore00"), QStringLiteral("Restaurar Cópia de Segurança "),
                       {QStringLiteral("Esta opção permite ao usuário restaurar a cópia de segurança."),
                        QStringLiteral("Todas  as  informações  contidas  na  base  de  dados  do  sistema serão "),
                        QStringLiteral("substituídas pelas existentes nos arquivos."),
                        QString(),
                        QStringLiteral("Clique no botão <Iniciar> para restaurar os dados da cópia de segurança.")},
                       QStringLiteral("Progresso restauração da cópia de segurança"),
                       QStringLiteral("Cancelar o processo de Restore ?"), parent)
{
    escolheArquivo = [this] {
        // The dialog opens where the last backup was written or restored from;
        // else on drive A: when there is one, where backups usually are.
        const QString a = PastaUnidade(QStringLiteral("A"));
        QString inicio = Configuracao::atual().ultimaPasta(kPastaBackup);
        // Used only when no folder is stored yet; if drive A has no folder, the dialog opens on
        // the data folder.
        if (inicio.isEmpty()) inicio = QFileInfo(a).isDir() ? a : PastaDados();
        const QString arquivo = DialogoArquivo(this, false, QStringLiteral("Restaurar arquivo de Backup ..."),
                                               QStringLiteral("Backup Files (*.BKP *.bkp)"), inicio);
        // Only an actual choice updates the remembered folder, so cancelling the dialog keeps the
        // previous one.
        if (!arquivo.isEmpty()) Configuracao::atual().defineUltimaPasta(kPastaBackup, QFileInfo(arquivo).absolutePath());
        return arquivo;
    };
}

void TfmRestore00::executa(Progresso &p)
{
    const QString arquivo = escolheArquivo();
    // An empty name means the dialog was cancelled, so nothing is restored and nothing is asked.
    if (arquivo.isEmpty()) return;
    // Every table is replaced right after the choice: the user says so first.
    RestauraBackup(sessao(), arquivo, p, [&arquivo] {
        return confirma(QStringLiteral("Substituir todas as informações da base de dados pelas da cópia de segurança \"")
                            + QFileInfo(arquivo).fileName() + QStringLiteral("\"?"),
                        QStringLiteral("Confirmação"), BotaoNao);
    });
}

}  // namespace kova
