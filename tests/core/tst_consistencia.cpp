// Whole-declaration check over small declarations built here: the cross-record
// findings, the reference year, the file mode, the selection and the run's
// progress and interruption.
#include "Apoio.h"
#include "ArquivoTeste.h"

#include "data/BancoDados.h"
#include "output/ugConsistencia.h"
#include "platform/Progresso.h"
#include "rules/TabelasReferencia.h"

#include <QProcess>
#include <QSqlRecord>
#include <QTest>

using namespace kova;
using kova::teste::InterlocutorRoteiro;
using kova::teste::ProgramaTeste;

namespace {

// The establishment, the responsible party and the selection test all use this number.
// SelecaoEstabelecimentos accepts it with or without dots, slash and dash. The "numero invalido"
// row of responsavel_data changes only its last digit and gets a 0053 finding, so this exact value
// is the one that passes.
const QString kCnpj = QStringLiteral("11222333000181");
// carregaReferencias writes this single value into both tbEmpreg and tbTrab, so the CoCNPJSindical
// field of the sound establishment and the sound link finds a matching reference row. modoArquivo
// blanks it to get findings.
const QString kSindicato = QStringLiteral("11444777000161");
// The duplicate rows of 1671 and 1672 carry this value after label 1624. The "outro PIS" row shows
// that changing it is enough to stop two links from being duplicates.
const QString kPis = QStringLiteral("12123456782");

// A sound establishment and a sound link; tests change single fields.
QVariantMap estabelecimentoLimpo()
{
    // Every value is a zero-padded string of the record's fixed width. AnBase 2007 matches the
    // year that roda fills in. Municipality, CEP, CNAE and legal nature match rows loaded by
    // carregaReferencias. NuVinculosEstabelecimento 000001 declares one link, so inserting no link
    // raises 1673.
    return {
        {"AnBase", "2007"}, {"CoCgcCeiEstabelecimento", kCnpj}, {"NuPrefixoEstabelecimento", "01"},
        {"CoCgcVinculado", "00000000000000"}, {"NoRazaoEstabelecimento", "EMPRESA MODELO LTDA"},
        {"EdEstabelecimento", "RUA DAS FLORES"}, {"NuEnderecoEstabelecimento", "000100"},
        {"TxComplemEstabelecimento", ""}, {"NoBairroEstabelecimento", "CENTRO"},
        {"CoCepEstabelecimento", "01310100"}, {"CoMunicipio", "3550308"}, {"NoMunicEstabelecimento", "SAO PAULO"},
        {"SgUf", "SP"}, {"NuDDD", "11"}, {"NuTelefone", "32223333"}, {"CoNaturezaJuridica", "2062"},
        {"NuProprietEstabelecimento", "01"}, {"MeDataBase", "05"}, {"InInscrEstabelecimento", "1"},
        {"InKovaNegEstabelecimento", "0"}, {"TxUsoEstabelecimento", ""}, {"NuVinculosEstabelecimento", "000001"},
        {"NuEstrangeirosEstabelec", "00000"}, {"InOpcaoAberta", ""}, {"InPorte", "1"}, {"InOptanteSimples", "2"},
        {"InEncerramentoAtividade", "2"}, {"DaEncerramentoAtividade", "00000000"}, {"InParticipaPAT", "2"},
        {"NuVinculoPatMaior5", "000000"}, {"NuVinculoPatMenor5", "000000"}, {"PoAdmCozinha", "000"},
        {"PoServicoProprio", "000"}, {"PoRefeicaoConvenio", "000"}, {"PoRefeicaoTransportadora", "000"},
        {"PoCestaAlimento", "000"}, {"PoAlimentacaoConvenio", "000"}, {"TxEmailEstabelecimento", ""},
        {"CoCNPJAssociativa", "00000000000000"}, {"VaGlobalAssociativa", "00000000"}, {"CoCNPJSindical", kSindicato},
        {"VaGlobalSindical", "00000000"}, {"CoCNPJAssistencial", "00000000000000"},
        {"VaGlobalAssistencial", "00000000"}, {"CoCNPJConfederativa", "00000000000000"},
        {"VaGlobalConfederativa", "00000000"}, {"InAtividadeAnoBase", "1"}, {"InSindicalizada", "2"},
        {"CoCNPJCentralizada", "00000000000000"}, {"CoCnae2", "6201500"}, {"InCentralizada", "2"},
    };
}

QVariantMap responsavelLimpo()
{
    // InRetificacao is an int here, not a string like the other fields. This record is only
    // checked when OpcoesConsistencia::criticaResponsavel is set, as in responsavel and in the
    // command run.
    return {
        {"CoCgcCeiResponsavel", kCnpj}, {"InInscrResponsavel", "1"}, {"NoResponsavelArquivo", "ESCRITORIO MODELO"},
        {"EdLogradouroRespArquivo", "RUA DAS FLORES"}, {"NuLogradouroRespArquivo", "000100"},
        {"TxComplementoRespArquivo", ""}, {"NoBairroRespArquivo", "CENTRO"}, {"CoCepRespArquivo", "01310100"},
        {"CoMunicipioRespArquivo", "3550308"}, {"NoMunicipioRespArquivo", "SAO PAULO"}, {"SgUfRespArquivo", "SP"},
        {"NuFoneDDD", "11"}, {"NuFoneAssinante", "32223333"}, {"TxEMailRespArquivo", ""},
        {"InRetificacao", 0}, {"DaRetificacao", "00000000"}, {"DaGeracao", "15012008"},
        {"NoResponsavelDeclaracao", "JOSE DA SILVA"},
    };
}

QVariantMap vinculoLimpo()
{
    // Pay is 000150000 in every month, and the two thirteenth-salary parts are 000075000 each.
    // That is exactly 1.5 times the monthly average, the boundary that vinculo_data probes.
    // Admission 01032005 and the PIS and name are what the duplicate checks compare.
    QVariantMap v = {
        {"AnBase", "2007"}, {"CoCgcCeiEstabelecimento", kCnpj}, {"NuPrefixoEstabelecimento", "01"},
        {"CoPisPasepEmpregado", kPis}, {"DaAdmissaoEmpregado", "01032005"}, {"NoEmpregado", "MARIA DA SILVA"},
        {"NuSequencialRegistro", "000001"}, {"DaNascimentoEmpregado", "15061980"}, {"CoNacionalidade", "10"},
        {"AnChegadaEmpregado", "0000"}, {"CoInstrucao", "07"}, {"NuCartTrabEmpregado", "12345678"},
        {"SeCartTrabEmpregado", "00001"}, {"CoCpfEmpregado", "52998224725"}, {"CoTipoAdmissao", "2"},
        {"VaSalContratualEmpregado", "000150000"}, {"CoTipoSalarioContratual", "1"}, {"HoSemanaisEmpregado", "44"},
        {"CoCbo", "252105"}, {"CoVinculo", "10"}, {"CoCausaDesligamento", "00"}, {"DaDesligamentoEmpregado", "0000"},
        {"Me13AdiantamentoEmpregado", "11"}, {"Va13AdiantamentoEmpregado", "000075000"},
        {"Me13ParcelaFinalEmpregado", "12"}, {"Va13ParcelaFinalEmpregado", "000075000"}, {"TxUsoEmpregado", ""},
        {"CoTipoRaca", "2"}, {"InDeficienteFisico", "2"}, {"CoDeficienteFisico", "0"},
        {"VaAvisoPrevioEmpregado", "000000000"}, {"InAlvaraEmpregado", "2"}, {"InSexo", "1"},
        {"CoMotivoPrimAfas", "00"}, {"DaInicioprimeiroAfas", "0000"}, {"DaFinalPrimeiroAfas", "0000"},
        {"CoMotivoSeguAfas", "00"}, {"DaInicioSegundoAfas", "0000"}, {"DaFinalSegundoAfas", "0000"},
        {"CoMotivoTercAfas", "00"}, {"DaInicioTerceiroAfas", "0000"}, {"DaFinalTerceiroAfas", "0000"},
        {"QtDiasAfas", "000"}, {"CoCNPJSindical", kSindicato}, {"VaGlobalSindical", "00000000"},
        {"CoCNPJPrimAssociativa", ""}, {"VaGlobalPrimAssociativa", "00000000"}, {"CoCNPJSegAssociativa", ""},
        {"VaGlobalSegAssociativa", "00000000"}, {"CoCNPJAssistencial", ""}, {"VaGlobalAssistencial", "00000000"},
        {"CoCNPJConfederativa", ""}, {"VaGlobalConfederativa", "00000000"}, {"VaGlobalFerias", "00000000"},
        {"VaGlobalMultas", "00000000"}, {"VaGlobalBcoHoras", "00000000"}, {"QtCompBcoHoras", "00"},
        {"VaGlobalDissidio", "00000000"}, {"QtCompDissidio", "00"}, {"VaGlobalGratificacoes", "00000000"},
        {"QtCompGratificacoes", "00"}, {"CoMunicipioTrabalho", "3550308"}, {"InSindicalizadoVinculo", "2"},
    };
    // The names must match the column spelling, with "Marco" unaccented. Tests later override
    // single months such as VaMarcoEmpregado by these generated keys.
    static const char *const meses[] = {"Janeiro", "Fevereiro", "Marco", "Abril", "Maio", "Junho",
                                        "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (const char *m : meses) {
        // For example, "Abril" yields VaAbrilEmpregado = 000150000. The value is the same every
        // month, so no month is ten times the one before.
        v.insert(QStringLiteral("Va%1Empregado").arg(QLatin1String(m)), QStringLiteral("000150000"));
        v.insert(QStringLiteral("HoTrabalhadas%1").arg(QLatin1String(m)), QStringLiteral("000"));
    }
    return v;
}

// Table and column names are spliced into the SQL text, and only the values are bound. For
// {"A":1,"B":2} the statement is "INSERT INTO T (A,B) VALUES (:A,:B)" with :A bound to 1 and :B to
// 2.
void insere(QSqlDatabase db, const QString &tabela, const QVariantMap &campos)
{
    QStringList nomes, marcas;
    QVariantMap valores;
    // QVariantMap iterates in key order, so the column list and the marker list come out aligned.
    // Each key appears once, so no placeholder is bound twice.
    for (auto it = campos.cbegin(); it != campos.cend(); ++it) {
        nomes << it.key();
        marcas << QLatin1Char(':') + it.key();
        valores.insert(QLatin1Char(':') + it.key(), it.value());
    }
    executaNomeado(db,
                   QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(tabela, nomes.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))),
                   valores);
}

