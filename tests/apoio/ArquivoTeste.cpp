/*
 * Builds the rows and records of sample declaration files for tests. Table-shaped `QSqlRecord`s
 * are filled with fixed values, with a few parameters to make them differ. The file's record
 * builders turn these into the header, establishment, link and closing records, in file order.
 * Further helpers renumber the records, rewrite a record in the previous year's layout, join them
 * with a chosen line end and write the result. Each `linha*` function needs a database only for
 * the table's field list, so the rows match the schema of the connection given.
 */
#include "ArquivoTeste.h"

#include "data/BancoDados.h"

#include <QFile>

namespace kova::teste {

namespace {
// Starts from the table's empty record as the connection describes it, so fields not listed stay
// null. The listed fields are then set by name.
QSqlRecord preenche(QSqlDatabase db, const char *tabela, std::initializer_list<std::pair<const char *, QString>> v)
{
    // The server keeps the names in lower case, and looks the table up as written.
    const QString nome = QLatin1String(tabela);
    QSqlRecord r = db.record(ehServidor(db) ? nome.toLower() : nome);
    // `QSqlRecord` matches field names without regard to case, so the mixed-case names here also
    // reach the server's lower-case fields.
    for (const auto &[campo, valor] : v) r.setValue(QLatin1String(campo), valor);
    return r;
}
}  // namespace

QSqlRecord linhaResponsavel(QSqlDatabase db)
{
    // The single sample responsible row; every call gives the same values.
    return preenche(db, "BD8Resp",
                    {{"CoCgcCeiResponsavel", QStringLiteral("11222333000181")},
                     {"InInscrResponsavel", QStringLiteral("1")},
                     {"NoResponsavelArquivo", QStringLiteral("ESCRITÓRIO CONTÁBIL AÇÃO")},
                     {"EdLogradouroRespArquivo", QStringLiteral("RUA DAS FLORES")},
                     {"NuLogradouroRespArquivo", QStringLiteral("000123")},
                     {"TxComplementoRespArquivo", QStringLiteral("SALA 4")},
                     {"NoBairroRespArquivo", QStringLiteral("CENTRO")},
                     {"CoCepRespArquivo", QStringLiteral("70040010")},
                     {"CoMunicipioRespArquivo", QStringLiteral("5300108")},
                     {"NoMunicipioRespArquivo", QStringLiteral("BRASILIA")},
                     {"SgUfRespArquivo", QStringLiteral("DF")},
                     {"NuFoneDDD", QStringLiteral("61")},
                     {"NuFoneAssinante", QStringLiteral("33224455")},
                     {"TxEMailRespArquivo", QStringLiteral("CONTATO@ESCRITORIO.COM.BR")},
                     {"NuRespostaPesquisa", QStringLiteral("1212121212121212121212")},
                     {"NoResponsavelDeclaracao", QStringLiteral("MARIA DAS DORES")}});
}

// `inscricao` and `prefixo` let several sample establishments share a file. `negativo` writes "1"
// to InKovaNegEstabelecimento, or "0" otherwise. All other fields are fixed.
QSqlRecord linhaEstabelecimento(QSqlDatabase db, const QString &inscricao, const QString &prefixo, bool negativo)
{
    return preenche(db, "BD8Emp",
                    {{"AnBase", QStringLiteral("2007")},
                     {"CoCgcCeiEstabelecimento", inscricao},
                     {"NuPrefixoEstabelecimento", prefixo},
                     {"CoCgcVinculado", QStringLiteral("00123456789012")},
                     {"NoRazaoEstabelecimento", QStringLiteral("PADARIA PÃO DE AÇÚCAR LTDA")},
                     {"EdEstabelecimento", QStringLiteral("AVENIDA CENTRAL")},
                     {"NuEnderecoEstabelecimento", QStringLiteral("001500")},
                     {"TxComplemEstabelecimento", QStringLiteral("LOJA 2")},
                     {"NoBairroEstabelecimento", QStringLiteral("ASA SUL")},
                     {"CoCepEstabelecimento", QStringLiteral("70300000")},
                     {"CoMunicipio", QStringLiteral("5300108")},
                     {"NoMunicEstabelecimento", QStringLiteral("BRASILIA")},
                     {"SgUf", QStringLiteral("DF")},
                     {"NuDDD", QStringLiteral("61")},
                     {"NuTelefone", QStringLiteral("32101234")},
                     {"TxEmailEstabelecimento", QStringLiteral("PADARIA@EXEMPLO.COM.BR")},
                     {"CoCnae2", QStringLiteral("1091101")},
                     {"CoNaturezaJuridica", QStringLiteral("2062")},
                     {"NuProprietEstabelecimento", QStringLiteral("02")},
                     {"MeDataBase", QStringLiteral("05")},
                     {"InInscrEstabelecimento", QStringLiteral("1")},
                     {"InKovaNegEstabelecimento", negativo ? QStringLiteral("1") : QStringLiteral("0")},
                     {"TxUsoEstabelecimento", QStringLiteral("USO INTERNO1")},
                     {"InPorte", QStringLiteral("2")},
                     {"InOptanteSimples", QStringLiteral("1")},
                     {"InEncerramentoAtividade", QStringLiteral("2")},
                     {"DaEncerramentoAtividade", QStringLiteral("00000000")},
                     {"InParticipaPAT", QStringLiteral("1")},
                     {"NuVinculoPatMaior5", QStringLiteral("000003")},
                     {"NuVinculoPatMenor5", QStringLiteral("000007")},
                     {"PoAdmCozinha", QStringLiteral("010")},
                     {"PoServicoProprio", QStringLiteral("020")},
                     {"PoRefeicaoConvenio", QStringLiteral("030")},
                     {"PoRefeicaoTransportadora", QStringLiteral("040")},
                     {"PoCestaAlimento", QStringLiteral("050")},
                     {"PoAlimentacaoConvenio", QStringLiteral("060")},
                     {"CoCNPJAssociativa", QStringLiteral("11111111000191")},
                     {"VaGlobalAssociativa", QStringLiteral("00010000")},
                     {"CoCNPJSindical", QStringLiteral("22222222000191")},
                     {"VaGlobalSindical", QStringLiteral("00020000")},
                     {"CoCNPJAssistencial", QStringLiteral("33333333000191")},
                     {"VaGlobalAssistencial", QStringLiteral("00030000")},
                     {"CoCNPJConfederativa", QStringLiteral("44444444000191")},
                     {"VaGlobalConfederativa", QStringLiteral("00040000")},
                     {"InAtividadeAnoBase", QStringLiteral("1")},
                     {"InSindicalizada", QStringLiteral("1")},
                     {"CoCNPJCentralizada", QStringLiteral("55555555000191")},
                     {"InCentralizada", QStringLiteral("1")}});
}

QSqlRecord linhaVinculo(QSqlDatabase db, int n, const QString &nacionalidade)
{
    // `n` is zero-padded to at least four digits and keeps links apart. For n = 7, `num` is
    // "0007", giving PIS "12345670007", CPF "11122230007", name "JOÃO DA SILVA 0007" and
    // "MATRICULA 07". From 10000 up the string simply grows longer.
    const QString num = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
    QSqlRecord r = preenche(
        db, "BD8Vinc",
        {{"CoPisPasepEmpregado", QStringLiteral("1234567") + num},
         {"DaAdmissaoEmpregado", QStringLiteral("01022003")},
         {"NoEmpregado", QStringLiteral("JOÃO DA SILVA ") + num},
         {"DaNascimentoEmpregado", QStringLiteral("15071980")},
         {"CoNacionalidade", nacionalidade},
         {"AnChegadaEmpregado", QStringLiteral("0000")},
         {"CoInstrucao", QStringLiteral("07")},
         {"NuCartTrabEmpregado", QStringLiteral("00012345")},
         {"CoCpfEmpregado", QStringLiteral("1112223") + num},
         {"CoTipoAdmissao", QStringLiteral("2")},
         {"VaSalContratualEmpregado", QStringLiteral("000150000")},
         {"CoTipoSalarioContratual", QStringLiteral("1")},
         {"HoSemanaisEmpregado", QStringLiteral("44")},
         {"CoCbo", QStringLiteral("521110")},
         {"CoVinculo", QStringLiteral("10")},
         {"CoCausaDesligamento", QStringLiteral("11")},
         {"DaDesligamentoEmpregado", QStringLiteral("3011")},
         {"Me13AdiantamentoEmpregado", QStringLiteral("06")},
         {"Va13AdiantamentoEmpregado", QStringLiteral("000075000")},
         {"Me13ParcelaFinalEmpregado", QStringLiteral("11")},
         {"Va13ParcelaFinalEmpregado", QStringLiteral("000075000")},
         {"TxUsoEmpregado", QStringLiteral("MATRICULA ") + num.right(2)},
         {"CoTipoRaca", QStringLiteral("8")},
         {"InDeficienteFisico", QStringLiteral("1")},
         {"VaAvisoPrevioEmpregado", QStringLiteral("000150000")},
         {"InAlvaraEmpregado", QStringLiteral("2")},
         {"InSexo", QStringLiteral("2")},
         {"CoMotivoPrimAfas", QStringLiteral("40")},
         {"DaInicioprimeiroAfas", QStringLiteral("0103")},
         {"DaFinalPrimeiroAfas", QStringLiteral("1003")},
         {"CoMotivoSeguAfas", QStringLiteral("50")},
         {"DaInicioSegundoAfas", QStringLiteral("0105")},
         {"DaFinalSegundoAfas", QStringLiteral("1005")},
         {"CoMotivoTercAfas", QStringLiteral("60")},
         {"DaInicioTerceiroAfas", QStringLiteral("0107")},
         {"DaFinalTerceiroAfas", QStringLiteral("1007")},
         {"QtDiasAfas", QStringLiteral("030")},
         {"CoCNPJSindical", QStringLiteral("66666666000191")},
         {"VaGlobalSindical", QStringLiteral("00001000")},
         {"CoCNPJPrimAssociativa", QStringLiteral("77777777000191")},
         {"VaGlobalPrimAssociativa", QStringLiteral("00002000")},
         {"CoCNPJSegAssociativa", QStringLiteral("88888888000191")},
         {"VaGlobalSegAssociativa", QStringLiteral("00003000")},
         {"CoCNPJAssistencial", QStringLiteral("99999999000191")},
         {"VaGlobalAssistencial", QStringLiteral("00004000")},
         {"CoCNPJConfederativa", QStringLiteral("12121212000191")},
         {"VaGlobalConfederativa", QStringLiteral("00005000")},
         {"VaGlobalFerias", QStringLiteral("00006000")},
         {"VaGlobalMultas", QStringLiteral("00007000")},
         {"VaGlobalBcoHoras", QStringLiteral("00008000")},
         {"QtCompBcoHoras", QStringLiteral("02")},
         {"VaGlobalDissidio", QStringLiteral("00009000")},
         {"QtCompDissidio", QStringLiteral("03")},
         {"VaGlobalGratificacoes", QStringLiteral("00010000")},
         {"QtCompGratificacoes", QStringLiteral("04")},
         {"CoMunicipioTrabalho", QStringLiteral("5300108")},
         {"SeCartTrabEmpregado", QStringLiteral("00123")},
         {"CoDeficienteFisico", QStringLiteral("1")},
         {"InSindicalizadoVinculo", QStringLiteral("1")}});
    // These spellings form the monthly field names, such as "VaJaneiroEmpregado" and
    // "HoTrabalhadasJaneiro", so they must match the table's columns exactly.
    static const char *const meses[12] = {"Janeiro", "Fevereiro", "Marco",    "Abril",   "Maio",     "Junho",
                                          "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    // Month index m adds m to a base, so every month differs. January gets "000150000" and 170
    // hours; December gets "000150011" and "181".
    for (int m = 0; m < 12; ++m) {
        r.setValue(QStringLiteral("Va%1Empregado").arg(QLatin1String(meses[m])),
                   QStringLiteral("%1").arg(150000 + m, 9, 10, QLatin1Char('0')));
        r.setValue(QStringLiteral("HoTrabalhadas%1").arg(QLatin1String(meses[m])),
                   QStringLiteral("%1").arg(170 + m, 3, 10, QLatin1Char('0')));
    }
    return r;
}

QList<QByteArray> registrosDeclaracao(const QSqlRecord &resp, const QList<EstabelecimentoTeste> &estabelecimentos,
                                      const ParametrosArquivo &p)
{
    ParametrosArquivo par = p;
    // An empty generation date is replaced with a fixed one, so repeated runs give the same bytes.
    if (par.DataGeracao.isEmpty()) par.DataGeracao = QStringLiteral("15032008");
    // One counter set is passed through every builder in file order, so the closing record is
    // built only after all earlier records have gone through it.
    ContadoresArquivo c;
    QList<QByteArray> r;
    // `estabelecimentos` must not be empty. The header record takes the first establishment's
    // inscription and prefix.
    const QSqlRecord &primeiro = estabelecimentos.first().emp;
    r << MontaRegistroTipoZero(resp, primeiro.value(QStringLiteral("CoCgcCeiEstabelecimento")).toString(),
                               primeiro.value(QStringLiteral("NuPrefixoEstabelecimento")).toString(), par, c);
    // Each establishment's record is followed at once by the records of its own links.
    for (const EstabelecimentoTeste &e : estabelecimentos) {
        r << MontaRegistroTipoUm(e.emp, par, c);
        for (const QSqlRecord &v : e.vinculos) r << MontaRegistroTipoDois(v, c);
    }
    r << MontaRegistroTipoNove(resp, par, c);
    return r;
}

void renumera(QList<QByteArray> &registros)
{
    // Overwrites the first six bytes of each record with its 1-based position, zero-padded: the
    // third record becomes "000003...".
    for (qsizetype i = 0; i < registros.size(); ++i)
        registros[i].replace(0, 6, QByteArray::number(i + 1).rightJustified(6, '0'));
}

QByteArray paraAnoAnterior(const QByteArray &registro)
{
    // The record type sits at byte 22, counting from 0, and chooses the field layout in both
    // years.
    const char tipo = registro.at(22);
    const TConjuntoArquivo &atual = *LayoutRegistro(LayoutArquivo::Atual, tipo);
    const TConjuntoArquivo &anterior = *LayoutRegistro(LayoutArquivo::AnoAnterior, tipo);
    // Starts as all spaces, so fields the older layout has but the current one does not use stay
    // blank.
    QByteArray r(kTamanhoRegistroAnterior, ' ');
    for (int i = 0; i < atual.Quantidade(); ++i) {
        // Fields are paired by their index in the two layouts. A field not used in either layout
        // is skipped.
        if (!atual[i].Usado() || !anterior[i].Usado()) continue;
        // Each field is cut, or padded with spaces on the right, to the older width. The older
        // start is 1-based, hence the -1.
        const QByteArray campo = atual[i].Bytes(registro).toByteArray().leftJustified(anterior[i].Tamanho, ' ', true);
        r.replace(anterior[i].Inicio - 1, anterior[i].Tamanho, campo);
    }
    // Type '1' records also get the fixed text "2006" written over bytes 294 to 297.
    if (tipo == '1') r.replace(294, 4, "2006");
    return r;
}

QByteArray junta(const QList<QByteArray> &registros, const QByteArray &fimLinha)
{
    QByteArray r;
    // The line end follows every record, the last one included: records A and B with "\r\n" give
    // "A\r\nB\r\n".
    for (const QByteArray &x : registros) r += x + fimLinha;
    return r;
}

void gravaArquivo(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    // Truncates any existing file. A failure to open, or a short write, ends the test run at once
    // through `qFatal`.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
        qFatal("cannot write %s", qPrintable(caminho));
}

}  // namespace kova::teste
