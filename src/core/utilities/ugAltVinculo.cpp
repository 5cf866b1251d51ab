/*
 * Changes the link code of every bd8VINC row of one establishment and base year after validating
 * it, under the establishment's lock and in one transaction. CriticaCodigoVinculo does the
 * validation, using the type that TipoParaVinculo derives from the registration number. Every
 * outcome is returned as a code string.
 */
#include "ugAltVinculo.h"

#include "data/BancoDados.h"
#include "entry/RepositorioEstabelecimento.h"
#include "entry/TravaEstabelecimento.h"
#include "rules/RegrasComuns.h"
#include "rules/RegrasInscricao.h"
#include "rules/RegrasVinculoContrato.h"
#include "ugManutencao.h"

namespace kova {

namespace {

// Filter shared by every statement here; valoresChave binds its placeholders.
const QString kOnde = QStringLiteral("\nWhere CoCGCCeiEstabelecimento= :strCGC and NuPrefixoEstabelecimento= :strPrefixo"
                                     "\nand anBase= :strAnoBase");

QVariantMap valoresChave(const ChaveEstabelecimento &c)
{
    return {{QStringLiteral("strCGC"), c.inscricao},
            {QStringLiteral("strPrefixo"), c.prefixo},
            {QStringLiteral("strAnoBase"), c.anoBase}};
}

}  // namespace

QString TipoParaVinculo(const QString &inscricao, const QString &tipoGravado)
{
    // A registration classed as "0051" or "0052" fixes the type; any other class keeps the type
    // recorded for the establishment.
    const QString classe = ClassificaInscricao(inscricao);
    if (classe == u"0051") return QStringLiteral("1");
    if (classe == u"0052") return QStringLiteral("3");
    return tipoGravado;
}

QString CriticaCodigoVinculo(const QString &codigo, const QString &inscricao, const QString &tipoGravado)
{
    // The code is trimmed before every check. A blank code fails first, then CriticaVinculo's own
    // code is passed through, and only then is the type compared.
    if (codigo.trimmed().isEmpty()) return QStringLiteral("1306");
    if (const QString c = CriticaVinculo(codigo.trimmed()); c != kOk) return c;
    if (CriticaVinculoTipoInscricao(codigo.trimmed(), TipoParaVinculo(inscricao, tipoGravado)) != kOk)
        return QStringLiteral("1307");
    return kOk;
}

QString AlteraCodigoVinculo(QSqlDatabase db, const ChaveEstabelecimento &chave, const QString &codigo,
                            Progresso &progresso)
{
    const std::optional<QString> tipo = RepositorioEstabelecimento(db).tipoDaChave(chave);
    if (!tipo) return QStringLiteral("1301");
    if (const QString c = CriticaCodigoVinculo(codigo, chave.inscricao, *tipo); c != kOk) return c;
    QVariantMap v = valoresChave(chave);
    // These checks run before the lock, so a missing establishment, an invalid code, or a key with
    // no bd8VINC row returns without changing anything.
    if (!executaNomeado(db, QStringLiteral("select CoPisPasepEmpregado from bd8VINC") + kOnde, v).next())
        return QStringLiteral("1304");

    const TravaOperacao trava(db, {chave});
    // The lock lives until the function returns, after the commit.
    if (!trava.concedida()) return kTravado;
    MarcaOperacao(db, chave, QLatin1String(kMarcaAlteraVinculo));
    Transacao t(db);
    progresso.inicio(QStringLiteral("Alterando código de vínculo ..."), 1);
    v.insert(QStringLiteral("coVinculo"), codigo.trimmed());
    executaNomeado(db, QStringLiteral("update bd8VINC set coVinculo = :coVinculo") + kOnde, v);
    progresso.passo(1);
    v.insert(QStringLiteral("InOpcaoAberta"), QString());
    // The map is cut back to the key values and InOpcaoAberta, the names the bd8Emp statement
    // uses; the flag is cleared to an empty string.
    v.remove(QStringLiteral("coVinculo"));
    executaNomeado(db, QStringLiteral("update bd8Emp set InOpcaoAberta = :InOpcaoAberta") + kOnde, v);
    t.commit();
    progresso.fim();
    return QStringLiteral("1305");
}

}  // namespace kova
