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
    // The folder the dialog opens in: drive A: when it holds a medium, else
    // the user's home folder.
    static QString pastaInicial();

Q_SIGNALS:
    void alterado();

private:
    void localiza();
    QString m_titulo, m_filtros;
    QLineEdit *m_arquivo;
    QPushButton *m_localizar;
};

// Filters of the two file dialogs. The declaration files this program and
// the payroll programs write here end in ".dec" (the type the desktop knows
// them by): the first filter shows them with the names the filter gives.
inline const QString kFiltrosImportacao =
    QStringLiteral("Arquivos KOVA (Kova* kova* KOVA* *.dec *.DEC);;Texto (*.txt);;Todos (*)");
inline const QString kFiltrosAnalisador =
    QStringLiteral("Arquivos Kova (Kova* kova* KOVA* *.dec *.DEC);;Arquivos Texto (*.txt);;Todos os Arquivos (*)");

// A button that runs report `nome` (the program's parameters plus `extras`)
// to `destino`; disabled while the report runs.
QPushButton *BotaoRelatorio(QWidget *pai, const QString &texto, const QString &objeto, const QString &nome,
                            DestinoRelatorio destino, const ParametrosRelatorio &extras = {});

// The last page of a wizard that offers report `nome`: "&Visualizar" and
// "&Relatório" below its text, and "&Fechar" as its only way on.
void PaginaFinalComRelatorio(PaginaAssistente *pagina, const QString &nome, const ParametrosRelatorio &extras);

}  // namespace kova
