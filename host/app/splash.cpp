/*
 * Builds one frameless window that serves first as the start-up splash and, after
 * PrepareAboutBox(), as the about box. The constructor fixes the text scale, creates the controls
 * with fonts and lengths at that scale, arranges them in layouts and fits the window; the version
 * text is set last and the window fitted again. The flag m_aboutBox then decides whether keys and
 * clicks on the two addresses do anything. The address labels are plain labels whose hover and
 * click behaviour comes from the event filter.
 */
#include "app/splash.h"

#include "app/maker.h"
#include "app/resources.h"
#include "dialogs/dialogseam.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace {

const QColor Maroon(0x80, 0x00, 0x00);

// Qt takes the first family of the list that is installed, so the order is the preference, with
// the generic serif last.
const QStringList &bookAntiqua()
{
    static const QStringList families = {QStringLiteral("Book Antiqua"),
                                         QStringLiteral("Palatino Linotype"),
                                         QStringLiteral("P052"),
                                         QStringLiteral("URW Palladio L"),
                                         QStringLiteral("TeX Gyre Pagella"),
                                         QStringLiteral("serif")};
    return families;
}

const QStringList &timesNewRoman()
{
    static const QStringList families = {QStringLiteral("Times New Roman"),
                                         QStringLiteral("Liberation Serif"),
                                         QStringLiteral("Nimbus Roman"), QStringLiteral("serif")};
    return families;
}

// A bold font whose character height (the em, without internal leading) is
// `pixels`.
QFont characterHeightFont(const QStringList &families, int pixels)
{
    QFont font;
    font.setFamilies(families);
    font.setBold(true);
    font.setPixelSize(pixels);
    return font;
}

// A bold font whose cell height (ascent plus descent) is `pixels`.
QFont cellHeightFont(const QStringList &families, int pixels)
{
    // The ratio of cell to em differs between fonts, so it is measured at 100 pixels and the
    // wanted size scaled by it. With a cell of 125 at that size, a wanted cell of 16 gives 16 *
    // 100 / 125 = 12.8, set as 13 pixels.
    QFont font = characterHeightFont(families, 100);
    const qreal cell = QFontMetricsF(font).height();
    font.setPixelSize(qMax(1, qRound(pixels * 100.0 / cell)));
    return font;
}

// The smallest text of the design, the version label's cell height.
constexpr qreal SmallestTextPixels = 16.0;

QLabel *makeLabel(QWidget *parent, const char *name, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

TfmSplash::TfmSplash(const QStringList &parameters, QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TfmSplash"));
    setWindowTitle(QStringLiteral("О программе"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    // The scale must be known before the controls are built, since scaled() multiplies each length
    // and font size by it.
    m_scale = textScale();
    buildLayout();
    fitWindow();
    FormCreate(parameters);
}

qreal TfmSplash::textScale()
{
    // A system font 24 pixels high asks for 24 / 16 = 1.5. With 800 by 600 pixels available the
    // window may take 90 percent of each side, 720 / 536 = 1.34 and 540 / 377 = 1.43, so the
    // result is 1.34. The last qMax keeps the designed size even on a screen too small for it.
    qreal scale = qMax<qreal>(1.0, QFontMetricsF(QApplication::font()).height() / SmallestTextPixels);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        scale = qMin(scale, qMin(room.width() * 0.9 / ClientWidth, room.height() * 0.9 / ClientHeight));
    }
    return qMax<qreal>(1.0, scale);
}

int TfmSplash::scaled(int designed) const
{
    return qRound(designed * m_scale);
}

void TfmSplash::buildLayout()
{
    createControls();
    arrangeControls();
}

void TfmSplash::createControls()
{
    const auto px = [this](int designed) { return scaled(designed); };
    // The picture is left out of the layouts: fitWindow() gives it the whole window and puts it
    // behind the other controls.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));

    VersionLabel =
        makeLabel(this, "VersionLabel", cellHeightFont(timesNewRoman(), px(16)), Qt::black);
    Label5 = makeLabel(this, "Label5", characterHeightFont(bookAntiqua(), px(64)), Maroon);
    Label5->setText(QStringLiteral("Тарнавел"));
    Label4 = makeLabel(this, "Label4", cellHeightFont(bookAntiqua(), px(26)), Maroon);
    Label4->setText(QStringLiteral("Программа анализа текстов внушения и гипноза"));
    // Word wrap makes the height of these labels depend on their width, which is why fitWindow()
    // asks the layout for a height at a given width.
    for (QLabel *label : {VersionLabel, Label5, Label4}) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
    }

    const QFont addressFont = cellHeightFont(timesNewRoman(), px(20));
    lbWebAddress = makeLabel(this, "lbWebAddress", addressFont, Maroon);
    lbWebAddress->setText(QString::fromUtf8(maker::WebAddressText));
    lbEmailAddress = makeLabel(this, "lbEmailAddress", addressFont, Maroon);
    lbEmailAddress->setText(QString::fromUtf8(maker::EmailAddress));
    // Both labels exist before the filter is installed on either, so eventFilter() can compare
    // against both pointers from its first event.
    for (QLabel *label : {lbWebAddress, lbEmailAddress}) {
        label->setMinimumWidth(px(189)); // the mail address starts where designed
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }

    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setMinimumSize(px(75), px(25));
    btOK->setDefault(true);
    btOK->hide();
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
}

// The design's places become margins: the version, the title and the
// subtitle stand one below another in the column right of the picture's
// rings, the addresses and the OK button in the band at the bottom.
void TfmSplash::arrangeControls()
{
    const auto px = [this](int designed) { return scaled(designed); };
    // The column from x 152 to the right edge; the title and the subtitle a
    // little narrower, as designed.
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(px(152), px(4), 0, 0);
    column->addWidget(VersionLabel);
    // The margins add to the column's own: at scale 1 the title starts at 152 + 32 = 184 and ends
    // at 536 - 23 = 513, the subtitle at 536 - 31 = 505.
    const auto inset = [&](QLabel *label, int left, int right) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(px(left), 0, px(right), 0);
        row->addWidget(label);
        column->addLayout(row);
    };
    inset(Label5, 32, 23);
    inset(Label4, 32, 31);

    auto *band = new QHBoxLayout;
    band->setContentsMargins(px(36), px(8), px(16), px(8));
    band->setSpacing(px(11));
    band->addWidget(lbWebAddress);
    band->addWidget(lbEmailAddress);
    band->addStretch(1);
    band->addWidget(btOK, 0, Qt::AlignTop);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(column);
    // The stretch takes the spare height, which keeps the version and titles at the top and the
    // band at the bottom.
    layout->addStretch(1);
    layout->addLayout(band);
}

