/*
 * Reads, validates and merges reference-table sources into a ConjuntoReferencias keyed by
 * catalogue table name, then derives extra rows and flags and writes each table as a
 * semicolon-separated file. Every CSV source goes through leCsv, which yields trimmed fields with
 * their physical line numbers, and any failed check throws ErroReferencia naming the file and
 * line. Loads and applied folders record each touched table through marca. Replacing one code
 * length at a time goes through substituiNivel, so the other levels survive. completa is meant to
 * run after the loads, since it fills derived rows and sorts, and gravaPasta writes what is then
 * held.
 */
#include "ConversaoReferencias.h"

#include "Csv.h"
#include "Esquema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <optional>

namespace kova {

// The message reads "arquivo, linha N: motivo" when a line is known and "arquivo: motivo" when the
// line is zero or negative; file and line are also kept apart for callers.
ErroReferencia::ErroReferencia(const QString &arquivo, int linha, const QString &motivo)
    : std::runtime_error((linha > 0 ? QStringLiteral("%1, linha %2: %3").arg(arquivo).arg(linha).arg(motivo)
                                    : QStringLiteral("%1: %2").arg(arquivo, motivo))
                             .toStdString()),
      m_arquivo(arquivo),
      m_linha(linha)
{
}

namespace {

struct LinhaCsv {
    // Physical line number in the file, counting the blank lines that leCsv skips, so messages
    // point at the line a text editor shows.
    int numero;
    QStringList campos;
};

// A CSV file of the reference layout: the header and the data lines with
// their line numbers (counted from 1, the header included).
struct ArquivoCsv {
    QString nome;
    QStringList cabecalho;
    std::vector<LinhaCsv> linhas;
};

// Reads the file line by line as UTF-8. The first non-blank line is the header, and every later
// non-blank line must have exactly as many fields as the header, or the read stops with an error
// naming that line. Fields and header names are trimmed only after the count check.
ArquivoCsv leCsv(const QString &caminho)
{
    ArquivoCsv a;
    a.nome = QFileInfo(caminho).fileName();
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) throw ErroReferencia(a.nome, 0, QStringLiteral("não foi possível ler o arquivo"));
    int numero = 0;
    while (!f.atEnd()) {
        // QString::fromUtf8 turns invalid byte sequences into U+FFFD, which the check below
        // catches; a file that really contains U+FFFD is rejected the same way.
        QString texto = QString::fromUtf8(f.readLine());
        ++numero;
        while (texto.endsWith(QLatin1Char('\n')) || texto.endsWith(QLatin1Char('\r'))) texto.chop(1);
        // A byte-order mark can only sit at the very start of the file, hence the line-1 test;
        // left in place it would stick to the first header name and make exigeCabecalho fail.
        if (numero == 1 && texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
        // Blank lines are skipped but still counted in numero.
        if (texto.trimmed().isEmpty()) continue;
        if (texto.contains(QChar::ReplacementCharacter))
            throw ErroReferencia(a.nome, numero, QStringLiteral("texto fora da codificação UTF-8"));
        if (a.cabecalho.isEmpty()) {
            a.cabecalho = LeitorCsv::separa(texto);
            for (QString &c : a.cabecalho) c = c.trimmed();
            continue;
        }
        LinhaCsv l{numero, LeitorCsv::separa(texto)};
        if (l.campos.size() != a.cabecalho.size())
            throw ErroReferencia(a.nome, numero, QStringLiteral("%1 campos, o cabeçalho tem %2")
                                                     .arg(l.campos.size())
                                                     .arg(a.cabecalho.size()));
        for (QString &c : l.campos) c = c.trimmed();
        a.linhas.push_back(std::move(l));
    }
    // Reached for a zero-byte file or one holding blank lines only.
    if (a.cabecalho.isEmpty()) throw ErroReferencia(a.nome, 0, QStringLiteral("arquivo vazio, sem cabeçalho"));
    return a;
}

// True only for exactly `tamanho` ASCII digits: "0111" passes for 4, while "011" or "01a1" does
// not, and other Unicode digits are refused.
bool soDigitos(const QString &s, int tamanho)
{
    if (s.size() != tamanho) return false;
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Accepts the value if it fits any one of the listed lengths. For "01a" with {2, 3, 4, 6} none
// fits, and the message reads "esperados 2 ou 3 ou 4 ou 6 algarismos".
void exigeCodigo(const ArquivoCsv &a, const LinhaCsv &l, const QString &valor, std::initializer_list<int> tamanhos)
{
    for (int t : tamanhos)
        if (soDigitos(valor, t)) return;
    QStringList ts;
    for (int t : tamanhos) ts << QString::number(t);
    throw ErroReferencia(a.nome, l.numero, QStringLiteral("código \"%1\" inválido: esperados %2 algarismos")
                                               .arg(valor, ts.join(QStringLiteral(" ou "))));
}

// Length is counted in UTF-16 code units, the same unit QString::size gives elsewhere in this
// file.
void exigeNome(const ArquivoCsv &a, const LinhaCsv &l, const QString &valor, int largura)
{
    if (valor.isEmpty()) throw ErroReferencia(a.nome, l.numero, QStringLiteral("nome vazio"));
    if (valor.size() > largura)
        throw ErroReferencia(a.nome, l.numero, QStringLiteral("nome com %1 caracteres, o máximo é %2")
                                                   .arg(valor.size())
                                                   .arg(largura));
}

// Header names must match in number and order, and only letter case may differ, so
// "Codigo;Sigla;Nome" passes for uf.csv.
void exigeCabecalho(const ArquivoCsv &a, const QStringList &esperado)
{
    bool igual = a.cabecalho.size() == esperado.size();
    for (int i = 0; igual && i < esperado.size(); ++i)
        igual = a.cabecalho[i].compare(esperado[i], Qt::CaseInsensitive) == 0;
    if (!igual)
        throw ErroReferencia(a.nome, 1, QStringLiteral("cabeçalho \"%1\" diferente do esperado \"%2\"")
                                            .arg(a.cabecalho.join(QLatin1Char(';')), esperado.join(QLatin1Char(';'))));
}

// Normalises a logical cell. "1", "true" or "s" in any case and with surrounding blanks give "1";
// any other non-empty text such as "n" or "2" gives "0"; an empty cell stays empty, so the field
// remains unset.
QString valorLogico(const QString &texto)
{
    const QString t = texto.trimmed().toLower();
    if (t.isEmpty()) return {};
    return (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("s")) ? QStringLiteral("1")
                                                                                             : QStringLiteral("0");
}

// Occupation families (first four digits) of the professions regulated by law
// that require a higher-education degree: physicians, dentists, veterinarians,
// pharmacists, nurses, physiotherapists, nutritionists, speech therapists,
// physical-education professionals, biologists, psychologists, social
// workers, accountants, economists, administrators, statisticians, chemists,
// lawyers and public attorneys, engineers, architects and agronomists.
const QStringList kFamiliasRegulamentadas =
    QStringLiteral("2231 2232 2233 2234 2235 2236 2237 2238 2241 2251 2252 2253 "
                   "2211 2515 2516 2522 2512 2521 2114 2132 2410 2412 2422 2221")
        .split(QLatin1Char(' '));

}  // namespace

// QChar::toUpper maps one UTF-16 unit to one, so a character whose full upper case is longer, such
// as "ß", keeps its form and the length never changes.
QString MaiusculasComAcentos(QString s)
{
    for (QChar &c : s) c = c.toUpper();
    return s;
}

// Only a ".csv" suffix, in any case, qualifies. completeBaseName keeps inner dots, so "a.b.csv"
// looks up "a.b". The returned name is the catalogue's own spelling, which is the key used in
// m_tabelas.
QString tabelaDoArquivo(const QString &nomeArquivo)
{
    const QFileInfo fi(nomeArquivo);
    if (fi.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0) return {};
    const Tabela *t = tabelaPorNome(fi.completeBaseName());
    return (t && t->grupo == Tabela::Referencia) ? QLatin1String(t->nome) : QString();
}

// Only the length and the first character are tested: any six-character code beginning with 1, 2
// or 3 gets the flag.
bool ConjuntoReferencias::criticaAnalfabeto(const QString &cbo)
{
    return cbo.size() == 6 && (cbo.startsWith(QLatin1Char('1')) || cbo.startsWith(QLatin1Char('2'))
                               || cbo.startsWith(QLatin1Char('3')));
}

// Example: "223505" has family "2235", which is listed, so the result is true. "214205" is true
// through the 214 prefix before the list is consulted. A four-digit family code itself returns
// false because of the length test.
bool ConjuntoReferencias::criticaEscolaridade(const QString &cbo)
{
    if (cbo.size() != 6) return false;
    if (cbo.startsWith(QLatin1String("214"))) return true;   // engineers and architects
    return kFamiliasRegulamentadas.contains(cbo.left(4));
}

// Known tables are keyed by the catalogue's name, whatever spelling `nome` had. An unknown name is
// used as is, and its new table starts with no field names. Returns a reference into the std::map,
// which stays valid as other tables are added.
TabelaReferencia &ConjuntoReferencias::tabela(const QString &nome)
{
    const Tabela *t = tabelaPorNome(nome);
    const QString chave = t ? QLatin1String(t->nome) : nome;
    auto it = m_tabelas.find(chave);
    if (it == m_tabelas.end()) {
        TabelaReferencia nova;
        if (t) nova.campos = t->nomesCampos();
        it = m_tabelas.emplace(chave, std::move(nova)).first;
    }
    return it->second;
}

// Uses the same key normalisation as tabela without creating anything: returns nullptr when the
// table was never loaded or created.
const TabelaReferencia *ConjuntoReferencias::procura(const QString &nome) const
{
    const Tabela *t = tabelaPorNome(nome);
    const auto it = m_tabelas.find(t ? QLatin1String(t->nome) : nome);
    return it == m_tabelas.end() ? nullptr : &it->second;
}

// In std::map key order, that is, sorted by QString comparison.
QStringList ConjuntoReferencias::nomes() const
{
    QStringList r;
    for (const auto &p : m_tabelas) r << p.first;
    return r;
}

void ConjuntoReferencias::marca(const QString &nome)
{
    // Keeps the order in which tables were first touched and lists each table only once.
    if (!m_alteradas.contains(nome)) m_alteradas << nome;
}

// The level is the code length in field 0. Rows of any other length stay in their current order,
// and the new rows follow them, unsorted until completa. Example: TB8CNAE holding "01" and
// "0111301", with level 7 replaced, keeps "01" and gets the new seven-digit rows after it. An
// empty `linhas` removes the level.
void ConjuntoReferencias::substituiNivel(const QString &nome, int tamanhoCodigo, QList<QStringList> linhas)
{
    TabelaReferencia &t = tabela(nome);
    QList<QStringList> ficam;
    for (QStringList &l : t.linhas)
        if (l.value(0).size() != tamanhoCodigo) ficam << std::move(l);
    t.linhas = std::move(ficam) + std::move(linhas);
    marca(nome);
}

namespace {

// One file of our table layout, validated against the catalogue.
TabelaReferencia leTabelaPropria(const ArquivoCsv &a, const Tabela &def)
{
    // coluna[k] is the CSV column holding catalogue field k, or -1 when the file lacks it.
    std::vector<int> coluna(def.campos.size(), -1);
    for (int i = 0; i < a.cabecalho.size(); ++i) {
        const int k = def.indiceCampo(a.cabecalho[i]);
        // Any header name not in the catalogue stops the load, so a misspelt column cannot be
        // silently dropped.
        if (k < 0) throw ErroReferencia(a.nome, 1, QStringLiteral("campo \"%1\" desconhecido").arg(a.cabecalho[i]));
        coluna[size_t(k)] = i;
    }
    // Field 0 is the code and must be present; other fields may be missing and are then stored
    // empty.
    if (coluna[0] < 0)
        throw ErroReferencia(a.nome, 1, QStringLiteral("falta o campo %1").arg(QLatin1String(def.campos[0].nome)));
    TabelaReferencia t{def.nomesCampos(), {}};
    for (const LinhaCsv &l : a.linhas) {
        QStringList valores;
        for (size_t k = 0; k < def.campos.size(); ++k) {
            const Campo &c = def.campos[k];
            const QString v = coluna[k] < 0 ? QString() : l.campos[coluna[k]];
            // Logical fields are normalised and skip the length check, since valorLogico yields at
            // most one character.
            if (c.tipo == Campo::Logico) {
                valores << valorLogico(v);
                continue;
            }
            if (v.size() > c.tamanho)
                throw ErroReferencia(a.nome, l.numero, QStringLiteral("%1 com %2 caracteres, o máximo é %3")
                                                           .arg(QLatin1String(c.nome))
                                                           .arg(v.size())
                                                           .arg(c.tamanho));
            valores << v;
        }
        // Every row needs a code: it keys the row, decides its level in substituiNivel and orders
        // it in completa.
        if (valores[0].isEmpty()) throw ErroReferencia(a.nome, l.numero, QStringLiteral("código vazio"));
        t.linhas << valores;
    }
    return t;
}

}  // namespace

// Files go in name order, and each replaces its whole table as soon as it is read, so tables from
// files before one that fails to load are already replaced when the error is thrown.
void ConjuntoReferencias::carregaTabelas(const QString &pasta)
{
    const QDir dir(pasta);
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
        const QString nome = tabelaDoArquivo(fi.fileName());
        if (nome.isEmpty()) continue;
        // tabelaDoArquivo only returns names it found through tabelaPorNome, which is why the
        // lookup here is dereferenced without a test.
        tabela(nome) = leTabelaPropria(leCsv(fi.filePath()), *tabelaPorNome(nome));
        marca(nome);
    }
}

// Each meaningful line is "NNNN TIPO texto"; blank lines and lines starting with '#' are skipped
// but counted. Example: "0101 ERR Campo obrigatório" becomes the row {"0101", "ERR", "Campo
// obrigatório"}. TB8MSG is replaced only after the whole file has passed, so a bad line leaves the
// previous messages intact.
void ConjuntoReferencias::carregaMensagens(const QString &arquivo)
{
    const QString nome = QFileInfo(arquivo).fileName();
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) throw ErroReferencia(nome, 0, QStringLiteral("não foi possível ler o arquivo"));
    // The \S after the single space means the text must start with a non-blank; because the input
    // is trimmed, it also ends with one.
    static const QRegularExpression forma(QStringLiteral("^(\\d{4}) (ERR|WAR|INF|CNF) (\\S.*)$"));
    // Field names come from the catalogue; each row supplies three values: number, type and text.
    TabelaReferencia t{tabelaPorNome(QStringLiteral("TB8MSG"))->nomesCampos(), {}};
    QStringList vistos;
    int numero = 0;
    while (!f.atEnd()) {
        const QString texto = QString::fromUtf8(f.readLine()).trimmed();
        ++numero;
        if (texto.isEmpty() || texto.startsWith(QLatin1Char('#'))) continue;
        const QRegularExpressionMatch m = forma.match(texto);
        if (!m.hasMatch())
            throw ErroReferencia(nome, numero, QStringLiteral("esperado: número de 4 algarismos, tipo (ERR, WAR, INF ou CNF) e texto"));
        // Duplicate numbers are rejected; vistos is a list, so the check scans it for every line.
        if (vistos.contains(m.captured(1)))
            throw ErroReferencia(nome, numero, QStringLiteral("mensagem %1 repetida").arg(m.captured(1)));
        if (m.captured(3).size() > 200)
            throw ErroReferencia(nome, numero, QStringLiteral("texto com %1 caracteres, o máximo é 200").arg(m.captured(3).size()));
        vistos << m.captured(1);
        t.linhas << QStringList{m.captured(1), m.captured(2), m.captured(3)};
    }
    tabela(QStringLiteral("TB8MSG")) = std::move(t);
    marca(QStringLiteral("TB8MSG"));
}

