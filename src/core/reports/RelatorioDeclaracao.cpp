// RelatorioCompleto and RelatorioResumido: the stored declaration of the
// selected establishments and employees, read by the declaration query.
#include "RelatoriosInternos.h"

#include "rules/TabelasReferencia.h"

namespace kova::relatorio {

namespace {

// The month fields of a link, as literals: read row after row, they are
// found by their address.
#define KOVA_MESES(prefixo, sufixo)                                                                              \
    {QStringLiteral(prefixo "Janeiro" sufixo),  QStringLiteral(prefixo "Fevereiro" sufixo),                       \
     QStringLiteral(prefixo "Marco" sufixo),    QStringLiteral(prefixo "Abril" sufixo),                           \
     QStringLiteral(prefixo "Maio" sufixo),     QStringLiteral(prefixo "Junho" sufixo),                           \
     QStringLiteral(prefixo "Julho" sufixo),    QStringLiteral(prefixo "Agosto" sufixo),                          \
     QStringLiteral(prefixo "Setembro" sufixo), QStringLiteral(prefixo "Outubro" sufixo),                         \
     QStringLiteral(prefixo "Novembro" sufixo), QStringLiteral(prefixo "Dezembro" sufixo)}
// Index m (0 = January) names the same month in both arrays, as in "VaJaneiroEmpregado" and
// "HoTrabalhadasJaneiro"; nomeMes uses the same index.
const QString kRemuneracaoMes[12] = KOVA_MESES("Va", "Empregado");
const QString kHorasMes[12] = KOVA_MESES("HoTrabalhadas", "");
#undef KOVA_MESES

// A field as stored.
QString bruto(const QSqlRecord &r, const QString &campo)
{
    // Returns the stored text of the field, or an empty string when the record has no such field.
    const int i = IndiceCampo(r, campo);
    return i < 0 ? QString() : r.value(i).toString();
}

// Turns a zero-based month into a two-digit code: nomeMes(0) looks up "01", and nomeMes(11) looks
// up "12".
QString nomeMes(int mes) { return NomeMes(AjustaZeros(QString::number(mes + 1), 2)); }

// "code - name" of a reference table; the code alone when the table does not know it.
QString codigoNome(const QString &codigo, Referencia tabela, const QString &codigoExibido = {})
{
    // The lookup uses the trimmed stored code, while the text shown may be a formatted form passed
    // in as codigoExibido. An empty code gives an empty result, and a code the table does not know
    // is shown alone.
    const QString c = codigo.trimmed();
    if (c.isEmpty()) return {};
    const QString nome = TabelasReferencia::atual().nome(tabela, c).trimmed();
    const QString mostrado = codigoExibido.isEmpty() ? c : codigoExibido;
    return nome.isEmpty() ? mostrado : mostrado + QStringLiteral(" - ") + nome;
}

QString simNao(const QString &indicador)
{
    // "1" maps to Sim, and "2" or "0" map to Não; any other trimmed value, including an empty one,
    // is returned unchanged.
    const QString i = indicador.trimmed();
    if (i == u"1") return QStringLiteral("Sim");
    if (i == u"2" || i == u"0") return QStringLiteral("Não");
    return i;
}

// An amount that LeValorArmazenado cannot read counts as zero cents, so one bad month does not
// stop a total.
qint64 centavos(const QString &digitos) { return LeValorArmazenado(digitos).value_or(0); }

qint64 remuneracaoAnual(const QSqlRecord &v)
{
    qint64 t = 0;
    // The year's remuneration is the sum, in cents, of the twelve monthly fields.
    for (int m = 0; m < 12; ++m) t += centavos(bruto(v, kRemuneracaoMes[m]));
    return t;
}

// Unlike simNao, this compares the value without trimming it.
QString tipoDeclaracao(const QString &inKovaNeg)
{
    if (inKovaNeg == u"1") return QStringLiteral("Sem empregados");
    if (inKovaNeg == u"0") return QStringLiteral("Com empregados");
    return inKovaNeg;
}

QString porte(const QString &p)
{
    if (p == u"1") return QStringLiteral("Microempresa");
    if (p == u"2") return QStringLiteral("Pequeno porte");
    if (p == u"3") return QStringLiteral("Outros");
    return p;
}

// Appends the month count to a value shown; for example, "1.200,00" with "3" becomes "1.200,00 (3
// meses)", and a count of "1" uses "mês". When ExibeInteiro yields nothing, the value is returned
// as it is.
QString comMeses(const QString &valorExibido, const QString &meses)
{
    const QString m = ExibeInteiro(meses);
    return m.isEmpty() ? valorExibido : valorExibido + QStringLiteral(" (%1 %2)").arg(m, m == u"1" ? QStringLiteral("mês") : QStringLiteral("meses"));
}

// Writes the full establishment block: identification fields, then classification and indicators,
// then the PAT subsection and the employer-contribution table. x gives formatted values, while
// valor gives the stored text.
void estabelecimentoCompleto(Documento &d, const QSqlRecord &e, ExibicaoCampos &x)
{
    const QString tipo = valor(e, "InInscrEstabelecimento");
    d.campos({
        {NomeTipoInscricao(tipo), x(e, QStringLiteral("CoCgcCeiEstabelecimento")), 2},
        {QStringLiteral("Prefixo"), valor(e, "NuPrefixoEstabelecimento")},
        {QStringLiteral("CEI vinculado"), x(e, QStringLiteral("CoCgcVinculado")), 2},
        {QStringLiteral("Ano-base"), valor(e, "AnBase")},
        {QStringLiteral("Nome / Razão social"), valor(e, "NoRazaoEstabelecimento"), 6},
        {QStringLiteral("Endereço"), endereco(valor(e, "EdEstabelecimento"), valor(e, "NuEnderecoEstabelecimento"), valor(e, "TxComplemEstabelecimento")), 4},
        {QStringLiteral("Bairro"), valor(e, "NoBairroEstabelecimento"), 2},
        {QStringLiteral("CEP"), x(e, QStringLiteral("CoCepEstabelecimento"))},
        {QStringLiteral("Município / UF"),
         municipio(x(e, QStringLiteral("CoMunicipio")), valor(e, "NoMunicEstabelecimento"), valor(e, "SgUf")), 3},
        {QStringLiteral("Telefone"), telefone(valor(e, "NuDDD"), valor(e, "NuTelefone")), 2},
        {QStringLiteral("E-mail"), valor(e, "TxEmailEstabelecimento"), 4},
        {QStringLiteral("Uso da empresa"), valor(e, "TxUsoEstabelecimento"), 2},
    });
    // Only "1" adds the closing date; other values go through simNao.
    const QString enc = valor(e, "InEncerramentoAtividade") == u"1"
                            ? QStringLiteral("Sim, em ") + x(e, QStringLiteral("DaEncerramentoAtividade"))
                            : simNao(valor(e, "InEncerramentoAtividade"));
    d.campos({
        {QStringLiteral("Atividade econômica (CNAE)"),
         codigoNome(valor(e, "CoCnae2"), Referencia::Cnae, x(e, QStringLiteral("CoCnae2"))), 3},
        {QStringLiteral("Natureza jurídica"),
         codigoNome(valor(e, "CoNaturezaJuridica"), Referencia::NaturezaJuridica,
                    x(e, QStringLiteral("CoNaturezaJuridica"))), 3},
        {QStringLiteral("Tipo de declaração"), tipoDeclaracao(valor(e, "InKovaNegEstabelecimento"))},
        {QStringLiteral("Vínculos declarados"), x(e, QStringLiteral("NuVinculosEstabelecimento"))},
        {QStringLiteral("Estrangeiros"), ExibeInteiro(valor(e, "NuEstrangeirosEstabelec"))},
        {QStringLiteral("Proprietários"), ExibeInteiro(valor(e, "NuProprietEstabelecimento"))},
        {QStringLiteral("Mês data-base"), valor(e, "MeDataBase").isEmpty() ? QString() : NomeMes(valor(e, "MeDataBase"))},
        {QStringLiteral("Porte"), porte(valor(e, "InPorte"))},
        {QStringLiteral("Optante pelo Simples"), simNao(valor(e, "InOptanteSimples"))},
        // Two columns: the label on one line ("ano-base" is not broken at its hyphen).
        {QStringLiteral("Em atividade no ano-base"), simNao(valor(e, "InAtividadeAnoBase")), 2},
        {QStringLiteral("Encerrou as atividades"), enc, 2},
        {QStringLiteral("Sindicalizada"), simNao(valor(e, "InSindicalizada"))},
        {QStringLiteral("Centralizada"), simNao(valor(e, "InCentralizada"))},
        {QStringLiteral("CNPJ centralizador"), x(e, QStringLiteral("CoCNPJCentralizada")), 2},
    });
    d.subsecao(QStringLiteral("Programa de Alimentação do Trabalhador (PAT)"));
    d.campos({
        {QStringLiteral("Participa do PAT"), simNao(valor(e, "InParticipaPAT"))},
        {QStringLiteral("Vínculos até 5 salários mínimos"), x(e, QStringLiteral("NuVinculoPatMenor5")), 2},
        {QStringLiteral("Vínculos acima de 5 salários mínimos"), x(e, QStringLiteral("NuVinculoPatMaior5")), 3},
        {QStringLiteral("Serviço próprio"), x(e, QStringLiteral("PoServicoProprio"))},
        {QStringLiteral("Administração de cozinha"), x(e, QStringLiteral("PoAdmCozinha"))},
        {QStringLiteral("Refeição-convênio"), x(e, QStringLiteral("PoRefeicaoConvenio"))},
        {QStringLiteral("Refeição transportada"), x(e, QStringLiteral("PoRefeicaoTransportadora"))},
        {QStringLiteral("Cesta de alimentos"), x(e, QStringLiteral("PoCestaAlimento"))},
        {QStringLiteral("Alimentação-convênio"), x(e, QStringLiteral("PoAlimentacaoConvenio"))},
    });
    // The employer table always has four rows, one per contribution kind, even when they are
    // blank; the employee table below drops empty ones.
    Bloco &t = d.tabela({{QStringLiteral("Contribuição patronal"), 3},
                         {QStringLiteral("CNPJ da entidade sindical"), 3},
                         {QStringLiteral("Valor global"), 2, Alinhamento::Direita}});
    const char *const contrib[4][3] = {{"Associativa", "CoCNPJAssociativa", "VaGlobalAssociativa"},
                                       {"Sindical", "CoCNPJSindical", "VaGlobalSindical"},
                                       {"Assistencial", "CoCNPJAssistencial", "VaGlobalAssistencial"},
                                       {"Confederativa", "CoCNPJConfederativa", "VaGlobalConfederativa"}};
    for (const auto &c : contrib)
        t.linhas.append({QString::fromUtf8(c[0]), x(e, QLatin1String(c[1])), x(e, QLatin1String(c[2]))});
}

// Writes one link: a heading that is also a level-1 bookmark, a twelve-column grid of fields, the
// month table with its yearly total, the extra amounts, and, only when they have rows, the absence
// and contribution tables.
void vinculoCompleto(Documento &d, const QSqlRecord &v, ExibicaoCampos &x)
{
    d.subsecao(QStringLiteral("Empregado: ") + x(v, QStringLiteral("CoPisPasepEmpregado")) + QStringLiteral(" - ")
               + valor(v, "NoEmpregado"),
               18, true, true);   // the link's block stays on one page when it fits one
    // The bookmark is set on the heading block that subsecao has just appended, so it must come
    // right after that call.
    d.blocos.last().marcador = x(v, QStringLiteral("CoPisPasepEmpregado")) + QStringLiteral(" - ") + valor(v, "NoEmpregado");
    d.blocos.last().nivelMarcador = 1;
    const QString sexo = valor(v, "InSexo") == u"1"   ? QStringLiteral("Masculino")
                         : valor(v, "InSexo") == u"2" ? QStringLiteral("Feminino")
                                                      : valor(v, "InSexo");
    // The deficiency's code and name are added only when the indicator is "1" and a code is
    // stored.
    QString deficiencia = simNao(valor(v, "InDeficienteFisico"));
    if (valor(v, "InDeficienteFisico") == u"1" && !valor(v, "CoDeficienteFisico").isEmpty())
        deficiencia += QStringLiteral(" - ") + codigoNome(valor(v, "CoDeficienteFisico"), Referencia::Deficiencia);
    const QString ctps = valor(v, "NuCartTrabEmpregado")
                         + (valor(v, "SeCartTrabEmpregado").isEmpty() ? QString()
                                                                      : QStringLiteral(" série ") + valor(v, "SeCartTrabEmpregado"));
    QString desligamento = codigoNome(valor(v, "CoCausaDesligamento"), Referencia::CausaDesligamento);
    // codigoNome already yields nothing for an empty cause, but "00" has to be cleared here,
    // because "00" means the link was not terminated.
    if (valor(v, "CoCausaDesligamento") == u"00" || valor(v, "CoCausaDesligamento").isEmpty()) desligamento.clear();
    // ocupacao may be null, for a CBO code the table does not know; then only the code is shown.
    const Ocupacao *ocupacao = TabelasReferencia::atual().ocupacao(valor(v, "CoCbo"));
    // A grid of twelve columns packs the fields in six rows: with the months,
    // the 13th salary and the amounts below, two employees share a page.
    d.campos({
        {QStringLiteral("PIS/PASEP"), x(v, QStringLiteral("CoPisPasepEmpregado")), 2},
        {QStringLiteral("Nome do empregado"), valor(v, "NoEmpregado"), 4},
        {QStringLiteral("Admissão"), x(v, QStringLiteral("DaAdmissaoEmpregado")), 2},
        {QStringLiteral("Nascimento"), x(v, QStringLiteral("DaNascimentoEmpregado")), 2},
        {QStringLiteral("Sexo"), sexo, 2},
        {QStringLiteral("Uso da empresa"), valor(v, "TxUsoEmpregado"), 2},
        {QStringLiteral("CPF"), x(v, QStringLiteral("CoCpfEmpregado")), 2},
        {QStringLiteral("CTPS"), ctps, 3},
        {QStringLiteral("Raça/cor"), codigoNome(valor(v, "CoTipoRaca"), Referencia::Raca), 2},
        {QStringLiteral("Nacionalidade"), codigoNome(valor(v, "CoNacionalidade"), Referencia::Nacionalidade), 3},
        {QStringLiteral("Chegada"), x(v, QStringLiteral("AnChegadaEmpregado")), 1},
        {QStringLiteral("Alvará judicial"), simNao(valor(v, "InAlvaraEmpregado")), 2},
        {QStringLiteral("Grau de instrução"), codigoNome(valor(v, "CoInstrucao"), Referencia::Instrucao), 3},
        {QStringLiteral("Deficiência"), deficiencia, 2},
        {QStringLiteral("Sindicalizado"), simNao(valor(v, "InSindicalizadoVinculo")), 2},
        {QStringLiteral("Tipo de salário"), codigoNome(valor(v, "CoTipoSalarioContratual"), Referencia::TipoSalario), 2},
        {QStringLiteral("Horas semanais"), ExibeInteiro(valor(v, "HoSemanaisEmpregado")), 2},
        {QStringLiteral("Tipo de admissão"), codigoNome(valor(v, "CoTipoAdmissao"), Referencia::TipoAdmissao), 4},
        {QStringLiteral("Vínculo"), codigoNome(valor(v, "CoVinculo"), Referencia::TipoVinculo), 6},
        {QStringLiteral("Ocupação (CBO)"),
         valor(v, "CoCbo") + (ocupacao ? QStringLiteral(" - ") + ocupacao->nome.trimmed() : QString()), 5},
        {QStringLiteral("Município de trabalho"),
         municipio(x(v, QStringLiteral("CoMunicipioTrabalho")), valor(v, "NoMunicipioTrabalho"), valor(v, "SgUfTrabalho")), 4},
        {QStringLiteral("Salário contratual"), x(v, QStringLiteral("VaSalContratualEmpregado")), 3},
        {QStringLiteral("Desligamento"), desligamento, 6},
        {QStringLiteral("Data do desligamento"), x(v, QStringLiteral("DaDesligamentoEmpregado")), 3},
        {QStringLiteral("Aviso prévio indenizado"), x(v, QStringLiteral("VaAvisoPrevioEmpregado")), 3},
    }, 12);
    // The twelve months in three columns of four (remuneration and hours
    // worked), the year's total closing the table: two employees fit a page.
    QList<Coluna> colunas;
    // Three groups of month, remuneration and hours columns give nine columns; each row of the
    // table therefore holds three months.
    for (int grupo = 0; grupo < 3; ++grupo)
        colunas << Coluna{QStringLiteral("Mês"), 1.1, Alinhamento::Esquerda, QStringLiteral("Total no ano")}
                << Coluna{QStringLiteral("Remuneração"), 1.4, Alinhamento::Direita, QStringLiteral("9.999.999,99")}
                << Coluna{QStringLiteral("Horas"), 0.9, Alinhamento::Direita, QStringLiteral("999")};
    Bloco &meses = d.tabela(colunas);
    for (int linha = 0; linha < 4; ++linha) {
        QStringList l;
        for (int grupo = 0; grupo < 3; ++grupo) {
            // Row linha holds months linha, linha+4 and linha+8: row 0 is January, May and
            // September, and row 3 is April, August and December.
            const int m = grupo * 4 + linha;
            l << nomeMes(m) << x(v, kRemuneracaoMes[m]) << ExibeInteiro(bruto(v, kHorasMes[m]));
        }
        meses.linhas << l;
    }
    // The total row has nine cells: the label sits in the third group's month column and the
    // yearly sum under its remuneration column.
    meses.total = {QString(), QString(), QString(), QString(), QString(), QString(),
                   QStringLiteral("Total no ano"), FormataCentavos(remuneracaoAnual(v)), QString()};
    // Adds the month's name in parentheses; an empty month or "00" adds nothing.
    auto mes = [&](const char *campo) {
        const QString m = valor(v, campo);
        return m.isEmpty() || m == u"00" ? QString() : QStringLiteral(" (%1)").arg(NomeMes(m));
    };
    d.campos({
        {QStringLiteral("13º salário - adiantamento"), x(v, QStringLiteral("Va13AdiantamentoEmpregado")) + mes("Me13AdiantamentoEmpregado"), 2},
        {QStringLiteral("13º salário - parcela final"), x(v, QStringLiteral("Va13ParcelaFinalEmpregado")) + mes("Me13ParcelaFinalEmpregado"), 2},
        {QStringLiteral("Férias indenizadas"), x(v, QStringLiteral("VaGlobalFerias")), 2},
        {QStringLiteral("Multa rescisória"), x(v, QStringLiteral("VaGlobalMultas")), 2},
        {QStringLiteral("Banco de horas"), comMeses(x(v, QStringLiteral("VaGlobalBcoHoras")), valor(v, "QtCompBcoHoras")), 1},
        {QStringLiteral("Dissídio coletivo"), comMeses(x(v, QStringLiteral("VaGlobalDissidio")), valor(v, "QtCompDissidio")), 1},
        {QStringLiteral("Gratificações"), comMeses(x(v, QStringLiteral("VaGlobalGratificacoes")), valor(v, "QtCompGratificacoes")), 2},
    }, 12);

    const char *const afas[3][3] = {{"CoMotivoPrimAfas", "DaInicioprimeiroAfas", "DaFinalPrimeiroAfas"},
                                    {"CoMotivoSeguAfas", "DaInicioSegundoAfas", "DaFinalSegundoAfas"},
                                    {"CoMotivoTercAfas", "DaInicioTerceiroAfas", "DaFinalTerceiroAfas"}};
    QList<QStringList> afastamentos;
    for (const auto &a : afas) {
        const QString motivo = valor(v, a[0]);
        // An absence slot counts only when its motive is neither empty nor "00"; the table appears
        // only if at least one of the three slots remains.
        if (motivo.isEmpty() || motivo == u"00") continue;
        afastamentos.append({codigoNome(motivo, Referencia::Afastamento), x(v, QLatin1String(a[1])),
                             x(v, QLatin1String(a[2]))});
    }
    if (!afastamentos.isEmpty()) {
        Bloco &t = d.tabela({{QStringLiteral("Afastamento"), 5}, {QStringLiteral("Início"), 1, Alinhamento::Centro},
                             {QStringLiteral("Fim"), 1, Alinhamento::Centro}});
        t.linhas = afastamentos;
        t.total = {QStringLiteral("Dias de afastamento no ano"), QString(), ExibeInteiro(valor(v, "QtDiasAfas"))};
    }

    const char *const contrib[5][3] = {{"Sindical", "CoCNPJSindical", "VaGlobalSindical"},
                                       {"Associativa (1ª entidade)", "CoCNPJPrimAssociativa", "VaGlobalPrimAssociativa"},
                                       {"Associativa (2ª entidade)", "CoCNPJSegAssociativa", "VaGlobalSegAssociativa"},
                                       {"Assistencial", "CoCNPJAssistencial", "VaGlobalAssistencial"},
                                       {"Confederativa", "CoCNPJConfederativa", "VaGlobalConfederativa"}};
    QList<QStringList> contribuicoes;
    for (const auto &c : contrib) {
        const QString cnpj = x(v, QLatin1String(c[1]));
        const QString val = x(v, QLatin1String(c[2]));
        // A CNPJ of zeros is no entity.
        const QString digitos = valor(v, c[1]);
        // A CNPJ is no entity when it is empty or made only of zeros; for example,
        // "00000000000000" loses all its digits to TiraZerosEsquerda. A CNPJ holding any non-digit
        // counts as an entity.
        const bool semEntidade = digitos.isEmpty() || (SoDigitos(digitos) && TiraZerosEsquerda(digitos).isEmpty());
        // The row is kept when there is an entity or a non-zero amount, so an amount paid without
        // a CNPJ still shows.
        if (semEntidade && centavos(valor(v, c[2])) == 0) continue;
        contribuicoes.append({QString::fromUtf8(c[0]), cnpj, val});
    }
    if (!contribuicoes.isEmpty()) {
        Bloco &t = d.tabela({{QStringLiteral("Contribuição do empregado"), 3},
                             {QStringLiteral("CNPJ da entidade sindical"), 3},
                             {QStringLiteral("Valor"), 2, Alinhamento::Direita}});
        t.linhas = contribuicoes;
    }
}

// The summary shows the establishment as a single ten-column grid of identification fields.
void estabelecimentoResumido(Documento &d, const QSqlRecord &e, ExibicaoCampos &x)
{
    d.campos({
        {NomeTipoInscricao(valor(e, "InInscrEstabelecimento")), x(e, QStringLiteral("CoCgcCeiEstabelecimento")), 2},
        {QStringLiteral("Prefixo"), valor(e, "NuPrefixoEstabelecimento")},
        {QStringLiteral("CEI vinculado"), x(e, QStringLiteral("CoCgcVinculado")), 2},
        {QStringLiteral("Nome / Razão social"), valor(e, "NoRazaoEstabelecimento"), 5},
        {QStringLiteral("Município / UF"),
         municipio(x(e, QStringLiteral("CoMunicipio")), valor(e, "NoMunicEstabelecimento"), valor(e, "SgUf")), 3},
        {QStringLiteral("CNAE"), x(e, QStringLiteral("CoCnae2")), 2},
        {QStringLiteral("Tipo de declaração"), tipoDeclaracao(valor(e, "InKovaNegEstabelecimento")), 2},
        {QStringLiteral("Vínculos declarados"), x(e, QStringLiteral("NuVinculosEstabelecimento")), 2},
        {QStringLiteral("Encerramento"), x(e, QStringLiteral("DaEncerramentoAtividade")), 1},
    }, 10);
}

const QList<Coluna> &colunasResumo()
{
    // The ten columns must match, in order, the ten cells of each row built in produz and of the
    // total row in fechaEstabelecimento. The list is built once and shared by every portion of the
    // table.
    static const QList<Coluna> c = {{QStringLiteral("PIS/PASEP"), 1.6, Alinhamento::Esquerda, QStringLiteral("999.99999.99-9")},
                                    {QStringLiteral("Nome do empregado"), 4},
                                    {QStringLiteral("Nascimento"), 1.3, Alinhamento::Centro, QStringLiteral("99/99/9999")},
                                    {QStringLiteral("Admissão"), 1.3, Alinhamento::Centro, QStringLiteral("99/99/9999")},
                                    {QStringLiteral("CBO"), 0.9, Alinhamento::Centro, QStringLiteral("999999")},
                                    {QStringLiteral("Vínculo"), 0.8, Alinhamento::Centro, QStringLiteral("99")},
                                    {QStringLiteral("Desligamento"), 1.3, Alinhamento::Centro, QStringLiteral("99 99/99")},
                                    {QStringLiteral("Salário contratual"), 1.5, Alinhamento::Direita, QStringLiteral("9.999.999,99")},
                                    {QStringLiteral("Remuneração no ano"), 1.6, Alinhamento::Direita, QStringLiteral("99.999.999,99")},
                                    {QStringLiteral("Uso da empresa"), 1.4}};
    return c;
}

// The money of a link that the totals add up.
struct Somas {
    // vinculos is a count; the other three are sums in cents.
    qint64 vinculos = 0, remuneracao = 0, decimoTerceiro = 0, rescisorias = 0;
    // Adds one link: its count, its yearly remuneration, both 13th-salary payments, and the six
    // termination-related amounts listed below.
    void soma(const QSqlRecord &v)
    {
        ++vinculos;
        remuneracao += remuneracaoAnual(v);
        decimoTerceiro += centavos(valor(v, "Va13AdiantamentoEmpregado")) + centavos(valor(v, "Va13ParcelaFinalEmpregado"));
        for (const char *c : {"VaAvisoPrevioEmpregado", "VaGlobalFerias", "VaGlobalMultas", "VaGlobalBcoHoras",
                              "VaGlobalDissidio", "VaGlobalGratificacoes"})
            rescisorias += centavos(valor(v, c));
    }
    // Folds an establishment's totals into the report's totals.
    void soma(const Somas &o)
    {
        vinculos += o.vinculos;
        remuneracao += o.remuneracao;
        decimoTerceiro += o.decimoTerceiro;
        rescisorias += o.rescisorias;
    }
    // A non-empty contagem puts an establishments row first; only the report's final totals pass
    // one.
    QList<Campo> campos(const QString &contagem = {}) const
    {
        QList<Campo> r;
        if (!contagem.isEmpty()) r << Campo{QStringLiteral("Estabelecimentos"), contagem, 1};
        r << Campo{QStringLiteral("Empregados (vínculos)"), QString::number(vinculos), 1}
          << Campo{QStringLiteral("Remunerações no ano"), FormataCentavos(remuneracao), 2}
          << Campo{QStringLiteral("13º salário"), FormataCentavos(decimoTerceiro), 2}
          << Campo{QStringLiteral("Aviso prévio e verbas rescisórias"), FormataCentavos(rescisorias), 2};
        return r;
    }
};

// The heading of an establishment, repeated on the pages its content runs onto.
QString identificacao(const QSqlRecord &e, ExibicaoCampos &x)
{
    // The same heading text serves both as the section title and as its bookmark.
    return QStringLiteral("Estabelecimento ") + x(e, QStringLiteral("CoCgcCeiEstabelecimento"))
           + QStringLiteral(" - prefixo ") + valor(e, "NuPrefixoEstabelecimento") + QStringLiteral(" - ")
           + valor(e, "NoRazaoEstabelecimento");
}

}  // namespace

namespace {

// The declaration report read as it is printed: an establishment's heading,
// then its links one at a time (the complete report) or in portions of
// table rows (the summary), then its totals; the report's totals last.
class FonteDeclaracao final : public FonteEmPartes {
public:
    // Without a TipoRelatorio parameter, the title depends on the report kind; the summary is laid
    // out in landscape.
    FonteDeclaracao(QSqlDatabase db, const ParametrosRelatorio &p, const ConsultaDeclaracao &c, bool completo)
        : m_leitura(db, c), m_completo(completo)
    {
        QString titulo = parametro(p, QStringLiteral("TipoRelatorio"));
        if (titulo.isEmpty())
            titulo = completo ? QStringLiteral("Relatório Completo do Estabelecimento")
                              : QStringLiteral("Relatório Resumido do Estabelecimento");
        const QString classificacao = parametro(p, QStringLiteral("Classificacao"));
        m_cabecalho = relatorio::documento(titulo, classificacao.isEmpty() ? QString() : QStringLiteral("Classificado por ") + classificacao,
                                parametro(p, QStringLiteral("AnoBase")), parametro(p, QStringLiteral("Versao")));
        m_cabecalho.paisagem = !completo;
    }

protected:
    // Restarts the query and clears every counter, total and the formatter, so the report can be
    // produced again from the start.
    void reinicia() override
    {
        m_leitura.inicia();
        m_estado = Estabelecimento;
        m_estabelecimentos = 0;
        m_total = {};
        m_x = ExibicaoCampos();
    }

