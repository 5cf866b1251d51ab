#pragma once
// Data of the printed reports: the data sets the reports read (protocol,
// declaration, errors, structure errors, import), the declaration query that
// the report wizard rebuilds before each run, and the display rules that turn
// stored codes into printed text. The stored values are never changed.

#include "data/Auxiliares.h"
#include "data/EstabelecimentoEscolhido.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>

#include <memory>

namespace kova {

// --- Display rules -----------------------------------------------------------

// Registration number by its type: "1" CNPJ, "3" CEI, "4" CPF; any other type
// prints nothing.
QString ExibeInscricao(const QString &numero, const QString &tipo);
// "CNPJ", "CEI", "CPF" for types "1", "3", "4"; "Inscrição" otherwise.
QString NomeTipoInscricao(const QString &tipo);
// Linked CEI: blank or fourteen zeros print nothing, otherwise as a CEI.
QString ExibeCeiVinculado(const QString &cei);
// Closing date: blank or "00000000" print nothing, otherwise dd/mm/yyyy.
QString ExibeDataEncerramento(const QString &data);
// Whole number: 0 prints nothing, otherwise the digits without leading zeros.
// A text that is not a number prints as stored (trimmed).
QString ExibeInteiro(const QString &texto);
// Money of stored digits with two implied decimals ("000123456" -> "1.234,56");
// anything that is not all digits prints nothing.
QString ExibeValor(const QString &digitos);
// Percentage of three stored digits as a number: "050" -> "50%", "000" -> "0%".
QString ExibePercentual(const QString &texto);
// Municipality of work: "0000000" or blank print nothing, otherwise "12-34567".
QString ExibeMunicipioTrabalho(const QString &codigo);
// An edit mask with literals not stored ("99.999.999/9999-99;0;_"): the
// value's characters fill the mask's places in order; a blank value prints
// nothing.
QString AplicaMascara(const QString &valor, const QString &mascara);

// The index of field `campo` (any case) in `registro`, -1 when absent; quick
// for records of one layout read one after the other.
int IndiceCampo(const QSqlRecord &registro, const QString &campo);
int IndiceCampo(const QSqlRecord &registro, const char *campo);

// The printed text of a field of a data set, by the field's name: the rules
// above and the edit masks of the data sets. The registration type is read
// from the same record when it holds one, else the last one seen is used (a
// type field itself prints nothing and is remembered). Unknown fields print
// as stored, without trailing blanks.
class ExibicaoCampos {
public:
    QString operator()(const QSqlRecord &registro, const QString &campo);
    QString exibe(const QString &campo, const QString &valor);

private:
    QString m_tipoInscricao;
};

// --- Data sets -----------------------------------------------------------------

// quProtocolo: one row per establishment written (te8ProES) with the row of
// its file (te8ProID), in file order.
struct LinhaProtocolo {
    QSqlRecord identificacao;     // te8ProID
    QSqlRecord estabelecimento;   // te8ProES
};
QList<LinhaProtocolo> quProtocolo(QSqlDatabase db);

// quErros: the rows of Te8ErrWa, errors before warnings, in the order found.
// Empty when the last check left no table (nothing found).
QList<QSqlRecord> quErros(QSqlDatabase db);
// quErroStru: the rows of Te8stru by record sequence; empty when none.
QList<QSqlRecord> quErroStru(QSqlDatabase db);
// ta8importacao / quTodos: the rows of TE8Imp by establishment.
QList<QSqlRecord> ta8importacao(QSqlDatabase db);
// quSequencias: the distinct (Seq, CoImp) of TE8Imp with a message, by Seq
// (numerically).
struct SequenciaImportacao {
    QString seq, coImp;
};
QList<SequenciaImportacao> quSequencias(QSqlDatabase db);

// ta8Msg: the text of a message of TB8MSG (empty when unknown).
QString TextoMensagemRelatorio(const QString &numero);

// --- The declaration query ----------------------------------------------------

enum class OrdemDeclaracao { Pis, Nome, Uso };
enum class ModoDeclaracao { Total, Parcial };

// The sort order text the reports print: "código PIS/PASEP", "Nome do
// empregado", "Para uso da empresa".
QString TextoClassificacao(OrdemDeclaracao ordem);

// Table names cannot be bound: only the declaration table ("BD8Emp",
// "BD8Vinc") and its staging copy ("Te8Emp", "Te8Vinc") pass, in their own
// spelling. Throws std::invalid_argument for any other name.
QString TabelaEstabelecimentosRelatorio(const QString &nome);
QString TabelaVinculosRelatorio(const QString &nome);

struct EmpregadoSelecionado {
    QString pis;          // 11 digits
    QString admissao;     // ddmmyyyy
    QString nome;         // compared too when the PIS is all zeros
};

struct ConsultaDeclaracao {
    QString tabelaEstabelecimentos = QStringLiteral("BD8Emp");   // or Te8Emp
    QString tabelaVinculos = QStringLiteral("BD8Vinc");          // or Te8Vinc
    int anoBase = AnoBaseAtual;
    ModoDeclaracao modo = ModoDeclaracao::Total;
    OrdemDeclaracao ordem = OrdemDeclaracao::Pis;
    // Establishments ticked; empty means every establishment of the year.
    QList<EstabelecimentoEscolhido> estabelecimentos;
    // "Parcial": the employees ticked (of the one establishment ticked).
    QList<EmpregadoSelecionado> empregados;

    // The statement (positional parameters) and its values. Throws
    // std::invalid_argument for a table that is not a declaration or
    // staging table of establishments or links.
    QString sql() const;
    QVariantList valores() const;
};

// qrConsulta: every selected establishment with its links in the chosen
// order. An establishment without links (or, in "Parcial" mode, without any
// of the chosen employees) comes with an empty list.
struct EstabelecimentoDeclarado {
    QSqlRecord estabelecimento;
    QList<QSqlRecord> vinculos;
};
QList<EstabelecimentoDeclarado> qrConsulta(QSqlDatabase db, const ConsultaDeclaracao &consulta);

// The same rows read one at a time, for the reports of any size: memory is
// one establishment and one link.
class LeituraDeclaracao {
public:
    LeituraDeclaracao(QSqlDatabase db, const ConsultaDeclaracao &consulta);
    ~LeituraDeclaracao();
    // Runs the query (again) from its first row.
    void inicia();
    // The next establishment (the links of the current one left unread are skipped).
    bool proximoEstabelecimento();
    const QSqlRecord &estabelecimento() const { return m_estabelecimento; }
    // The next link of the current establishment.
    bool proximoVinculo();
    const QSqlRecord &vinculo() const { return m_vinculo; }

private:
    struct Dados;
    std::unique_ptr<Dados> m;
    QSqlRecord m_estabelecimento, m_vinculo;
};

}  // namespace kova
