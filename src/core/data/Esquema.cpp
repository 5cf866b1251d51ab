/*
 * Keeps the table catalogue, the tables required at start-up and two index lists as file-local
 * constants, and builds CREATE TABLE and CREATE INDEX statements from them for the embedded engine
 * or the server. Lookups by table, field or index file name ignore case, because the lists spell
 * the same names differently ("BD8Emp" in the catalogue, "BD8EMP" among the required tables,
 * "TB8Raca.PX" among the re-indexing steps). Both SQL builders quote each identifier and
 * lower-case it for the server, so a table and the indexes put on it name each other alike in
 * either dialect. Pointers and references handed out point into these constants.
 */
#include "Esquema.h"

namespace kova {

namespace {

// Each table with its fields in column order: sqlCriaTabela emits the columns in this order, and
// indiceCampo and nomesCampos report positions and names in it. A Texto field's width becomes a
// length CHECK; Logico fields carry width 0 because they become an INTEGER limited to 0 and 1.
// Only the first three fields of TE8Imp set the fifth initializer (obrigatorio), so they are the
// only NOT NULL columns. The Declaracao and Referencia tables are exactly the 25 names of
// kRequeridas; the Trabalho tables appear in none of the lists below.
const std::vector<Tabela> kTabelas = {
    {"BD8Emp", Tabela::Declaracao, {
        {"AnBase", Campo::Texto, 4},
        {"CoCgcCeiEstabelecimento", Campo::Texto, 14},
        {"NuPrefixoEstabelecimento", Campo::Texto, 2},
        {"CoCgcVinculado", Campo::Texto, 14},
        {"NoRazaoEstabelecimento", Campo::Texto, 52},
        {"EdEstabelecimento", Campo::Texto, 40},
        {"NuEnderecoEstabelecimento", Campo::Texto, 6},
        {"TxComplemEstabelecimento", Campo::Texto, 21},
        {"NoBairroEstabelecimento", Campo::Texto, 19},
        {"CoCepEstabelecimento", Campo::Texto, 8, "99999-999;0;"},
        {"CoMunicipio", Campo::Texto, 7, "99-99999;0;"},
        {"NoMunicEstabelecimento", Campo::Texto, 30},
        {"SgUf", Campo::Texto, 2},
        {"NuDDD", Campo::Texto, 2},
        {"NuTelefone", Campo::Texto, 8},
        {"CoCnae", Campo::Texto, 5, "99.99-9;0;"},
        {"CoNaturezaJuridica", Campo::Texto, 4, "999-9;0;"},
        {"NuProprietEstabelecimento", Campo::Texto, 2},
        {"MeDataBase", Campo::Texto, 2},
        {"InInscrEstabelecimento", Campo::Texto, 1},
        {"InKovaNegEstabelecimento", Campo::Texto, 1},
        {"TxUsoEstabelecimento", Campo::Texto, 12},
        {"NuVinculosEstabelecimento", Campo::Texto, 6},
        {"NuEstrangeirosEstabelec", Campo::Texto, 5},
        {"InOpcaoAberta", Campo::Texto, 1},
        {"NuSequencialRegistro", Campo::Texto, 6},
        {"InPorte", Campo::Texto, 1},
        {"InOptanteSimples", Campo::Texto, 1},
        {"InEncerramentoAtividade", Campo::Texto, 1},
        {"DaEncerramentoAtividade", Campo::Texto, 8, "99/99/9999;0;"},
        {"InAvisoCnae", Campo::Logico, 0},
        {"InParticipaPAT", Campo::Texto, 1},
        {"NuVinculoPatMaior5", Campo::Texto, 6},
        {"NuVinculoPatMenor5", Campo::Texto, 6},
        {"PoAdmCozinha", Campo::Texto, 3},
        {"PoServicoProprio", Campo::Texto, 3},
        {"PoRefeicaoConvenio", Campo::Texto, 3},
        {"PoRefeicaoTransportadora", Campo::Texto, 3},
        {"PoCestaAlimento", Campo::Texto, 3},
        {"PoAlimentacaoConvenio", Campo::Texto, 3},
        {"TxEmailEstabelecimento", Campo::Texto, 45},
        {"CoCNPJAssociativa", Campo::Texto, 14, "99.999.999/9999-99;0;"},
        {"VaGlobalAssociativa", Campo::Texto, 8},
        {"CoCNPJSindical", Campo::Texto, 14, "99.999.999/9999-99;0;"},
        {"VaGlobalSindical", Campo::Texto, 8},
        {"CoCNPJAssistencial", Campo::Texto, 14, "99.999.999/9999-99;0;"},
        {"VaGlobalAssistencial", Campo::Texto, 8},
        {"CoCNPJConfederativa", Campo::Texto, 14, "99.999.999/9999-99;0;"},
        {"VaGlobalConfederativa", Campo::Texto, 8},
        {"InAtividadeAnoBase", Campo::Texto, 1},
        {"InSindicalizada", Campo::Texto, 1},
        {"CoCNPJCentralizada", Campo::Texto, 14, "99.999.999/9999-99;0;"},
        {"CoCnae2", Campo::Texto, 7, "99.99-9/99;0;"},
        {"InCentralizada", Campo::Texto, 1},
    }},
    {"BD8Vinc", Tabela::Declaracao, {
        {"AnBase", Campo::Texto, 4},
        {"CoCgcCeiEstabelecimento", Campo::Texto, 14},
        {"NuPrefixoEstabelecimento", Campo::Texto, 2},
        {"CoPisPasepEmpregado", Campo::Texto, 11, "999.99999.99.9;0;"},
        {"DaAdmissaoEmpregado", Campo::Texto, 8, "99/99/9999;0;"},
        {"NoEmpregado", Campo::Texto, 52},
        {"NuSequencialRegistro", Campo::Texto, 6},
        {"DaNascimentoEmpregado", Campo::Texto, 8, "99/99/9999;0;"},
        {"CoNacionalidade", Campo::Texto, 2, "99;0;"},
        {"AnChegadaEmpregado", Campo::Texto, 4, "9999;0;"},
        {"CoInstrucao", Campo::Texto, 2},
        {"NuCartTrabEmpregado", Campo::Texto, 8, "99999999;0;"},
        {"CoCpfEmpregado", Campo::Texto, 11, "999.999.999-99;0;"},
        {"CoTipoAdmissao", Campo::Texto, 1, "9;0;"},
        {"VaSalContratualEmpregado", Campo::Texto, 9},
        {"CoTipoSalarioContratual", Campo::Texto, 1, "9;0;"},
        {"HoSemanaisEmpregado", Campo::Texto, 2, "99;0;"},
        {"CoCbo", Campo::Texto, 6, "a999-99;0;"},
        {"CoVinculo", Campo::Texto, 2},
        {"CoCausaDesligamento", Campo::Texto, 2},
        {"DaDesligamentoEmpregado", Campo::Texto, 4, "99/99;0;"},
        {"VaJaneiroEmpregado", Campo::Texto, 9},
        {"VaFevereiroEmpregado", Campo::Texto, 9},
        {"VaMarcoEmpregado", Campo::Texto, 9},
        {"VaAbrilEmpregado", Campo::Texto, 9},
        {"VaMaioEmpregado", Campo::Texto, 9},
        {"VaJunhoEmpregado", Campo::Texto, 9},
        {"VaJulhoEmpregado", Campo::Texto, 9},
        {"VaAgostoEmpregado", Campo::Texto, 9},
        {"VaSetembroEmpregado", Campo::Texto, 9},
        {"VaOutubroEmpregado", Campo::Texto, 9},
        {"VaNovembroEmpregado", Campo::Texto, 9},
        {"VaDezembroEmpregado", Campo::Texto, 9},
        {"Me13AdiantamentoEmpregado", Campo::Texto, 2},
        {"Va13AdiantamentoEmpregado", Campo::Texto, 9},
        {"Me13ParcelaFinalEmpregado", Campo::Texto, 2},
        {"Va13ParcelaFinalEmpregado", Campo::Texto, 9},
        {"TxUsoEmpregado", Campo::Texto, 12},
        {"CoTipoRaca", Campo::Texto, 1},
        {"InDeficienteFisico", Campo::Texto, 1},
        {"VaAvisoPrevioEmpregado", Campo::Texto, 9},
        {"InAlvaraEmpregado", Campo::Texto, 1},
        {"InSexo", Campo::Texto, 1},
        {"CoMotivoPrimAfas", Campo::Texto, 2},
        {"DaInicioprimeiroAfas", Campo::Texto, 4, "99/99;0;"},
        {"DaFinalPrimeiroAfas", Campo::Texto, 4, "99/99;0;"},
        {"CoMotivoSeguAfas", Campo::Texto, 2},
        {"DaInicioSegundoAfas", Campo::Texto, 4, "99/99;0;"},
        {"DaFinalSegundoAfas", Campo::Texto, 4, "99/99;0;"},
        {"CoMotivoTercAfas", Campo::Texto, 2},
        {"DaInicioTerceiroAfas", Campo::Texto, 4, "99/99;0;"},
        {"DaFinalTerceiroAfas", Campo::Texto, 4, "99/99;0;"},
        {"QtDiasAfas", Campo::Texto, 3},
        {"CoMotivoAfastamento", Campo::Texto, 2},
        {"CoCNPJSindical", Campo::Texto, 14, "99.999.999/9999-99;0;"},
        {"VaGlobalSindical", Campo::Texto, 8},
        {"CoCNPJPrimAssociativa", Campo::Texto, 14, "99.999.999/9999-99;0;"},
        {"VaGlobalPrimAssociativa", Campo::Texto, 8},
        {"CoCNPJSegAssociativa", Campo::Texto, 14, "99.999.999/9999-99;0;"},
        {"VaGlobalSegAssociativa", Campo::Texto, 8},
        {"CoCNPJAssistencial", Campo::Texto, 14, "99.999.999/9999-99;0;"},
        {"VaGlobalAssistencial", Campo::Texto, 8},
        {"CoCNPJConfederativa", Campo::Texto, 14, "99.999.999/9999-99;0;"},
        {"VaGlobalConfederativa", Campo::Texto, 8},
        {"VaGlobalFerias", Campo::Texto, 8},
        {"VaGlobalMultas", Campo::Texto, 8},
        {"VaGlobalBcoHoras", Campo::Texto, 8},
        {"QtCompBcoHoras", Campo::Texto, 2},
        {"VaGlobalDissidio", Campo::Texto, 8},
        {"QtCompDissidio", Campo::Texto, 2},
        {"VaGlobalGratificacoes", Campo::Texto, 8},
        {"QtCompGratificacoes", Campo::Texto, 2},
        {"CoMunicipioTrabalho", Campo::Texto, 7, "99-99999;0;"},
        {"NoMunicipioTrabalho", Campo::Texto, 30},
        {"SgUfTrabalho", Campo::Texto, 2},
        {"HoTrabalhadasJaneiro", Campo::Texto, 3},
        {"HoTrabalhadasFevereiro", Campo::Texto, 3},
        {"HoTrabalhadasMarco", Campo::Texto, 3},
        {"HoTrabalhadasAbril", Campo::Texto, 3},
        {"HoTrabalhadasMaio", Campo::Texto, 3},
        {"HoTrabalhadasJunho", Campo::Texto, 3},
        {"HoTrabalhadasJulho", Campo::Texto, 3},
        {"HoTrabalhadasAgosto", Campo::Texto, 3},
        {"HoTrabalhadasSetembro", Campo::Texto, 3},
        {"HoTrabalhadasOutubro", Campo::Texto, 3},
        {"HoTrabalhadasNovembro", Campo::Texto, 3},
        {"HoTrabalhadasDezembro", Campo::Texto, 3},
        {"SeCartTrabEmpregado", Campo::Texto, 5},
        {"CoDeficienteFisico", Campo::Texto, 1},
        {"InSindicalizadoVinculo", Campo::Texto, 1},
    }},
    {"BD8Resp", Tabela::Declaracao, {
        {"CoCgcCeiResponsavel", Campo::Texto, 14},
        {"InInscrResponsavel", Campo::Texto, 1},
        {"NoResponsavelArquivo", Campo::Texto, 40},
        {"EdLogradouroRespArquivo", Campo::Texto, 40},
        {"NuLogradouroRespArquivo", Campo::Texto, 6},
        {"TxComplementoRespArquivo", Campo::Texto, 21},
        {"NoBairroRespArquivo", Campo::Texto, 19},
        {"CoCepRespArquivo", Campo::Texto, 8, "99999-999;0;"},
        {"CoMunicipioRespArquivo", Campo::Texto, 7, "99-99999;0;"},
        {"NoMunicipioRespArquivo", Campo::Texto, 30},
        {"SgUfRespArquivo", Campo::Texto, 2},
        {"NuFoneDDD", Campo::Texto, 2},
        {"NuFoneAssinante", Campo::Texto, 8},
        {"TxEMailRespArquivo", Campo::Texto, 45},
        {"InReciboParaRespArquivo", Campo::Logico, 0},
        {"InRetificacao", Campo::Logico, 0},
        {"DaRetificacao", Campo::Texto, 8},
        {"InAntecipacao", Campo::Logico, 0},
        {"DaGeracao", Campo::Texto, 8},
        {"InDicasSemEmpregados", Campo::Logico, 0},
        {"InDicas", Campo::Logico, 0},
        {"NuRespostaPesquisa", Campo::Texto, 22},
        {"HoSenha", Campo::Texto, 6},
        {"NoResponsavelDeclaracao", Campo::Texto, 52},
        {"CPFResponsavelDeclaracao", Campo::Texto, 11},
    }},
    {"TB8MUNIC", Tabela::Referencia, {
        {"CoMunicipio", Campo::Texto, 7},
        {"NoMunicipio", Campo::Texto, 40},
        {"CoCep", Campo::Texto, 5},
        {"InFaixa", Campo::Texto, 1},
    }},
    {"TBUF", Tabela::Referencia, {
        {"CoUf", Campo::Texto, 2},
        {"SgUf", Campo::Texto, 2},
        {"NoUf", Campo::Texto, 19},
    }},
    {"TBUFCEP", Tabela::Referencia, {
        {"CoUf", Campo::Texto, 2},
        {"IdUf", Campo::Texto, 1},
        {"CoCepInicial", Campo::Texto, 5},
        {"CoCepFinal", Campo::Texto, 5},
    }},
    {"TB8FXCEP", Tabela::Referencia, {
        {"CoMunicipio", Campo::Texto, 7},
        {"CoCep1Inicial", Campo::Texto, 5},
        {"CoCep1Final", Campo::Texto, 5},
        {"CoCep2Inicial", Campo::Texto, 5},
        {"CoCep2Final", Campo::Texto, 5},
    }},
    {"TB8CNAE", Tabela::Referencia, {
        {"CoCnae", Campo::Texto, 7},
        {"NoCnae", Campo::Texto, 200},
    }},
    {"TB8NATJU", Tabela::Referencia, {
        {"CoNaturezaJuridica", Campo::Texto, 4},
        {"NoNaturezaJuridica", Campo::Texto, 100},
    }},
    {"TB8NACIO", Tabela::Referencia, {
        {"CoNacionalidade", Campo::Texto, 2},
        {"NoNacionalidade", Campo::Texto, 30},
    }},
    {"TB8MSG", Tabela::Referencia, {
        {"NuMensagem", Campo::Texto, 4},
        {"TpMensagem", Campo::Texto, 5},
        {"TxMensagem", Campo::Texto, 200},
    }},
    {"TB8INSTR", Tabela::Referencia, {
        {"CoInstrucao", Campo::Texto, 2},
        {"NoInstrucao", Campo::Texto, 150},
    }},
    {"TB8TPADM", Tabela::Referencia, {
        {"CoTipoAdmissao", Campo::Texto, 1},
        {"NoTipoAdmissao", Campo::Texto, 190},
    }},
    {"TB8CBO", Tabela::Referencia, {
        {"CoCbo", Campo::Texto, 6},
        {"NoCbo", Campo::Texto, 200},
        {"InCriticaAna", Campo::Logico, 0},
        {"InCriticaCbo", Campo::Logico, 0},
    }},
    {"TB8VINC", Tabela::Referencia, {
        {"CoVinculo", Campo::Texto, 2},
        {"NoVinculo", Campo::Texto, 150},
    }},
    {"TB8DESL", Tabela::Referencia, {
        {"CoCausaDesligamento", Campo::Texto, 2},
        {"NoCausaDesligamento", Campo::Texto, 190},
    }},
    {"TB8TPSAL", Tabela::Referencia, {
        {"CoTipoSalarioContratual", Campo::Texto, 1},
        {"NoTipoSalarioContratual", Campo::Texto, 10},
    }},
    {"TB8RACA", Tabela::Referencia, {
        {"CoRaca", Campo::Texto, 1},
        {"NoRaca", Campo::Texto, 160},
    }},
    {"TB8AFAST", Tabela::Referencia, {
        {"CoAfastamento", Campo::Texto, 2},
        {"NoAfastamento", Campo::Texto, 50},
    }},
    {"tbDefi", Tabela::Referencia, {
        {"CoTipoDeficiencia", Campo::Texto, 1},
        {"NoTipoDeficiencia", Campo::Texto, 50},
    }},
    {"tbEmpreg", Tabela::Referencia, {
        {"CoCnpjEmpregador", Campo::Texto, 14},
    }},
    {"tbTrab", Tabela::Referencia, {
        {"CoCnpjTrabalhadores", Campo::Texto, 14},
    }},
    {"tbSindic", Tabela::Referencia, {
        {"CoCnpjCentrSindical", Campo::Texto, 14},
    }},
    {"PISINDEV", Tabela::Referencia, {
        {"CoPisPasep", Campo::Texto, 11},
        {"NoEmpregado", Campo::Texto, 73},
    }},
    {"TB8BASE", Tabela::Referencia, {
        {"MeDataBase", Campo::Texto, 2},
    }},
    {"Te8ErrWa", Tabela::Trabalho, {
        {"errwar", Campo::Texto, 3},
        {"inscricao", Campo::Texto, 14},
        {"tipoinscricao", Campo::Texto, 1},
        {"prefixo", Campo::Texto, 2},
        {"tiporegistro", Campo::Texto, 1},
        {"retorno", Campo::Texto, 4},
        {"razaosocial", Campo::Texto, 52},
        {"copispasep", Campo::Texto, 11},
        {"noempregado", Campo::Texto, 52},
        {"DaAdmissao", Campo::Texto, 8},
        {"usoempresa", Campo::Texto, 12},
        {"lbl", Campo::Texto, 4},
        {"Conteudo", Campo::Texto, 52},
        {"Sequencial", Campo::Texto, 6},
    }},
    {"te8ProID", Tabela::Trabalho, {
        {"NuDisquete", Campo::Texto, 2},
        {"AnBase", Campo::Texto, 4},
        {"CoCgcCeiEstabelecimento", Campo::Texto, 14},
        {"NuPrefixoEstabelecimento", Campo::Texto, 2},
        {"InInscrEstabelecimento", Campo::Texto, 1},
        {"NoRazaoEstabelecimento", Campo::Texto, 52},
        {"EdEstabelecimento", Campo::Texto, 40},
        {"NuEnderecoEstabelecimento", Campo::Texto, 6},
        {"TxComplemEstabelecimento", Campo::Texto, 21},
        {"NoBairroEstabelecimento", Campo::Texto, 19},
        {"CoCepEstabelecimento", Campo::Texto, 8},
        {"CoMunicipio", Campo::Texto, 7},
        {"NoMunicEstabelecimento", Campo::Texto, 30},
        {"SgUf", Campo::Texto, 2},
        {"NuDDD", Campo::Texto, 2},
        {"NuTelefone", Campo::Texto, 8},
        {"TxEMailEstabelecimento", Campo::Texto, 45},
        {"CoCgcCeiResponsavel", Campo::Texto, 14},
        {"InInscrResponsavel", Campo::Texto, 1},
        {"NoResponsavelArquivo", Campo::Texto, 40},
        {"EdLogradouroRespArquivo", Campo::Texto, 40},
        {"NuLogradouroRespArquivo", Campo::Texto, 6},
        {"TxComplementoRespArquivo", Campo::Texto, 21},
        {"NoBairroRespArquivo", Campo::Texto, 19},
        {"CoCepRespArquivo", Campo::Texto, 8},
        {"CoMunicipioRespArquivo", Campo::Texto, 7},
        {"NoMunicipioRespArquivo", Campo::Texto, 30},
        {"SgUfRespArquivo", Campo::Texto, 2},
        {"NuFoneDDD", Campo::Texto, 2},
        {"NuFoneAssinante", Campo::Texto, 8},
        {"TxEMailRespArquivo", Campo::Texto, 45},
        {"InReciboParaRespArquivo", Campo::Logico, 0},
        {"InRetificacao", Campo::Logico, 0},
        {"DaGeracao", Campo::Texto, 8},
        {"HoSenha", Campo::Texto, 6},
        {"NuEstabelecimentos", Campo::Texto, 6},
        {"NuVinculos", Campo::Texto, 6},
        {"InEncerramentoAtividade", Campo::Texto, 1},
        {"DaEncerramentoAtividade", Campo::Texto, 8},
    }},
    {"te8ProES", Tabela::Trabalho, {
        {"NuDisquete", Campo::Texto, 2},
        {"CoCgcCeiEstabelecimento", Campo::Texto, 14},
        {"NuPrefixoEstabelecimento", Campo::Texto, 2},
        {"CoCgcVinculado", Campo::Texto, 14},
        {"InInscrEstabelecimento", Campo::Texto, 1},
        {"NoRazaoEstabelecimento", Campo::Texto, 52},
        {"NuVinculosEstabelecimento", Campo::Texto, 6},
        {"DaEncerramentoAtividade", Campo::Texto, 8},
    }},
    {"Te8stru", Tabela::Trabalho, {
        {"AnBase", Campo::Texto, 4},
        {"CoMsg", Campo::Texto, 4},
        {"Sequencia", Campo::Texto, 6},
        {"InscricaoPrefixo", Campo::Texto, 16},
        {"TipoCampo", Campo::Texto, 1},
        {"PosicaoInicial", Campo::Texto, 3},
        {"Conteudo", Campo::Texto, 20},
    }},
    {"TE8Imp", Tabela::Trabalho, {
        {"AnBase", Campo::Texto, 4, {}, true},
        {"CoCgcCeiEstabelecimento", Campo::Texto, 14, {}, true},
        {"NuPrefixoEstabelecimento", Campo::Texto, 2, {}, true},
        {"CoCgcVinculado", Campo::Texto, 14},
        {"InInscrEstabelecimento", Campo::Texto, 1},
        {"NuVinculosEstabelecimento", Campo::Texto, 6},
        {"NuTotalDesligados", Campo::Texto, 6},
        {"NuTotalDuplicados", Campo::Texto, 6},
        {"NuTotalImportados", Campo::Texto, 6},
        {"CoImp", Campo::Texto, 4},
        {"Seq", Campo::Texto, 3},
    }},
};

// Most entries are spelled in upper case where the catalogue mixes case (BD8EMP for BD8Emp), so a
// name from here has to be resolved through tabelaPorNome, which ignores case. The work tables are
// absent because operations create them on demand.
const QStringList kRequeridas = {
    QStringLiteral("BD8EMP"), QStringLiteral("BD8VINC"), QStringLiteral("BD8RESP"),
    QStringLiteral("TB8BASE"), QStringLiteral("TB8CBO"), QStringLiteral("TB8CNAE"),
    QStringLiteral("TB8DESL"), QStringLiteral("TB8FXCEP"), QStringLiteral("TB8INSTR"),
    QStringLiteral("TB8MSG"), QStringLiteral("TB8MUNIC"), QStringLiteral("TB8NACIO"),
    QStringLiteral("TB8RACA"), QStringLiteral("TB8TPADM"), QStringLiteral("TB8TPSAL"),
    QStringLiteral("TBUF"), QStringLiteral("TBUFCEP"), QStringLiteral("TB8VINC"),
    QStringLiteral("TB8AFAST"), QStringLiteral("tbEmpreg"), QStringLiteral("tbSindic"),
    QStringLiteral("tbTrab"), QStringLiteral("PISINDEV"), QStringLiteral("TB8NATJU"),
    QStringLiteral("tbDefi"),
};

// The establishment key of kChaveEmp followed by PIS/PASEP number, admission date, name and
// sequence number, so a unique index on it refuses a second employment row with all seven fields
// equal. One constant serves both index lists, keeping their keys identical.
constexpr const char *kChaveVinc =
    "AnBase;CoCgcCeiEstabelecimento;NuPrefixoEstabelecimento;CoPisPasepEmpregado;"
    "DaAdmissaoEmpregado;NoEmpregado;NuSequencialRegistro";
// Year, registration number and prefix identify one establishment row; kChaveVinc starts with the
// same three fields.
constexpr const char *kChaveEmp = "AnBase;CoCgcCeiEstabelecimento;NuPrefixoEstabelecimento";

// Indexes checked in this order and rebuilt when missing. All but TBUF.XG0 are Primario and so
// become UNIQUE; BD8Resp, TBUFCEP and the work tables get none. Some field spellings differ from
// the catalogue only in case ("CoCNAE", "CoUF"): the embedded engine matches column names without
// regard to case and the server path lower-cases both sides, so they still name the catalogue's
// columns.
const std::vector<Indice> kIndices = {
    {"BD8EMP.PX", "Main", kChaveEmp, Indice::Primario},
    {"BD8VINC.PX", "Main", kChaveVinc, Indice::Primario},
    {"TB8BASE.PX", "Main", "MeDataBase", Indice::Primario},
    {"TB8CBO.PX", "Main", "CoCbo", Indice::Primario},
    {"TB8CNAE.PX", "Main", "CoCNAE", Indice::Primario},
    {"TB8DESL.PX", "Main", "CoCausaDesligamento", Indice::Primario},
    {"TB8FXCEP.PX", "Main", "CoMunicipio", Indice::Primario},
    {"TB8INSTR.PX", "Main", "CoInstrucao", Indice::Primario},
    {"TB8MSG.PX", "Main", "NuMensagem", Indice::Primario},
    {"TB8MUNIC.PX", "Main", "CoMunicipio", Indice::Primario},
    {"TB8NACIO.PX", "Main", "CoNacionalidade", Indice::Primario},
    {"TB8RACA.PX", "Main", "CoRaca", Indice::Primario},
    {"TB8TPADM.PX", "Main", "CoTipoAdmissao", Indice::Primario},
    {"TB8TPSAL.PX", "Main", "CoTipoSalarioContratual", Indice::Primario},
    {"TBUF.PX", "Main", "CoUF;SgUF", Indice::Primario},
    {"TBUF.XG0", "ISgUf", "SgUF", Indice::SemCaixa},
    {"TB8VINC.PX", "Main", "CoVinculo", Indice::Primario},
    {"TB8NATJU.PX", "Main", "CoNaturezaJuridica", Indice::Primario},
    {"TB8AFAST.PX", "Main", "CoAfastamento", Indice::Primario},
    {"tbEmpreg.PX", "Main", "CoCnpjEmpregador", Indice::Primario},
    {"tbSindic.PX", "Main", "CoCnpjCentrSindical", Indice::Primario},
    {"tbTrab.PX", "Main", "CoCnpjTrabalhadores", Indice::Primario},
    {"tbDefi.PX", "Main", "CoTipoDeficiencia", Indice::Primario},
    {"PISINDEV.PX", "Main", "CoPisPasep", Indice::Primario},
};

// The same 24 index files as kIndices with the same names, fields and options, reordered as the
// re-indexing utility runs them; "TB8Raca.PX" and "TB8Afast.PX" differ from their kIndices entries
// only in the case of the file name.
const std::vector<Indice> kReindexacao = {
    {"TB8MSG.PX", "Main", "NuMensagem", Indice::Primario},
    {"TB8VINC.PX", "Main", "CoVinculo", Indice::Primario},
    {"TB8BASE.PX", "Main", "MeDataBase", Indice::Primario},
    {"TB8CNAE.PX", "Main", "CoCNAE", Indice::Primario},
    {"TB8DESL.PX", "Main", "CoCausaDesligamento", Indice::Primario},
    {"TB8INSTR.PX", "Main", "CoInstrucao", Indice::Primario},
    {"TB8MUNIC.PX", "Main", "CoMunicipio", Indice::Primario},
    {"TB8NACIO.PX", "Main", "CoNacionalidade", Indice::Primario},
    {"TB8Raca.PX", "Main", "CoRaca", Indice::Primario},
    {"TB8NATJU.PX", "Main", "CoNaturezaJuridica", Indice::Primario},
    {"TB8TPADM.PX", "Main", "CoTipoAdmissao", Indice::Primario},
    {"TB8TPSAL.PX", "Main", "CoTipoSalarioContratual", Indice::Primario},
    {"TBUF.PX", "Main", "CoUF;SgUF", Indice::Primario},
    {"TBUF.XG0", "ISgUf", "SgUF", Indice::SemCaixa},
    {"TB8CBO.PX", "Main", "CoCbo", Indice::Primario},
    {"BD8VINC.PX", "Main", kChaveVinc, Indice::Primario},
    {"BD8EMP.PX", "Main", kChaveEmp, Indice::Primario},
    {"TB8FXCEP.PX", "Main", "CoMunicipio", Indice::Primario},
    {"TB8Afast.PX", "Main", "CoAfastamento", Indice::Primario},
    {"tbDefi.PX", "Main", "CoTipoDeficiencia", Indice::Primario},
    {"tbEmpreg.PX", "Main", "CoCnpjEmpregador", Indice::Primario},
    {"tbTrab.PX", "Main", "CoCnpjTrabalhadores", Indice::Primario},
    {"tbSindic.PX", "Main", "CoCnpjCentrSindical", Indice::Primario},
    {"PISINDEV.PX", "Main", "CoPisPasep", Indice::Primario},
};


}  // namespace

// Linear search in column order, ignoring case, returning the first match: "anbase" gives 0 in
// BD8Emp and "SGUF" gives 12 there; a name not in the table gives -1.
int Tabela::indiceCampo(const QString &campo) const
{
    for (size_t i = 0; i < campos.size(); ++i)
        if (campo.compare(QLatin1String(campos[i].nome), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Names in column order, the same order in which sqlCriaTabela lays out the columns.
QStringList Tabela::nomesCampos() const
{
    QStringList r;
    for (const Campo &c : campos) r << QLatin1String(c.nome);
    return r;
}

// The part of `arquivo` before its first dot, in its own case: "TBUF.XG0" gives "TBUF" and
// "TB8Raca.PX" gives "TB8Raca". A name with no dot yields itself, since indexOf gives -1 and
// left(-1) returns the whole string.
QString Indice::tabela() const
{
    const QString a = QLatin1String(arquivo);
    return a.left(a.indexOf(QLatin1Char('.')));
}

// The constant catalogue itself, in declaration order.
const std::vector<Tabela> &catalogoTabelas() { return kTabelas; }

// Linear search ignoring case, so "BD8EMP" from the required list finds the catalogue's "BD8Emp".
// The pointer addresses the entry inside the constant catalogue; nullptr for a name not in it.
const Tabela *tabelaPorNome(const QString &nome)
{
    for (const Tabela &t : kTabelas)
        if (nome.compare(QLatin1String(t.nome), Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

const QStringList &tabelasRequeridas() { return kRequeridas; }
const std::vector<Indice> &indicesRequeridos() { return kIndices; }
const std::vector<Indice> &indicesReindexacao() { return kReindexacao; }

// Searches kIndices first, then kReindexacao, ignoring case. Every re-indexing entry matches a
// kIndices file name up to case, so for such a name the first list already answers: "tb8raca.px"
// returns the kIndices entry "TB8RACA.PX". nullptr when neither list has the name.
const Indice *indicePorArquivo(const QString &arquivo)
{
    for (const auto *lista : {&kIndices, &kReindexacao})
        for (const Indice &i : *lista)
            if (arquivo.compare(QLatin1String(i.arquivo), Qt::CaseInsensitive) == 0) return &i;
    return nullptr;
}

// One column per field in catalogue order. For BD8Emp's SgUf field on the embedded engine the
// column reads "SgUf" TEXT CHECK (length("SgUf") <= 2); on the server the same column is named
// "sguf". The table name is quoted the same way as the columns.
QString sqlCriaTabela(const Tabela &t, const QString &nomeDestino, Dialeto d)
{
    const bool servidor = d == Dialeto::Postgres;
    // Quotes every name and, for the server, lower-cases it: quoted names there are
    // case-sensitive, and sqlCriaIndice quotes the same names lower-cased, so the two must agree.
    const auto aspas = [servidor](const QString &nome) -> QString {
        return QLatin1Char('"') + (servidor ? nome.toLower() : nome) + QLatin1Char('"');
    };
    QStringList colunas;
    for (const Campo &c : t.campos) {
        // The quoted name is reused inside the CHECK so the constraint refers to the column
        // exactly as declared.
        const QString n = aspas(QLatin1String(c.nome));
        if (c.tipo == Campo::Logico) {
            // No NOT NULL is added here, so a boolean column accepts NULL besides 0 and 1; a NULL
            // makes the CHECK unknown, which SQL lets through.
            colunas << n + QStringLiteral(" INTEGER CHECK (") + n + QStringLiteral(" IN (0, 1))");
        } else {
            QString col = n + QStringLiteral(" TEXT");
            // Only fields marked obrigatorio get NOT NULL; every other text column accepts NULL.
            if (c.obrigatorio) col += QStringLiteral(" NOT NULL");
            // length() counts characters in both dialects, so a width-14 field takes 14 characters
            // whatever their byte size; a NULL value passes this CHECK as well.
            col += QStringLiteral(" CHECK (length(") + n + QStringLiteral(") <= ")
                   + QString::number(c.tamanho) + QLatin1Char(')');
            colunas << col;
        }
    }
    // Appended after all catalogue columns so it is the last one. GENERATED BY DEFAULT lets an
    // INSERT supply its own value, while rows inserted without one are numbered by the server.
    if (servidor) colunas << QStringLiteral("rowid BIGINT GENERATED BY DEFAULT AS IDENTITY");
    // An empty nomeDestino keeps the catalogue name; any other name gets the same columns and
    // constraints under that name.
    const QString nome = nomeDestino.isEmpty() ? QLatin1String(t.nome) : nomeDestino;
    return QStringLiteral("CREATE TABLE ") + aspas(nome) + QStringLiteral(" (")
           + colunas.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Lower case for the server, upper case for the embedded engine: "TB8Raca.PX" becomes "tb8raca.px"
// or "TB8RACA.PX".
QString nomeIndice(const Indice &i, Dialeto d)
{
    const QString nome = QString::fromLatin1(i.arquivo);
    return d == Dialeto::Postgres ? nome.toLower() : nome.toUpper();
}

// For TBUF.XG0 with no table given, the embedded engine gets CREATE INDEX "TBUF.XG0" ON "TBUF"
// ("SgUF" COLLATE NOCASE) and the server CREATE INDEX "tbuf.xg0" ON "tbuf" (lower("sguf")). A
// Primario entry such as BD8EMP.PX gives CREATE UNIQUE INDEX over its three key columns.
QString sqlCriaIndice(const Indice &i, const QString &tabela, Dialeto d)
{
    const bool servidor = d == Dialeto::Postgres;
    // Same quoting as in sqlCriaTabela; it has to stay identical so the index names the columns
    // that function created.
    const auto aspas = [servidor](const QString &nome) -> QString {
        return QLatin1Char('"') + (servidor ? nome.toLower() : nome) + QLatin1Char('"');
    };
    QStringList cols;
    // Fields keep their listed order, which becomes the key order of the index.
    for (const QString &c : QString::fromLatin1(i.campos).split(QLatin1Char(';'))) {
        // A case-blind index: the server has no such collation, it indexes the lower-case text.
        if (i.opcoes & Indice::SemCaixa)
            cols << (servidor ? QString(QStringLiteral("lower(") + aspas(c) + QLatin1Char(')'))
                              : QString(aspas(c) + QStringLiteral(" COLLATE NOCASE")));
        else
            cols << aspas(c);
    }
    // An empty `tabela` indexes the table named in the file name; another name puts the same index
    // on a table created under that name.
    const QString tab = tabela.isEmpty() ? i.tabela() : tabela;
    // Only the Primario option adds UNIQUE; SemCaixa alone leaves duplicates allowed. On the
    // server the index name passes through nomeIndice and aspas, both of which lower-case it.
    return QStringLiteral("CREATE ") + ((i.opcoes & Indice::Primario) ? QStringLiteral("UNIQUE ") : QString())
           + QStringLiteral("INDEX ") + aspas(nomeIndice(i, d)) + QStringLiteral(" ON ")
           + aspas(tab) + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace kova
