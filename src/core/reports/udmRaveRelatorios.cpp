/*
 * Turns stored field text into printed text and builds the data sets the reports read.
 * `ExibicaoCampos` looks up each field name in a fixed table of rules and applies the matching
 * display function; a type field seen earlier decides how the next inscription is shown.
 * `IndiceCampo` finds columns in a record, keeping per-thread caches of where a name was last
 * found. The data-set functions read result tables through `LeituraResultado`.
 * `ConsultaDeclaracao` builds the declaration SQL together with bound values that must keep the
 * same order. `qrConsulta` groups its rows in memory, while `LeituraDeclaracao` streams them:
 * `inicia` first, then `proximoEstabelecimento`, each followed by `proximoVinculo` until it
 * returns false.
 */
#include "udmRaveRelatorios.h"

#include "data/BancoDados.h"
#include "data/CursorLeitura.h"
#include "data/ErroBanco.h"
#include "data/ResultadosEstacao.h"
#include "data/Esquema.h"
#include "rules/Inscricoes.h"
#include "rules/TabelasReferencia.h"

#include <QHash>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <algorithm>
#include <stdexcept>

namespace kova {

// --- Display rules -----------------------------------------------------------

QString ExibeInscricao(const QString &numero, const QString &tipo)
{
    const QString t = tipo.trimmed();
    // Only types 1, 3 and 4 are formatted; any other type, even with a number present, prints
    // nothing.
    if (t != u"1" && t != u"3" && t != u"4") return {};
    if (numero.trimmed().isEmpty()) return {};
    return FormataInscricao(numero.trimmed(), t, TiposInscricao::ComCpf);
}

QString NomeTipoInscricao(const QString &tipo)
{
    const QString t = tipo.trimmed();
    if (t == u"1") return QStringLiteral("CNPJ");
    if (t == u"3") return QStringLiteral("CEI");
    if (t == u"4") return QStringLiteral("CPF");
    // An unknown or blank type gets the generic label rather than an empty one.
    return QStringLiteral("Inscrição");
}

QString ExibeCeiVinculado(const QString &cei)
{
    const QString c = cei.trimmed();
    // Zeros, or the "00" a file puts before a blank CEI, are no CEI.
    if (SoDigitos(c) && TiraZerosEsquerda(c).isEmpty()) return {};
    // A real CEI is brought to 14 characters by `AjustaZeros` and always formatted as type 3,
    // whatever the record's own type field says.
    return FormataInscricao(AjustaZeros(c, 14), QStringLiteral("3"));
}

QString ExibeDataEncerramento(const QString &data)
{
    const QString d = data.trimmed();
    if (d.isEmpty() || d == QStringLiteral("00000000")) return {};
    return FormataData(d);
}

QString ExibeInteiro(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    // Text with a non-digit is shown as typed. Digits lose their leading zeros: "0042" prints "42"
    // and "000" prints nothing.
    if (!SoDigitos(t)) return t;
    const QString sem = TiraZerosEsquerda(t);
    return sem.isEmpty() ? QString() : sem;
}

QString ExibeValor(const QString &digitos)
{
    const auto v = LeValorArmazenado(digitos);
    // An empty result covers both a blank value and one `LeValorArmazenado` cannot read.
    return v ? FormataCentavos(*v) : QString();
}

QString ExibePercentual(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) return {};
    if (!SoDigitos(t)) return t;
    // Leading zeros go through the int conversion: "015" prints "15%".
    return QString::number(t.toInt()) + u'%';
}

QString ExibeMunicipioTrabalho(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty() || c == QStringLiteral("0000000")) return {};
    // The first two characters, then the last five: "1234567" prints "12-34567".
    return c.left(2) + u'-' + c.mid(c.size() - 5);
}

// Only the part of the mask before the first ';' is used. Each of 9 0 a A L l C c # takes the next
// character of the value, or a blank once the value runs out; '\' makes the next mask character
// literal; anything else is copied. Value characters beyond the slots are dropped. Example:
// "12345678901" with "999.99999.99.9" gives "123.45678.90.1".
QString AplicaMascara(const QString &valor, const QString &mascara)
{
    if (valor.trimmed().isEmpty()) return {};
    const QString forma = mascara.section(u';', 0, 0);
    QString r;
    int i = 0;
    for (int m = 0; m < forma.size(); ++m) {
        const QChar c = forma[m];
        if (c == u'\\' && m + 1 < forma.size()) {
            r += forma[++m];
        } else if (QStringView(u"90aALlCc#").contains(c)) {
            r += i < valor.size() ? valor[i] : QChar(u' ');
            ++i;
        } else {
            r += c;
        }
    }
    return r;
}

