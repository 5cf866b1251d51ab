// Check sequences and storage of the establishment, the new declaration and the responsible person.
#include "Apoio.h"

#include "data/BancoDados.h"
#include "entry/CriticaEstabelecimento.h"
#include "entry/CriticaResponsavel.h"
#include "entry/RepositorioEstabelecimento.h"
#include "entry/RepositorioResponsavel.h"
#include "entry/TCriticaKova.h"
#include "rules/TabelasReferencia.h"

#include <QTest>

using namespace kova;

namespace {

// The establishment's own number in the base record and in most repository cases; the union CNPJ
// must differ from it, since setting CoCNPJSindical to this same value is expected to fail with
// 3649 on deSindical.
const QString kCnpj = QStringLiteral("11444777000161");
const QString kCnpjSindical = QStringLiteral("33592456000147");   // in the table of entities
const QString kAmbos = QStringLiteral("00308841000160");          // valid as CNPJ and as CEI
// Cut with mid(2) it has 12 digits and with mid(1) 13; the new-declaration and responsible cases
// use those short forms to show a CNPJ typed short of 14 digits is refused with 1003.
const QString kCnpjComZeros = QStringLiteral("00007919000107");   // CNPJ only, two leading zeros
// Fourteen characters whose first two are zeros: typed in full under type 3 it gets 1004, while
// mid(2), the 12-digit form, is accepted, and AplicaPadroesNovoEstabelecimento pads that 12-digit
// form back to this value.
const QString kCei = QStringLiteral("00123456789010");

// A complete establishment as the window holds it.
RegistroCampos estabelecimento()
{
    // Every establishment case starts from this record, and estabelecimentoCompletoGrava expects
    // the whole save check to pass it with 0000 and no warnings, so each data row changes only the
    // fields named in its string. Values are in the window's form: money with a comma before the
    // cents, numbers without leading zeros.
    RegistroCampos r = {
        {"AnBase", "2007"}, {"CoCgcCeiEstabelecimento", kCnpj}, {"NuPrefixoEstabelecimento", "00"},
        {"InInscrEstabelecimento", "1"}, {"InKovaNegEstabelecimento", "0"}, {"CoCgcVinculado", ""},
        {"NoRazaoEstabelecimento", "SUPERMERCADO BOM PRECO LTDA"}, {"TxUsoEstabelecimento", ""},
        {"InEncerramentoAtividade", "2"}, {"DaEncerramentoAtividade", ""}, {"InAtividadeAnoBase", "1"},
        {"EdEstabelecimento", "RUA DAS FLORES"}, {"NuEnderecoEstabelecimento", "12"},
        {"TxComplemEstabelecimento", ""}, {"NoBairroEstabelecimento", "CENTRO"},
        {"CoCepEstabelecimento", "01310100"}, {"CoMunicipio", "3550308"}, {"NuDDD", "11"},
        {"NuTelefone", "32223333"}, {"TxEmailEstabelecimento", ""}, {"CoCnae2", "4711302"},
        {"CoNaturezaJuridica", "2062"}, {"NuProprietEstabelecimento", "2"}, {"MeDataBase", "05"},
        {"InPorte", "3"}, {"InOptanteSimples", "2"}, {"InParticipaPAT", "2"}, {"InCentralizada", "2"},
        {"CoCNPJCentralizada", ""}, {"InSindicalizada", "2"}, {"CoCNPJSindical", kCnpjSindical},
        {"CoCNPJAssociativa", ""}, {"CoCNPJAssistencial", ""}, {"CoCNPJConfederativa", ""},
        {"VaGlobalSindical", "150,00"}, {"VaGlobalAssociativa", "0,00"}, {"VaGlobalAssistencial", "0,00"},
        {"VaGlobalConfederativa", "0,00"},
    };
    // Returned by value, so each case alters its own copy and no change leaks into the next.
    return r;
}

// "Campo=valor;Campo=valor" applied to a record.
void altera(RegistroCampos &r, const QString &alteracoes)
{
    // Pairs are split at ';' with empty ones skipped, so an empty string changes nothing; each
    // pair splits at its first '=', so "NuDDD=" stores an empty value rather than removing the
    // field. insert overwrites fields already present and adds fields the base lacks, such as
    // PoServicoProprio.
    for (const QString &par : alteracoes.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        r.insert(par.section(QLatin1Char('='), 0, 0), par.section(QLatin1Char('='), 1));
}

// With this record Gravacao is expected to return 0000, and each responsavel row blanks or changes
// one field. It has no CoCgcCeiResponsavel: Gravacao fills that field from the number typed.
RegistroCampos responsavelCompleto()
{
    return {{"InInscrResponsavel", "1"},          {"NoResponsavelArquivo", "CONTABIL ALFA LTDA"},
            {"EdLogradouroRespArquivo", "AV PAULISTA"}, {"NuLogradouroRespArquivo", "12"},
            {"TxComplementoRespArquivo", ""},    {"NoBairroRespArquivo", "BELA VISTA"},
            {"CoCepRespArquivo", "01310100"},    {"CoMunicipioRespArquivo", "3550308"},
            {"NuFoneDDD", "11"},                 {"NuFoneAssinante", "32223333"},
            {"TxEMailRespArquivo", "contato@alfa.com.br"}, {"NoResponsavelDeclaracao", "MARIA DA SILVA"}};
}

// Only the inscription, prefix, PIS and nationality vary; base year, admission date and name are
// fixed, since the recount in gravaRecontaEApagaVinculos goes by key and nationality. The four
// values bind to the four '?' in order.
void insereVinculo(QSqlDatabase db, const QString &inscricao, const QString &prefixo, const QString &pis,
                   const QString &nacionalidade)
{
    executa(db,
            QStringLiteral("INSERT INTO BD8Vinc (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                           "CoPisPasepEmpregado, DaAdmissaoEmpregado, NoEmpregado, CoNacionalidade) "
                           "VALUES ('2007', ?, ?, ?, '01012007', 'FULANO', ?)"),
            {inscricao, prefixo, pis, nacionalidade});
}

}  // namespace

