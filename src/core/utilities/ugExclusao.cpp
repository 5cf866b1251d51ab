/*
 * Deletes an establishment with all its links, or chosen links of one establishment. Each function
 * takes the operation lock first and stops when it is refused. It then commits the marker through
 * MarcaOperacao, and only after that opens the transaction that deletes. A stop before the commit
 * therefore leaves the rows as they were, with the marker still written.
 */
#include "ugExclusao.h"

#include "data/BancoDados.h"
#include "entry/RepositorioEstabelecimento.h"
#include "entry/TravaEstabelecimento.h"
#include "ugManutencao.h"

#include <QSqlQuery>

namespace kova {

bool ExcluiEstabelecimento(QSqlDatabase db, const ChaveEstabelecimento &chave, Progresso &progresso)
{
    RepositorioEstabelecimento repo(db);
    if (!repo.existe(chave)) return false;
    // The lock comes before the marker, so a refused lock returns false and writes nothing on the
    // row.
    const TravaOperacao trava(db, {chave});
    if (!trava.concedida()) return false;
    MarcaOperacao(db, chave, QLatin1String(kMarcaExclusaoEstab));

    Transacao t(db);
    // The links key by key, so that the bar moves with the work.
    RepositorioVinculo vinculos(db);
    QList<ChaveVinculo> chaves;
    QSqlQuery q = executa(db,
                          QStringLiteral("select CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado from bd8Vinc"
                                         " where AnBase = ? and CoCgcCeiEstabelecimento = ?"
                                         " and NuPrefixoEstabelecimento = ?"),
                          {chave.anoBase, chave.inscricao, chave.prefixo});
    while (q.next()) chaves << ChaveVinculo{chave, q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    // All keys are read, and the query is finished, before any delete runs on the same connection.
    q.finish();
    // The row itself is step 1 and each link adds what ApagaVinculo returns: three links found
    // give a range of 4, reached as 1, 2, 3, 4.
    progresso.inicio(QStringLiteral("Excluindo estabelecimento ..."), chaves.size() + 1);
    repo.apaga(chave);
    qint64 feitos = 1;
    progresso.passo(feitos);
    for (const ChaveVinculo &c : chaves) {
        feitos += vinculos.ApagaVinculo(c);
        progresso.passo(feitos);
    }
    repo.apagaVinculos(chave);   // any link the keys could not name (an empty PIS)
    t.commit();
    progresso.fim();
    return true;
}

ResultadoExclusaoVinculos ExcluiVinculos(QSqlDatabase db, const ChaveEstabelecimento &estab,
                                         const QList<ChaveVinculo> &chaves, Progresso &progresso)
{
    ResultadoExclusaoVinculos r;
    const TravaOperacao trava(db, {estab});
    if (!trava.concedida()) {
        r.travado = true;
        return r;
    }
    MarcaOperacao(db, estab, QLatin1String(kMarcaExclusaoVinculos));
    Transacao t(db);
    RepositorioVinculo repo(db);
    progresso.inicio(QStringLiteral("Excluindo empregados ..."), chaves.size());
    for (qsizetype i = 0; i < chaves.size(); ++i) {
        ChaveVinculo c = chaves.at(i);
        // Every key is pointed at estab, whatever establishment it carried, so only links of the
        // locked establishment can be deleted.
        c.estabelecimento = estab;
        r.excluidos += repo.ApagaVinculo(c);
        progresso.passo(i + 1);
    }
    r.restantes = repo.RecontaEstabelecimento(estab).vinculos;
    // The marker is cleared in the same transaction as the deletes and the recount, so all of them
    // commit or none does.
    RepositorioEstabelecimento(db).defineOpcaoAberta(estab, QString());
    t.commit();
    progresso.fim();
    return r;
}

QString TextoExclusaoVinculos(int excluidos) { return QString::number(excluidos) + kSufixoExclusaoVinculos; }

}  // namespace kova
