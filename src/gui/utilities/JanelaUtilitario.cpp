/*
 * Builds the shared frame of the utility windows and runs their work synchronously. iniciar marks
 * the window busy and wraps a ProgressoJanela in ProgressoVisivel, so the hidden label and bar
 * appear at the first inicio. It then calls the subclass's executa and closes the window. While
 * m_ocupada is set, Cancel, Escape and the close box all reach reject, which may request an
 * interruption instead of closing. DialogoArquivo is the non-native file dialog the windows use to
 * pick archives.
 */
#include "JanelaUtilitario.h"

#include "platform/Interlocutor.h"
#include "wizard/ProgressoJanela.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kova {

namespace {

// The window's progress: the label and the bar appear when the work starts.
class ProgressoVisivel final : public Progresso {
public:
    // Forwards every call to the base. Only inicio also shows the two widgets, so they stay hidden
    // if the work never reports a start.
    ProgressoVisivel(Progresso &base, QWidget *rotulo, QWidget *barra) : m_base(base), m_rotulo(rotulo), m_barra(barra) {}
    void inicio(const QString &d, qint64 total) override
    {
        m_rotulo->show();
        m_barra->show();
        m_base.inicio(d, total);
    }
    void passo(qint64 atual) override { m_base.passo(atual); }
    void fim() override { m_base.fim(); }
    bool interromper() override { return m_base.interromper(); }

private:
    Progresso &m_base;
    QWidget *m_rotulo, *m_barra;
};

}  // namespace

QString DialogoArquivo(QWidget *parent, bool gravar, const QString &titulo, const QString &filtro, const QString &inicial)
{
    QFileDialog d(parent, titulo);
    d.setAcceptMode(gravar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(gravar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d.setNameFilter(filtro);
    // A typed name without an extension gets BKP appended, in both save and open mode.
    d.setDefaultSuffix(QStringLiteral("BKP"));
    d.setOption(QFileDialog::DontUseNativeDialog);
    const QFileInfo fi(inicial);
    // A folder opens as it is. A file path opens its folder with the name preselected, so
    // "/a/b/x.BKP" opens /a/b with x.BKP selected.
    if (fi.isDir()) {
        d.setDirectory(inicial);
    } else {
        d.setDirectory(fi.absolutePath());
        d.selectFile(fi.fileName());
    }
    // Cancelling or selecting nothing gives an empty string, which callers take as cancelled.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().first();
}

JanelaUtilitario::JanelaUtilitario(const QString &nome, const QString &titulo, const QStringList &linhas,
                                   const QString &rotulo, const QString &pergunta, QWidget *parent)
    : JanelaEntrada(parent), m_pergunta(pergunta)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *l = new QVBoxLayout(this);
    m_texto = new QPlainTextEdit(this);
    m_texto->setObjectName(QStringLiteral("meTexto"));
    m_texto->setReadOnly(true);
    m_texto->setFrameShape(QFrame::NoFrame);
    m_texto->setFocusPolicy(Qt::NoFocus);
    m_texto->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_texto->setPlainText(linhas.join(QLatin1Char('\n')));
    QPalette p = m_texto->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Window));
    m_texto->setPalette(p);
    const QFontMetrics fm(m_texto->font());
    int largura = 0;
    for (const QString &s : linhas) largura = std::max(largura, fm.horizontalAdvance(s));
    // The minimum size fits the widest line plus 24 px, and one extra line plus 12 px. For
    // example, 9 lines at 16 px spacing give 172 px of height.
    m_texto->setMinimumSize(largura + 24, fm.lineSpacing() * (int(linhas.size()) + 1) + 12);
    l->addWidget(m_texto);

    m_rotulo = new QLabel(rotulo, this);
    m_rotulo->setObjectName(QStringLiteral("lbProgresso"));
    m_barra = new QProgressBar(this);
    m_barra->setObjectName(QStringLiteral("pbProgresso"));
    m_rotulo->hide();
    m_barra->hide();
    l->addWidget(m_rotulo);
    l->addWidget(m_barra);

    auto *botoes = new QHBoxLayout;
    m_iniciar = new QPushButton(QStringLiteral("&Iniciar"), this);
    m_iniciar->setObjectName(QStringLiteral("bbIniciar"));
    m_iniciar->setDefault(true);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("bbCancelar"));
    botoes->addStretch();
    botoes->addWidget(m_iniciar);
    botoes->addWidget(m_cancelar);
    l->addLayout(botoes);
    connect(m_iniciar, &QPushButton::clicked, this, &JanelaUtilitario::iniciar);
    connect(m_cancelar, &QPushButton::clicked, this, &JanelaUtilitario::reject);
}

JanelaUtilitario::~JanelaUtilitario() = default;

void JanelaUtilitario::iniciar()
{
    if (m_ocupada) return;
    m_ocupada = true;
    m_iniciar->setEnabled(false);
    // Without a question, Cancel has no way to stop the work, so it stays disabled until the
    // window closes.
    if (m_pergunta.isEmpty()) m_cancelar->setEnabled(false);
    m_progresso = std::make_unique<ProgressoJanela>(m_barra, nullptr, nullptr, false);
    // The wrapper lives only during executa, and m_progresso is reset right after it, so reject
    // can reach pedeInterrupcao only while work is running.
    ProgressoVisivel p(*m_progresso, m_rotulo, m_barra);
    executa(p);
    m_ocupada = false;
    m_progresso.reset();
    // The window closes when its work ends, whatever the outcome.
    QDialog::reject();
}

void JanelaUtilitario::reject()
{
    if (!m_ocupada) {
        QDialog::reject();
        return;
    }
    // While the work runs: a confirmed stop ends it, and the window closes when it returns.
    if (!m_pergunta.isEmpty() && m_progresso && confirma(m_pergunta))
        m_progresso->pedeInterrupcao();
}

void JanelaUtilitario::closeEvent(QCloseEvent *e)
{
    // A close while busy is ignored and treated as Cancel, so the window cannot vanish under
    // running work.
    if (m_ocupada) {
        e->ignore();
        reject();
        return;
    }
    JanelaEntrada::closeEvent(e);
}

}  // namespace kova
