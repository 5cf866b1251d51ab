#pragma once
// The checks of the responsible person (the single row of BD8Resp), shared by
// the responsible-person window and the page of the writing wizard that edits
// the same row. Each works on the row as the window holds it, writes the
// trimmed value back on success and says which control receives the focus
// (the controls of both windows carry the same names).

#include "Critica.h"
#include "RegistroCampos.h"

namespace kova {

// How the number box shows the registration number.
struct ApresentacaoInscricao {
    enum Mascara { Nenhuma, Cnpj, Cei, Cpf };
    Mascara mascara = Nenhuma;
    QString texto;   // the digits the mask receives
};
// Mask texts of the number box.
QString MascaraInscricaoResp(ApresentacaoInscricao::Mascara m);

class VerificacoesResp {
public:
    explicit VerificacoesResp(RegistroCampos &registro) : r(registro) {}

    Critica pTipoInscricaoPreenchido() const;
    // `digitado`: the digits of the number box. On success the stored number
    // and, when asked, the presentation of the box.
    Critica VerificaInscricaoResp(const QString &digitado, ApresentacaoInscricao *apresentacao = nullptr);
    Critica VerificaRazaoResp();
    Critica VerificaLogradouroResp();
    Critica VerificaNumeroResp();
    Critica VerificaComplementoResp();
    Critica VerificaBairroResp();
    Critica VerificaCepResp();
    Critica VerificaMunicipioResp();
    // With `avancando` (the wizard's Next button has the focus) the state warning is left out.
    Critica VerificaDddResp(bool avancando = false);
    QString AvisaDddUfResp() const;   // "0402" or "0000"; never blocks
    Critica VerificaTelefoneResp();
    Critica VerificaEmailResp();
    Critica VerificaNomeResp();

    // The save: the twelve checks in order, then the stored forms of the
    // street number and telephone. The row is ready to be written when it passes.
    Critica Gravacao(const QString &digitado, ApresentacaoInscricao *apresentacao = nullptr);

    // The street number as VerificaNumeroResp last read it.
    QString numeroLido;

private:
    RegistroCampos &r;
};

// The box of a stored number (on opening).
ApresentacaoInscricao MostraInscricaoResp(const RegistroCampos &r);
// The row as the window shows it: a street number of digits without leading zeros.
void FormaExibicaoResponsavel(RegistroCampos &r);

}  // namespace kova
