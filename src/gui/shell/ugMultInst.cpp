#include "ugMultInst.h"

#include "data/BancoDados.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace kova {

QString GuardaInicial::nomePadrao()
{
    const QByteArray h = QCryptographicHash::hash(PastaPrograma().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QString::fromLatin1(kGuardaInicial) + QLatin1Char('-') + QString::fromLatin1(h);
}

GuardaInicial::GuardaInicial(const QString &nome, QObject *parent)
    : QObject(parent), m_nome(nome.isEmpty() ? nomePadrao() : nome)
{
}

GuardaInicial::~GuardaInicial() = default;

bool GuardaInicial::outraCopiaAtiva()
{
    QLocalSocket s;
    s.connectToServer(m_nome);
    if (!s.waitForConnected(500)) return false;
    s.write(kMensagemRegistrada);
    s.flush();
    s.waitForBytesWritten(500);
    s.disconnectFromServer();
    return true;
}

void GuardaInicial::escuta(std::function<void()> aoChamar)
{
    m_aoChamar = std::move(aoChamar);
    m_servidor = new QLocalServer(this);
    // A file left by a copy that ended abnormally is not a running copy.
    if (!m_servidor->listen(m_nome)) {
        QLocalServer::removeServer(m_nome);
        m_servidor->listen(m_nome);   // a failure here does not stop start-up
    }
    connect(m_servidor, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *c = m_servidor->nextPendingConnection()) {
            connect(c, &QLocalSocket::readyRead, this, [this, c] {
                if (c->readAll().contains(kMensagemRegistrada) && m_aoChamar) m_aoChamar();
            });
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
        }
    });
}

GuardaPrincipal::GuardaPrincipal(const QString &pasta)
{
    QDir().mkpath(pasta);
    m_trava = std::make_unique<QLockFile>(pasta + QLatin1Char('/') + QLatin1String(kGuardaPrincipal)
                                          + QStringLiteral(".lock"));
    m_trava->setStaleLockTime(0);
}

bool GuardaPrincipal::adquire() { return m_trava->tryLock(0); }

}  // namespace kova