// base is taken by value, so the caller's map is untouched. Keys in mudancas overwrite or add.
// Nested calls such as com(com(x, a), b) let b win over a.
QVariantMap com(QVariantMap base, const QVariantMap &mudancas)
{
    for (auto it = mudancas.cbegin(); it != mudancas.cend(); ++it) base.insert(it.key(), it.value());
    return base;
}

// The reference rows the sound records need.
void carregaReferencias(QSqlDatabase db)
{
    // Each target is "TABLE (columns)" and its strings follow in column order. They are handed
    // as-is to teste::substituiLinha. TB8DESL cause 11 serves the "encerrado no ano-base" row, and
    // TB8MSG is loaded separately by comandos.
    const QList<std::pair<QString, QStringList>> linhas = {
        {"TB8MUNIC (CoMunicipio, NoMunicipio, CoCep, InFaixa)", {"3550308", "SAO PAULO", "01310", "0"}},
        {"TBUF (CoUf, SgUf, NoUf)", {"35", "SP", "SAO PAULO"}},
        {"TBUFCEP (CoUf, IdUf, CoCepInicial, CoCepFinal)", {"35", "1", "01000", "19999"}},
        {"TB8CNAE (CoCnae, NoCnae)", {"6201500", "DESENVOLVIMENTO DE PROGRAMAS"}},
        {"TB8NATJU (CoNaturezaJuridica, NoNaturezaJuridica)", {"2062", "SOCIEDADE LIMITADA"}},
        {"TB8NACIO (CoNacionalidade, NoNacionalidade)", {"10", "BRASILEIRA"}},
        {"TB8INSTR (CoInstrucao, NoInstrucao)", {"07", "MEDIO COMPLETO"}},
        {"TB8TPADM (CoTipoAdmissao, NoTipoAdmissao)", {"2", "REEMPREGO"}},
        {"TB8CBO (CoCbo, NoCbo, InCriticaAna, InCriticaCbo)", {"252105", "ADMINISTRADOR", "0", "0"}},
        {"TB8VINC (CoVinculo, NoVinculo)", {"10", "CLT"}},
        {"TB8TPSAL (CoTipoSalarioContratual, NoTipoSalarioContratual)", {"1", "MENSAL"}},
        {"TB8RACA (CoRaca, NoRaca)", {"2", "BRANCA"}},
        {"TB8DESL (CoCausaDesligamento, NoCausaDesligamento)", {"11", "DISPENSA SEM JUSTA CAUSA"}},
        {"tbDefi (CoTipoDeficiencia, NoTipoDeficiencia)", {"1", "FISICA"}},
        {"tbEmpreg (CoCnpjEmpregador)", {kSindicato}},
        {"tbTrab (CoCnpjTrabalhadores)", {kSindicato}},
    };
    for (const auto &[alvo, valores] : linhas) {
        QVariantList vs;
        for (const QString &v : valores) vs << v;
        // QVERIFY2 names the failing target. A failure returns from this helper, not from init,
        // and still marks the test failed.
        QVERIFY2(teste::substituiLinha(db, alvo, vs), qPrintable(alvo));
    }
    // This runs after every row is written, and again in cleanup, so no TabelasReferencia state
    // outlives the rows of one test.
    TabelasReferencia::invalida();
}