// Works in two phases. Every present file is read and every row validated first, and only then are
// tables changed, so any error leaves the set as it was. Official files absent from the folder are
// skipped, and the tables they would feed stay untouched.
QStringList ConjuntoReferencias::aplicaPasta(const QString &pasta)
{
    const QDir dir(pasta);
    if (!dir.exists()) throw ErroReferencia(pasta, 0, QStringLiteral("pasta não encontrada"));
    QStringList usados;
    // Returns nullopt for an absent file. A present file is added to `usados` before parsing, and
    // a parse error propagates out of aplicaPasta.
    auto arquivo = [&](const char *nome) -> std::optional<ArquivoCsv> {
        const QString caminho = dir.filePath(QLatin1String(nome));
        if (!QFileInfo::exists(caminho)) return std::nullopt;
        usados << QLatin1String(nome);
        return leCsv(caminho);
    };
    // Everything is read and checked before any table changes.
    const auto uf = arquivo("uf.csv");
    const auto ufCep = arquivo("uf_cep.csv");
    const auto municipios = arquivo("municipios.csv");
    const auto municipiosCep = arquivo("municipios_cep.csv");
    const auto cnae = arquivo("cnae.csv");
    const auto cbo = arquivo("cbo.csv");
    const auto natju = arquivo("natureza_juridica.csv");
    std::vector<std::pair<QString, TabelaReferencia>> proprias;
    // Own-layout files are parsed now too, but kept in `proprias` until the validation below has
    // passed.
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
        const QString nome = tabelaDoArquivo(fi.fileName());
        if (nome.isEmpty()) continue;
        proprias.emplace_back(nome, leTabelaPropria(leCsv(fi.filePath()), *tabelaPorNome(nome)));
        usados << fi.fileName();
    }

    QList<QStringList> linhasUf, linhasUfCep, linhasMunic, linhasCnae, linhasCbo, linhasNatju;
    if (uf) {
        exigeCabecalho(*uf, {QStringLiteral("codigo"), QStringLiteral("sigla"), QStringLiteral("nome")});
        for (const LinhaCsv &l : uf->linhas) {
            exigeCodigo(*uf, l, l.campos[0], {2});
            // The abbreviation must be two characters already in upper case, so "sp" or "S" fail.
            if (l.campos[1].size() != 2 || l.campos[1] != l.campos[1].toUpper())
                throw ErroReferencia(uf->nome, l.numero, QStringLiteral("sigla \"%1\" inválida").arg(l.campos[1]));
            // Name limits differ per file: 19 here, 40 for municipalities, 200 for CNAE and CBO,
            // 100 for natureza_juridica.
            exigeNome(*uf, l, l.campos[2], 19);
            linhasUf << l.campos;
        }
    }
    if (ufCep) {
        exigeCabecalho(*ufCep, {QStringLiteral("codigo_uf"), QStringLiteral("cep_inicial5"), QStringLiteral("cep_final5")});
        // Counts ranges per state to number them; the number becomes the second field of each
        // TBUFCEP row.
        std::map<QString, int> faixas;
        for (const LinhaCsv &l : ufCep->linhas) {
            exigeCodigo(*ufCep, l, l.campos[0], {2});
            exigeCodigo(*ufCep, l, l.campos[1], {5});
            exigeCodigo(*ufCep, l, l.campos[2], {5});
            // Example: the third row seen for state "35" gets id 3, wherever it sits in the file;
            // a tenth row for the same state throws.
            const int id = ++faixas[l.campos[0]];
            // Both limits are exactly five digits, so comparing them as strings orders them as
            // numbers: "01000" > "00999".
            if (l.campos[1] > l.campos[2] || id > 9)
                throw ErroReferencia(ufCep->nome, l.numero, QStringLiteral("faixa de CEP inválida"));
            linhasUfCep << QStringList{l.campos[0], QString::number(id), l.campos[1], l.campos[2]};
        }
    }
    if (municipios) {
        exigeCabecalho(*municipios, {QStringLiteral("codigo7"), QStringLiteral("nome"), QStringLiteral("uf")});
        for (const LinhaCsv &l : municipios->linhas) {
            exigeCodigo(*municipios, l, l.campos[0], {7});
            exigeNome(*municipios, l, l.campos[1], 40);
            // The two trailing CEP fields start empty; they are taken from the previous table or
            // recomputed below when the changes are applied.
            linhasMunic << QStringList{l.campos[0], l.campos[1], QString(), QString()};
        }
    }
    // Per-municipality CEP ranges: up to two ranges of five-digit prefixes.
    std::map<QString, QList<std::pair<QString, QString>>> faixasMunic;
    if (municipiosCep) {
        exigeCabecalho(*municipiosCep, {QStringLiteral("codigo7"), QStringLiteral("cep_inicial5"), QStringLiteral("cep_final5")});
        for (const LinhaCsv &l : municipiosCep->linhas) {
            exigeCodigo(*municipiosCep, l, l.campos[0], {7});
            exigeCodigo(*municipiosCep, l, l.campos[1], {5});
            exigeCodigo(*municipiosCep, l, l.campos[2], {5});
            // fx is checked before appending, so the third range for one code is the one that
            // throws.
            auto &fx = faixasMunic[l.campos[0]];
            if (l.campos[1] > l.campos[2] || fx.size() == 2)
                throw ErroReferencia(municipiosCep->nome, l.numero,
                                     fx.size() == 2 ? QStringLiteral("mais de duas faixas de CEP para o município")
                                                    : QStringLiteral("faixa de CEP inválida"));
            fx << std::make_pair(l.campos[1], l.campos[2]);
        }
    }
    if (cnae) {
        exigeCabecalho(*cnae, {QStringLiteral("codigo"), QStringLiteral("nome")});
        for (const LinhaCsv &l : cnae->linhas) {
            // CNAE codes may be two-digit or seven-digit; each length is a level replaced on its
            // own below.
            exigeCodigo(*cnae, l, l.campos[0], {2, 7});
            exigeNome(*cnae, l, l.campos[1], 200);
            linhasCnae << l.campos;
        }
    }
    if (cbo) {
        exigeCabecalho(*cbo, {QStringLiteral("codigo"), QStringLiteral("nome")});
        for (const LinhaCsv &l : cbo->linhas) {
            exigeCodigo(*cbo, l, l.campos[0], {2, 3, 4, 6});
            exigeNome(*cbo, l, l.campos[1], 200);
            linhasCbo << QStringList{l.campos[0], l.campos[1], QString(), QString()};
        }
    }
    if (natju) {
        exigeCabecalho(*natju, {QStringLiteral("codigo"), QStringLiteral("nome")});
        for (const LinhaCsv &l : natju->linhas) {
            exigeCodigo(*natju, l, l.campos[0], {4});
            exigeNome(*natju, l, l.campos[1], 100);
            linhasNatju << l.campos;
        }
    }

    // Official-layout files are applied after the own-layout ones, so for the same table their
    // rows win.
    for (auto &p : proprias) {
        tabela(p.first) = std::move(p.second);
        marca(p.first);
    }
    if (uf) {
        // Whole-table sources such as this one overwrite the rows but keep the field names the
        // table already had.
        tabela(QStringLiteral("TBUF")).linhas = linhasUf;
        marca(QStringLiteral("TBUF"));
    }
    if (ufCep) {
        tabela(QStringLiteral("TBUFCEP")).linhas = linhasUfCep;
        marca(QStringLiteral("TBUFCEP"));
    }
    if (municipios) {
        // A municipality keeps its CEP indicators unless the folder brings CEP ranges.
        std::map<QString, QStringList> antes;
        // Snapshot of the previous rows by code, taken before the level-7 replacement.
        for (const QStringList &l : tabela(QStringLiteral("TB8MUNIC")).linhas) antes[l.value(0)] = l;
        for (QStringList &l : linhasMunic) {
            const auto it = antes.find(l[0]);
            if (it != antes.end()) {
                l[2] = it->second.value(2);
                l[3] = it->second.value(3);
            }
        }
        // Only the seven-digit level is replaced, so the two-digit state rows stay.
        substituiNivel(QStringLiteral("TB8MUNIC"), 7, linhasMunic);
    }
    if (municipiosCep) {
        QList<QStringList> fx;
        // Builds one TB8FXCEP row per municipality; a single range is repeated as the second one.
        // Example: one range 12000-12345 for code 1234567 gives {"1234567", "12000", "12345",
        // "12000", "12345"}.
        for (const auto &[codigo, faixas] : faixasMunic) {
            const auto &segunda = faixas.size() > 1 ? faixas[1] : faixas[0];
            fx << QStringList{codigo, faixas[0].first, faixas[0].second, segunda.first, segunda.second};
        }
        tabela(QStringLiteral("TB8FXCEP")).linhas = fx;
        marca(QStringLiteral("TB8FXCEP"));
        // A single five-digit prefix decides by itself ("0"); ranges live in TB8FXCEP ("1").
        for (QStringList &l : tabela(QStringLiteral("TB8MUNIC")).linhas) {
            // Only municipality rows are touched. This runs on the table as it stands after the
            // replacement above, so new municipalities get indicators too.
            if (l.value(0).size() != 7) continue;
            const auto it = faixasMunic.find(l[0]);
            // Example: one range 12000-12000 gives field 2 "12000" and field 3 "0". Two ranges, or
            // one wider range, give an empty field 2 and "1". A municipality absent from the file
            // gets an empty field 2 and "0".
            const bool prefixoUnico = it != faixasMunic.end() && it->second.size() == 1
                                      && it->second[0].first == it->second[0].second;
            l[2] = prefixoUnico ? it->second[0].first : QString();
            l[3] = (it == faixasMunic.end() || prefixoUnico) ? QStringLiteral("0") : QStringLiteral("1");
        }
        marca(QStringLiteral("TB8MUNIC"));
    }
    // Groups rows by code length and replaces only those levels, so a cbo.csv with just six-digit
    // codes keeps the existing rows of lengths 2, 3 and 4.
    auto substituiNiveis = [this](const QString &nome, const QList<QStringList> &linhas) {
        std::map<int, QList<QStringList>> niveis;
        for (const QStringList &l : linhas) niveis[int(l[0].size())] << l;
        for (auto &[tamanho, ls] : niveis) substituiNivel(nome, tamanho, std::move(ls));
    };
    if (cnae) substituiNiveis(QStringLiteral("TB8CNAE"), linhasCnae);
    if (cbo) substituiNiveis(QStringLiteral("TB8CBO"), linhasCbo);
    if (natju) {
        tabela(QStringLiteral("TB8NATJU")).linhas = linhasNatju;
        marca(QStringLiteral("TB8NATJU"));
    }
    // Lists the official file names first, in the fixed order above, then the own-layout files in
    // name order.
    return usados;
}

