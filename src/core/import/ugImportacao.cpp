/*
 * Moves chosen establishments and their links from the staging tables of the import year (Te8emp,
 * Te8vinc) into the base tables of the target year (BD8Emp, BD8Vinc), and writes one TE8Imp
 * summary row per establishment. Seleciona must run first: it builds the summaries from the staged
 * rows of the chosen keys. Importa then locks the target keys and hands the summaries to an
 * Execucao, which prepares every statement once. For each establishment, Execucao checks the
 * inscription, compares the staged row with any base row, then inserts, replaces or skips it. It
 * copies links inside the database in blocks, recounts, and records the outcome in its own
 * transaction. Messages get numbers in order of first use.
 */
#include "ugImportacao.h"

#include "data/ResultadosEstacao.h"
#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/ErroBanco.h"
#include "data/Esquema.h"
#include "data/TabelasTrabalho.h"
#include "entry/RepositorioEstabelecimento.h"
#include "entry/TravaEstabelecimento.h"
#include "rules/RegrasEndereco.h"
#include "rules/RegrasInscricao.h"

#include <QSet>
#include <QSqlQuery>
#include <optional>

namespace kova {

namespace {

// These are the digits of the two-character prefix counter, in base 36. ProximoPrefixo steps
// through 36 × 36 = 1296 values.
const QString kDigitosPrefixo = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kCnpjZerado = QStringLiteral("00000000000000");
const QString kPisZerado = QStringLiteral("00000000000");
// Links copied per INSERT … SELECT statement. This bounds each statement's work and lets the
// progress bar advance between blocks.
constexpr qsizetype kVinculosPorBloco = 10000;

QString listaCampos(const QStringList &campos, Dialeto d)
{
    QStringList r;
    for (const QString &c : campos) r << identificador(d, c);
    return r.join(QStringLiteral(", "));
}

QString marcadores(qsizetype n)
{
    QStringList r;
    for (qsizetype i = 0; i < n; ++i) r << QStringLiteral("?");
    return r.join(QStringLiteral(", "));
}

QSqlQuery prepara(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    leituraSequencial(q);
    if (!q.prepare(sql)) throw ErroBanco::de(q.lastError(), sql);
    return q;
}

void executaPreparada(QSqlQuery &q)
{
    if (!q.exec()) throw ErroBanco::de(q.lastError(), q.lastQuery());
}

QStringList camposDe(const char *tabela) { return tabelaPorNome(QLatin1String(tabela))->nomesCampos(); }

int indice(const QStringList &campos, const char *nome)
{
    // Returns -1 when the field is absent, and -1 never matches a column index.
    return int(campos.indexOf(QLatin1String(nome), 0));
}

// The linked CEI as compared between the file and the base: blank counts as none.
QString vinculadoNormalizado(const QString &v)
{
    // Blank and the fourteen-zero CNPJ compare equal, so a file that leaves the linked CEI empty
    // matches a base row that holds zeros.
    const QString t = v.trimmed();
    return t.isEmpty() ? kCnpjZerado : AjustaZeros(t, 14);
}

// A link is carried over from the previous year unless its worker left during
// it: only these dismissal causes keep the worker.
const QStringList kCausasMantidas = {QStringLiteral("00"), QStringLiteral("71"), QStringLiteral("78")};

// Cause "71" keeps the worker, while "11" does not. The same list is written into the copy
// statement's SQL, so the kept counts and the copied rows use the same causes.
bool permaneceNoAno(const QString &causa) { return kCausasMantidas.contains(causa); }

}  // namespace

// --- Message numbering and prefixes ----------------------------------------

int NumeracaoMensagens::numero(const QString &mensagem)
{
    // Numbers are 1-based positions in order of first use: "A", "B", "A" get 1, 2, 1. The list
    // only grows during a run.
    qsizetype i = m_mensagens.indexOf(mensagem);
    if (i < 0) {
        m_mensagens << mensagem;
        i = m_mensagens.size() - 1;
    }
    return int(i) + 1;
}

QString ProximoPrefixo(const QString &prefixo)
{
    const qsizetype base = kDigitosPrefixo.size();
    // A missing or unknown character, lowercase included, counts as digit 0. Characters past the
    // second are ignored.
    qsizetype primeiro = kDigitosPrefixo.indexOf(prefixo.size() > 0 ? prefixo.at(0) : QChar());
    qsizetype segundo = kDigitosPrefixo.indexOf(prefixo.size() > 1 ? prefixo.at(1) : QChar());
    if (primeiro < 0) primeiro = 0;
    if (segundo < 0) segundo = 0;
    // Increment with carry: "09" gives "0A", "0Z" gives "10", and "ZZ" wraps to "00". An empty
    // prefix gives "01".
    if (++segundo == base) {
        segundo = 0;
        primeiro = (primeiro + 1) % base;
    }
    return QString(kDigitosPrefixo.at(primeiro)) + kDigitosPrefixo.at(segundo);
}

// The trimmed length must be at least two, so a one-character or blank prefix cannot be selected.
bool PrefixoSelecionavel(const QString &prefixo) { return prefixo.trimmed().size() >= 2; }

QList<EstabelecimentoPreparado> EstabelecimentosPreparados(QSqlDatabase db, int anoImportacao)
{
    // Staged establishments of the import year, in file order.
    QSqlQuery q = executa(db,
                          QStringLiteral("SELECT CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, NoRazaoEstabelecimento, "
                                         "InInscrEstabelecimento, NuVinculosEstabelecimento FROM Te8emp "
                                         "WHERE AnBase = ? ORDER BY NuSequencialRegistro"),
                          {QString::number(anoImportacao)});
    QList<EstabelecimentoPreparado> r;
    while (q.next())
        r.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                  q.value(4).toString()});
    return r;
}

