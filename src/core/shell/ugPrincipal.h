#pragma once
// Facts about the running program that the main window sets when it is
// created and the other parts read (the writer, the hand-off, the reports),
// and the few queries the main window needs.

#include "data/Auxiliares.h"

#include <QSqlDatabase>
#include <QString>

namespace kova {

struct FatosPrograma {
    int AnoBaseAtual = kova::AnoBaseAtual;   // the base year this release serves
    QString VersaoPrograma;                  // base year + "." + release: "2007.4"
    QString SistemaOperacional;              // one digit, see ugOSInfo
    QString ProgramaTransmissao;             // the transmission program
    QString ProgramaTransmissaoCertificado;  // the same with digital-certificate support
    QString ArquivoGravado;                  // full name of the last declaration file written
    int QuantidadeArquivos = 0;              // files opened by the last writing run
    bool VariosArquivos = false;             // set when a writing run opens a second file
};

// The facts of a fresh start: version, system code and the transmission paths
// ("DuzeDav" + base year inside the program folder, or the copy shipped with
// the program).
FatosPrograma CriaFatosPrograma();
// The facts of this run (those of CriaFatosPrograma until the main window sets them).
FatosPrograma &fatosPrograma();
// Looks for the transmission programs again (before each hand-off): a copy
// put in the program folder while the program runs is taken at once; a path
// that still holds its program is kept otherwise.
void LocalizaProgramasTransmissao();

// True when BD8Emp holds an establishment of the base year or of the year after.
bool HaDeclaracoes(QSqlDatabase db, int anoBase);

// "Não mostrar este quadro novamente" of the responsible person (false when
// there is no row yet), and its storing (the row is created when missing).
bool InDicas(QSqlDatabase db);
void GravaInDicas(QSqlDatabase db, bool valor);

// The hidden credits of the about box: a six-letter word typed while Ctrl is held.
class SequenciaCreditos {
public:
    explicit SequenciaCreditos(const QString &palavra) : m_palavra(palavra.toUpper()) {}
    // Feeds one letter; true when it completes the word (the count starts over).
    bool letra(QChar c);
    int posicao() const { return m_posicao; }

private:
    QString m_palavra;
    int m_posicao = 1;   // 1-based position of the next letter expected
};

}  // namespace kova
