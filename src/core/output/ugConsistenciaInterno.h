#pragma once
// Internals of the whole-declaration check shared by its source files: the
// rows as read from the declaration (or staging) tables, and the run itself.

#include "output/ugConsistencia.h"

#include <QSqlQuery>
#include <QString>
#include <span>
#include <vector>
#include <functional>
#include <initializer_list>
#include <memory>

namespace kova {

class CursorLeitura;
class InsercaoPreparada;
class Transacao;

// Field lists in the tables' order; each row type carries one QString per field.
#define KOVA_CAMPOS_RESP(X) \
    X(CoCgcCeiResponsavel) X(InInscrResponsavel) X(NoResponsavelArquivo) X(EdLogradouroRespArquivo) \
    X(NuLogradouroRespArquivo) X(TxComplementoRespArquivo) X(NoBairroRespArquivo) \
    X(CoCepRespArquivo) X(CoMunicipioRespArquivo) X(NoMunicipioRespArquivo) X(SgUfRespArquivo) \
    X(NuFoneDDD) X(NuFoneAssinante) X(TxEMailRespArquivo) X(InRetificacao) X(DaRetificacao) \
    X(DaGeracao)

#define KOVA_CAMPOS_EMP(X) \
    X(AnBase) X(CoCgcCeiEstabelecimento) X(NuPrefixoEstabelecimento) X(CoCgcVinculado) \
    X(NoRazaoEstabelecimento) X(EdEstabelecimento) X(NuEnderecoEstabelecimento) \
    X(TxComplemEstabelecimento) X(NoBairroEstabelecimento) X(CoCepEstabelecimento) X(CoMunicipio) \
    X(NoMunicEstabelecimento) X(SgUf) X(NuDDD) X(NuTelefone) X(CoNaturezaJuridica) \
    X(NuProprietEstabelecimento) X(MeDataBase) X(InInscrEstabelecimento) X(InKovaNegEstabelecimento) \
    X(TxUsoEstabelecimento) X(NuVinculosEstabelecimento) X(NuEstrangeirosEstabelec) X(InOpcaoAberta) \
    X(InPorte) X(InOptanteSimples) X(InEncerramentoAtividade) \
    X(DaEncerramentoAtividade) X(InParticipaPAT) X(NuVinculoPatMaior5) \
    X(NuVinculoPatMenor5) X(PoAdmCozinha) X(PoServicoProprio) X(PoRefeicaoConvenio) \
    X(PoRefeicaoTransportadora) X(PoCestaAlimento) X(PoAlimentacaoConvenio) \
    X(TxEmailEstabelecimento) X(CoCNPJAssociativa) X(VaGlobalAssociativa) X(CoCNPJSindical) \
    X(VaGlobalSindical) X(CoCNPJAssistencial) X(VaGlobalAssistencial) X(CoCNPJConfederativa) \
    X(VaGlobalConfederativa) X(InAtividadeAnoBase) X(InSindicalizada) X(CoCNPJCentralizada) \
    X(CoCnae2) X(InCentralizada)

#define KOVA_CAMPOS_VINC(X) \
    X(AnBase) X(CoCgcCeiEstabelecimento) X(NuPrefixoEstabelecimento) X(CoPisPasepEmpregado) \
    X(DaAdmissaoEmpregado) X(NoEmpregado) X(NuSequencialRegistro) X(DaNascimentoEmpregado) \
    X(CoNacionalidade) X(AnChegadaEmpregado) X(CoInstrucao) X(NuCartTrabEmpregado) X(CoCpfEmpregado) \
    X(CoTipoAdmissao) X(VaSalContratualEmpregado) X(CoTipoSalarioContratual) X(HoSemanaisEmpregado) \
    X(CoCbo) X(CoVinculo) X(CoCausaDesligamento) X(DaDesligamentoEmpregado) X(VaJaneiroEmpregado) \
    X(VaFevereiroEmpregado) X(VaMarcoEmpregado) X(VaAbrilEmpregado) X(VaMaioEmpregado) \
    X(VaJunhoEmpregado) X(VaJulhoEmpregado) X(VaAgostoEmpregado) X(VaSetembroEmpregado) \
    X(VaOutubroEmpregado) X(VaNovembroEmpregado) X(VaDezembroEmpregado) X(Me13AdiantamentoEmpregado) \
    X(Va13AdiantamentoEmpregado) X(Me13ParcelaFinalEmpregado) X(Va13ParcelaFinalEmpregado) \
    X(TxUsoEmpregado) X(CoTipoRaca) X(InDeficienteFisico) X(VaAvisoPrevioEmpregado) \
    X(InAlvaraEmpregado) X(InSexo) X(CoMotivoPrimAfas) X(DaInicioprimeiroAfas) \
    X(DaFinalPrimeiroAfas) X(CoMotivoSeguAfas) X(DaInicioSegundoAfas) X(DaFinalSegundoAfas) \
    X(CoMotivoTercAfas) X(DaInicioTerceiroAfas) X(DaFinalTerceiroAfas) X(QtDiasAfas) \
    X(CoCNPJSindical) X(VaGlobalSindical) X(CoCNPJPrimAssociativa) \
    X(VaGlobalPrimAssociativa) X(CoCNPJSegAssociativa) X(VaGlobalSegAssociativa) \
    X(CoCNPJAssistencial) X(VaGlobalAssistencial) X(CoCNPJConfederativa) X(VaGlobalConfederativa) \
    X(VaGlobalFerias) X(VaGlobalMultas) X(VaGlobalBcoHoras) X(QtCompBcoHoras) X(VaGlobalDissidio) \
    X(QtCompDissidio) X(VaGlobalGratificacoes) X(QtCompGratificacoes) X(CoMunicipioTrabalho) \
    X(HoTrabalhadasJaneiro) X(HoTrabalhadasFevereiro) \
    X(HoTrabalhadasMarco) X(HoTrabalhadasAbril) X(HoTrabalhadasMaio) X(HoTrabalhadasJunho) \
    X(HoTrabalhadasJulho) X(HoTrabalhadasAgosto) X(HoTrabalhadasSetembro) X(HoTrabalhadasOutubro) \
    X(HoTrabalhadasNovembro) X(HoTrabalhadasDezembro) X(SeCartTrabEmpregado) X(CoDeficienteFisico) \
    X(InSindicalizadoVinculo)

#define KOVA_MEMBRO(n) QString n;
struct LinhaResponsavel { KOVA_CAMPOS_RESP(KOVA_MEMBRO) };
struct LinhaEstabelecimento { KOVA_CAMPOS_EMP(KOVA_MEMBRO) };
struct LinhaVinculo {
    KOVA_CAMPOS_VINC(KOVA_MEMBRO)
    const QString &valorMes(int m) const;   // VaJaneiroEmpregado ... VaDezembroEmpregado
    const QString &horasMes(int m) const;   // HoTrabalhadasJaneiro ... HoTrabalhadasDezembro
};
#undef KOVA_MEMBRO
// The links of one worker (same PIS) of the current establishment, in key order.
using GrupoVinculos = std::span<const LinhaVinculo>;

// "SELECT <fields> FROM <tabela>" for a row type, and the reading of one row.
QString sqlSelecionaResponsavel(const QString &tabela);
QString sqlSelecionaEstabelecimentos(const QString &tabela);
QString sqlSelecionaVinculos(const QString &tabela);
void leLinha(const CursorLeitura &q, LinhaResponsavel &r);
void leLinha(const CursorLeitura &q, LinhaEstabelecimento &e);
void leLinha(const CursorLeitura &q, LinhaVinculo &v);

// One of the contributions declared as a CNPJ and a yearly value, with their labels.
// A link's pay added up once for the rules on the whole year: the twelve
// months (unreadable values count 0), how many were paid, and the 13th salary.
struct SomaRemuneracoes {
    qint64 meses = 0;
    int mesesPagos = 0;
    qint64 decimo = 0;
};

struct Contribuicao {
    const QString &cnpj;
    const char *lblCnpj;
    const QString &valor;
    const char *lblValor;
    QString tipo;
};

// One run of the check.
class TConsistencia {
public:
    TConsistencia(QSqlDatabase db, const OpcoesConsistencia &opcoes, Progresso &progresso);
    ~TConsistencia();
    int executa();

