/*
 * Two answers to the program's message requests: desktop dialogs, or a recorder that appends each
 * box to a file and answers with its default button. instalaInterlocutorPadrao picks one from
 * KOVA_INTERLOCUTOR and registers it.
 */
#include "InterlocutorJanelas.h"

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace kova {

QString InterlocutorJanelas::pedeSenha(const QString &texto)
{
    bool ok = false;
    const QString senha = QInputDialog::getText(QApplication::activeWindow(), QStringLiteral("Senha"), texto,
                                                QLineEdit::Password, QString(), &ok);
    // Cancelling returns an empty string, the same as confirming an empty password.
    return ok ? senha : QString();
}

int InterlocutorJanelas::mostra(const Caixa &c)
{
    if (c.bipe) QApplication::beep();
    QMessageBox box(QApplication::activeWindow());
    switch (c.icone) {
    case Icone::Erro: box.setIcon(QMessageBox::Critical); break;
    case Icone::Aviso: box.setIcon(QMessageBox::Warning); break;
    case Icone::Informacao: box.setIcon(QMessageBox::Information); break;
    case Icone::Pergunta: box.setIcon(QMessageBox::Question); break;
    case Icone::Nenhum: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setWindowTitle(c.titulo);
    box.setText(c.texto);
    // Maps the program's button flags to Qt standard buttons with Portuguese labels; the table
    // order is also the order the buttons are added.
    struct Par { int botao; QMessageBox::StandardButton padrao; const char *texto; };
    const Par pares[] = {{BotaoSim, QMessageBox::Yes, "&Sim"},
                         {BotaoNao, QMessageBox::No, "&Não"},
                         {BotaoOk, QMessageBox::Ok, "OK"},
                         {BotaoCancelar, QMessageBox::Cancel, "Cancelar"}};
    for (const Par &p : pares) {
        if (!(c.botoes & p.botao)) continue;
        QPushButton *b = box.addButton(p.padrao);
        b->setText(QString::fromUtf8(p.texto));
        // If c.padrao is not among the requested buttons, no default button is set.
        if (c.padrao == p.botao) box.setDefaultButton(b);
    }
    // exec returns the StandardButton code of the standard button that was pressed.
    const auto r = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Par &p : pares)
        if (r == p.padrao) return p.botao;
    // When the result matches none of the pairs, Cancelar is answered if it was offered, otherwise
    // c.padrao.
    return (c.botoes & BotaoCancelar) ? BotaoCancelar : c.padrao;
}

int InterlocutorRegistro::mostra(const Caixa &c)
{
    QFile f(m_arquivo);
    if (f.open(QIODevice::Append | QIODevice::Text)) {
        // Each box becomes one UTF-8 line "title|codigo|texto". If the file cannot be opened, the
        // line is dropped but the default answer is still returned.
        f.write((c.titulo + QStringLiteral("|") + c.codigo + QStringLiteral("|") + c.texto).toUtf8());
        f.write("\n");
    }
    return c.padrao;
}

void instalaInterlocutorPadrao()
{
    // The static holds ownership for the whole run; defineInterlocutor receives only the raw
    // pointer.
    static std::unique_ptr<Interlocutor> atual;
    const QString modo = qEnvironmentVariable("KOVA_INTERLOCUTOR");
    // mid(9) drops the 9 characters of "registro:", so "registro:saida.txt" records to
    // "saida.txt".
    if (modo.startsWith(QStringLiteral("registro:")))
        atual = std::make_unique<InterlocutorRegistro>(modo.mid(9));
    else
        atual = std::make_unique<InterlocutorJanelas>();
    defineInterlocutor(atual.get());
}

}  // namespace kova
