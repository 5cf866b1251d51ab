#pragma once
// Typed settings of the program, kept in one place: the file "PLKova.ini" in
// the program folder. Only what the user may change lives here; the paths the
// program derives (data folder, Transmite, the transmission program) do not.

#include <QString>
#include <optional>

namespace kova {

// A drive letter given a folder and a total size: the folder stands for the
// medium (a 1,457,664-byte diskette, for example).
struct UnidadeSimulada {
    QString pasta;
    qint64 tamanho = 0;
};

class Configuracao {
public:
    // Settings of the current program folder (read again when the folder changes).
    static Configuracao &atual();

    // The folder set for drive "A" or "B", if any.
    std::optional<UnidadeSimulada> unidade(QChar letra) const;
    void defineUnidade(QChar letra, const UnidadeSimulada &u);
    void removeUnidade(QChar letra);

    QString arquivo() const;   // full path of the settings file

private:
    Configuracao() = default;
};

}  // namespace kova
