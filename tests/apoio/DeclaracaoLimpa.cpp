/*
 * Stores one fixed declaration for base year 2007 straight into the tables and, on request, turns
 * it into a written declaration file. gravaDeclaracaoLimpa first replaces the reference rows the
 * declaration's codes point to, then inserts the responsible person, two establishments under one
 * inscription and the links of the first. All of it happens in one transaction.
 * arquivoDeclaracaoLimpa builds on it: it stores the declaration, applies the caller's SQL
 * adjustments, writes both establishments through GravaDeclaracao, moves the single resulting file
 * into the caller's folder and empties the declaration tables again.
 */
#include "DeclaracaoLimpa.h"

#include "Apoio.h"

#include "data/BancoDados.h"
#include "output/ugGravaDecl00.h"
#include "rules/TabelasReferencia.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariantMap>

namespace kova::teste {

namespace {

// Union CNPJ shared by the establishment rows (CoCNPJSindical) and the link rows, so both sides
// name the same union.
const QString kSindicato = QStringLiteral("11444777000161");

// Builds an INSERT whose column list and ":name" placeholders both come from the map's keys.
// QVariantMap iterates in key order, so the two lists always line up. The same key/value pairs are
// then handed to executaNomeado.
void insereMapa(QSqlDatabase db, const QString &tabela, const QVariantMap &campos)
{
    QStringList nomes, marcas;
    QVariantMap valores;
    for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
        nomes << it.key();
        marcas << QLatin1Char(':') + it.key();
        valores.insert(it.key(), it.value());
    }
    executaNomeado(db,
                   QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + nomes.join(QLatin1Char(','))
                       + QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                   valores);
}

// Each row holds "table (columns)" followed by at most four values. A nullptr ends the row early,
// so "TBUF" supplies three values and "tbEmpreg" only one.
const char *const kReferencias[][5] = {
    {"TB8MUNIC (CoMunicipio, NoMunicipio, CoCep, InFaixa)", "3550308", "SAO PAULO", "01310", "0"},
    {"TBUF (CoUf, SgUf, NoUf)", "35", "SP", "SAO PAULO", nullptr},
    {"TBUFCEP (CoUf, IdUf, CoCepInicial, CoCepFinal)", "35", "1", "01000", "19999"},
    {"TB8CNAE (CoCnae, NoCnae)", "6201500", "DESENVOLVIMENTO DE PROGRAMAS", nullptr, nullptr},
    {"TB8NATJU (CoNaturezaJuridica, NoNaturezaJuridica)", "2062", "SOCIEDADE LIMITADA", nullptr, nullptr},
    {"TB8NACIO (CoNacionalidade, NoNacionalidade)", "10", "BRASILEIRA", nullptr, nullptr},
    {"TB8INSTR (CoInstrucao, NoInstrucao)", "07", "MEDIO COMPLETO", nullptr, nullptr},
    {"TB8TPADM (CoTipoAdmissao, NoTipoAdmissao)", "2", "REEMPREGO", nullptr, nullptr},
    {"TB8CBO (CoCbo, NoCbo, InCriticaAna, InCriticaCbo)", "252105", "ADMINISTRADOR", "0", "0"},
    {"TB8VINC (CoVinculo, NoVinculo)", "10", "CLT", nullptr, nullptr},
    {"TB8TPSAL (CoTipoSalarioContratual, NoTipoSalarioContratual)", "1", "MENSAL", nullptr, nullptr},
    {"TB8RACA (CoRaca, NoRaca)", "2", "BRANCA", nullptr, nullptr},
    {"tbEmpreg (CoCnpjEmpregador)", "11444777000161", nullptr, nullptr, nullptr},
    {"tbTrab (CoCnpjTrabalhadores)", "11444777000161", nullptr, nullptr, nullptr},
};

}  // namespace

