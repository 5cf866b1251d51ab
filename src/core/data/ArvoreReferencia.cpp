/*
 * Describes the reference selectors and turns their tables into display trees. A fixed descriptor
 * list names each selector's table, its code and name fields, and its tree form.
 * LeTabelaReferencia reads code/name pairs ordered by code, and MontaArvore nests them according
 * to the form. FiltraArvore narrows a tree to the lines matching a search, and NomeReferencia
 * looks up one name. The month selector has no table, so its twelve lines are built in memory.
 */
#include "ArvoreReferencia.h"

#include "BancoDados.h"
#include "Esquema.h"

#include <QStringList>

namespace kova {

namespace {

// Size given to most descriptors below; the others spell out their own.
const QSize kPadrao(427, 252);

// Decomposes to NFD, drops non-spacing marks and case-folds, so "Ação" and "ACAO" both become
// "acao"; search words and names go through it alike.
QString semAcentos(const QString &texto)
{
    const QString d = texto.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(d.size());
    for (const QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing) r += c;
    return r.toCaseFolded();
}

// Keeps the digits of a word made only of digits and '.', '-', '/': "12.34-5" gives "12345", while
// "12a" gives an empty result, meaning the word is not read as a code.
QString soDigitos(const QString &palavra)
{
    QString r;
    for (const QChar c : palavra) {
        if (c.isDigit()) r += c;
        else if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('/')) return {};
    }
    return r;
}

}  // namespace

const std::vector<DescricaoSeletor> &descricoesSeletores()
{
    // Built once, on the first call, as a function-local static; the references handed out by the
    // lookups stay valid for the whole run.
    static const std::vector<DescricaoSeletor> k = {
        {Seletor::Municipio, "TfrmT8Munic", "Relação de Unidades da Federação", "tvCodMunicipio", "TB8MUNIC",
         "CoMunicipio", "NoMunicipio", FormaArvore::DoisNiveis, 1, 7, "", "", kPadrao},
        {Seletor::Cnae, "TfmTb8Cnae", "Relação de Atividades Econômicas ( CNAE 2.0 )", "tvCNAE", "TB8CNAE", "CoCnae",
         "NoCnae", FormaArvore::DoisNiveis, 1, 7, "BD8Emp", "CoCnae2", kPadrao},
        {Seletor::NatJuridica, "TfmTb8NatJu", "Relação de Códigos de Natureza Jurídica", "tvNatJuridica", "TB8NATJU",
         "CoNaturezaJuridica", "NoNaturezaJuridica", FormaArvore::Plana, 0, 5, "BD8Emp", "CoNaturezaJuridica",
         kPadrao},
        {Seletor::Cbo, "TfmTb8CBO", "Relação dos Códigos de Ocupação ( CBO )", "tvCBO", "TB8CBO", "CoCbo", "NoCbo",
         FormaArvore::Ocupacao, 3, 6, "BD8Vinc", "CoCbo", QSize(518, 223)},
        {Seletor::Nacionalidade, "TfmTb8Nacio", "Relação de Nacionalidade", "tvNacionalidade", "TB8NACIO",
         "CoNacionalidade", "NoNacionalidade", FormaArvore::Plana, 0, 2, "BD8Vinc", "CoNacionalidade", kPadrao},
        {Seletor::Instrucao, "TfmTb8Instr", "Relação de Grau de Instrução", "tvInstrucao", "TB8INSTR", "CoInstrucao",
         "NoInstrucao", FormaArvore::Plana, 0, 2, "BD8Vinc", "CoInstrucao", QSize(424, 252)},
        {Seletor::Admissao, "TfmTp8adm", "Relação do Tipo de Admissão", "tvAdmissao", "TB8TPADM", "CoTipoAdmissao",
         "NoTipoAdmissao", FormaArvore::Plana, 0, 1, "BD8Vinc", "CoTipoAdmissao", kPadrao},
        {Seletor::Salario, "TfmTb8TpSal", "Relação de Tipo de Salário", "tvSalario", "TB8TPSAL",
         "CoTipoSalarioContratual", "NoTipoSalarioContratual", FormaArvore::Plana, 0, 1, "BD8Vinc",
         "CoTipoSalarioContratual", kPadrao},
        {Seletor::Vinculo, "TfmTb8Vinc", "Relação de Tipo de Vínculo Empregatício", "tvTpVinculo", "TB8VINC",
         "CoVinculo", "NoVinculo", FormaArvore::Plana, 0, 2, "BD8Vinc", "CoVinculo", kPadrao},
        {Seletor::Desligamento, "TfmTb8Desl", "Relação dos Tipos de Desligamento", "tvDesligamento", "TB8DESL",
         "CoCausaDesligamento", "NoCausaDesligamento", FormaArvore::Plana, 0, 2, "BD8Vinc", "CoCausaDesligamento",
         kPadrao},
        {Seletor::Raca, "TfmTb8Raca", "Relação de Raça/Cor", "tvRaca", "TB8RACA", "CoRaca", "NoRaca",
         FormaArvore::Plana, 0, 2, "BD8Vinc", "CoTipoRaca", kPadrao},
        {Seletor::Afastamento, "TfmTb8Afast", "Relação de Códigos de Afastamento", "TvAfastamento", "TB8AFAST",
         "CoAfastamento", "NoAfastamento", FormaArvore::Plana, 0, 2, "BD8Vinc", "", QSize(529, 279)},
        {Seletor::Deficiente, "TfmTb8Deficiente", "Relação de Deficiência", "tvDeficiente", "tbDefi",
         "CoTipoDeficiencia", "NoTipoDeficiencia", FormaArvore::Plana, 0, 1, "BD8Vinc", "CoDeficienteFisico",
         QSize(424, 252)},
        {Seletor::MesesAno, "TfmMesesAno", "Relação de Meses do Ano", "tvMesesAno", "", "", "", FormaArvore::Plana, 0,
         2, "BD8Vinc", "", QSize(263, 208)},
    };
    return k;
}