namespace {

enum class Regra { Tipo, Inscricao, CeiVinculado, Encerramento, Inteiro, Valor, MunicipioTrabalho, Mascara, Percentual };

// One display rule per field; `mascara` and `campoTipo` are filled only for the rules that read
// them.
struct RegraCampo {
    Regra regra;
    QString mascara;          // Mascara
    QString campoTipo;        // Inscricao: the type field of the same record
};

// These three masks are also compared by value in `exibe`, to blank out an all-zero date or CNPJ.
const QString kCnpj = QStringLiteral("99.999.999/9999-99;0;_");
const QString kData = QStringLiteral("99/99/9999;0;_");
const QString kDiaMes = QStringLiteral("99/99;0;_");

// Built once on first use. Keys are lower-cased on insertion, so lookups must lower-case the name
// too. A later `poe` for the same key replaces an earlier one.
const QHash<QString, RegraCampo> &regras()
{
    static const QHash<QString, RegraCampo> r = [] {
        QHash<QString, RegraCampo> h;
        auto poe = [&h](const QString &campo, RegraCampo rc) { h.insert(campo.toLower(), rc); };
        for (const char *c : {"InInscrEstabelecimento", "InInscrResponsavel", "tipoinscricao"})
            poe(QLatin1String(c), {Regra::Tipo, {}, {}});
        poe(QStringLiteral("CoCgcCeiEstabelecimento"), {Regra::Inscricao, {}, QStringLiteral("InInscrEstabelecimento")});
        poe(QStringLiteral("CoCgcCeiResponsavel"), {Regra::Inscricao, {}, QStringLiteral("InInscrResponsavel")});
        poe(QStringLiteral("inscricao"), {Regra::Inscricao, {}, QStringLiteral("tipoinscricao")});
        poe(QStringLiteral("CoCgcVinculado"), {Regra::CeiVinculado, {}, {}});
        poe(QStringLiteral("DaEncerramentoAtividade"), {Regra::Encerramento, {}, {}});
        for (const char *c : {"NuEnderecoEstabelecimento", "NuVinculosEstabelecimento", "AnChegadaEmpregado",
                              "NuVinculoPatMaior5", "NuVinculoPatMenor5", "NuTotalDesligados"})
            poe(QLatin1String(c), {Regra::Inteiro, {}, {}});
        for (const char *c : {"VaSalContratualEmpregado", "VaJaneiroEmpregado", "VaFevereiroEmpregado",
                              "VaMarcoEmpregado", "VaAbrilEmpregado", "VaMaioEmpregado", "VaJunhoEmpregado",
                              "VaJulhoEmpregado", "VaAgostoEmpregado", "VaSetembroEmpregado", "VaOutubroEmpregado",
                              "VaNovembroEmpregado", "VaDezembroEmpregado", "Va13AdiantamentoEmpregado",
                              "Va13ParcelaFinalEmpregado", "VaAvisoPrevioEmpregado"})
            poe(QLatin1String(c), {Regra::Valor, {}, {}});
        // Every field of either catalogue table whose name begins with "VaGlobal" is printed as a
        // money value, so new such fields need no entry here.
        for (const Tabela *t : {tabelaPorNome(QStringLiteral("BD8Emp")), tabelaPorNome(QStringLiteral("BD8Vinc"))})
            for (const Campo &c : t->campos)
                if (QLatin1String(c.nome).startsWith(QLatin1String("VaGlobal")))
                    poe(QLatin1String(c.nome), {Regra::Valor, {}, {}});
        poe(QStringLiteral("CoMunicipioTrabalho"), {Regra::MunicipioTrabalho, {}, {}});

        auto mascara = [&poe](const QString &campo, const QString &m) { poe(campo, {Regra::Mascara, m, {}}); };
        for (const char *c : {"CoCNPJAssociativa", "CoCNPJSindical", "CoCNPJAssistencial", "CoCNPJConfederativa",
                              "CoCNPJCentralizada", "CoCNPJPrimAssociativa", "CoCNPJSegAssociativa"})
            mascara(QLatin1String(c), kCnpj);
        mascara(QStringLiteral("CoCpfEmpregado"), QStringLiteral("999.999.999-99;0;_"));
        mascara(QStringLiteral("CoPisPasepEmpregado"), QStringLiteral("999.99999.99.9;0;_"));
        mascara(QStringLiteral("copispasep"), QStringLiteral("999.99999.99.9;0;_"));
        for (const char *c : {"DaNascimentoEmpregado", "DaAdmissaoEmpregado", "DaAdmissao"}) mascara(QLatin1String(c), kData);
        for (const char *c : {"DaDesligamentoEmpregado", "DaInicioprimeiroAfas", "DaFinalPrimeiroAfas",
                              "DaInicioSegundoAfas", "DaFinalSegundoAfas", "DaInicioTerceiroAfas",
                              "DaFinalTerceiroAfas"})
            mascara(QLatin1String(c), kDiaMes);
        mascara(QStringLiteral("CoCepEstabelecimento"), QStringLiteral("99999-999;0;"));
        mascara(QStringLiteral("CoCepRespArquivo"), QStringLiteral("99999-999;0;"));
        mascara(QStringLiteral("CoMunicipio"), QStringLiteral("99-99999;0;"));
        mascara(QStringLiteral("CoMunicipioRespArquivo"), QStringLiteral("99-99999;0;"));
        mascara(QStringLiteral("CoCnae2"), QStringLiteral("9999-99/9;0"));
        mascara(QStringLiteral("CoNaturezaJuridica"), QStringLiteral("999-9;0;_"));
        for (const char *c : {"PoAdmCozinha", "PoServicoProprio", "PoRefeicaoConvenio", "PoRefeicaoTransportadora",
                              "PoCestaAlimento", "PoAlimentacaoConvenio"})
            poe(QLatin1String(c), {Regra::Percentual, {}, {}});
        mascara(QStringLiteral("prefixo"), QStringLiteral("(99);0;_"));
        mascara(QStringLiteral("InscricaoPrefixo"), QStringLiteral("99.999.999/9999-99(99);0;_"));
        mascara(QStringLiteral("Seq"), QStringLiteral("(99);0;_"));
        return h;
    }();
    return r;
}

// A field absent from the record and a NULL value both read as an empty string.
QString textoCampo(const QSqlRecord &r, const QString &campo)
{
    const int i = IndiceCampo(r, campo);
    if (i < 0) return {};
    const QVariant v = r.value(i);
    return v.isNull() ? QString() : v.toString();
}

// Whether `s` is a literal of the program (QStringLiteral): its letters stay
// where they are for the whole run, so their address names them.
bool literal(const QString &s)
{
    return !s.isEmpty() && !s.data_ptr().isMutable();
}

// The rule of a field, looked up by its name as written (the rules are by lower-case name).
const RegraCampo *regra(const QString &campo)
{
    // Two per-thread caches sit in front of the shared rule table: one by the address of a literal
    // name, one by the name exactly as spelled. A name with no rule is cached as nullptr, so a
    // miss is remembered as well.
    thread_local QHash<const QChar *, const RegraCampo *> porEndereco;
    const bool fixo = literal(campo);
    if (fixo)
        if (const auto it = porEndereco.constFind(campo.constData()); it != porEndereco.cend()) return *it;
    thread_local QHash<QString, const RegraCampo *> porNome;
    auto it = porNome.constFind(campo);
    if (it == porNome.cend()) {
        const auto r = regras().constFind(campo.toLower());
        // A pointer into `regras()` stays valid because that hash is const and is never changed
        // after it is built.
        it = porNome.insert(campo, r == regras().cend() ? nullptr : &*r);
    }
    if (fixo) porEndereco.insert(campo.constData(), *it);
    return *it;
}

}  // namespace