// One ProgramaTeste serves every case of the run; database state outside the three tables that
// init empties carries over from case to case.
class TstEntrada : public QObject {
    Q_OBJECT
    std::unique_ptr<teste::ProgramaTeste> m_programa;

private Q_SLOTS:
    // Built once before the first case; municipioCep reaches the database through m_programa, so
    // it must exist for the whole run.
    void initTestCase() { m_programa = std::make_unique<teste::ProgramaTeste>(); }
    // Released before QtTest ends the run.
    void cleanupTestCase() { m_programa.reset(); }
    // Runs before each case and before each data row, so counts such as one row in BD8Vinc or one
    // in BD8Resp depend only on that case's own inserts, and a duplicidade row never sees the row
    // stored by the row before.
    void init()
    {
        executa(sessao(), QStringLiteral("DELETE FROM BD8Emp"));
        executa(sessao(), QStringLiteral("DELETE FROM BD8Vinc"));
        executa(sessao(), QStringLiteral("DELETE FROM BD8Resp"));
    }

    // r is checked after the call, so a save check that rewrote VaGlobalSindical into another form
    // would fail here.
    void estabelecimentoCompletoGrava()
    {
        RegistroCampos r = estabelecimento();
        const Critica c = CriticaGravacaoEstabelecimento(r);
        QCOMPARE(c.codigo, QStringLiteral("0000"));
        QVERIFY(c.avisos.isEmpty());
        QCOMPARE(r.value("VaGlobalSindical"), QStringLiteral("150,00"));
    }

