#include "Apoio.h"

#include "entry/CriticaVinculoPagamentos.h"

#include "data/BancoDados.h"
#include "data/Instalacao.h"
#include "data/UdmPLKova.h"

#include <QDir>

namespace kova::teste {

InterlocutorRoteiro::InterlocutorRoteiro() { defineInterlocutor(this); }
InterlocutorRoteiro::~InterlocutorRoteiro() { defineInterlocutor(nullptr); }

int InterlocutorRoteiro::mostra(const Caixa &c)
{
    caixas << c;
    return respostas.isEmpty() ? c.padrao : respostas.takeFirst();
}

QStringList InterlocutorRoteiro::textos() const
{
    QStringList r;
    for (const Caixa &c : caixas) r << c.texto;
    return r;
}

QStringList InterlocutorRoteiro::codigos() const
{
    QStringList r;
    for (const Caixa &c : caixas) r << c.codigo;
    return r;
}

ProgramaTeste::ProgramaTeste(bool instala)
{
    qputenv("KOVA_HOME", m_dir.path().toUtf8());
    if (instala) {
        InstalaSeNecessario();
        m_dm = std::make_unique<TdmPLKova>();
    }
}

ProgramaTeste::~ProgramaTeste()
{
    m_dm.reset();
    fechaSessao();
}

QSqlDatabase ProgramaTeste::db() const { return sessao(); }

QString pastaDadosOficiais()
{
    const QString p = QStringLiteral(KOVA_DADOS_OFICIAIS);
    return (!p.isEmpty() && QDir(p).exists()) ? p : QString();
}

QString PisComDigito(const QString &dez)
{
    static const int pesos[] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    int soma = 0;
    for (int i = 0; i < 10; ++i) soma += dez.at(i).digitValue() * pesos[i];
    const int dv = 11 - soma % 11;
    return dez + QString::number(dv >= 10 ? 0 : dv);
}

RegistroCampos VinculoCompleto(const QString &p, const QString &admissao, const QString &nome)
{
    RegistroCampos r = NovoVinculo();
    const QList<std::pair<const char *, const char *>> campos = {
        {"CoPisPasepEmpregado", ""},          {"DaNascimentoEmpregado", "15051980"},
        {"CoNacionalidade", "10"},            {"CoInstrucao", "07"},
        {"NuCartTrabEmpregado", "12345678"},  {"SeCartTrabEmpregado", "00123"},
        {"CoCpfEmpregado", "52998224725"},    {"CoTipoRaca", "2"},
        {"InDeficienteFisico", "2"},          {"CoDeficienteFisico", "0"},
        {"InSexo", "1"},                      {"CoTipoAdmissao", "2"},
        {"VaSalContratualEmpregado", "1.500,00"}, {"HoSemanaisEmpregado", "44"},
        {"CoTipoSalarioContratual", "1"},     {"CoCbo", "521110"},
        {"CoVinculo", "10"},                  {"InAlvaraEmpregado", "2"},
        {"CoMunicipioTrabalho", "3550308"},   {"InSindicalizadoVinculo", "2"},
    };
    for (const auto &[c, v] : campos) r.insert(QLatin1String(c), QString::fromUtf8(v));
    r.insert("CoPisPasepEmpregado", p);
    r.insert("DaAdmissaoEmpregado", admissao);
    r.insert("NoEmpregado", nome);
    for (int m = 1; m <= 12; ++m) r.insert(CampoValorMes(m), "1.500,00");
    return r;
}

}  // namespace kova::teste
