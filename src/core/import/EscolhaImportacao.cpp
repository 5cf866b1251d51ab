/*
 * Helpers of the import and analyser screens. The year choice is shown as text and parsed back to
 * a number. Prepared establishments are laid out as fixed-width lines, and the number and prefix
 * are read back from a chosen line by position. The Te8resp header row can be copied into BD8Resp,
 * and the work tables of each flow are dropped.
 */
#include "EscolhaImportacao.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/ResultadosEstacao.h"
#include "data/TabelasTrabalho.h"
#include "entry/RepositorioResponsavel.h"
#include "rules/Inscricoes.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

namespace kova {

QString TextoAnoImportacao(bool anoAnterior, int anoBase)
{
    return anoAnterior ? QStringLiteral("Anterior - Ano ") + QString::number(anoBase - 1)
                       : QStringLiteral("Atual - Ano ") + QString::number(anoBase);
}

int AnoImportacao(const QString &textoAno)
{
    // "Atual - Ano " is 12 characters and "Anterior - Ano " is 15, so the four characters after
    // either prefix are the year. Text matching neither prefix yields 0.
    if (textoAno.startsWith(QLatin1String("Atual - Ano "))) return textoAno.mid(12, 4).toInt();
    if (textoAno.startsWith(QLatin1String("Anterior - Ano "))) return textoAno.mid(15, 4).toInt();
    return 0;
}

bool LeiauteAnoAnterior(const QString &textoAno) { return textoAno.contains(QLatin1String("Anterior")); }

QString LinhaEstabelecimentoPreparado(const EstabelecimentoPreparado &e)
{
    const QString dois = QStringLiteral("  ");
    // The formatted number fills the first 18 columns and two spaces follow, so the prefix starts
    // at column 20. EscolhaDaLinhaImportacao reads both back by these positions.
    return AjustaDireita(FormataInscricao(e.inscricao, e.tipoInscricao), 18) + dois + e.prefixo + dois
           + AjustaDireita(e.nome, 30) + dois + e.vinculos;
}

QStringList LinhasEstabelecimentosPreparados(QSqlDatabase db, int anoImportacao)
{
    QStringList r;
    for (const EstabelecimentoPreparado &e : EstabelecimentosPreparados(db, anoImportacao))
        r << LinhaEstabelecimentoPreparado(e);
    return r;
}

EstabelecimentoEscolhido EscolhaDaLinhaImportacao(const QString &linha)
{
    QString numero = TiraMascara(linha.left(18)).trimmed();
    // A 12-character number becomes 14. "00" is added only once, so anything shorter still stays
    // under 14.
    if (numero.size() < 14) numero.prepend(QStringLiteral("00"));
    return {numero, linha.mid(20, 2)};
}

bool ArquivoPreparadoRetificacao(QSqlDatabase db)
{
    QSqlQuery q = executa(db, QStringLiteral("SELECT InRetificacao FROM Te8resp LIMIT 1"));
    // False also when Te8resp has no row.
    return q.next() && q.value(0).toBool();
}

OpcoesConsistencia OpcoesArquivoAnalisado()
{
    OpcoesConsistencia o;
    o.tabelasTrabalho = true;
    o.criticaResponsavel = true;
    o.modoArquivo = true;
    return o;
}

bool ImportaResponsavel(QSqlDatabase db)
{
    // A responsible record that already has a CoCgcCeiResponsavel is left untouched, and the
    // result is false.
    if (!RepositorioResponsavel(db).le().value(QStringLiteral("CoCgcCeiResponsavel")).trimmed().isEmpty()) return false;
    QSqlQuery q = executa(db, QStringLiteral("SELECT * FROM Te8resp LIMIT 1"));
    if (!q.next()) return false;
    // Every field of the header; the program's own switches of the row (InDicas...) stay as they are.
    const QSqlRecord r = q.record();
    QVariantMap valores;
    QStringList nomes, marcas, atribuicoes;
    for (int i = 0; i < r.count(); ++i) {
        const QString n = nomeCatalogo(r.fieldName(i));
        if (n.isEmpty()) continue;   // the server's row number
        if (n.startsWith(QLatin1String("InDicas"), Qt::CaseInsensitive)) continue;
        valores.insert(n, r.value(i));
        nomes << n;
        marcas << QLatin1Char(':') + n;
        atribuicoes << n + QStringLiteral(" = :") + n;
    }
    // The count and the write run inside one transaction, which is committed only at the end.
    Transacao t(db);
    // Only the row with the lowest rowid is updated. An INSERT is done only when BD8Resp is empty.
    if (valorUnico(db, QStringLiteral("SELECT count(*) FROM BD8Resp")).toInt() > 0)
        executaNomeado(db,
                       QStringLiteral("UPDATE BD8Resp SET ") + atribuicoes.join(QLatin1Char(','))
                           + QStringLiteral(" WHERE rowid = (SELECT min(rowid) FROM BD8Resp)"),
                       valores);
    else
        executaNomeado(db,
                       QStringLiteral("INSERT INTO BD8Resp (") + nomes.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                           + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                       valores);
    t.commit();
    return true;
}

void ApagaTabelasImportacao(QSqlDatabase db)
{
    // The import flow drops TE8Imp, where the analyser flow drops Te8ErrWa instead.
    for (const char *t : {"Te8emp", "Te8vinc", "Te8resp", "TE8Imp", "Te8stru"}) ApagaTabela(db, QLatin1String(t));
}

void ApagaTabelasAnalisador(QSqlDatabase db)
{
    for (const char *t : {"Te8emp", "Te8vinc", "Te8resp", "Te8ErrWa", "Te8stru"}) ApagaTabela(db, QLatin1String(t));
}

void ApagaProtocoloAnalisador(QSqlDatabase db)
{
    for (const QString &t : TabelasResultado(Resultado::Protocolo)) ApagaTabela(db, t);
    // With none of its tables left, the publication clears the desk's copy.
    PublicaResultado(db, Resultado::Protocolo);
}

}  // namespace kova
