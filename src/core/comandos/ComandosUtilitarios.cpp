#include "ComandosUtilitarios.h"

#include "Saida.h"
#include "cli/InterlocutorTerminal.h"
#include "cli/ProgressoTerminal.h"
#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "utilities/ugBackup.h"
#include "utilities/ugGeraIndice.h"

#include <QFileInfo>

namespace kova::comandos {

namespace {

constexpr int kCorreto = 0, kErros = 1, kInterrompido = 3;

int saida(ResultadoCopia r)
{
    switch (r) {
    case ResultadoCopia::Sucesso: return kCorreto;
    case ResultadoCopia::Interrompida: return kInterrompido;
    default: return kErros;
    }
}

}  // namespace

int Backup(const QStringList &args)
{
    if (args.size() != 1) return uso("backup ARQUIVO");
    InstalaSeNecessario();
    QSqlDatabase db = abreSessao();
    InterlocutorTerminal interlocutor;
    ProgressoTerminal progresso;
    return saida(GravaBackup(db, QFileInfo(args.first()).absoluteFilePath(), progresso));
}

int Restaurar(const QStringList &args)
{
    if (args.size() != 1) return uso("restaurar ARQUIVO");
    InstalaSeNecessario();
    QSqlDatabase db = abreSessao();
    InterlocutorTerminal interlocutor;
    ProgressoTerminal progresso;
    return saida(RestauraBackup(db, QFileInfo(args.first()).absoluteFilePath(), progresso));
}

int Indexar(const QStringList &args)
{
    if (!args.isEmpty()) return uso("indexar");
    InstalaSeNecessario();
    QSqlDatabase db = abreSessao();
    InterlocutorTerminal interlocutor;
    ProgressoTerminal progresso;
    return GeraIndices(db, progresso) ? kCorreto : kErros;
}

}  // namespace kova::comandos
