/*
 * Runs the link queries of the declaration module on the connection given at construction.
 * quConVinculo appends a caller's clause to a fixed select over BD8Vinc. quContaEmpreg and
 * quContaEstrang share conta, which binds the base year, inscription and prefix of one
 * establishment and reads the single count.
 */
#include "udmEntradaDados.h"

#include "BancoDados.h"

namespace kova {

namespace {
const QString kContaEmpreg = QStringLiteral(
    "select count(*)\n"
    "from BD8Vinc\n"
    "where  AnBase= :sAnoBase  and\n"
    "           CoCGCCEIEstabelecimento= :sInscricao  and\n"
    "           NuPrefixoEstabelecimento= :sPrefixo");
// Same key as kContaEmpreg, plus the nationality condition, so this count never exceeds the one
// from kContaEmpreg for the same arguments.
const QString kContaEstrang = QStringLiteral(
    "select count(*)\n"
    "from BD8Vinc\n"
    "where  AnBase= :sAnoBase  and\n"
    "           CoCGCCEIEstabelecimento= :sInscricao  and\n"
    "           NuPrefixoEstabelecimento= :sPrefixo and\n"
    "           CoNacionalidade <> '10'");

// The three parameter names must match the placeholders in both statements.
int conta(QSqlDatabase db, const QString &sql, const QString &ano, const QString &insc, const QString &pref)
{
    QSqlQuery q = executaNomeado(db, sql,
                                 {{QStringLiteral("sAnoBase"), ano},
                                  {QStringLiteral("sInscricao"), insc},
                                  {QStringLiteral("sPrefixo"), pref}});
    // A statement that returns no row yields 0.
    return q.next() ? q.value(0).toInt() : 0;
}
}  // namespace

TdmEntradaDados::TdmEntradaDados(QSqlDatabase db) : m_db(db) {}

QString TdmEntradaDados::textoConVinculo()
{
    return QStringLiteral("Select coPisPasepEmpregado, NoEmpregado,\n"
                          "daAdmissaoEmpregado, daNascimentoEmpregado\n"
                          "from BD8Vinc");
}

QSqlQuery TdmEntradaDados::quConVinculo(const QString &filtro, const QVariantMap &valores) const
{
    QString sql = textoConVinculo();
    // An empty filter lists every row of BD8Vinc; e.g. "order by NoEmpregado" gives the whole
    // table sorted, and a where clause takes its named values from valores.
    if (!filtro.isEmpty()) sql += QLatin1Char('\n') + filtro;
    return executaNomeado(m_db, sql, valores);
}

int TdmEntradaDados::quContaEmpreg(const QString &sAnoBase, const QString &sInscricao, const QString &sPrefixo) const
{
    return conta(m_db, kContaEmpreg, sAnoBase, sInscricao, sPrefixo);
}

int TdmEntradaDados::quContaEstrang(const QString &sAnoBase, const QString &sInscricao, const QString &sPrefixo) const
{
    return conta(m_db, kContaEstrang, sAnoBase, sInscricao, sPrefixo);
}

}  // namespace kova