// Derives rows and flags from the tables already loaded and then sorts every table. A table absent
// from the set is not created here.
void ConjuntoReferencias::completa()
{
    // State rows of the municipality tree: two-digit codes named after the state.
    if (const TabelaReferencia *uf = procura(QStringLiteral("TBUF")); uf && !uf->linhas.isEmpty()
                                                                      && m_tabelas.count(QStringLiteral("TB8MUNIC"))) {
        QList<QStringList> estados;
        // State row layout: the TBUF code, the TBUF name (its third field), no CEP prefix and
        // indicator "0". It replaces level 2, so repeated calls do not duplicate the state rows.
        for (const QStringList &l : uf->linhas) estados << QStringList{l[0], l[2], QString(), QStringLiteral("0")};
        substituiNivel(QStringLiteral("TB8MUNIC"), 2, estados);
    }
    // Municipality names as declarations carry them: upper case, accents kept
    // ("BOM JESUS DE GOIÁS"), one character for one, so the names compare.
    if (m_tabelas.count(QStringLiteral("TB8MUNIC")))
        for (QStringList &l : tabela(QStringLiteral("TB8MUNIC")).linhas) {
            // Rows still without an indicator get "0".
            if (l[3].isEmpty()) l[3] = QStringLiteral("0");
            if (l.size() > 1) l[1] = MaiusculasComAcentos(l[1]);
        }
    // Occupation tree: every occupation under its subgroup (3) and family (4);
    // levels without a name of their own get a plain label with the code.
    if (m_tabelas.count(QStringLiteral("TB8CBO"))) {
        TabelaReferencia &cbo = tabela(QStringLiteral("TB8CBO"));
        QSet<QString> codigos;
        for (const QStringList &l : cbo.linhas) codigos.insert(l[0]);
        QList<QStringList> novas;
        // For each six-digit occupation, adds any missing ancestor of length 2, 3 and 4. Example:
        // "223505" with none of "22", "223" or "2235" present adds "Subgrupo principal 22",
        // "Subgrupo 223" and "Família ocupacional 2235"; the set stops another occupation of the
        // same family from adding them again.
        for (const QStringList &l : cbo.linhas) {
            if (l[0].size() != 6) continue;
            const std::pair<int, const char *> niveis[] = {
                {2, "Subgrupo principal %1"}, {3, "Subgrupo %1"}, {4, "Família ocupacional %1"}};
            for (const auto &[tamanho, rotulo] : niveis) {
                const QString pai = l[0].left(tamanho);
                if (codigos.contains(pai)) continue;
                codigos.insert(pai);
                novas << QStringList{pai, QString::fromUtf8(rotulo).arg(pai), QString(), QString()};
            }
        }
        // The new rows are appended here and put in code order by the sort below.
        cbo.linhas += novas;
        for (QStringList &l : cbo.linhas) {
            // Flags are filled only when empty, so values supplied by a TB8CBO file stay. Rows
            // that are not six characters long get "0" for both.
            if (l[2].isEmpty()) l[2] = criticaAnalfabeto(l[0]) ? QStringLiteral("1") : QStringLiteral("0");
            if (l[3].isEmpty()) l[3] = criticaEscolaridade(l[0]) ? QStringLiteral("1") : QStringLiteral("0");
        }
    }
    // Orders every table by its fields, compared in turn as strings. A row whose fields are a
    // prefix of another's ties with it, and stable_sort keeps their order. Example: state "35"
    // sorts before municipality "3512345" because "35" < "3512345" as strings.
    for (auto &p : m_tabelas)
        std::stable_sort(p.second.linhas.begin(), p.second.linhas.end(),
                         [](const QStringList &a, const QStringList &b) {
                             for (int i = 0; i < std::min(a.size(), b.size()); ++i)
                                 if (a[i] != b[i]) return a[i] < b[i];
                             return false;
                         });
}

