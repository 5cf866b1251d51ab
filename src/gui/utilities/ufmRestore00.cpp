#include "ufmRestore00.h"

#include "data/BancoDados.h"
#include "output/ugDriveDisquete.h"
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
        // The dialog opens on drive A: when there is one, where backups usually are.
        const QString a = PastaUnidade(QStringLiteral("A"));
        return DialogoArquivo(this, false, QStringLiteral("Restaurar arquivo de Backup ..."),
                              QStringLiteral("Backup Files (*.BKP *.bkp)"), QFileInfo(a).isDir() ? a : PastaDados());
    };
}

void TfmRestore00::executa(Progresso &p)
{
    const QString arquivo = escolheArquivo();
    if (arquivo.isEmpty()) return;
    RestauraBackup(sessao(), arquivo, p);
}

}  // namespace kova
