#include "ugMultInst.h"

#include "data/BancoDados.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <memory>

namespace kova {

QString GuardaInicial::nomePadrao()
{
    const QByteArray h = QCryptographicHash::hash(PastaPrograma().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    // The runtime folder is the user's alone and emptied at logout (Qt makes
    // a private one in the temporary folder when the session names none).
    QString pasta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (pasta.isEmpty()) pasta = QDir::tempPath();
    return pasta + QLatin1Char('/') + QString::fromLatin1(kGuardaInicial) + QLatin1Char('-') + QString::fromLatin1(h);
}

GuardaInicial::GuardaInicial(const QString &nome, QObject *parent)
    : QObject(parent), m_nome(nome.isEmpty() ? nomePadrao() : nome)
{
}

GuardaInicial::~GuardaInicial() = default;

// The message: the registered text, then one absolute file path a line (UTF-8).
bool GuardaInicial::outraCopiaAtiva(const QStringList &arquivos)
{
    QLocalSocket s;
    s.connectToServer(m_nome);
    if (!s.waitForConnected(500)) return false;
    QByteArray mensagem(kMensagemRegistrada);
    for (const QString &a : arquivos) mensagem += '\n' + a.toUtf8();
    s.write(mensagem);
    s.flush();
    s.waitForBytesWritten(2000);
    s.disconnectFromServer();
    if (s.state() != QLocalSocket::UnconnectedState) s.waitForDisconnected(2000);
    return true;
}

void GuardaInicial::escuta(std::function<void(const QStringList &)> aoChamar)
{
    m_aoChamar = std::move(aoChamar);
    m_servidor = new QLocalServer(this);
    m_servidor->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a copy that ended abnormally is not a running copy.
    if (!m_servidor->listen(m_nome)) {
        QLocalServer::removeServer(m_nome);
        m_servidor->listen(m_nome);   // a failure here does not stop start-up
    }
    connect(m_servidor, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *c = m_servidor->nextPendingConnection()) {
            // The whole message is read when the other copy hangs up.
            auto recebido = std::make_shared<QByteArray>();
            connect(c, &QLocalSocket::readyRead, this, [c, recebido] { *recebido += c->readAll(); });
            connect(c, &QLocalSocket::disconnected, this, [this, c, recebido] {
                *recebido += c->readAll();
                c->deleteLater();
                QList<QByteArray> linhas = recebido->split('\n');
                if (linhas.isEmpty() || linhas.takeFirst() != kMensagemRegistrada || !m_aoChamar) return;
                QStringList arquivos;
                for (const QByteArray &l : std::as_const(linhas))
                    if (!l.isEmpty()) arquivos << QString::fromUtf8(l);
                m_aoChamar(arquivos);
            });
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
