// The link window's engine: storage with the establishment's counts, the
// same-worker lookups, the money entry, the pay-page checks and the browser filters.
#include "Apoio.h"
#include "data/BancoDados.h"
#include "entry/CriticaVinculoPagamentos.h"
#include "entry/RepositorioVinculo.h"

#include <QtTest>

using namespace kova;
using namespace kova::teste;

namespace {

// Establishment key shared by every test: base year 2007, this inscription and prefix "00". It
// matches the row that init inserts through insereEstab with its default year and its fixed '00'
// prefix.
const ChaveEstabelecimento kEstab{QStringLiteral("2007"), QStringLiteral("11222333000181"), QStringLiteral("00")};

// PisComDigito appends the check digit to a ten-digit number, so these PIS values pass the digit
// check that the save runs.
QString pis(const QString &dez) { return PisComDigito(dez); }

// Inserts a BD8Emp row with prefix '00' and counts preset to '000099' links and '00099'
// foreigners. After the first save the counts read 000001, so the save recounts from BD8Vinc
// rather than adding to the stored figure.
void insereEstab(const QString &insc, const QString &tipo, const QString &razao, const QString &ano = "2007")
{
    executa(sessao(),
            QStringLiteral("INSERT INTO BD8Emp (AnBase, CoCgcCeiEstabelecimento, NuPrefixoEstabelecimento, "
                           "InInscrEstabelecimento, NoRazaoEstabelecimento, NuVinculosEstabelecimento, "
                           "NuEstrangeirosEstabelec) VALUES (?, ?, '00', ?, ?, '000099', '00099')"),
            {ano, insc, tipo, razao});
}

// Builds a link on top of NovoVinculo's defaults, with January pay typed in display form
// "1.234,56". FormaGravacaoVinculo then turns the record into its storage form for kEstab, where
// that pay becomes the nine-digit cents text "000123456".
RegistroCampos vinculo(const QString &p, const QString &adm, const QString &nome, const QString &nac = "10")
{
    RegistroCampos r = NovoVinculo();
    r.insert("CoPisPasepEmpregado", p);
    r.insert("DaAdmissaoEmpregado", adm);
    r.insert("NoEmpregado", nome);
    r.insert("CoNacionalidade", nac);
    r.insert("DaNascimentoEmpregado", "01011980");
    r.insert("VaJaneiroEmpregado", "1.234,56");
    return FormaGravacaoVinculo(r, kEstab);
}

// Returns the kEstab row's link count and foreigner count as the stored text, six and five digits
// wide.
QPair<QString, QString> contagemGravada()
{
    QSqlQuery q = executa(sessao(), "SELECT NuVinculosEstabelecimento, NuEstrangeirosEstabelec FROM BD8Emp"
                                    " WHERE CoCgcCeiEstabelecimento = ?", {kEstab.inscricao});
    q.next();
    return {q.value(0).toString(), q.value(1).toString()};
}

}  // namespace

// Each slot runs with a new ProgramaTeste and one establishment row, and both are discarded in
// cleanup, so no test sees another's links or counts.
class TstVinculoEntrada : public QObject {
    Q_OBJECT
    std::unique_ptr<ProgramaTeste> m_programa;

private Q_SLOTS:
    void init()
    {
        // The program is made before the row is inserted through sessao(), which insereEstab uses
        // at once.
        m_programa = std::make_unique<ProgramaTeste>();
        insereEstab(kEstab.inscricao, "1", "EMPRESA MODELO");
    }
    void cleanup() { m_programa.reset(); }