    // Each row gives the changes to the base record, the single check to run, the code expected
    // and the field the focus goes to; code 0000 with an empty focus is a pass.
    void checagens_data()
    {
        QTest::addColumn<QString>("alteracoes");
        QTest::addColumn<int>("checagem");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("foco");
        // Type 3 is set while the number is still the CNPJ kCnpj, so type and number disagree.
        QTest::newRow("tipo não confere") << "InInscrEstabelecimento=3" << int(EstInscricao) << "0131"
                                          << "dbrTipoInscr:outro";
        QTest::newRow("CEI vinculado de CEI") << "InInscrEstabelecimento=3;CoCgcCeiEstabelecimento=" + kCei
                                                     + ";CoCgcVinculado=987654321015"
                                              << int(EstCeiVinculado) << "0350" << "BtOk";
        // This 12-digit value is refused with 0430, while 123456789010, which differs only in its
        // last digit, gets past this point and meets 0133 in the next row.
        QTest::newRow("CEI vinculado inválido") << "CoCgcVinculado=123456789011" << int(EstCeiVinculado) << "0430"
                                                << "meCeiVinc";
        QTest::newRow("sem empregados com CEI vinculado") << "InKovaNegEstabelecimento=1;CoCgcVinculado=123456789010"
                                                          << int(EstCeiVinculado) << "0133" << "dgTipoKova";
        // Dates are day, month, year; a closing in 2008, the year after base year 2007, passes,
        // while the next row's 2009 gets 3516.
        QTest::newRow("encerrado no ano seguinte") << "InEncerramentoAtividade=1;DaEncerramentoAtividade=15032008"
                                                   << int(EstEncerramento) << "0000" << "";
        QTest::newRow("encerrado dois anos depois") << "InEncerramentoAtividade=1;DaEncerramentoAtividade=15032009"
                                                    << int(EstEncerramento) << "3516" << "deDataEncerramento";
        // The base record's complement is already empty, so emptying the number leaves neither.
        QTest::newRow("sem número nem complemento") << "NuEnderecoEstabelecimento=" << int(EstComplemento) << "0120"
                                                    << "deNumero";
        QTest::newRow("município inexistente") << "CoMunicipio=9999999" << int(EstMunicipio) << "0090"
                                               << "deMunicipio";
        // Same code and focus as the row of that name in municipioCep_data, where status 3 comes
        // with 0083.
        QTest::newRow("CEP de outro estado") << "CoCepEstabelecimento=20040002" << int(EstMunicipio) << "0083"
                                             << "deCEP";
        QTest::newRow("telefone sem DDD") << "NuDDD=" << int(EstTelefone) << "3101" << "deDDD";
        QTest::newRow("mês da data-base 13") << "MeDataBase=13" << int(EstDataBase) << "0071" << "deDataBase";
        // PAT answered yes while NuVinculoPatMaior5 is absent from the base record.
        QTest::newRow("PAT sem trabalhadores") << "InParticipaPAT=1" << int(EstQuantidadesPat) << "3626"
                                               << "dePATVincMaior5";
        // A single percentage above 100 does not set a code in this check; the total is refused
        // only by CriticaTotalPercentuaisPat.
        QTest::newRow("percentual 150 passa") << "InParticipaPAT=1;PoServicoProprio=150" << int(EstPercentuaisPat)
                                              << "0000" << "";
        // Three centralisation rows share the focus dbrCentralizada but differ in code: yes
        // without CNPJ 3707, the base's no with a CNPJ 3719, no answer 3720.
        QTest::newRow("centralizada sem CNPJ") << "InCentralizada=1" << int(EstCentralizada) << "3707"
                                               << "dbrCentralizada";
        QTest::newRow("não centralizada com CNPJ") << "CoCNPJCentralizada=11444777000242" << int(EstCentralizada)
                                                   << "3719" << "dbrCentralizada";
        QTest::newRow("centralização não informada") << "InCentralizada=" << int(EstCentralizada) << "3720"
                                                     << "dbrCentralizada";
        // The base record leaves CoCNPJAssociativa empty, which this row relies on.
        QTest::newRow("sindicalizada sem associativa") << "InSindicalizada=1" << int(EstSindicalizada) << "3713"
                                                       << "rbSindicatoNao";
        // A non-zero value with its CNPJ empty gets 3649, while the next row shows "0,00" asks for
        // no CNPJ.
        QTest::newRow("contribuição sem CNPJ") << "VaGlobalAssociativa=10,00" << int(EstValorAssociativa) << "3649"
                                               << "deAssociativa";
        QTest::newRow("zero não pede CNPJ") << "VaGlobalAssociativa=0,00" << int(EstValorAssociativa) << "0000" << "";
        QTest::newRow("valor ilegível") << "VaGlobalAssistencial=abc" << int(EstValorAssistencial) << "0040"
                                        << "deValorAssistencial";
        // The row name counts the digits of "1.000.000,00": 9, once dots and comma are dropped,
        // against the 5 of the base "150,00".
        QTest::newRow("valor com 9 dígitos") << "VaGlobalAssistencial=1.000.000,00" << int(EstValorAssistencial)
                                             << "0315" << "deValorAssistencial";
        QTest::newRow("sindical igual ao próprio") << "CoCNPJSindical=" + kCnpj << int(EstCnpjSindical) << "3649"
                                                   << "deSindical";
        // The base record still names kCnpjSindical, so the centralising CNPJ meets a union CNPJ
        // already filled and gets 3695.
        QTest::newRow("centralizador e sindical") << "InCentralizada=1;CoCNPJCentralizada=11444777000242"
                                                  << int(EstCnpjCentralizada) << "3695" << "deSindical";
    }
    // Runs one check by its number at the moment of leaving a field, so only that check's code and
    // focus are compared, not the whole save sequence.
    void checagens()
    {
        QFETCH(QString, alteracoes);
        QFETCH(int, checagem);
        QFETCH(QString, codigo);
        QFETCH(QString, foco);
        RegistroCampos r = estabelecimento();
        altera(r, alteracoes);
        // The data column holds the enum as int, which is passed back here as the check number.
        const Critica c = CriticaEstabelecimento(checagem, r, Momento::Saida);
        QCOMPARE(c.codigo, codigo);
        QCOMPARE(c.foco, foco);
    }

