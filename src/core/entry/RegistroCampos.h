#pragma once
// A row being edited by a data-entry window: field name -> text. The windows
// keep the fields in the form the user sees (numbers without leading zeros,
// money with separators); the repositories and the checks convert.

#include <QHash>
#include <QString>

namespace kova {

using RegistroCampos = QHash<QString, QString>;

// The key of an establishment.
struct ChaveEstabelecimento {
    QString anoBase;
    QString inscricao;   // 14 characters
    QString prefixo;
    bool operator==(const ChaveEstabelecimento &) const = default;
};

}  // namespace kova
