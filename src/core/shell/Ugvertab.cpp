#include "Ugvertab.h"

#include "data/BancoDados.h"
#include "data/ErroBanco.h"
#include "data/FalhaAmbiente.h"
#include "data/Esquema.h"
#include "platform/Interlocutor.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace kova {

namespace {

// Why an index could not be rebuilt: the table in use by another program, a
// full disk or a folder that cannot be written by its cause, anything else as
// the other users the re-indexing must be alone with.
void avisaFalha(const ErroBanco &e)
{
    if (e.ocupado())
        avisa(QStringLiteral("Nenhum usuário pode estar usando o sistema: \"") + e.mensagem() + QLatin1Char('"'));
    else if (const CausaAmbiente c = CausaAmbienteDe(e); c != CausaAmbiente::Nenhuma)
        avisa(TextoCausaAmbiente(c) + QStringLiteral("\nDetalhe: ") + e.mensagem());
    else
        avisa(QStringLiteral("Nenhum usuário pode estar usando o sistema!"));
}

}  // namespace

bool VerificaTabelas(const QString &arquivoBanco)
{
    if (!bancoNoServidor(arquivoBanco) && !QFileInfo(arquivoBanco).isFile()) return false;
    const QString conexao = QStringLiteral("kova-verificacao");
    bool ok = false;
    {
        QSqlDatabase db = abreConexao(conexao, arquivoBanco);
        ok = VerificaTabelas(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(conexao);
    return ok;
}

bool VerificaTabelas(QSqlDatabase db)
{
    for (const QString &t : tabelasRequeridas())
        if (!existeTabela(db, t)) return false;
    for (const Indice &i : indicesRequeridos())
        if (!existeIndice(db, QLatin1String(i.arquivo)))
            RecriaIndice(db, QLatin1String(i.arquivo), QLatin1String(i.nome), QLatin1String(i.campos), i.opcoes);
    return true;
}

bool RecriaIndice(QSqlDatabase db, const QString &tabelaIndice, const QString &nomeIndice,
                  const QString &campos, int opcoes)
{
    const int ponto = tabelaIndice.indexOf(QLatin1Char('.'));
    if (ponto < 0) {
        avisa(QStringLiteral("Parâmetro TabelaIndice deve conter nome da Tabela.indice"));
        return false;
    }
    const QByteArray arquivo = tabelaIndice.toUpper().toLatin1();
    const QByteArray nome = nomeIndice.toLatin1();
    const QByteArray listaCampos = campos.toLatin1();
    const Indice indice{arquivo.constData(), nome.constData(), listaCampos.constData(), opcoes};
    const QString tabela = tabelaIndice.left(ponto);
    // A missing table is told as such, not as a table in use.
    if (!existeTabela(db, tabela)) {
        avisa(QStringLiteral("A tabela %1 não existe no banco de dados.").arg(tabela));
        return false;
    }
    try {
        // The table is taken for this process alone while its index is rebuilt.
        executa(db, ehServidor(db) ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    } catch (const ErroBanco &e) {
        avisaFalha(e);
        return false;
    }
    try {
        if (ehServidor(db))   // the table is taken for this desk alone while its index is rebuilt
            executa(db, QStringLiteral("LOCK TABLE ") + identificador(db, tabela) + QStringLiteral(" IN EXCLUSIVE MODE"));
        executa(db, QStringLiteral("DROP INDEX IF EXISTS ") + identificador(db, kova::nomeIndice(indice, dialeto(db))));
        executa(db, sqlCriaIndice(indice, tabela, dialeto(db)));
        executa(db, QStringLiteral("COMMIT"));
        return true;
    } catch (const ErroBanco &e) {
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        avisaFalha(e);
        return false;
    }
}

}  // namespace kova
