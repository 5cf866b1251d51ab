#pragma once
// The responsible-person data module, opened by the windows that work on the
// responsible person and on the staging copies of a declaration.

#include <QSqlDatabase>
#include <QString>

namespace kova {

class TdmDadosResp {
public:
    explicit TdmDadosResp(QSqlDatabase db) : m_db(db) {}
    QSqlDatabase db() const { return m_db; }
    static QString ta8Resp() { return QStringLiteral("BD8Resp"); }
    static QString ta8Emp() { return QStringLiteral("BD8Emp"); }
    static QString ta8Vinc() { return QStringLiteral("BD8Vinc"); }
    static QString te8Emp() { return QStringLiteral("Te8emp"); }
    static QString te8Vinc() { return QStringLiteral("Te8vinc"); }
    static QString te8Resp() { return QStringLiteral("Te8resp"); }

private:
    QSqlDatabase m_db;
};

}  // namespace kova
