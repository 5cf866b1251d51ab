#include "ugGeraIndice.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/ErroBanco.h"
#include "data/PreparoServidor.h"
#include "data/Esquema.h"
#include "platform/Interlocutor.h"
#include "platform/Progresso.h"
#include "shell/Ugvertab.h"

#include <QSqlQuery>

#include <iterator>

namespace kova {

namespace {

// Bar positions of the 24 steps, in order.
constexpr int kPosicoes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0, 0, 0, 19};

void avisaProblemas()
{
    avisa(QStringLiteral("Arquivos com problemas. Reinstale novamente o sistema PLKOVA") + QString::number(AnoBaseAtual)
          + QLatin1Char('.'));
}

// SQLite's own check of every page and index: true when it answers "ok".
bool bancoIntegro(QSqlDatabase db)
{
    if (ehServidor(db)) return true;   // the server answers for its own pages
    try {
        QSqlQuery q = executa(db, QStringLiteral("PRAGMA integrity_check"));
        const bool ok = q.next() && q.value(0).toString() == QLatin1String("ok") && !q.next();
        q.finish();
        return ok;
    } catch (const ErroBanco &) {
        return false;
    }
}

}  // namespace

int PosicaoBarraIndice(int passo)
{
    return passo >= 0 && passo < int(std::size(kPosicoes)) ? kPosicoes[passo] : 0;
}

bool GeraIndices(QSqlDatabase db, Progresso &p)
{
    // On the office's server the indexes are the tables' owner's: a desk's
    // login is told who may rebuild them, before anything is tried.
    QString dono;
    if (ehServidor(db) && !PodeRecriarIndicesServidor(db, &dono)) {
        avisa(QStringLiteral("Os índices do banco de dados do escritório só podem ser recriados pelo administrador do "
                             "banco (papel \"%1\"), com \"kova indexar\" no login dele. As estações não precisam "
                             "recriá-los: o servidor mantém os índices.").arg(dono));
        return false;
    }
    p.inicio(QString(), kMaximoBarraIndices);
    if (!bancoIntegro(db)) {
        avisaProblemas();
        return false;
    }
    // A table the program requires that the database lacks: re-indexing cannot bring it back.
    QStringList faltam;
    for (const QString &t : tabelasRequeridas())
        if (!existeTabela(db, t)) faltam << t;
    if (!faltam.isEmpty()) {
        avisa(QStringLiteral("Faltam tabelas no banco de dados: %1. Restaure uma cópia de segurança ou instale "
                             "novamente o PLKOVA.").arg(faltam.join(QStringLiteral(", "))));
        avisaProblemas();
        return false;
    }
    const std::vector<Indice> &passos = indicesReindexacao();
    for (size_t i = 0; i < passos.size(); ++i) {
        const Indice &x = passos[i];
        if (!RecriaIndice(db, QLatin1String(x.arquivo), QLatin1String(x.nome), QLatin1String(x.campos), x.opcoes)) {
            avisaProblemas();
            return false;
        }
        if (const int posicao = PosicaoBarraIndice(int(i))) p.passo(posicao);
    }
    p.fim();
    avisa(QStringLiteral("Arquivos indexados com sucesso."));
    return true;
}

}  // namespace kova