// Writes only the tables the catalogue lists as reference tables, in catalogue order; other tables
// in the set are never written.
void ConjuntoReferencias::gravaPasta(const QString &pasta) const
{
    QDir().mkpath(pasta);
    // Quotes a value only when it holds ';' or '"', doubling the inner quotes: a"b;c becomes
    // "a""b;c".
    auto campo = [](const QString &v) -> QString {
        if (!v.contains(QLatin1Char(';')) && !v.contains(QLatin1Char('"'))) return v;
        QString r = v;
        r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + r + QLatin1Char('"');
    };
    for (const Tabela &def : catalogoTabelas()) {
        if (def.grupo != Tabela::Referencia) continue;
        const QString nome = QLatin1String(def.nome);
        const TabelaReferencia *existente = procura(nome);
        // Takes a copy of the stored table, or a header-only table when it was never loaded.
        const TabelaReferencia t = existente ? *existente : TabelaReferencia{def.nomesCampos(), {}};
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves the previous file in place.
        QSaveFile f(QDir(pasta).filePath(nome + QStringLiteral(".csv")));
        if (!f.open(QIODevice::WriteOnly)) throw ErroReferencia(f.fileName(), 0, QStringLiteral("não foi possível gravar"));
        // The header uses the table's own field names.
        QString texto = t.campos.join(QLatin1Char(';')) + QLatin1Char('\n');
        for (const QStringList &l : t.linhas) {
            QStringList cs;
            for (const QString &v : l) cs << campo(v);
            texto += cs.join(QLatin1Char(';')) + QLatin1Char('\n');
        }
        f.write(texto.toUtf8());
        if (!f.commit()) throw ErroReferencia(f.fileName(), 0, QStringLiteral("não foi possível gravar"));
    }
}

}  // namespace kova