// The reference rows go in through substituiLinha, so calling this again replaces those rows. The
// declaration rows are plain INSERTs.
void gravaDeclaracaoLimpa(QSqlDatabase db, int vinculos)
{
    Transacao t(db);
    for (const auto &linha : kReferencias) {
        QVariantList valores;
        // Stops at the first nullptr, so the value count matches the column list written in
        // linha[0].
        for (int i = 1; i < 5 && linha[i]; ++i) valores << QString::fromLatin1(linha[i]);
        substituiLinha(db, QLatin1String(linha[0]), valores);
    }
    insereMapa(db, QStringLiteral("BD8Resp"),
               {{"CoCgcCeiResponsavel", kInscricaoLimpa}, {"InInscrResponsavel", "1"},
                {"NoResponsavelArquivo", "ESCRITORIO MODELO"}, {"EdLogradouroRespArquivo", "RUA DAS FLORES"},
                {"NuLogradouroRespArquivo", "000100"}, {"NoBairroRespArquivo", "CENTRO"},
                {"CoCepRespArquivo", "01310100"}, {"CoMunicipioRespArquivo", "3550308"},
                {"NoMunicipioRespArquivo", "SAO PAULO"}, {"SgUfRespArquivo", "SP"}, {"NuFoneDDD", "11"},
                {"NuFoneAssinante", "32223333"}, {"InRetificacao", 0}, {"DaRetificacao", "00000000"},
                {"DaGeracao", "15012008"}, {"NoResponsavelDeclaracao", "JOSE DA SILVA"}});
    // Establishment "01" declares employees (InKovaNegEstabelecimento "0"). Its link count is
    // `vinculos` zero-filled to 6, e.g. 3 -> "000003".
    QVariantMap emp = {
        {"AnBase", "2007"}, {"CoCgcCeiEstabelecimento", kInscricaoLimpa}, {"NuPrefixoEstabelecimento", "01"},
        {"CoCgcVinculado", "00000000000000"}, {"NoRazaoEstabelecimento", "EMPRESA MODELO LTDA"},
        {"EdEstabelecimento", "RUA DAS FLORES"}, {"NuEnderecoEstabelecimento", "000100"},
        {"NoBairroEstabelecimento", "CENTRO"}, {"CoCepEstabelecimento", "01310100"}, {"CoMunicipio", "3550308"},
        {"NoMunicEstabelecimento", "SAO PAULO"}, {"SgUf", "SP"}, {"NuDDD", "11"}, {"NuTelefone", "32223333"},
        {"CoNaturezaJuridica", "2062"}, {"NuProprietEstabelecimento", "01"}, {"MeDataBase", "05"},
        {"InInscrEstabelecimento", "1"}, {"InKovaNegEstabelecimento", "0"},
        {"NuVinculosEstabelecimento", QString::number(vinculos).rightJustified(6, QLatin1Char('0'))},
        {"InPorte", "1"}, {"InOptanteSimples", "2"}, {"InEncerramentoAtividade", "2"},
        {"DaEncerramentoAtividade", "00000000"}, {"InParticipaPAT", "2"}, {"CoCNPJSindical", kSindicato},
        {"VaGlobalSindical", "00000000"}, {"InAtividadeAnoBase", "1"}, {"InSindicalizada", "2"},
        {"CoCnae2", "6201500"}, {"InCentralizada", "2"}, {"NuEstrangeirosEstabelec", "00000"},
        {"CoCNPJCentralizada", "00000000000000"},
    };
    // These loops fill the remaining counters, percentages and contribution fields with zeros at
    // each field's width, so every column of the row has a value.
    for (const char *f : {"NuVinculoPatMaior5", "NuVinculoPatMenor5"}) emp.insert(QLatin1String(f), QStringLiteral("000000"));
    for (const char *f : {"PoAdmCozinha", "PoServicoProprio", "PoRefeicaoConvenio", "PoRefeicaoTransportadora",
                          "PoCestaAlimento", "PoAlimentacaoConvenio"})
        emp.insert(QLatin1String(f), QStringLiteral("000"));
    for (const char *f : {"Associativa", "Assistencial", "Confederativa"}) {
        emp.insert(QStringLiteral("CoCNPJ") + QLatin1String(f), QStringLiteral("00000000000000"));
        emp.insert(QStringLiteral("VaGlobal") + QLatin1String(f), QStringLiteral("00000000"));
    }
    insereMapa(db, QStringLiteral("BD8Emp"), emp);
    // The same map is reused for the second establishment. Only the prefix, the no-employees flag
    // and the zero link count change, so both establishments share every other field.
    emp.insert(QStringLiteral("NuPrefixoEstabelecimento"), QStringLiteral("02"));
    emp.insert(QStringLiteral("InKovaNegEstabelecimento"), QStringLiteral("1"));
    emp.insert(QStringLiteral("NuVinculosEstabelecimento"), QStringLiteral("000000"));
    insereMapa(db, QStringLiteral("BD8Emp"), emp);

    QVariantMap v = {
        {"AnBase", "2007"}, {"CoCgcCeiEstabelecimento", kInscricaoLimpa}, {"NuPrefixoEstabelecimento", "01"},
        {"CoPisPasepEmpregado", "12123456782"}, {"NoEmpregado", "MARIA DA SILVA"},
        {"DaNascimentoEmpregado", "15061980"}, {"CoNacionalidade", "10"}, {"AnChegadaEmpregado", "0000"},
        {"CoInstrucao", "07"}, {"NuCartTrabEmpregado", "12345678"}, {"SeCartTrabEmpregado", "00001"},
        {"CoCpfEmpregado", "52998224725"}, {"CoTipoAdmissao", "2"}, {"VaSalContratualEmpregado", "000150000"},
        {"CoTipoSalarioContratual", "1"}, {"HoSemanaisEmpregado", "44"}, {"CoCbo", "252105"}, {"CoVinculo", "10"},
        {"CoCausaDesligamento", "00"}, {"DaDesligamentoEmpregado", "0000"}, {"Me13AdiantamentoEmpregado", "11"},
        {"Va13AdiantamentoEmpregado", "000075000"}, {"Me13ParcelaFinalEmpregado", "12"},
        {"Va13ParcelaFinalEmpregado", "000075000"}, {"CoTipoRaca", "2"}, {"InDeficienteFisico", "2"},
        {"CoDeficienteFisico", "0"}, {"VaAvisoPrevioEmpregado", "000000000"}, {"InAlvaraEmpregado", "2"},
        {"InSexo", "1"}, {"QtDiasAfas", "000"}, {"CoCNPJSindical", kSindicato}, {"VaGlobalSindical", "00000000"},
        {"CoMunicipioTrabalho", "3550308"}, {"InSindicalizadoVinculo", "2"},
    };
    for (const char *m : {"Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
                          "Outubro", "Novembro", "Dezembro"})
    {
        v.insert(QStringLiteral("Va%1Empregado").arg(QLatin1String(m)), QStringLiteral("000150000"));
        v.insert(QStringLiteral("HoTrabalhadas%1").arg(QLatin1String(m)), QStringLiteral("000"));
    }
    for (const char *f : {"CoMotivoPrimAfas", "CoMotivoSeguAfas", "CoMotivoTercAfas", "QtCompBcoHoras", "QtCompDissidio",
                          "QtCompGratificacoes"})
        v.insert(QLatin1String(f), QStringLiteral("00"));
    for (const char *f : {"DaInicioprimeiroAfas", "DaFinalPrimeiroAfas", "DaInicioSegundoAfas", "DaFinalSegundoAfas",
                          "DaInicioTerceiroAfas", "DaFinalTerceiroAfas"})
        v.insert(QLatin1String(f), QStringLiteral("0000"));
    for (const char *f : {"CoCNPJPrimAssociativa", "CoCNPJSegAssociativa", "CoCNPJAssistencial", "CoCNPJConfederativa"})
        v.insert(QLatin1String(f), QStringLiteral("00000000000000"));
    for (const char *f : {"VaGlobalPrimAssociativa", "VaGlobalSegAssociativa", "VaGlobalAssistencial",
                          "VaGlobalConfederativa", "VaGlobalFerias", "VaGlobalMultas", "VaGlobalBcoHoras",
                          "VaGlobalDissidio", "VaGlobalGratificacoes"})
        v.insert(QLatin1String(f), QStringLiteral("00000000"));
    // The same worker gets one row per link; only the admission date and sequence number vary. The
    // day is i % 28 + 1, so i = 0 gives "01012005", i = 27 gives "28012005", and i = 28 wraps back
    // to "01012005". The sequence is i + 1 padded to 6 digits, e.g. "000001".
    for (int i = 0; i < vinculos; ++i) {
        // One worker, admitted on different days of January 2005.
        v.insert(QStringLiteral("DaAdmissaoEmpregado"),
                 QString(QString::number(i % 28 + 1).rightJustified(2, QLatin1Char('0')) + QStringLiteral("012005")));
        v.insert(QStringLiteral("NuSequencialRegistro"), QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')));
        insereMapa(db, QStringLiteral("BD8Vinc"), v);
    }
    // The invalidation comes after the commit, so TabelasReferencia is only told to drop its state
    // once the new reference rows are stored.
    t.commit();
    TabelasReferencia::invalida();
}

// Returns an empty string when writing does not finish or produces anything other than exactly one
// file, or when the move fails.
QString arquivoDeclaracaoLimpa(QSqlDatabase db, int vinculos, const QString &pasta, const QStringList &ajustes)
{
    gravaDeclaracaoLimpa(db, vinculos);
    // The adjustments run after the rows are stored and before writing, so they can alter any
    // stored row.
    for (const QString &sql : ajustes) executa(db, sql);
    OpcoesGravacao o;
    // Selects both establishments of 2007 under kInscricaoLimpa: "01" with links and "02" without
    // employees.
    o.lista = QStringList{LinhaSelecao(QStringLiteral("2007"), kInscricaoLimpa, QStringLiteral("01")),
                          LinhaSelecao(QStringLiteral("2007"), kInscricaoLimpa, QStringLiteral("02"))};
    // The generation date and time are fixed, so repeated runs produce the same file content.
    o.dataGeracao = QStringLiteral("15012008");
    o.horaGeracao = QStringLiteral("090000");
    if (GravaDeclaracao(o) != GravacaoConcluida || ArquivosGravados().size() != 1) return {};
    const QString destino = pasta + QLatin1Char('/') + QFileInfo(ArquivosGravados().first()).fileName();
    // Any earlier file with that name is removed first, because QFile::rename does not overwrite
    // an existing target.
    QFile::remove(destino);
    if (!QFile::rename(ArquivosGravados().first(), destino)) return {};
    // Only the three declaration tables are emptied; the reference rows stored above stay for
    // later checks.
    for (const char *t : {"BD8Vinc", "BD8Emp", "BD8Resp"}) executa(db, QStringLiteral("DELETE FROM ") + QLatin1String(t));
    return destino;
}

}  // namespace kova::teste