// --- One import run: the prepared statements, reused for every row ----------

class TImportacao::Execucao {
public:
    explicit Execucao(TImportacao &imp) : m_imp(imp), m_db(imp.m_db)
    {
        if (ehServidor(m_db)) {
            // The server keeps no statistics of a connection's own tables and
            // builds no index on the fly: the copy's look-ups of earlier staged
            // links get one, or each link would scan them all.
            executa(m_db, QStringLiteral("CREATE INDEX IF NOT EXISTS te8vinc_pessoa ON te8vinc (AnBase, "
                                         "CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, CoPisPasepEmpregado, "
                                         "DaAdmissaoEmpregado)"));
            executa(m_db, QStringLiteral("ANALYZE te8vinc"));
            executa(m_db, QStringLiteral("ANALYZE te8emp"));
        }
        // Column lists come from the base tables' definitions. Te8emp is also read with the BD8Emp
        // list, so the staging copy must have the same fields.
        m_camposEmp = camposDe("BD8Emp");
        m_camposVinc = camposDe("BD8Vinc");
        const QString emp = listaCampos(m_camposEmp, dialeto(m_db));
        const QString vinc = listaCampos(m_camposVinc, dialeto(m_db));
        const QString chave = QStringLiteral(" WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ? AND NuPrefixoEstabelecimento = ?");

        // The staged row is found by the file's prefix, while the base statements use the target
        // prefix, which may change.
        m_lePreparado = prepara(m_db, QStringLiteral("SELECT ") + emp + QStringLiteral(" FROM Te8emp") + chave);
        m_leAtual = prepara(m_db, QStringLiteral("SELECT InKovaNegEstabelecimento, CoCgcVinculado FROM BD8Emp") + chave);
        m_prefixos = prepara(m_db, QStringLiteral("SELECT NuPrefixoEstabelecimento FROM BD8Emp "
                                                  "WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ?"));
        // Values are bound by field position, so insereEstabelecimento binds m_camposEmp.size() of
        // them in this same order.
        m_insereEmp = prepara(m_db, QStringLiteral("INSERT INTO BD8Emp (") + emp + QStringLiteral(") VALUES (")
                                        + marcadores(m_camposEmp.size()) + QLatin1Char(')'));
        // Deletes only the establishment row, which substituiEstabelecimento then reinserts; its
        // links stay in place.
        m_apagaEmp = prepara(m_db, QStringLiteral("DELETE FROM BD8Emp") + chave);
        // The staged links: their sequence and dismissal cause are read in the
        // file's order; the links are copied inside the database, a block of
        // them at a time, by one statement that skips the dismissed ones and
        // those already present (in the base, or earlier in the same file).
        m_leVinculos = prepara(m_db, QStringLiteral("SELECT NuSequencialRegistro, CoCausaDesligamento FROM Te8vinc") + chave
                                         + QStringLiteral(" ORDER BY NuSequencialRegistro"));
        // There are two forms of the copy, with and without the look-up against links already in
        // the base. vinculos chooses one per establishment.
        m_copiaVinc = prepara(m_db, sqlCopiaVinculos(true));
        m_copiaVincSemBase = prepara(m_db, sqlCopiaVinculos(false));
        // Only existence matters here, so LIMIT 1 stops at the first base link.
        m_temVinculos = prepara(m_db, QStringLiteral("SELECT 1 FROM BD8Vinc") + chave + QStringLiteral(" LIMIT 1"));
        m_insereImp = prepara(m_db, QStringLiteral("INSERT INTO TE8Imp (AnBase, CoCgcCeiEstabelecimento, "
                                                   "NuPrefixoEstabelecimento, CoCgcVinculado, InInscrEstabelecimento, "
                                                   "NuVinculosEstabelecimento, NuTotalDesligados, NuTotalDuplicados, "
                                                   "NuTotalImportados, CoImp, Seq) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));

        // Column positions of the establishment CNPJs whose fourteen-zero value
        // insereEstabelecimento stores as empty.
        for (const char *c : {"CoCNPJCentralizada", "CoCNPJAssociativa", "CoCNPJSindical", "CoCNPJAssistencial",
                              "CoCNPJConfederativa"})
            m_cnpjsEmp << indice(m_camposEmp, c);
        m_iEmpAno = indice(m_camposEmp, "AnBase");
        m_iEmpPrefixo = indice(m_camposEmp, "NuPrefixoEstabelecimento");
        m_iEmpNegativa = indice(m_camposEmp, "InKovaNegEstabelecimento");
        m_iEmpAvisoCnae = indice(m_camposEmp, "InAvisoCnae");
    }

    // Select list of the copy of one staged link: the target year and prefix
    // are parameters, a union CNPJ of fourteen zeros is stored empty, and a
    // previous year's link gets its monthly hours and days of absence as
    // "000" and no deficiency code.
    QString listaCopiaVinculo() const
    {
        // Union CNPJ columns of a link whose fourteen-zero value becomes an empty string in the
        // copy.
        static const QStringList cnpjs = {QStringLiteral("CoCNPJSindical"), QStringLiteral("CoCNPJPrimAssociativa"),
                                          QStringLiteral("CoCNPJSegAssociativa"), QStringLiteral("CoCNPJAssistencial"),
                                          QStringLiteral("CoCNPJConfederativa")};
        QStringList r;
        for (const QString &c : m_camposVinc) {
            const QString col = QStringLiteral("t.") + identificador(m_db, c);
            // AnBase must come before NuPrefixoEstabelecimento in m_camposVinc, because vinculos
            // binds the year to the first marker and the prefix to the second.
            if (c == QLatin1String("AnBase") || c == QLatin1String("NuPrefixoEstabelecimento"))
                r << QStringLiteral("?");
            else if (cnpjs.contains(c))
                r << QStringLiteral("CASE WHEN ") + col + QStringLiteral(" = '") + kCnpjZerado + QStringLiteral("' THEN '' ELSE ")
                         + col + QStringLiteral(" END");
            else if (m_imp.anoAnterior() && c.startsWith(QLatin1String("HoTrabalhadas")))
                r << QStringLiteral("'000'");
            else if (m_imp.anoAnterior() && c == QLatin1String("QtDiasAfas"))
                r << QStringLiteral("CASE WHEN trim(coalesce(") + col + QStringLiteral(", '')) = '' THEN '000' ELSE ") + col
                         + QStringLiteral(" END");
            else if (m_imp.anoAnterior() && c == QLatin1String("CoDeficienteFisico"))
                r << QStringLiteral("NULL");
            else
                r << col;
        }
        return r.join(QStringLiteral(", "));
    }

    // With `comparaBase`, links already in the base are skipped; without it only
    // the repeats within the file are (for an establishment that had no links).
    QString sqlCopiaVinculos(bool comparaBase) const
    {
        const QString mantido = QStringLiteral("(? = '1' OR %1.CoCausaDesligamento IN ('")
                                + kCausasMantidas.join(QStringLiteral("', '")) + QStringLiteral("'))");
        // A zero PIS does not identify a person, so in that case the name must match too. In the
        // earlier-in-file test, an earlier link blocks a later one only if it also passes the
        // cause filter, so a dismissed first occurrence does not hide a kept later one.
        const QString mesmaPessoa =
            QStringLiteral("%1.CoPisPasepEmpregado = t.CoPisPasepEmpregado AND %1.DaAdmissaoEmpregado = t.DaAdmissaoEmpregado "
                           "AND (t.CoPisPasepEmpregado <> '") + kPisZerado + QStringLiteral("' OR %1.NoEmpregado = t.NoEmpregado)");
        // Marker order is: year and prefix for the select list; the staged key (three markers);
        // the sequence range (two); the cause filter; the year and prefix of the base look-up,
        // only with comparaBase; and finally the cause filter of the earlier-in-file look-up.
        // vinculos binds in exactly this order.
        return QStringLiteral("INSERT INTO BD8Vinc (") + listaCampos(m_camposVinc, dialeto(m_db)) + QStringLiteral(") SELECT ")
               + listaCopiaVinculo() + QStringLiteral(
                   " FROM Te8vinc t WHERE t.AnBase = ? AND t.CoCgcCeiEstabelecimento = ? AND t.NuPrefixoEstabelecimento = ?"
                   " AND t.NuSequencialRegistro BETWEEN ? AND ? AND ") + mantido.arg(QLatin1Char('t'))
               + (comparaBase ? QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM BD8Vinc b WHERE b.AnBase = ? AND "
                                               "b.CoCgcCeiEstabelecimento = t.CoCgcCeiEstabelecimento AND "
                                               "b.NuPrefixoEstabelecimento = ? AND ")
                                    + mesmaPessoa.arg(QLatin1Char('b')) + QLatin1Char(')')
                              : QString())
               + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Te8vinc d WHERE d.AnBase = t.AnBase AND "
                                "d.CoCgcCeiEstabelecimento = t.CoCgcCeiEstabelecimento AND "
                                "d.NuPrefixoEstabelecimento = t.NuPrefixoEstabelecimento AND ")
               + mesmaPessoa.arg(QLatin1Char('d'))
               + QStringLiteral(" AND d.NuSequencialRegistro < t.NuSequencialRegistro AND ") + mantido.arg(QLatin1Char('d'))
               + QLatin1Char(')');
    }