// Tries the cached position first. If it is still within the record, and the name there is the
// very same text or matches case-insensitively, no search is done. Otherwise it falls back to
// `indexOf` and remembers the result.
int IndiceCampo(const QSqlRecord &registro, const QString &campo)
{
    // The reports read the same few record layouts row after row: where a name
    // was last found is checked first.
    // The rows of a query share their column names: the name kept from the
    // last find is the same text, with no need to compare its letters.
    struct Posicao {
        int indice;
        QString nome;   // as the record spells it
    };
    thread_local QHash<QString, Posicao> ultimo;
    // A literal name is found by its address, without reading its letters.
    thread_local QHash<const QChar *, Posicao> porEndereco;
    const bool fixo = literal(campo);
    const Posicao *p = nullptr;
    if (fixo) {
        if (const auto it = porEndereco.constFind(campo.constData()); it != porEndereco.cend()) p = &*it;
    } else if (const auto it = ultimo.constFind(campo); it != ultimo.cend()) {
        p = &*it;
    }
    if (p && p->indice < registro.count()) {
        const QString nome = registro.fieldName(p->indice);
        // A shared data pointer shows the name is the kept one without comparing letters. The
        // case-insensitive compare covers a record whose names are separate copies.
        if (nome.constData() == p->nome.constData() || nome.compare(campo, Qt::CaseInsensitive) == 0) return p->indice;
    }
    const int i = registro.indexOf(campo);
    // A name that is not found returns -1 and is not cached, so each later call searches again.
    if (i >= 0) {
        const Posicao nova{i, registro.fieldName(i)};
        if (fixo) porEndereco.insert(campo.constData(), nova);
        else ultimo.insert(campo, nova);
    }
    return i;
}

