#pragma once
// Pieces the import, analyser and verification pages share: the file choice
// (edit "arquivo" and "&Localizar" with its file dialog), a panel helper, and
// a button that runs one of the error reports to the preview or the printer.

#include "TdmRaveRelatorios.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace kova {

class PaginaAssistente;

class EscolhaArquivo : public QWidget {
    Q_OBJECT
public:
    // `filtros` in the file dialog's form ("Arquivos KOVA (Kova*);;Texto (*.txt)").
    EscolhaArquivo(const QString &tituloDialogo, const QString &filtros, QWidget *parent = nullptr);
    QLineEdit *arquivo() const { return m_arquivo; }
    QPushButton *localizar() const { return m_localizar; }
    QString caminho() const;
    // The folder the dialog opens in: the folder of the last file chosen in
    // one of these dialogs (kept in PLKova.ini), else drive A: when it holds a
    // medium, else the user's home folder.
    static QString pastaInicial();
    // The file dialog, given its first folder and its filters (the first one
    // selected); returns the file chosen, empty when cancelled. Tests put a
    // function of theirs here.
    std::function<QString(const QString &pasta, const QStringList &filtros)> abreDialogo;

Q_SIGNALS:
    void alterado();

private:
    void localiza();
    QString m_titulo, m_filtros;
    QLineEdit *m_arquivo;
    QPushButton *m_localizar;
};

// Filters of the two file dialogs; the first, selected at the start, also
// shows the payroll programs' files (".dec", ".txt") whatever their names.
inline const QString kFiltrosImportacao =
    QStringLiteral("Arquivos KOVA (Kova* kova* KOVA* *.dec *.DEC *.txt *.TXT);;Texto (*.txt *.TXT);;Todos (*)");
inline const QString kFiltrosAnalisador = QStringLiteral(
    "Arquivos Kova (Kova* kova* KOVA* *.dec *.DEC *.txt *.TXT);;Arquivos Texto (*.txt *.TXT);;Todos os Arquivos (*)");
// Kind of file of the two dialogs in the remembered folders.
inline const QString kPastaImportacao = QStringLiteral("Importacao");

// A button that runs report `nome` (the program's parameters plus `extras`)
// to `destino`; disabled while the report runs.
QPushButton *BotaoRelatorio(QWidget *pai, const QString &texto, const QString &objeto, const QString &nome,
                            DestinoRelatorio destino, const ParametrosRelatorio &extras = {});

// The last page of a wizard that offers report `nome`: "&Visualizar" and
// "&Relatório" below its text, and "&Fechar" as its only way on.
void PaginaFinalComRelatorio(PaginaAssistente *pagina, const QString &nome, const ParametrosRelatorio &extras);

}  // namespace kova