    void importa(Progresso &progresso)
    {
        const int nLinhas = int(m_imp.m_resumo.size());
        // The total counts every staged link of the import year, including links of establishments
        // that were not chosen.
        const qint64 nVinculos = valorUnico(m_db, QStringLiteral("SELECT count(*) FROM Te8vinc WHERE AnBase = ?"),
                                            {anoImportacao()}).toLongLong();
        // The bar steps per link when links outnumber ten per establishment. Three establishments
        // with 50 staged links give 50 > 30, so vinculos advances the bar block by block; with 20
        // links it advances once per establishment.
        m_passoPorVinculo = nVinculos > 10 * qint64(nLinhas);
        m_progresso = &progresso;
        m_feitos = 0;
        progresso.inicio(QStringLiteral("Importando Declaração Kova"), m_passoPorVinculo ? nVinculos : nLinhas);
        for (ResumoImportacao &r : m_imp.m_resumo) {
            estabelecimento(r);
            if (!m_passoPorVinculo) progresso.passo(++m_feitos);
        }
        progresso.fim();
    }

private:
    QString anoImportacao() const { return QString::number(m_imp.m_anoImportacao); }
    QString anoAlvo() const { return QString::number(m_imp.m_anoAlvo); }

    void defineMensagem(ResumoImportacao &r, const QString &mensagem)
    {
        r.coImp = mensagem;
        // The last message set is the one kept in coImp, but every message passed here is
        // numbered, even if it is later overwritten.
        r.seq = m_imp.m_numeracao.numero(mensagem);
    }

