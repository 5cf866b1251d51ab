/*
 * Classifies typed registration numbers by which check-digit schemes they pass. It also checks
 * declared inscription types against the numbers, the linked CEI and the negative-declaration
 * indicator. The rules trim their input and return kOk or a message code. The two classifiers
 * instead return one of "0049" to "0056", or the format code from FormatoNumerico. Both
 * classifiers end in ClassificaVerificadores, passing the codes they use for "both" and "invalid".
 * The type rules return kOk when the number or the type is blank or zeros.
 */
#include "RegrasInscricao.h"

#include "Inscricoes.h"
#include "RegrasComuns.h"

namespace kova {

namespace {

// A linked CEI is absent when blank or zeros (the windows clear it to empty).
bool ausente(const QString &cei) { return VazioOuZeros(cei); }

}  // namespace

QString ClassificaVerificadores(const QString &numero, const QString &ambos, const QString &invalido)
{
    // Both schemes are tried on the same digits. A number can pass both, so the caller supplies
    // the code for that case.
    const bool cnpj = CnpjValido(numero), cei = CeiValido(numero);
    if (cnpj && cei) return ambos;
    if (cnpj) return QStringLiteral("0051");
    if (cei) return QStringLiteral("0052");
    return invalido;
}

QString ClassificaInscricao(const QString &numero)
{
    const QString s = numero.trimmed();
    if (s.isEmpty()) return QStringLiteral("0055");
    // The format check runs before the zero test, so a non-numeric entry gets the format code
    // rather than "missing".
    if (const QString r = FormatoNumerico(s, 14); r != kOk) return r;
    if (SomenteZeros(s)) return QStringLiteral("0055");
    return ClassificaVerificadores(s, QStringLiteral("0050"), QStringLiteral("0053"));
}

QString ClassificaInscricaoResponsavel(const QString &numero, int n)
{
    const QString s = numero.trimmed();
    if (s.isEmpty()) return QStringLiteral("0055");
    // The length passed is the trimmed text's own size, so this step only rejects non-digits.
    if (const QString r = FormatoNumerico(s, int(s.size())); r != kOk) return r;
    if (n == 11) {
        // Example: "00012345678909" passes the prefix and leaves the CPF "12345678909". The same
        // 11 digits typed alone fail the prefix and get "0054".
        if (s.left(3) != u"000") return QStringLiteral("0054");
        const QString cpf = s.mid(3, 11);
        if (SomenteZeros(cpf)) return QStringLiteral("0055");
        return CpfValido(cpf) ? QStringLiteral("0056") : QStringLiteral("0054");
    }
    if (SomenteZeros(s)) return QStringLiteral("0055");
    return ClassificaVerificadores(s, QStringLiteral("0049"), QStringLiteral("0054"));
}

QString CriticaTipoInscricaoResponsavel(const QString &tipo)
{
    const QString t = tipo.trimmed();
    if (t.isEmpty()) return QStringLiteral("0128");
    if (const QString r = FormatoNumerico(t, 1); r != kOk) return r;
    // The responsible person accepts types 1, 3 and 4; the establishment rule below drops 4.
    if (t != u"1" && t != u"3" && t != u"4") return QStringLiteral("0129");
    return kOk;
}

QString CriticaTipoInscricaoEstabelecimento(const QString &tipo)
{
    const QString t = tipo.trimmed();
    if (t.isEmpty()) return QStringLiteral("0132");
    if (const QString r = FormatoNumerico(t, 1); r != kOk) return r;
    if (t != u"1" && t != u"3") return QStringLiteral("0130");
    return kOk;
}

namespace {

QString inscricaoTipo(const QString &numero, const QString &tipo, bool aceitaCpf)
{
    const QString n = numero.trimmed(), t = tipo.trimmed();
    if (VazioOuZeros(n) || VazioOuZeros(t)) return kOk;
    if (t == u"1") return CnpjValido(n) ? kOk : QStringLiteral("0131");
    if (t == u"3") return CeiValido(n) ? kOk : QStringLiteral("0131");
    if (aceitaCpf && t == u"4") {
        // The responsible person's CPF is kept as "000" + 11 digits.
        const QString cpf = (n.size() == 14 && n.startsWith(u"000")) ? n.mid(3) : n;
        return CpfValido(cpf) ? kOk : QStringLiteral("0131");
    }
    // Other types, including type 4 for the establishment, pass here; the type rules are the ones
    // that reject them.
    return kOk;
}

}  // namespace

QString CriticaInscricaoTipo(const QString &numero, const QString &tipo) { return inscricaoTipo(numero, tipo, true); }

QString CriticaInscricaoTipoEstabelecimento(const QString &numero, const QString &tipo)
{
    return inscricaoTipo(numero, tipo, false);
}

QString CriticaCeiVinculado(const QString &ceiVinculado)
{
    const QString s = ceiVinculado.trimmed();
    if (s.isEmpty()) return QStringLiteral("0431");
    if (const QString r = FormatoNumerico(s, 14); r != kOk) return r;
    // A zero-filled linked CEI counts as not given and passes. Only a blank field is reported as
    // missing ("0431").
    if (SomenteZeros(s) || CeiValido(s)) return kOk;
    return QStringLiteral("0430");
}

QString CriticaCeiVinculadoTipo(const QString &tipo, const QString &ceiVinculado)
{
    if (ausente(ceiVinculado)) return kOk;
    // A linked CEI is refused only when the establishment's own type is 3.
    if (tipo.trimmed() != u"3") return kOk;
    return QStringLiteral("0350");
}

QString CriticaNegativaInscricao(const QString &indicadorNegativa, const QString &tipo, const QString &ceiVinculado)
{
    if (indicadorNegativa.trimmed() != u"1") return kOk;
    const QString t = tipo.trimmed();
    if (t == u"3") return QStringLiteral("0133");
    // With the negative indicator at "1", a type-3 establishment gets "0133", and so does a type-1
    // one with a linked CEI.
    if (t == u"1" && !ausente(ceiVinculado)) return QStringLiteral("0133");
    return kOk;
}

QString CriticaPisTipoInscricao(const QString &pis, const QString &tipo, const QString &anterior)
{
    const QString t = tipo.trimmed();
    // When the PIS is not numeric and the type is neither 1 nor 3, the caller's earlier result
    // passes through unchanged.
    if (NumeroValido(pis) || t == u"1" || t == u"3") return kOk;
    return anterior;
}

}  // namespace kova
