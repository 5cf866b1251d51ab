/*
 * Keeps the responsible person in BD8Resp, treated as one row. Reads take the first row. grava
 * updates the row with the lowest rowid, or inserts one when the table is empty. Only the fields
 * listed by camposEditados are written in that save; the hint flag is read and written by its own
 * pair of methods.
 */
#include "RepositorioResponsavel.h"

#include "data/BancoDados.h"
#include "data/Esquema.h"

#include <QSqlRecord>

namespace kova {

const QStringList &RepositorioResponsavel::camposEditados()
{
    // Built on the first call and returned by reference from then on.
    static const QStringList k = {
        QStringLiteral("InInscrResponsavel"),      QStringLiteral("CoCgcCeiResponsavel"),
        QStringLiteral("NoResponsavelArquivo"),    QStringLiteral("EdLogradouroRespArquivo"),
        QStringLiteral("NuLogradouroRespArquivo"), QStringLiteral("TxComplementoRespArquivo"),
        QStringLiteral("NoBairroRespArquivo"),     QStringLiteral("CoCepRespArquivo"),
        QStringLiteral("CoMunicipioRespArquivo"),  QStringLiteral("NoMunicipioRespArquivo"),
        QStringLiteral("SgUfRespArquivo"),         QStringLiteral("NuFoneDDD"),
        QStringLiteral("NuFoneAssinante"),         QStringLiteral("TxEMailRespArquivo"),
        QStringLiteral("NoResponsavelDeclaracao"),
    };
    return k;
}

RegistroCampos RepositorioResponsavel::le() const
{
    RegistroCampos r;
    // LIMIT 1 reads the first row only; an empty table gives an empty map.
    QSqlQuery q = executa(m_db, QStringLiteral("SELECT * FROM BD8Resp LIMIT 1"));
    if (!q.next()) return r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        if (const QString n = nomeCatalogo(rec.fieldName(i)); !n.isEmpty()) r.insert(n, q.value(i).toString());
    return r;
}

void RepositorioResponsavel::grava(const RegistroCampos &campos)
{
    Transacao t(m_db);
    // The check runs inside the transaction, so the choice between UPDATE and INSERT and the write
    // itself belong to the same transaction.
    const bool existe = valorUnico(m_db, QStringLiteral("SELECT count(*) FROM BD8Resp")).toInt() > 0;
    QVariantMap valores;
    QStringList partes, marcas;
    for (const QString &n : camposEditados()) {
        // Every edited field is written. One missing from `campos` goes in as an empty text,
        // clearing that column.
        valores.insert(n, campos.value(n));
        partes << (existe ? n + QStringLiteral(" = :") + n : n);
        marcas << QLatin1Char(':') + n;
    }
    // When rows exist, only the one with the smallest rowid is updated.
    if (existe)
        executaNomeado(m_db,
                       QStringLiteral("UPDATE BD8Resp SET ") + partes.join(QLatin1Char(','))
                           + QStringLiteral(" WHERE rowid = (SELECT min(rowid) FROM BD8Resp)"),
                       valores);
    else
        executaNomeado(m_db,
                       QStringLiteral("INSERT INTO BD8Resp (") + partes.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                           + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                       valores);
    t.commit();
}

bool RepositorioResponsavel::dicasSemEmpregadosDesligadas() const
{
    // Only a stored value converting to 1 gives true; any other value gives false.
    return valorUnico(m_db, QStringLiteral("SELECT InDicasSemEmpregados FROM BD8Resp LIMIT 1")).toInt() == 1;
}

void RepositorioResponsavel::defineDicasSemEmpregadosDesligadas(bool desligadas)
{
    Transacao t(m_db);
    // With an empty table, a row holding only this flag is inserted; otherwise the UPDATE sets the
    // flag on every row.
    if (valorUnico(m_db, QStringLiteral("SELECT count(*) FROM BD8Resp")).toInt() == 0)
        executa(m_db, QStringLiteral("INSERT INTO BD8Resp (InDicasSemEmpregados) VALUES (?)"), {desligadas ? 1 : 0});
    else
        executa(m_db, QStringLiteral("UPDATE BD8Resp SET InDicasSemEmpregados = ?"), {desligadas ? 1 : 0});
    t.commit();
}

}  // namespace kova