    static QString primeiraFalha(const ResumoImportacao &r)
    {
        QString c = ClassificaInscricao(r.inscricao);
        // ClassificaInscricao codes 0050, 0051 and 0052 let the inscription through to the other
        // checks. Any other code is itself the failure.
        if (c != QLatin1String("0050") && c != QLatin1String("0051") && c != QLatin1String("0052")) return c;
        // The checks run in this order, and the first code other than "0000" is reported. An empty
        // result means all checks passed.
        for (const QString &codigo : {CriticaTipoInscricaoEstabelecimento(r.tipoInscricao),
                                      CriticaInscricaoTipoEstabelecimento(r.inscricao, r.tipoInscricao),
                                      CriticaPrefixo(r.prefixo)})
            if (codigo != QLatin1String("0000")) return codigo;
        return {};
    }

    void estabelecimento(ResumoImportacao &r)
    {
        const QString falha = primeiraFalha(r);
        if (!falha.isEmpty()) {
            defineMensagem(r, falha);
            r.desfecho = ResumoImportacao::Recusado;
            // A refused establishment still gets its summary row, committed on its own.
            Transacao t(m_db);
            gravaResumo(r);
            t.commit();
            return;
        }

        // Everything an establishment changes, its summary included, is committed together at the
        // end. An exception skips the commit.
        Transacao t(m_db);
        leLinhaPreparada(r);
        // A file negative declaration is one whose staged row has InKovaNegEstabelecimento equal
        // to "1".
        const bool negativaArquivo = m_linhaEmp.value(m_iEmpNegativa).toString() == QLatin1String("1");

        std::optional<bool> negativaBase;   // empty: the establishment is new
        m_leAtual.addBindValue(anoAlvo());
        m_leAtual.addBindValue(r.inscricao);
        m_leAtual.addBindValue(r.prefixo);
        executaPreparada(m_leAtual);
        // A base row under the same key with a different linked CEI belongs to another
        // establishment. The file's establishment then gets a free prefix and is handled as new,
        // with negativaBase cleared.
        if (m_leAtual.next()) {
            negativaBase = m_leAtual.value(0).toString() == QLatin1String("1");
            const bool mesmoVinculado =
                vinculadoNormalizado(m_leAtual.value(1).toString()) == vinculadoNormalizado(r.cgcVinculado);
            // The result is released so that m_leAtual can be rebound for the next establishment.
            m_leAtual.finish();
            if (!mesmoVinculado) {
                r.prefixo = prefixoLivre(r.inscricao);
                defineMensagem(r, kMsgNovoPrefixo);
                negativaBase.reset();
            }
        } else {
            m_leAtual.finish();
        }

        r.desfecho = ResumoImportacao::Importado;
        // Current year: a new establishment is inserted with all its links, and a negative file
        // over an existing establishment imports nothing. A positive file over a negative in the
        // base replaces the row and copies the links. Otherwise, links are only added to the
        // existing establishment.
        if (!m_imp.anoAnterior()) {
            if (!negativaBase) {
                insereEstabelecimento(r);
                vinculos(r, Criterio::Todos);
            } else if (negativaArquivo) {
                defineMensagem(r, kMsgNegativaExistente);
                r.desfecho = ResumoImportacao::NadaImportado;
            } else if (*negativaBase) {
                substituiEstabelecimento(r);
                defineMensagem(r, kMsgNegativaSubstituida);
                vinculos(r, Criterio::Todos);
            } else {
                vinculos(r, Criterio::Todos);
            }
        } else {
            // Previous year: only links whose workers stayed are copied. A new establishment, or
            // one negative in the base, is written only when at least one link remains, except a
            // new one declared negative in the file, which is inserted without links. Here the
            // links are copied before the establishment row, in the same transaction.
            if (!negativaBase) {
                if (negativaArquivo) {
                    insereEstabelecimento(r);
                } else if (vinculos(r, Criterio::Permanentes) > 0) {
                    insereEstabelecimento(r);
                }
            } else if (negativaArquivo) {
                defineMensagem(r, kMsgNegativaExistente);
                r.desfecho = ResumoImportacao::NadaImportado;
            } else if (*negativaBase) {
                if (vinculos(r, Criterio::PermanentesSubstituindo) > 0) substituiEstabelecimento(r);
            } else {
                vinculos(r, Criterio::Permanentes);
            }
        }
        // Only an Importado outcome recounts; the other outcomes left the base establishment
        // untouched.
        if (r.desfecho == ResumoImportacao::Importado) recontaVinculos(r);
        gravaResumo(r);
        t.commit();
    }