int IndiceCampo(const QSqlRecord &registro, const char *campo)
{
    // By the name's address, checked against the name kept with it.
    struct Posicao {
        QByteArray campo;
        int indice;
        QString nome;   // as the record spells it
    };
    thread_local QHash<const char *, Posicao> porEndereco;
    // A char pointer can be reused for different text, so the stored copy of the name is compared
    // too. Only the identical record name string is accepted here; anything else goes through the
    // QString overload.
    if (const auto it = porEndereco.constFind(campo);
        it != porEndereco.cend() && it->indice < registro.count() && qstrcmp(it->campo, campo) == 0) {
        const QString nome = registro.fieldName(it->indice);
        if (nome.constData() == it->nome.constData()) return it->indice;
    }
    const int i = IndiceCampo(registro, QString::fromLatin1(campo));
    if (i >= 0) {
        // The address cache is emptied once it passes 4096 entries, which keeps it from growing
        // without bound.
        if (porEndereco.size() > 4096) porEndereco.clear();
        porEndereco.insert(campo, {QByteArray(campo), i, registro.fieldName(i)});
    }
    return i;
}

QString ExibicaoCampos::exibe(const QString &campo, const QString &valor)
{
    const RegraCampo *it = regra(campo);
    // A field with no rule keeps its text minus trailing blanks, or prints nothing when only
    // blanks remain.
    if (!it) return TiraEspacosDireita(valor).trimmed().isEmpty() ? QString() : TiraEspacosDireita(valor);
    switch (it->regra) {
    case Regra::Tipo:
        // A type field prints nothing. It only records the type for the inscription that follows,
        // so the type must be shown before its number.
        m_tipoInscricao = valor.trimmed();
        return {};
    case Regra::Inscricao:
        return ExibeInscricao(valor, m_tipoInscricao);
    case Regra::CeiVinculado:
        return ExibeCeiVinculado(valor);
    case Regra::Encerramento:
        return ExibeDataEncerramento(valor);
    case Regra::Inteiro:
        return ExibeInteiro(valor);
    case Regra::Valor:
        return ExibeValor(valor);
    case Regra::MunicipioTrabalho:
        return ExibeMunicipioTrabalho(valor);
    case Regra::Mascara:
        // "Seq" is normalized before masking: "7" becomes "07" and prints as "(07)".
        if (campo.compare(QLatin1String("Seq"), Qt::CaseInsensitive) == 0 && SoDigitos(valor.trimmed())
            && !valor.trimmed().isEmpty())
            return AplicaMascara(AjustaZeros(QString::number(valor.trimmed().toInt()), 2), it->mascara);
        // A date of zeros is no date: "00/00" would read as one.
        // Nor a CNPJ of zeros a CNPJ.
        if ((it->mascara == kData || it->mascara == kDiaMes || it->mascara == kCnpj) && SoDigitos(valor.trimmed())
            && TiraZerosEsquerda(valor.trimmed()).isEmpty())
            return {};
        return AplicaMascara(valor, it->mascara);
    case Regra::Percentual:
        return ExibePercentual(valor);
    }
    return valor;
}

