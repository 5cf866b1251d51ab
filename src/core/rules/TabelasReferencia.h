#pragma once
// In-memory copies of the reference tables that the rules, the message display
// and the pickers read. Each table is read from the open session once, on its
// first use, and kept in hash maps; opening or closing the session or
// reloading the reference tables makes the next use read them again.

#include <QHash>
#include <QStringList>
#include <QStringView>
#include <unordered_map>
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

// A read-only table of codes looked up for every link: keys are found by a
// view of the field as stored (no trimmed copy), hashed by a short function
// of their characters.
template <typename V>
class MapaTexto {
public:
    void insere(const QString &chave, V valor) { m_mapa.insert_or_assign(chave, std::move(valor)); }
    const V *procura(QStringView chave) const
    {
        const auto it = m_mapa.find(chave);
        return it == m_mapa.end() ? nullptr : &it->second;
    }
    bool contem(QStringView chave) const { return m_mapa.find(chave) != m_mapa.end(); }
    QStringList chaves() const
    {
        QStringList r;
        r.reserve(qsizetype(m_mapa.size()));
        for (const auto &[k, v] : m_mapa) r << k;
        return r;
    }

private:
    struct Espalha {
        using is_transparent = void;
        size_t operator()(QStringView s) const noexcept
        {
            size_t h = 1469598103934665603ull;
            for (QChar c : s) h = (h ^ c.unicode()) * 1099511628211ull;
            return h;
        }
    };
    struct Igual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    std::unordered_map<QString, V, Espalha, Igual> m_mapa;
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
    bool contem(Referencia tabela, QStringView codigo);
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
    const Ocupacao *ocupacao(QStringView cbo);              // TB8CBO
    std::optional<QString> nomePisIndevido(const QString &pis);  // PISINDEV

private:
    TabelasReferencia() = default;
    void garanteCodigos(Referencia t);
    void garanteMunicipios();
    void garanteUf();

    quint64 m_versao = 0;
    std::array<std::optional<MapaTexto<QString>>, size_t(Referencia::Quantidade)> m_codigos;
    std::optional<MapaTexto<Municipio>> m_municipios;
    const Municipio *m_municipioAtual = nullptr;   // a row of m_municipios
    std::optional<QHash<QString, FaixaCepMunicipio>> m_faixasCep;
    std::optional<QHash<QString, QString>> m_siglaPorCodigo;
    QHash<QString, bool> m_siglas;
    std::optional<QHash<QString, QList<FaixaCepEstado>>> m_faixasUf;
    std::optional<QHash<QString, Mensagem>> m_mensagens;
    std::optional<MapaTexto<Ocupacao>> m_ocupacoes;
    std::optional<MapaTexto<QString>> m_pisIndevidos;
};

}  // namespace kova
