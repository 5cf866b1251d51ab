/*
 * Loads each reference table from the open session into maps on first use, and answers lookups
 * from them. One process-wide instance holds the maps, and each loader runs only while its
 * optional is still empty. atual() replaces the instance when the reference version changes, so
 * every table is read again on its next use. Columns are stored trimmed and lookups trim the code
 * given, so padded codes still match. Pointers returned by municipio, faixaCep, mensagem and
 * ocupacao point into the current instance and last only until it is replaced or invalida runs.
 */
#include "TabelasReferencia.h"

#include "data/Auxiliares.h"
#include "data/BancoDados.h"
#include "data/CursorLeitura.h"

#include <QSqlQuery>
#include <algorithm>
#include <memory>

namespace kova {

namespace {

// One code table: its name, its key column and, when present, its name column. A null name loads
// only the keys, each mapped to an empty text.
struct TabelaCodigos {
    const char *tabela, *chave, *nome;   // nome may be null
};

// Indexed by Referencia, so the order must follow the enum's order; the assertion below checks
// only the count.
constexpr TabelaCodigos kCodigos[] = {
    {"TB8CNAE", "CoCnae", "NoCnae"},
    {"TB8NATJU", "CoNaturezaJuridica", "NoNaturezaJuridica"},
    {"TB8NACIO", "CoNacionalidade", "NoNacionalidade"},
    {"TB8INSTR", "CoInstrucao", "NoInstrucao"},
    {"TB8TPADM", "CoTipoAdmissao", "NoTipoAdmissao"},
    {"TB8RACA", "CoRaca", "NoRaca"},
    {"TB8VINC", "CoVinculo", "NoVinculo"},
    {"TB8DESL", "CoCausaDesligamento", "NoCausaDesligamento"},
    {"TB8TPSAL", "CoTipoSalarioContratual", "NoTipoSalarioContratual"},
    {"TB8AFAST", "CoAfastamento", "NoAfastamento"},
    {"tbDefi", "CoTipoDeficiencia", "NoTipoDeficiencia"},
    {"tbEmpreg", "CoCnpjEmpregador", nullptr},
    {"tbTrab", "CoCnpjTrabalhadores", nullptr},
    {"tbSindic", "CoCnpjCentrSindical", nullptr},
    {"TB8BASE", "MeDataBase", nullptr},
};
static_assert(std::size(kCodigos) == size_t(Referencia::Quantidade));

// Reads the listed columns of every row (trimmed text); the statement text is fixed here.
template <typename F>
void leTabela(const char *tabela, std::initializer_list<const char *> colunas, F &&porLinha)
{
    QStringList cols;
    for (const char *c : colunas) cols << QLatin1String(c);
    // Read forward, each column's text straight from the database.
    CursorLeitura q(sessao(), QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                                  + QLatin1String(tabela));
    q.executa();
    // One list is reused for every row: the callback gets the same object each time and must copy
    // whatever it keeps.
    QStringList linha(cols.size());
    QString valor;
    while (q.proxima()) {
        for (int i = 0; i < cols.size(); ++i) {
            q.texto(i, valor);
            linha[i] = valor.trimmed();
        }
        porLinha(linha);
    }
}

std::unique_ptr<TabelasReferencia> &instancia()
{
    // Kept to the end of the process, not freed table by table at its exit.
    static auto *t = new std::unique_ptr<TabelasReferencia>;
    return *t;
}

}  // namespace

TabelasReferencia &TabelasReferencia::atual()
{
    auto &t = instancia();
    const quint64 v = versaoReferencias();
    // A changed reference version drops the whole old copy, and with it every row that earlier
    // returned pointers referred to.
    if (!t || t->m_versao != v) {
        t.reset(new TabelasReferencia);
        t->m_versao = v;
    }
    return *t;
}

void TabelasReferencia::invalida() { instancia().reset(); }

void TabelasReferencia::carregaTudo()
{
    for (int t = 0; t < int(Referencia::Quantidade); ++t) garanteCodigos(Referencia(t));
    garanteMunicipios();
    garanteUf();
    // The calls below pass an empty code only to force their tables to load; their results are
    // ignored.
    faixaCep(QString());
    faixasCepUf(QString());
    mensagem(QString());
    ocupacao(QString());
    nomePisIndevido(QString());
}

void TabelasReferencia::garanteCodigos(Referencia t)
{
    auto &mapa = m_codigos[size_t(t)];
    if (mapa) return;
    const TabelaCodigos &d = kCodigos[size_t(t)];
    MapaTexto<QString> h;
    // A repeated key keeps the last row read, since insere assigns over an existing key.
    if (d.nome)
        leTabela(d.tabela, {d.chave, d.nome}, [&](const QStringList &l) { h.insere(l[0], l[1]); });
    else
        leTabela(d.tabela, {d.chave}, [&](const QStringList &l) { h.insere(l[0], QString()); });
    mapa = std::move(h);
}

bool TabelasReferencia::contem(Referencia tabela, QStringView codigo)
{
    garanteCodigos(tabela);
    return m_codigos[size_t(tabela)]->contem(Aparado(codigo));
}

QString TabelasReferencia::nome(Referencia tabela, const QString &codigo)
{
    garanteCodigos(tabela);
    const QString *nome = m_codigos[size_t(tabela)]->procura(Aparado(codigo));
    // An absent code and a table with no name column both give an empty text.
    return nome ? *nome : QString();
}

QStringList TabelasReferencia::codigos(Referencia tabela)
{
    garanteCodigos(tabela);
    QStringList r = m_codigos[size_t(tabela)]->chaves();
    // QString ordering compares characters, not numbers, so "10" sorts before "9".
    std::sort(r.begin(), r.end());
    return r;
}

void TabelasReferencia::garanteMunicipios()
{
    if (m_municipios) return;
    MapaTexto<Municipio> h;
    leTabela("TB8MUNIC", {"CoMunicipio", "NoMunicipio", "CoCep", "InFaixa"},
             [&](const QStringList &l) { h.insere(l[0], {l[0], l[1], l[2], l[3]}); });
    m_municipios = std::move(h);
}

const Municipio *TabelasReferencia::municipio(const QString &codigo)
{
    garanteMunicipios();
    return m_municipios->procura(Aparado(codigo));
}

const Municipio *TabelasReferencia::procuraMunicipio(const QString &codigo)
{
    const Municipio *m = municipio(codigo);
    // A code that is not found keeps the previous current municipality. The pointer stays valid
    // because m_municipios is filled once per instance.
    if (m) m_municipioAtual = m;
    return m;
}

const FaixaCepMunicipio *TabelasReferencia::faixaCep(const QString &coMunicipio)
{
    if (!m_faixasCep) {
        QHash<QString, FaixaCepMunicipio> h;
        leTabela("TB8FXCEP", {"CoMunicipio", "CoCep1Inicial", "CoCep1Final", "CoCep2Inicial", "CoCep2Final"},
                 [&](const QStringList &l) { h.insert(l[0], {l[1], l[2], l[3], l[4]}); });
        m_faixasCep = std::move(h);
    }
    const auto it = m_faixasCep->constFind(coMunicipio.trimmed());
    return it == m_faixasCep->constEnd() ? nullptr : &*it;
}

void TabelasReferencia::garanteUf()
{
    if (m_siglaPorCodigo) return;
    QHash<QString, QString> h;
    // m_siglas has no loaded flag of its own, so it is emptied before each fill that
    // m_siglaPorCodigo guards.
    m_siglas.clear();
    leTabela("TBUF", {"CoUf", "SgUf"}, [&](const QStringList &l) {
        h.insert(l[0], l[1]);
        // Stored in upper case so that existeSiglaUf matches "ab" and "AB" alike.
        m_siglas.insert(l[1].toUpper(), true);
    });
    m_siglaPorCodigo = std::move(h);
}

QString TabelasReferencia::siglaUf(const QString &coUf)
{
    garanteUf();
    return m_siglaPorCodigo->value(coUf.trimmed());
}

bool TabelasReferencia::existeSiglaUf(const QString &sgUf)
{
    garanteUf();
    return m_siglas.contains(sgUf.trimmed().toUpper());
}

QList<FaixaCepEstado> TabelasReferencia::faixasCepUf(const QString &coUf)
{
    if (!m_faixasUf) {
        QHash<QString, QList<FaixaCepEstado>> h;
        leTabela("TBUFCEP", {"CoUf", "IdUf", "CoCepInicial", "CoCepFinal"},
                 [&](const QStringList &l) { h[l[0]].append({l[1], l[2], l[3]}); });
        m_faixasUf = std::move(h);
    }
    return m_faixasUf->value(coUf.trimmed());
}

const Mensagem *TabelasReferencia::mensagem(const QString &numero)
{
    if (!m_mensagens) {
        QHash<QString, Mensagem> h;
        leTabela("TB8MSG", {"NuMensagem", "TpMensagem", "TxMensagem"},
                 [&](const QStringList &l) { h.insert(l[0], {l[0], l[1].toUpper(), l[2]}); });
        m_mensagens = std::move(h);
    }
    const auto it = m_mensagens->constFind(numero.trimmed());
    return it == m_mensagens->constEnd() ? nullptr : &*it;
}

const Ocupacao *TabelasReferencia::ocupacao(QStringView cbo)
{
    if (!m_ocupacoes) {
        MapaTexto<Ocupacao> h;
        leTabela("TB8CBO", {"CoCbo", "NoCbo", "InCriticaAna", "InCriticaCbo"}, [&](const QStringList &l) {
            // Only the exact text "1" sets a flag; any other value, blank included, leaves it
            // false.
            h.insere(l[0], {l[0], l[1], l[2] == u"1", l[3] == u"1"});
        });
        m_ocupacoes = std::move(h);
    }
    return m_ocupacoes->procura(Aparado(cbo));
}

std::optional<QString> TabelasReferencia::nomePisIndevido(const QString &pis)
{
    if (!m_pisIndevidos) {
        MapaTexto<QString> h;
        leTabela("PISINDEV", {"CoPisPasep", "NoEmpregado"}, [&](const QStringList &l) { h.insere(l[0], l[1]); });
        m_pisIndevidos = std::move(h);
    }
    // The optional separates a listed PIS whose name is empty from a PIS that is not listed.
    if (const QString *nome = m_pisIndevidos->procura(Aparado(pis))) return *nome;
    return std::nullopt;
}

}  // namespace kova
