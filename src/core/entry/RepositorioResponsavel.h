#pragma once
// Storage of the responsible person: the single row of BD8Resp.

#include "RegistroCampos.h"

#include <QSqlDatabase>

namespace kova {

class RepositorioResponsavel {
public:
    explicit RepositorioResponsavel(QSqlDatabase db) : m_db(db) {}

    // The row (text fields only); empty when the table has none yet.
    RegistroCampos le() const;
    // Writes the fields that the responsible-person window edits into the row
    // (a new row when there is none), in one transaction.
    void grava(const RegistroCampos &campos);

    // "Não mostrar este quadro novamente" of the hint on declarations without employees.
    bool dicasSemEmpregadosDesligadas() const;
    void defineDicasSemEmpregadosDesligadas(bool desligadas);

    // The fields the window edits.
    static const QStringList &camposEditados();

private:
    QSqlDatabase m_db;
};

}  // namespace kova