    // Warnings that are shown on leaving a field and never block the save.
    void avisosSoNaSaida()
    {
        RegistroCampos r = estabelecimento();
        // Five workers with own service at 150 and kitchen at 20 percent.
        altera(r, QStringLiteral("InParticipaPAT=1;NuVinculoPatMaior5=5;PoServicoProprio=150;PoAdmCozinha=20"));
        QCOMPARE(CriticaEstabelecimento(EstPercentuaisPat, r, Momento::Saida).avisos, QStringList{"3521"});
        // The same check at the save moment gives no warning, which is why the full save that
        // follows still passes.
        QVERIFY(CriticaEstabelecimento(EstPercentuaisPat, r, Momento::Gravacao).avisos.isEmpty());
        const Critica c = CriticaGravacaoEstabelecimento(r);
        // ok() holds although the leave-field check warned, so warnings never set the code.
        QVERIFY2(c.ok(), qPrintable(c.codigo));
        // The total is refused only when the last percentage is left.
        QCOMPARE(CriticaTotalPercentuaisPat(r).codigo, QStringLiteral("3601"));
        // The refusal of the total puts the focus back on own service.
        QCOMPARE(CriticaTotalPercentuaisPat(r).foco, QStringLiteral("deServProprio"));
        // The reminder of the union contribution is shown by the save.
        altera(r, QStringLiteral("CoCNPJSindical=;VaGlobalSindical=0,00"));
        // With no union CNPJ and a zero value the save returns the reminder as a warning.
        QCOMPARE(CriticaGravacaoEstabelecimento(r).avisos, QStringList{"3687"});
    }

    void gravacaoSemEmpregados()
    {
        RegistroCampos r = estabelecimento();
        // No employees with a linked CEI: the save and CodigoSemEmpregados both give 0133.
        altera(r, QStringLiteral("InKovaNegEstabelecimento=1;CoCgcVinculado=123456789010"));
        QCOMPARE(CriticaGravacaoEstabelecimento(r).codigo, QStringLiteral("0133"));
        QCOMPARE(CodigoSemEmpregados(r), QStringLiteral("0133"));
        // Without the linked CEI the save passes, but CodigoSemEmpregados answers 1007 instead.
        altera(r, QStringLiteral("CoCgcVinculado="));
        QCOMPARE(CriticaGravacaoEstabelecimento(r).codigo, QStringLiteral("0000"));
        QCOMPARE(CodigoSemEmpregados(r), QStringLiteral("1007"));
        // A CEI establishment gets 0133 again even with the linked CEI empty.
        altera(r, "InInscrEstabelecimento=3;CoCgcCeiEstabelecimento=" + kCei);
        QCOMPARE(CodigoSemEmpregados(r), QStringLiteral("0133"));
    }

    void centralizadaSim()
    {
        RegistroCampos r = estabelecimento();
        // Answering yes on the base record clears the union CNPJ and zeroes its value in display
        // form.
        QVERIFY(CentralizadaSim(r).ok());
        QCOMPARE(r.value("CoCNPJSindical"), QString());
        QCOMPARE(r.value("VaGlobalSindical"), QStringLiteral("0,00"));
        // A CEI establishment that already names a centralising CNPJ is refused.
        altera(r, "InInscrEstabelecimento=3;CoCgcCeiEstabelecimento=" + kCei + ";CoCNPJCentralizada=11444777000242");
        // The refusal also clears the centralising CNPJ, so the record is not left holding the
        // value just refused.
        QCOMPARE(CentralizadaSim(r).codigo, QStringLiteral("3719"));
        QCOMPARE(r.value("CoCNPJCentralizada"), QString());
    }

    void formasArmazenadaEExibida()
    {
        RegistroCampos linha = {{"CoCgcVinculado", "00123456789010"}, {"NuEnderecoEstabelecimento", "000012"},
                                {"VaGlobalSindical", "00123456"},    {"VaGlobalAssociativa", "00000000"},
                                {"PoServicoProprio", "000"},         {"CoCepEstabelecimento", "00000000"},
                                {"CoCNPJSindical", "00000000000000"}, {"InOpcaoAberta", "3"}};
        // Changes the stored row in place: leading zeros drop, so the linked CEI goes from 14 to
        // 12 digits and "000012" to "12"; money in cents "00123456" becomes "1.234,56"; all-zero
        // money becomes "0,00", while all-zero percentage, CEP and CNPJ become empty.
        FormaExibicaoEstabelecimento(linha);
        QCOMPARE(linha.value("CoCgcVinculado"), QStringLiteral("123456789010"));
        QCOMPARE(linha.value("NuEnderecoEstabelecimento"), QStringLiteral("12"));
        QCOMPARE(linha.value("VaGlobalSindical"), QStringLiteral("1.234,56"));
        QCOMPARE(linha.value("VaGlobalAssociativa"), QStringLiteral("0,00"));
        QCOMPARE(linha.value("PoServicoProprio"), QString());
        QCOMPARE(linha.value("CoCepEstabelecimento"), QString());
        QCOMPARE(linha.value("CoCNPJSindical"), QString());
        // InAtividadeAnoBase was not in the row, yet the display form sets it to "1".
        QCOMPARE(linha.value("InAtividadeAnoBase"), QStringLiteral("1"));
        // Returns a new record and pads back to stored widths; fields absent get stored defaults
        // (InSindicalizada "2"), InOpcaoAberta "3" is stored as "0", and the link count is never
        // part of it, since the repository keeps that count itself.
        const RegistroCampos g = FormaGravacaoEstabelecimento(linha);
        QCOMPARE(g.value("CoCgcVinculado"), QStringLiteral("00123456789010"));
        QCOMPARE(g.value("NuEnderecoEstabelecimento"), QStringLiteral("000012"));
        QCOMPARE(g.value("VaGlobalSindical"), QStringLiteral("00123456"));
        QCOMPARE(g.value("PoServicoProprio"), QStringLiteral("000"));
        QCOMPARE(g.value("InSindicalizada"), QStringLiteral("2"));
        QCOMPARE(g.value("InOpcaoAberta"), QStringLiteral("0"));
        QVERIFY(!g.contains("NuVinculosEstabelecimento"));
        linha.insert("CoCgcVinculado", QString());
        // An empty linked CEI is stored as fourteen zeros.
        QCOMPARE(FormaGravacaoEstabelecimento(linha).value("CoCgcVinculado"), QStringLiteral("00000000000000"));
    }