const DescricaoSeletor &descricaoSeletor(Seletor s)
{
    // Linear search over the list; a selector absent from it reaches Q_UNREACHABLE.
    for (const DescricaoSeletor &d : descricoesSeletores())
        if (d.seletor == s) return d;
    Q_UNREACHABLE();
}

QString LinhaReferencia(const QString &codigo, const QString &nome) { return codigo + kSeparadorLinha + nome; }

std::vector<std::pair<QString, QString>> LeTabelaReferencia(QSqlDatabase db, const DescricaoSeletor &d)
{
    std::vector<std::pair<QString, QString>> r;
    // A descriptor without a table yields no rows. Rows come sorted by code because MontaArvore
    // hangs each row under the group opened last.
    if (!*d.tabela) return r;
    // Table and field names come from the fixed list above, never from input.
    QSqlQuery q = executa(db, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                                  .arg(QLatin1String(d.campoCodigo), QLatin1String(d.campoNome),
                                       QLatin1String(d.tabela)));
    while (q.next()) r.emplace_back(q.value(0).toString(), q.value(1).toString());
    return r;
}

ArvoreReferencia MontaArvore(FormaArvore forma, const std::vector<std::pair<QString, QString>> &linhas)
{
    ArvoreReferencia raiz;
    // Path of the open groups: grupos[k] is the last group of level k.
    std::vector<NoReferencia *> grupos;
    // Places a node on the current path. A group asks for its level but is clamped to the depth of
    // the open path; a leaf goes one below the deepest open group. Resizing first drops every path
    // pointer into the vector about to grow, so the pointers left in grupos stay valid when
    // push_back reallocates.
    auto pendura = [&](NoReferencia no, int nivelGrupo) -> NoReferencia * {
        // nivelGrupo: the level this row takes when it is a group; -1 for a leaf.
        const int profundidade = nivelGrupo >= 0 ? std::min<int>(nivelGrupo, int(grupos.size())) : int(grupos.size());
        grupos.resize(profundidade);
        no.nivel = profundidade;
        std::vector<NoReferencia> &irmaos = profundidade == 0 ? raiz : grupos.back()->filhos;
        irmaos.push_back(std::move(no));
        return &irmaos.back();
    };
    for (const auto &[codigo, nome] : linhas) {
        NoReferencia no;
        no.codigo = codigo;
        no.linha = LinhaReferencia(codigo, nome);
        int nivelGrupo = -1;
        // In DoisNiveis, two-character codes are groups; every other code is a leaf under the
        // group opened last, or at the root before any group opens.
        if (forma == FormaArvore::DoisNiveis && codigo.size() == 2) nivelGrupo = 0;
        // In Ocupacao, codes of 2, 3 and 4 characters are groups of levels 0, 1 and 2. For
        // example, "01", "010" and "0101" nest, "010105" becomes a leaf at depth 3, and a later
        // "02" cuts the path back to the root.
        if (forma == FormaArvore::Ocupacao && codigo.size() >= 2 && codigo.size() <= 4)
            nivelGrupo = int(codigo.size()) - 2;
        // A flat form ignores the path: every row goes to the root at level 0.
        if (forma == FormaArvore::Plana) {
            no.nivel = 0;
            raiz.push_back(std::move(no));
            continue;
        }
        no.grupo = nivelGrupo >= 0;
        // A group opens a new level; a leaf leaves the path as it is, so the
        // next leaf goes under the same group.
        NoReferencia *posto = pendura(std::move(no), nivelGrupo);
        if (posto->grupo) grupos.push_back(posto);
    }
    return raiz;
}