// For an inscription, the type field of the same record is shown first whenever the record has
// one. Without that step, the number would be formatted with whatever type was seen last.
QString ExibicaoCampos::operator()(const QSqlRecord &registro, const QString &campo)
{
    const RegraCampo *it = regra(campo);
    if (it && it->regra == Regra::Inscricao && IndiceCampo(registro, it->campoTipo) >= 0)
        exibe(it->campoTipo, textoCampo(registro, it->campoTipo));
    return exibe(campo, textoCampo(registro, campo));
}

// --- Data sets -----------------------------------------------------------------

namespace {

// Each row's record is copied out, so the list stays usable after the query is gone.
QList<QSqlRecord> linhas(QSqlQuery q)
{
    QList<QSqlRecord> r;
    while (q.next()) r.append(q.record());
    return r;
}

// A record of `campos` read from the columns prefix + name of the query's current row.
QSqlRecord registroPrefixado(const QSqlQuery &q, const Tabela &t, const QString &prefixo)
{
    QSqlRecord r;
    for (const Campo &c : t.campos) {
        QSqlField f(QLatin1String(c.nome), QMetaType(QMetaType::QString));
        f.setValue(q.value(prefixo + QLatin1String(c.nome)));
        r.append(f);
    }
    return r;
}

// Example: alias "Identificacao" with prefix "i_" gives "Identificacao.NuDisquete AS
// i_NuDisquete". The prefixes keep two tables' equal names apart in one row.
QString colunasPrefixadas(const Tabela &t, const QString &alias, const QString &prefixo)
{
    QStringList r;
    for (const Campo &c : t.campos)
        r << alias + u'.' + QLatin1String(c.nome) + QStringLiteral(" AS ") + prefixo + QLatin1String(c.nome);
    return r.join(QStringLiteral(", "));
}

}  // namespace

QList<LinhaProtocolo> quProtocolo(QSqlDatabase db)
{
    QList<LinhaProtocolo> r;
    const LeituraResultado fonte(db, QStringLiteral("te8ProID"));
    // Both tables are read from the database `LeituraResultado` found; when either table is
    // missing, the list is empty.
    if (!fonte.existe() || !existeTabela(fonte.db(), QStringLiteral("te8ProES"))) return r;
    db = fonte.db();
    const Tabela &id = *tabelaPorNome(QStringLiteral("te8ProID"));
    const Tabela &es = *tabelaPorNome(QStringLiteral("te8ProES"));
    // Files in number order ("10" after "9"), establishments in key order within a file.
    QSqlQuery q = executa(db, QStringLiteral("SELECT ") + colunasPrefixadas(id, QStringLiteral("Identificacao"), QStringLiteral("i_"))
                                  + QStringLiteral(", ") + colunasPrefixadas(es, QStringLiteral("Estabelecimentos"), QStringLiteral("e_"))
                                  + QStringLiteral(" FROM te8ProID Identificacao, te8ProES Estabelecimentos"
                                                   " WHERE Identificacao.NuDisquete = Estabelecimentos.NuDisquete"
                                                   " ORDER BY CAST(Identificacao.NuDisquete AS INTEGER),"
                                                   " Estabelecimentos.CoCgcCeiEstabelecimento,"
                                                   " Estabelecimentos.NuPrefixoEstabelecimento"));
    while (q.next())
        r.append({registroPrefixado(q, id, QStringLiteral("i_")), registroPrefixado(q, es, QStringLiteral("e_"))});
    return r;
}

QList<QSqlRecord> quErros(QSqlDatabase db)
{
    const LeituraResultado fonte(db, QStringLiteral("Te8ErrWa"));
    if (!fonte.existe()) return {};
    // rowid keeps rows with equal errwar in the order they were stored.
    return linhas(executa(fonte.db(), QStringLiteral("SELECT * FROM Te8ErrWa ORDER BY errwar, rowid")));
}