    // The stored counts follow the links the establishment has after the import
    // (links added to an existing one, workers who left not carried over).
    void recontaVinculos(const ResumoImportacao &r)
    {
        // The counts come from the base after the copy, inside the open transaction, and are
        // written with widths 6 and 5, as the staging does.
        const ContagemVinculos n = RepositorioEstabelecimento(m_db).conta({anoAlvo(), r.inscricao, r.prefixo});
        executa(m_db,
                QStringLiteral("UPDATE BD8Emp SET NuVinculosEstabelecimento = ?, NuEstrangeirosEstabelec = ? WHERE AnBase = ? "
                               "AND CoCgcCeiEstabelecimento = ? AND NuPrefixoEstabelecimento = ?"),
                {AjustaZeros(QString::number(n.vinculos), 6), AjustaZeros(QString::number(n.estrangeiros), 5), anoAlvo(),
                 r.inscricao, r.prefixo});
    }

    void leLinhaPreparada(const ResumoImportacao &r)
    {
        m_lePreparado.addBindValue(anoImportacao());
        m_lePreparado.addBindValue(r.inscricao);
        m_lePreparado.addBindValue(r.prefixoArquivo);
        executaPreparada(m_lePreparado);
        // The row was found when Seleciona ran. Its absence now throws, which abandons this
        // establishment before its commit.
        if (!m_lePreparado.next())
            throw ErroDataBase(QStringLiteral("Estabelecimento não encontrado na tabela de importação: ") + r.inscricao
                               + QLatin1Char('/') + r.prefixoArquivo);
        // m_linhaEmp holds the staged row in m_camposEmp order, for insereEstabelecimento.
        m_linhaEmp.resize(m_camposEmp.size());
        for (int i = 0; i < m_camposEmp.size(); ++i) m_linhaEmp[i] = m_lePreparado.value(i);
        m_lePreparado.finish();
    }