ArvoreReferencia MontaArvore(QSqlDatabase db, const DescricaoSeletor &d)
{
    if (d.seletor == Seletor::MesesAno) return ArvoreMesesAno();
    return MontaArvore(d.forma, LeTabelaReferencia(db, d));
}

ArvoreReferencia ArvoreMesesAno()
{
    static const char *const nomes[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                        "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    ArvoreReferencia r;
    for (int m = 1; m <= 12; ++m) {
        NoReferencia no;
        // Codes run from "01" to "12", padded to two digits; lines read like "03 - Março".
        no.codigo = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        no.linha = no.codigo + QStringLiteral(" - ") + QString::fromUtf8(nomes[m - 1]);
        r.push_back(std::move(no));
    }
    return r;
}

// Returns the first `caracteres` characters, or the whole line when it is shorter.
QString TrechoEscolhido(const QString &linha, int caracteres) { return linha.left(caracteres); }

QString TextoDoCampo(const QString &tabela, const QString &campo, const QString &texto)
{
    const Tabela *t = tabelaPorNome(tabela);
    const int i = t ? t->indiceCampo(campo) : -1;
    // An unknown table or field, or a field without a positive size, returns the text unchanged.
    // Otherwise the text is cut to the field's size; for example, a size of 5 turns "ABCDEFG" into
    // "ABCDE".
    if (i < 0 || t->campos[size_t(i)].tamanho <= 0) return texto;
    return texto.left(t->campos[size_t(i)].tamanho);
}

bool LinhaCorresponde(const NoReferencia &no, const QString &busca)
{
    // Words are split on spaces, with accents and case removed; a search with no words matches
    // every line.
    const QStringList palavras = semAcentos(busca).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (palavras.isEmpty()) return true;
    // The name is what follows kSeparadorLinha; a line without it is searched whole.
    const qsizetype inicioNome = no.linha.indexOf(kSeparadorLinha);
    const QString nome = semAcentos(inicioNome < 0 ? no.linha : no.linha.mid(inicioNome + kSeparadorLinha.size()));
    for (const QString &p : palavras) {
        const QString digitos = soDigitos(p);
        // Each word must match, either as a prefix of the code when soDigitos reads it as a
        // number, or inside the name; one failing word rejects the line. For example, "71
        // pedreiro" needs a code starting with 71 (or "71" in the name) and "pedreiro" in the
        // name.
        const bool noCodigo = !digitos.isEmpty() && no.codigo.startsWith(digitos);
        if (!noCodigo && !nome.contains(p)) return false;
    }
    return true;
}

namespace {
// Fills `saida` with the narrowed copy of `no`; false when nothing of it stays.
bool filtra(const NoReferencia &no, const QString &busca, NoReferencia &saida)
{
    saida.linha = no.linha;
    saida.codigo = no.codigo;
    saida.nivel = no.nivel;
    saida.grupo = no.grupo;
    for (const NoReferencia &f : no.filhos) {
        NoReferencia copia;
        if (filtra(f, busca, copia)) saida.filhos.push_back(std::move(copia));
    }
    // A node with matching descendants keeps only those, without its own line being tested; only a
    // node with no matching descendant is tested itself.
    if (!saida.filhos.empty()) return true;
    if (!LinhaCorresponde(no, busca)) return false;
    saida.filhos = no.filhos;   // a group found by its own line keeps all its lines
    return true;
}
}  // namespace

ArvoreReferencia FiltraArvore(const ArvoreReferencia &arvore, const QString &busca)
{
    if (busca.trimmed().isEmpty()) return arvore;
    ArvoreReferencia r;
    for (const NoReferencia &no : arvore) {
        NoReferencia copia;
        if (filtra(no, busca, copia)) r.push_back(std::move(copia));
    }
    return r;
}

std::optional<QString> NomeReferencia(QSqlDatabase db, const DescricaoSeletor &d, const QString &codigo)
{
    // No table, or no row for the code, gives nullopt. The code is bound as a parameter, while the
    // identifiers come from the descriptor.
    if (!*d.tabela) return std::nullopt;
    QSqlQuery q = executa(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                  .arg(QLatin1String(d.campoNome), QLatin1String(d.tabela),
                                       QLatin1String(d.campoCodigo)),
                          {codigo});
    if (!q.next()) return std::nullopt;
    return q.value(0).toString();
}

}  // namespace kova