QList<QSqlRecord> quErroStru(QSqlDatabase db)
{
    const LeituraResultado fonte(db, QStringLiteral("Te8stru"));
    if (!fonte.existe()) return {};
    return linhas(executa(fonte.db(), QStringLiteral("SELECT * FROM Te8stru ORDER BY Sequencia")));
}

QList<QSqlRecord> ta8importacao(QSqlDatabase db)
{
    const LeituraResultado fonte(db, QStringLiteral("TE8Imp"));
    if (!fonte.existe()) return {};
    return linhas(executa(fonte.db(), QStringLiteral("SELECT * FROM TE8Imp ORDER BY CoCgcCeiEstabelecimento, "
                                             "NuPrefixoEstabelecimento")));
}

QList<SequenciaImportacao> quSequencias(QSqlDatabase db)
{
    QList<SequenciaImportacao> r;
    const LeituraResultado fonte(db, QStringLiteral("TE8Imp"));
    if (!fonte.existe()) return r;
    // Codes "0000" are left out by the query and blank codes by the loop. DISTINCT works on the
    // pair, so one Seq with two codes appears twice.
    QSqlQuery q = executa(fonte.db(), QStringLiteral("SELECT DISTINCT Seq, CoImp FROM TE8Imp WHERE CoImp <> ? ORDER BY Seq"),
                          {QStringLiteral("0000")});
    while (q.next()) {
        const QString coImp = q.value(1).toString().trimmed();
        if (!coImp.isEmpty()) r.append({q.value(0).toString().trimmed(), coImp});
    }
    // By number: "10" after "9".
    std::stable_sort(r.begin(), r.end(), [](const SequenciaImportacao &a, const SequenciaImportacao &b) {
        return a.seq.toInt() < b.seq.toInt();
    });
    return r;
}

QString TextoMensagemRelatorio(const QString &numero)
{
    const Mensagem *m = TabelasReferencia::atual().mensagem(numero.trimmed());
    // An unknown message number gives an empty text.
    return m ? m->texto.trimmed() : QString();
}

// --- The declaration query ----------------------------------------------------

QString TextoClassificacao(OrdemDeclaracao ordem)
{
    switch (ordem) {
    case OrdemDeclaracao::Pis: return QStringLiteral("código PIS/PASEP");
    case OrdemDeclaracao::Nome: return QStringLiteral("Nome do empregado");
    case OrdemDeclaracao::Uso: return QStringLiteral("Para uso da empresa");
    }
    return {};
}

namespace {

// Table names cannot be bound: only the declaration and staging tables pass.
QString nomeTabela(const QString &nome, const char *declaracao, const char *trabalho)
{
    // Returns the canonical spelling, so "bd8emp" becomes "BD8Emp". Any other name throws before
    // it can reach the SQL.
    if (nome.compare(QLatin1String(declaracao), Qt::CaseInsensitive) == 0) return QLatin1String(declaracao);
    if (nome.compare(QLatin1String(trabalho), Qt::CaseInsensitive) == 0) return QLatin1String(trabalho);
    throw std::invalid_argument("tabela inválida para o relatório: " + nome.toStdString());
}

}  // namespace

QString TabelaEstabelecimentosRelatorio(const QString &nome) { return nomeTabela(nome, "BD8Emp", "Te8Emp"); }
QString TabelaVinculosRelatorio(const QString &nome) { return nomeTabela(nome, "BD8Vinc", "Te8Vinc"); }

