/*
 * Provides the desktop report output and printer list, each kept as a static object and registered
 * by instalaSaidaRelatorios. visualiza opens the preview window maximised. imprime runs the print
 * dialog and then prints with a progress window. salva asks for confirmation, takes a file name
 * and a type, then writes the file with progress. The progress window turns each page step into
 * its label and its Cancel into a stop request.
 */
#include "SaidaRelatorioJanelas.h"

#include "DesenhoRelatorio.h"
#include "JanelaVisualizacao.h"
#include "TdmRaveRelatorios.h"
#include "platform/Interlocutor.h"
#include "platform/Servicos.h"

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

namespace kova {

namespace {

class ImpressorasSistema final : public Impressoras {
public:
    // The printer names known to the system, as Qt reports them.
    QStringList lista() const override { return QPrinterInfo::availablePrinterNames(); }
};

// A run's page count and Cancel in a progress window ("Imprimindo página %p").
class ProgressoDialogo final : public Progresso {
public:
    // A range of 0 to 0 shows a busy indicator until inicio sets a maximum. The window appears
    // only after 300 ms, so short runs show none, and it blocks only the active window.
    ProgressoDialogo() : m_janela(QString(), QStringLiteral("&Cancelar"), 0, 0, QApplication::activeWindow())
    {
        m_janela.setWindowTitle(QStringLiteral("Relatório"));
        m_janela.setWindowModality(Qt::WindowModal);
        m_janela.setMinimumDuration(300);
    }
    void inicio(const QString &descricao, qint64 total) override
    {
        m_descricao = descricao;
        // Clamped to INT_MAX because the progress window takes an int.
        m_janela.setMaximum(int(qMin<qint64>(total, INT_MAX)));
    }
    void passo(qint64 atual) override
    {
        m_janela.setLabelText(QString(m_descricao).replace(QStringLiteral("%p"), QString::number(atual)));
        // With no maximum the busy indicator is kept and only the label changes.
        if (m_janela.maximum() > 0) m_janela.setValue(int(atual));
        // Lets the Cancel click be seen, which interromper reports through wasCanceled.
        QCoreApplication::processEvents();
    }
    bool interromper() override { return m_janela.wasCanceled(); }

private:
    QProgressDialog m_janela;
    QString m_descricao;
};

class SaidaRelatorioJanelas final : public SaidaRelatorio {
public:
    void visualiza(relatorio::Fonte &fonte, bool podeImprimir) override
    {
        JanelaVisualizacao janela(fonte, podeImprimir, QApplication::activeWindow());
        janela.setWindowState(Qt::WindowMaximized);
        janela.exec();
    }

    bool imprime(relatorio::Fonte &fonte) override
    {
        QPrinter impressora(QPrinter::HighResolution);
        relatorio::PreparaPagina(fonte.cabecalho(), impressora);
        QPrintDialog dialogo(&impressora, QApplication::activeWindow());
        dialogo.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies
                           | QAbstractPrintDialog::PrintShowPageSize);
        if (dialogo.exec() != QDialog::Accepted) return false;
        ProgressoDialogo progresso;
        return relatorio::ImprimeRelatorio(fonte, impressora, progresso);
    }

    // Without a printer: the report saved as a file the user can print elsewhere.
    bool salva(relatorio::Fonte &fonte) override
    {
        // Nothing is saved unless the user agrees first.
        if (!confirma(QStringLiteral("Deseja salvar o relatório em um arquivo (PDF ou TXT)?"))) return false;
        QString filtro;
        const QString pdf = QStringLiteral("Adobe Acrobat (PDF) (*.pdf)");
        const QString arquivo = QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("Salvar relatório"),
                                                             QString(), pdf + QStringLiteral(";;Plain Text (TXT) (*.txt)"),
                                                             &filtro);
        if (arquivo.isEmpty()) return false;
        // PDF only when the PDF filter was chosen and the name does not end in .txt. "a.txt" typed
        // under the PDF filter is saved as text.
        const relatorio::FormatoArquivo formato =
            filtro == pdf && !arquivo.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive) ? relatorio::FormatoArquivo::Pdf
                                                                                          : relatorio::FormatoArquivo::Texto;
        QString caminho = arquivo;
        const QString extensao = formato == relatorio::FormatoArquivo::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".txt");
        // The extension is appended only when missing, compared without case: "Rel.PDF" stays as
        // it is.
        if (!caminho.endsWith(extensao, Qt::CaseInsensitive)) caminho += extensao;
        ProgressoDialogo progresso;
        return relatorio::GravaRelatorio(fonte, caminho, formato, progresso);
    }
};

}  // namespace

// Registers the two statics, which live for the rest of the program.
void instalaSaidaRelatorios()
{
    static ImpressorasSistema impressoras;
    static SaidaRelatorioJanelas saida;
    defineImpressoras(&impressoras);
    defineSaidaRelatorio(&saida);
}

}  // namespace kova
