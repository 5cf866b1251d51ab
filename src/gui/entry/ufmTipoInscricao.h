#pragma once
// Which kind of registration an ambiguous 14-digit number is (valid both as
// CNPJ and as CEI): the caller shows it and reads the choice.

#include <QDialog>

class QRadioButton;

namespace kova {

class TfmTipoInscricao : public QDialog {
    Q_OBJECT
public:
    explicit TfmTipoInscricao(QWidget *parent = nullptr);
    // "CNPJ" or "CEI" (the OK button turns anything else into "CNPJ").
    QString tipo() const { return m_tipo; }
    // "1" or "3", as the establishment keeps it.
    QString indicador() const { return m_tipo == u"CEI" ? QStringLiteral("3") : QStringLiteral("1"); }
    QRadioButton *botao(int i) const;
    void accept() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    QList<QRadioButton *> m_botoes;
    QString m_tipo;
};

}  // namespace kova
