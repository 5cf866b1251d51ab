/*
 * Each Abre call creates its window on the stack with the given parent and runs it modally. The
 * window exists only until exec returns, and the caller learns nothing of the outcome.
 */
#include "Utilitarios.h"

#include "ufmBackup00.h"
#include "ufmConfiguraBanco.h"
#include "ufmGeraIndice.h"
#include "ufmPesq.h"
#include "ufmRestore00.h"

namespace kova {

namespace {
template <typename Janela>
void abreModal(QWidget *parent)
{
    Janela janela(parent);
    janela.exec();
}
}  // namespace

void AbreBackup(QWidget *parent) { abreModal<TfmBackup00>(parent); }
void AbreRestauracao(QWidget *parent) { abreModal<TfmRestore00>(parent); }
void AbreIndexacao(QWidget *parent) { abreModal<TfmGeraIndice>(parent); }
void AbrePesquisa(QWidget *parent) { abreModal<TfmPesq>(parent); }
void AbreConfiguracaoBanco(QWidget *parent) { abreModal<TfmConfiguraBanco>(parent); }

}  // namespace kova