    // Appends one row of Te8ErrWa for the current record (creating the table
    // on the first call of the run).
    void RegistraOcorrencia(const char *errwar, const QString &tipoRegistro, const QString &retorno,
                            const QString &lbl, const QString &conteudo);

private:
    void percorreEstabelecimentos(const QString &filtroAno, const QVariant &ano,
                                  const std::function<bool(int)> &escolhido);

    // Steps of each record family (ugConsistenciaResp.cpp, ugConsistenciaEstab.cpp,
    // ugConsistenciaVinc.cpp).
    // `datas`: R13 and R14 too (the dates are known).
    void criticaResponsavel(const LinhaResponsavel &r, bool datas = true);
    void criticaEstabelecimento(const LinhaEstabelecimento &e);
    void criticaVinculo(const LinhaVinculo &v, GrupoVinculos grupo);
    void criticaDuplicado(const LinhaVinculo &v, GrupoVinculos grupo);
    void criticaNascimentos(const LinhaVinculo &v, GrupoVinculos grupo);
    void criticaCtps(const LinhaVinculo &v);
    void criticaRemuneracoes(const LinhaVinculo &v);
    static SomaRemuneracoes somaRemuneracoes(const LinhaVinculo &v);
    void criticaPresencaRemuneracao(const LinhaVinculo &v, const SomaRemuneracoes &somas);
    void criticaDecimoTerceiroMedia(const SomaRemuneracoes &somas);
    void criticaDatasAfastamento(const LinhaVinculo &v);
    void criticaContribuicoesVinculo(const LinhaVinculo &v);
    void criticaHoras(const LinhaVinculo &v);
    void criticaPat(const LinhaEstabelecimento &e);
    void criticaContribuicoesEstab(const LinhaEstabelecimento &e);
    void criticaCentralizacao(const LinhaEstabelecimento &e);

