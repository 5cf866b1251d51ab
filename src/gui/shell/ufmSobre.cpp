/*
 * Shows a fixed-size about box: version, the executable's modification date as build date and the
 * site link, beside a painted logo card. Every key event that reaches the box or one of its
 * children goes through teclaCreditos. teclaCreditos swallows Ctrl+letter keys and feeds the
 * letters to m_sequencia. When that reports a match, revelaCreditos swaps in the credits card and
 * starts a 100 ms timer that scrolls a text line by rotating its characters.
 */
#include "ufmSobre.h"

#include "ufmPLKOVA.h"
#include "ufmSplash.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kova {

namespace {
const QColor kTeal(0, 128, 128);
// Shared by the painted pixmap and the label that holds it, so the picture is never scaled.
const QSize kFigura(161, 209);

// The box's picture: the logo on a teal card; the credits add the team's line.
QPixmap Figura(bool creditos)
{
    QPixmap px(kFigura);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by 1.5 pixels so a pen up to 3 pixels wide stays inside the pixmap.
    const QRectF cartao = QRectF(px.rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setBrush(kTeal);
    p.setPen(QPen(creditos ? QColor(255, 215, 0) : kTeal.darker(140), creditos ? 3 : 1));
    p.drawRoundedRect(cartao, 8, 8);
    // On the plain card the 72-pixel logo sits near the middle (y 64). With credits it moves up to
    // y 16, leaving room for the text box at y 100.
    p.drawPixmap(8, creditos ? 16 : 64, LogoPLKova(QSize(145, 72)));
    if (creditos) {
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(13);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(8, 100, 145, 90), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("Equipe de desenvolvimento\ndo PLKova"));
    }
    return px;
}
}  // namespace