    void encerramentoNoAnoSeguinte()
    {
        RegistroCampos r = estabelecimento();
        // The title follows AnBase until a closing in the next year moves it to that year.
        QCOMPARE(TituloAnoBase(r), QStringLiteral("Ano-Base 2007"));
        altera(r, QStringLiteral("InEncerramentoAtividade=1;DaEncerramentoAtividade=15032008"));
        QCOMPARE(TituloAnoBase(r), QStringLiteral("Ano-Base 2008"));
        QVERIFY(EncerraAnoSeguinte(r));
        // The warning text names the year of the closing.
        QVERIFY(TextoAvisoEncerramento().contains(QStringLiteral("ano-base de 2008, não se esqueça")));
    }

    // The save recounts the links of exactly its key, and deletes exactly those when asked.
    void gravaRecontaEApagaVinculos()
    {
        QSqlDatabase db = sessao();
        RepositorioEstabelecimento repo(db);
        // Two establishments of one CNPJ, prefixes 00 and 01, each stored with a stale count of 99
        // that only the recount corrects.
        for (const char *prefixo : {"00", "01"}) {
            RegistroCampos r = NovoEstabelecimento("2007");
            altera(r, "CoCgcCeiEstabelecimento=" + kCnpj + ";InInscrEstabelecimento=1;NuPrefixoEstabelecimento="
                          + QLatin1String(prefixo));
            AplicaPadroesNovoEstabelecimento(r);
            r.insert("NuVinculosEstabelecimento", "000099");   // stale
            repo.insere(r);
        }
        // Three links under prefix 00, one of them with nationality "20", and one under 01, to
        // show the recount and the delete stay within their own key.
        insereVinculo(db, kCnpj, "00", "12345678919", "10");
        insereVinculo(db, kCnpj, "00", "12345678900", "20");
        insereVinculo(db, kCnpj, "00", "12345678901", "10");
        insereVinculo(db, kCnpj, "01", "12345678902", "10");
        const ChaveEstabelecimento chave{"2007", kCnpj, "00"};
        // Saving one changed field with false recounts the key's links instead of trusting the
        // stored 99: 3 links, of which the single "20" row is the one foreigner counted.
        ContagemVinculos n = repo.grava(chave, {{"NoRazaoEstabelecimento", "X"}}, false);
        QCOMPARE(n.vinculos, 3);
        QCOMPARE(n.estrangeiros, 1);
        // Counts are stored zero-padded, six digits for links and five for foreigners.
        QCOMPARE(repo.le(chave)->value("NuVinculosEstabelecimento"), QStringLiteral("000003"));
        QCOMPARE(repo.le(chave)->value("NuEstrangeirosEstabelec"), QStringLiteral("00001"));
        // With true the links of this key are deleted, and the stored count follows them to zero.
        n = repo.grava(chave, {}, true);
        QCOMPARE(n.vinculos, 0);
        QCOMPARE(repo.le(chave)->value("NuVinculosEstabelecimento"), QStringLiteral("000000"));
        // The one link left is prefix 01's, which conta then finds by its own key.
        QCOMPARE(valorUnico(db, "SELECT count(*) FROM BD8Vinc").toInt(), 1);
        QCOMPARE(repo.conta({"2007", kCnpj, "01"}).vinculos, 1);
    }

