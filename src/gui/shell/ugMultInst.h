#pragma once
// Single running copy. The early guard is a local server: a second start
// that reaches it asks the running copy to come to the front and ends
// silently. The main guard is a lock file in the program folder.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLocalServer;

namespace kova {

inline constexpr const char *kGuardaInicial = "This is a unique string!";
inline constexpr const char *kMensagemRegistrada = "This String is unique!";
inline constexpr const char *kGuardaPrincipal = "PLKova";

class GuardaInicial : public QObject {
    Q_OBJECT
public:
    // `nome` defaults to the early-guard name qualified by the program folder.
    explicit GuardaInicial(const QString &nome = {}, QObject *parent = nullptr);
    ~GuardaInicial() override;

    // True when another copy answered (it has been asked to come forward):
    // this copy must end without showing anything.
    bool outraCopiaAtiva();
    // Starts listening; `aoChamar` runs when a later copy sends the message.
    void escuta(std::function<void()> aoChamar);

    static QString nomePadrao();

private:
    QString m_nome;
    QLocalServer *m_servidor = nullptr;
    std::function<void()> m_aoChamar;
};

class GuardaPrincipal {
public:
    explicit GuardaPrincipal(const QString &pasta);
    // False when another copy holds the guard.
    bool adquire();

private:
    std::unique_ptr<QLockFile> m_trava;
};

}  // namespace kova
