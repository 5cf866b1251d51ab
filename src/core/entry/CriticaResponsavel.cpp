/*
 * Checks the responsible-person row field by field for VerificacoesResp. Each step returns an
 * empty Critica on success, or the failing code and the control to focus. The class holds a
 * reference to the caller's row and writes normalised values into it as checks pass.
 * VerificaNumeroResp also records the street number it read, which VerificaComplementoResp then
 * uses, so the number step must run first. Gravacao chains the type, registration and ten field
 * steps, stops at the first failure, then turns the row into its stored form; MostraInscricaoResp
 * and FormaExibicaoResponsavel go from the stored row back to the window.
 */
#include "CriticaResponsavel.h"

#include "CriticaVinculoCampos.h"
#include "TCriticaKova.h"
#include "data/Auxiliares.h"
#include "rules/RegrasEndereco.h"
#include "rules/RegrasInscricao.h"

namespace kova {

namespace {
const QString kTipo = QStringLiteral("InInscrResponsavel");
const QString kNumero = QStringLiteral("CoCgcCeiResponsavel");
const QString kNumeroEnd = QStringLiteral("NuLogradouroRespArquivo");

// Turns a rule's code into a Critica: kOk gives the passing (empty) result, and any other code
// gives a failure focused on the control named `foco`.
Critica se(const QString &codigo, const char *foco)
{
    return codigo == kOk ? Critica{} : Critica::falha(codigo, QString::fromLatin1(foco));
}
}  // namespace

// Nenhuma falls through to the empty text.
QString MascaraInscricaoResp(ApresentacaoInscricao::Mascara m)
{
    switch (m) {
    case ApresentacaoInscricao::Cnpj: return QStringLiteral("99\\.999\\.999\\/9999\\-99;0;_");
    case ApresentacaoInscricao::Cei: return QStringLiteral("99\\-999\\-99\\.999\\-9\\/9;0;_");
    case ApresentacaoInscricao::Cpf: return QStringLiteral("999\\.999\\.999\\-99;0;_");
    case ApresentacaoInscricao::Nenhuma: break;
    }
    return {};
}

Critica VerificacoesResp::pTipoInscricaoPreenchido() const
{
    const QString k = r.value(kTipo);
    if (k == u"1" || k == u"3" || k == u"4") return {};
    // Nothing typed yet: "0049" (valid as CNPJ and as CEI) would say otherwise; ask for the type.
    return Critica::falha(kTipoInscricaoNaoMarcado, QStringLiteral("dbrTipoInscr"));
}

Critica VerificacoesResp::VerificaInscricaoResp(const QString &digitado, ApresentacaoInscricao *apresentacao)
{
    const QString t = digitado.trimmed();
    const int l = int(t.size());
    const QString k = r.value(kTipo);
    // Types "1" and "3" are checked against the type as a 14-digit zero-padded number, and type
    // "4" as typed. A mismatch sends the focus back to the type control, not the number box.
    const QString n = (k == u"1" || k == u"3") ? AjustaZeros(t, 14) : t;
    if (QString c = CriticaInscricaoTipo(n, k); c != kOk) return Critica::falha(c, QStringLiteral("dbrTipoInscr"));
    // `p` is always the 14-digit form: it is what gets stored, and the classification reads it
    // together with the typed length `l`.
    const QString p = AjustaZeros(t, 14);
    const QString c = ClassificaInscricaoResponsavel(p, l);
    const QString foco = QStringLiteral("mdInscricao");
    ApresentacaoInscricao a;
    a.texto = t;
    // The classification, not the chosen type, picks the mask, except for "0049". E.g. type "3"
    // with "123456789012" typed and classified "0052": length 12 passes, the mask is Cei and
    // "00123456789012" is stored.
    if (c == u"0051") {
        if (l != 14) return Critica::falha(QStringLiteral("1003"), foco);
        a.mascara = ApresentacaoInscricao::Cnpj;
    } else if (c == u"0052") {
        if (l != 12) return Critica::falha(QStringLiteral("1004"), foco);
        a.mascara = ApresentacaoInscricao::Cei;
    } else if (c == u"0056") {
        a.mascara = ApresentacaoInscricao::Cpf;
    } else if (c == u"0049") {
        // With 14 digits typed, type "1" shows them all as CNPJ; any other type shows the last 12
        // under the CEI mask.
        if (l == 14) {
            a.mascara = k == u"1" ? ApresentacaoInscricao::Cnpj : ApresentacaoInscricao::Cei;
            if (k != u"1") a.texto = t.mid(2);
        } else if (l == 12) {
            a.mascara = k == u"1" ? ApresentacaoInscricao::Cnpj : ApresentacaoInscricao::Cei;
            if (k == u"1") a.texto = p;
        } else {
            // Valid both ways but typed with neither length: incomplete for the chosen type.
            return Critica::falha(k == u"1" ? QStringLiteral("1003") : QStringLiteral("1004"), foco);
        }
    } else {
        return Critica::falha(c, foco);
    }
    // The stored number is written only once a branch has passed, and the presentation only when
    // the caller asked for it.
    r.insert(kNumero, p);
    if (apresentacao) *apresentacao = a;
    return {};
}

Critica VerificacoesResp::VerificaRazaoResp()
{
    return se(CriticaNomeRazao(r[QStringLiteral("NoResponsavelArquivo")], r.value(kNumero)), "deNome");
}

Critica VerificacoesResp::VerificaLogradouroResp()
{
    return se(CriticaLogradouro(r[QStringLiteral("EdLogradouroRespArquivo")]), "deLogradouro");
}

Critica VerificacoesResp::VerificaNumeroResp()
{
    // Keeps the untrimmed text as read, before the row is rewritten below. VerificaComplementoResp
    // reads this copy, not the row.
    numeroLido = r.value(kNumeroEnd);
    const QString s = numeroLido.trimmed();
    // Checked as a 6-digit zero-padded number, then written back without leading zeros for the
    // window: "000012" becomes "12", and empty stays empty.
    if (QString c = CriticaNumeroEndereco(AjustaZeros(s, 6)); c != kOk) return Critica::falha(c, QStringLiteral("deNumero"));
    r.insert(kNumeroEnd, s.isEmpty() ? s : QString::number(s.toLongLong()));
    return {};
}

Critica VerificacoesResp::VerificaComplementoResp()
{
    QString &complemento = r[QStringLiteral("TxComplementoRespArquivo")];
    if (QString c = CriticaComplemento(complemento); c != kOk) return Critica::falha(c, QStringLiteral("deComplemento"));
    // Also checks the complement against the number VerificaNumeroResp last read, so that step
    // must run before this one, as Gravacao orders them.
    return se(CriticaComplementoSemNumero(AjustaZeros(numeroLido.trimmed(), 6), complemento), "deComplemento");
}

Critica VerificacoesResp::VerificaBairroResp()
{
    return se(CriticaBairro(r[QStringLiteral("NoBairroRespArquivo")]), "deBairro");
}

Critica VerificacoesResp::VerificaCepResp()
{
    return se(CriticaCep(r.value(QStringLiteral("CoCepRespArquivo"))), "deCep");
}

Critica VerificacoesResp::VerificaMunicipioResp()
{
    const ResultadoMunicipioCep m = TCriticaKova().ValidaMunicipioCep(r.value(QStringLiteral("CoMunicipioRespArquivo")),
                                                                      r.value(QStringLiteral("CoCepRespArquivo")));
    // The name and state from the lookup are written into the row even when the pair is rejected.
    r.insert(QStringLiteral("NoMunicipioRespArquivo"), m.nome);
    r.insert(QStringLiteral("SgUfRespArquivo"), m.uf);
    if (m.aceito()) return {};
    // Status "1" puts the focus on the municipality code; any other failed status puts it on the
    // CEP.
    return Critica::falha(m.codigo, m.status == u"1" ? QStringLiteral("deCodMunicipio") : QStringLiteral("deCep"));
}

Critica VerificacoesResp::VerificaDddResp(bool avancando)
{
    Critica c = se(CriticaDdd(r.value(QStringLiteral("NuFoneDDD"))), "deDDD");
    // The DDD-against-state warning is added only after the DDD itself passed and only when not
    // advancing.
    if (c.ok() && !avancando)
        if (QString a = AvisaDddUfResp(); a != kOk) c.avisos << a;
    return c;
}

QString VerificacoesResp::AvisaDddUfResp() const
{
    // Compares the DDD with the first two characters of the trimmed municipality code.
    return CriticaDddUf(r.value(QStringLiteral("NuFoneDDD")), r.value(QStringLiteral("CoMunicipioRespArquivo")).trimmed().left(2));
}

Critica VerificacoesResp::VerificaTelefoneResp()
{
    const QString fone = r.value(QStringLiteral("NuFoneAssinante"));
    if (QString c = CriticaTelefone(fone); c != kOk) return Critica::falha(c, QStringLiteral("deTelefone"));
    // Any failure of the phone-against-DDD rule is reported as the fixed code "3101" with the
    // focus on the DDD, whatever code the rule returned.
    if (CriticaTelefoneDdd(r.value(QStringLiteral("NuFoneDDD")), fone) != kOk)
        return Critica::falha(QStringLiteral("3101"), QStringLiteral("deDDD"));
    return {};
}

Critica VerificacoesResp::VerificaEmailResp()
{
    return se(CriticaEmail(r[QStringLiteral("TxEMailRespArquivo")]), "deEmail");
}

Critica VerificacoesResp::VerificaNomeResp()
{
    return se(CriticaNomeResponsavelDeclaracao(r[QStringLiteral("NoResponsavelDeclaracao")]), "deNomeResp");
}

Critica VerificacoesResp::Gravacao(const QString &digitado, ApresentacaoInscricao *apresentacao)
{
    if (Critica c = pTipoInscricaoPreenchido(); !c.ok()) return c;
    if (Critica c = VerificaInscricaoResp(digitado, apresentacao); !c.ok()) return c;
    using Passo = Critica (VerificacoesResp::*)();
    for (Passo passo : {&VerificacoesResp::VerificaRazaoResp, &VerificacoesResp::VerificaTelefoneResp,
                        &VerificacoesResp::VerificaLogradouroResp, &VerificacoesResp::VerificaNumeroResp,
                        &VerificacoesResp::VerificaComplementoResp, &VerificacoesResp::VerificaBairroResp,
                        &VerificacoesResp::VerificaCepResp, &VerificacoesResp::VerificaMunicipioResp,
                        &VerificacoesResp::VerificaEmailResp, &VerificacoesResp::VerificaNomeResp})
        if (Critica c = (this->*passo)(); !c.ok()) return c;
    // Stored forms: a street number shorter than 6 characters is zero-padded ("12" becomes
    // "000012") and a longer one is kept. DDD and phone are trimmed.
    const QString numero = r.value(kNumeroEnd).trimmed();
    r.insert(kNumeroEnd, numero.size() < 6 ? AjustaZeros(numero, 6) : numero);
    r.insert(QStringLiteral("NuFoneDDD"), r.value(QStringLiteral("NuFoneDDD")).trimmed());
    r.insert(QStringLiteral("NuFoneAssinante"), r.value(QStringLiteral("NuFoneAssinante")).trimmed());
    return {};
}

ApresentacaoInscricao MostraInscricaoResp(const RegistroCampos &r)
{
    ApresentacaoInscricao a;
    const QString n = r.value(kNumero);
    // An empty stored number gives no mask and no text.
    if (n.trimmed().isEmpty()) return a;
    const QString k = r.value(kTipo);
    // Type "1" shows all 14 stored digits and type "3" drops the first 2. Any other type, empty
    // included, is shown as a CPF from the last 11.
    if (k == u"1") {
        a.mascara = ApresentacaoInscricao::Cnpj;
        a.texto = n;
    } else if (k == u"3") {
        a.mascara = ApresentacaoInscricao::Cei;
        a.texto = n.mid(2);
    } else {
        a.mascara = ApresentacaoInscricao::Cpf;
        a.texto = n.mid(3);
    }
    return a;
}

void FormaExibicaoResponsavel(RegistroCampos &r)
{
    const QString s = r.value(kNumeroEnd).trimmed();
    // Only an all-digit value is changed ("000012" becomes "12"); anything else stays as stored,
    // untrimmed.
    if (!s.isEmpty() && SoDigitos(s)) r.insert(kNumeroEnd, QString::number(s.toLongLong()));
}

}  // namespace kova
