/*
 * Opens the database session, brings its schema up to date and checks that each listed reference
 * table exists, throwing ErroBanco naming the first one missing. The destructor calls fechaSessao,
 * and dbKova and qryUfCep both work on the current sessao(). qryUfCep turns the CEP-range rows of
 * one state into FaixaCepUf values.
 */
#include "UdmPLKova.h"

#include "BancoDados.h"
#include "ErroBanco.h"
#include "Instalacao.h"

#include <QSqlRecord>

namespace kova {

const std::vector<std::pair<const char *, const char *>> &TdmPLKova::tabelasReferencia()
{
    // Function-local static, built on the first call and shared afterwards; the pairs are checked
    // in this order, so a missing table earlier in the list is the one reported.
    static const std::vector<std::pair<const char *, const char *>> k = {
        {"taMunicipio", "TB8MUNIC"},   {"taUF", "TBUF"},         {"taCNAE", "TB8CNAE"},
        {"taNatJu", "TB8NATJU"},       {"taNacionalidade", "TB8NACIO"}, {"taMensagem", "TB8MSG"},
        {"taInstrucao", "TB8INSTR"},   {"taAdmissao", "TB8TPADM"}, {"taRaca", "TB8RACA"},
        {"taCBO", "TB8CBO"},           {"taTpVinc", "TB8VINC"},  {"taDesl", "TB8DESL"},
        {"taSalario", "TB8TPSAL"},     {"taFaixaCEP", "TB8FXCEP"}, {"TaAfastamento", "TB8AFAST"},
        {"taDeficiente", "tbDefi"},    {"tbSindic", "tbSindic"}, {"tbEmpreg", "tbEmpreg"},
        {"tbTrab", "tbTrab"},          {"tbPisInval", "PISINDEV"},
    };
    return k;
}

TdmPLKova::TdmPLKova(const QString &arquivoBanco)
{
    // fechaSessao runs before abreSessao; an empty argument falls back to ArquivoBanco().
    fechaSessao();
    QSqlDatabase db = abreSessao(arquivoBanco.isEmpty() ? ArquivoBanco() : arquivoBanco);
    // The schema is updated before the existence checks, so tables it adds count as present.
    AtualizaEsquema(db);
    for (const auto &[componente, tabela] : tabelasReferencia()) {
        if (!existeTabela(db, QLatin1String(tabela)))
            throw ErroBanco({{1, QStringLiteral("Tabela não encontrada: ") + QLatin1String(tabela) + QStringLiteral(" (")
                                     + QLatin1String(componente) + QLatin1Char(')')}});
    }
}

TdmPLKova::~TdmPLKova() { fechaSessao(); }

QSqlDatabase TdmPLKova::dbKova() const { return sessao(); }

std::vector<FaixaCepUf> TdmPLKova::qryUfCep(const QString &xCoUf) const
{
    std::vector<FaixaCepUf> r;
    QSqlQuery q = executaNomeado(sessao(), QStringLiteral("Select * from tbUfCep\nwhere CoUf = :xCoUf"),
                                 {{QStringLiteral("xCoUf"), xCoUf}});
    // Columns are read by name; a state with no rows gives an empty vector.
    while (q.next())
        r.push_back({q.value(QStringLiteral("CoUf")).toString(), q.value(QStringLiteral("IdUf")).toString(),
                     q.value(QStringLiteral("CoCepInicial")).toString(),
                     q.value(QStringLiteral("CoCepFinal")).toString()});
    return r;
}

}  // namespace kova