// One row of Te8ErrWa as "errwar tiporegistro retorno lbl Conteudo".
QString linha(const Ocorrencia &o)
{
    // For example, errwar "err", tiporegistro "1", retorno "1673", lbl "1661" and Conteudo "0"
    // give "err 1 1673 1661 0". An empty Conteudo leaves a trailing space, as in the "err 1 0030
    // 3652 " rows of modoArquivo.
    return QStringList{o.errwar, o.tiporegistro, o.retorno, o.lbl, o.Conteudo}.join(QLatin1Char(' '));
}

// The rows keep LeOcorrencias order, and tests compare whole ordered lists, so a change in finding
// order breaks them even when the set of rows is the same.
QStringList linhasCom(QSqlDatabase db, const QString &retorno)
{
    QStringList r;
    for (const Ocorrencia &o : LeOcorrencias(db))
        if (o.retorno == retorno) r << linha(o);
    return r;
}

// Used to print every row when a check fails, and by responsavel, where any extra finding must
// fail.
QStringList todas(QSqlDatabase db)
{
    QStringList r;
    for (const Ocorrencia &o : LeOcorrencias(db)) r << linha(o);
    return r;
}

// Records each whole percent; optionally asks for a stop at a given percent.
class ProgressoTeste : public Progresso {
public:
    // Each value handed to passo is appended. progressoEInterrupcao checks that the values never
    // decrease, that the last one is 100, and what the first three are.
    QList<qint64> passos;
    // -1 is never a percent, so a default ProgressoTeste never asks for a stop.
    qint64 pararEm = -1;
    void passo(qint64 atual) override
    {
        passos << atual;
        // The stop is requested from inside the callback, while ConsisteDeclaracao is running.
        // progressoEInterrupcao shows that the interlocutor is then asked "Deseja interromper?"
        // and that its scripted answer decides the result.
        if (atual == pararEm) InterrompeConsistencia();
    }
};

// n links of one worker at different admission dates (no duplicates).
QVariantList vinculosDistintos(int n)
{
    QVariantList l;
    for (int i = 0; i < n; ++i) {
        // Day and sequence both come from i+1: i = 0 gives day "01" and sequence "000001", and i =
        // 11 gives "12" and "000012". Days run from 01 to n, so n above 31 would produce dates
        // that do not exist.
        const QString dia = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        const QString seq = QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0'));
        QVariantMap m;
        m.insert(QStringLiteral("DaAdmissaoEmpregado"), QString(dia + QStringLiteral("012005")));
        m.insert(QStringLiteral("NuSequencialRegistro"), seq);
        // PIS and name stay the same, and only admission and sequence differ, so the links of one
        // worker never raise 1671.
        l << com(vinculoLimpo(), m);
    }
    return l;
}

}  // namespace

// QtTest calls init before each test function and cleanup after it. Every test therefore starts
// with a fresh program, a fresh interlocutor and freshly loaded reference rows.
class TstConsistencia : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void declaracaoLimpa();
    void estabelecimento_data();
    void estabelecimento();
    void vinculo_data();
    void vinculo();
    void modoArquivo_data();
    void modoArquivo();
    void linhaDoVinculo();
    void selecaoEAnoBase();
    void progressoEInterrupcao_data();
    void progressoEInterrupcao();
    void responsavel_data();
    void responsavel();
    void comandos();

private:
    // The database lives in the program object, so db() is valid only between init and cleanup.
    std::unique_ptr<ProgramaTeste> m_programa;
    // It holds scripted answers (respostas) and records what was shown (caixas, textos).
    // declaracaoLimpa expects nothing shown, and progressoEInterrupcao feeds one answer.
    std::unique_ptr<InterlocutorRoteiro> m_interlocutor;
    QSqlDatabase db() const { return m_programa->db(); }
    int roda(const OpcoesConsistencia &o = {})
    {
        OpcoesConsistencia opcoes = o;
        // The default applies only when neither field is set. roda() checks year 2007, while a
        // caller that sets criticaResponsavel keeps its own anoBase. selecaoEAnoBase calls
        // ConsisteDeclaracao directly so that no year is imposed.
        if (!opcoes.anoBase && !opcoes.criticaResponsavel) opcoes.anoBase = 2007;
        return ConsisteDeclaracao(db(), opcoes, semProgresso());
    }
};

