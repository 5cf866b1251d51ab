#pragma once
// The new-declaration window: the first establishment of a declaration (type,
// registration number, prefix, linked CEI, name, company-use text and type of
// declaration), checked as typed, refused when the key exists, offered for
// copying when the number is already declared under another prefix, stored
// with its defaults and handed to the establishment window.

#include "comum/JanelaEntrada.h"

#include <functional>

class QLabel;
class QPushButton;

namespace kova {

class TfmNovaDecl : public JanelaEntrada {
    Q_OBJECT
public:
    explicit TfmNovaDecl(QWidget *parent = nullptr);

    // Opens the establishment window on the stored row (NovoRegistro set).
    // By default a TfmDadosEstab shown modally; tests replace it.
    using AbreEstabelecimento = std::function<void(const ChaveEstabelecimento &)>;
    void defineAbreEstabelecimento(AbreEstabelecimento f) { m_abreEstabelecimento = std::move(f); }

    const RegistroCampos &registro() const { return m_reg; }
    QPushButton *btOk() const { return m_btOk; }
    QPushButton *btCancelar() const { return m_btCancelar; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void montaTela();
    void ligaEventos();
    void leControles();
    void escreveControles();
    bool podeCriticar() const;

    void saiInscricao();
    void saiPrefixo();
    void saiCeiVinc();
    void saiRazao();
    void apresentaInscricao(const QString &classificacao);
    void limpaCeiVinc();
    void btOkClick();
    bool grava(bool comPadroes);
    void passaAoEstabelecimento();

    RegistroCampos m_reg;
    QString m_digitado;   // the registration number as typed (12 or 14 digits)
    AbreEstabelecimento m_abreEstabelecimento;
    QLabel *m_lblAno = nullptr;
    QLabel *m_lblCeiVinc = nullptr;
    QPushButton *m_btOk = nullptr;
    QPushButton *m_btCancelar = nullptr;
    bool m_primeiraVez = true;
};

}  // namespace kova
