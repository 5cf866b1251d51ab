#pragma once
// "Pesquisa de Satisfação": 22 grades of the support service and of the
// program on two pages, kept in BD8Resp through ugPesquisa. A grade is
// checked and coded as its field is left; "&Ok" stores, "&Cancelar" does not.

#include "comum/JanelaEntrada.h"

#include <QString>

class QTabWidget;

namespace kova {

class TfmPesq final : public JanelaEntrada {
    Q_OBJECT
public:
    explicit TfmPesq(QWidget *parent = nullptr);

    QTabWidget *paginas() const { return m_paginas; }
    QString respostas() const { return m_respostas; }   // the answer text as it stands

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void abre();
    void saiResposta(EditCampo *campo);
    void ok();
    QTabWidget *m_paginas;
    QString m_respostas;
};

}  // namespace kova