void TstConsistencia::init()
{
    // The program must exist first, because carregaReferencias reaches the database through db().
    m_programa = std::make_unique<ProgramaTeste>();
    m_interlocutor = std::make_unique<InterlocutorRoteiro>();
    carregaReferencias(db());
}

void TstConsistencia::cleanup()
{
    // Objects are dropped in reverse order of creation. The reference state is then invalidated so
    // the next test reloads it.
    m_interlocutor.reset();
    m_programa.reset();
    TabelasReferencia::invalida();
}

void TstConsistencia::declaracaoLimpa()
{
    insere(db(), QStringLiteral("BD8Emp"), estabelecimentoLimpo());
    insere(db(), QStringLiteral("BD8Vinc"), vinculoLimpo());
    // The second establishment is negative (InKovaNegEstabelecimento 1) and declares 000000 links.
    // It has no link rows, so neither 1673 nor any count finding applies.
    insere(db(), QStringLiteral("BD8Emp"),
           com(estabelecimentoLimpo(), {{"NuPrefixoEstabelecimento", "02"}, {"InKovaNegEstabelecimento", "1"},
                                        {"NuVinculosEstabelecimento", "000000"}}));
    // A stale table of an earlier run is replaced by nothing.
    executa(db(), QStringLiteral("CREATE TEMP TABLE Te8ErrWa (x TEXT)"));

    // The pre-created Te8ErrWa must not exist afterwards, even though nothing was found. A clean
    // run leaves no findings table at all, and the failure message prints any rows that remain.
    QCOMPARE(roda(), int(ConsistenciaLimpa));
    QVERIFY2(!existeTabela(db(), QStringLiteral("Te8ErrWa")), qPrintable(todas(db()).join(QLatin1Char('\n'))));
    QVERIFY(m_interlocutor->caixas.isEmpty());
}

void TstConsistencia::estabelecimento_data()
{
    // mudancas change the sound establishment, vinculos are inserted as link rows, retorno selects
    // which findings to compare, and resultado is the overall return value.
    QTest::addColumn<QVariantMap>("mudancas");
    QTest::addColumn<QVariantList>("vinculos");
    QTest::addColumn<QString>("retorno");
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<int>("resultado");

    // The record declares one link, but none is stored, so 1673 fires. The content after label
    // 1661 is 0 here and 12 in the 1670 row below, the number of links actually present.
    QTest::newRow("1673: com empregados e sem vinculos")
        << QVariantMap{} << QVariantList{} << "1673"
        << QStringList{"err 1 1673 1661 0", "err 1 1673 1622 0"} << int(ConsistenciaErros);
    QTest::newRow("1673: negativa sem vinculos")
        << QVariantMap{{"InKovaNegEstabelecimento", "1"}} << QVariantList{} << "1673" << QStringList{}
        << int(ConsistenciaLimpa);
    QTest::newRow("1673: com um vinculo") << QVariantMap{} << vinculosDistintos(1) << "1673" << QStringList{}
                                          << int(ConsistenciaLimpa);
    // These four rows bracket warning 1670. Five foreigners among 12 links warn, while 4 of 12 and
    // 4 of 4 do not. A blank count is read as zero, so it never warns.
    QTest::newRow("1670: 12 vinculos e 5 estrangeiros")
        << QVariantMap{{"NuEstrangeirosEstabelec", "00005"}} << vinculosDistintos(12) << "1670"
        << QStringList{"war 1 1670 1661 12", "war 1 1670 1659 5"} << int(ConsistenciaAvisos);
    QTest::newRow("1670: 12 vinculos e 4 estrangeiros")
        << QVariantMap{{"NuEstrangeirosEstabelec", "00004"}} << vinculosDistintos(12) << "1670" << QStringList{}
        << int(ConsistenciaLimpa);
    QTest::newRow("1670: 4 vinculos e 4 estrangeiros")
        << QVariantMap{{"NuEstrangeirosEstabelec", "00004"}} << vinculosDistintos(4) << "1670" << QStringList{}
        << int(ConsistenciaLimpa);
    QTest::newRow("1670: estrangeiros em branco contam 0")
        << QVariantMap{{"NuEstrangeirosEstabelec", ""}} << vinculosDistintos(5) << "1670" << QStringList{}
        << int(ConsistenciaLimpa);
    QTest::newRow("1677: operacao aberta") << QVariantMap{{"InOpcaoAberta", "4"}} << vinculosDistintos(1) << "1677"
                                           << QStringList{"err 1 1677 1666 Exclusão de estabelecimento"}
                                           << int(ConsistenciaErros);
    // The content values are the establishment's own fields in turn: InParticipaPAT "2",
    // NuVinculoPatMaior5 "000010" and NuVinculoPatMenor5 "000000". The 3626 row below is the
    // reverse case.
    QTest::newRow("3525: contagens PAT sem participar")
        << QVariantMap{{"NuVinculoPatMaior5", "000010"}} << vinculosDistintos(1) << "3525"
        << QStringList{"err 1 3525 3122 2", "err 1 3525 3610 000010", "err 1 3525 3611 000000"}
        << int(ConsistenciaErros);
    QTest::newRow("3626: participa do PAT sem contagens")
        << QVariantMap{{"InParticipaPAT", "1"}} << vinculosDistintos(1) << "3626"
        << QStringList{"err 1 3626 3122 1", "err 1 3626 3610 000000", "err 1 3626 3611 000000"}
        << int(ConsistenciaErros);
}

void TstConsistencia::estabelecimento()
{
    QFETCH(QVariantMap, mudancas);
    QFETCH(QVariantList, vinculos);
    QFETCH(QString, retorno);
    QFETCH(QStringList, esperado);
    QFETCH(int, resultado);

    insere(db(), QStringLiteral("BD8Emp"), com(estabelecimentoLimpo(), mudancas));
    for (const QVariant &v : vinculos) insere(db(), QStringLiteral("BD8Vinc"), v.toMap());
    const int r = roda();
    // Rows are compared before the result, so a wrong finding shows up as a list difference. A
    // wrong result alone prints every row.
    QCOMPARE(linhasCom(db(), retorno), esperado);
    QVERIFY2(r == resultado, qPrintable(todas(db()).join(QLatin1Char('\n'))));
}

