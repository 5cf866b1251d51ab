#pragma once
// The main data module: the database session "PLKOVA" and the reference
// tables it opens at start-up, with the stored query on state CEP ranges.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace kova {

struct FaixaCepUf {
    QString coUf, idUf, coCepInicial, coCepFinal;
};

class TdmPLKova {
public:
    // Opens the session on the data folder's database and then the reference
    // tables in their fixed order; throws ErroBanco when one is missing.
    explicit TdmPLKova(const QString &arquivoBanco = {});
    ~TdmPLKova();
    TdmPLKova(const TdmPLKova &) = delete;
    TdmPLKova &operator=(const TdmPLKova &) = delete;

    QSqlDatabase dbKova() const;

    // The reference tables as they are opened, in order (component, table).
    static const std::vector<std::pair<const char *, const char *>> &tabelasReferencia();

    // qryUfCep: "Select * from tbUfCep where CoUf = :xCoUf".
    std::vector<FaixaCepUf> qryUfCep(const QString &xCoUf) const;
};

}  // namespace kova
