// Steps of the employment-link record (record type "2").
#include "output/ugConsistenciaInterno.h"
#include "data/Auxiliares.h"
#include "rules/RegrasEndereco.h"
#include "rules/RegrasEstabelecimento.h"
#include "rules/RegrasInscricao.h"
#include "rules/RegrasResponsavel.h"
#include "rules/RegrasComuns.h"
#include "rules/RegrasVinculo.h"

namespace kova {

namespace {

bool passa(const QString &c) { return c == QLatin1String("0000"); }
bool vazioOuZeros(const QString &v) { return v.trimmed().isEmpty() || SomenteZeros(v.trimmed()); }
bool soDigitos(const QString &s)
{
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}
// A stored amount made of digits, else 0.
qint64 valorDigitos(const QString &s) { return soDigitos(s) ? s.toLongLong() : 0; }
const char *const kLblMes[] = {"1641", "1642", "1643", "1644", "1645", "1646",
                               "1647", "1648", "1649", "1650", "1651", "1652"};

}  // namespace

void TConsistencia::criticaVinculo(const LinhaVinculo &v, const QList<LinhaVinculo> &grupo)
{
    const LinhaEstabelecimento &e = *m_estab;
    const int y = m_y;
    const QString anoY = QString::number(y);
    const QString &pis = v.CoPisPasepEmpregado;
    const QString &admissao = v.DaAdmissaoEmpregado;
    const QString &nascimento = v.DaNascimentoEmpregado;
    const QString &nacionalidade = v.CoNacionalidade;
    const QString &tipoVinculo = v.CoVinculo;
    const QString &desligamento = v.DaDesligamentoEmpregado;

    // L1, L2: PIS and admission.
    confere(CriticaPis(pis), "1624", pis);
    if (confere(CriticaDataAdmissao(admissao), "1632", admissao)) {
        QString c = CriticaAdmissaoAnoBase(admissao, y);
        if (!passa(c)) {
            registra("err", c, "1632", admissao);
            registra("err", c, "1658", anoY);
        }
        c = CriticaAdmissaoEncerramento(e.DaEncerramentoAtividade, admissao);
        if (!passa(c)) {
            registra("err", c, "1632", admissao);
            registra("err", c, "1669", e.DaEncerramentoAtividade);
        }
        c = CriticaIdadeAdmissao(nascimento, admissao);
        if (!passa(c)) {
            const char *s = c == QLatin1String("0171") ? "war" : "err";
            registra(s, c, "1632", admissao);
            registra(s, c, "1626", nascimento);
        }
        c = CriticaAdmissaoChegada(v.AnChegadaEmpregado, admissao, nacionalidade);
        if (!passa(c)) {
            registra("err", c, "1632", admissao);
            registra("err", c, "1628", v.AnChegadaEmpregado);
        }
    }

    // L3: the same link twice.
    criticaDuplicado(v, grupo);

    // L4 to L8: name, birth, deficiency, race.
    {
        QString nome = v.NoEmpregado;
        confere(CriticaNomeEmpregado(nome, pis), "1625", v.NoEmpregado);
    }
    if (confere(CriticaDataNascimento(nascimento), "1626", nascimento)) {
        const QString c = CriticaIdadeAnoBase(nascimento, y);
        if (!passa(c)) {
            const char *s = c == QLatin1String("0176") ? "war" : "err";
            registra(s, c, "1626", nascimento);
            registra(s, c, "1658", anoY);
        }
    }
    {
        const QString c = CriticaTipoDeficiencia(v.CoDeficienteFisico, v.InDeficienteFisico, m_opcoes.modoArquivo);
        if (!passa(c)) {
            registra("err", c, "3620", v.InDeficienteFisico);
            registra("err", c, "3623", v.CoDeficienteFisico);
        }
    }
    confere(CriticaIndicadorDeficiencia(v.InDeficienteFisico), "3620", v.InDeficienteFisico);
    {
        const QString c = CriticaRacaCor(v.CoTipoRaca);
        if (!passa(c))
            registra(c == QLatin1String("3518") ? "war" : "err", c, "1667", v.CoTipoRaca);
        else if (v.CoTipoRaca.trimmed().isEmpty())
            registra("war", QStringLiteral("0480"), "1667", v.CoTipoRaca);
    }

    // L9: one worker with two birth dates.
    criticaNascimentos(v, grupo);

    // L10 to L13: nationality, sex, arrival, schooling.
    confere(CriticaNacionalidade(nacionalidade), "1627", nacionalidade);
    confere(CriticaSexo(v.InSexo), "3523", v.InSexo);
    if (confere(CriticaAnoChegada(v.AnChegadaEmpregado), "1628", v.AnChegadaEmpregado)) {
        const QString &chegada = v.AnChegadaEmpregado;
        QString c = CriticaChegadaNacionalidade(chegada, nacionalidade.left(2));
        if (!passa(c)) {
            registra("err", c, "1628", chegada);
            registra("err", c, "1627", nacionalidade);
        } else {
            c = CriticaChegadaAnoBase(chegada, y, nacionalidade);
            if (!passa(c)) {
                registra("err", c, "1628", chegada);
                registra("err", c, "1658", anoY);
            }
            c = CriticaChegadaNascimento(chegada, nascimento, nacionalidade);
            if (!passa(c)) {
                registra("err", c, "1628", chegada);
                registra("err", c, "1626", nascimento);
            }
        }
    }
    confere(CriticaInstrucao(v.CoInstrucao), "1629", v.CoInstrucao);

    // L14 to L20: work book, CPF, contract.
    criticaCtps(v);
    confere(CriticaCpf(v.CoCpfEmpregado), "1631", v.CoCpfEmpregado);
    confere(CriticaTipoAdmissao(v.CoTipoAdmissao), "1633", v.CoTipoAdmissao);
    confere(CriticaSalarioContratual(v.VaSalContratualEmpregado), "1634", v.VaSalContratualEmpregado);
    if (confere(CriticaTipoSalario(v.CoTipoSalarioContratual), "1635", v.CoTipoSalarioContratual)) {
        const QString c = CriticaSalarioMinimo(v.VaSalContratualEmpregado, v.CoTipoSalarioContratual, tipoVinculo);
        if (!passa(c)) {
            registra("war", c, "1634", v.VaSalContratualEmpregado);
            registra("war", c, "1635", v.CoTipoSalarioContratual);
        }
    }
    confere(CriticaHorasSemanais(v.HoSemanaisEmpregado), "1636", v.HoSemanaisEmpregado);
    {
        const QString c = CriticaCbo(v.CoCbo);
        if (!passa(c)) {
            registra(c == QLatin1String("3645") ? "war" : "err", c, "1637", v.CoCbo);
        } else {
            const QString c2 = CriticaCboInstrucao(v.CoInstrucao, v.CoCbo);
            if (!passa(c2)) {
                registra("err", c2, "1637", v.CoCbo);
                registra("err", c2, "1629", v.CoInstrucao);
            }
        }
    }

    // L21: kind of link.
    if (confere(CriticaVinculo(tipoVinculo), "1638", tipoVinculo)) {
        [&] {
            QString c = CriticaVinculoPis(tipoVinculo, pis);
            if (!passa(c)) {
                registra("err", c, "1638", tipoVinculo);
                registra("err", c, "1624", pis);
            }
            c = CriticaVinculoTipoInscricao(tipoVinculo, e.InInscrEstabelecimento);
            if (!passa(c)) {
                registra("err", c, "1638", tipoVinculo);
                registra("err", c, "1601", TipoInscricaoMostrado(e.InInscrEstabelecimento));
                return;
            }
            c = CriticaIdadeVinculo(tipoVinculo, nascimento, AnoBaseAtual, v.CoDeficienteFisico);
            if (!passa(c) && c != QLatin1String("3510")) {
                registra("err", c, "1638", tipoVinculo);
                registra("err", c, "1626", nascimento);
            }
            c = CriticaVinculoCnae(tipoVinculo, e.CoCnae2);
            if (!passa(c)) {
                registra("war", c, "1638", tipoVinculo);
                registra("war", c, "1618", e.CoCnae2);
            }
            c = CriticaVinculoNatureza(tipoVinculo, e.CoNaturezaJuridica);
            if (!passa(c)) {
                registra("war", c, "1638", tipoVinculo);
                registra("war", c, "1619", e.CoNaturezaJuridica);
            }
        }();
    }

    // L22: permit of a minor.
    if (confere(CriticaIndicadorAlvara(v.InAlvaraEmpregado), "3621", v.InAlvaraEmpregado)) {
        const QString c = CriticaAlvara(v.InAlvaraEmpregado, nascimento, tipoVinculo, AnoBaseAtual);
        if (c == QLatin1String("1")) {
            registra("err", QStringLiteral("3533"), "3621", v.InAlvaraEmpregado);
            registra("err", QStringLiteral("3533"), "1626", nascimento);
        } else if (!passa(c)) {
            registra("war", c, "3621", v.InAlvaraEmpregado);
            registra("war", c, "1638", tipoVinculo);
            registra("war", c, "1626", nascimento);
        }
    }

    // L23, L24: dismissal.
    const QString causa = v.CoCausaDesligamento.left(2);
    if (confere(CriticaCausaDesligamento(causa), "1639", causa)) {
        const QString c = CriticaCausaEncerramento(e.InEncerramentoAtividade, e.AnBase, causa, AnoBaseAtual);
        if (!passa(c)) {
            registra("err", c, "1639", causa);
            registra("err", c, "3618", e.InEncerramentoAtividade);
        }
    }
    if (confere(CriticaDataDesligamento(desligamento, AnoBaseAtual), "1640", desligamento)) {
        QString c = CriticaDesligamentoCausa(desligamento, causa);
        if (!passa(c)) {
            registra("err", c, "1640", desligamento);
            registra("err", c, "1639", causa);
        }
        if (y != AnoBaseAtual && desligamento == QLatin1String("0000")) {
            registra("err", QStringLiteral("0294"), "1640", desligamento);
            registra("err", QStringLiteral("0294"), "1658", anoY);
        }
        c = CriticaDesligamentoAntesAdmissaoMes(desligamento, admissao, y);
        if (!passa(c)) {
            registra("err", c, "1640", desligamento);
            registra("err", c, "1632", admissao);
        }
        c = CriticaDesligamentoAposEncerramento(desligamento, e.DaEncerramentoAtividade, y);
        if (!passa(c)) {
            registra("err", c, "1640", desligamento + anoY);
            registra("err", c, "3619", e.DaEncerramentoAtividade);
        }
    }
    confere(CriticaValorAvisoPrevio(v.VaAvisoPrevioEmpregado), "3511", v.VaAvisoPrevioEmpregado);

    // L26: monthly remunerations.
    criticaRemuneracoes(v);

    // L27 to L30: thirteenth salary.
    const QString &mesAdiantamento = v.Me13AdiantamentoEmpregado;
    const QString &mesFinal = v.Me13ParcelaFinalEmpregado;
    if (confere(CriticaMesAdiantamento13(mesAdiantamento), "1653", mesAdiantamento)) {
        QString c = CriticaMes13AntesAdmissao(mesAdiantamento, admissao, y);
        if (!passa(c)) {
            registra("err", c, "1653", mesAdiantamento);
            registra("err", c, "1632", admissao);
        }
        c = CriticaMes13AposDesligamento(mesAdiantamento, desligamento);
        if (!passa(c)) {
            registra("war", c, "1653", mesAdiantamento);
            registra("war", c, "1640", desligamento);
        }
    }
    if (confere(CriticaValorAdiantamento13(v.Va13AdiantamentoEmpregado), "1654", v.Va13AdiantamentoEmpregado)) {
        const QString c = CriticaAdiantamento13(mesAdiantamento, v.Va13AdiantamentoEmpregado);
        if (!passa(c)) {
            const char *s = c == QLatin1String("0332") ? "war" : "err";
            registra(s, c, "1653", mesAdiantamento);
            registra(s, c, "1654", v.Va13AdiantamentoEmpregado);
        }
    }
    if (confere(CriticaMesParcelaFinal13Valida(mesFinal), "1655", mesFinal)) {
        QString c = CriticaMesParcelaFinal13(mesAdiantamento, mesFinal);
        if (!passa(c)) {
            registra("err", c, "1653", mesAdiantamento);
            registra("err", c, "1655", mesFinal);
        }
        c = CriticaMes13AntesAdmissao(mesFinal, admissao, y);
        if (!passa(c)) {
            registra("err", c, "1655", mesFinal);
            registra("err", c, "1632", admissao);
        }
        c = CriticaParcelaFinal13AposDesligamento(mesFinal, desligamento);
        if (!passa(c)) {
            registra("war", c, "1655", mesFinal);
            registra("war", c, "1640", desligamento);
        }
    }
    if (confere(CriticaValorParcelaFinal13(v.Va13ParcelaFinalEmpregado), "1656", v.Va13ParcelaFinalEmpregado)) {
        const QString c = CriticaParcelaFinal13(mesFinal, v.Va13ParcelaFinalEmpregado);
        if (!passa(c)) {
            const char *s = c == QLatin1String("0332") ? "war" : "err";
            registra(s, c, "1655", mesFinal);
            registra(s, c, "1656", v.Va13ParcelaFinalEmpregado);
        }
    }

    // L31, L32.
    criticaPresencaRemuneracao(v);
    criticaDecimoTerceiroMedia(v);

    // L33 to L35: leaves.
    for (const QString *motivo : {&v.CoMotivoPrimAfas, &v.CoMotivoSeguAfas, &v.CoMotivoTercAfas})
        confere(CriticaMotivoAfastamento(*motivo), "3636", *motivo);
    criticaDatasAfastamento(v);
    confere(CriticaQuantidadeDiasAfastamento(v.QtDiasAfas), "3641", v.QtDiasAfas);
    {
        const QString c = CriticaDiasAfastamento(v.CoMotivoPrimAfas, v.CoMotivoSeguAfas, v.CoMotivoTercAfas,
                                                 v.QtDiasAfas);
        if (!passa(c)) {
            registra("err", c, "3641", v.QtDiasAfas);
            registra("err", c, "3642", v.CoMotivoPrimAfas);
        }
    }

    // L36, L37: text for the employer's use, municipality of work.
    {
        const QString uso = v.TxUsoEmpregado.trimmed();
        confere(CriticaTextoUso(uso), "1623", uso);
    }
    const QString &municipioTrabalho = v.CoMunicipioTrabalho;
    if (confere(CriticaObrigatorio(municipioTrabalho, m_opcoes.modoArquivo), "3671", municipioTrabalho)
        && !municipioTrabalho.trimmed().isEmpty() && municipioTrabalho != QLatin1String("0000000"))
        confere(CriticaMunicipioTrabalho(municipioTrabalho), "3671", municipioTrabalho);

    // L38 to L55: contributions and rescission values.
    criticaContribuicoesVinculo(v);

    // L56, L57.
    criticaHoras(v);
    confere(CriticaSindicalizado(v.InSindicalizadoVinculo), "3703", v.InSindicalizadoVinculo);
}

void TConsistencia::criticaCtps(const LinhaVinculo &v)
{
    // L14: number and series of the work book, in order, stopping where noted.
    const QString &numero = v.NuCartTrabEmpregado;
    const QString &serie = v.SeCartTrabEmpregado;
    confere(CriticaCtpsNumerica(numero), "1630", numero);
    confere(CriticaSerieCtpsTexto(serie), "3700", serie);
    QString c = CriticaCtpsObrigatoria(numero, v.CoVinculo);
    if (!passa(c)) {
        registra("err", c, "1630", numero);
        registra("err", c, "1638", v.CoVinculo);
        return;
    }
    c = CriticaCtpsSerie(numero, serie);
    if (!passa(c)) {
        registra("err", c, "1630", numero);
        registra("err", c, "3700", serie);
        return;
    }
    c = CriticaSerieCtps(serie, v.CoNacionalidade, numero);
    if (!passa(c)) {
        registra("err", c, "1630", numero);
        registra("err", c, "3700", serie);
        registra("err", c, "1627", v.CoNacionalidade);
        return;
    }
    c = CriticaCtpsCpf(numero, v.CoCpfEmpregado);
    if (!passa(c)) {
        registra("err", c, "1630", numero);
        registra("err", c, "1631", v.CoCpfEmpregado);
    }
}

void TConsistencia::criticaRemuneracoes(const LinhaVinculo &v)
{
    // L26: each month against the minimum wage, the contract, admission,
    // dismissal and the previous month.
    const int y = m_y;
    const QString &admissao = v.DaAdmissaoEmpregado;
    const QString &desligamento = v.DaDesligamentoEmpregado;
    const bool admitidoEmY = admissao.mid(4, 4) == QString::number(y);
    const bool comDesligamento = desligamento.mid(2, 2) != QLatin1String("00");
    const DatasAfastamento afastamentos = {v.DaInicioprimeiroAfas, v.DaFinalPrimeiroAfas, v.DaInicioSegundoAfas,
                                           v.DaFinalSegundoAfas,   v.DaInicioTerceiroAfas, v.DaFinalTerceiroAfas};
    QString anterior = QStringLiteral("0");
    for (int m = 1; m <= 12; ++m) {
        const QString &valor = v.valorMes(m);
        const char *lbl = kLblMes[m - 1];
        QString c = CriticaRemuneracaoAbaixoContratual(valor, m, v.CoTipoSalarioContratual, admissao, desligamento,
                                                       v.CoVinculo, afastamentos, v.VaSalContratualEmpregado);
        if (c == QLatin1String("3728")) {
            registra("war", c, lbl, valor);
            registra("war", c, "1634", v.VaSalContratualEmpregado);
        }
        c = CriticaRemuneracaoMensal(valor, m, v.CoTipoSalarioContratual, v.CoVinculo, m_estab->CoNaturezaJuridica,
                                     desligamento, admissao, y);
        const bool mesValido = passa(c) || c == QLatin1String("0312") || c == QLatin1String("0313");
        if (!passa(c)) registra(mesValido ? "war" : "err", c, lbl, valor);
        if (mesValido) {
            const bool comValor = !SomenteZeros(valor);
            if (admitidoEmY && comValor) {
                c = CriticaMesAntesAdmissao(m, admissao, y);
                if (!passa(c)) {
                    registra("err", c, lbl, valor);
                    registra("err", c, "1632", admissao);
                }
            }
            if (comDesligamento && comValor) {
                c = CriticaMesAposDesligamento(m, desligamento);
                if (!passa(c)) {
                    registra("war", c, lbl, valor);
                    registra("war", c, "1640", desligamento);
                }
            }
            c = CriticaValorDezVezes(valor, m, anterior);
            if (!passa(c)) {
                registra("war", c, m > 1 ? kLblMes[m - 2] : "1640", anterior);
                registra("war", c, lbl, valor);
            }
            if (comValor) {
                c = CriticaAprendizMes(m, v.CoVinculo, v.DaNascimentoEmpregado, v.CoDeficienteFisico, AnoBaseAtual);
                if (!passa(c)) {
                    registra("err", c, lbl, valor);
                    registra("err", c, "1638", v.CoVinculo);
                    registra("err", c, "1626", v.DaNascimentoEmpregado);
                }
            }
        }
        anterior = valor;
    }
}

void TConsistencia::criticaPresencaRemuneracao(const LinhaVinculo &v)
{
    // L31: a year without any remuneration, or without monthly values or without a 13th salary.
    qint64 meses = 0;
    for (int m = 1; m <= 12; ++m) meses += valorDigitos(v.valorMes(m));
    const qint64 decimo = valorDigitos(v.Va13AdiantamentoEmpregado) + valorDigitos(v.Va13ParcelaFinalEmpregado);
    const QString texto = QStringLiteral("Não há remuneração informada.");
    if (meses == 0 && decimo == 0) {
        const QString c = CriticaSemRemuneracao(v.CoMotivoPrimAfas, v.DaInicioprimeiroAfas, v.DaFinalPrimeiroAfas,
                                                v.DaAdmissaoEmpregado, v.CoCausaDesligamento,
                                                v.DaDesligamentoEmpregado, meses + decimo);
        confere(c, "1664", texto);
    } else if (meses == 0) {
        registra("war", QStringLiteral("1675"), "1664", texto);
    } else if (decimo == 0) {
        registra("war", QStringLiteral("1676"), "1665", texto);
    }
}

void TConsistencia::criticaDecimoTerceiroMedia(const LinhaVinculo &v)
{
    // L32: the 13th salary above one and a half times the monthly average.
    qint64 soma = 0;
    int meses = 0;
    for (int m = 1; m <= 12; ++m) {
        const qint64 x = valorDigitos(v.valorMes(m));
        if (x != 0) {
            soma += x;
            ++meses;
        }
    }
    const qint64 decimo = valorDigitos(v.Va13AdiantamentoEmpregado) + valorDigitos(v.Va13ParcelaFinalEmpregado);
    // decimo > 1.5 * soma / meses, in integers.
    if (meses > 0 && 2 * decimo * meses > 3 * soma) {
        registra("war", QStringLiteral("3508"), "1664", QString::number(soma));
        registra("war", QStringLiteral("3508"), "1665", QString::number(decimo));
    }
}

void TConsistencia::criticaDatasAfastamento(const LinhaVinculo &v)
{
    // L34: each of the six leave dates, with its leave's reason.
    const int y = m_y;
    struct Data {
        const QString &data;
        const QString &motivo;
        const QString *fim;   // the end of the same leave, for a start date
    };
    const Data datas[] = {{v.DaInicioprimeiroAfas, v.CoMotivoPrimAfas, &v.DaFinalPrimeiroAfas},
                          {v.DaFinalPrimeiroAfas, v.CoMotivoPrimAfas, nullptr},
                          {v.DaInicioSegundoAfas, v.CoMotivoSeguAfas, &v.DaFinalSegundoAfas},
                          {v.DaFinalSegundoAfas, v.CoMotivoSeguAfas, nullptr},
                          {v.DaInicioTerceiroAfas, v.CoMotivoTercAfas, &v.DaFinalTerceiroAfas},
                          {v.DaFinalTerceiroAfas, v.CoMotivoTercAfas, nullptr}};
    for (const Data &d : datas) {
        if (!confere(CriticaDataAfastamento(d.data, AnoBaseAtual), "3637", d.data)) continue;
        QString c = CriticaAfastamentoAntesAdmissao(d.data, v.DaAdmissaoEmpregado, y);
        if (!passa(c)) {
            registra("err", c, "3637", d.data);
            registra("err", c, "1632", v.DaAdmissaoEmpregado);
        }
        c = CriticaAfastamentoAposDesligamento(d.data, v.DaDesligamentoEmpregado, y);
        if (!passa(c)) {
            registra("err", c, "3637", d.data);
            registra("err", c, "1640", v.DaDesligamentoEmpregado + QString::number(y));
        }
        c = CriticaAfastamentoMotivo(d.data, d.motivo);
        if (!passa(c)) {
            registra("err", c, "3642", d.motivo);
            registra("err", c, "3637", d.data);
        }
        if (d.fim) {
            c = CriticaPeriodoAfastamento(d.data, *d.fim);
            if (!passa(c)) {
                registra("err", c, "3637", d.data);
                registra("err", c, "3637", *d.fim);
            }
        }
    }
}

void TConsistencia::criticaContribuicoesVinculo(const LinhaVinculo &v)
{
    const bool arquivo = m_opcoes.modoArquivo;
    const QString &proprio = m_estab->CoCgcCeiEstabelecimento;
    auto cnpjOk = [](const QString &c) {
        return passa(c) || c == QLatin1String("0050") || c == QLatin1String("0051");
    };

    // L38, L39: union.
    const QString &sindical = v.CoCNPJSindical;
    if (confere(CriticaObrigatorio(sindical, arquivo), "3652", sindical) && !vazioOuZeros(sindical)
        && confere(CriticaCnpjEntidadeProibida(sindical, proprio, 1), "3652", sindical)) {
        const QString c = CriticaCnpjEntidade(sindical, QStringLiteral("sindical"), 1);
        if (!cnpjOk(c))
            registra("err", c, "3652", sindical);
        else
            confere(CriticaEntidadeTrabalhadores(sindical), "3652", sindical, "war");
    }
    if (confere(CriticaValorGlobal(v.VaGlobalSindical), "3653", v.VaGlobalSindical)) {
        const QString c = CriticaContribuicaoSemCnpj(sindical, v.VaGlobalSindical, QStringLiteral("sindical"), 1,
                                                     arquivo, v.CoVinculo);
        if (!passa(c)) {
            const char *s = c == QLatin1String("3687") ? "war" : "err";
            registra(s, c, "3652", sindical);
            registra(s, c, "3653", v.VaGlobalSindical);
        }
    }

    // L40 to L47: two associative, the assistential and the confederative contributions.
    struct Entidade {
        const QString &cnpj;
        const char *lblCnpj;
        const QString &valor;
        const char *lblValor;
        const char *tipo;
        bool primeira;
    };
    const Entidade entidades[] = {
        {v.CoCNPJPrimAssociativa, "3650", v.VaGlobalPrimAssociativa, "3651", "associativa", true},
        {v.CoCNPJSegAssociativa, "3650", v.VaGlobalSegAssociativa, "3651", "associativa", false},
        {v.CoCNPJAssistencial, "3654", v.VaGlobalAssistencial, "3655", "assistencial", false},
        {v.CoCNPJConfederativa, "3656", v.VaGlobalConfederativa, "3657", "confederativa", false}};
    for (const Entidade &x : entidades) {
        [&] {
            if (x.primeira
                && !confere(CriticaCnpjSindicalizado(x.cnpj, v.InSindicalizadoVinculo), x.lblCnpj, x.cnpj))
                return;
            if (!confere(CriticaObrigatorio(x.cnpj, arquivo), x.lblCnpj, x.cnpj)) return;
            if (vazioOuZeros(x.cnpj)) return;
            if (!confere(CriticaCnpjEntidadeProibida(x.cnpj, proprio, 1), x.lblCnpj, x.cnpj)) return;
            const QString c = CriticaCnpjContribuicao(x.cnpj, 1);
            if (!cnpjOk(c)) {
                registra("err", c, x.lblCnpj, x.cnpj);
                return;
            }
            confere(CriticaEntidadeTrabalhadores(x.cnpj), x.lblCnpj, x.cnpj, "war");
        }();
        if (confere(CriticaValorGlobal(x.valor), x.lblValor, x.valor)) {
            const QString c = CriticaContribuicaoSemCnpj(x.cnpj, x.valor, QString::fromLatin1(x.tipo), 1, arquivo,
                                                         v.CoVinculo);
            if (!passa(c)) {
                registra("err", c, x.lblCnpj, x.cnpj);
                registra("err", c, x.lblValor, x.valor);
            }
        }
    }

    // L48 to L55: rescission values and their months.
    const QString &causa = v.CoCausaDesligamento;
    auto verba = [&](const QString &valor, const char *lbl, const char *severidade) {
        if (confere(CriticaValorRescisorio(valor), lbl, valor))
            confere(CriticaVerbaSemDesligamento(causa, valor), lbl, valor, severidade);
    };
    auto competencias = [&](const QString &qt, const char *lbl, const QString &c) {
        if (confere(CriticaQuantidadeCompetencias(qt), lbl, qt)) confere(c, lbl, qt);
    };
    verba(v.VaGlobalFerias, "3658", "err");
    verba(v.VaGlobalMultas, "3659", "err");
    verba(v.VaGlobalBcoHoras, "3660", "err");
    competencias(v.QtCompBcoHoras, "3661", CriticaBancoHoras(v.VaGlobalBcoHoras, v.QtCompBcoHoras));
    verba(v.VaGlobalDissidio, "3662", "err");
    competencias(v.QtCompDissidio, "3663", CriticaDissidio(v.VaGlobalDissidio, v.QtCompDissidio));
    verba(v.VaGlobalGratificacoes, "3664", "war");
    competencias(v.QtCompGratificacoes, "3665", CriticaGratificacoes(v.VaGlobalGratificacoes, v.QtCompGratificacoes));
}

void TConsistencia::criticaHoras(const LinhaVinculo &v)
{
    // L56: hours worked in each month against the period of the link and the month's value.
    const QString mesDesligamento = v.DaDesligamentoEmpregado.mid(2, 2);
    const QString mesAnoAdmissao = v.DaAdmissaoEmpregado.mid(2, 6);
    for (int m = 1; m <= 12; ++m) {
        const QString &horas = v.horasMes(m);
        const QString &valor = v.valorMes(m);
        const char *lbl = kLblMes[m - 1];
        if (!confere(CriticaHorasTrabalhadas(horas), "3670", horas)) continue;
        QString c = CriticaHorasForaPeriodo(horas, mesDesligamento, mesAnoAdmissao, m);
        if (!passa(c)) {
            registra("err", c, "3670", horas);
            registra("err", c, lbl, valor);
            continue;
        }
        c = CriticaHorasSemRemuneracao(horas, valor);
        if (!passa(c)) {
            registra("err", c, "3670", horas);
            registra("err", c, lbl, valor);
        } else {
            confere(CriticaLimiteHorasTrabalhadas(horas), "3670", horas, "war");
        }
    }
}

}  // namespace kova
