#pragma once
// "Informações úteis": usage tips shown at the first activation of the main
// window until the user ticks "Não mostrar este quadro novamente".

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;

namespace kova {

class TfmInicioRegras final : public QDialog {
    Q_OBJECT
public:
    explicit TfmInicioRegras(QWidget *parent = nullptr);

    QCheckBox *cbDicas() const { return m_cbDicas; }
    // "&Ok": stores the check box in the responsible person's InDicas and closes.
    void bbOkClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QPlainTextEdit *m_meDicas = nullptr;
    QCheckBox *m_cbDicas = nullptr;
};

}  // namespace kova