    // Each call appends one portion to d and returns true while more remains. In the
    // Estabelecimento state it writes the next establishment's heading or the final totals; in the
    // Vinculos state it writes one link (complete) or up to 40 table rows (summary).
    bool produz(Documento &d) override
    {
        switch (m_estado) {
        case Estabelecimento: {
            if (!m_leitura.proximoEstabelecimento()) {
                // With no establishments selected, the report holds only this message and no
                // totals.
                if (m_estabelecimentos == 0) {
                    d.texto(QStringLiteral("Nenhum estabelecimento selecionado."));
                    return false;
                }
                d.secao(QStringLiteral("Totais do relatório"), 22, true);
                d.campos(m_total.campos(QString::number(m_estabelecimentos)), completo() ? 8 : 10);
                return false;
            }
            const QSqlRecord &e = m_leitura.estabelecimento();
            // In the complete report, each establishment after the first starts on a new page.
            if (m_completo && m_estabelecimentos > 0) d.quebraPagina();
            ++m_estabelecimentos;
            // The per-establishment sums are reset here, and fechaEstabelecimento folds them into
            // m_total.
            m_somas = {};
            d.secao(identificacao(e, m_x), 22, true);
            d.blocos.last().marcador = identificacao(e, m_x);
            if (m_completo) {
                estabelecimentoCompleto(d, e, m_x);
                d.secao(QStringLiteral("Empregados relacionados"), 100);
            } else {
                estabelecimentoResumido(d, e, m_x);
            }
            m_linhasTabela = 0;
            m_estado = Vinculos;
            return true;
        }
        case Vinculos: {
            if (m_completo) {
                if (!m_leitura.proximoVinculo()) return fechaEstabelecimento(d);
                const QSqlRecord &v = m_leitura.vinculo();
                m_somas.soma(v);
                vinculoCompleto(d, v, m_x);
                return true;
            }
            // The summary's rows in portions of one table.
            Bloco t;
            t.tipo = Bloco::Tabela;
            t.colunas = colunasResumo();
            // Every portion after the first continues the same table, so the rows read as one
            // table across portions.
            t.continuaTabela = m_linhasTabela > 0;
            while (t.linhas.size() < 40 && m_leitura.proximoVinculo()) {
                const QSqlRecord &v = m_leitura.vinculo();
                m_somas.soma(v);
                const QString causa = valor(v, "CoCausaDesligamento");
                const QString deslig = causa.isEmpty() || causa == u"00"
                                           ? QString()
                                           : causa + u' ' + m_x(v, QStringLiteral("DaDesligamentoEmpregado"));
                t.linhas.append({m_x(v, QStringLiteral("CoPisPasepEmpregado")), valor(v, "NoEmpregado"),
                                 m_x(v, QStringLiteral("DaNascimentoEmpregado")), m_x(v, QStringLiteral("DaAdmissaoEmpregado")),
                                 valor(v, "CoCbo"), valor(v, "CoVinculo"), deslig,
                                 m_x(v, QStringLiteral("VaSalContratualEmpregado")), FormataCentavos(remuneracaoAnual(v)),
                                 valor(v, "TxUsoEmpregado")});
            }
            // An empty portion means the links have run out. When the count is an exact multiple
            // of 40, this happens on the call after the last full portion.
            if (t.linhas.isEmpty()) return fechaEstabelecimento(d);
            m_linhasTabela += t.linhas.size();
            d.blocos.append(t);
            return true;
        }
        }
        return false;
    }

private:
    enum Estado { Estabelecimento, Vinculos };