// As designed, scaled with the texts; larger only where the texts need it.
// The background picture fills the whole window.
void TfmSplash::fitWindow()
{
    // Called again after the version text changes, so it works from the current contents.
    // activate() makes the layout take up pending changes first; otherwise the sizes asked for
    // below could be those of the old text.
    QLayout *box = layout();
    box->activate();
    // The width is settled first, because the height needed by wrapped text follows from it. At
    // scale 1.5 the designed size becomes 804 by 566 (565.5 rounded); a text that needs 600 at
    // that width makes the window 600 high.
    const int width = qMax(qRound(ClientWidth * m_scale), box->totalMinimumSize().width());
    const int needed = box->hasHeightForWidth() ? box->totalHeightForWidth(width)
                                                : box->totalMinimumSize().height();
    const QSize size(width, qMax(qRound(ClientHeight * m_scale), needed));
    setFixedSize(size);
    Image1->setGeometry(rect());
    // Without this the picture, resized to the whole window, could cover controls that are below
    // it in the stacking order.
    Image1->lower();
    Image1->setPixmap(resources::svgPixmap(QStringLiteral(":/tarnavel/images/splash.svg"), size,
                                           devicePixelRatioF()));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

QString TfmSplash::versionText(const QStringList &parameters)
{
    QString text = QStringLiteral("Тарнавел 1.93");
    // Words are compared whole, and parameters that match none, such as file names, are passed
    // over. "ukr" followed by "Admin" gives "Тарнавел 1.93 Украинский язык Режим
    // администрирования"; a word given twice is annotated twice.
    for (const QString &parameter : parameters) {
        const QString word = parameter.toUpper();
        if (word == QLatin1String("UKR"))
            text += QStringLiteral(" Украинский язык");
        else if (word == QLatin1String("ADMIN"))
            text += QStringLiteral(" Режим администрирования");
        else if (word == QLatin1String("TEST"))
            text += QStringLiteral(" Режим тестирования");
    }
    return text;
}

void TfmSplash::FormCreate(const QStringList &parameters)
{
    VersionLabel->setText(versionText(parameters));
    // A long list of annotations may need another line.
    fitWindow();
}

void TfmSplash::PrepareAboutBox()
{
    m_aboutBox = true;
    // Changing the flags of a visible window hides it, so the caller has to show or execute the
    // dialog after this call. The button, hidden since its creation, is marked visible here and
    // appears with the window.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    btOK->show();
    btOK->setFocus();
    setProperty("helpSection", QStringLiteral("start"));
}

void TfmSplash::reject()
{
    // Escape closes the about box the way its OK button does.
    accept();
}

// The start-up splash stays until its time is up: no key closes it, Escape
// included. The about box closes with Enter or Escape.
void TfmSplash::keyPressEvent(QKeyEvent *event)
{
    // QDialog turns Enter into a click on the default button and Escape into reject(). For the
    // splash the event is accepted unused, so it does not travel on to a parent widget.
    if (m_aboutBox)
        QDialog::keyPressEvent(event);
    else
        event->accept();
}

bool TfmSplash::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    // An object that is no label gives a null pointer, which matches neither address and goes to
    // the base class.
    if (label != lbWebAddress && label != lbEmailAddress)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        setTextColor(label, Qt::blue);
        break;
    case QEvent::Leave:
        setTextColor(label, Qt::black);
        break;
    case QEvent::MouseButtonRelease:
        // Only the about box opens the addresses.
        if (!m_aboutBox)
            break;
        if (label == lbWebAddress)
            lbWebAddressClick();
        else
            lbEmailAddressClick();
        // The release is used up here and does not reach the label; hover events go on to the base
        // class after the colour change.
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmSplash::lbWebAddressClick()
{
    dialogs::openUrl(QUrl(QString::fromUtf8(maker::WebAddressUrl)));
}

void TfmSplash::lbEmailAddressClick()
{
    // The "mailto:" scheme makes the address a link for the desktop's mail program.
    dialogs::openUrl(QUrl(QStringLiteral("mailto:") + QString::fromUtf8(maker::EmailAddress)));
}