    QString prefixoLivre(const QString &inscricao)
    {
        m_prefixos.addBindValue(anoAlvo());
        m_prefixos.addBindValue(inscricao);
        executaPreparada(m_prefixos);
        QSet<QString> usados;
        while (m_prefixos.next()) usados.insert(m_prefixos.value(0).toString());
        m_prefixos.finish();
        QString p = kPrimeiroPrefixoNovo;
        // Starting at kPrimeiroPrefixoNovo, up to 1296 candidates are tried, one full turn of
        // ProximoPrefixo's two-character cycle, so each prefix is tried once before giving up.
        for (int i = 0; i < 36 * 36; ++i, p = ProximoPrefixo(p))
            if (!usados.contains(p)) return p;
        throw ErroDataBase(QStringLiteral("Não há prefixo livre para a inscrição ") + inscricao);
    }

    void insereEstabelecimento(const ResumoImportacao &r)
    {
        for (int i = 0; i < m_camposEmp.size(); ++i) {
            QVariant v = m_linhaEmp.at(i);
            // The staged row is copied with these changes: the target year, the chosen (possibly
            // new) prefix, a CNAE notice flag of 1 for a previous year's import and 0 otherwise,
            // and fourteen-zero CNPJs stored as empty.
            if (i == m_iEmpAno) v = anoAlvo();
            else if (i == m_iEmpPrefixo) v = r.prefixo;
            else if (i == m_iEmpAvisoCnae) v = m_imp.anoAnterior() ? 1 : 0;
            else if (m_cnpjsEmp.contains(i) && v.toString() == kCnpjZerado) v = QString(QLatin1String(""));
            m_insereEmp.bindValue(i, v);
        }
        executaPreparada(m_insereEmp);
    }

    void substituiEstabelecimento(const ResumoImportacao &r)
    {
        m_apagaEmp.addBindValue(anoAlvo());
        m_apagaEmp.addBindValue(r.inscricao);
        m_apagaEmp.addBindValue(r.prefixo);
        // The old row is deleted first, so the insert under the same key finds no row there. The
        // establishment's links stay and are compared by the copy.
        executaPreparada(m_apagaEmp);
        insereEstabelecimento(r);
    }

