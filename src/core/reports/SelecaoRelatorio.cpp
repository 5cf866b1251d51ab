/*
 * Holds what is chosen before a declaration report runs, and turns that choice into the query and
 * parameters the report needs. The constructor checks the two table names once; this matters
 * because later queries paste those names into SQL text. The two list methods fill the wizard from
 * bound queries. The public fields are then read by `impedimento`, `consulta` and `parametros`.
 * `LeEmpregadoEscolhido` parses an employee typed on the command line into the same key the
 * wizard's ticks use.
 */
#include "SelecaoRelatorio.h"

#include "data/BancoDados.h"

namespace kova {

const QString kAvisoMuitosEmpregados = QStringLiteral(
    "Pode ocorrer problemas na visualização dos dados na tela,\rdevido a quantidade de empregados cadastrados.");
const QString kSelecioneEmpresa = QStringLiteral("É necessário selecionar uma empresa antes de imprimir");
const QString kSelecioneEmpregado = QStringLiteral("É necessário selecionar um empregado antes de imprimir");
const QString kUmParcialPorVez = QStringLiteral("Não pode imprimir mais de um estabelecimento parcial por vez.");

SelecaoRelatorio::SelecaoRelatorio(QSqlDatabase db, const QString &tabelaEstabelecimentos,
                                   const QString &tabelaVinculos, int anoBase)
    : m_db(db)
{
    // Each name passes through a check that throws std::invalid_argument for any name other than
    // the declaration or staging table. So an object with an unusable table is never built, and
    // the SQL below may concatenate these names.
    m_consulta.tabelaEstabelecimentos = TabelaEstabelecimentosRelatorio(tabelaEstabelecimentos);
    m_consulta.tabelaVinculos = TabelaVinculosRelatorio(tabelaVinculos);
    m_consulta.anoBase = anoBase;
}

QString SelecaoRelatorio::nomeRelatorio() const
{
    return completo ? QStringLiteral("RelatorioCompleto") : QStringLiteral("RelatorioResumido");
}

QList<LinhaEstabelecimentoRelatorio> SelecaoRelatorio::listaEstabelecimentos() const
{
    QList<LinhaEstabelecimentoRelatorio> r;
    QSqlQuery q = executa(m_db,
                          QStringLiteral("SELECT CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, NoRazaoEstabelecimento, "
                                         "InInscrEstabelecimento FROM ")
                              + m_consulta.tabelaEstabelecimentos
                              + QStringLiteral(" WHERE AnBase = ? ORDER BY CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento"),
                          {QString::number(m_consulta.anoBase)});
    while (q.next()) {
        LinhaEstabelecimentoRelatorio l;
        l.chave.inscricao = q.value(0).toString();
        l.chave.prefixo = q.value(1).toString();
        // `ExibeInscricao` gives an empty string for a type other than 1, 3 or 4 or for a blank
        // number; the raw trimmed number then stands in the line.
        QString numero = ExibeInscricao(l.chave.inscricao, q.value(3).toString());
        if (numero.isEmpty()) numero = l.chave.inscricao.trimmed();
        l.texto = AjustaDireita(numero, 18) + QStringLiteral("    ") + l.chave.prefixo + QStringLiteral("    ")
                  + q.value(2).toString().trimmed();
        r.append(l);
    }
    return r;
}

ListaEmpregadosRelatorio SelecaoRelatorio::listaEmpregados(const EstabelecimentoEscolhido &e) const
{
    // These column names are picked by int(ordem), so their order must match that of
    // OrdemDeclaracao.
    static const char *const ordens[] = {"CoPisPasepEmpregado", "NoEmpregado", "TxUsoEmpregado"};
    ListaEmpregadosRelatorio r;
    // Equal keys keep their stored order, reversed with DESC.
    const QString direcao = decrescente ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    // The direction is applied to rowid as well, so ties follow stored order reversed in DESC.
    // Fetching one row past the maximum lets `excedeu` be decided without a COUNT: 8001 rows read
    // means more than 8000 exist.
    QSqlQuery q = executa(m_db,
                          QStringLiteral("SELECT CoPisPasepEmpregado, NoEmpregado, DaAdmissaoEmpregado, TxUsoEmpregado FROM ")
                              + m_consulta.tabelaVinculos
                              + QStringLiteral(" WHERE CoCgcCeiEstabelecimento = ? AND NuPrefixoEstabelecimento = ?"
                                               " AND AnBase = ? ORDER BY ")
                              + QLatin1String(ordens[int(ordem)]) + direcao + QStringLiteral(", rowid") + direcao
                              + QStringLiteral(" LIMIT ") + QString::number(kMaximoEmpregadosLista + 1),
                          {e.inscricao, e.prefixo, QString::number(m_consulta.anoBase)});
    const QString sep = QStringLiteral("  ");
    while (q.next()) {
        LinhaEmpregadoRelatorio l;
        l.chave = {q.value(0).toString(), q.value(2).toString(), q.value(1).toString()};
        const QString pis = AplicaMascara(l.chave.pis, QStringLiteral("999.99999.99.9;0;_"));
        const QString data = AplicaMascara(l.chave.admissao, QStringLiteral("99/99/9999;0;_"));
        const QString nome = AjustaDireita(l.chave.nome.trimmed(), 30);
        const QString uso = q.value(3).toString().trimmed();
        // The field the list is sorted by is placed first in the line.
        switch (ordem) {
        case OrdemDeclaracao::Pis: l.texto = pis + sep + data + sep + nome + sep + uso; break;
        case OrdemDeclaracao::Nome: l.texto = nome + sep + pis + sep + data + sep + uso; break;
        case OrdemDeclaracao::Uso: l.texto = AjustaDireita(uso, 13) + sep + pis + sep + data + sep + l.chave.nome.trimmed(); break;
        }
        r.linhas.append(l);
    }
    // The extra row read past the maximum stays in `linhas`. Only the flag tells the caller that
    // the list was cut.
    r.excedeu = r.linhas.size() > kMaximoEmpregadosLista;
    return r;
}

QString SelecaoRelatorio::impedimento() const
{
    // Establishments are checked before employees. An empty employee list stops only a "Parcial"
    // run, since "Total" takes every employee.
    if (estabelecimentos.isEmpty()) return kSelecioneEmpresa;
    if (modo == ModoDeclaracao::Parcial && empregados.isEmpty()) return kSelecioneEmpregado;
    return {};
}

ConsultaDeclaracao SelecaoRelatorio::consulta() const
{
    // Starts from the stored tables and year. Employees are copied only in "Parcial", so ticks
    // left over from an earlier "Parcial" choice never narrow a "Total" query.
    ConsultaDeclaracao c = m_consulta;
    c.modo = modo;
    c.ordem = ordem;
    c.estabelecimentos = estabelecimentos;
    if (modo == ModoDeclaracao::Parcial) c.empregados = empregados;
    return c;
}

ParametrosRelatorio SelecaoRelatorio::parametros() const
{
    ParametrosRelatorio p = ParametrosPadrao(nomeRelatorio(), ordem);
    p.insert(QStringLiteral("AnoBase"), QString::number(m_consulta.anoBase));
    return p;
}

// Splits on '/'; every part after the second is joined back as the name, so a name that contains
// '/' keeps it. Example: "123.45678.90.1/01012020/ANA" gives pis "12345678901", admission
// "01012020" and name "ANA".
bool LeEmpregadoEscolhido(const QString &texto, EmpregadoSelecionado &e)
{
    const QStringList partes = texto.split(u'/');
    if (partes.size() < 2) return false;
    const QString pis = TiraPontos(partes[0]);
    const QString admissao = TiraPontos(partes[1]);
    if (pis.size() != 11 || !SoDigitos(pis) || admissao.size() != 8 || !SoDigitos(admissao)) return false;
    e.pis = pis;
    e.admissao = admissao;
    e.nome = partes.mid(2).join(u'/');
    // A PIS of all zeros is accepted only with a non-blank name. This matches the declaration
    // query, which also compares NoEmpregado for such a PIS.
    return pis != QStringLiteral("00000000000") || !e.nome.trimmed().isEmpty();
}

}  // namespace kova