    // Every save and deletion leaves the establishment's counts equal to BD8Vinc.
    void contagensAcompanhamGravacoes()
    {
        RepositorioVinculo repo(sessao());
        ContagemVinculos n;
        // The optional last argument receives the counts after the save. The second argument is
        // the key of the link being replaced, and std::nullopt means a new link.
        QCOMPARE(repo.GravaVinculo(vinculo(pis("1234567890"), "01022007", "ANA"), std::nullopt, &n),
                 ResultadoGravacaoVinculo::Gravado);
        QCOMPARE(contagemGravada(), qMakePair(QString("000001"), QString("00000")));
        // Nationality "40" counts as a foreigner and the default "10" does not, so the foreigner
        // count rises from 00000 to 00001 while links go to 000002.
        QCOMPARE(repo.GravaVinculo(vinculo(pis("1234567891"), "01032007", "JOHN", "40"), std::nullopt, &n),
                 ResultadoGravacaoVinculo::Gravado);
        QCOMPARE(contagemGravada(), qMakePair(QString("000002"), QString("00001")));

        // The same key again is refused and changes nothing.
        QCOMPARE(repo.GravaVinculo(vinculo(pis("1234567890"), "01022007", "ANA"), std::nullopt),
                 ResultadoGravacaoVinculo::ChaveDuplicada);

        // Changing the admission of an existing link keeps one row.
        const ChaveVinculo ana{kEstab, pis("1234567890"), "01022007", "ANA"};
        // Passing the old key makes this an update. The old-admission row goes away and the count
        // stays at 000002.
        QCOMPARE(repo.GravaVinculo(vinculo(pis("1234567890"), "05022007", "ANA"), ana), ResultadoGravacaoVinculo::Gravado);
        QVERIFY(!repo.VerificaAdmissao(ana));
        // An empty name in the key still finds the link by PIS and admission.
        const auto lido = repo.CarregaVinculo({kEstab, pis("1234567890"), "05022007", {}});
        QVERIFY(lido);
        // The stored January pay is the display text "1.234,56" as nine digits of cents.
        QCOMPARE(lido->value("VaJaneiroEmpregado"), QString("000123456"));
        QCOMPARE(contagemGravada().first, QString("000002"));

        // The returned counts are ignored here, but the stored counts still drop for both the link
        // and the foreigner, because the link removed was JOHN's.
        repo.ExcluiVinculo({kEstab, pis("1234567891"), "01032007", {}});
        QCOMPARE(contagemGravada(), qMakePair(QString("000001"), QString("00000")));
        // ExcluiVinculo returns the new counts, which after the last deletion are zero.
        n = repo.ExcluiVinculo({kEstab, pis("1234567890"), "05022007", {}});
        QCOMPARE(n.vinculos, 0);
        QCOMPARE(contagemGravada(), qMakePair(QString("000000"), QString("00000")));
    }

    // Workers with PIS all zeros are told apart by name; the same PIS is found for copying.
    void mesmoTrabalhador()
    {
        RepositorioVinculo repo(sessao());
        // With an all-zero PIS, the name is what separates one worker from another.
        const QString zeros = "00000000000";
        repo.GravaVinculo(vinculo(zeros, "01022007", "ANA"), std::nullopt);
        // Same zero PIS and same admission as ANA but a different name, so this is saved rather
        // than refused as ChaveDuplicada.
        QCOMPARE(repo.GravaVinculo(vinculo(zeros, "01022007", "BIA"), std::nullopt), ResultadoGravacaoVinculo::Gravado);
        QVERIFY(repo.VerificaAdmissao({kEstab, zeros, "01022007", "ANA"}));
        QVERIFY(!repo.VerificaAdmissao({kEstab, zeros, "01022007", "CAIO"}));
        QCOMPARE(repo.CarregaVinculo({kEstab, zeros, "01022007", "BIA"})->value("NoEmpregado"), QString("BIA"));
        // Both zero-PIS rows were born 01011980. Leaving out ANA, only BIA's birth differs from
        // 02021990, so the count is 1.
        QCOMPARE(repo.ContaOutroNascimento(kEstab, zeros, "02021990", "ANA"), 1);

        repo.GravaVinculo(vinculo(pis("1234567890"), "01022007", "CARLOS"), std::nullopt);
        const auto copia = repo.BuscaMesmoPis(kEstab, pis("1234567890"));
        QVERIFY(copia);
        // The record found for copying holds twelve fields, taken from CARLOS's link.
        QCOMPARE(copia->size(), 12);
        QCOMPARE(copia->value("NoEmpregado"), QString("CARLOS"));
        // A PIS with no link gives an empty result.
        QVERIFY(!repo.BuscaMesmoPis(kEstab, pis("9999999990")));
    }

