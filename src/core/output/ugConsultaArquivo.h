#pragma once
// Consulting a written declaration file without importing it: the structure
// analysis stages the file (Te8resp, Te8emp, Te8vinc), the consultation reads
// those rows, read-only, and these helpers give the texts the consultation
// windows and `kova consultar` show. The staging and error tables are dropped
// when the consultation ends.

#include "platform/Progresso.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <functional>

namespace kova {

class CursorLeitura;
class TAnaliseEstrutura;
struct EstabelecimentoEscolhido;

// Runs the structure analysis of `arquivo` for a consultation (the system's
// base year, import mode off, the data folder as work folder); answers the
// analysis' result bits.
int AnalisaArquivoConsulta(TAnaliseEstrutura &analise, const QString &arquivo, Progresso &progresso);
// Drops the staging and structure-error tables the consultation left.
void EncerraConsulta(QSqlDatabase db);

// --- The staged rows ------------------------------------------------------------

// The header (responsible person); an empty record when nothing is staged.
QSqlRecord ResponsavelConsultado(QSqlDatabase db);
// The establishments in file order.
QList<QSqlRecord> EstabelecimentosConsultados(QSqlDatabase db);
enum class OrdemVinculosConsulta { Pis, Nome };
// The keys (rowid) of the staged links of one establishment (its year, number
// and prefix; a blank prefix matches links without one), by PIS or by name:
// read forward, one number a link, the rows themselves left where they are.
QList<qint64> ChavesVinculosConsultados(QSqlDatabase db, const QSqlRecord &estabelecimento, OrdemVinculosConsulta ordem);
// The same links walked forward in that order: `cada` gets each one's columns
// `colunas` (0-based, in the cursor) and answers false to stop.
void PercorreVinculosConsultados(QSqlDatabase db, const QSqlRecord &estabelecimento, OrdemVinculosConsulta ordem,
                                 const QString &colunas, const std::function<bool(const CursorLeitura &)> &cada);
// The columns `colunas` ("*": all) of the staged link of key `chave`; an
// empty record when there is none.
QSqlRecord VinculoConsultado(QSqlDatabase db, qint64 chave, const QString &colunas = QStringLiteral("*"));

// --- What the consultation shows ------------------------------------------------

// The stored text of field `campo` (trimmed; empty for NULL).
QString CampoConsulta(const QSqlRecord &r, const char *campo);
// The registration number by its type ("1", "3", "4"), as stored for any other type.
QString InscricaoConsulta(const QString &numero, const QString &tipo);
// "(" area code without leading zeros ")" and the number through
// FormataTelefone, each part only when it is not blank and not all zeros.
QString TelefoneConsulta(const QString &ddd, const QString &numero);
// A date ddmmyyyy as dd/mm/yyyy; blank or zeros show nothing.
QString DataConsulta(const QString &data);
// "Estabelecimentos no arquivo  estão sendo retificados." or nothing.
QString TextoRetificacao(bool retificacao);
QString TextoTipoKova(const QString &inKovaNeg);              // "KOVA com Empregados" / "KOVA sem Empregados"
QString TextoPorte(const QString &porte, const QString &simples);   // "Microempresa e Opta pelo Simples"...
QString TextoEncerramento(const QString &indicador, const QString &data);   // "Encerrou as Atividades: dd/mm/aaaa"
QString TextoAnoDeclaracao(bool antecipacao, const QString &ano);    // "Declaração Ano-Base 2007"
QString TextoPat(const QString &participa);                   // "Participa do PAT" / "Não Participa do PAT"
// Code shown through `mascara`, " - " and the description of the reference table.
QString CnaeConsulta(const QString &codigo);
QString NaturezaJuridicaConsulta(const QString &codigo);

// The readable view of the staged file that `kova consultar` prints: the
// responsible person, then each establishment (all, or the one chosen) with
// its links by PIS. Each line goes to `escreve` as soon as it is made; the
// links are read one at a time, so memory does not grow with them.
void TextoConsulta(QSqlDatabase db, const EstabelecimentoEscolhido *somente,
                   const std::function<void(const QString &)> &escreve);

}  // namespace kova
