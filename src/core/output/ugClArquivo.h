#pragma once
// The declaration file: record types 0 (header, responsible person),
// 1 (establishment), 2 (employment link) and 9 (trailer), 550 characters each
// followed by CR LF in the current layout, 527 in the previous year's.
//
// A layout is held as four descriptor sets (one per record type). The
// descriptors of a set are in one fixed order that both years share, so the
// same index names the same field in either year; a field a year does not have
// keeps start 0 and length 0 and reads as empty. Use the enums below
// (`TArquivoKovaTipoUm::TipoKova`, ...) to address a field.
//
// The record builders write records of the current layout from table rows
// (BD8Resp/Te8resp, BD8Emp/Te8emp, BD8Vinc/Te8vinc) and keep the counters of
// one file in `ContadoresArquivo`.

#include "data/Auxiliares.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <vector>

class QIODevice;

namespace kova {

class CursorLeitura;
struct Tabela;

enum class LayoutArquivo { Atual, AnoAnterior };

inline constexpr int kTamanhoRegistro = 550;            // current layout
inline constexpr int kTamanhoRegistroAnterior = 527;    // previous year's layout
inline constexpr int kTamanhoHash = 32;
int TamanhoRegistro(LayoutArquivo layout);
// The base year a layout belongs to ("2007" current, "2006" previous).
QString AnoDoLayout(LayoutArquivo layout);

// One field descriptor: label, first position (1-based) and length.
struct TArquivo {
    QString Rotulo;
    int Inicio = 0;
    int Tamanho = 0;
    // The table field this descriptor is written from and read into (empty for
    // the record key, the record type, counters and constants).
    QString Campo;
    // Value written when the table field is blank (empty: none).
    QString Padrao;