void TstConsistencia::vinculo_data()
{
    QTest::addColumn<QVariantMap>("estab");
    QTest::addColumn<QVariantList>("vinculos");
    QTest::addColumn<QString>("retorno");
    QTest::addColumn<QStringList>("esperado");

    // e is empty, so com(estabelecimentoLimpo(), e) in vinculo inserts the sound establishment
    // unchanged.
    const QVariantMap v = vinculoLimpo();
    const QVariantMap e;
    // Each duplicate link yields four rows: sequence (1662), PIS (1624), name (1625) and admission
    // (1632).
    const QStringList duplicado = {"err 2 1671 1662 000001", "err 2 1671 1624 " + kPis,
                                   "err 2 1671 1625 MARIA DA SILVA", "err 2 1671 1632 01032005"};
    QStringList duplicados = duplicado;
    duplicados << "err 2 1671 1662 000002" << "err 2 1671 1624 " + kPis << "err 2 1671 1625 MARIA DA SILVA"
               << "err 2 1671 1632 01032005";
    // Both links are reported, in sequence order. They differ only by NuSequencialRegistro.
    QTest::newRow("1671: mesmo PIS e admissao, os dois")
        << e << QVariantList{v, com(v, {{"NuSequencialRegistro", "000002"}})} << "1671" << duplicados;
    QTest::newRow("1671: outro PIS nao e duplicado")
        << e << QVariantList{v, com(v, {{"CoPisPasepEmpregado", "12123456790"}})} << "1671" << QStringList{};
    // With an all-zero PIS, the name decides. Different names give no 1671 here, and the same name
    // in the next row flags both links.
    QTest::newRow("1671: PIS zerado e nomes diferentes")
        << e
        << QVariantList{com(v, {{"CoPisPasepEmpregado", "00000000000"}}),
                        com(v, {{"CoPisPasepEmpregado", "00000000000"}, {"NoEmpregado", "JOANA DA SILVA"}})}
        << "1671" << QStringList{};
    QTest::newRow("1671: PIS zerado e mesmo nome")
        << e
        << QVariantList{com(v, {{"CoPisPasepEmpregado", "00000000000"}}),
                        com(v, {{"CoPisPasepEmpregado", "00000000000"}, {"NuSequencialRegistro", "000002"}})}
        << "1671"
        << QStringList{"err 2 1671 1662 000001", "err 2 1671 1624 00000000000", "err 2 1671 1625 MARIA DA SILVA",
                       "err 2 1671 1632 01032005", "err 2 1671 1662 000002", "err 2 1671 1624 00000000000",
                       "err 2 1671 1625 MARIA DA SILVA", "err 2 1671 1632 01032005"};
    // The same PIS at different admissions with different birth dates raises 1672 on both links.
    // The second link keeps sequence 000001, so both blocks show it.
    QTest::newRow("1672: duas datas de nascimento")
        << e
        << QVariantList{v, com(v, {{"DaAdmissaoEmpregado", "01022006"}, {"DaNascimentoEmpregado", "16061980"}})}
        << "1672"
        // Links come in key order: admission "01022006" sorts before "01032005".
        << QStringList{"err 2 1672 1662 000001", "err 2 1672 1624 " + kPis, "err 2 1672 1625 MARIA DA SILVA",
                       "err 2 1672 1632 01022006", "err 2 1672 1626 16061980", "err 2 1672 1662 000001",
                       "err 2 1672 1624 " + kPis, "err 2 1672 1625 MARIA DA SILVA", "err 2 1672 1632 01032005",
                       "err 2 1672 1626 15061980"};
    // March is set to 000015000, and April stays 000150000, ten times March. The warning carries
    // March under 1643 and April under 1644.
    QTest::newRow("0314: dez vezes o mes anterior")
        << e << QVariantList{com(v, {{"VaMarcoEmpregado", "000015000"}})} << "0314"
        << QStringList{"war 2 0314 1643 000015000", "war 2 0314 1644 000150000"};
    // January's 001500000 is ten times December's 000150000, but no 0314 follows. February's
    // 000150000 is a tenth of January, not ten times it.
    QTest::newRow("0314: janeiro nunca comparado")
        << e << QVariantList{com(v, {{"VaJaneiroEmpregado", "001500000"}, {"VaDezembroEmpregado", "000150000"}})}
        << "0314" << QStringList{};
    // The establishment closed on 31032008, after base year 2007, while the link shows no
    // dismissal. The rows carry the dismissal date "0000" and the year 2008.
    QTest::newRow("0294: encerrado no ano seguinte, sem desligamento")
        << QVariantMap{{"InEncerramentoAtividade", "1"}, {"DaEncerramentoAtividade", "31032008"}} << QVariantList{v}
        << "0294" << QStringList{"err 2 0294 1640 0000", "err 2 0294 1658 2008"};
    // Closing inside the base year, with the link dismissed on 3112 for cause 11 (loaded in
    // TB8DESL), raises no 0294.
    QTest::newRow("0294: encerrado no ano-base")
        << QVariantMap{{"InEncerramentoAtividade", "1"}, {"DaEncerramentoAtividade", "31122007"}}
        << QVariantList{com(v, {{"DaDesligamentoEmpregado", "3112"}, {"CoCausaDesligamento", "11"}})} << "0294"
        << QStringList{};
    // Monthly pay remains, but both thirteenth-salary amounts and months are zero, which gives
    // warning 1676.
    QTest::newRow("1676: mensais sem 13o")
        << e << QVariantList{com(v, {{"Va13AdiantamentoEmpregado", "000000000"}, {"Va13ParcelaFinalEmpregado", "000000000"},
                                     {"Me13AdiantamentoEmpregado", "00"}, {"Me13ParcelaFinalEmpregado", "00"}})}
        << "1676" << QStringList{"war 2 1676 1665 Não há remuneração informada."};
    QVariantMap semMeses = v;
    // Only the monthly Va<Month>Empregado columns are zeroed. Contract salary, the Va13 pair and
    // notice pay are kept, and VaGlobal* keys do not end with "Empregado".
    for (auto it = semMeses.begin(); it != semMeses.end(); ++it)
        if (it.key().startsWith(QLatin1String("Va")) && it.key().endsWith(QLatin1String("Empregado"))
            && it.key() != QLatin1String("VaSalContratualEmpregado") && !it.key().startsWith(QLatin1String("Va13"))
            && it.key() != QLatin1String("VaAvisoPrevioEmpregado"))
            it.value() = QStringLiteral("000000000");
    QTest::newRow("1675: 13o sem mensais") << e << QVariantList{semMeses} << "1675"
                                          << QStringList{"war 2 1675 1664 Não há remuneração informada."};
    // The twelve months add up to 12 × 150000 = 1800000. The thirteenth is 75000 + 150001 =
    // 225001, one above 1.5 × 150000 = 225000. The row below, at exactly 225000, raises nothing.
    QTest::newRow("3508: 13o acima de 1,5 vez a media")
        << e << QVariantList{com(v, {{"Va13ParcelaFinalEmpregado", "000150001"}})} << "3508"
        << QStringList{"war 2 3508 1664 1800000", "war 2 3508 1665 225001"};
    QTest::newRow("3508: exatamente 1,5 vez a media")
        << e << QVariantList{com(v, {{"Va13ParcelaFinalEmpregado", "000150000"}})} << "3508" << QStringList{};
}

