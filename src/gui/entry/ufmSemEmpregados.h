#pragma once
// The hint shown when a declaration without employees is chosen: the same
// can be sent faster through the Internet. Its check box switches it off
// for good (BD8Resp.InDicasSemEmpregados).

#include <QDialog>

class QCheckBox;

namespace kova {

class TfmSemEmpregados : public QDialog {
    Q_OBJECT
public:
    explicit TfmSemEmpregados(QWidget *parent = nullptr);
    // Whether the hint is still to be shown.
    static bool Mostrar();
    // Shows the hint modally unless it was switched off.
    static void MostraSeLigado(QWidget *parent);

    QCheckBox *cbNaoMostrar() const { return m_cbNaoMostrar; }
    void accept() override;

private:
    QCheckBox *m_cbNaoMostrar;
};

}  // namespace kova