    // Records one row for the current record type.
    void registra(const char *errwar, const QString &retorno, const char *lbl, const QString &conteudo);
    // A rule's code: a failure becomes one row (severity "err"); true when it passed.
    bool confere(const QString &codigo, const char *lbl, const QString &conteudo, const char *errwar = "err");
    // A consistency rule's code: a failure becomes one row per field involved,
    // in order, all with the code; true when it passed.
    // A field of a finding. The content is referred to, not copied: the list is
    // built for every rule of every link and read only when the rule fails.
    struct Campo {
        const char *lbl;
        const QString &conteudo;
    };
    bool confere(const QString &codigo, std::initializer_list<Campo> campos, const char *errwar = "err");
    // A rule that trims the text it is given and writes it back: the content
    // recorded is the value as read.
    bool confereTexto(QString (*regra)(QString &), const QString &valor, const char *lbl, const char *errwar = "err")
    {
        QString texto = valor;
        return confere(regra(texto), lbl, valor, errwar);
    }

    // Progress unit and check point; false when the user chose to stop.
    bool avanca();
    QString coUf(const QString &sgUf);

    QSqlDatabase m_db;
    OpcoesConsistencia m_opcoes;
    Progresso &m_progresso;
    QString m_tabResp, m_tabEmp, m_tabVinc;

    bool m_erros = false, m_avisos = false, m_interrompida = false;
    int m_contador = 0;
    qint64 m_total = 0, m_unidades = 0;
    int m_percentual = 0;

    QString m_tipoRegistro;                          // "0", "1" or "2"
    const LinhaEstabelecimento *m_estab = nullptr;   // current establishment
    const LinhaVinculo *m_vinc = nullptr;            // current link
    int m_y = 0;                                     // reference year of the current links
    QString m_anoY;                                  // the same as text

    std::unique_ptr<InsercaoPreparada> m_insere;
    Ocorrencia m_ocorrencia;   // the row being recorded
    std::unique_ptr<Transacao> m_transacao;
    QHash<QString, QString> m_coUfPorSigla;
    bool m_ufsLidas = false;
};

// "war" when a consistency rule's code is the one recorded as a warning, else "err".
inline const char *avisoSe(const QString &codigo, const char *codigoAviso)
{
    return codigo == QLatin1String(codigoAviso) ? "war" : "err";
}

// The reference year of the links of an establishment.
int AnoReferencia(const LinhaEstabelecimento &e);
// The registration type as the rows show it.
QString TipoInscricaoMostrado(const QString &tipo);
QString TipoInscricaoResponsavelMostrado(const QString &tipo);

}  // namespace kova