void TstConsistencia::vinculo()
{
    QFETCH(QVariantMap, estab);
    QFETCH(QVariantList, vinculos);
    QFETCH(QString, retorno);
    QFETCH(QStringList, esperado);

    insere(db(), QStringLiteral("BD8Emp"), com(estabelecimentoLimpo(), estab));
    for (const QVariant &v : vinculos) insere(db(), QStringLiteral("BD8Vinc"), v.toMap());
    // The overall result is not checked here. Only the rows for retorno matter.
    roda();
    QCOMPARE(linhasCom(db(), retorno), esperado);
}

void TstConsistencia::modoArquivo_data()
{
    QTest::addColumn<bool>("modoArquivo");
    QTest::addColumn<QStringList>("esperado");
    // In file mode, the blanked fields raise seven 0030 rows, two on the establishment (type 1)
    // and five on the link (type 2), all with empty content. A stored declaration with the same
    // blanks raises none.
    QTest::newRow("analisador") << true
                                << QStringList{"err 1 0030 3652 ", "err 1 0030 3653 ", "err 2 0030 3671 ",
                                               "err 2 0030 3652 ", "err 2 0030 3650 ", "err 2 0030 3654 ",
                                               "err 2 0030 3656 "};
    QTest::newRow("declaracao gravada") << false << QStringList{};
}

void TstConsistencia::modoArquivo()
{
    QFETCH(bool, modoArquivo);
    QFETCH(QStringList, esperado);

    insere(db(), QStringLiteral("BD8Emp"),
           com(estabelecimentoLimpo(), {{"CoCNPJSindical", ""}, {"VaGlobalSindical", ""}}));
    insere(db(), QStringLiteral("BD8Vinc"),
           com(vinculoLimpo(), {{"CoMunicipioTrabalho", ""}, {"CoCNPJSindical", ""}, {"CoCNPJSegAssociativa", "00000000000000"}}));
    OpcoesConsistencia o;
    // anoBase is set, so the default in roda adds nothing, and only modoArquivo differs between
    // the two rows.
    o.anoBase = 2007;
    o.modoArquivo = modoArquivo;
    roda(o);
    QCOMPARE(linhasCom(db(), QStringLiteral("0030")), esperado);
}

