#pragma once
// The delivery done by the transmission program: reads the hand-off file,
// checks the declaration's hash, hands the file to the reception folder that
// stands for the receiving authority and writes the receipt beside it.

#include <QString>
#include <QStringList>

namespace duzedav {

struct Entrega {
    bool ok = false;
    QString declaracao;      // path of the declaration file
    bool certificada = false;
    QString recibo;          // path of the receipt written
    QString linhaRecibo;     // its line
    QStringList mensagens;   // what the user is told, in order
};

// Folder that stands for the receiving authority.
QString PastaRecepcao();

Entrega Transmite(bool variante_certificada);

}  // namespace duzedav