QString ConsultaDeclaracao::sql() const
{
    const QString e = TabelaEstabelecimentosRelatorio(tabelaEstabelecimentos);
    const QString v = TabelaVinculosRelatorio(tabelaVinculos);
    QString s = QStringLiteral("SELECT ")
                + colunasPrefixadas(*tabelaPorNome(QStringLiteral("BD8Emp")), QStringLiteral("Empresa"), QStringLiteral("e_"))
                + QStringLiteral(", ")
                + colunasPrefixadas(*tabelaPorNome(QStringLiteral("BD8Vinc")), QStringLiteral("Vinculo"), QStringLiteral("v_"))
                + QStringLiteral(" FROM ") + e + QStringLiteral(" Empresa LEFT OUTER JOIN ") + v
                + QStringLiteral(" Vinculo ON Vinculo.AnBase = Empresa.AnBase"
                                 " AND Vinculo.CoCgcCeiEstabelecimento = Empresa.CoCgcCeiEstabelecimento"
                                 " AND Vinculo.NuPrefixoEstabelecimento = Empresa.NuPrefixoEstabelecimento");
    // The "Parcial" conditions sit in the ON clause of the LEFT JOIN rather than in WHERE. A
    // chosen establishment with none of the ticked employees therefore still appears, as one row
    // with NULL link columns.
    if (modo == ModoDeclaracao::Parcial) {
        QStringList ou;
        for (const EmpregadoSelecionado &p : empregados) {
            QString c = QStringLiteral("(Vinculo.CoPisPasepEmpregado = ? AND Vinculo.DaAdmissaoEmpregado = ?");
            // `valores` adds the name under this same test; the two must agree, or the bound
            // values shift onto the wrong placeholders.
            if (p.pis == QStringLiteral("00000000000")) c += QStringLiteral(" AND Vinculo.NoEmpregado = ?");
            ou << c + u')';
        }
        // No employee chosen: no link qualifies.
        s += QStringLiteral(" AND (") + (ou.isEmpty() ? QStringLiteral("1 = 0") : ou.join(QStringLiteral(" OR ")))
             + u')';
    }
    // An empty establishment list leaves only the year filter, so every establishment of the year
    // is read.
    s += QStringLiteral(" WHERE Empresa.AnBase = ?");
    if (!estabelecimentos.isEmpty()) {
        QStringList ou;
        for (qsizetype i = 0; i < estabelecimentos.size(); ++i)
            ou << QStringLiteral("(Empresa.CoCgcCeiEstabelecimento = ? AND Empresa.NuPrefixoEstabelecimento = ?)");
        s += QStringLiteral(" AND (") + ou.join(QStringLiteral(" OR ")) + u')';
    }
    static const char *const ordens[] = {"CoPisPasepEmpregado", "NoEmpregado", "TxUsoEmpregado"};
    // Ordering by the establishment key first keeps each establishment's rows together. Both
    // readers rely on this to detect the end of an establishment when its key changes.
    s += QStringLiteral(" ORDER BY Empresa.CoCgcCeiEstabelecimento, Empresa.NuPrefixoEstabelecimento, Vinculo.")
         + QLatin1String(ordens[int(ordem)]) + QStringLiteral(", Vinculo.DaAdmissaoEmpregado");
    return s;
}

// Values follow the placeholders' order in `sql()`: first the ON-clause employees, then the year,
// then the establishment pairs.
QVariantList ConsultaDeclaracao::valores() const
{
    QVariantList r;
    if (modo == ModoDeclaracao::Parcial)
        for (const EmpregadoSelecionado &p : empregados) {
            r << p.pis << p.admissao;
            if (p.pis == QStringLiteral("00000000000")) r << p.nome;
        }
    r << QString::number(anoBase);
    for (const EstabelecimentoEscolhido &e : estabelecimentos) r << e.inscricao << e.prefixo;
    return r;
}

// Runs the whole declaration in memory. A change of establishment key starts a new entry; a row
// whose link key is NULL comes from the outer join and adds no link.
QList<EstabelecimentoDeclarado> qrConsulta(QSqlDatabase db, const ConsultaDeclaracao &consulta)
{
    QSqlQuery q(db);
    leituraSequencial(q);
    if (!q.prepare(consulta.sql())) throw ErroBanco::de(q.lastError(), QStringLiteral("qrConsulta"));
    for (const QVariant &v : consulta.valores()) q.addBindValue(v);
    if (!q.exec()) throw ErroBanco::de(q.lastError(), QStringLiteral("qrConsulta"));

    const Tabela &te = *tabelaPorNome(QStringLiteral("BD8Emp"));
    const Tabela &tv = *tabelaPorNome(QStringLiteral("BD8Vinc"));
    QList<EstabelecimentoDeclarado> r;
    QString chaveAnterior;
    while (q.next()) {
        const QString chave = q.value(QStringLiteral("e_CoCgcCeiEstabelecimento")).toString() + u'/'
                              + q.value(QStringLiteral("e_NuPrefixoEstabelecimento")).toString();
        if (r.isEmpty() || chave != chaveAnterior) {
            r.append({registroPrefixado(q, te, QStringLiteral("e_")), {}});
            chaveAnterior = chave;
        }
        if (!q.value(QStringLiteral("v_CoCgcCeiEstabelecimento")).isNull())
            r.last().vinculos.append(registroPrefixado(q, tv, QStringLiteral("v_")));
    }
    return r;
}

