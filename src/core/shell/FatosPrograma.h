#pragma once
// Facts about the running program that the engines read and the writer leaves
// behind for the closing page and the transmission hand-off. The main window
// shows them; they live here so that the command line sees the same ones.

#include "data/Auxiliares.h"   // AnoBaseAtual

#include <QString>
#include <QStringList>

namespace kova {

struct FatosPrograma {
    QString ArquivoGravado;       // full path of the last declaration file opened for writing
    int QuantidadeArquivos = 0;   // files opened by the last writing run
    bool VariosArquivos = false;  // the last writing run opened a second file
    QStringList ArquivosGravados; // the complete files of the last writing run, in order
};

FatosPrograma &fatosPrograma();

// Operating-system code of the trailer's "Estatística": "0", the code table knows no Linux.
QString SistemaOperacional();

// The transmission program, plain and with certification, in the program folder.
QString ProgramaTransmissao();
QString ProgramaTransmissaoCertificado();

}  // namespace kova