void TstConsistencia::linhaDoVinculo()
{
    // A link's row carries the establishment and the link; rows are numbered.
    insere(db(), QStringLiteral("BD8Emp"), estabelecimentoLimpo());
    // March at a tenth of February's pay makes April ten times March, so warning 0314 gives two
    // rows and the result is ConsistenciaAvisos.
    insere(db(), QStringLiteral("BD8Vinc"), com(vinculoLimpo(), {{"TxUsoEmpregado", "USO-1"},
                                                                 {"VaMarcoEmpregado", "000015000"}}));
    QCOMPARE(roda(), int(ConsistenciaAvisos));
    const QList<Ocorrencia> l = LeOcorrencias(db());
    QVERIFY(l.size() >= 2);
    for (int i = 0; i < l.size(); ++i) {
        // Sequencial numbers the findings from 000001 in read order, six digits wide. Every row
        // here belongs to the link, so tiporegistro is "2".
        QCOMPARE(l[i].Sequencial, QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')));
        QCOMPARE(l[i].tiporegistro, QStringLiteral("2"));
    }
    // A link finding also carries the establishment's inscription, type, prefix and company name,
    // next to the link's PIS, name, admission and TxUsoEmpregado.
    const Ocorrencia &o = l.first();
    QCOMPARE(o.inscricao, kCnpj);
    QCOMPARE(o.tipoinscricao, QStringLiteral("1"));
    QCOMPARE(o.prefixo, QStringLiteral("01"));
    QCOMPARE(o.razaosocial, QStringLiteral("EMPRESA MODELO LTDA"));
    QCOMPARE(o.copispasep, kPis);
    QCOMPARE(o.noempregado, QStringLiteral("MARIA DA SILVA"));
    QCOMPARE(o.DaAdmissao, QStringLiteral("01032005"));
    QCOMPARE(o.usoempresa, QStringLiteral("USO-1"));
}

void TstConsistencia::selecaoEAnoBase()
{
    // Three rows: one of 2006 (never counted with the base-year filter) and two of 2007.
    insere(db(), QStringLiteral("BD8Emp"), com(estabelecimentoLimpo(), {{"AnBase", "2006"}}));
    // Prefix 01 is already the sound value, so this row equals estabelecimentoLimpo().
    insere(db(), QStringLiteral("BD8Emp"), com(estabelecimentoLimpo(), {{"NuPrefixoEstabelecimento", "01"}}));
    insere(db(), QStringLiteral("BD8Emp"), com(estabelecimentoLimpo(), {{"NuPrefixoEstabelecimento", "02"}}));
    // Faulty links of the establishment left out and of no establishment at all.
    const QVariantMap dezVezes = {{"VaMarcoEmpregado", "000015000"}};
    insere(db(), QStringLiteral("BD8Vinc"), com(vinculoLimpo(), dezVezes));
    // Prefix 05 matches no establishment, so this link belongs to none.
    insere(db(), QStringLiteral("BD8Vinc"), com(com(vinculoLimpo(), dezVezes), {{"NuPrefixoEstabelecimento", "05"}}));

    QList<EstabelecimentoEscolhido> faltam;
    // The selection holds one bool per 2007 establishment, for prefixes 01 and 02; the 2006 row is
    // left out. The formatted number with prefix 02 marks the second entry. Prefix 77 matches
    // nothing, so it comes back in faltam.
    const QList<bool> selecao = SelecaoEstabelecimentos(
        db(), false, 2007, {{"11.222.333/0001-81", "02"}, {kCnpj, "77"}}, &faltam);
    QCOMPARE(selecao, (QList<bool>{false, true}));
    QCOMPARE(faltam.size(), 1);
    QCOMPARE(faltam.first().prefixo, QStringLiteral("77"));

    OpcoesConsistencia o;
    o.anoBase = 2007;
    o.selecao = selecao;
    // Only prefix 02 is checked. It declares one link but has none, so two 1673 rows appear. The
    // faulty link of prefix 01 is not reported.
    QCOMPARE(roda(o), int(ConsistenciaErros));
    QStringList prefixos;
    for (const Ocorrencia &x : LeOcorrencias(db())) prefixos << x.prefixo + QLatin1Char('/') + x.retorno;
    QCOMPARE(prefixos, (QStringList{"02/1673", "02/1673"}));

    // Without the filter, every row is checked and the 2006 row is another base year.
    o = {};
    // o = {} clears anoBase, and this direct call skips the default in roda. The result is masked
    // because warnings may be set together with the errors bit.
    QCOMPARE(ConsisteDeclaracao(db(), o, semProgresso()) & ConsistenciaErros, int(ConsistenciaErros));
    QVERIFY(linhasCom(db(), QStringLiteral("1911")).contains(QStringLiteral("err 1 1911 1658 2006")));
    // The orphan link of prefix 05 adds no 0314 rows, even without the filter.
    QCOMPARE(linhasCom(db(), QStringLiteral("0314")).size(), 2);   // only the link of prefix 01
}

void TstConsistencia::progressoEInterrupcao_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<int>("resultado");
    // The scripted answer BotaoSim stops the run, and BotaoNao lets it finish with the errors of
    // all three establishments.
    QTest::newRow("sim interrompe") << int(BotaoSim) << int(ConsistenciaInterrompida);
    QTest::newRow("nao continua") << int(BotaoNao) << int(ConsistenciaErros);
}

void TstConsistencia::progressoEInterrupcao()
{
    QFETCH(int, resposta);
    QFETCH(int, resultado);

    // Three establishments of 1 stored link each, none with a link row: 6
    // units, so each establishment is a whole number of percents.
    for (const char *p : {"01", "02", "03"})
        insere(db(), QStringLiteral("BD8Emp"), com(estabelecimentoLimpo(), {{"NuPrefixoEstabelecimento", p}}));
    // 50 is reached at the third of six units (3 × 100 / 6). It is the only percent in passos that
    // triggers the question.
    ProgressoTeste progresso;
    progresso.pararEm = 50;
    // Exactly one answer is scripted, matching the single question that textos must show.
    m_interlocutor->respostas = {resposta};
    OpcoesConsistencia o;
    o.anoBase = 2007;
    const int r = ConsisteDeclaracao(db(), o, progresso);
    QCOMPARE(r, resultado);
    QCOMPARE(m_interlocutor->textos(), QStringList{QStringLiteral("Deseja interromper?")});
    // Rows recorded before the stop are kept.
    const int esperadas = resultado == ConsistenciaInterrompida ? 4 : 6;
    // With a stop, the 1673 rows of two establishments (2 × 2) stay in the table. Without one, all
    // three report (3 × 2).
    QCOMPARE(linhasCom(db(), QStringLiteral("1673")).size(), esperadas);
    for (int i = 1; i < progresso.passos.size(); ++i) QVERIFY(progresso.passos[i] >= progresso.passos[i - 1]);
    // Progress ends at 100 even when the run stops early.
    QCOMPARE(progresso.passos.last(), qint64(100));
    if (resultado != ConsistenciaInterrompida)
        QCOMPARE(progresso.passos.mid(0, 3), (QList<qint64>{16, 33, 50}));
}

void TstConsistencia::responsavel_data()
{
    QTest::addColumn<QVariantMap>("mudancas");
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("limpo") << QVariantMap{} << QStringList{};
    // Type 4 takes a CPF right-aligned in the 14-digit field with leading zeros, and it raises
    // nothing.
    QTest::newRow("CPF") << QVariantMap{{"InInscrResponsavel", "4"}, {"CoCgcCeiResponsavel", "00052998224725"}}
                         << QStringList{};
    QTest::newRow("numero invalido") << QVariantMap{{"CoCgcCeiResponsavel", "11222333000182"}}
                                     << QStringList{"err 0 0053 1599 11222333000182"};
    QTest::newRow("tipo desconhecido") << QVariantMap{{"InInscrResponsavel", "7"}}
                                       << QStringList{"err 0 0129 1601 7"};
    // The retification flag is set with an empty date. Two 0040 rows follow, the empty date under
    // 1615 and a text under 1660.
    QTest::newRow("retificacao sem data")
        << QVariantMap{{"InRetificacao", 1}, {"DaRetificacao", ""}}
        << QStringList{"err 0 0040 1615 ", "err 0 0040 1660 Assinalado para retificação"};
}