    // The save runs the checks in order: the first failing field blocks with its
    // code and control; warnings never block.
    void gravacao_data()
    {
        QTest::addColumn<QStringList>("mudancas");   // field=value pairs
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QStringList>("avisos");
        QTest::newRow("completo") << QStringList() << "0000" << "" << QStringList();
        // A wrong final digit stops the save with 0150 and moves focus to the PIS control.
        QTest::newRow("PIS com dígito errado") << QStringList{"CoPisPasepEmpregado=12012345671"} << "0150" << "dePisPasep"
                                               << QStringList();
        QTest::newRow("sem admissão") << QStringList{"DaAdmissaoEmpregado="} << "0392" << "deAdmissao" << QStringList();
        QTest::newRow("CBO desconhecido") << QStringList{"CoCbo=999999"} << "0260" << "deCBO" << QStringList();
        // Both the CBO and the admission are wrong, yet the admission's 0392 is reported, which
        // shows the admission check runs before the CBO one.
        QTest::newRow("antes do CBO, a admissão") << QStringList{"CoCbo=999999", "DaAdmissaoEmpregado="} << "0392"
                                                 << "deAdmissao" << QStringList();
        QTest::newRow("filiação em branco") << QStringList{"InSindicalizadoVinculo="} << "3724" << "dbrSindicalizado"
                                            << QStringList();
        // A final 13th of 2.400,00 over 12 months only warns with 3508. The code stays 0000, so
        // the save goes on.
        QTest::newRow("13º de 1,6 vez a média") << QStringList{"Me13ParcelaFinalEmpregado=12",
                                                              "Va13ParcelaFinalEmpregado=2.400,00"}
                                                << "0000" << "" << QStringList{"3508"};
        // Twelve zero months block with 1674 and send focus to January.
        QTest::newRow("ano sem remuneração")
            << QStringList{"VaJaneiroEmpregado=0,00", "VaFevereiroEmpregado=0,00", "VaMarcoEmpregado=0,00",
                           "VaAbrilEmpregado=0,00", "VaMaioEmpregado=0,00", "VaJunhoEmpregado=0,00",
                           "VaJulhoEmpregado=0,00", "VaAgostoEmpregado=0,00", "VaSetembroEmpregado=0,00",
                           "VaOutubroEmpregado=0,00", "VaNovembroEmpregado=0,00", "VaDezembroEmpregado=0,00"}
            << "1674" << "edJaneiro" << QStringList();
        // Only the birth date changes, to 1993, and this gives 3532 with focus on the name.
        QTest::newRow("menor sem alvará") << QStringList{"DaNascimentoEmpregado=10031993"} << "3532"
                                          << "deNomeEmpregado" << QStringList();
    }
    void gravacao()
    {
        QFETCH(QStringList, mudancas);
        QFETCH(QString, codigo);
        QFETCH(QString, foco);
        QFETCH(QStringList, avisos);
        RegistroCampos r = VinculoCompleto(pis("1201234567"), "01012006", "MARIA DA SILVA");
        for (const QString &m : mudancas) r.insert(m.section('=', 0, 0), m.section('=', 1));
        AmbienteVinculo amb;
        // The establishment is read back from storage, and the checks see it together with the
        // inscription type and number.
        amb.estabelecimento = *RepositorioEstabelecimento(sessao()).le(kEstab);
        amb.tipoInscricao = "1";
        amb.inscricao = kEstab.inscricao;
        const Critica c = CriticaGravacaoVinculo(r, amb);
        QCOMPARE(c.codigo, codigo);
        QCOMPARE(c.foco, foco);
        QCOMPARE(c.avisos, avisos);
    }