    bool completo() const { return m_completo; }

    // In the summary, this appends the table's closing row only if any rows were written. It then
    // writes the establishment's totals, adds them to the report's totals, and returns to the
    // Estabelecimento state. It returns true so that produz is called again and reaches the next
    // establishment or the final totals.
    bool fechaEstabelecimento(Documento &d)
    {
        if (!m_completo && m_linhasTabela > 0) {
            // The table's closing row: the count and the year's remuneration.
            Bloco t;
            t.tipo = Bloco::Tabela;
            t.colunas = colunasResumo();
            t.continuaTabela = true;
            t.total = {QString(), QStringLiteral("%1 empregado(s)").arg(m_somas.vinculos), QString(), QString(), QString(),
                       QString(), QString(), QString(), FormataCentavos(m_somas.remuneracao), QString()};
            d.blocos.append(t);
        }
        if (m_somas.vinculos == 0) d.texto(QStringLiteral("Estabelecimento sem empregados relacionados."));
        d.subsecao(QStringLiteral("Totais do estabelecimento"), 14);
        d.campos(m_somas.campos(), m_completo ? 7 : 10);
        m_total.soma(m_somas);
        m_estado = Estabelecimento;
        return true;
    }

    LeituraDeclaracao m_leitura;
    bool m_completo;
    Estado m_estado = Estabelecimento;
    // m_estabelecimentos counts establishments for the final totals; m_linhasTabela counts the
    // summary rows of the current establishment.
    qint64 m_estabelecimentos = 0, m_linhasTabela = 0;
    Somas m_somas, m_total;
    ExibicaoCampos m_x;
};

}  // namespace

// The returned source reads the query only as its portions are produced.
std::unique_ptr<Fonte> RelatorioDeclaracao(QSqlDatabase db, const ParametrosRelatorio &p, const ConsultaDeclaracao &c,
                                           bool completo)
{
    return std::make_unique<FonteDeclaracao>(db, p, c, completo);
}

}  // namespace kova::relatorio
