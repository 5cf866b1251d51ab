/*
 * Implements the check-digit tests and display masks declared in Inscricoes.h. CNPJ, CPF and PIS
 * share the modulus-11 arithmetic of somaPonderada and digitoModulo11, while CEI uses its own
 * fixed weight table. digitosConferem applies the rule twice, once per check digit. No function
 * keeps state, and each check rejects a short text before indexing it.
 */
#include "Inscricoes.h"

#include "data/Auxiliares.h"

namespace kova {

namespace {

int valor(QChar c) { return c.unicode() - '0'; }

QChar caractere(int digito) { return digito < 10 ? QChar(u'0' + digito) : QLatin1Char('X'); }

// Weighted sum with weights 2, 3, ... up to `pesoMaximo` from the right, repeating.
int somaPonderada(QStringView s, int pesoMaximo)
{
    // The weights restart at 2 after reaching pesoMaximo. For "123" with pesoMaximo 9 the sum is
    // 3×2 + 2×3 + 1×4 = 16.
    int soma = 0;
    int peso = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        soma += valor(s.at(i)) * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    return soma;
}

QChar digitoModulo11(QStringView s, int pesoMaximo)
{
    // A remainder of 0 or 1 gives check digit 0, and any other r gives 11 − r. The sum 16 above
    // leaves 5, so the digit is 6.
    const int r = somaPonderada(s, pesoMaximo) % 11;
    return caractere(r < 2 ? 0 : 11 - r);
}

bool digitosConferem(const QString &s, int tamanho, int pesoMaximo)
{
    if (s.size() < tamanho) return false;
    const QStringView v(s);
    // The second digit is computed over the leading digits plus the first check digit, so it can
    // only match when the first one is right too.
    return digitoModulo11(v.left(tamanho - 2), pesoMaximo) == s.at(tamanho - 2)
           && digitoModulo11(v.left(tamanho - 1), pesoMaximo) == s.at(tamanho - 1);
}

}  // namespace

bool CnpjValido(const QString &cnpj)
{
    // The length test comes first so mid() never reads past a short text. A branch of "0000" fails
    // before any digit is computed.
    if (cnpj.size() < 14 || QStringView(cnpj).mid(8, 4) == u"0000") return false;
    return digitosConferem(cnpj, 14, 9);
}

bool CnpjValidoCompleto(const QString &cnpj)
{
    return cnpj.size() == 14 && SoDigitos(cnpj) && CnpjValido(cnpj);
}

bool CeiValido(const QString &cei)
{
    if (cei.size() < 14 || cei.at(0) != QLatin1Char('0') || cei.at(1) != QLatin1Char('0')
        || QStringView(cei).mid(2, 4) == u"0000")
        return false;
    static constexpr int kPesos[11] = {7, 4, 1, 8, 5, 2, 1, 6, 3, 7, 4};
    int soma = 0;
    for (int i = 0; i < 11; ++i) soma += valor(cei.at(2 + i)) * kPesos[i];
    // The last two digits of the sum are added together, and the units of that decide the check
    // digit. A sum of 147 leaves 47; 4 + 7 = 11, unit 1, check digit (10 − 1) % 10 = 9.
    const int resto = soma % 100;
    const int unidade = (resto / 10 + resto % 10) % 10;
    return caractere((10 - unidade) % 10) == cei.at(13);
}

bool CpfValido(const QString &cpf) { return digitosConferem(cpf, 11, 11); }

bool PisValido(QStringView pis)
{
    // The first character must be 1 or 2.
    if (pis.size() < 11 || (pis.at(0) != QLatin1Char('1') && pis.at(0) != QLatin1Char('2'))) return false;
    const int r = somaPonderada(pis.left(10), 9) % 11;
    // A remainder of 1 would need a check digit of 10, which one character can't hold, so such
    // numbers fail.
    if (r == 1) return false;
    if (caractere(r == 0 ? 0 : 11 - r) != pis.at(10)) return false;
    // Three fixed numbers fail even when their check digit is right.
    return pis != u"12345678900" && pis != u"10987654321" && pis != u"10000000008";
}

bool NaoMatriz(const QString &cnpj)
{
    return cnpj == u"00000000000000" || QStringView(cnpj).mid(8, 4) != u"0001";
}

bool DigitosDiferentes(const QString &texto)
{
    // An all-zero text counts as different. An empty text skips the loop and returns false.
    if (!texto.isEmpty() && texto.count(QLatin1Char('0')) == texto.size()) return true;
    for (QChar c : texto)
        if (c != texto.at(0)) return true;
    return false;
}

QString FormataInscricao(const QString &numero, const QString &tipo, TiposInscricao tipos)
{
    const QString t = tipo.trimmed();
    QString n = numero;
    // A type 3 text of 12 characters gets two leading zeros and an 11-character CPF gets three.
    // The masks below, starting at positions 2 and 3, then read one 14-character layout:
    // "12345678901" as type 4 becomes 123.456.789-01.
    if (t == u"3" && n.size() == 12) n.prepend(QStringLiteral("00"));
    if (tipos == TiposInscricao::ComCpf && t == u"4" && n.size() == 11) n.prepend(QStringLiteral("000"));

    // Pieces taken as views: one string is built (the check lists one per finding).
    const QStringView v(n);
    if (tipo == u"1")
        return v.mid(0, 2) + u'.' + v.mid(2, 3) + u'.' + v.mid(5, 3) + u'/' + v.mid(8, 4) + u'-' + v.mid(12, 2);
    if (tipo == u"3")
        return v.mid(2, 2) + u'-' + v.mid(4, 3) + u'-' + v.mid(7, 2) + u'.' + v.mid(9, 3) + u'-' + v.mid(12, 1)
               + u'/' + v.mid(13, 1);
    if (tipos == TiposInscricao::ComCpf && tipo == u"4")
        return v.mid(3, 3) + u'.' + v.mid(6, 3) + u'.' + v.mid(9, 3) + u'-' + v.mid(12, 2);
    // Any type not matched above gets no mask.
    return n;
}

QString FormataPis(const QString &pis)
{
    // mid() on a short text yields short or empty pieces rather than failing. "12345678901" gives
    // 123.45678.90.1.
    return pis.mid(0, 3) + u'.' + pis.mid(3, 5) + u'.' + pis.mid(8, 2) + u'.' + pis.mid(10, 1);
}

}  // namespace kova
