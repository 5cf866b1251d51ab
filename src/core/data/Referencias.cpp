/*
 * Imports reference tables from a folder of CSV files and reports their row counts.
 * ImportaReferencias loads every reference table as stored into a ConjuntoReferencias, applies the
 * folder's files to it, and rewrites only the tables that changed, all in one transaction,
 * recording row counts before and after. TextoImportacao and TextoContagem format those counts in
 * Brazilian number style.
 */
#include "Referencias.h"

#include "BancoDados.h"
#include "ConversaoReferencias.h"
#include "ErroBanco.h"
#include "Esquema.h"

#include <QDir>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

namespace kova {

namespace {

// Fields are quoted for the connection's dialect and kept in nomesCampos order, so SELECT and
// INSERT columns line up with the indexes used when reading and binding.
QString listaCampos(QSqlDatabase db, const Tabela &t)
{
    QStringList nomes;
    for (const QString &c : t.nomesCampos()) nomes << identificador(db, c);
    return nomes.join(QLatin1Char(','));
}

qint64 contaLinhas(QSqlDatabase db, const QString &tabela)
{
    return valorUnico(db, QStringLiteral("SELECT count(*) FROM ") + identificador(db, tabela)).toLongLong();
}

TabelaReferencia leTabela(QSqlDatabase db, const Tabela &t)
{
    TabelaReferencia r{t.nomesCampos(), {}};
    QSqlQuery q = executa(db, QStringLiteral("SELECT %1 FROM %2").arg(listaCampos(db, t), identificador(db, QLatin1String(t.nome))));
    while (q.next()) {
        QStringList linha;
        for (int i = 0; i < int(t.campos.size()); ++i)
            linha << (q.isNull(i) ? QString() : q.value(i).toString());
        r.linhas << linha;
    }
    return r;
}

void gravaTabela(QSqlDatabase db, const Tabela &t, const TabelaReferencia &dados)
{
    const QString nome = QLatin1String(t.nome);
    // The whole table is deleted and inserted again, inside the caller's transaction.
    executa(db, QStringLiteral("DELETE FROM ") + identificador(db, nome));
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(identificador(db, nome), listaCampos(db, t),
                                 QStringList(int(t.campos.size()), QStringLiteral("?")).join(QLatin1Char(',')));
    QSqlQuery q(db);
    if (!q.prepare(sql)) throw ErroBanco::de(q.lastError(), sql);
    for (const QStringList &linha : dados.linhas) {
        for (int i = 0; i < int(t.campos.size()); ++i) {
            // value() gives an empty string for a missing column, so a short line binds empty
            // values.
            const QString v = linha.value(i);
            if (t.campos[size_t(i)].tipo == Campo::Logico)
                q.bindValue(i, v.isEmpty() ? QVariant() : QVariant(v == QLatin1String("1") ? 1 : 0));
            else
                q.bindValue(i, v);
        }
        // The error names the table and the row's first value.
        if (!q.exec()) throw ErroBanco::de(q.lastError(), nome + QStringLiteral(" código ") + linha.value(0));
    }
}

}  // namespace

ResumoReferencias ImportaReferencias(QSqlDatabase db, const QString &pasta)
{
    ConjuntoReferencias conjunto;
    for (const Tabela &t : catalogoTabelas())
        if (t.grupo == Tabela::Referencia) conjunto.tabela(QLatin1String(t.nome)) = leTabela(db, t);

    ResumoReferencias resumo;
    resumo.arquivos = conjunto.aplicaPasta(pasta);
    for (const QString &arquivo : QDir(pasta).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name))
        if (!resumo.arquivos.contains(arquivo)) resumo.ignorados << arquivo;
    QStringList trocar = conjunto.alteradas();
    // The state rows of the municipality tree follow the states.
    if (trocar.contains(QLatin1String("TBUF")) && !trocar.contains(QLatin1String("TB8MUNIC")))
        trocar << QStringLiteral("TB8MUNIC");
    conjunto.completa();

    Transacao tr(db);
    for (const Tabela &t : catalogoTabelas()) {
        const QString nome = QLatin1String(t.nome);
        if (!trocar.contains(nome)) continue;
        // The count before is taken ahead of the delete; the count after is taken once the rows
        // are inserted.
        ContagemTabela c{nome, contaLinhas(db, nome), 0};
        gravaTabela(db, t, *conjunto.procura(nome));
        c.depois = contaLinhas(db, nome);
        resumo.tabelas << c;
    }
    // Tables are committed together, so one failing row leaves all of them as they were.
    tr.commit();
    return resumo;
}

QList<ContagemTabela> ContaReferencias(QSqlDatabase db)
{
    QList<ContagemTabela> r;
    for (const Tabela &t : catalogoTabelas()) {
        if (t.grupo != Tabela::Referencia) continue;
        const qint64 n = contaLinhas(db, QLatin1String(t.nome));
        // Nothing is imported here, so the counts before and after are the same.
        r << ContagemTabela{QLatin1String(t.nome), n, n};
    }
    return r;
}

QString TextoImportacao(const QString &pasta, const ResumoReferencias &resumo)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // When no table was rewritten, this single line is the whole text.
    if (resumo.tabelas.isEmpty())
        return QStringLiteral("Nenhum arquivo de tabela de referência encontrado em %1.\n").arg(pasta);
    QString texto = QStringLiteral("Tabelas de referência importadas de %1\n").arg(pasta);
    texto += QStringLiteral("Arquivos usados: %1\n").arg(resumo.arquivos.join(QStringLiteral(", ")));
    if (!resumo.ignorados.isEmpty())
        texto += QStringLiteral("Arquivos sem tabela correspondente (não usados): %1\n")
                     .arg(resumo.ignorados.join(QStringLiteral(", ")));
    for (const ContagemTabela &c : resumo.tabelas)
        texto += QStringLiteral("  %1 %2 linhas (antes %3)\n")
                     .arg(c.tabela, -9)
                     .arg(br.toString(c.depois), 7)
                     .arg(br.toString(c.antes));
    return texto;
}

QString TextoContagem(const QList<ContagemTabela> &contagem)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    QString texto = QStringLiteral("Tabelas de referência:\n");
    for (const ContagemTabela &c : contagem)
        texto += QStringLiteral("  %1 %2 linhas\n").arg(c.tabela, -9).arg(br.toString(c.depois), 7);
    return texto;
}

}  // namespace kova
