/*
 * Checks a declaration for consistency and stores each finding as a row of Te8ErrWa. It reads the
 * responsible person, the establishments and the links from either the declaration tables or the
 * work tables. executa sums the work for progress, checks the header, then lets
 * percorreEstabelecimentos walk establishments and links in one merged pass; both are sorted by
 * the same key, and each worker's links are grouped so that the cross-link checks see them
 * together. RegistraOcorrencia creates the findings table and opens its transaction on the first
 * finding, and executa commits it and publishes the result. Free functions select establishments
 * by key and read the findings back.
 */
#include "output/ugConsistenciaInterno.h"

#include "data/ResultadosEstacao.h"
#include "data/BancoDados.h"
#include "data/CursorLeitura.h"
#include "rules/TabelasReferencia.h"
#include "data/InsercaoPreparada.h"
#include "data/TabelasTrabalho.h"
#include "data/Auxiliares.h"
#include "data/ErroBanco.h"
#include "data/Mensagens.h"
#include "platform/Progresso.h"
#include "rules/RegrasComuns.h"

#include <QSqlRecord>
#include <atomic>

namespace kova {

namespace {

// Set by InterrompeConsistencia. avanca reads it between units and clears it when the interruption
// is not confirmed.
std::atomic<bool> g_pedidoParada{false};

// The column names follow the row macros' order, so the SELECT list built by selecao and the index
// counting in leLinha agree by position.
const char *const kCamposResp[] = {
#define KOVA_NOME(n) #n,
    KOVA_CAMPOS_RESP(KOVA_NOME)
};
const char *const kCamposEmp[] = {KOVA_CAMPOS_EMP(KOVA_NOME)};
const char *const kCamposVinc[] = {KOVA_CAMPOS_VINC(KOVA_NOME)};
#undef KOVA_NOME

// Builds "SELECT a, b, ... FROM tabela" from a name array; the columns keep the array's order.
template <size_t N>
QString selecao(const char *const (&campos)[N], const QString &tabela)
{
    QString sql = QStringLiteral("SELECT ");
    for (size_t i = 0; i < N; ++i) {
        if (i) sql += QStringLiteral(", ");
        sql += QLatin1String(campos[i]);
    }
    return sql + QStringLiteral(" FROM ") + tabela;
}

const QString kOrdemEmp = QStringLiteral(" ORDER BY AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento");
const QString kOrdemVinc = QStringLiteral(
    " ORDER BY AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, CoPisPasepEmpregado, "
    "DaAdmissaoEmpregado, NoEmpregado, NuSequencialRegistro");

// The key of an establishment in the byte order in which the database sorts text.
struct ChaveOrdenada {
    // The fields are kept as UTF-8 bytes so that comparisons follow the database's byte-wise text
    // order and the merge of the two sorted cursors agrees with ORDER BY.
    QByteArray ano, inscricao, prefixo;
    bool operator==(const ChaveOrdenada &o) const
    {
        return ano == o.ano && inscricao == o.inscricao && prefixo == o.prefixo;
    }
    // Compares year, then inscription, then prefix, which is the column order of kOrdemEmp and the
    // start of kOrdemVinc.
    bool operator<(const ChaveOrdenada &o) const
    {
        if (ano != o.ano) return ano < o.ano;
        if (inscricao != o.inscricao) return inscricao < o.inscricao;
        return prefixo < o.prefixo;
    }
};
template <typename Linha>
ChaveOrdenada chaveDe(const Linha &l)
{
    return {l.AnBase.toUtf8(), l.CoCgcCeiEstabelecimento.toUtf8(), l.NuPrefixoEstabelecimento.toUtf8()};
}

// A NULL column reads as a null QString, not as the variant's conversion.
QString texto(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// Only ASCII digits count, and empty is not a number, so a blank or malformed count contributes
// zero.
bool ehNumero(const QString &s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Keeps only the digits and makes them exactly 14. For example, "12.345.678/0001-90" gives
// 12345678000190, "123" gives 00000000000123, and more than 14 digits keep the last 14.
QString normalizaInscricao(const QString &s)
{
    QString d;
    for (QChar c : s)
        if (c.isDigit()) d += c;
    return d.size() >= 14 ? d.right(14) : QString(14 - d.size(), QLatin1Char('0')) + d;
}

}  // namespace

// --- Rows ---------------------------------------------------------------------

QString sqlSelecionaResponsavel(const QString &tabela) { return selecao(kCamposResp, tabela); }
QString sqlSelecionaEstabelecimentos(const QString &tabela) { return selecao(kCamposEmp, tabela); }
QString sqlSelecionaVinculos(const QString &tabela) { return selecao(kCamposVinc, tabela); }

// Reads columns by increasing index in macro order, so the cursor's query must come from
// sqlSelecionaResponsavel.
void leLinha(const CursorLeitura &q, LinhaResponsavel &r)
{
    int i = 0;
#define KOVA_LE(n) q.texto(i++, r.n);
    KOVA_CAMPOS_RESP(KOVA_LE)
#undef KOVA_LE
}

void leLinha(const CursorLeitura &q, LinhaEstabelecimento &e)
{
    int i = 0;
#define KOVA_LE(n) q.texto(i++, e.n);
    KOVA_CAMPOS_EMP(KOVA_LE)
#undef KOVA_LE
}

void leLinha(const CursorLeitura &q, LinhaVinculo &v)
{
    int i = 0;
#define KOVA_LE(n) q.texto(i++, v.n);
    KOVA_CAMPOS_VINC(KOVA_LE)
#undef KOVA_LE
}

const QString &LinhaVinculo::valorMes(int m) const
{
    static constexpr QString LinhaVinculo::*kValores[] = {
        &LinhaVinculo::VaJaneiroEmpregado, &LinhaVinculo::VaFevereiroEmpregado, &LinhaVinculo::VaMarcoEmpregado,
        &LinhaVinculo::VaAbrilEmpregado,   &LinhaVinculo::VaMaioEmpregado,      &LinhaVinculo::VaJunhoEmpregado,
        &LinhaVinculo::VaJulhoEmpregado,   &LinhaVinculo::VaAgostoEmpregado,    &LinhaVinculo::VaSetembroEmpregado,
        &LinhaVinculo::VaOutubroEmpregado, &LinhaVinculo::VaNovembroEmpregado,  &LinhaVinculo::VaDezembroEmpregado};
    // m runs from 1 (January) to 12.
    return this->*kValores[m - 1];
}

const QString &LinhaVinculo::horasMes(int m) const
{
    static constexpr QString LinhaVinculo::*kHoras[] = {
        &LinhaVinculo::HoTrabalhadasJaneiro, &LinhaVinculo::HoTrabalhadasFevereiro,
        &LinhaVinculo::HoTrabalhadasMarco,   &LinhaVinculo::HoTrabalhadasAbril,
        &LinhaVinculo::HoTrabalhadasMaio,    &LinhaVinculo::HoTrabalhadasJunho,
        &LinhaVinculo::HoTrabalhadasJulho,   &LinhaVinculo::HoTrabalhadasAgosto,
        &LinhaVinculo::HoTrabalhadasSetembro, &LinhaVinculo::HoTrabalhadasOutubro,
        &LinhaVinculo::HoTrabalhadasNovembro, &LinhaVinculo::HoTrabalhadasDezembro};
    return this->*kHoras[m - 1];
}

// Returns the following year for an establishment marked closed ("1") whose closing date,
// ddmmaaaa, carries a year other than the base year. With base year Y, a closing date of 15032008
// in any year but Y gives Y + 1.
int AnoReferencia(const LinhaEstabelecimento &e)
{
    if (e.InEncerramentoAtividade == QLatin1String("1")
        && e.DaEncerramentoAtividade.mid(4, 4) != QString::number(AnoBaseAtual))
        return AnoBaseAtual + 1;
    return AnoBaseAtual;
}

QString TipoInscricaoMostrado(const QString &tipo)
{
    if (tipo == QLatin1String("1")) return QStringLiteral("1 (CGC)");
    if (tipo == QLatin1String("3")) return QStringLiteral("3 (CEI)");
    return tipo;
}

QString TipoInscricaoResponsavelMostrado(const QString &tipo)
{
    if (tipo == QLatin1String("1")) return QStringLiteral("1 (CNPJ)");
    if (tipo == QLatin1String("3")) return QStringLiteral("3 (CEI)");
    if (tipo == QLatin1String("4")) return QStringLiteral("4 (CPF)");
    return tipo;
}

// --- The run --------------------------------------------------------------------

TConsistencia::TConsistencia(QSqlDatabase db, const OpcoesConsistencia &opcoes, Progresso &progresso)
    : m_db(db), m_opcoes(opcoes), m_progresso(progresso)
{
    if (opcoes.tabelasTrabalho) {
        m_tabResp = QStringLiteral("Te8resp");
        m_tabEmp = QStringLiteral("Te8emp");
        m_tabVinc = QStringLiteral("Te8vinc");
    } else {
        m_tabResp = QStringLiteral("BD8Resp");
        m_tabEmp = QStringLiteral("BD8Emp");
        m_tabVinc = QStringLiteral("BD8Vinc");
    }
}

TConsistencia::~TConsistencia() = default;

void TConsistencia::RegistraOcorrencia(const char *errwar, const QString &tipoRegistro, const QString &retorno,
                                       const QString &lbl, const QString &conteudo)
{
    // Runs only on the first finding, so a run without findings leaves no Te8ErrWa, because
    // executa dropped it. The prepared insert then serves every later finding inside one
    // transaction.
    if (!m_insere) {
        CriaTabelaTrabalho(m_db, QStringLiteral("Te8ErrWa"));
        m_transacao = std::make_unique<Transacao>(m_db, Transacao::Trabalho);
        m_insere = std::make_unique<InsercaoPreparada>(
            m_db, QStringLiteral("INSERT INTO Te8ErrWa (errwar, inscricao, tipoinscricao, prefixo, tiporegistro, retorno, "
                                 "razaosocial, copispasep, noempregado, DaAdmissao, usoempresa, lbl, Conteudo, Sequencial) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    }
    // Any code other than "err" sets the warning flag, while the stored text keeps an unknown code
    // as given.
    const bool erro = qstrcmp(errwar, "err") == 0;
    (erro ? m_erros : m_avisos) = true;
    ++m_contador;

    // Establishment columns are filled only for record types 1 and 2 while an establishment is
    // current. Link columns are filled only for type 2 with a current link.
    const bool comEstab = (tipoRegistro == QLatin1String("1") || tipoRegistro == QLatin1String("2")) && m_estab;
    const bool comVinc = tipoRegistro == QLatin1String("2") && m_vinc;
    Ocorrencia &o = m_ocorrencia;
    static const QString kErr = QStringLiteral("err"), kWar = QStringLiteral("war");
    o.errwar = erro ? kErr : qstrcmp(errwar, "war") == 0 ? kWar : QString::fromLatin1(errwar);
    o.inscricao = comEstab ? m_estab->CoCgcCeiEstabelecimento.left(14) : QString();
    o.tipoinscricao = comEstab ? m_estab->InInscrEstabelecimento.left(1) : QString();
    o.prefixo = comEstab ? m_estab->NuPrefixoEstabelecimento.left(2) : QString();
    o.tiporegistro = tipoRegistro.left(1);
    o.retorno = retorno.left(4);
    o.razaosocial = comEstab ? m_estab->NoRazaoEstabelecimento.left(52) : QString();
    o.copispasep = comVinc ? m_vinc->CoPisPasepEmpregado.left(11) : QString();
    o.noempregado = comVinc ? m_vinc->NoEmpregado.left(52) : QString();
    o.DaAdmissao = comVinc ? m_vinc->DaAdmissaoEmpregado.left(8) : QString();
    o.usoempresa = comVinc ? m_vinc->TxUsoEmpregado.left(12) : QString();
    o.lbl = lbl.left(4);
    o.Conteudo = conteudo.left(52);
    // The last six digits of the count, zero-padded.
    o.Sequencial = QString(6, Qt::Uninitialized);
    // For example, a count of 1234567 gives "234567".
    for (qint64 k = 5, n = m_contador; k >= 0; --k, n /= 10) o.Sequencial[k] = QChar(u'0' + char16_t(n % 10));
    int i = 0;
    // Binds in campos() order, which must match the INSERT's column list. Null strings are bound
    // as empty, so no column receives NULL.
    for (const QString *c : o.campos()) m_insere->texto(i++, c->isNull() ? QStringLiteral("") : *c);
    m_insere->executa();
    // The callback gets the member m_ocorrencia, whose contents are overwritten by the next
    // finding.
    if (m_opcoes.aoRegistrar) m_opcoes.aoRegistrar(o);
}

void TConsistencia::registra(const char *errwar, const QString &retorno, const char *lbl, const QString &conteudo)
{
    RegistraOcorrencia(errwar, m_tipoRegistro, retorno, QString::fromLatin1(lbl), conteudo);
}

// Returns whether Passou accepts codigo. On failure it records one finding under the current
// record type.
bool TConsistencia::confere(const QString &codigo, const char *lbl, const QString &conteudo, const char *errwar)
{
    if (Passou(codigo)) return true;
    registra(errwar, codigo, lbl, conteudo);
    return false;
}

// Records one finding per listed field, all under the same return code.
bool TConsistencia::confere(const QString &codigo, std::initializer_list<Campo> campos, const char *errwar)
{
    if (Passou(codigo)) return true;
    for (const Campo &c : campos) registra(errwar, codigo, c.lbl, c.conteudo);
    return false;
}

// TBUF is read once per run into a map keyed by trimmed, upper-cased abbreviation. An unknown
// abbreviation yields an empty code.
QString TConsistencia::coUf(const QString &sgUf)
{
    if (!m_ufsLidas) {
        QSqlQuery q = kova::executa(m_db, QStringLiteral("SELECT CoUf, SgUf FROM TBUF"));
        while (q.next()) m_coUfPorSigla.insert(texto(q.value(1)).trimmed().toUpper(), texto(q.value(0)));
        m_ufsLidas = true;
    }
    return m_coUfPorSigla.value(sgUf.trimmed().toUpper());
}

// Counts one unit, an establishment or a link, and reports progress only when the whole percent
// grows; unit 37 of 200 gives 18. Returns false to end the walk.
bool TConsistencia::avanca()
{
    ++m_unidades;
    if (m_total > 0) {
        const int p = int(qMin<qint64>(100, m_unidades * 100 / m_total));
        if (p > m_percentual) {
            m_percentual = p;
            m_progresso.passo(p);
        }
    }
    // A stop request asks for confirmation. If it is declined, the request is cleared and the run
    // goes on.
    if (g_pedidoParada.load()) {
        if (ConfirmaInterrupcao()) {
            m_interrompida = true;
            return false;
        }
        g_pedidoParada = false;
    }
    if (m_progresso.interromper()) {
        m_interrompida = true;
        return false;
    }
    return true;
}

int TConsistencia::executa()
{
    // Earlier findings are dropped first so that the table holds only this run's.
    g_pedidoParada = false;
    ApagaTabela(m_db, QStringLiteral("Te8ErrWa"));
    TabelasReferencia::atual().carregaTudo();

    const QString filtroAno = m_opcoes.anoBase ? QStringLiteral(" WHERE AnBase = ?") : QString();
    const QVariant ano = m_opcoes.anoBase ? QVariant(QString::number(*m_opcoes.anoBase)) : QVariant();
    // Selection flags are indexed by position in the kOrdemEmp order of the chosen year. With no
    // selection every establishment is chosen, and positions past its end are not chosen.
    auto escolhido = [this](int posicao) {
        return !m_opcoes.selecao || (posicao < m_opcoes.selecao->size() && m_opcoes.selecao->at(posicao));
    };

    // Progress total: every chosen establishment and its stored number of links.
    {
        QSqlQuery q(m_db);
        leituraSequencial(q);
        q.prepare(QStringLiteral("SELECT NuVinculosEstabelecimento FROM ") + m_tabEmp + filtroAno + kOrdemEmp);
        if (m_opcoes.anoBase) q.addBindValue(ano);
        if (!q.exec()) throw ErroBanco::de(q.lastError(), m_tabEmp);
        // Uses the walk's filter and order, so these positions match escolhido there. Each chosen
        // establishment counts one unit plus its stored link count, so "12" adds 13.
        for (int posicao = 0; q.next(); ++posicao) {
            if (!escolhido(posicao)) continue;
            const QString n = texto(q.value(0)).trimmed();
            m_total += 1 + (ehNumero(n) ? n.toLongLong() : 0);
        }
    }
    m_progresso.inicio(QStringLiteral("Consistência"), 100);

    if (m_opcoes.criticaResponsavel) {
        CursorLeitura q(m_db, sqlSelecionaResponsavel(m_tabResp) + QStringLiteral(" ORDER BY rowid LIMIT 1"));
        q.executa();
        // No responsible person at all is checked as one with every field blank:
        // a header of spaces must not pass.
        LinhaResponsavel r;
        // Only the first row by rowid is checked.
        if (q.proxima()) leLinha(q, r);
        bool datas = true;
        // When a file is being written, the header is checked with the values it will carry: the
        // rectification flag and the dates from DatasDoCabecalho. Dates are checked only when a
        // generation date was given.
        if (const std::optional<DatasGravacao> &g = m_opcoes.gravacao) {
            r.InRetificacao = g->retificacao ? QStringLiteral("1") : QStringLiteral("0");
            const DatasCabecalho d = DatasDoCabecalho(*g, r.DaRetificacao, r.DaGeracao);
            r.DaRetificacao = d.retificacao;
            r.DaGeracao = d.geracao;
            datas = !g->dataGeracao.trimmed().isEmpty();
        }
        m_tipoRegistro = QStringLiteral("0");
        criticaResponsavel(r, datas);
    }

    percorreEstabelecimentos(filtroAno, ano, escolhido);

    m_insere.reset();
    if (m_transacao) m_transacao->commit();
    m_transacao.reset();
    // The findings (an interrupted run's too) outlive the run for the reports of other processes.
    PublicaResultado(m_db, Resultado::Ocorrencias);
    m_progresso.passo(100);
    m_progresso.fim();

    // An interruption outranks the error and warning flags, which otherwise combine as bits.
    if (m_interrompida) return ConsistenciaInterrompida;
    return (m_erros ? ConsistenciaErros : 0) | (m_avisos ? ConsistenciaAvisos : 0);
}

void TConsistencia::percorreEstabelecimentos(const QString &filtroAno, const QVariant &ano,
                                             const std::function<bool(int)> &escolhido)
{
    // One pass over the establishments and one over the links, both in key
    // order; the links of each worker (same PIS) are grouped in memory for the
    // checks that compare links with each other.
    CursorLeitura qe(m_db, sqlSelecionaEstabelecimentos(m_tabEmp) + filtroAno + kOrdemEmp);
    if (m_opcoes.anoBase) qe.executa({ano.toString()});
    else qe.executa();
    CursorLeitura qv(m_db, sqlSelecionaVinculos(m_tabVinc) + filtroAno + kOrdemVinc);
    if (m_opcoes.anoBase) qv.executa({ano.toString()});
    else qv.executa();

    // A link is read whole only when its establishment is checked: the links
    // of establishments left out of the selection pass by their key alone.
    // The links of one worker are read into slots kept from row to row, so that
    // each row reuses the strings of the row read there before.
    std::vector<LinhaVinculo> vagas(2);
    auto leEm = [&](size_t i) -> const LinhaVinculo & {
        if (vagas.size() <= i) vagas.resize(i + 1);
        leLinha(qv, vagas[i]);
        return vagas[i];
    };
    ChaveOrdenada chaveAtual;
    bool temVinculo = false;
    bool pendente = false;   // the cursor's row is already read into vagas[0]
    // Advances the link cursor and keeps the key of the new row from its first three columns as
    // UTF-8 bytes, the same form chaveDe gives.
    auto proximo = [&] {
        temVinculo = qv.proxima();
        pendente = false;
        if (temVinculo)
            chaveAtual = {qv.utf8(0).toByteArray(), qv.utf8(1).toByteArray(), qv.utf8(2).toByteArray()};
    };
    proximo();

    LinhaEstabelecimento e;
    for (int posicao = 0; qe.proxima(); ++posicao) {
        if (!escolhido(posicao)) continue;
        leLinha(qe, e);
        // Links whose key sorts before this establishment, including those of unselected
        // establishments, are passed by key without reading the row.
        const ChaveOrdenada chave = chaveDe(e);
        while (temVinculo && chaveAtual < chave) proximo();   // links without their establishment

        m_estab = &e;
        m_vinc = nullptr;
        // m_y and m_anoY carry the reference year to the checks of this establishment and its
        // links.
        m_y = AnoReferencia(e);
        m_anoY = QString::number(m_y);
        m_tipoRegistro = QStringLiteral("1");
        criticaEstabelecimento(e);
        if (!avanca()) return;

        qint64 vinculos = 0;
        // Groups consecutive links that share vagas[0]'s PIS. For rows with PIS A, A, B, the group
        // holds two links, B is read into vagas[2] and swapped into slot 0 with pendente set, so
        // it starts the next group without being read again.
        while (temVinculo && chaveAtual == chave) {
            if (!pendente) leEm(0);
            size_t n = 1;
            proximo();
            while (temVinculo && chaveAtual == chave) {
                const LinhaVinculo &seguinte = leEm(n);   // may grow the slots
                if (seguinte.CoPisPasepEmpregado != vagas[0].CoPisPasepEmpregado) {
                    pendente = true;   // the first link of the next worker
                    break;
                }
                ++n;
                proximo();
            }
            // The group views the slots directly; no row is read while its checks run.
            const GrupoVinculos grupo(vagas.data(), n);
            for (const LinhaVinculo &v : grupo) {
                m_vinc = &v;
                m_tipoRegistro = QStringLiteral("2");
                criticaVinculo(v, grupo);
                ++vinculos;
                if (!avanca()) return;
            }
            m_vinc = nullptr;
            if (pendente) std::swap(vagas[0], vagas[n]);
        }
        m_vinc = nullptr;
        m_tipoRegistro = QStringLiteral("1");

        // An establishment with no link that declares InKovaNegEstabelecimento "0" fails 1673.
        if (vinculos == 0 && e.InKovaNegEstabelecimento == QLatin1String("0"))
            confere(QStringLiteral("1673"), {{"1661", QStringLiteral("0")}, {"1622", e.InKovaNegEstabelecimento}});
        const QString est = e.NuEstrangeirosEstabelec.trimmed();
        const qint64 estrangeiros = ehNumero(est) ? est.toLongLong() : 0;
        // Warns with 1670 when there are more than four links and the foreign count exceeds a
        // third of them by integer division: 10 links give 3, so 4 foreigners warn.
        if (vinculos > 4 && estrangeiros > 0 && vinculos / 3 < estrangeiros)
            confere(QStringLiteral("1670"),
                    {{"1661", QString::number(vinculos)}, {"1659", QString::number(estrangeiros)}}, "war");
    }
    m_estab = nullptr;
}

void TConsistencia::criticaDuplicado(const LinhaVinculo &v, GrupoVinculos grupo)
{
    // Same establishment (the group), PIS, admission date and, for a PIS of
    // zeros, the same worker's name.
    const bool porNome = SomenteZeros(v.CoPisPasepEmpregado);
    int iguais = 0;
    for (const LinhaVinculo &o : grupo)
        if (o.DaAdmissaoEmpregado == v.DaAdmissaoEmpregado && (!porNome || o.NoEmpregado == v.NoEmpregado)) ++iguais;
    // A link matches itself, so iguais > 1 means another link shares its date. Each of those links
    // records its own finding.
    if (iguais > 1)
        confere(QStringLiteral("1671"), {{"1662", v.NuSequencialRegistro},
                                         {"1624", v.CoPisPasepEmpregado},
                                         {"1625", v.NoEmpregado},
                                         {"1632", v.DaAdmissaoEmpregado}});
}

void TConsistencia::criticaNascimentos(const LinhaVinculo &v, GrupoVinculos grupo)
{
    const bool porNome = SomenteZeros(v.CoPisPasepEmpregado);
    // Records one finding for every other link of the same worker with a different birth date, so
    // each of two such links reports the other.
    for (const LinhaVinculo &o : grupo) {
        if (porNome && o.NoEmpregado != v.NoEmpregado) continue;
        if (o.DaNascimentoEmpregado == v.DaNascimentoEmpregado) continue;
        confere(QStringLiteral("1672"), {{"1662", v.NuSequencialRegistro},
                                         {"1624", v.CoPisPasepEmpregado},
                                         {"1625", v.NoEmpregado},
                                         {"1632", v.DaAdmissaoEmpregado},
                                         {"1626", v.DaNascimentoEmpregado}});
    }
}

// --- Public interface -------------------------------------------------------------

int ConsisteDeclaracao(QSqlDatabase db, const OpcoesConsistencia &opcoes, Progresso &progresso)
{
    TConsistencia run(db, opcoes, progresso);
    return run.executa();
}

void InterrompeConsistencia() { g_pedidoParada = true; }

// Returns one flag per establishment of anoBase in kOrdemEmp order, the positions escolhido
// expects. Inscriptions are normalised to 14 digits and compared with the stored text as is, and
// prefixes are compared trimmed and upper-cased. A key may mark several rows, and keys matching
// none go to naoEncontrados.
QList<bool> SelecaoEstabelecimentos(QSqlDatabase db, bool tabelasTrabalho, int anoBase,
                                    const QList<EstabelecimentoEscolhido> &chaves,
                                    QList<EstabelecimentoEscolhido> *naoEncontrados)
{
    const QString tabela = tabelasTrabalho ? QStringLiteral("Te8emp") : QStringLiteral("BD8Emp");
    QSqlQuery q = kova::executa(db,
                                QStringLiteral("SELECT CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento FROM ") + tabela
                                    + QStringLiteral(" WHERE AnBase = ?") + kOrdemEmp,
                                {QString::number(anoBase)});
    QList<bool> achados(chaves.size(), false);
    QList<bool> selecao;
    while (q.next()) {
        const QString inscricao = texto(q.value(0)), prefixo = texto(q.value(1));
        bool marcado = false;
        for (int i = 0; i < chaves.size(); ++i) {
            if (normalizaInscricao(chaves[i].inscricao) == inscricao
                && chaves[i].prefixo.trimmed().toUpper() == prefixo.trimmed().toUpper()) {
                marcado = true;
                achados[i] = true;
            }
        }
        selecao.append(marcado);
    }
    if (naoEncontrados)
        for (int i = 0; i < chaves.size(); ++i)
            if (!achados[i]) naoEncontrados->append(chaves[i]);
    return selecao;
}

// Reads the findings in insertion order, or with errors first, since "errwar <> 'err'" sorts false
// before true. No table means no findings, and one object is refilled for each row.
void PercorreOcorrencias(QSqlDatabase db, const std::function<void(const Ocorrencia &)> &cada, bool errosPrimeiro)
{
    if (!existeTabela(db, QStringLiteral("Te8ErrWa"))) return;
    CursorLeitura q(db, QStringLiteral("SELECT errwar, inscricao, tipoinscricao, prefixo, tiporegistro, retorno, "
                                       "razaosocial, copispasep, noempregado, DaAdmissao, usoempresa, lbl, Conteudo, "
                                       "Sequencial FROM Te8ErrWa ORDER BY ")
                            + (errosPrimeiro ? QStringLiteral("errwar <> 'err', rowid") : QStringLiteral("rowid")));
    q.executa();
    Ocorrencia o;
    while (q.proxima()) {
        int i = 0;
        for (QString *c : o.campos()) *c = q.texto(i++);
        cada(o);
    }
}

QList<Ocorrencia> LeOcorrencias(QSqlDatabase db)
{
    QList<Ocorrencia> lista;
    PercorreOcorrencias(db, [&](const Ocorrencia &o) { lista.append(o); });
    return lista;
}

}  // namespace kova
