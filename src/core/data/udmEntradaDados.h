#pragma once
// The declaration data module: the establishment and link tables and the
// stored queries that list and count links.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace kova {

class TdmEntradaDados {
public:
    explicit TdmEntradaDados(QSqlDatabase db);

    QSqlDatabase db() const { return m_db; }
    static QString ta8Empresa() { return QStringLiteral("BD8Emp"); }
    static QString ta8Empreg() { return QStringLiteral("BD8Vinc"); }

    // quConVinculo: the stored text, followed by `filtro` (a where/order
    // clause with named parameters bound from `valores`).
    static QString textoConVinculo();
    QSqlQuery quConVinculo(const QString &filtro = {}, const QVariantMap &valores = {}) const;

    // quContaEmpreg / quContaEstrang: links of one establishment, and those
    // whose nationality is not "10".
    int quContaEmpreg(const QString &sAnoBase, const QString &sInscricao, const QString &sPrefixo) const;
    int quContaEstrang(const QString &sAnoBase, const QString &sInscricao, const QString &sPrefixo) const;

private:
    QSqlDatabase m_db;
};

}  // namespace kova
