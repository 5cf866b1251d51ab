#pragma once
// Single running copy. The early guard is a local server in the user's
// runtime folder: a second start that reaches it asks the running copy to
// come to the front, hands it the declaration files it was given (the running
// copy opens them in its analyser) and ends silently. The main guard is a
// lock file in the program folder.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>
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

    // True when another copy answered (it has been asked to come forward and
    // given `arquivos`, absolute paths): this copy must end without showing anything.
    bool outraCopiaAtiva(const QStringList &arquivos = {});
    // Starts listening; `aoChamar` runs with the files a later copy hands
    // over (none when it only asks to come forward). A socket left behind by
    // a copy that ended abnormally is removed.
    void escuta(std::function<void(const QStringList &arquivos)> aoChamar);

    // The early-guard name qualified by the program folder, as a path in the
    // user's runtime folder (XDG_RUNTIME_DIR), private to the user.
    static QString nomePadrao();

private:
    QString m_nome;
    QLocalServer *m_servidor = nullptr;
    std::function<void(const QStringList &)> m_aoChamar;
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