    bool Usado() const { return Tamanho > 0; }
    // The field's bytes in `registro`; empty when unused or out of range.
    QByteArrayView Bytes(QByteArrayView registro) const;
};

// A fixed number of descriptors for one record type; it owns them.
class TConjuntoArquivo {
public:
    virtual ~TConjuntoArquivo() = default;
    int Quantidade() const { return int(m_descritores.size()); }
    int Usados() const;                       // descriptors the loaded layout uses
    const TArquivo &operator[](int i) const { return m_descritores.at(size_t(i)); }
    char TipoRegistro() const { return m_tipo; }
    LayoutArquivo Layout() const { return m_layout; }
    // Loads labels, starts and lengths of `layout` (all descriptors reset first).
    void Carrega(LayoutArquivo layout);

protected:
    TConjuntoArquivo(char tipo, int quantidade, LayoutArquivo layout);

private:
    char m_tipo;
    LayoutArquivo m_layout;
    std::vector<TArquivo> m_descritores;
};

class TArquivoKovaTipoZero final : public TConjuntoArquivo {
public:
    enum Campo {
        Sequencial, Inscricao, Prefixo, Tipo, ReciboDefinitivo, InscricaoResponsavel, TipoInscricao,
        NomeResponsavelArquivo, Endereco, Numero, Complemento, Bairro, Cep, CodigoMunicipio, NomeMunicipio,
        Uf, Ddd, Telefone, IndicadorRetificacao, DataRetificacao, DataGeracao, Email, NomeResponsavel,
        QuantidadeCampos = 24
    };
    explicit TArquivoKovaTipoZero(LayoutArquivo layout = LayoutArquivo::Atual)
        : TConjuntoArquivo('0', QuantidadeCampos, layout) {}
};

class TArquivoKovaTipoUm final : public TConjuntoArquivo {
public:
    enum Campo {
        Sequencial, Inscricao, Prefixo, Tipo, NomeRazao, Endereco, Numero, Complemento, Bairro, Cep,
        CodigoMunicipio, NomeMunicipio, Uf, Ddd, Telefone, Email, Cnae, NaturezaJuridica, Proprietarios,
        DataBase, TipoInscricao, TipoKova, CeiVinculado, AnoBase, Porte, OptanteSimples, Pat,
        PatMenor5, PatMaior5, PoServicoProprio, PoAdmCozinha, PoRefeicaoConvenio, PoRefeicaoTransportadora,
        PoCestaAlimento, PoAlimentacaoConvenio, IndicadorEncerramento, DataEncerramento,
        CnpjAssociativa, ValorAssociativa, CnpjSindical, ValorSindical, CnpjAssistencial, ValorAssistencial,
        CnpjConfederativa, ValorConfederativa, AtividadeAnoBase, Centralizada, CnpjCentralizadora,
        Sindicalizada, UsoEmpresa,
        QuantidadeCampos = 52
    };
    explicit TArquivoKovaTipoUm(LayoutArquivo layout = LayoutArquivo::Atual)
        : TConjuntoArquivo('1', QuantidadeCampos, layout) {}
};

class TArquivoKovaTipoDois final : public TConjuntoArquivo {
public:
    enum Campo {
        Sequencial, Inscricao, Prefixo, Tipo, Pis, Nome, DataNascimento, Nacionalidade, AnoChegada,
        Instrucao, Cpf, CtpsNumero, CtpsSerie, DataAdmissao, TipoAdmissao, SalarioContratual,
        TipoSalario, HorasSemanais, Cbo, Vinculo, CausaDesligamento, DataDesligamento,
        Janeiro,   // ... Dezembro = Janeiro + 11
        Adiantamento13 = Janeiro + 12, MesAdiantamento13, ParcelaFinal13, MesParcelaFinal13, Raca,
        IndicadorDeficiente, CodigoDeficiencia, Alvara, AvisoPrevio, Sexo,
        MotivoPrimAfas, InicioPrimAfas, FinalPrimAfas, MotivoSeguAfas, InicioSeguAfas, FinalSeguAfas,
        MotivoTercAfas, InicioTercAfas, FinalTercAfas, DiasAfastamento,
        Ferias, BancoHoras, CompBancoHoras, Dissidio, CompDissidio, Gratificacoes, CompGratificacoes, Multas,
        CnpjPrimAssociativa, ValorPrimAssociativa, CnpjSegAssociativa, ValorSegAssociativa,
        CnpjSindical, ValorSindical, CnpjAssistencial, ValorAssistencial, CnpjConfederativa,
        ValorConfederativa, MunicipioTrabalho,
        HorasJaneiro,   // ... HorasDezembro = HorasJaneiro + 11
        Sindicalizado = HorasJaneiro + 12, UsoEmpresa,
        QuantidadeCampos = 87
    };
    explicit TArquivoKovaTipoDois(LayoutArquivo layout = LayoutArquivo::Atual)
        : TConjuntoArquivo('2', QuantidadeCampos, layout) {}
};

class TArquivoKovaTipoNove final : public TConjuntoArquivo {
public:
    enum Campo {
        Sequencial, Inscricao, Prefixo, Tipo, TotalTipo1, TotalTipo2, TotalPrefixos, Estatistica,
        Pesquisa, Hashcode,
        QuantidadeCampos = 10
    };
    explicit TArquivoKovaTipoNove(LayoutArquivo layout = LayoutArquivo::Atual)
        : TConjuntoArquivo('9', QuantidadeCampos, layout) {}
};

// Layout lookup: the descriptor set of a layout for record type '0', '1', '2'
// or '9' (a shared, read-only instance); nullptr for any other type.
const TConjuntoArquivo *LayoutRegistro(LayoutArquivo layout, char tipo);

// ---------------------------------------------------------------------------
// Writing

// Field formatting: the stored text of `campo` in `linha`, left-aligned and
// padded with spaces to the declared size of that field of `tabela`, with the
// letters a to z upper-cased (accented letters stay as stored).
QString FormataCampo(const Tabela &tabela, const QSqlRecord &linha, const QString &campo);

// Where a file is written from: the declaration tables, or work tables
// (rectification, the analyser's rewrite). Decides the second character of
// the trailer's "Estatística".
enum class OrigemArquivo { TabelasDeclaracao, TabelasTrabalho };

struct ParametrosArquivo {
    OrigemArquivo Origem = OrigemArquivo::TabelasDeclaracao;
    bool Retificacao = false;
    QString DataGeracao;                                   // ddmmaaaa given; empty: the dates stored
    QString VersaoPrograma = QStringLiteral(KOVA_VERSAO);  // "2007.4"
    QString SistemaOperacional = QStringLiteral("0");
    int AnoBase = AnoBaseAtual;                            // written at 295 of type 1
};

// Counters of one file. A new file starts with a fresh object.
struct ContadoresArquivo {
    int Sequencia = 0;        // number of the last record written
    int TotalTipo1 = 0;
    int TotalTipo2 = 0;
    QString Inscricao;        // of the last type 1 written (14 characters)
    QString Prefixo;          // (2 characters)
};

// The builders return the record (550 bytes, Windows-1252, no line end) and
// advance the counters. The header takes the first establishment's key.
QByteArray MontaRegistroTipoZero(const QSqlRecord &resp, const QString &inscricao, const QString &prefixo,
                                 const ParametrosArquivo &p, ContadoresArquivo &c);
QByteArray MontaRegistroTipoUm(const QSqlRecord &emp, const ParametrosArquivo &p, ContadoresArquivo &c);
QByteArray MontaRegistroTipoDois(const QSqlRecord &vinc, ContadoresArquivo &c);

// The columns of a query mapped once to the descriptors of a record type
// ('0', '1', '2' or '9'), by field name; the builders then read each row's
// columns by index.
class MapaColunas {
public:
    MapaColunas(char tipo, const QStringList &colunas);
    int coluna(int descritor) const { return m_coluna[size_t(descritor)]; }   // -1: none

private:
    std::vector<int> m_coluna;
};
// The link record from the current row of a forward-only reading.
QByteArray MontaRegistroTipoDois(const CursorLeitura &vinc, const MapaColunas &mapa, ContadoresArquivo &c);
QByteArray MontaRegistroTipoNove(const QSqlRecord &resp, const ParametrosArquivo &p, ContadoresArquivo &c);

// The same, appending record and CR LF to `arquivo`; false on a write error.
bool GravaRegistroTipoZero(QIODevice &arquivo, const QSqlRecord &resp, const QString &inscricao,
                           const QString &prefixo, const ParametrosArquivo &p, ContadoresArquivo &c);
bool GravaRegistroTipoUm(QIODevice &arquivo, const QSqlRecord &emp, const ParametrosArquivo &p,
                         ContadoresArquivo &c);
bool GravaRegistroTipoDois(QIODevice &arquivo, const QSqlRecord &vinc, ContadoresArquivo &c);
bool GravaRegistroTipoNove(QIODevice &arquivo, const QSqlRecord &resp, const ParametrosArquivo &p,
                           ContadoresArquivo &c);

}  // namespace kova