    // The "number;type;prefix" strings of the stored row and of the new one, the code expected and
    // whether a copy of the stored row is offered.
    void duplicidade_data()
    {
        QTest::addColumn<QString>("guardado");   // number;type;prefix of the stored row
        QTest::addColumn<QString>("novo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("copia");
        QTest::newRow("mesma chave") << kCnpj + ";1;00" << kCnpj + ";1;00" << "1000" << false;
        // kAmbos passes as CNPJ and as CEI, so the same number under the other type in the same
        // prefix is its own case with 1009.
        QTest::newRow("outro tipo, número dos dois") << kAmbos + ";1;00" << kAmbos + ";3;00" << "1009" << false;
        QTest::newRow("outro tipo em outro prefixo") << kCnpj + ";1;00" << kCnpj + ";3;01" << "1003" << false;
        // Unlike kCnpj one row above, kAmbos under the other type in another prefix is accepted,
        // with no copy offered.
        QTest::newRow("dos dois, outro tipo, outro prefixo") << kAmbos + ";1;00" << kAmbos + ";3;01" << "0000" << false;
        // Only the same number and type in another prefix offers the stored row to copy.
        QTest::newRow("mesmo tipo em outro prefixo") << kCnpj + ";1;00" << kCnpj + ";1;01" << "0000" << true;
    }
    void duplicidade()
    {
        QFETCH(QString, guardado);
        QFETCH(QString, novo);
        QFETCH(QString, codigo);
        QFETCH(bool, copia);
        RepositorioEstabelecimento repo(sessao());
        // Builds a new record from "number;type;prefix"; the split assumes all three parts are
        // present.
        const auto linha = [](const QString &d) {
            const QStringList p = d.split(';');
            RegistroCampos r = NovoEstabelecimento("2007");
            r.insert("CoCgcCeiEstabelecimento", p[0]);
            r.insert("InInscrEstabelecimento", p[1]);
            r.insert("NuPrefixoEstabelecimento", p[2]);
            return r;
        };
        RegistroCampos g = linha(guardado);
        g.insert("EdEstabelecimento", "RUA A");
        AplicaPadroesNovoEstabelecimento(g);
        // Set again after the defaults, so the stored row carries "RUA A" whatever they write.
        g.insert("EdEstabelecimento", "RUA A");
        // A non-zero count that the copy must not carry over.
        g.insert("NuVinculosEstabelecimento", "000007");
        repo.insere(g);
        const Duplicidade d = BuscaDuplicidade(repo, linha(novo));
        QCOMPARE(d.critica.codigo, codigo);
        QCOMPARE(d.copia.has_value(), copia);
        if (!copia) return;
        RegistroCampos r = linha(novo);
        // Takes the stored row's fields into the new record but keeps its prefix 01 and a zero
        // link count.
        CopiaOutroPrefixo(*d.copia, r);
        QCOMPARE(r.value("EdEstabelecimento"), QStringLiteral("RUA A"));
        QCOMPARE(r.value("NuVinculosEstabelecimento"), QStringLiteral("000000"));
        QCOMPARE(r.value("NuPrefixoEstabelecimento"), QStringLiteral("01"));
    }

    void novaDeclaracao_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("foco");
        // No type chosen gets 0050 before the number is looked at.
        QTest::newRow("sem tipo") << "" << kCnpj << "0050" << "dbrTipoInscr";
        QTest::newRow("CNPJ como CEI") << "3" << kCnpj << "0131" << "dbrTipoInscr";
        QTest::newRow("CNPJ com 12 dígitos") << "1" << kCnpjComZeros.mid(2) << "1003" << "deInscricao";
        // A CEI is expected in 12 digits: the full 14 get 1004, the 12 of the next row pass.
        QTest::newRow("CEI com 14 dígitos") << "3" << kCei << "1004" << "deInscricao";
        QTest::newRow("CEI com 12 dígitos") << "3" << kCei.mid(2) << "0000" << "";
        // kAmbos is accepted under type 3 at full length, unlike kCei one row above.
        QTest::newRow("dos dois como CEI") << "3" << kAmbos << "0000" << "";
    }
    void novaDeclaracao()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, digitado);
        QFETCH(QString, codigo);
        QFETCH(QString, foco);
        RegistroCampos r = NovoEstabelecimento("2007");
        r.insert("InInscrEstabelecimento", tipo);
        // The number typed goes apart from the record, which supplies the type.
        const Critica c = CriticaNovaInscricao(r, digitado);
        QCOMPARE(c.codigo, codigo);
        QCOMPARE(c.foco, foco);
    }

    void novoPrefixoEPadroes()
    {
        RegistroCampos r = NovoEstabelecimento("2007");
        // A new record without a prefix passes and gets "00".
        QVERIFY(CriticaNovoPrefixo(r).ok());
        QCOMPARE(r.value("NuPrefixoEstabelecimento"), QStringLiteral("00"));
        r.insert("NuPrefixoEstabelecimento", "a");
        // A non-digit prefix is refused with the focus on the prefix field.
        QCOMPARE(CriticaNovoPrefixo(r).foco, QStringLiteral("dePrefixo"));
        r.insert("CoCgcCeiEstabelecimento", kCei.mid(2));
        r.insert("CoCgcVinculado", "");
        // Defaults pad the 12-digit CEI to 14, store an empty linked CEI as fourteen zeros, money
        // as eight zeros, InPorte "3" and InOpcaoAberta "0".
        AplicaPadroesNovoEstabelecimento(r);
        QCOMPARE(r.value("CoCgcCeiEstabelecimento"), kCei);
        QCOMPARE(r.value("CoCgcVinculado"), QStringLiteral("00000000000000"));
        QCOMPARE(r.value("InPorte"), QStringLiteral("3"));
        QCOMPARE(r.value("VaGlobalSindical"), QStringLiteral("00000000"));
        QCOMPARE(r.value("InOpcaoAberta"), QStringLiteral("0"));
    }

    void municipioCep_data()
    {
        QTest::addColumn<QString>("municipio");
        QTest::addColumn<QString>("cep");
        // A status string given along with code and state for each municipality and CEP pair.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("uf");
        QTest::newRow("válido") << "3550308" << "01310100" << "0" << "0000" << "SP";
        QTest::newRow("município em branco") << "" << "01310100" << "1" << "0092" << "";
        QTest::newRow("município inexistente") << "9999999" << "01310100" << "1" << "0090" << "";
        QTest::newRow("CEP de outro estado") << "3550308" << "20040002" << "3" << "0083" << "SP";
        // A municipality with InFaixa "0" and a CEP given: status 2 with 0082, state still found.
        QTest::newRow("fora do município com CEP") << "1100031" << "76800000" << "2" << "0082" << "RO";
        // Its table row has no CEP, so it ends at status 4 with code 0000.
        QTest::newRow("fora do município sem CEP") << "5101837" << "78000000" << "4" << "0000" << "MT";
    }
    void municipioCep()
    {
        QFETCH(QString, municipio);
        QFETCH(QString, cep);
        QFETCH(QString, status);
        QFETCH(QString, codigo);
        QFETCH(QString, uf);
        // The municipalities of the cases, whatever the installed tables carry.
        QSqlDatabase db = m_programa->db();
        const QString mun = QStringLiteral("TB8MUNIC (CoMunicipio, NoMunicipio, CoCep, InFaixa)");
        // The three rows are rewritten on each run so the cases do not depend on the installed
        // tables; São Paulo is the only one with InFaixa "1" and bands in TB8FXCEP.
        QVERIFY(teste::substituiLinha(db, mun, {QStringLiteral("3550308"), QStringLiteral("São Paulo"), QStringLiteral("01000"), QStringLiteral("1")}));
        QVERIFY(teste::substituiLinha(db, mun, {QStringLiteral("1100031"), QStringLiteral("Cabixi"), QStringLiteral("76997"), QStringLiteral("0")}));
        QVERIFY(teste::substituiLinha(db, mun, {QStringLiteral("5101837"), QStringLiteral("Boa Esperança do Norte"), QString(), QStringLiteral("0")}));
        // Old bands of the three are deleted first, so the single insert leaves exactly the two
        // bands written here.
        executa(db, QStringLiteral("DELETE FROM TB8FXCEP WHERE CoMunicipio IN ('3550308', '1100031', '5101837')"));
        executa(db, QStringLiteral("INSERT INTO TB8FXCEP (CoMunicipio, CoCep1Inicial, CoCep1Final, CoCep2Inicial, "
                                   "CoCep2Final) VALUES ('3550308', '01000', '05999', '08000', '08499')"));
        // Runs after all the writes, so the check reads the rewritten rows rather than ones read
        // before.
        TabelasReferencia::invalida();
        const ResultadoMunicipioCep r = TCriticaKova().ValidaMunicipioCep(municipio, cep);
        QCOMPARE(r.status, status);
        QCOMPARE(r.codigo, codigo);
        QCOMPARE(r.uf, uf);
    }

    void responsavel_data()
    {
        QTest::addColumn<QString>("alteracoes");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("foco");
        QTest::newRow("completo") << "" << kCnpj << "0000" << "";
        // With no type the code is "TTIP" rather than a number.
        QTest::newRow("sem tipo") << "InInscrResponsavel=" << kCnpj << "TTIP" << "dbrTipoInscr";
        QTest::newRow("CNPJ marcado CEI") << "InInscrResponsavel=3" << kCnpj << "0131" << "dbrTipoInscr";
        QTest::newRow("CNPJ com 13 dígitos") << "" << kCnpjComZeros.mid(1) << "1003" << "mdInscricao";
        QTest::newRow("CEI com 14 dígitos") << "InInscrResponsavel=3" << kCei << "1004" << "mdInscricao";
        // An empty number gets 0055 with the focus on the number.
        QTest::newRow("número vazio") << "" << "" << "0055" << "mdInscricao";
        // Type 4 takes an 11-digit CPF.
        QTest::newRow("CPF") << "InInscrResponsavel=4" << "52998224725" << "0000" << "";
        QTest::newRow("razão vazia") << "NoResponsavelArquivo=" << kCnpj << "0110" << "deNome";
        QTest::newRow("telefone vazio") << "NuFoneAssinante=" << kCnpj << "3674" << "deTelefone";
        QTest::newRow("telefone sem DDD") << "NuFoneDDD=" << kCnpj << "3101" << "deDDD";
        // Same code as the establishment's, but the focus goes to the complement field.
        QTest::newRow("sem número nem complemento") << "NuLogradouroRespArquivo=" << kCnpj << "0120" << "deComplemento";
        QTest::newRow("município em branco") << "CoMunicipioRespArquivo=" << kCnpj << "0092" << "deCodMunicipio";
        QTest::newRow("status 4 aceito") << "CoMunicipioRespArquivo=5101837;CoCepRespArquivo=78000000" << kCnpj << "0000"
                                         << "";
        QTest::newRow("responsável vazio") << "NoResponsavelDeclaracao=" << kCnpj << "3717" << "deNomeResp";
    }
    void responsavel()
    {
        QFETCH(QString, alteracoes);
        QFETCH(QString, digitado);
        QFETCH(QString, codigo);
        QFETCH(QString, foco);
        RegistroCampos r = responsavelCompleto();
        altera(r, alteracoes);
        // v works on r itself: changes made to r after v is built are seen, and Gravacao writes
        // the padded fields back into r.
        VerificacoesResp v(r);
        const Critica c = v.Gravacao(digitado);
        QCOMPARE(c.codigo, codigo);
        QCOMPARE(c.foco, foco);
    }

    void responsavelGravaELe()
    {
        RegistroCampos r = responsavelCompleto();
        VerificacoesResp v(r);
        ApresentacaoInscricao a;
        // The base record has type "1", so this CPF is refused until the type is switched to "4".
        QVERIFY(v.Gravacao(QStringLiteral("52998224725"), &a).codigo != kOk);   // a CPF under type "1"
        r.insert("InInscrResponsavel", "4");
        QVERIFY(v.Gravacao(QStringLiteral("52998224725"), &a).ok());
        QCOMPARE(a.mascara, ApresentacaoInscricao::Cpf);
        // The 11-digit CPF is stored padded to 14, the number padded to six digits and the
        // municipality name filled in from the table.
        QCOMPARE(r.value("CoCgcCeiResponsavel"), QStringLiteral("00052998224725"));
        QCOMPARE(r.value("NuLogradouroRespArquivo"), QStringLiteral("000012"));
        QCOMPARE(r.value("NoMunicipioRespArquivo"), QStringLiteral("São Paulo"));
        RepositorioResponsavel repo(sessao());
        repo.grava(r);
        repo.grava(r);   // the single row is rewritten, never doubled
        QCOMPARE(valorUnico(sessao(), "SELECT count(*) FROM BD8Resp").toInt(), 1);
        // le returns the stored form, so the zero-padded number comes back until
        // FormaExibicaoResponsavel strips it.
        RegistroCampos lido = repo.le();
        QCOMPARE(lido.value("NuLogradouroRespArquivo"), QStringLiteral("000012"));
        FormaExibicaoResponsavel(lido);
        QCOMPARE(lido.value("NuLogradouroRespArquivo"), QStringLiteral("12"));
        // The inscription is shown as the 11 digits of the CPF without the stored padding.
        QCOMPARE(MostraInscricaoResp(lido).texto, QStringLiteral("52998224725"));
        // The flag reads false until set, and the repository then keeps it.
        QVERIFY(!repo.dicasSemEmpregadosDesligadas());
        repo.defineDicasSemEmpregadosDesligadas(true);
        QVERIFY(repo.dicasSemEmpregadosDesligadas());
    }

    void verificacoesDeCampo()
    {
        RegistroCampos r = responsavelCompleto();
        VerificacoesResp v(r);
        r.insert("NuFoneDDD", "");
        // The field check gives 3674 for an empty DDD, while the save with the DDD empty gives
        // 3101.
        QCOMPARE(v.VerificaDddResp().codigo, QStringLiteral("3674"));
        r.insert("NuFoneDDD", "61");   // a Brasília code for a São Paulo municipality
        const Critica c = v.VerificaDddResp();
        QVERIFY(c.ok());
        // A DDD that does not match the municipality passes with a warning only.
        QCOMPARE(c.avisos, QStringList{"0402"});
        // With true the same check gives no warning.
        QVERIFY(v.VerificaDddResp(true).avisos.isEmpty());
        r.insert("NuLogradouroRespArquivo", "0012");
        QVERIFY(v.VerificaNumeroResp().ok());
        // The number check accepts "0012" and rewrites it without leading zeros.
        QCOMPARE(r.value("NuLogradouroRespArquivo"), QStringLiteral("12"));
        ApresentacaoInscricao a;
        r.insert("InInscrResponsavel", "3");
        QVERIFY(v.VerificaInscricaoResp(kAmbos, &a).ok());
        QCOMPARE(a.mascara, ApresentacaoInscricao::Cei);
        // kAmbos under type 3 is shown with the CEI mask, as its last 12 digits.
        QCOMPARE(a.texto, kAmbos.mid(2));
    }
};

// Builds a main that runs the cases without a GUI application.
QTEST_GUILESS_MAIN(TstEntrada)
#include "tst_entrada.moc"
