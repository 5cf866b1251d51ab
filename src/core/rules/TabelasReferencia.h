#pragma once
// In-memory copies of the reference tables that the rules, the message display
// and the pickers read. Each table is read from the open session once, on its
// first use, and kept in hash maps; opening or closing the session or
// reloading the reference tables makes the next use read them again.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kova {

// Tables keyed by a single code.
enum class Referencia {
    Cnae,                  // TB8CNAE.CoCnae
    NaturezaJuridica,      // TB8NATJU
    Nacionalidade,         // TB8NACIO
    Instrucao,             // TB8INSTR
    TipoAdmissao,          // TB8TPADM
    Raca,                  // TB8RACA
    TipoVinculo,           // TB8VINC
    CausaDesligamento,     // TB8DESL
    TipoSalario,           // TB8TPSAL
    Afastamento,           // TB8AFAST
    Deficiencia,           // tbDefi
    EntidadeEmpregadores,  // tbEmpreg
    EntidadeTrabalhadores, // tbTrab
    CentralSindical,       // tbSindic
    MesDataBase,           // TB8BASE
    Quantidade
};

struct Municipio {
    QString codigo, nome, cep, inFaixa;   // CoMunicipio, NoMunicipio, CoCep, InFaixa
};

struct FaixaCepMunicipio {
    QString cep1Inicial, cep1Final, cep2Inicial, cep2Final;   // five digits each
};

struct FaixaCepEstado {
    QString idUf, cepInicial, cepFinal;
};

struct Mensagem {
    QString numero, tipo, texto;   // NuMensagem, TpMensagem ("ERR", "WAR", "INF", "CNF"), TxMensagem
};

struct Ocupacao {
    QString codigo, nome;
    bool criticaAna = false, criticaCbo = false;
};

class TabelasReferencia {
public:
    // The copy bound to the open session.
    static TabelasReferencia &atual();
    // Forgets every table (the next use reads them again) and the current municipality.
    static void invalida();
    // Reads every table now: a long run (the whole-declaration check) then
    // reads no reference table while it holds its transaction.
    void carregaTudo();

    // Code tables: is the (trimmed) code a row of the table? Its name column.
    bool contem(Referencia tabela, const QString &codigo);
    QString nome(Referencia tabela, const QString &codigo);
    // Every code of a table, in key order.
    QStringList codigos(Referencia tabela);

    // TB8MUNIC. `municipio` only looks; `procuraMunicipio` also makes a found
    // row the current municipality (a row not found leaves the current one),
    // as a keyed search on the municipality table does.
    const Municipio *municipio(const QString &codigo);
    const Municipio *procuraMunicipio(const QString &codigo);
    const Municipio *municipioAtual() const { return m_municipioAtual; }

    const FaixaCepMunicipio *faixaCep(const QString &coMunicipio);   // TB8FXCEP
    // TBUF: the abbreviation of a state code (empty when unknown), and whether
    // an abbreviation exists (compared without case, as the table's index does).
    QString siglaUf(const QString &coUf);
    bool existeSiglaUf(const QString &sgUf);
    QList<FaixaCepEstado> faixasCepUf(const QString &coUf);   // TBUFCEP
    const Mensagem *mensagem(const QString &numero);           // TB8MSG
    const Ocupacao *ocupacao(const QString &cbo);              // TB8CBO
    std::optional<QString> nomePisIndevido(const QString &pis);  // PISINDEV

private:
    TabelasReferencia() = default;
    void garanteCodigos(Referencia t);
    void garanteMunicipios();
    void garanteUf();

    quint64 m_versao = 0;
    std::array<std::optional<QHash<QString, QString>>, size_t(Referencia::Quantidade)> m_codigos;
    std::optional<QHash<QString, Municipio>> m_municipios;
    const Municipio *m_municipioAtual = nullptr;   // a row of m_municipios
    std::optional<QHash<QString, FaixaCepMunicipio>> m_faixasCep;
    std::optional<QHash<QString, QString>> m_siglaPorCodigo;
    QHash<QString, bool> m_siglas;
    std::optional<QHash<QString, QList<FaixaCepEstado>>> m_faixasUf;
    std::optional<QHash<QString, Mensagem>> m_mensagens;
    std::optional<QHash<QString, Ocupacao>> m_ocupacoes;
    std::optional<QHash<QString, QString>> m_pisIndevidos;
};

}  // namespace kova