// Holds the cursor and reading state behind `LeituraDeclaracao`. The bound values are kept as text
// for `executaLista`.
struct LeituraDeclaracao::Dados {
    Dados(QSqlDatabase db, const ConsultaDeclaracao &c) : cursor(db, c.sql())
    {
        for (const QVariant &v : c.valores()) valores << v.toString();
    }
    CursorLeitura cursor;
    QStringList valores;
    int colunasEmp = 0, colunasVinc = 0;
    bool temLinha = false;         // the cursor stands on a row not yet handed out
    QString chave;                 // the current establishment's key
    // A buffer reused for every column read, filled by `cursor.texto(i, texto)`.
    QString texto;
};

namespace {

QSqlRecord registroVazio(const Tabela &t)
{
    QSqlRecord r;
    for (const Campo &c : t.campos) r.append(QSqlField(QLatin1String(c.nome), QMetaType(QMetaType::QString)));
    return r;
}

}  // namespace

// Both records are built once from the catalogues and overwritten row after row. Their field
// counts mark where the establishment's columns end and the link's begin in each row.
LeituraDeclaracao::LeituraDeclaracao(QSqlDatabase db, const ConsultaDeclaracao &consulta)
    : m(std::make_unique<Dados>(db, consulta))
{
    m_estabelecimento = registroVazio(*tabelaPorNome(QStringLiteral("BD8Emp")));
    m_vinculo = registroVazio(*tabelaPorNome(QStringLiteral("BD8Vinc")));
    m->colunasEmp = int(m_estabelecimento.count());
    m->colunasVinc = int(m_vinculo.count());
}

LeituraDeclaracao::~LeituraDeclaracao() = default;

// Must run before the first `proximoEstabelecimento`. Clearing the key makes it null, so the first
// call skips no rows.
void LeituraDeclaracao::inicia()
{
    m->cursor.executaLista(m->valores);
    m->temLinha = m->cursor.proxima();
    m->chave.clear();
}

bool LeituraDeclaracao::proximoEstabelecimento()
{
    auto chaveDaLinha = [this]() -> QString {
        return m->cursor.texto(0) + u'/' + m->cursor.texto(1) + u'/' + m->cursor.texto(2);
    };
    // The columns of the key come first in the catalogue: base year, number, prefix.
    while (m->temLinha && !m->chave.isNull() && chaveDaLinha() == m->chave) m->temLinha = m->cursor.proxima();
    if (!m->temLinha) return false;
    m->chave = chaveDaLinha();
    for (int i = 0; i < m->colunasEmp; ++i) {
        m->cursor.texto(i, m->texto);
        m_estabelecimento.setValue(i, m->texto);
    }
    return true;
}

bool LeituraDeclaracao::proximoVinculo()
{
    // Returns false without consuming the row when the key changes, so the next
    // `proximoEstabelecimento` starts on that row.
    if (!m->temLinha || m->chave.isNull()) return false;
    const QString chave = m->cursor.texto(0) + u'/' + m->cursor.texto(1) + u'/' + m->cursor.texto(2);
    if (chave != m->chave) return false;
    // An establishment without links comes as one row with the link's columns NULL.
    if (m->cursor.texto(m->colunasEmp + 1).isNull()) {
        m->temLinha = m->cursor.proxima();
        return false;
    }
    for (int i = 0; i < m->colunasVinc; ++i) {
        m->cursor.texto(m->colunasEmp + i, m->texto);
        m_vinculo.setValue(i, m->texto);
    }
    m->temLinha = m->cursor.proxima();
    return true;
}

}  // namespace kova
