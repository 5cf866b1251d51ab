/*
 * Describes the fixed-width record types '0', '1', '2' and '9' in a current and a previous-year
 * layout, and builds current-layout records from database rows. Static DefCampo tables give each
 * field's label, 1-based start, width, table column and default for both layouts. Carrega turns a
 * table into TArquivo descriptors, and LayoutRegistro keeps one loaded set per type and layout. To
 * write a record, MapaColunas matches descriptors to a row's columns, Registro places the values
 * by position, and grava appends CRLF. The build functions share one ContadoresArquivo: type zero
 * resets it, type one records the establishment, type two copies it and type nine writes the
 * totals, so the records must be built in that order.
 */
#include "ugClArquivo.h"

#include "data/BancoDados.h"

#include "data/CursorLeitura.h"
#include "data/Esquema.h"
#include "ugCodificacao.h"
#include "ugResponsavelGravacao.h"

#include <QIODevice>

#include <array>
#include <cstring>

namespace kova {

namespace {

// One field of a record type as both years lay it out. `ant*` describe the
// previous year: `antInicio` kMesmo keeps the current start, 0 leaves it unused.
constexpr int kMesmo = -1;

// Entries are copied by position: vector index i becomes descriptor i, and code reaches
// descriptors through constants such as TArquivoKovaTipoDois::Raca, so inserting or removing an
// entry shifts every later field. A tamanho of 0 drops the field from the current layout; an
// antInicio or antTamanho of 0 drops it from the previous one.
struct DefCampo {
    const char *rotulo;
    int inicio;
    int tamanho;
    // Table column whose value fills the field; nullptr leaves the field to the build functions,
    // which write it directly.
    const char *campo = nullptr;
    // Text written instead when the column value is blank, for example "000" for a missing
    // percentage.
    const char *padrao = nullptr;
    // kMesmo copies the current start or width into the previous layout; any other value replaces
    // it.
    int antInicio = kMesmo;
    int antTamanho = kMesmo;
    const char *antRotulo = nullptr;
};

using Defs = std::vector<DefCampo>;

// Built on the first call and kept for the program's life. The last entry, 52 bytes from 285, has
// antInicio and antTamanho of 0, so the previous-layout header has no such field.
const Defs &defsTipoZero()
{
    static const Defs d = {
        {"Sequencial", 1, 6},
        {"CGC/CEI/CNPJ", 7, 14},
        {"Prefixo", 21, 2},
        {"Tipo", 23, 1},
        {"InReciboDefinitivo", 24, 1},
        {"CGC/CEI/CNPJResp", 25, 14, "CoCgcCeiResponsavel"},
        {"TipoInscricao", 39, 1, "InInscrResponsavel"},
        {"Nome/Firma/Razão Social", 40, 40, "NoResponsavelArquivo"},
        {"Endereco do Responsavel", 80, 40, "EdLogradouroRespArquivo"},
        {"Numero", 120, 6, "NuLogradouroRespArquivo"},
        {"Complemento", 126, 21, "TxComplementoRespArquivo"},
        {"Bairro", 147, 19, "NoBairroRespArquivo"},
        {"CEP", 166, 8, "CoCepRespArquivo"},
        {"Codigo do Municipio", 174, 7, "CoMunicipioRespArquivo"},
        {"Nome do Municipio", 181, 30, "NoMunicipioRespArquivo"},
        {"UF", 211, 2, "SgUfRespArquivo"},
        {"DDDTelefone", 213, 2, "NuFoneDDD"},
        {"NuTelefone", 215, 8, "NuFoneAssinante"},
        {"Indicador de Retificação", 223, 1},
        {"Data de Retificação", 224, 8, "DaRetificacao"},
        {"Data de geracao do arquivo", 232, 8, "DaGeracao"},
        {"e-mail do responsavel", 240, 45, "TxEMailRespArquivo"},
        {"Nome do responsavel", 285, 52, "NoResponsavelDeclaracao", nullptr, 0, 0},
    };
    return d;
}

const Defs &defsTipoUm()
{
    // Fields run end to end, for example the name at 24 with width 52 leaves the address at 76.
    // The centralised indicator at 430 is absent from the previous layout, so the two fields after
    // it move back one position there (431→430, 445→444). The year field is labelled "2006" there,
    // the same text AnoDoLayout gives for that layout.
    static const Defs d = {
        {"Sequencial", 1, 6},
        {"CNPJ/CEI", 7, 14, "CoCgcCeiEstabelecimento"},
        {"Prefixo", 21, 2, "NuPrefixoEstabelecimento"},
        {"Tipo", 23, 1},
        {"Nome/Firma/Razão Social", 24, 52, "NoRazaoEstabelecimento"},
        {"Endereco", 76, 40, "EdEstabelecimento"},
        {"Numero", 116, 6, "NuEnderecoEstabelecimento"},
        {"Complemento", 122, 21, "TxComplemEstabelecimento"},
        {"Bairro", 143, 19, "NoBairroEstabelecimento"},
        {"CEP", 162, 8, "CoCepEstabelecimento"},
        {"Código do Município", 170, 7, "CoMunicipio"},
        {"Nome do Municipio", 177, 30, "NoMunicEstabelecimento"},
        {"Sigla da UF", 207, 2, "SgUf"},
        {"DDD do Telefone", 209, 2, "NuDDD"},
        {"Número do Telefone", 211, 8, "NuTelefone"},
        {"E-mail do Estabelecimento", 219, 45, "TxEmailEstabelecimento"},
        {"CNAE", 264, 7, "CoCnae2"},
        {"Natureza Jurídica", 271, 4, "CoNaturezaJuridica"},
        {"Número de Proprietarios", 275, 2, "NuProprietEstabelecimento"},
        {"Data Base", 277, 2, "MeDataBase"},
        {"Tipo de inscrição do estabelecimento", 279, 1, "InInscrEstabelecimento"},
        {"Tipo de KOVA", 280, 1, "InKovaNegEstabelecimento"},
        {"Matrícula CEI vinculada a uma inscrição CNPJ", 283, 12, "CoCgcVinculado"},
        {"2007", 295, 4, nullptr, nullptr, kMesmo, kMesmo, "2006"},
        {"Porte da Empresa", 299, 1, "InPorte"},
        {"Optante pelo Simples", 300, 1, "InOptanteSimples"},
        {"PAT", 301, 1, "InParticipaPAT"},
        {"Vinculos do PAT até 5 salarios minimos", 302, 6, "NuVinculoPatMenor5", "000000"},
        {"Vinculos do PAT acima de 5 salarios minimos", 308, 6, "NuVinculoPatMaior5", "000000"},
        {"% Empregados serviço próprio", 314, 3, "PoServicoProprio", "000"},
        {"% Empregados Administração Cozinha", 317, 3, "PoAdmCozinha", "000"},
        {"% Empregados Refeição Convenio", 320, 3, "PoRefeicaoConvenio", "000"},
        {"% Empregados Refeição Transportadora", 323, 3, "PoRefeicaoTransportadora", "000"},
        {"% Empregados Cesta Alimento", 326, 3, "PoCestaAlimento", "000"},
        {"% Empregados Alimentação Convenio", 329, 3, "PoAlimentacaoConvenio", "000"},
        {"Indicador Encerramento Atividade", 332, 1, "InEncerramentoAtividade"},
        {"Data Encerramento Atividade", 333, 8, "DaEncerramentoAtividade", "00000000"},
        {"CNPJ da entidade sindical patronal beneficiada pela contribuição associativa", 341, 14,
         "CoCNPJAssociativa", "00000000000000", kMesmo, kMesmo,
         "CNPJ da entidade sindical pátronal beneficiada pela contribuição associativa"},
        {"Valor global acumulado e repassado como contribuição associativa", 355, 8, "VaGlobalAssociativa",
         "00000000"},
        {"CNPJ da entidade sindical patronal beneficiada pela contribuição sindical", 363, 14, "CoCNPJSindical",
         "00000000000000", kMesmo, kMesmo,
         "CNPJ da entidade sindical pátronal beneficiada pela contribuição sindical"},
        {"Valor global acumulado e repassado como contribuição sindical", 377, 8, "VaGlobalSindical", "00000000"},
        {"CNPJ da entidade sindical patronal beneficiada pelas contribuições da negociação coletiva (assistencial)",
         385, 14, "CoCNPJAssistencial", "00000000000000"},
        {"Valor global acumulado e repassado como contribuição prevista na negociação coletiva (assistencial)", 399,
         8, "VaGlobalAssistencial", "00000000"},
        {"CNPJ da entidade sindical patronal beneficiada pelas contribuições da negociação coletiva (confederativa)",
         407, 14, "CoCNPJConfederativa", "00000000000000"},
        {"Valor global acumulado e repassado como contribuição prevista na negociação coletiva (confederativa)",
         421, 8, "VaGlobalConfederativa", "00000000"},
        {"Esteve em Atividade no ano base", 429, 1, "InAtividadeAnoBase"},
        {"Indicador Centralizada", 430, 1, "InCentralizada", "2", 0, 0},
        {"CNPJ Centralizadora", 431, 14, "CoCNPJCentralizada", "00000000000000", 430, 14},
        {"Indicador Sindicalizada", 445, 1, "InSindicalizada", "2", 444, 1},
        {"Reservado para informação de uso exclusivo da empresa", 539, 12, "TxUsoEstabelecimento", nullptr, 516, 12},
    };
    return d;
}

// Built by an immediately invoked lambda because the twelve monthly pay fields and twelve hour
// fields are generated in loops; the result is a function-local static made once.
const Defs &defsTipoDois()
{
    static const Defs d = [] {
        Defs r = {
            {"Sequencial", 1, 6},
            {"Inscricao", 7, 14},
            {"Prefixo", 21, 2},
            {"Tipo", 23, 1},
            {"Código PIS/PASEP", 24, 11, "CoPisPasepEmpregado"},
            {"Nome do Empregado", 35, 52, "NoEmpregado", nullptr, 35, 30},
            {"Data de Nascimento(ddmmaaaa)", 87, 8, "DaNascimentoEmpregado"},
            {"Nacionalidade", 95, 2, "CoNacionalidade"},
            {"Ano de chegada no país (aaaa)", 97, 4, "AnChegadaEmpregado"},
            {"Grau de instrução", 101, 2, "CoInstrucao"},
            {"CPF", 103, 11, "CoCpfEmpregado"},
            {"Carteira de Trabalho(numero)", 114, 8, "NuCartTrabEmpregado"},
            {"Carteira de Trabalho(serie)", 122, 5, "SeCartTrabEmpregado", "00000"},
            {"Data de Admissão/Data de Transferência(ddmmaaaa)", 127, 8, "DaAdmissaoEmpregado"},
            {"Tipo de Admissão", 135, 1, "CoTipoAdmissao"},
            {"Salário Contratual(valor com centavos)", 136, 9, "VaSalContratualEmpregado"},
            {"Tipo de Salário Contratual", 145, 1, "CoTipoSalarioContratual"},
            {"Horas semanais", 146, 2, "HoSemanaisEmpregado"},
            {"CBO", 148, 6, "CoCbo"},
            {"Vínculo", 154, 2, "CoVinculo"},
            {"Código de desligamento", 156, 2, "CoCausaDesligamento"},
            {"Data do desligamento(ddmm)", 158, 4, "DaDesligamentoEmpregado"},
        };
        static const char *const meses[12] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                              "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
        static const char *const camposMes[12] = {
            "VaJaneiroEmpregado", "VaFevereiroEmpregado", "VaMarcoEmpregado",    "VaAbrilEmpregado",
            "VaMaioEmpregado",    "VaJunhoEmpregado",     "VaJulhoEmpregado",    "VaAgostoEmpregado",
            "VaSetembroEmpregado", "VaOutubroEmpregado",  "VaNovembroEmpregado", "VaDezembroEmpregado"};
        // Static so the label bytes outlive the lambda: DefCampo keeps only a const char * to each
        // label, and a local array would leave those pointers dangling once the table is built.
        static std::array<QByteArray, 12> rotulosMes;
        for (int m = 0; m < 12; ++m) {
            rotulosMes[m] = QByteArray("Remuneracao ") + meses[m] + "(valor com centavos)";
            // Month m starts at 162 + 9m with width 9: January starts at 162 and December at 261,
            // ending at 269, just before the 13th-salary advance at 270.
            r.push_back({rotulosMes[m].constData(), 162 + 9 * m, 9, camposMes[m]});
        }
        const Defs resto = {
            {"Remuneracao 13o ADIANTAMENTO(valor com centavos)", 270, 9, "Va13AdiantamentoEmpregado"},
            {"Mês de pagamento 13o ADIANTAMENTO", 279, 2, "Me13AdiantamentoEmpregado"},
            {"Remuneracao 13o FINAL(valor com centavos)", 281, 9, "Va13ParcelaFinalEmpregado"},
            {"Mês de pagamento 13o FINAL", 290, 2, "Me13ParcelaFinalEmpregado"},
            {"Raça/Cor", 292, 1, "CoTipoRaca", "9"},
            {"Indicador Deficiente físico", 293, 1, "InDeficienteFisico", nullptr, 271, 1, "Deficiente físico"},
            {"Código de deficiência", 294, 1, "CoDeficienteFisico", "0", 0, 0},
            {"Alvara", 295, 1, "InAlvaraEmpregado"},
            {"Aviso Previo Indenizado", 296, 9, "VaAvisoPrevioEmpregado"},
            {"Sexo", 305, 1, "InSexo"},
            {"Motivo Primeiro Afastamento", 306, 2, "CoMotivoPrimAfas"},
            {"Data Inicio Primeiro Afastamento", 308, 4, "DaInicioPrimeiroAfas"},
            {"Data Final Primeiro Afastamento", 312, 4, "DaFinalPrimeiroAfas"},
            {"Motivo Segundo Afastamento", 316, 2, "CoMotivoSeguAfas"},
            {"Data Inicio Segundo Afastamento", 318, 4, "DaInicioSegundoAfas"},
            {"Data Final Segundo Afastamento", 322, 4, "DaFinalSegundoAfas"},
            {"Motivo Terceiro Afastamento", 326, 2, "CoMotivoTercAfas"},
            {"Data Inicio Terceiro Afastamento", 328, 4, "DaInicioTerceiroAfas"},
            {"Data Final Terceiro Afastamento", 332, 4, "DaFinalTerceiroAfas"},
            {"Quant Dias Afastamento", 336, 3, "QtDiasAfas"},
            {"Valores  férias indenizadas.", 339, 8, "VaGlobalFerias"},
            {"Valor banco de horass.", 347, 8, "VaGlobalBcoHoras"},
            {"Quantitativo de competências(meses) banco de horas.", 355, 2, "QtCompBcoHoras"},
            {"Valor do dissidio coletivo.", 357, 8, "VaGlobalDissidio"},
            {"Quantitativo de competências(meses) do dissídio coletivo).", 365, 2, "QtCompDissidio"},
            {"Valores de outras gratificações.", 367, 8, "VaGlobalGratificacoes"},
            {"Quantitativo de competências(meses) outras.", 375, 2, "QtCompGratificacoes"},
            {"Valores da multa por rescisão de contrato de trabalho sem justa causa.", 377, 8, "VaGlobalMultas"},
            {"CNPJ da primeira entidade sindical de empregados beneficiada com a contribuição associativa.", 385, 14,
             "CoCNPJPrimAssociativa", "00000000000000"},
            {"Valor global acumulado no ano-base e repassado a título de contribuição associativa.", 399, 8,
             "VaGlobalPrimAssociativa"},
            {"CNPJ da segunda entidade sindical de empregados beneficiado com a contribuição associativa.", 407, 14,
             "CoCNPJSegAssociativa", "00000000000000"},
            {"Valor global acumulado no ano-base e repassado a título de contribuição associativa.", 421, 8,
             "VaGlobalSegAssociativa", "00000000"},
            {"CNPJ da entidade sindical de empregados beneficiado com a contribuição sindical.", 429, 14,
             "CoCNPJSindical", "00000000000000"},
            {"Valor global acumulado no ano-base e repassado a título de contribuição sindical.", 443, 8,
             "VaGlobalSindical"},
            {"CNPJ da entidade sindical de empregados beneficiada com a contribuição da negociação "
             "coletiva(assistencial).",
             451, 14, "CoCNPJAssistencial", "00000000000000"},
            {"Valor global acumulado no ano-base e repassado a título de contribuição coletiva(assistencial).", 465, 8,
             "VaGlobalAssistencial"},
            {"CNPJ da entidade sindical de empregados beneficiada com a contribuição coletiva(confederativa).", 473,
             14, "CoCNPJConfederativa", "00000000000000"},
            {"Valor global acumulado no ano-base e repassado a título de contribuição da negociação "
             "coletiva(confederativa).",
             487, 8, "VaGlobalConfederativa"},
            {"Código do município onde o empregado esteja trabalhando ou prestando serviço", 495, 7,
             "CoMunicipioTrabalho", "0000000"},
        };
        r.insert(r.end(), resto.begin(), resto.end());
        static const char *const rotulosHoras[12] = {
            "Horas extras Janeiro",      "Horas trabalhadas Fevereiro", "Horas trabalhadas Março",
            "Horas trabalhadas Abril",   "Horas trabalhadas Maio",      "Horas trabalhadas Junho",
            "Horas trabalhadas Julho",   "Horas trabalhadas Agosto",    "Horas trabalhadas Setembro",
            "Horas trabalhadas Outubro", "Horas trabalhadas Novembro",  "Horas trabalhadas Dezembro"};
        static const char *const camposHoras[12] = {
            "HoTrabalhadasJaneiro", "HoTrabalhadasFevereiro", "HoTrabalhadasMarco",    "HoTrabalhadasAbril",
            "HoTrabalhadasMaio",    "HoTrabalhadasJunho",     "HoTrabalhadasJulho",    "HoTrabalhadasAgosto",
            "HoTrabalhadasSetembro", "HoTrabalhadasOutubro",  "HoTrabalhadasNovembro", "HoTrabalhadasDezembro"};
        // Month m starts at 502 + 3m: January at 502 and December at 535, ending at 537. The
        // indicator at 538 and the 12-byte reserve at 539 then close the record at 550.
        for (int m = 0; m < 12; ++m) r.push_back({rotulosHoras[m], 502 + 3 * m, 3, camposHoras[m], "000"});
        r.push_back({"Indicador Sindicalizada", 538, 1, "InSindicalizadoVinculo"});
        r.push_back({"Reservado para informação de uso exclusivo da empresa", 539, 12, "TxUsoEmpregado", nullptr, 516, 12});

        // The previous year's link record: the 30-character name pulls every
        // field from the birth date to the race 22 positions back, and one
        // deficiency field instead of two pulls the rest back by 23.
        for (int i = TArquivoKovaTipoDois::DataNascimento; i <= TArquivoKovaTipoDois::Raca; ++i)
            r[size_t(i)].antInicio = r[size_t(i)].inicio - 22;
        // Worked numbers: the birth date moves from 87 to 65, right after a 30-character name at
        // 35; race moves from 292 to 270, followed by the explicit 271 indicator. Alvara moves
        // from 295 to 272, and Sindicalizado from 538 to 515, just before the previous reserve at
        // 516. These loops overwrite per-entry antInicio values and index by TArquivoKovaTipoDois
        // constants, so those constants must equal the vector positions.
        for (int i = TArquivoKovaTipoDois::Alvara; i <= TArquivoKovaTipoDois::Sindicalizado; ++i)
            r[size_t(i)].antInicio = r[size_t(i)].inicio - 23;
        return r;
    }();
    return d;
}

// Only the previous layout has the prefix count, at 36; in the current layout the statistics field
// takes position 36 with width 2. The hash ends the current record: 519 + 32 − 1 = 550.
const Defs &defsTipoNove()
{
    static const Defs d = {
        {"Sequencial", 1, 6},
        {"Inscricao CNPJ/CEI do último", 7, 14},
        {"Prefixo do último", 21, 2},
        {"Tipo", 23, 1},
        {"Total de registros do tipo 1", 24, 6},
        {"Total de registros do tipo 2", 30, 6},
        {"Total de prefixos diferentes de 00 - ZeroZero", 0, 0, nullptr, nullptr, 36, 6},
        {"Estatística", 36, 2, nullptr, nullptr, 42, 6},
        {"Pesquisa", 38, 22, "NuRespostaPesquisa", nullptr, 48, 48},
        {"Hashcode", 519, 32, nullptr, nullptr, 496, 32},
    };
    return d;
}

// Any character other than '0', '1' or '2' selects the type-nine table, whereas LayoutRegistro
// returns nullptr for unknown types.
const Defs &defsDoTipo(char tipo)
{
    switch (tipo) {
    case '0': return defsTipoZero();
    case '1': return defsTipoUm();
    case '2': return defsTipoDois();
    default: return defsTipoNove();
    }
}

}  // namespace

int TamanhoRegistro(LayoutArquivo layout)
{
    return layout == LayoutArquivo::Atual ? kTamanhoRegistro : kTamanhoRegistroAnterior;
}

// Gives the year text that matches the type-one year-field label of each layout.
QString AnoDoLayout(LayoutArquivo layout)
{
    return layout == LayoutArquivo::Atual ? QStringLiteral("2007") : QStringLiteral("2006");
}

// Returns the field as a view into registro, converting from the 1-based start. An unused
// descriptor or a start past the end gives an empty view, and a short record is clipped: Inicio
// 539 and Tamanho 12 on a 545-byte record yield the 7 bytes from offset 538.
QByteArrayView TArquivo::Bytes(QByteArrayView registro) const
{
    if (Tamanho <= 0 || Inicio <= 0 || Inicio - 1 >= registro.size()) return {};
    return registro.sliced(Inicio - 1, std::min<qsizetype>(Tamanho, registro.size() - (Inicio - 1)));
}

// quantidade fixes the descriptor count; Carrega fills only as many descriptors as the type's
// table provides and leaves the rest default.
TConjuntoArquivo::TConjuntoArquivo(char tipo, int quantidade, LayoutArquivo layout)
    : m_tipo(tipo), m_layout(layout), m_descritores(size_t(quantidade))
{
    Carrega(layout);
}

int TConjuntoArquivo::Usados() const
{
    return int(std::count_if(m_descritores.begin(), m_descritores.end(), [](const TArquivo &a) { return a.Usado(); }));
}

// Can be called again to switch layouts: every descriptor is reset first, so fields absent from
// the new layout keep no stale start, width or label.
void TConjuntoArquivo::Carrega(LayoutArquivo layout)
{
    m_layout = layout;
    for (TArquivo &a : m_descritores) a = TArquivo{};
    const Defs &defs = defsDoTipo(m_tipo);
    for (size_t i = 0; i < defs.size() && i < m_descritores.size(); ++i) {
        const DefCampo &d = defs[i];
        TArquivo &a = m_descritores[i];
        a.Campo = d.campo ? QString::fromUtf8(d.campo) : QString();
        a.Padrao = d.padrao ? QString::fromUtf8(d.padrao) : QString();
        if (layout == LayoutArquivo::Atual) {
            if (d.tamanho == 0) continue;
            a.Rotulo = QString::fromUtf8(d.rotulo);
            a.Inicio = d.inicio;
            a.Tamanho = d.tamanho;
        } else {
            // In the previous layout kMesmo inherits the current value. So the type-nine prefix
            // count (current 0,0; previous 36,6) appears only here, while the current-only
            // centralised indicator (previous 0,0) is skipped.
            const int inicio = d.antInicio == kMesmo ? d.inicio : d.antInicio;
            const int tamanho = d.antTamanho == kMesmo ? d.tamanho : d.antTamanho;
            if (inicio == 0 || tamanho == 0) continue;
            a.Rotulo = QString::fromUtf8(d.antRotulo ? d.antRotulo : d.rotulo);
            a.Inicio = inicio;
            a.Tamanho = tamanho;
        }
    }
}

// Eight descriptor sets, two per type, are built once on the first call and live for the program,
// so the returned pointer stays valid. Any type other than '0', '1', '2' or '9' gives nullptr, and
// callers here dereference the result directly, so they must pass one of those four.
const TConjuntoArquivo *LayoutRegistro(LayoutArquivo layout, char tipo)
{
    static const TArquivoKovaTipoZero z0(LayoutArquivo::Atual), a0(LayoutArquivo::AnoAnterior);
    static const TArquivoKovaTipoUm z1(LayoutArquivo::Atual), a1(LayoutArquivo::AnoAnterior);
    static const TArquivoKovaTipoDois z2(LayoutArquivo::Atual), a2(LayoutArquivo::AnoAnterior);
    static const TArquivoKovaTipoNove z9(LayoutArquivo::Atual), a9(LayoutArquivo::AnoAnterior);
    const bool atual = layout == LayoutArquivo::Atual;
    switch (tipo) {
    case '0': return atual ? static_cast<const TConjuntoArquivo *>(&z0) : &a0;
    case '1': return atual ? static_cast<const TConjuntoArquivo *>(&z1) : &a1;
    case '2': return atual ? static_cast<const TConjuntoArquivo *>(&z2) : &a2;
    case '9': return atual ? static_cast<const TConjuntoArquivo *>(&z9) : &a9;
    default: return nullptr;
    }
}

// ---------------------------------------------------------------------------
// Writing

namespace {

// Upper-cases only ASCII a to z by subtracting 32; other letters are left as they are, so "joão"
// becomes "JOãO".
QString maiusculasAZ(QString s)
{
    for (QChar &c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
    return s;
}

// A missing column yields an invalid QVariant and therefore an empty string.
QString valorDe(const QSqlRecord &linha, const QString &campo) { return linha.value(campo).toString(); }

// A record being built: 550 spaces into which fields are placed by position.
class Registro {
public:
    // Sized with kTamanhoRegistro, the current layout's length, so this class builds
    // current-layout records only.
    Registro() : m_bytes(kTamanhoRegistro, ' ') {}
    // Places `texto` at `inicio` (1-based), padded with spaces or cut to `tamanho`.
    void coloca(int inicio, int tamanho, const QString &texto)
    {
        // Converts through cp1252::codifica before measuring, so the cut counts converted bytes.
        // The range from inicio−1 to inicio−1+tamanho is not checked and must lie inside the
        // record; coloca(357, 4, "0550") fills offsets 356 to 359.
        const QByteArray b = cp1252::codifica(texto);
        const int n = int(std::min<qsizetype>(b.size(), tamanho));
        std::memcpy(m_bytes.data() + inicio - 1, b.constData(), size_t(n));
        std::memset(m_bytes.data() + inicio - 1 + n, ' ', size_t(tamanho - n));
    }
    void coloca(const TArquivo &d, const QString &texto) { coloca(d.Inicio, d.Tamanho, texto); }
    // A table field's stored text (UTF-8) at its descriptor: the letters a to z
    // upper-cased, padded with spaces; the descriptor's default when blank.
    void colocaCampo(const TArquivo &d, QByteArrayView utf8);
    // Every descriptor with a table field, from the mapped columns of one row.
    template <typename Linha>
    void colocaCampos(const TConjuntoArquivo &conjunto, const MapaColunas &mapa, const Linha &linha)
    {
        // mapa must be built for the same record type as conjunto, because index i of one is
        // looked up as index i of the other.
        for (int i = 0; i < conjunto.Quantidade(); ++i) {
            const TArquivo &d = conjunto[i];
            if (!d.Usado() || d.Campo.isEmpty()) continue;
            const int coluna = mapa.coluna(i);
            // An unmatched column passes an empty view, which colocaCampo treats as blank, so it
            // writes the default or spaces.
            colocaCampo(d, coluna < 0 ? QByteArrayView() : linha.utf8(coluna));
        }
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// One scan picks one of three paths. Any byte of 0x80 or above sends the value through UTF-8
// decoding and coloca; an all-blank value with a default writes the default; anything else is
// copied in place. An empty view counts as blank, so "Data Encerramento" with no value becomes
// "00000000".
void Registro::colocaCampo(const TArquivo &d, QByteArrayView v)
{
    bool branco = true, ascii = true;
    for (char c : v) {
        const uchar b = uchar(c);
        if (b >= 0x80) ascii = false;
        // Blank means only spaces and the control characters tab through carriage return (9 to
        // 13).
        if (b != ' ' && (b < '\t' || b > '\r')) branco = false;
    }
    if (!ascii) {
        const QString texto = QString::fromUtf8(v);
        coloca(d, !d.Padrao.isEmpty() && texto.trimmed().isEmpty() ? d.Padrao : maiusculasAZ(texto));
    } else if (branco && !d.Padrao.isEmpty()) {
        coloca(d, d.Padrao);
    } else {
        // ASCII bytes need no conversion, so they are upper-cased and copied straight into the
        // record, cut at Tamanho. A blank value without a default also lands here and is copied as
        // it is.
        char *p = m_bytes.data() + d.Inicio - 1;
        const int n = int(std::min<qsizetype>(v.size(), d.Tamanho));
        for (int i = 0; i < n; ++i) {
            const char c = v[i];
            p[i] = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
        }
        std::memset(p + n, ' ', size_t(d.Tamanho - n));
    }
}

// A record (QSqlRecord) read as the column reader of colocaCampos.
class LinhaRegistro {
public:
    explicit LinhaRegistro(const QSqlRecord &r) : m_r(r) {}
    // The view points into m_bytes and stays valid only until the next call; colocaCampos uses
    // each view before asking for the next. m_bytes is mutable so this const reader can refill it.
    QByteArrayView utf8(int i) const
    {
        m_bytes = m_r.value(i).toString().toUtf8();
        return m_bytes;
    }

private:
    // Held by reference, so a LinhaRegistro must not outlive the record it reads; the build
    // functions use it within a single call.
    const QSqlRecord &m_r;
    mutable QByteArray m_bytes;
};

// Keeps column order, so position k matches column k of LinhaRegistro; each name passes through
// nomeCatalogo before MapaColunas compares it.
QStringList nomesDe(const QSqlRecord &r)
{
    QStringList n;
    for (int i = 0; i < r.count(); ++i) n << nomeCatalogo(r.fieldName(i));
    return n;
}

QString seis(int n) { return AjustaZeros(QString::number(n), 6); }

// Dereferences the lookup unchecked, so nome must be a known table.
const Tabela &tabela(const char *nome) { return *tabelaPorNome(QLatin1String(nome)); }

// Appends CRLF and succeeds only if every byte was written: 550 + 2 = 552 bytes for a current
// record.
bool grava(QIODevice &arquivo, const QByteArray &registro)
{
    return arquivo.write(registro + "\r\n") == registro.size() + 2;
}

}  // namespace

// Maps each current-layout descriptor index to the first column whose name equals its Campo,
// ignoring case. The index maps to −1 when no column matches or the descriptor has no column.
MapaColunas::MapaColunas(char tipo, const QStringList &colunas)
{
    const TConjuntoArquivo &c = *LayoutRegistro(LayoutArquivo::Atual, tipo);
    m_coluna.assign(size_t(c.Quantidade()), -1);
    for (int i = 0; i < c.Quantidade(); ++i) {
        if (c[i].Campo.isEmpty()) continue;
        for (int k = 0; k < colunas.size(); ++k) {
            if (colunas[k].compare(c[i].Campo, Qt::CaseInsensitive) == 0) {
                m_coluna[size_t(i)] = k;
                break;
            }
        }
    }
}

// The width comes from the table schema; an unknown campo gives 0, so the value comes back
// upper-cased but unpadded. Shorter values go through AjustaDireita with that width.
QString FormataCampo(const Tabela &tabela, const QSqlRecord &linha, const QString &campo)
{
    const int i = tabela.indiceCampo(campo);
    const int largura = i < 0 ? 0 : tabela.campos[size_t(i)].tamanho;
    const QString s = maiusculasAZ(valorDe(linha, campo));
    // Never cut: a stored value cannot be wider than its field.
    return s.size() >= largura ? s : AjustaDireita(s, largura);
}

// Starts a file: the counters are reset and Sequencia is set to 1, so this must come before every
// other record. Row values go in first and the fixed fields after, so the sequence, inscription,
// prefix, type and indicators always override the row.
QByteArray MontaRegistroTipoZero(const QSqlRecord &resp, const QString &inscricao, const QString &prefixo,
                                 const ParametrosArquivo &p, ContadoresArquivo &c)
{
    using T = TArquivoKovaTipoZero;
    const TConjuntoArquivo &l = *LayoutRegistro(LayoutArquivo::Atual, '0');
    Registro r;
    c = ContadoresArquivo{};
    c.Sequencia = 1;
    r.colocaCampos(l, MapaColunas('0', nomesDe(resp)), LinhaRegistro(resp));
    r.coloca(l[T::Sequencial], QStringLiteral("000001"));
    r.coloca(l[T::Inscricao], inscricao);
    r.coloca(l[T::Prefixo], prefixo);
    r.coloca(l[T::Tipo], QStringLiteral("0"));
    r.coloca(l[T::ReciboDefinitivo], QStringLiteral("1"));
    r.coloca(l[T::IndicadorRetificacao], p.Retificacao ? QStringLiteral("1") : QStringLiteral("2"));

    // The dates of this writing, whatever the row holds (the analyser's rewrite, given no date, keeps those read).
    const DatasCabecalho datas = DatasDoCabecalho({p.Retificacao, p.DataGeracao}, valorDe(resp, QStringLiteral("DaRetificacao")),
                                                  valorDe(resp, QStringLiteral("DaGeracao")));
    r.coloca(l[T::DataRetificacao], datas.retificacao);
    r.coloca(l[T::DataGeracao], datas.geracao);
    // Three bytes right after the 52-byte name that ends at 336: "V0" plus the sixth character of
    // VersaoPrograma, or "V0" and a space when the version has fewer than six characters.
    r.coloca(337, 3, QStringLiteral("V0") + p.VersaoPrograma.mid(5, 1));
    r.coloca(357, 4, QStringLiteral("0550"));
    return r.bytes();
}

// Counts the establishment and stores its inscription and prefix in the counters, cut to 14 and 2
// characters, for the type-two records that follow and for the trailer. Sequencia rises before it
// is written, so the first establishment after the header is 000002.
QByteArray MontaRegistroTipoUm(const QSqlRecord &emp, const ParametrosArquivo &p, ContadoresArquivo &c)
{
    using T = TArquivoKovaTipoUm;
    const TConjuntoArquivo &l = *LayoutRegistro(LayoutArquivo::Atual, '1');
    const Tabela &t = tabela("BD8Emp");
    Registro r;
    r.colocaCampos(l, MapaColunas('1', nomesDe(emp)), LinhaRegistro(emp));
    c.Sequencia += 1;
    c.TotalTipo1 += 1;
    c.Inscricao = FormataCampo(t, emp, QStringLiteral("CoCgcCeiEstabelecimento")).left(14);
    c.Prefixo = FormataCampo(t, emp, QStringLiteral("NuPrefixoEstabelecimento")).left(2);
    r.coloca(l[T::Sequencial], seis(c.Sequencia));
    r.coloca(l[T::Tipo], QStringLiteral("1"));
    // The linked CEI is stored with its two leading zeros: all 14 go from 281.
    r.coloca(281, 14, FormataCampo(t, emp, QStringLiteral("CoCgcVinculado")));
    r.coloca(l[T::AnoBase], AjustaZeros(QString::number(p.AnoBase), 4));
    // Only a trimmed "1" keeps the indicator; anything else, including an empty column, writes
    // "2".
    r.coloca(l[T::IndicadorEncerramento],
             valorDe(emp, QStringLiteral("InEncerramentoAtividade")).trimmed() == QLatin1String("1")
                 ? QStringLiteral("1")
                 : QStringLiteral("2"));
    return r.bytes();
}

namespace {

// The inscription and prefix come from the counters, so the establishment's type-one record must
// be built first; right after a type-zero reset they are empty and these fields stay spaces.
template <typename Linha>
QByteArray montaTipoDois(const MapaColunas &mapa, const Linha &vinc, ContadoresArquivo &c)
{
    using T = TArquivoKovaTipoDois;
    const TConjuntoArquivo &l = *LayoutRegistro(LayoutArquivo::Atual, '2');
    Registro r;
    r.colocaCampos(l, mapa, vinc);
    c.Sequencia += 1;
    c.TotalTipo2 += 1;
    r.coloca(l[T::Sequencial], seis(c.Sequencia));
    r.coloca(l[T::Inscricao], c.Inscricao);
    r.coloca(l[T::Prefixo], c.Prefixo);
    r.coloca(l[T::Tipo], QStringLiteral("2"));
    return r.bytes();
}

}  // namespace

QByteArray MontaRegistroTipoDois(const QSqlRecord &vinc, ContadoresArquivo &c)
{
    return montaTipoDois(MapaColunas('2', nomesDe(vinc)), LinhaRegistro(vinc), c);
}

// Reuses a map built once, so that map must come from the cursor's own column names; the cursor
// supplies the utf8(int) reader that montaTipoDois calls.
QByteArray MontaRegistroTipoDois(const CursorLeitura &vinc, const MapaColunas &mapa, ContadoresArquivo &c)
{
    return montaTipoDois(mapa, vinc, c);
}

// Numbers itself Sequencia + 1 without storing it, so a second call repeats the number. After a
// header, one establishment and three links, Sequencia is 5, so the trailer is 000006 with totals
// 000001 and 000003.
QByteArray MontaRegistroTipoNove(const QSqlRecord &resp, const ParametrosArquivo &p, ContadoresArquivo &c)
{
    using T = TArquivoKovaTipoNove;
    const TConjuntoArquivo &l = *LayoutRegistro(LayoutArquivo::Atual, '9');
    Registro r;
    r.colocaCampos(l, MapaColunas('9', nomesDe(resp)), LinhaRegistro(resp));
    r.coloca(l[T::Sequencial], seis(c.Sequencia + 1));
    r.coloca(l[T::Inscricao], c.Inscricao);
    r.coloca(l[T::Prefixo], c.Prefixo);
    r.coloca(l[T::Tipo], QStringLiteral("9"));
    r.coloca(l[T::TotalTipo1], seis(c.TotalTipo1));
    r.coloca(l[T::TotalTipo2], seis(c.TotalTipo2));
    // The first character of SistemaOperacional, then "1" when the data came from
    // OrigemArquivo::TabelasDeclaracao and "2" otherwise.
    r.coloca(l[T::Estatistica], p.SistemaOperacional.left(1)
                                    + (p.Origem == OrigemArquivo::TabelasDeclaracao ? QStringLiteral("1")
                                                                                     : QStringLiteral("2")));
    r.coloca(l[T::Hashcode], QString());
    return r.bytes();
}

// Each Grava function builds and then writes, so the counters advance even when the write fails
// and the function returns false.
bool GravaRegistroTipoZero(QIODevice &arquivo, const QSqlRecord &resp, const QString &inscricao,
                           const QString &prefixo, const ParametrosArquivo &p, ContadoresArquivo &c)
{
    return grava(arquivo, MontaRegistroTipoZero(resp, inscricao, prefixo, p, c));
}

bool GravaRegistroTipoUm(QIODevice &arquivo, const QSqlRecord &emp, const ParametrosArquivo &p,
                         ContadoresArquivo &c)
{
    return grava(arquivo, MontaRegistroTipoUm(emp, p, c));
}

bool GravaRegistroTipoDois(QIODevice &arquivo, const QSqlRecord &vinc, ContadoresArquivo &c)
{
    return grava(arquivo, MontaRegistroTipoDois(vinc, c));
}

bool GravaRegistroTipoNove(QIODevice &arquivo, const QSqlRecord &resp, const ParametrosArquivo &p,
                           ContadoresArquivo &c)
{
    return grava(arquivo, MontaRegistroTipoNove(resp, p, c));
}

}  // namespace kova