    void entradaValor_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("largura");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("exibido");
        // Width counts digits including the two of cents. 1234,56 is six digits, so it fits in 9
        // and is shown with a thousands separator.
        QTest::newRow("janeiro 1234,56") << "1234,56" << 9 << "0000" << "1.234,56";
        QTest::newRow("separadores") << "1.234,56" << 9 << "0000" << "1.234,56";
        // 10000000 with cents is 1000000000, ten digits, which is over 9. The result is 0315 and
        // the text is left as typed.
        QTest::newRow("dez milhões") << "10000000" << 9 << "0315" << "10000000";
        // 1000000 with cents is nine digits, one over a width of 8.
        QTest::newRow("maior de 8 dígitos") << "1000000" << 8 << "0315" << "1000000";
        // 999999,99 is exactly eight digits, so it is accepted for width 8.
        QTest::newRow("999.999,99 em 8") << "999999,99" << 8 << "0000" << "999.999,99";
        QTest::newRow("não é número") << "12a" << 9 << "0040" << "12a";
        // Empty text is refused with the same 0040 as text that is not a number.
        QTest::newRow("vazio") << "" << 8 << "0040" << "";
    }
    void entradaValor()
    {
        QFETCH(QString, texto);
        QFETCH(int, largura);
        QFETCH(QString, codigo);
        QFETCH(QString, exibido);
        RegistroCampos r{{"VaJaneiroEmpregado", texto}};
        QCOMPARE(EntradaValor(r, "VaJaneiroEmpregado", largura, nullptr).codigo, codigo);
        QCOMPARE(r.value("VaJaneiroEmpregado"), exibido);
        // Only the accepted width-9 rows are converted. Both ways of typing 1.234,56 store as
        // "000123456".
        if (codigo == "0000" && largura == 9)
            QCOMPARE(FormaGravacaoVinculo(r, kEstab).value("VaJaneiroEmpregado"), QString("000123456"));
    }

    void dezembroCompleto_data()
    {
        QTest::addColumn<QString>("admissao");
        QTest::addColumn<QString>("marco");
        QTest::addColumn<QString>("causa");
        QTest::addColumn<QString>("afastamento");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QStringList>("avisos");
        // An admission in March of the base year with March pay at zero, and no dismissal or
        // leave, blocks with 3679.
        QTest::newRow("março zero sem explicação") << "01032007" << "0,00" << "" << "" << "3679" << QStringList();
        // A dismissal cause, or on the next row a leave, turns the block into warning 1060.
        QTest::newRow("com desligamento") << "01032007" << "0,00" << "31" << "" << "0000" << QStringList{"1060"};
        QTest::newRow("com afastamento") << "01032007" << "0,00" << "" << "10" << "0000" << QStringList{"1060"};
        QTest::newRow("março pago") << "01032007" << "900,00" << "" << "" << "0000" << QStringList();
        // An admission in another year also makes a zero March only a warning.
        QTest::newRow("março zero, admitido em outro ano") << "01032000" << "0,00" << "" << "" << "0000" << QStringList{"1060"};
    }
    void dezembroCompleto()
    {
        QFETCH(QString, admissao);
        QFETCH(QString, marco);
        QFETCH(QString, causa);
        QFETCH(QString, afastamento);
        QFETCH(QString, codigo);
        QFETCH(QStringList, avisos);
        RegistroCampos r = NovoVinculo();
        r.insert("DaAdmissaoEmpregado", admissao);
        r.insert("VaMarcoEmpregado", marco);
        r.insert("CoCausaDesligamento", causa);
        r.insert("CoMotivoPrimAfas", afastamento);
        const Critica c = CriticaDezembroCompleto(r);
        QCOMPARE(c.codigo, codigo);
        // The focus is compared only when the check blocks.
        if (!c.ok()) QCOMPARE(c.foco, QString("deHorasDezembro"));
        QCOMPARE(c.avisos, avisos);
    }

    void decimoTerceiro()
    {
        RegistroCampos r = NovoVinculo();
        // Twelve months of 1.000,00 make an average of 1000. An advance of 800 plus a final of 700
        // is 1500, exactly 1.5 times the average, and that still passes.
        for (int m = 1; m <= 12; ++m) r.insert(CampoValorMes(m), "1.000,00");
        r.insert("Va13AdiantamentoEmpregado", "800,00");
        r.insert("Va13ParcelaFinalEmpregado", "700,00");
        QVERIFY(Plausibilidade13(r));   // exactly one and a half
        r.insert("Va13ParcelaFinalEmpregado", "800,00");
        // Raising the final to 800 makes 1600, which fails the plausibility check.
        QVERIFY(!Plausibilidade13(r));  // 1,6 times
        QVERIFY(Critica13Zerado(r).avisos.isEmpty());
        r.insert("Va13AdiantamentoEmpregado", "0,00");
        r.insert("Va13ParcelaFinalEmpregado", "");
        // With a zero advance and an empty final, the 13th counts as unpaid and warning 1061 is
        // given.
        QCOMPARE(Critica13Zerado(r).avisos, QStringList{"1061"});
    }

    void totalDiasAfastamento_data()
    {
        QTest::addColumn<QString>("dias");
        QTest::addColumn<QString>("codigo");
        // 365 days is accepted, while 366 is over the limit.
        QTest::newRow("365") << "365" << "0000";
        QTest::newRow("366") << "366" << kDiasAfastamentoExcedidos;
        // With the second argument true, an empty total is accepted.
        QTest::newRow("vazio sem afastamento") << "" << "0000";
    }
    void totalDiasAfastamento()
    {
        QFETCH(QString, dias);
        QFETCH(QString, codigo);
        RegistroCampos r{{"QtDiasAfas", dias}};
        QCOMPARE(CriticaTotalDiasAfastamento(r, true).codigo, codigo);
    }

    void verbaSemCausa()
    {
        RegistroCampos r = NovoVinculo();
        // A severance amount entered without a dismissal cause does not block. It warns with 3675
        // and is rewritten in display form.
        r.insert("VaGlobalFerias", "1500");
        const Critica c = CriticaVerbaRescisoria("VaGlobalFerias", r);
        QVERIFY(c.ok());
        QCOMPARE(c.avisos, QStringList{"3675"});
        QCOMPARE(r.value("VaGlobalFerias"), QString("1.500,00"));
    }

    void causaDeslig_data()
    {
        QTest::addColumn<QString>("causa");
        QTest::addColumn<bool>("data");
        QTest::addColumn<bool>("aviso");
        QTest::addColumn<int>("verbas");
        // Columns: whether the dismissal date is enabled, whether notice is enabled, and the state
        // of the severance amounts. With no cause, or cause 71, all of these are off.
        QTest::newRow("sem causa") << "" << false << false << int(EstadoDesligamento::Desabilitadas);
        QTest::newRow("71") << "71" << false << false << int(EstadoDesligamento::Desabilitadas);
        QTest::newRow("11") << "11" << true << true << int(EstadoDesligamento::Habilitadas);
        // Cause 31 enables the date but sets the amounts to zero.
        QTest::newRow("31") << "31" << true << false << int(EstadoDesligamento::Zeradas);
        QTest::newRow("60") << "60" << true << false << int(EstadoDesligamento::Habilitadas);
    }
    void causaDeslig()
    {
        QFETCH(QString, causa);
        QFETCH(bool, data);
        QFETCH(bool, aviso);
        QFETCH(int, verbas);
        const EstadoDesligamento e = EstadoDaCausa(causa);
        QCOMPARE(e.data, data);
        QCOMPARE(e.avisoPrevio, aviso);
        QCOMPARE(int(e.verbas), verbas);
    }

    // The two type-of-link warnings are counted per run: three times, then never.
    void avisosPorExecucao()
    {
        // The counters are reset first, so warnings shown by earlier tests in the same run do not
        // use up the three showings.
        ReiniciaAvisosVinculo();
        QList<bool> vistos;
        for (int i = 0; i < 6; ++i) vistos << ContaAvisoVinculoCnae();
        QCOMPARE(vistos, (QList<bool>{true, true, true, false, false, false}));
        // The natureza warning is still available after the CNAE one has stopped, because each has
        // its own count.
        QVERIFY(ContaAvisoVinculoNatureza());   // its own counter
    }

    void filtroEstabelecimentos()
    {
        insereEstab("12345678000195", "1", "VIACAO ALFA");
        insereEstab("00123456789012", "2", "WALMIR SA");
        insereEstab("98765432000198", "1", "XAVIER LTDA");
        // BETA's number starts with 123, but its base year is 2008, so it never appears in the
        // 2007 lists.
        insereEstab("12399999000100", "1", "BETA", "2008");
        const auto numeros = [](const QList<LinhaListaEstabelecimento> &l) {
            QStringList n;
            for (const auto &e : l) n << e.inscricao;
            return n;
        };
        // "123" matches anywhere in the number: 00123456789012 contains it after two zeros.
        // EMPRESA MODELO does not match.
        QCOMPARE(numeros(ListaEstabelecimentos(sessao(), "2007", {"123", {}, {}, {}})),
                 (QStringList{"00123456789012", "12345678000195"}));
        // The letters V to W take names starting with either letter, here VIACAO and WALMIR.
        QCOMPARE(numeros(ListaEstabelecimentos(sessao(), "2007", {{}, {}, "V", "W"})),
                 (QStringList{"00123456789012", "12345678000195"}));
        // With only the first letter given, the range is that single letter.
        QCOMPARE(numeros(ListaEstabelecimentos(sessao(), "2007", {{}, {}, "X", {}})), QStringList{"98765432000198"});
        // A typed name overrides the letters.
        QCOMPARE(numeros(ListaEstabelecimentos(sessao(), "2007", {{}, "EMP", "X", {}})), QStringList{"11222333000181"});
    }

    void filtroVinculos()
    {
        // The row list is filtered in memory, and the results are row positions.
        const QList<LinhaListaVinculo> linhas{{"12345678901", "ANA", {}, {}},
                                              {"12399999999", "VERA", {}, {}},
                                              {"55555555555", "WILSON", {}, {}},
                                              {"66666666666", "XENIA", {}, {}}};
        // "123" matches the first two PIS numbers.
        QCOMPARE(FiltraVinculos(linhas, {"123", {}, {}, {}}), (QList<int>{0, 1}));
        QCOMPARE(FiltraVinculos(linhas, {{}, {}, "V", "W"}), (QList<int>{1, 2}));
        // Lowercase "xe" finds XENIA, so the name match ignores case.
        QCOMPARE(FiltraVinculos(linhas, {{}, "xe", {}, {}}), QList<int>{3});
        // A number and a name given together must both match, which leaves only VERA.
        QCOMPARE(FiltraVinculos(linhas, {"123", "VE", {}, {}}), QList<int>{1});
    }
};

// The tests need no windows, so they run without a GUI application.
QTEST_GUILESS_MAIN(TstVinculoEntrada)
#include "tst_vinculo_entrada.moc"
