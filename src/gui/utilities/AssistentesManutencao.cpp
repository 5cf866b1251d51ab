/*
 * Opens the maintenance windows modally. Deletion goes through TfmExcluir, which may refuse the
 * key. The wizards share executa, which creates a fresh state, shows the first page at the wizard
 * position and returns whether a page set concluido.
 */
#include "AssistentesManutencao.h"

#include "ufmAltVinculo.h"
#include "ufmCopEstab.h"
#include "ufmExclMult.h"
#include "ufmExcluir.h"

namespace kova {

namespace {

template <typename Primeira>
bool executa(QWidget *parent, const QString &titulo)
{
    EstadoManutencao estado;
    estado.titulo = titulo;
    Primeira pagina(estado, parent);
    PosicionaAssistente(&pagina);
    pagina.exec();
    return estado.concluido;
}

}  // namespace

bool AbreExcluir(QWidget *parent, const ChaveEstabelecimento &chave)
{
    TfmExcluir janela(parent);
    // When abre refuses the key, the window is never shown and false is returned.
    if (!janela.abre(chave)) return false;
    janela.exec();
    return janela.excluido();
}

bool AbreCopEstab(QWidget *parent) { return executa<TfmCopEstab00>(parent, kTituloCopEstab); }
bool AbreExclMult(QWidget *parent) { return executa<TfmExclMult00>(parent, kTituloExclMult); }
bool AbreAltVinculo(QWidget *parent) { return executa<TfmAltVinculo00>(parent, kTituloAltVinculo); }

}  // namespace kova