    enum class Criterio { Todos, Permanentes, PermanentesSubstituindo };

    // Writes the staged links of the establishment; returns how many were
    // kept (written or already present), dismissed workers excluded.
    int vinculos(ResumoImportacao &r, Criterio criterio)
    {
        // Every staged sequence is collected, dismissed ones included. The blocks are ranges in
        // the file's order, and the copy statement itself filters the causes.
        QStringList sequencias;
        int mantidos = 0;
        m_leVinculos.addBindValue(anoImportacao());
        m_leVinculos.addBindValue(r.inscricao);
        m_leVinculos.addBindValue(r.prefixoArquivo);
        executaPreparada(m_leVinculos);
        while (m_leVinculos.next()) {
            sequencias << m_leVinculos.value(0).toString();
            if (criterio != Criterio::Todos && !permaneceNoAno(m_leVinculos.value(1).toString())) {
                ++r.desligados;
                // Under PermanentesSubstituindo the message is overwritten for each link, so coImp
                // ends as the outcome of the last link read. For example, it is
                // kMsgNegativaSubstituida when the last worker stayed.
                if (criterio == Criterio::PermanentesSubstituindo) defineMensagem(r, kMsgDesligadoAnoAnterior);
            } else {
                ++mantidos;
                if (criterio == Criterio::PermanentesSubstituindo) defineMensagem(r, kMsgNegativaSubstituida);
            }
        }
        m_leVinculos.finish();

        // Links written by earlier blocks are earlier in the file: only links
        // present before this establishment was taken need the base compared.
        m_temVinculos.addBindValue(anoAlvo());
        m_temVinculos.addBindValue(r.inscricao);
        m_temVinculos.addBindValue(r.prefixo);
        executaPreparada(m_temVinculos);
        // This is decided before copying, so links written by this call's own blocks never switch
        // it on.
        const bool comparaBase = m_temVinculos.next();
        m_temVinculos.finish();
        QSqlQuery &copia = comparaBase ? m_copiaVinc : m_copiaVincSemBase;

        // The staged table has the stored table's definition, and its rows passed
        // the same constraints when the file was read: they are not evaluated
        // again. The year and prefix the copy puts in are those of the
        // establishment's own row, checked when it was stored in this transaction
        // or before.
        const RestricoesJaConferidas jaConferidas(m_db);
        int copiados = 0;
        for (qsizetype i = 0; i < sequencias.size(); i += kVinculosPorBloco) {
            // Block bounds are sequence values, not positions. With 25,000 links, the ranges run
            // from sequencias[0] to [9999], [10000] to [19999], and [20000] to [24999].
            const qsizetype fim = qMin(sequencias.size(), i + kVinculosPorBloco) - 1;
            const QString todos = criterio == Criterio::Todos ? QStringLiteral("1") : QStringLiteral("0");
            QStringList valores = {anoAlvo(), r.prefixo,                              // select list
                                   anoImportacao(), r.inscricao, r.prefixoArquivo,     // staged establishment
                                   sequencias.at(i), sequencias.at(fim), todos};       // block, causes
            if (comparaBase) valores << anoAlvo() << r.prefixo;                        // already in the base
            valores << todos;                                                          // earlier in the file
            for (int n = 0; n < valores.size(); ++n) copia.bindValue(n, valores.at(n));
            executaPreparada(copia);
            // Rows actually inserted. Kept links that were skipped as repeats make up the
            // difference.
            copiados += copia.numRowsAffected();
            if (m_passoPorVinculo) {
                m_feitos += fim - i + 1;
                m_progresso->passo(m_feitos);
            }
        }
        r.importados += copiados;
        // For example, 120 kept links with 100 copied record 20 duplicates. Dismissed links are
        // counted in desligados, not here.
        r.duplicados += mantidos - copiados;
        return mantidos;
    }

