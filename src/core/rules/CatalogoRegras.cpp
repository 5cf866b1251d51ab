/*
 * Builds the catalogue of rules that can be called by name. Each group function pushes entries
 * made by expoe or expoeComTabelas, which wrap a function so that its text arguments are converted
 * by position and its result is turned into text by the formata overloads below. catalogoRegras
 * assembles the common, catalogue and link groups once, in that order, into a static vector that
 * lives for the whole run. regraExposta searches that vector, and RegraExposta::chama checks the
 * argument count and fills omitted trailing arguments from the entry's defaults before running it.
 * Entries made with expoeComTabelas carry usaTabelas, so a caller can tell which ones need the
 * session's tables open.
 */
#include "CatalogoRegras.h"

#include "Inscricoes.h"
#include "RegrasComuns.h"
#include "RegrasEndereco.h"
#include "RegrasEstabelecimento.h"
#include "RegrasInscricao.h"
#include "RegrasResponsavel.h"
#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/Listas.h"
#include "data/Mensagens.h"

#include <stdexcept>

namespace kova {

namespace detalhe {

// A result that is already text passes through unchanged; the overloads below give a bool as
// "sim"/"não", integers in decimal and a list as one line per item.
QString formata(const QString &v) { return v; }
QString formata(bool v) { return v ? QStringLiteral("sim") : QStringLiteral("não"); }
QString formata(int v) { return QString::number(v); }
QString formata(qint64 v) { return QString::number(v); }
// Items are joined by '\n', the same separator the MaiorItem entry splits its argument on, so a
// list answer can be given back as one argument.
QString formata(const QStringList &v) { return v.join(QLatin1Char('\n')); }

}  // namespace detalhe

QString RegraExposta::chama(const QStringList &argumentos) const
{
    // n counts every argument given, blanks included: an empty string still fills a position.
    const int n = int(argumentos.size());
    // Example: an entry with minimo 1 and maximo 3 that is given four arguments throws "NOME
    // espera 1 a 3 argumento(s), recebeu 4"; when minimo equals maximo, only one number is
    // printed.
    if (n < minimo || n > maximo)
        throw std::invalid_argument(QStringLiteral("%1 espera %2 argumento(s), recebeu %3")
                                        .arg(nome)
                                        .arg(minimo == maximo ? QString::number(minimo)
                                                              : QStringLiteral("%1 a %2").arg(minimo).arg(maximo))
                                        .arg(n)
                                        .toStdString());
    // A copy is taken because executa takes a modifiable list and the caller's list is const.
    QStringList a = argumentos;
    // padroes holds, in order, the values of the last maximo − minimo parameters, so the index is
    // shifted by minimo. Example: with minimo 1, maximo 3 and two arguments given, i takes only
    // the value 2 and appends padroes.at(1), the default of the third parameter.
    for (int i = n; i < maximo; ++i) a << padroes.at(i - minimo);
    // The list now has exactly maximo items, which is what executa's positional conversion needs,
    // since it reads at(I) for each parameter.
    return executa(a);
}

// The push_back order is the catalogue order; it decides how entries are listed and, for duplicate
// names, which one regraExposta finds first.
void acrescentaRegrasComuns(std::vector<RegraExposta> &v)
{
    // Text, money, months and dates.
    v.push_back(expoe("PreencheEspacos", &PreencheEspacos));
    v.push_back(expoe("PreencheZeros", &PreencheZeros));
    v.push_back(expoe("AjustaDireita", &AjustaDireita));
    v.push_back(expoe("AjustaZeros", &AjustaZeros));
    v.push_back(expoe("TiraZerosEsquerda", &TiraZerosEsquerda));
    v.push_back(expoe("FormataTelefone", &FormataTelefone));
    v.push_back(expoe("TiraPontos", &TiraPontos));
    v.push_back(expoe("TiraMascara", &TiraMascara));
    v.push_back(expoe("TiraEspacosEsquerda", &TiraEspacosEsquerda));
    v.push_back(expoe("TiraEspacosDireita", &TiraEspacosDireita));
    v.push_back(expoe("TiraEspacos", &TiraEspacos));
    v.push_back(expoe("SubstituiTexto", &SubstituiTexto));
    v.push_back(expoe("ValorInteiro", &ValorInteiro));
    v.push_back(expoe("Maior", &Maior));
    // The unary plus turns the capture-less lambda into a plain function pointer, the only form
    // expoe's template can deduce. The answer ends in '/' so that a caller can append a file name.
    v.push_back(expoe("PastaPrograma", +[] { return QString(PastaPrograma() + QLatin1Char('/')); }));
    v.push_back(expoe("FormataValor", &FormataValor));
    v.push_back(expoe("FormataValor9", &FormataValor9));
    v.push_back(expoe("FormataValor8", &FormataValor8));
    v.push_back(expoe("NomeMes", &NomeMes));
    v.push_back(expoe("FormataData", &FormataData));
    // Messages and lists (they read the tables of the open session).
    v.push_back(expoeComTabelas("MostraMensagem", &MostraMensagem));
    v.push_back(expoeComTabelas("MostraMensagemEstabelecimento", &MostraMensagemEstabelecimento));
    v.push_back(expoe("ConfirmaInterrupcao", &ConfirmaInterrupcao));
    // Wrapped so that the entry answers with empty text after the warning; whatever the call
    // itself might return is not used.
    v.push_back(expoeComTabelas("AvisaOperacaoAberta", +[](const QString &a, const QString &i, const QString &p) {
        AvisaOperacaoAberta(a, i, p);
        return QString();
    }));
    v.push_back(expoeComTabelas("ListaEstabelecimentosCombo", &ListaEstabelecimentosCombo));
    v.push_back(expoeComTabelas("ListaEstabelecimentos", &ListaEstabelecimentos));
    v.push_back(expoeComTabelas("ListaVinculos", &ListaVinculos));
    // From the command line a list arrives as one argument with its items separated by '\n', so it
    // is split before the call.
    v.push_back(expoe("MaiorItem", +[](const QString &linhas) { return MaiorItem(linhas.split(QLatin1Char('\n'))); }));
    // Registration numbers.
    v.push_back(expoe("CnpjValido", &CnpjValido));
    v.push_back(expoe("CeiValido", &CeiValido));
    v.push_back(expoe("CpfValido", &CpfValido));
    v.push_back(expoe("PisValido", &PisValido));
    v.push_back(expoe("CnpjValidoCompleto", &CnpjValidoCompleto));
    v.push_back(expoe("NaoMatriz", &NaoMatriz));
    v.push_back(expoe("DigitosDiferentes", &DigitosDiferentes));
    // The third parameter arrives as text: "1", "sim" or "true" (in any case) select
    // TiposInscricao::ComCpf, and anything else selects CnpjCei. With the default "0", the entry
    // accepts two or three arguments.
    v.push_back(expoe("FormataInscricao", +[](const QString &numero, const QString &tipo, bool comCpf) {
        return FormataInscricao(numero, tipo, comCpf ? TiposInscricao::ComCpf : TiposInscricao::CnpjCei);
    }, {QStringLiteral("0")}));
    v.push_back(expoe("FormataPis", &FormataPis));
    // Elementary checks.
    v.push_back(expoe("FormatoNumerico", &FormatoNumerico));
    v.push_back(expoe("FormatoNumericoCompleto", &FormatoNumericoCompleto));
    v.push_back(expoe("SomenteDigitos", &SomenteDigitos));
    v.push_back(expoe("TextoValido", &TextoValido));
    v.push_back(expoe("Imprimivel", &Imprimivel));
    v.push_back(expoe("SomenteLetras", &SomenteLetras));
    v.push_back(expoe("SomenteZeros", &SomenteZeros));
    v.push_back(expoe("NumeroValido", &NumeroValido));
    v.push_back(expoe("SemRepeticao", &SemRepeticao));
    v.push_back(expoe("ContaPalavras", &ContaPalavras));
    v.push_back(expoe("EmailValido", &EmailValido));
    v.push_back(expoe("DataValida", &DataValida));
    v.push_back(expoe("SalarioMinimo", &SalarioMinimo));
    v.push_back(expoe("SalarioMinimoAnterior", &SalarioMinimoAnterior));
}

void acrescentaRegrasCatalogo(std::vector<RegraExposta> &v)
{
    using S = const QString &;
    // The default for the last parameter of each entry that receives it; with it, those entries
    // accept one argument fewer than they declare.
    const QStringList ok = {QStringLiteral("0000")};
    // Registration numbers and their types.
    v.push_back(expoe("ClassificaInscricao", &ClassificaInscricao));
    v.push_back(expoe("ClassificaInscricaoResponsavel", &ClassificaInscricaoResponsavel));
    v.push_back(expoe("CriticaTipoInscricaoResponsavel", &CriticaTipoInscricaoResponsavel));
    v.push_back(expoe("CriticaTipoInscricaoEstabelecimento", &CriticaTipoInscricaoEstabelecimento));
    v.push_back(expoe("CriticaInscricaoTipo", &CriticaInscricaoTipo));
    v.push_back(expoe("CriticaInscricaoTipoEstabelecimento", &CriticaInscricaoTipoEstabelecimento));
    v.push_back(expoe("CriticaCeiVinculado", &CriticaCeiVinculado));
    v.push_back(expoe("CriticaCeiVinculadoTipo", &CriticaCeiVinculadoTipo));
    v.push_back(expoe("CriticaNegativaInscricao", &CriticaNegativaInscricao));
    v.push_back(expoe("CriticaPisTipoInscricao", &CriticaPisTipoInscricao, ok));
    // Names and addresses.
    v.push_back(expoe("CriticaNomeRazao", +[](S nome, S inscricao) { return CriticaNomeRazao(nome, inscricao); }));
    v.push_back(expoe("CriticaLogradouro", +[](S t) { return CriticaLogradouro(t); }));
    v.push_back(expoe("CriticaNumeroEndereco", &CriticaNumeroEndereco));
    v.push_back(expoe("CriticaComplemento", +[](S t) { return CriticaComplemento(t); }));
    v.push_back(expoe("CriticaComplementoSemNumero", &CriticaComplementoSemNumero));
    v.push_back(expoe("CriticaBairro", +[](S t) { return CriticaBairro(t); }));
    v.push_back(expoe("CriticaCep", &CriticaCep));
    v.push_back(expoeComTabelas("CriticaMunicipio", &CriticaMunicipio));
    // From the command line each call stands alone: the municipality to compare
    // with is given as a second argument and looked up first.
    v.push_back(expoeComTabelas("CriticaNomeMunicipio", +[](S nome, S coMunicipio) {
        // The lookup's own answer is discarded and only CriticaNomeMunicipio's code is returned.
        // With the default empty text, the name is checked without a lookup first.
        if (!coMunicipio.isEmpty()) CriticaMunicipio(coMunicipio);
        return CriticaNomeMunicipio(nome);
    }, {QString()}));
    v.push_back(expoeComTabelas("CriticaUf", &CriticaUf));
    v.push_back(expoeComTabelas("CriticaUfMunicipio", &CriticaUfMunicipio));
    v.push_back(expoeComTabelas("CriticaCepMunicipio", &CriticaCepMunicipio, ok));
    v.push_back(expoe("CriticaCepFaixaUf", &CriticaCepFaixaUf));
    v.push_back(expoeComTabelas("CriticaCepUf", &CriticaCepUf));
    v.push_back(expoe("CriticaDdd", &CriticaDdd));
    v.push_back(expoe("CriticaTelefone", &CriticaTelefone));
    v.push_back(expoe("CriticaTelefoneDdd", &CriticaTelefoneDdd));
    v.push_back(expoe("CriticaDddUf", &CriticaDddUf));
    v.push_back(expoe("CriticaEmail", +[](S t) { return CriticaEmail(t); }));
    v.push_back(expoe("CriticaTextoUso", &CriticaTextoUso));
    v.push_back(expoe("CriticaPrefixo", &CriticaPrefixo));
    v.push_back(expoe("CriticaNomeResponsavelDeclaracao", +[](S t) { return CriticaNomeResponsavelDeclaracao(t); }));
    // Establishment attributes.
    v.push_back(expoeComTabelas("CriticaCnae", &CriticaCnae));
    v.push_back(expoeComTabelas("CriticaNaturezaJuridica", &CriticaNaturezaJuridica));
    v.push_back(expoe("CriticaNaturezaPrefeitura", &CriticaNaturezaPrefeitura));
    v.push_back(expoe("CriticaCnaeNome", &CriticaCnaeNome));
    v.push_back(expoe("CriticaMesDataBase", &CriticaMesDataBase));
    v.push_back(expoe("CriticaMesDataBaseNegativa", &CriticaMesDataBaseNegativa));
    v.push_back(expoe("CriticaIndicadorNegativa", &CriticaIndicadorNegativa));
    v.push_back(expoe("CriticaPorte", &CriticaPorte));
    v.push_back(expoe("CriticaOptanteSimples", &CriticaOptanteSimples));
    v.push_back(expoe("CriticaSimplesPorte", &CriticaSimplesPorte));
    v.push_back(expoe("CriticaAtividadeAnoBase", &CriticaAtividadeAnoBase));
    v.push_back(expoe("CriticaSindicalizado", &CriticaSindicalizado));
    // Four parameters, two of them with defaults: two arguments give ano = AnoBaseAtual and
    // estrito false, because "0" is not read as yes. A third argument that is not a number reads
    // as 0, since integers come from toLongLong of the trimmed text.
    v.push_back(expoe("CriticaDataEncerramento", +[](S indicador, S data, int ano, bool estrito) {
        return CriticaDataEncerramento(indicador, data, ano, estrito);
    }, {QString::number(AnoBaseAtual), QStringLiteral("0")}));
    // Workers' food programme.
    v.push_back(expoe("CriticaParticipaPat", &CriticaParticipaPat));
    v.push_back(expoe("CriticaQuantidadePat", &CriticaQuantidadePat));
    v.push_back(expoe("CriticaTotalPat", &CriticaTotalPat, ok));
    v.push_back(expoe("CriticaPercentualPat", &CriticaPercentualPat));
    v.push_back(expoe("CriticaPercentuaisPat", &CriticaPercentuaisPat));
    // Union contributions.
    v.push_back(expoe("CriticaObrigatorio", &CriticaObrigatorio));
    v.push_back(expoe("CriticaCnpjContribuicao", &CriticaCnpjContribuicao));
    v.push_back(expoe("CriticaCnpjEntidade", &CriticaCnpjEntidade, ok));
    v.push_back(expoe("CriticaCnpjEntidadeProibida", &CriticaCnpjEntidadeProibida, ok));
    v.push_back(expoeComTabelas("CriticaEntidadeTrabalhadores", &CriticaEntidadeTrabalhadores));
    v.push_back(expoeComTabelas("CriticaEntidadeEmpregadores", &CriticaEntidadeEmpregadores));
    v.push_back(expoe("CriticaValorGlobal", &CriticaValorGlobal));
    v.push_back(expoe("CriticaContribuicaoSemCnpj", &CriticaContribuicaoSemCnpj));
    v.push_back(expoe("CriticaCnpjCentralizadora", &CriticaCnpjCentralizadora));
    v.push_back(expoe("CriticaSindicalOuCentralizada", &CriticaSindicalOuCentralizada));
    v.push_back(expoe("CriticaCentralizadora", &CriticaCentralizadora));
    v.push_back(expoe("CriticaSindicalCentralizada", &CriticaSindicalCentralizada));
    v.push_back(expoe("CriticaCnpjSindicalizado", &CriticaCnpjSindicalizado));
    v.push_back(expoe("CriticaCnpjAssociativaSindicalizada", &CriticaCnpjAssociativaSindicalizada));
    // Declaration dates.
    v.push_back(expoe("CriticaDataGeracao", &CriticaDataGeracao, {QString::number(AnoBaseAtual)}));
    v.push_back(expoe("CriticaDataRetificacao", &CriticaDataRetificacao));
}

// Built on the first call. A function-local static is initialised once, even when callers run at
// the same time, and lasts until the program ends, so the references and pointers handed out stay
// valid.
const std::vector<RegraExposta> &catalogoRegras()
{
    static const std::vector<RegraExposta> k = [] {
        std::vector<RegraExposta> v;
        // The order of the groups decides the catalogue order and which entry a duplicate name
        // resolves to.
        acrescentaRegrasComuns(v);
        acrescentaRegrasCatalogo(v);
        acrescentaRegrasVinculo(v);
        return v;
    }();
    return k;
}

// Linear search. The exact pass runs over the whole catalogue first, so an exact name wins over an
// earlier entry that matches only when case is ignored. Example: "criticapis" has no exact match,
// so the second pass finds CriticaPis.
const RegraExposta *regraExposta(const QString &nome)
{
    for (const RegraExposta &r : catalogoRegras())
        if (r.nome == nome) return &r;
    for (const RegraExposta &r : catalogoRegras())
        if (r.nome.compare(nome, Qt::CaseInsensitive) == 0) return &r;
    return nullptr;
}

}  // namespace kova
