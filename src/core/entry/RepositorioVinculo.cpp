/*
 * Reads and writes BD8Vinc link rows, and serves the navigator's lists and filters. A link is
 * found through the condition built by ondeChave: establishment key, PIS and admission date, plus
 * the name when the PIS is all zeros. GravaVinculo and ExcluiVinculo change a link and then
 * rewrite the establishment's counts in BD8Emp, all within one transaction. ApagaVinculo and
 * MoveVinculo change rows only and leave the counts to RecontaEstabelecimento. LeListaVinculos
 * loads the rows once, and FiltraVinculos then picks indices in memory; ListaEstabelecimentos
 * filters in SQL instead.
 */
#include "RepositorioVinculo.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/ErroBanco.h"
#include "data/Esquema.h"
#include "data/udmEntradaDados.h"

#include <QSqlRecord>

namespace kova {

namespace {

const Tabela &tabelaVinc() { return *tabelaPorNome(QStringLiteral("BD8Vinc")); }

// Fills `valores` with the key binds and returns the matching WHERE text; both must go to the same
// query. For an all-zero PIS the name joins the condition, so links with a zeroed PIS are told
// apart by name. For any other PIS the name is ignored.
QString ondeChave(const ChaveVinculo &c, QVariantMap &valores)
{
    valores.insert(QStringLiteral("sAnoBase"), c.estabelecimento.anoBase);
    valores.insert(QStringLiteral("sInscricao"), c.estabelecimento.inscricao);
    valores.insert(QStringLiteral("sPrefixo"), c.estabelecimento.prefixo);
    valores.insert(QStringLiteral("sPisPasep"), c.pis);
    valores.insert(QStringLiteral("sDataAdm"), c.admissao);
    QString onde = QStringLiteral("where AnBase = :sAnoBase and\nCoCgcCeiEstabelecimento = :sInscricao and\n"
                                  "NuPrefixoEstabelecimento = :sPrefixo and\nCoPisPasepEmpregado = :sPisPasep and\n"
                                  "DaAdmissaoEmpregado = :sDataAdm");
    if (PisZerado(c.pis)) {
        onde += QStringLiteral("\nand NoEmpregado = :Nome");
        valores.insert(QStringLiteral("Nome"), c.nome);
    }
    return onde;
}

// Builds the key from the row's own fields; absent fields give empty texts.
ChaveVinculo chaveDe(const RegistroCampos &r)
{
    return {{r.value(QStringLiteral("AnBase")), r.value(QStringLiteral("CoCgcCeiEstabelecimento")),
             r.value(QStringLiteral("NuPrefixoEstabelecimento"))},
            r.value(QStringLiteral("CoPisPasepEmpregado")),
            r.value(QStringLiteral("DaAdmissaoEmpregado")),
            r.value(QStringLiteral("NoEmpregado"))};
}

// The counts go through AjustaZeros with widths 6 and 5, the same widths
// RepositorioEstabelecimento::grava uses.
void escreveContagem(QSqlDatabase db, const ChaveEstabelecimento &e, const ContagemVinculos &n)
{
    executa(db,
            QStringLiteral("UPDATE BD8Emp SET NuVinculosEstabelecimento = ?, NuEstrangeirosEstabelec = ?"
                           " WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ? AND NuPrefixoEstabelecimento = ?"),
            {AjustaZeros(QString::number(n.vinculos), 6), AjustaZeros(QString::number(n.estrangeiros), 5), e.anoBase,
             e.inscricao, e.prefixo});
}

// Removes every '%' from the prefix before comparing, so a wildcard typed in the filter is dropped
// rather than matched. The test ignores case. Example: texto "ABC Ltda" with prefixo "ab%" becomes
// a test for "ab" and matches.
bool comecaCom(const QString &texto, QString prefixo)
{
    prefixo.remove(QLatin1Char('%'));
    return texto.startsWith(prefixo, Qt::CaseInsensitive);
}

}  // namespace

// True only for a non-empty trimmed text made entirely of zeros: " 000 " gives true, while "" and
// "0010" give false.
bool PisZerado(const QString &pis)
{
    const QString t = pis.trimmed();
    return !t.isEmpty() && t.count(QLatin1Char('0')) == t.size();
}

const QStringList &CamposMesmoPis()
{
    // The order matters: BuscaMesmoPis selects these columns in this order and reads them back by
    // position.
    static const QStringList campos = {
        QStringLiteral("NoEmpregado"),        QStringLiteral("DaNascimentoEmpregado"), QStringLiteral("CoNacionalidade"),
        QStringLiteral("AnChegadaEmpregado"), QStringLiteral("CoInstrucao"),           QStringLiteral("NuCartTrabEmpregado"),
        QStringLiteral("SeCartTrabEmpregado"), QStringLiteral("CoTipoRaca"),           QStringLiteral("InDeficienteFisico"),
        QStringLiteral("CoDeficienteFisico"), QStringLiteral("InSexo"),                QStringLiteral("CoCpfEmpregado")};
    return campos;
}

RepositorioVinculo::RepositorioVinculo(QSqlDatabase db) : m_db(db) {}

std::optional<RegistroCampos> RepositorioVinculo::CarregaVinculo(const ChaveVinculo &chave) const
{
    QVariantMap v;
    const QString sql = QStringLiteral("select *\nfrom BD8Vinc\n") + ondeChave(chave, v);
    QSqlQuery q = executaNomeado(m_db, sql, v);
    // Only the first row matching the key is read. Values are kept as text, keyed by their catalog
    // names.
    if (!q.next()) return std::nullopt;
    RegistroCampos r;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        if (const QString n = nomeCatalogo(rec.fieldName(i)); !n.isEmpty()) r.insert(n, q.value(i).toString());
    return r;
}

ResultadoGravacaoVinculo RepositorioVinculo::GravaVinculo(const RegistroCampos &campos,
                                                   const std::optional<ChaveVinculo> &original,
                                                   ContagemVinculos *contagem)
{
    // The new key comes from `campos`. A changed PIS, admission date or, for a zeroed PIS, name
    // therefore makes a different key.
    const ChaveVinculo nova = chaveDe(campos);
    Transacao t(m_db);
    // The key may not collide with another link (the original one aside).
    const bool mesmaChave = original && original->pis == nova.pis && original->admissao == nova.admissao
                            && (!PisZerado(nova.pis) || original->nome == nova.nome);
    // When the key is unchanged the row found would be the original itself, so the duplicate
    // lookup is skipped. Otherwise any row with the new key refuses the save before anything is
    // written. Example: editing a zero-PIS link and changing only its name makes mesmaChave false,
    // so another zero-PIS link with that name and admission date counts as a duplicate.
    if (!mesmaChave && VerificaAdmissao(nova)) return ResultadoGravacaoVinculo::ChaveDuplicada;

    QStringList nomes, marcas, sets;
    QVariantMap valores;
    // Catalog order keeps names, placeholders and SET items aligned, and keeps unknown keys of
    // `campos` out of the SQL.
    for (const QString &n : tabelaVinc().nomesCampos()) {
        if (!campos.contains(n)) continue;
        nomes << n;
        marcas << QLatin1Char(':') + n;
        sets << n + QStringLiteral(" = :") + n;
        valores.insert(n, campos.value(n));
    }
    try {
        if (original) {
            // The WHERE uses the original key, so an edit that changes the key rewrites the same
            // row with the new key values.
            QVariantMap v = valores;
            QString onde = ondeChave(*original, v);
            executaNomeado(m_db, QStringLiteral("UPDATE BD8Vinc SET ") + sets.join(QLatin1Char(',')) + QLatin1Char('\n') + onde,
                           v);
        } else {
            executaNomeado(m_db,
                           QStringLiteral("INSERT INTO BD8Vinc (") + nomes.join(QLatin1Char(','))
                               + QStringLiteral(") VALUES (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')'),
                           valores);
        }
    } catch (const ErroBanco &) {
        // A database error counts as a key collision when a row with the new key now exists. Any
        // other error propagates, and the transaction is left uncommitted.
        if (VerificaAdmissao(nova)) return ResultadoGravacaoVinculo::ChaveDuplicada;
        throw;
    }
    // The count is taken after the write and inside the transaction, so it includes the saved
    // link. It is written to the establishment of the new key.
    const ContagemVinculos n = ContaVinculos(nova.estabelecimento);
    escreveContagem(m_db, nova.estabelecimento, n);
    t.commit();
    // `contagem` may be null; it is filled only after the commit.
    if (contagem) *contagem = n;
    return ResultadoGravacaoVinculo::Gravado;
}

ContagemVinculos RepositorioVinculo::ExcluiVinculo(const ChaveVinculo &chave)
{
    Transacao t(m_db);
    QVariantMap v;
    // The delete and the recount share one transaction, unlike ApagaVinculo.
    executaNomeado(m_db, QStringLiteral("delete from BD8Vinc\n") + ondeChave(chave, v), v);
    const ContagemVinculos n = ContaVinculos(chave.estabelecimento);
    escreveContagem(m_db, chave.estabelecimento, n);
    t.commit();
    return n;
}

int RepositorioVinculo::ApagaVinculo(const ChaveVinculo &chave)
{
    QVariantMap v;
    // No recount and no transaction here: BD8Emp keeps its stored counts until
    // RecontaEstabelecimento runs. Returns the number of rows deleted.
    return executaNomeado(m_db, QStringLiteral("delete from BD8Vinc\n") + ondeChave(chave, v), v).numRowsAffected();
}

int RepositorioVinculo::MoveVinculo(const ChaveVinculo &chave, const ChaveEstabelecimento &destino)
{
    // The destination binds use their own names, apart from ondeChave's, so both sets fit in one
    // map. The year is not changed.
    QVariantMap v{{QStringLiteral("dInscricao"), destino.inscricao}, {QStringLiteral("dPrefixo"), destino.prefixo}};
    const QString sql = QStringLiteral("update BD8Vinc\nset CoCgcCeiEstabelecimento = :dInscricao,\n"
                                       "NuPrefixoEstabelecimento = :dPrefixo\n")
                        + ondeChave(chave, v);
    // Returns the number of rows moved; neither establishment's counts are rewritten here.
    return executaNomeado(m_db, sql, v).numRowsAffected();
}

ContagemVinculos RepositorioVinculo::RecontaEstabelecimento(const ChaveEstabelecimento &estab)
{
    const ContagemVinculos n = ContaVinculos(estab);
    escreveContagem(m_db, estab, n);
    return n;
}

ContagemVinculos RepositorioVinculo::ContaVinculos(const ChaveEstabelecimento &estab) const
{
    // Delegates to RepositorioEstabelecimento on the same connection, so both repositories count
    // the same way.
    return RepositorioEstabelecimento(m_db).conta(estab);
}

std::optional<RegistroCampos> RepositorioVinculo::BuscaMesmoPis(const ChaveEstabelecimento &e, const QString &pis) const
{
    // Matches on PIS alone, without the name condition of ondeChave, and returns the personal
    // fields of the first matching link.
    QSqlQuery q = executaNomeado(m_db,
                                 QStringLiteral("select ") + CamposMesmoPis().join(QStringLiteral(", "))
                                     + QStringLiteral("\nfrom BD8Vinc\nwhere AnBase = :sAnoBase and\n"
                                                      "CoCgcCeiEstabelecimento = :sInscricao and\n"
                                                      "NuPrefixoEstabelecimento = :sPrefixo and\n"
                                                      "CoPisPasepEmpregado = :sPisPasep"),
                                 {{QStringLiteral("sAnoBase"), e.anoBase},
                                  {QStringLiteral("sInscricao"), e.inscricao},
                                  {QStringLiteral("sPrefixo"), e.prefixo},
                                  {QStringLiteral("sPisPasep"), pis}});
    if (!q.next()) return std::nullopt;
    RegistroCampos r;
    for (int i = 0; i < CamposMesmoPis().size(); ++i) r.insert(CamposMesmoPis().at(i), q.value(i).toString());
    return r;
}

bool RepositorioVinculo::VerificaAdmissao(const ChaveVinculo &chave) const
{
    QVariantMap v;
    QSqlQuery q = executaNomeado(m_db, QStringLiteral("select count(*)\nfrom BD8Vinc\n") + ondeChave(chave, v), v);
    // True when at least one row has the key. GravaVinculo calls it both before a write and after
    // a failed one.
    return q.next() && q.value(0).toInt() > 0;
}

int RepositorioVinculo::ContaOutroNascimento(const ChaveEstabelecimento &e, const QString &pis,
                                             const QString &nascimento, const QString &nome) const
{
    // Counts the links of the same PIS in the establishment whose birth date differs from
    // `nascimento`. With a zeroed PIS, only links of the same name are counted.
    QString sql = QStringLiteral("select count(*) \nfrom BD8Vinc\nwhere AnBase = :sAnoBase and\n"
                                 "CoCgcCeiEstabelecimento = :sInscricao and\nNuPrefixoEstabelecimento = :sPrefixo and\n"
                                 "CoPisPasepEmpregado = :sPisPasep and\nDaNascimentoEmpregado <> :daNascimentoEmpregado");
    QVariantMap v{{QStringLiteral("sAnoBase"), e.anoBase},
                  {QStringLiteral("sInscricao"), e.inscricao},
                  {QStringLiteral("sPrefixo"), e.prefixo},
                  {QStringLiteral("sPisPasep"), pis},
                  {QStringLiteral("daNascimentoEmpregado"), nascimento}};
    if (PisZerado(pis)) {
        sql += QStringLiteral("\nand NoEmpregado = :Nome");
        v.insert(QStringLiteral("Nome"), nome);
    }
    QSqlQuery q = executaNomeado(m_db, sql, v);
    return q.next() ? q.value(0).toInt() : 0;
}

std::optional<ChaveVinculo> RepositorioVinculo::VinculoSemPis(const ChaveEstabelecimento &e) const
{
    // Blank means null or only spaces. Only the first such link is returned, as a key built from
    // its stored PIS, admission date and name.
    QSqlQuery q = executa(m_db,
                          QStringLiteral("select CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado from BD8Vinc"
                                         " where AnBase = ? and CoCgcCeiEstabelecimento = ? and"
                                         " NuPrefixoEstabelecimento = ? and"
                                         " (CoPisPasepEmpregado is null or trim(CoPisPasepEmpregado) = '')"),
                          {e.anoBase, e.inscricao, e.prefixo});
    if (!q.next()) return std::nullopt;
    return ChaveVinculo{e, q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

QList<LinhaListaVinculo> LeListaVinculos(QSqlDatabase db, const ChaveEstabelecimento &e)
{
    TdmEntradaDados dm(db);
    QSqlQuery q = dm.quConVinculo(QStringLiteral("where anbase = :anbase and\n"
                                                 "coCgcCeiEstabelecimento = :coCgcCeiEstabelecimento and\n"
                                                 "NuPrefixoEstabelecimento = :NuPrefixoEstabelecimento"),
                                  {{QStringLiteral("anbase"), e.anoBase},
                                   {QStringLiteral("coCgcCeiEstabelecimento"), e.inscricao},
                                   {QStringLiteral("NuPrefixoEstabelecimento"), e.prefixo}});
    QList<LinhaListaVinculo> linhas;
    while (q.next())
        linhas.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return linhas;
}

bool AceitaVinculo(const LinhaListaVinculo &l, const FiltroNavegador &f)
{
    // The number filter narrows first. After it, a name filter decides alone and the letter
    // filters are ignored. Example: nome "CA" with primeiraLetra "B" accepts "CASA" and rejects
    // "BOLA".
    if (!f.numero.trimmed().isEmpty() && !comecaCom(l.pis, f.numero.trimmed())) return false;
    if (!f.nome.trimmed().isEmpty()) return comecaCom(l.nome, f.nome.trimmed());
    // With letters only, a name starting with either non-empty letter passes. With no filter at
    // all, every line passes.
    if (!f.primeiraLetra.isEmpty() || !f.segundaLetra.isEmpty())
        return (!f.primeiraLetra.isEmpty() && comecaCom(l.nome, f.primeiraLetra))
               || (!f.segundaLetra.isEmpty() && comecaCom(l.nome, f.segundaLetra));
    return true;
}

QList<int> FiltraVinculos(const QList<LinhaListaVinculo> &linhas, const FiltroNavegador &filtro)
{
    QList<int> aceitas;
    // Returns indices into `linhas`, in their order, rather than copies of the lines.
    for (int i = 0; i < linhas.size(); ++i)
        if (AceitaVinculo(linhas.at(i), filtro)) aceitas.append(i);
    return aceitas;
}

QList<LinhaListaEstabelecimento> ListaEstabelecimentos(QSqlDatabase db, const QString &anoBase,
                                                       const FiltroNavegador &f)
{
    QString sql = QStringLiteral("Select anbase, coCgcCeiEstabelecimento, NuPrefixoEstabelecimento,\n"
                                 "NoRazaoEstabelecimento, InInscrEstabelecimento, NuVinculosEstabelecimento, "
                                 "coCgcVinculado\nfrom bd8emp where anbase = :anbase");
    QVariantMap v{{QStringLiteral("anbase"), anoBase}};
    if (!f.numero.trimmed().isEmpty()) {
        // For registration type '2', the stored number is matched with "00" in front of the typed
        // digits; a null type is matched like types other than '2'. Example: numero "123" gives
        // the pattern "123%", and "00123%" for type '2' rows.
        sql += QStringLiteral("\nand((CoCgcCeiEstabelecimento like :PCgcCei and InInscrEstabelecimento <> '2')"
                              "\nor (CoCgcCeiEstabelecimento like '00' || :PCgcCei and InInscrEstabelecimento = '2')"
                              "\nor (CoCgcCeiEstabelecimento like :PCgcCei and InInscrEstabelecimento is null ))");
        v.insert(QStringLiteral("PCgcCei"), QString(f.numero.trimmed() + QLatin1Char('%')));
    }
    if (!f.nome.trimmed().isEmpty()) {
        sql += QStringLiteral("\nand NoRazaoEstabelecimento like :PRazaoEstab");
        // A name filter takes precedence: when it is given, the letters are not applied, as in
        // AceitaVinculo.
        v.insert(QStringLiteral("PRazaoEstab"), QString(f.nome.trimmed() + QLatin1Char('%')));
    } else if (!f.primeiraLetra.isEmpty() || !f.segundaLetra.isEmpty()) {
        sql += QStringLiteral("\nand ((NoRazaoEstabelecimento like :PLetra1) or (NoRazaoEstabelecimento like :PLetra2))");
        v.insert(QStringLiteral("PLetra1"), f.primeiraLetra.isEmpty() ? QString() : f.primeiraLetra + QLatin1Char('%'));
        v.insert(QStringLiteral("PLetra2"), f.segundaLetra.isEmpty() ? QString() : f.segundaLetra + QLatin1Char('%'));
    }
    // Sorted by inscription and then prefix, so the prefixes of one number come together.
    sql += QStringLiteral("\norder by coCgcCeiEstabelecimento, NuPrefixoEstabelecimento");
    QSqlQuery q = executaNomeado(db, sql, v);
    QList<LinhaListaEstabelecimento> linhas;
    while (q.next())
        linhas.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                       q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
    return linhas;
}

}  // namespace kova
