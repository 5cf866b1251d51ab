/*
 * Reads and writes BD8Emp rows as RegistroCampos maps keyed by catalog field names, and builds the
 * field sets of a new or copied establishment. Lookups bind the three-part key through kOndeChave
 * or through named parameters. Writes pass through camposConhecidos, so only field names of the
 * table's catalog ever enter the SQL text. grava is the window's save: inside one Transacao it can
 * delete the links, then recounts them through TdmEntradaDados and writes the counts together with
 * the edited fields. NovoEstabelecimento, AplicaPadroesNovoEstabelecimento and CopiaOutroPrefixo
 * only fill maps and touch no database.
 */
#include "RepositorioEstabelecimento.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/Esquema.h"
#include "data/udmEntradaDados.h"

#include <QSqlRecord>

namespace kova {

namespace {

// Positional placeholders in the order year, inscription, prefix. Every caller binds the key
// values last and in that order, after any placeholder that comes before the WHERE.
const QString kOndeChave = QStringLiteral(
    " WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ? AND NuPrefixoEstabelecimento = ?");

// Relies on tabelaPorNome finding BD8Emp in the catalog.
const Tabela &tabelaEmp() { return *tabelaPorNome(QStringLiteral("BD8Emp")); }

// Turns the current row of `q` into a map keyed by the catalog name of each column, keeping every
// value as text. Columns for which nomeCatalogo returns an empty name are left out. The caller
// must already have moved `q` onto a row.
RegistroCampos leLinha(const QSqlQuery &q)
{
    RegistroCampos r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        if (const QString n = nomeCatalogo(rec.fieldName(i)); !n.isEmpty()) r.insert(n, q.value(i).toString());
    return r;
}

// Only the fields of the table, in its order (a field name from outside never reaches the SQL text).
QStringList camposConhecidos(const RegistroCampos &campos)
{
    QStringList nomes;
    // Iterating the catalog rather than `campos` drops keys the table lacks and fixes the column
    // order, so the INSERT column list and its VALUES list line up.
    for (const QString &n : tabelaEmp().nomesCampos())
        if (campos.contains(n)) nomes << n;
    return nomes;
}

}  // namespace

RepositorioEstabelecimento::RepositorioEstabelecimento(QSqlDatabase db) : m_db(db) {}

bool RepositorioEstabelecimento::ExisteEstabelecimento() const
{
    // Counts the rows of every year; any count of 1 or more gives true.
    return valorUnico(m_db, QStringLiteral("Select count(*) as numEstab from bd8emp")).toInt() >= 1;
}

bool RepositorioEstabelecimento::existe(const ChaveEstabelecimento &c) const
{
    return valorUnico(m_db, QStringLiteral("SELECT count(*) FROM BD8Emp") + kOndeChave,
                      {c.anoBase, c.inscricao, c.prefixo})
               .toInt()
           > 0;
}

std::optional<RegistroCampos> RepositorioEstabelecimento::le(const ChaveEstabelecimento &c) const
{
    // Only the first row matching the key is read.
    QSqlQuery q = executa(m_db, QStringLiteral("SELECT * FROM BD8Emp") + kOndeChave, {c.anoBase, c.inscricao, c.prefixo});
    if (!q.next()) return std::nullopt;
    return leLinha(q);
}

std::optional<QString> RepositorioEstabelecimento::tipoDaChave(const ChaveEstabelecimento &c) const
{
    // Only column 3, InInscrEstabelecimento, is returned; the three key columns are selected but
    // not read.
    QSqlQuery q = executaNomeado(m_db,
                                 QStringLiteral("select AnBase,CoCgcCeiEstabelecimento,NuPrefixoEstabelecimento,"
                                                "InInscrEstabelecimento\nfrom BD8Emp\nwhere AnBase = :sAnoBase and\n"
                                                "CoCgcCeiEstabelecimento = :sInscricao and\n"
                                                "NuPrefixoEstabelecimento = :sPrefixo"),
                                 {{QStringLiteral("sAnoBase"), c.anoBase},
                                  {QStringLiteral("sInscricao"), c.inscricao},
                                  {QStringLiteral("sPrefixo"), c.prefixo}});
    if (!q.next()) return std::nullopt;
    return q.value(3).toString();
}

std::optional<RegistroCampos> RepositorioEstabelecimento::primeiroDaInscricao(const QString &anoBase,
                                                                               const QString &inscricao) const
{
    // Ordering by prefix makes the returned row the one with the lowest prefix of that inscription
    // in the year.
    QSqlQuery q = executaNomeado(m_db,
                                 QStringLiteral("select *\nfrom BD8Emp\nwhere AnBase = :sAnoBase and\n"
                                                "CoCgcCeiEstabelecimento = :sInscricao\n"
                                                "order by NuPrefixoEstabelecimento"),
                                 {{QStringLiteral("sAnoBase"), anoBase}, {QStringLiteral("sInscricao"), inscricao}});
    if (!q.next()) return std::nullopt;
    return leLinha(q);
}

void RepositorioEstabelecimento::insere(const RegistroCampos &campos)
{
    // Fields of `campos` outside the catalog are dropped. Catalog fields missing from `campos` are
    // not listed, so the INSERT gives them no value.
    const QStringList nomes = camposConhecidos(campos);
    QStringList marcas;
    QVariantMap valores;
    for (const QString &n : nomes) {
        // Each placeholder carries the field's own name, so the bind map is keyed by field name.
        marcas << QLatin1Char(':') + n;
        valores.insert(n, campos.value(n));
    }
    executaNomeado(m_db,
                   QStringLiteral("INSERT INTO BD8Emp (") + nomes.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                       + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                   valores);
}

void RepositorioEstabelecimento::atualiza(const ChaveEstabelecimento &c, const RegistroCampos &campos)
{
    QStringList sets;
    QVariantMap valores;
    for (const QString &n : camposConhecidos(campos)) {
        sets << n + QStringLiteral(" = :") + n;
        valores.insert(n, campos.value(n));
    }
    // With no known field the SET list would be empty, so nothing is sent to the database.
    if (sets.isEmpty()) return;
    // The key has its own placeholder names, separate from the :field placeholders. A key field
    // present in `campos`, such as AnBase, is therefore bound once for SET and once for WHERE.
    valores.insert(QStringLiteral("chAno"), c.anoBase);
    valores.insert(QStringLiteral("chInscr"), c.inscricao);
    valores.insert(QStringLiteral("chPref"), c.prefixo);
    executaNomeado(m_db,
                   QStringLiteral("UPDATE BD8Emp SET ") + sets.join(QLatin1Char(','))
                       + QStringLiteral(" WHERE AnBase = :chAno AND CoCgcCeiEstabelecimento = :chInscr"
                                        " AND NuPrefixoEstabelecimento = :chPref"),
                   valores);
}

void RepositorioEstabelecimento::apaga(const ChaveEstabelecimento &c)
{
    // Removes only the establishment row; its links in BD8Vinc are left, and apagaVinculos removes
    // those.
    executa(m_db, QStringLiteral("DELETE FROM BD8Emp") + kOndeChave, {c.anoBase, c.inscricao, c.prefixo});
}

void RepositorioEstabelecimento::defineOpcaoAberta(const ChaveEstabelecimento &c, const QString &marcador)
{
    // The marker's ? comes before the WHERE, so it is bound first, followed by the key.
    executa(m_db, QStringLiteral("UPDATE BD8Emp SET InOpcaoAberta = ?") + kOndeChave,
            {marcador, c.anoBase, c.inscricao, c.prefixo});
}

ContagemVinculos RepositorioEstabelecimento::conta(const ChaveEstabelecimento &c) const
{
    // Both counts come from TdmEntradaDados queries run on this repository's connection.
    TdmEntradaDados dm(m_db);
    return {dm.quContaEmpreg(c.anoBase, c.inscricao, c.prefixo), dm.quContaEstrang(c.anoBase, c.inscricao, c.prefixo)};
}

ContagemVinculos RepositorioEstabelecimento::contagemGuardada(const RegistroCampos &e)
{
    // Reads the stored text fields, trimmed, without touching BD8Vinc. A missing field reaches
    // ValorInteiro as an empty text.
    return {ValorInteiro(e.value(QStringLiteral("NuVinculosEstabelecimento")).trimmed()),
            ValorInteiro(e.value(QStringLiteral("NuEstrangeirosEstabelec")).trimmed())};
}

int RepositorioEstabelecimento::apagaVinculos(const ChaveEstabelecimento &c)
{
    QSqlQuery q = executa(m_db, QStringLiteral("DELETE FROM BD8Vinc") + kOndeChave, {c.anoBase, c.inscricao, c.prefixo});
    // Returns how many link rows the DELETE removed.
    return q.numRowsAffected();
}

ContagemVinculos RepositorioEstabelecimento::grava(const ChaveEstabelecimento &c, RegistroCampos campos,
                                                   bool apagar)
{
    // Every step below runs inside this transaction; the commit is reached only when none of them
    // throws.
    Transacao t(m_db);
    // Deleting before counting makes the counts written below reflect the deletion.
    if (apagar) apagaVinculos(c);
    const ContagemVinculos n = conta(c);
    // The counts overwrite any values `campos` brought for these fields. `campos` is a by-value
    // copy, so the caller's map is unchanged.
    campos.insert(QStringLiteral("NuVinculosEstabelecimento"), AjustaZeros(QString::number(n.vinculos), 6));
    campos.insert(QStringLiteral("NuEstrangeirosEstabelec"), AjustaZeros(QString::number(n.estrangeiros), 5));
    // The row must already exist: atualiza issues an UPDATE, which changes nothing when no row has
    // the key.
    atualiza(c, campos);
    t.commit();
    return n;
}

RegistroCampos NovoEstabelecimento(const QString &anoBase)
{
    // Only these four fields are set; AplicaPadroesNovoEstabelecimento supplies the rest.
    return {{QStringLiteral("AnBase"), anoBase},
            {QStringLiteral("InKovaNegEstabelecimento"), QStringLiteral("0")},
            {QStringLiteral("CoCgcVinculado"), QString()},
            {QStringLiteral("InAtividadeAnoBase"), QStringLiteral("1")}};
}

void AplicaPadroesNovoEstabelecimento(RegistroCampos &r)
{
    const auto poe = [&r](const char *campo, const char *valor) {
        r.insert(QLatin1String(campo), QLatin1String(valor));
    };
    // The inscription and the linked inscription are trimmed and passed through AjustaZeros with
    // width 14 before the defaults go in.
    r.insert(QStringLiteral("CoCgcCeiEstabelecimento"), AjustaZeros(r.value(QStringLiteral("CoCgcCeiEstabelecimento")).trimmed(), 14));
    r.insert(QStringLiteral("CoCgcVinculado"), AjustaZeros(r.value(QStringLiteral("CoCgcVinculado")).trimmed(), 14));
    // These fields are overwritten with empty text whatever `r` held.
    for (const char *vazio :
         {"EdEstabelecimento", "TxComplemEstabelecimento", "NoBairroEstabelecimento", "NoMunicEstabelecimento", "SgUf",
          "CoCnae2", "NuDDD", "NuTelefone", "DaEncerramentoAtividade", "InParticipaPAT", "NuVinculoPatMaior5",
          "NuVinculoPatMenor5", "PoServicoProprio", "PoAdmCozinha", "PoRefeicaoConvenio", "PoRefeicaoTransportadora",
          "PoCestaAlimento", "PoAlimentacaoConvenio", "CoCNPJSindical", "CoCNPJAssociativa", "CoCNPJAssistencial",
          "CoCNPJConfederativa"})
        poe(vazio, "");
    // Numeric fields get all-zero texts and the indicator fields fixed codes. Like the empty
    // fields above, they replace any existing value.
    poe("NuEnderecoEstabelecimento", "000000");
    poe("NuVinculosEstabelecimento", "000000");
    poe("CoCepEstabelecimento", "00000000");
    poe("CoMunicipio", "0000000");
    poe("CoNaturezaJuridica", "0000");
    poe("NuProprietEstabelecimento", "00");
    poe("MeDataBase", "00");
    poe("NuEstrangeirosEstabelec", "00000");
    poe("InEncerramentoAtividade", "2");
    poe("InPorte", "3");
    poe("InOpcaoAberta", "0");
    // The four global contribution values start as eight zeros.
    for (const char *v : {"VaGlobalSindical", "VaGlobalAssociativa", "VaGlobalAssistencial", "VaGlobalConfederativa"})
        poe(v, "00000000");
}

void CopiaOutroPrefixo(const RegistroCampos &origem, RegistroCampos &destino)
{
    // The key fields AnBase, CoCgcCeiEstabelecimento and NuPrefixoEstabelecimento are not in this
    // list, so `destino` keeps its own key.
    for (const char *campo :
         {"InKovaNegEstabelecimento", "CoCgcVinculado", "NoRazaoEstabelecimento", "TxUsoEstabelecimento",
          "EdEstabelecimento", "NuEnderecoEstabelecimento", "TxComplemEstabelecimento", "NoBairroEstabelecimento",
          "CoCepEstabelecimento", "CoMunicipio", "NoMunicEstabelecimento", "SgUf", "TxEmailEstabelecimento", "CoCnae2",
          "CoNaturezaJuridica", "NuProprietEstabelecimento", "MeDataBase", "NuDDD", "NuTelefone", "InOptanteSimples",
          "InEncerramentoAtividade", "DaEncerramentoAtividade", "InPorte", "InParticipaPAT", "NuVinculoPatMaior5",
          "NuVinculoPatMenor5", "PoServicoProprio", "PoAdmCozinha", "PoRefeicaoConvenio", "PoRefeicaoTransportadora",
          "PoCestaAlimento", "PoAlimentacaoConvenio", "InCentralizada", "CoCNPJCentralizada", "InSindicalizada", "CoCNPJSindical",
          "CoCNPJAssociativa", "CoCNPJAssistencial", "CoCNPJConfederativa"}) {
        const QString n = QLatin1String(campo);
        // A field missing from `origem` is copied as an empty text.
        destino.insert(n, origem.value(n));
    }
    // The counts and InOpcaoAberta are reset rather than copied from `origem`.
    destino.insert(QStringLiteral("NuVinculosEstabelecimento"), QStringLiteral("000000"));
    destino.insert(QStringLiteral("NuEstrangeirosEstabelec"), QStringLiteral("00000"));
    destino.insert(QStringLiteral("InOpcaoAberta"), QStringLiteral("0"));
}

}  // namespace kova