void TstConsistencia::responsavel()
{
    QFETCH(QVariantMap, mudancas);
    QFETCH(QStringList, esperado);
    insere(db(), QStringLiteral("BD8Resp"), com(responsavelLimpo(), mudancas));
    OpcoesConsistencia o;
    o.criticaResponsavel = true;
    o.anoBase = 2007;
    roda(o);
    // todas is compared, not a single code, so any finding outside the responsible record also
    // fails. Only BD8Resp is inserted.
    QCOMPARE(todas(db()), esperado);
}

void TstConsistencia::comandos()
{
    // A stored declaration with a duplicated link and a month ten times the
    // previous one, and a clean negative establishment beside it.
    insere(db(), QStringLiteral("BD8Resp"), responsavelLimpo());
    // Two declared links match the two stored ones, so 1673 does not fire.
    insere(db(), QStringLiteral("BD8Emp"), com(estabelecimentoLimpo(), {{"NuVinculosEstabelecimento", "000002"}}));
    insere(db(), QStringLiteral("BD8Emp"),
           com(estabelecimentoLimpo(), {{"NuPrefixoEstabelecimento", "02"}, {"InKovaNegEstabelecimento", "1"},
                                        {"NuVinculosEstabelecimento", "000000"}}));
    // March at a tenth of February gives 0314 on this link. The next link differs only by
    // sequence, so the two are duplicates under 1671.
    insere(db(), QStringLiteral("BD8Vinc"), com(vinculoLimpo(), {{"VaMarcoEmpregado", "000015000"}}));
    insere(db(), QStringLiteral("BD8Vinc"), com(vinculoLimpo(), {{"NuSequencialRegistro", "000002"}}));
    // Message texts are loaded for the two returns and two labels that the expected output
    // fragments in achados contain.
    for (const auto &[numero, texto] : {std::pair{"1671", "Vínculo em duplicidade."},
                                        std::pair{"1662", "Número do registro do vínculo"},
                                        std::pair{"0314", "Remuneração dez vezes a do mês anterior."},
                                        std::pair{"1644", "Remuneração de abril"}})
        QVERIFY(teste::substituiLinha(db(), QStringLiteral("TB8MSG (NuMensagem, TpMensagem, TxMensagem)"),
                               {QString::fromLatin1(numero), QStringLiteral("ERR"), QString::fromUtf8(texto)}));

    auto kova = [](const QStringList &args) {
        QProcess p;
        // The built binary is run with the given arguments and waited on for up to 120000 ms. The
        // lambda returns the exit code and stdout decoded as UTF-8.
        p.start(QStringLiteral(KOVA_BIN_DIR "/kova"), args);
        p.waitForFinished(120000);
        return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
    };
    // Three output fragments must appear: the duplicate's row with its link details, the 1671
    // text, and April's value with the 0314 text.
    const QStringList achados = {
        QStringLiteral("err | vínculo | 11.222.333/0001-81/01 | PIS 12123456782 admissão 01/03/2005 MARIA DA SILVA | "
                       "Número do registro do vínculo: \"0000"),
        QStringLiteral("| 1671 Vínculo em duplicidade."),
        QStringLiteral("Remuneração de abril: \"000150000\" | 0314 Remuneração dez vezes a do mês anterior.")};

    auto [codigo, texto] = kova({QStringLiteral("verificar")});
    // A run over the whole declaration with error findings exits with 4.
    QCOMPARE(codigo, 4);
    for (const QString &a : achados) QVERIFY2(texto.contains(a), qPrintable(texto));
    std::tie(codigo, texto) = kova({QStringLiteral("verificar"), QStringLiteral("--estabelecimento"),
                                    QStringLiteral("11.222.333/0001-81/02")});
    // Only the clean negative establishment is checked, so the exit code is 0 and the summary
    // counts nothing.
    QCOMPARE(codigo, 0);
    QCOMPARE(texto.trimmed(), QStringLiteral("Erros: 0. Avisos: 0."));
    // A prefix that matches no establishment, like a --estabelecimento with no value, exits with
    // 2.
    QCOMPARE(kova({QStringLiteral("verificar"), QStringLiteral("--estabelecimento"), kCnpj + QStringLiteral("/77")}).first,
             2);
    QCOMPARE(kova({QStringLiteral("verificar"), QStringLiteral("--estabelecimento")}).first, 2);

    // The same declaration as a file: the analyser lists the same findings.
    auto registro = [this](const QString &sql) {
        QSqlQuery q = executa(db(), sql);
        QList<QSqlRecord> l;
        while (q.next()) l << q.record();
        return l;
    };
    // Ordering by prefix puts establishment 01 at emp[0]. It receives both links, ordered by
    // sequence, and emp[1] receives none.
    const QList<QSqlRecord> emp = registro(QStringLiteral("SELECT * FROM BD8Emp ORDER BY NuPrefixoEstabelecimento"));
    const QList<QSqlRecord> vinc = registro(QStringLiteral("SELECT * FROM BD8Vinc ORDER BY NuSequencialRegistro"));
    const QString arquivo = m_programa->pasta() + QStringLiteral("/decl.dec");
    kova::teste::gravaArquivo(arquivo, kova::teste::junta(kova::teste::registrosDeclaracao(
                                           registro(QStringLiteral("SELECT * FROM BD8Resp")).first(),
                                           {{emp[0], vinc}, {emp[1], {}}})));
    std::tie(codigo, texto) = kova({QStringLiteral("analisar"), arquivo});
    // The analyser exits with 4 like verificar. It first reports a correct structure and then the
    // same three fragments.
    QCOMPARE(codigo, 4);
    QVERIFY(texto.contains(QStringLiteral("Estrutura do arquivo correta.")));
    for (const QString &a : achados) QVERIFY2(texto.contains(a), qPrintable(texto));
}

QTEST_GUILESS_MAIN(TstConsistencia)
#include "tst_consistencia.moc"
