/*
 * Defines the backup window. Its text, progress label and cancel question go to JanelaUtilitario,
 * escolheArquivo asks for the archive starting in the remembered backup folder, and executa writes
 * the backup with GravaBackup through the window's progress.
 */
#include "ufmBackup00.h"

#include "data/BancoDados.h"
#include "platform/Configuracao.h"
#include "utilities/ugBackup.h"

#include <QFileInfo>

namespace kova {

TfmBackup00::TfmBackup00(QWidget *parent)
    : JanelaUtilitario(QStringLiteral("fmBackup00"), QStringLiteral("Cópia de Segurança (Gravar)"),
                       {QStringLiteral("Esta opção permite ao usuário gravar em outro diretório do disco rígido, ou em um "),
                        QStringLiteral("disquete, cópia da base de dados da KOVA para uso posterior."),
                        QStringLiteral("Caso ocorra problemas com os dados do sistema o usuário deve recuperar os dados "),
                        QStringLiteral("copiados através da opção Restaurar Cópia de Segurança."),
                        QString(),
                        QStringLiteral("Importante: Faça uma cópia de segurança ao final de cada dia de trabalho."),
                        QString(),
                        QString(),
                        QStringLiteral("Clique no botão <Iniciar> para copiar os arquivos de dados da base do sistema.")},
                       QStringLiteral("Progresso da cópia de segurança"), QStringLiteral("Cancelar o processo de Backup ?"),
                       parent)
{
    escolheArquivo = [this] {
        // The archive's usual name, in the folder of the last backup (the data folder at first).
        const QString ultima = Configuracao::atual().ultimaPasta(kPastaBackup);
        // When a folder is remembered, only the default file's name is kept and placed in it, so a
        // remembered "/c" and a default ".../N.BKP" propose "/c/N.BKP".
        const QString proposto =
            ultima.isEmpty() ? ArquivoBackupPadrao() : ultima + QLatin1Char('/') + QFileInfo(ArquivoBackupPadrao()).fileName();
        const QString arquivo = DialogoArquivo(this, true, QStringLiteral("Cópia de Segurança"),
                                               QStringLiteral("Backup PLKOVA (BKP) (*.BKP *.bkp)"), proposto);
        // The folder is remembered only when a file was chosen, so cancelling keeps the previous
        // one.
        if (!arquivo.isEmpty()) Configuracao::atual().defineUltimaPasta(kPastaBackup, QFileInfo(arquivo).absolutePath());
        return arquivo;
    };
}

void TfmBackup00::executa(Progresso &p)
{
    const QString arquivo = escolheArquivo();
    // An empty name means the dialog was cancelled. Nothing is written, but the window still
    // closes, because iniciar closes it after executa returns.
    if (arquivo.isEmpty()) return;
    GravaBackup(sessao(), arquivo, p);
}

}  // namespace kova