    void gravaResumo(const ResumoImportacao &r)
    {
        const QVariantList valores = {r.anBase,
                                      r.inscricao,
                                      r.prefixo,
                                      r.cgcVinculado,
                                      r.tipoInscricao,
                                      AjustaZeros(QString::number(r.declarados), 6),
                                      QString::number(r.desligados),
                                      QString::number(r.duplicados),
                                      QString::number(r.importados),
                                      r.coImp,
                                      r.seq > 0 ? QString::number(r.seq) : QString(QLatin1String(""))};
        // Positions follow the INSERT's column list. seq is stored empty when no message was set.
        for (int i = 0; i < valores.size(); ++i) m_insereImp.bindValue(i, valores.at(i));
        executaPreparada(m_insereImp);
    }

    TImportacao &m_imp;
    QSqlDatabase m_db;
    QStringList m_camposEmp, m_camposVinc;
    QSqlQuery m_lePreparado, m_leAtual, m_prefixos, m_insereEmp, m_apagaEmp, m_leVinculos, m_copiaVinc, m_copiaVincSemBase, m_temVinculos,
        m_insereImp;
    QList<int> m_cnpjsEmp;
    int m_iEmpAno, m_iEmpPrefixo, m_iEmpNegativa, m_iEmpAvisoCnae;
    QVariantList m_linhaEmp;
    Progresso *m_progresso = nullptr;
    bool m_passoPorVinculo = false;
    // Steps done across establishments, counted by link or by establishment as m_passoPorVinculo
    // chose.
    qint64 m_feitos = 0;
};

// --- TImportacao ------------------------------------------------------------

TImportacao::TImportacao(QSqlDatabase db, int anoImportacao, int anoAlvo)
    : m_db(db), m_anoImportacao(anoImportacao), m_anoAlvo(anoAlvo)
{
}

QList<EstabelecimentoEscolhido> TImportacao::Seleciona(const QList<EstabelecimentoEscolhido> &escolhidos)
{
    // Earlier summaries are cleared, so a repeated Seleciona replaces the list instead of adding
    // to it.
    CriaTabelaTrabalho(m_db, QStringLiteral("TE8Imp"));
    m_resumo.clear();
    QList<EstabelecimentoEscolhido> ausentes;
    QSqlQuery q = prepara(m_db, QStringLiteral("SELECT InInscrEstabelecimento, CoCgcVinculado, NuVinculosEstabelecimento, "
                                               "NoRazaoEstabelecimento FROM Te8emp WHERE AnBase = ? AND "
                                               "CoCgcCeiEstabelecimento = ? AND NuPrefixoEstabelecimento = ?"));
    for (const EstabelecimentoEscolhido &e : escolhidos) {
        q.addBindValue(QString::number(m_anoImportacao));
        q.addBindValue(e.inscricao);
        q.addBindValue(e.prefixo);
        executaPreparada(q);
        // A chosen key with no staged row is returned to the caller and gets no summary.
        if (!q.next()) {
            ausentes << e;
            continue;
        }
        ResumoImportacao r;
        r.anBase = QString::number(m_anoAlvo);
        r.inscricao = e.inscricao;
        // Both prefixes start as the file's prefix. Execucao may change prefixo to a free one, but
        // it keeps reading staged rows by prefixoArquivo.
        r.prefixo = r.prefixoArquivo = e.prefixo;
        r.tipoInscricao = q.value(0).toString();
        r.cgcVinculado = q.value(1).toString();
        // A count that is not numeric converts to 0.
        r.declarados = q.value(2).toString().toInt();
        r.nome = q.value(3).toString();
        q.finish();
        m_resumo << r;
    }
    return ausentes;
}

bool TImportacao::Importa(Progresso &progresso)
{
    // An establishment open on another desk is not changed under it: the
    // import holds every establishment it may change while it runs, or does
    // nothing. (One that gets a new prefix is new: nobody can hold it.)
    QList<ChaveEstabelecimento> chaves;
    for (const ResumoImportacao &r : std::as_const(m_resumo))
        chaves << ChaveEstabelecimento{QString::number(m_anoAlvo), r.inscricao, r.prefixo};
    const TravaOperacao trava(m_db, chaves);
    // Without every lock nothing is read or written, and false tells the caller that the import
    // did not run.
    if (!trava.concedida()) return false;
    Execucao execucao(*this);
    execucao.importa(progresso);
    // The result is published only after the whole run; an exception from importa skips it.
    PublicaResultado(m_db, Resultado::Importacao);
    return true;
}

}  // namespace kova
