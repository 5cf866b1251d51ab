#pragma once
// The record a data-entry window is editing, as the pickers and other helpers
// that write into it see it: fields read and assigned by name, no post.

#include <QHash>
#include <QString>

namespace kova {

class RegistroEdicao {
public:
    virtual ~RegistroEdicao() = default;
    virtual QString texto(const QString &campo) const = 0;
    // Assigns the field's text (the caller has already cut it to the field's width).
    virtual void defineTexto(const QString &campo, const QString &texto) = 0;
};

// A working copy held in memory.
class RegistroMemoria final : public RegistroEdicao {
public:
    QString texto(const QString &campo) const override { return m_valores.value(campo); }
    void defineTexto(const QString &campo, const QString &texto) override { m_valores.insert(campo, texto); }
    const QHash<QString, QString> &valores() const { return m_valores; }

private:
    QHash<QString, QString> m_valores;
};

}  // namespace kova
