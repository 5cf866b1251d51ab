/*
 * Stages the records of a Kova file into three work tables: each header record becomes a Te8resp
 * row, each establishment record a Te8emp row, and each link record a Te8vinc row. Field texts are
 * cut from the record bytes by the descriptor sets passed to the constructor. The constructor
 * prepares one insert per table, plus a count update, a survey update and a key look-up. The
 * Insere and Grava methods bind values by position and run them through executa, which opens a
 * transaction on demand and commits it every 5000 statements. A caller ends a run with Confirma,
 * which commits the last partial batch, or with Descarta, which drops it.
 */
#include "ugAnaliseEstruturaCarga.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/ErroBanco.h"
#include "data/TabelasTrabalho.h"
#include "output/ugCodificacao.h"

#include <QSqlError>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace kova {

namespace {

// Statements per transaction in executa. With 12,000 rows, commits happen at the 5,000th and the
// 10,000th, and 2,000 stay pending until Confirma is called.
constexpr int kLinhasPorLote = 5000;

QString semBrancos(const QString &s)
{
    // Only the space character is stripped, not other whitespace as QString::trimmed would strip.
    // "  AB " gives "AB", while a leading tab is kept.
    qsizetype i = 0, f = s.size();
    while (i < f && s.at(i) == QLatin1Char(' ')) ++i;
    while (f > i && s.at(f - 1) == QLatin1Char(' ')) --f;
    return s.mid(i, f - i);
}

QString zeros(int n) { return PreencheZeros(n); }

// The columns of an insert: fixed leading ones, then every descriptor that
// carries a table field, in descriptor order.
struct Colunas {
    // Column names of the insert, fixed ones first.
    QStringList nomes;
    std::vector<int> descritor;   // descriptor index per column after the fixed ones
};

Colunas colunas(const TConjuntoArquivo &c, const QStringList &fixas)
{
    // The fixed names come first so that the callers' first bindings land in them: positions 0 to
    // 3 for Te8emp and Te8vinc.
    Colunas r{fixas, {}};
    for (int i = 0; i < c.Quantidade(); ++i) {
        const QString &campo = c[i].Campo;
        // A descriptor without a table field has no column. A descriptor whose field is already a
        // fixed column (in any case) is skipped, so that column is not listed twice.
        if (campo.isEmpty() || fixas.contains(campo, Qt::CaseInsensitive)) continue;
        r.nomes << campo;
        r.descritor.push_back(i);
    }
    return r;
}

QSqlQuery prepara(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    leituraSequencial(q);
    // A statement that fails to prepare throws ErroBanco with its SQL text, so the constructor
    // fails right away.
    if (!q.prepare(sql)) throw ErroBanco::de(q.lastError(), sql);
    return q;
}

std::unique_ptr<InsercaoPreparada> preparaInsercao(QSqlDatabase db, const QString &tabela, const QStringList &nomes)
{
    QStringList marcas;
    // There is one positional marker per column name, so the number of values each Insere method
    // binds must equal the number of names.
    for (qsizetype i = 0; i < nomes.size(); ++i) marcas << QStringLiteral("?");
    return std::make_unique<InsercaoPreparada>(db, QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (")
                                                       + nomes.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                                                       + marcas.join(QLatin1Char(',')) + QLatin1Char(')'));
}

// Values of the descriptor-carried columns: the field texts (a null text,
// stored as NULL, for a field the layout lacks), `aparar` ones without
// surrounding blanks.
std::vector<QString> valores(const TConjuntoArquivo &c, QByteArrayView registro, std::initializer_list<int> aparar)
{
    // The vector is indexed by descriptor, not by column. Entries for descriptors without a field,
    // or not used by the layout, stay as null QStrings.
    std::vector<QString> v(size_t(c.Quantidade()));
    for (int i = 0; i < c.Quantidade(); ++i) {
        if (c[i].Campo.isEmpty() || !c[i].Usado()) continue;
        QString t = TextoCampo(c[i], registro);
        // Trimming applies only to the descriptors listed in `aparar`; other fields keep their
        // padding.
        if (std::find(aparar.begin(), aparar.end(), i) != aparar.end()) t = semBrancos(t);
        v[size_t(i)] = t;
    }
    return v;
}

bool umOuX(const QString &s)
{
    // Upper-casing lets a lowercase "x" count too. Any other text, blank included, gives false.
    const QString u = s.toUpper();
    return u == QLatin1String("1") || u == QLatin1String("X");
}

}  // namespace

QString TextoCampo(const TArquivo &d, QByteArrayView registro) { return cp1252::decodificaTexto(d.Bytes(registro)); }

CargaEstrutura::CargaEstrutura(QSqlDatabase db, const TArquivoKovaTipoZero &t0, const TArquivoKovaTipoUm &t1,
                               const TArquivoKovaTipoDois &t2)
    : m_db(db), m_t0(t0), m_t1(t1), m_t2(t2)
{
    // These are the four leading columns of Te8emp and Te8vinc, bound at positions 0 to 3 in
    // InsereEstabelecimento and InsereVinculo: sequence, year, inscription, prefix.
    const QStringList chave = {QStringLiteral("NuSequencialRegistro"), QStringLiteral("AnBase"),
                               QStringLiteral("CoCgcCeiEstabelecimento"), QStringLiteral("NuPrefixoEstabelecimento")};
    Colunas c0 = colunas(m_t0, {});
    // The two indicator columns go after every descriptor column, in the order in which
    // InsereResponsavel binds them last.
    c0.nomes << QStringLiteral("InReciboParaRespArquivo") << QStringLiteral("InRetificacao");
    m_insResp = preparaInsercao(m_db, QStringLiteral("Te8resp"), c0.nomes);
    m_insEmp = preparaInsercao(m_db, QStringLiteral("Te8emp"), colunas(m_t1, chave).nomes);
    m_insVinc = preparaInsercao(m_db, QStringLiteral("Te8vinc"), colunas(m_t2, chave).nomes);
    m_contagem = std::make_unique<InsercaoPreparada>(m_db, QStringLiteral("UPDATE Te8emp SET NuVinculosEstabelecimento = ?, NuEstrangeirosEstabelec = ? "
                                              "WHERE AnBase = ? AND CoCgcCeiEstabelecimento = ? AND NuPrefixoEstabelecimento = ?"));
    // There is no WHERE clause, so GravaPesquisa sets the survey answer on every staged header
    // row.
    m_pesquisa = std::make_unique<InsercaoPreparada>(m_db, QStringLiteral("UPDATE Te8resp SET NuRespostaPesquisa = ?"));
    // This is a plain query rather than an insertion, because SequenciaEstabelecimento reads its
    // result row.
    m_existe = prepara(m_db, QStringLiteral("SELECT NuSequencialRegistro FROM Te8emp WHERE AnBase = ? AND "
                                            "CoCgcCeiEstabelecimento = ? AND NuPrefixoEstabelecimento = ?"));
}

CargaEstrutura::~CargaEstrutura() = default;

void CargaEstrutura::CriaTabelas(QSqlDatabase db)
{
    CopiaEstrutura(db, QStringLiteral("BD8Emp"), QStringLiteral("Te8emp"), true);
    CopiaEstrutura(db, QStringLiteral("BD8Vinc"), QStringLiteral("Te8vinc"), true);
    CopiaEstrutura(db, QStringLiteral("BD8Resp"), QStringLiteral("Te8resp"), false);
}

void CargaEstrutura::ApagaTabelas(QSqlDatabase db)
{
    for (const char *t : {"Te8emp", "Te8vinc", "Te8resp"}) ApagaTabela(db, QLatin1String(t));
}

void CargaEstrutura::executa(InsercaoPreparada &i)
{
    // The transaction is opened lazily. A run with no rows never starts one, and a new one begins
    // with the first statement after each batch commit.
    if (!m_transacao) m_transacao = std::make_unique<Transacao>(m_db, Transacao::Trabalho);
    i.executa();
    // The counter covers every statement routed through here, the count and survey updates
    // included, not only inserts.
    if (++m_linhasLote >= kLinhasPorLote) {
        m_transacao->commit();
        m_transacao.reset();
        m_linhasLote = 0;
    }
}

bool CargaEstrutura::InsereResponsavel(QByteArrayView r)
{
    using T = TArquivoKovaTipoZero;
    const std::vector<QString> v =
        valores(m_t0, r,
                {T::InscricaoResponsavel, T::TipoInscricao, T::NomeResponsavelArquivo, T::Endereco, T::Complemento,
                 T::Bairro, T::NomeMunicipio, T::NomeResponsavel});
    int i = 0;
    // Position i advances only for descriptors that have a field, matching the column list colunas
    // built with no fixed names. Unused fields bind their null text.
    for (int d = 0; d < m_t0.Quantidade(); ++d)
        if (!m_t0[d].Campo.isEmpty()) m_insResp->texto(i++, v[size_t(d)]);
    // The rectification flag is read once, so the same value is both stored and returned.
    const bool retificacao = umOuX(TextoCampo(m_t0[T::IndicadorRetificacao], r));
    // The two indicators follow in the constructor's order: receipt first, rectification second.
    m_insResp->inteiro(i++, umOuX(TextoCampo(m_t0[T::ReciboDefinitivo], r)) ? 1 : 0);
    m_insResp->inteiro(i++, retificacao ? 1 : 0);
    executa(*m_insResp);
    return retificacao;
}

void CargaEstrutura::InsereEstabelecimento(QByteArrayView r, const QString &anoArquivo)
{
    using T = TArquivoKovaTipoUm;
    std::vector<QString> v = valores(m_t1, r, {T::NomeRazao, T::Endereco, T::Complemento, T::Bairro, T::NomeMunicipio});
    auto texto = [&](int d) { return TextoCampo(m_t1[d], r); };
    // The closing, PAT and Simples flags become "1" when the file holds 1 or X, and "2" otherwise.
    // For PAT, "2" applies only when the field is "2" or blank.
    v[T::IndicadorEncerramento] = umOuX(texto(T::IndicadorEncerramento)) ? QStringLiteral("1") : QStringLiteral("2");
    // Any other value is staged as the file holds it (the check reports it):
    // changing its case here could change its width ("ß" -> "SS").
    const QString pat = texto(T::Pat);
    v[T::Pat] = umOuX(pat) ? QStringLiteral("1") : (pat == QLatin1String("2") || semBrancos(pat).isEmpty()) ? QStringLiteral("2") : pat;
    v[T::OptanteSimples] = umOuX(texto(T::OptanteSimples)) ? QStringLiteral("1") : QStringLiteral("2");
    const QString porte = texto(T::Porte);
    // Size is kept only when it is exactly "1", "2" or "3". Anything else, blank included, is
    // stored as NULL.
    v[T::Porte] = (porte == QLatin1String("1") || porte == QLatin1String("2") || porte == QLatin1String("3"))
                      ? porte
                      : QString();
    // Two zeros are prefixed to the linked CEI text as it was read.
    v[T::CeiVinculado] = QStringLiteral("00") + texto(T::CeiVinculado);
    // A previous year's layout lacks these fields. They are filled with the zero texts of the
    // given widths, and Centralizada and AtividadeAnoBase are stored as NULL.
    if (m_t1.Layout() == LayoutArquivo::AnoAnterior) {
        for (int d : {T::PatMenor5, T::PatMaior5}) v[size_t(d)] = zeros(6);
        for (int d = T::PoServicoProprio; d <= T::PoAlimentacaoConvenio; ++d) v[size_t(d)] = zeros(3);
        for (int d : {T::ValorAssociativa, T::ValorSindical, T::ValorAssistencial, T::ValorConfederativa})
            v[size_t(d)] = zeros(8);
        for (int d : {T::CnpjAssociativa, T::CnpjSindical, T::CnpjAssistencial, T::CnpjConfederativa,
                      T::CnpjCentralizadora})
            v[size_t(d)] = zeros(14);
        v[T::Centralizada] = QString();
        v[T::AtividadeAnoBase] = QString();
    }
    // The key columns take the decoded text untrimmed. The year comes from the caller, not from
    // the record.
    m_insEmp->texto(0, texto(T::Sequencial));
    m_insEmp->texto(1, anoArquivo);
    m_insEmp->texto(2, texto(T::Inscricao));
    m_insEmp->texto(3, texto(T::Prefixo));
    int i = 4;
    // Inscription and prefix are already bound at 2 and 3, so they are skipped here. The remaining
    // values must follow the order of the column list colunas built, or they shift into the wrong
    // columns.
    for (int d = 0; d < m_t1.Quantidade(); ++d)
        if (!m_t1[d].Campo.isEmpty() && d != T::Inscricao && d != T::Prefixo) m_insEmp->texto(i++, v[size_t(d)]);
    executa(*m_insEmp);
}

namespace {

// A field's bytes when they can be stored as they stand (printable ASCII),
// the name without surrounding blanks; false for the rest (decoded from the
// code page, control bytes made visible).
bool bytesAscii(QByteArrayView &v, bool aparar)
{
    // Any byte below 0x20, or at 0x80 and above, sends the field through the code-page decoding
    // instead.
    for (char c : v)
        if (uchar(c) >= 0x80 || uchar(c) < 0x20) return false;
    if (aparar) {
        qsizetype i = 0, f = v.size();
        while (i < f && v[i] == ' ') ++i;
        while (f > i && v[f - 1] == ' ') --f;
        // Only the view is narrowed: "JOSE  " becomes "JOSE" without copying bytes.
        v = v.sliced(i, f - i);
    }
    return true;
}

}  // namespace

void CargaEstrutura::InsereVinculo(QByteArrayView r, const QString &anoArquivo, bool zeraValores)
{
    using T = TArquivoKovaTipoDois;
    if (!zeraValores) {
        // The common case, record bytes straight into the row.
        int i = 0;
        // The value -1 stands for the year column, which comes from the caller rather than from
        // the record. The others are the key fields, in the fixed column order: sequence, year,
        // inscription, prefix.
        for (int d : {int(T::Sequencial), -1, int(T::Inscricao), int(T::Prefixo)}) {
            if (d < 0) {
                m_insVinc->texto(i++, anoArquivo);
                continue;
            }
            QByteArrayView b = m_t2[d].Bytes(r);
            // ASCII bytes are bound as UTF-8 directly. This skips the decode in the common case,
            // and ASCII text is the same in both encodings.
            if (bytesAscii(b, false)) m_insVinc->utf8(i++, b);
            else m_insVinc->texto(i++, TextoCampo(m_t2[d], r));
        }
        for (int d = 0; d < m_t2.Quantidade(); ++d) {
            const TArquivo &a = m_t2[d];
            if (a.Campo.isEmpty()) continue;
            // A field the layout does not use is stored as NULL, just as valores leaves it in the
            // other path.
            if (!a.Usado()) {
                m_insVinc->nulo(i++);
                continue;
            }
            QByteArrayView b = a.Bytes(r);
            // Only the name is trimmed, in both branches, matching the `aparar` list of the
            // zeroing path.
            if (bytesAscii(b, d == T::Nome)) m_insVinc->utf8(i++, b);
            else m_insVinc->texto(i++, d == T::Nome ? semBrancos(TextoCampo(a, r)) : TextoCampo(a, r));
        }
        executa(*m_insVinc);
        return;
    }
    // This path goes through texts. Values are replaced by zero texts of fixed widths, the
    // union-member flag is set to "2", and the deficiency, leave, hours and union CNPJ fields are
    // left NULL.
    std::vector<QString> v = valores(m_t2, r, {T::Nome});
    if (zeraValores) {
        for (int d = T::Janeiro; d < T::Janeiro + 12; ++d) v[size_t(d)] = zeros(9);
        for (int d : {T::SalarioContratual, T::Adiantamento13, T::ParcelaFinal13, T::AvisoPrevio}) v[size_t(d)] = zeros(9);
        for (int d : {T::MesAdiantamento13, T::MesParcelaFinal13}) v[size_t(d)] = zeros(2);
        for (int d : {T::Ferias, T::Multas, T::BancoHoras, T::Dissidio, T::Gratificacoes, T::ValorSindical,
                      T::ValorPrimAssociativa, T::ValorSegAssociativa, T::ValorAssistencial, T::ValorConfederativa})
            v[size_t(d)] = zeros(8);
        v[T::Sindicalizado] = QStringLiteral("2");
        for (int d : {T::CodigoDeficiencia, T::IndicadorDeficiente, T::DiasAfastamento, T::CompBancoHoras,
                      T::CompDissidio, T::CompGratificacoes, T::CnpjPrimAssociativa, T::CnpjSegAssociativa,
                      T::CnpjSindical, T::CnpjAssistencial, T::CnpjConfederativa})
            v[size_t(d)] = QString();
        for (int d = T::MotivoPrimAfas; d <= T::FinalTercAfas; ++d) v[size_t(d)] = QString();
        for (int d = T::HorasJaneiro; d < T::HorasJaneiro + 12; ++d) v[size_t(d)] = QString();
    }
    // Here all four key columns are decoded texts, not raw bytes as in the common path.
    m_insVinc->texto(0, TextoCampo(m_t2[T::Sequencial], r));
    m_insVinc->texto(1, anoArquivo);
    m_insVinc->texto(2, TextoCampo(m_t2[T::Inscricao], r));
    m_insVinc->texto(3, TextoCampo(m_t2[T::Prefixo], r));
    int i = 4;
    // Each descriptor with a field gets the next position after the four key ones, as in the
    // common path's loop.
    for (int d = 0; d < m_t2.Quantidade(); ++d)
        if (!m_t2[d].Campo.isEmpty()) m_insVinc->texto(i++, v[size_t(d)]);
    executa(*m_insVinc);
}

void CargaEstrutura::GravaContagem(const QString &ano, const QString &inscricao, const QString &prefixo, int vinculos,
                                   int estrangeiros)
{
    // Both counts pass through AjustaZeros, with widths 6 and 5, before they are stored as text.
    m_contagem->texto(0, AjustaZeros(QString::number(vinculos), 6));
    m_contagem->texto(1, AjustaZeros(QString::number(estrangeiros), 5));
    m_contagem->texto(2, ano);
    m_contagem->texto(3, inscricao);
    m_contagem->texto(4, prefixo);
    executa(*m_contagem);
}

std::optional<QString> CargaEstrutura::SequenciaEstabelecimento(const QString &ano, const QString &inscricao,
                                                                const QString &prefixo)
{
    m_existe.bindValue(0, ano);
    m_existe.bindValue(1, inscricao);
    m_existe.bindValue(2, prefixo);
    // The look-up runs outside executa, so it neither opens a transaction nor counts toward a
    // batch. On the same connection it also sees rows that are staged but not yet committed.
    if (!m_existe.exec()) throw ErroBanco::de(m_existe.lastError(), m_existe.lastQuery());
    std::optional<QString> r;
    if (m_existe.next()) r = m_existe.value(0).toString();
    // Releasing the result lets the same prepared query be rebound on the next call.
    m_existe.finish();
    return r;
}

void CargaEstrutura::GravaPesquisa(const QString &pesquisa)
{
    // The previous year's field is wider than the table's: its first 22 characters.
    m_pesquisa->texto(0, pesquisa.left(22));
    executa(*m_pesquisa);
}

void CargaEstrutura::Confirma()
{
    // Commits the last partial batch. Resetting the counter makes the next statement start a fresh
    // batch of 5000.
    if (m_transacao) m_transacao->commit();
    m_transacao.reset();
    m_linhasLote = 0;
}

void CargaEstrutura::Descarta()
{
    // Any result left on the look-up is released, and the transaction is dropped without a commit.
    m_existe.finish();
    m_transacao.reset();
    m_linhasLote = 0;
}

}  // namespace kova
