#include "Apoio.h"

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

}  // namespace kova::teste