TfmSobre::TfmSobre(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fmSobre"));
    setWindowTitle(QStringLiteral("Sobre o PLKOVA"));
    setFixedSize(512, 325);

    auto *titulo = new QLabel(QStringLiteral("Programa de Declaração da KOVA"), this);
    titulo->setObjectName(QStringLiteral("pnTitulo"));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setMinimumHeight(40);
    titulo->setAutoFillBackground(true);
    QPalette pal = titulo->palette();
    pal.setColor(QPalette::Window, kTeal);
    pal.setColor(QPalette::WindowText, Qt::white);
    titulo->setPalette(pal);
    QFont ft = titulo->font();
    ft.setBold(true);
    ft.setPointSizeF(ft.pointSizeF() * 1.3);
    titulo->setFont(ft);

    m_lbFigura = new QLabel(this);
    m_lbFigura->setObjectName(QStringLiteral("imFigura"));
    m_lbFigura->setFixedSize(kFigura);
    m_lbFigura->setAlignment(Qt::AlignCenter);
    m_lbFigura->setPixmap(Figura(false));

    m_lbVersao = new QLabel(this);
    m_lbVersao->setObjectName(QStringLiteral("lbVersao"));
    // The build date shown is the modification time of the running executable.
    const QDateTime modificado = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    auto *build = new QLabel(QStringLiteral("Build ") + modificado.toString(QStringLiteral("dd/MM/yyyy")), this);
    build->setObjectName(QStringLiteral("lbBuild"));
    auto *ambiente = new QLabel(QStringLiteral(" "), this);
    ambiente->setObjectName(QStringLiteral("lbAmbiente"));
    auto *internet = new QLabel(QStringLiteral("Internet:"), this);
    const QString endereco = TfmPLKOVA::EnderecoSitio();
    auto *sitio = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color: blue; text-decoration: underline\">%1</a>")
                                 .arg(endereco.toHtmlEscaped()),
                             this);
    sitio->setObjectName(QStringLiteral("lbSitio"));
    sitio->setOpenExternalLinks(true);

    m_lbCreditos = new QLabel(this);
    m_lbCreditos->setObjectName(QStringLiteral("lbCreditos"));
    // Plain text so the credits line is shown character for character, leading spaces included.
    m_lbCreditos->setTextFormat(Qt::PlainText);
    QFont fc = m_lbCreditos->font();
    fc.setFamily(QStringLiteral("Monospace"));
    fc.setStyleHint(QFont::Monospace);
    m_lbCreditos->setFont(fc);
    // One line tall even while empty, so the row does not change height when the credits appear.
    m_lbCreditos->setMinimumHeight(QFontMetrics(fc).height());
    // Ignored horizontally, so a long credits line cannot widen the fixed-size box.
    m_lbCreditos->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto *textos = new QGridLayout;
    textos->addWidget(m_lbVersao, 0, 0, 1, 2);
    textos->addWidget(build, 1, 0, 1, 2);
    textos->addWidget(ambiente, 2, 0, 1, 2);
    // Empty labels serve as blank rows between the version lines and the link.
    textos->addWidget(new QLabel(QString(), this), 3, 0, 1, 2);
    textos->addWidget(new QLabel(QString(), this), 4, 0, 1, 2);
    textos->addWidget(internet, 5, 0);
    textos->addWidget(sitio, 5, 1);
    textos->setColumnStretch(1, 1);
    textos->setRowStretch(6, 1);

    auto *meio = new QHBoxLayout;
    meio->addWidget(m_lbFigura);
    meio->addSpacing(12);
    meio->addLayout(textos, 1);

    auto *botoes = new QDialogButtonBox(this);
    QPushButton *ok = botoes->addButton(QStringLiteral("&Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bbOk"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(meio, 1);
    layout->addWidget(m_lbCreditos);
    layout->addWidget(botoes);

    // Covers every child that exists at this point, so the keys reach teclaCreditos even when a
    // child has the focus.
    for (QWidget *w : findChildren<QWidget *>()) w->installEventFilter(this);

    m_tmRolagem.setInterval(100);
    connect(&m_tmRolagem, &QTimer::timeout, this, [this] {
        const QString t = m_lbCreditos->text();
        // Moves the first character to the end, e.g. "abc" becomes "bca", which scrolls the text
        // left one step per tick.
        if (!t.isEmpty()) m_lbCreditos->setText(t.mid(1) + t.at(0));
    });
}

void TfmSobre::showEvent(QShowEvent *e)
{
    m_lbVersao->setText(QStringLiteral("Versão ") + fatosPrograma().VersaoPrograma);
    // Centred on the available area of the primary screen; without a primary screen the position
    // is left as it is.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}

bool TfmSobre::teclaCreditos(QEvent *e)
{
    // ShortcutOverride is handled too, so a Ctrl+letter is claimed before any shortcut can act on
    // it.
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
    const auto *tecla = static_cast<QKeyEvent *>(e);
    if (!(tecla->modifiers() & Qt::ControlModifier) || tecla->key() < Qt::Key_A || tecla->key() > Qt::Key_Z)
        return false;
    // Only KeyPress feeds the sequence; the override event is accepted but not counted, so each
    // key counts once.
    if (e->type() == QEvent::KeyPress && m_sequencia.letra(QChar(tecla->key()))) revelaCreditos();
    e->accept();
    return true;
}

// Events aimed at the box itself get the same check before the default handling.
bool TfmSobre::event(QEvent *e) { return teclaCreditos(e) || QDialog::event(e); }

// The box sees the keys before its controls.
bool TfmSobre::eventFilter(QObject *objeto, QEvent *e) { return teclaCreditos(e) || QDialog::eventFilter(objeto, e); }

void TfmSobre::revelaCreditos()
{
    m_lbFigura->setPixmap(Figura(true));
    // The 63 leading spaces start the line blank, so the text enters from the right as the timer
    // rotates it.
    m_lbCreditos->setText(QString(63, QLatin1Char(' ')) + QStringLiteral("PLKOVA - Gerador de Declaração KOVA - Versão ")
                          + fatosPrograma().VersaoPrograma + QStringLiteral(" - "));
    m_creditosVisiveis = true;
    m_tmRolagem.start();
}

}  // namespace kova
