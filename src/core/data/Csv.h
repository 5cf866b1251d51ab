#pragma once
// Reader of the reference CSV files: UTF-8, ';' separator, one header row,
// a field double-quoted only when it holds ';' or '"' ("" inside quotes is one quote).

#include <QIODevice>
#include <QStringList>

namespace kova {

class LeitorCsv {
public:
    explicit LeitorCsv(QIODevice *origem);
    bool proxima(QStringList &campos);   // false at the end
    static QStringList separa(const QString &linha);

private:
    QIODevice *m_origem;
};

}  // namespace kova
