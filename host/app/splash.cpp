/*
 * Builds one fixed-size window that serves first as the splash and, after PrepareAboutBox, as the
 * about box. The constructor lays out the picture, the labels and a hidden OK button at fixed
 * pixel positions, centres the window and then fills in the version line. Fonts are sized in
 * pixels to fit those positions. The two address labels are plain QLabels; the window filters
 * their events to recolour them under the mouse and to open the address on a click.
 */
#include "app/splash.h"

#include "app/maker.h"
#include "app/resources.h"
#include "dialogs/dialogseam.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace {

const QColor Maroon(0x80, 0x00, 0x00);

// Qt tries the families in order, so the similar faces stand in where the first is not installed,
// and the generic "serif" comes last.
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
    // Measures the font at 100 pixels and scales in proportion; the large trial size keeps
    // rounding errors small. If the cell is 115 high at 100, a wanted 16 gives 1600 / 115 = 13.9,
    // so 14. The lower bound of 1 is there because setPixelSize needs a value above zero.
    QFont font = characterHeightFont(families, 100);
    const qreal cell = QFontMetricsF(font).height();
    font.setPixelSize(qMax(1, qRound(pixels * 100.0 / cell)));
    return font;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &geometry, const QFont &font,
                  const QColor &color)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setFont(font);
    // QLabel draws plain text in the WindowText role, so this sets the colour for the one label
    // and leaves the window's palette as it is.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // Lets the splash picture underneath show through around the letters.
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
    // Comes before the centring below, which reads the window's size from rect().
    setFixedSize(ClientWidth, ClientHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    buildLayout();
    // Uses the whole screen, panels included. On a 1920 by 1080 screen at the origin, the centre
    // (959, 539) less the window's own (267, 188) puts the corner at (692, 351).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    // Must follow buildLayout, which creates the VersionLabel it writes to.
    FormCreate(parameters);
}

void TfmSplash::buildLayout()
{
    // Created first because later siblings are stacked above earlier ones; made after the labels,
    // the picture would cover them.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, ClientWidth, ClientHeight);
    Image1->setPixmap(resources::svgPixmap(QStringLiteral(":/tarnavel/images/splash.svg"),
                                           QSize(ClientWidth, ClientHeight), devicePixelRatioF()));

    Label5 = makeLabel(this, "Label5", QRect(184, 0, 329, 81),
                       characterHeightFont(bookAntiqua(), 64), Maroon);
    Label5->setText(QStringLiteral("Тарнавел"));
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label5->setWordWrap(true);

    // Its rectangle overlaps that of Label5, and being created later it is drawn on top.
    VersionLabel = makeLabel(this, "VersionLabel", QRect(152, 4, 385, 15),
                             cellHeightFont(timesNewRoman(), 16), Qt::black);
    VersionLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Label4 = makeLabel(this, "Label4", QRect(184, 68, 321, 53), cellHeightFont(bookAntiqua(), 26),
                       Maroon);
    Label4->setText(QStringLiteral("Программа анализа текстов внушения и гипноза"));
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label4->setWordWrap(true);

    const QFont addressFont = cellHeightFont(timesNewRoman(), 20);
    lbWebAddress = makeLabel(this, "lbWebAddress", QRect(36, 344, 189, 20), addressFont, Maroon);
    lbWebAddress->setText(QString::fromUtf8(maker::WebAddressText));
    lbEmailAddress =
        makeLabel(this, "lbEmailAddress", QRect(236, 344, 189, 20), addressFont, Maroon);
    lbEmailAddress->setText(QString::fromUtf8(maker::EmailAddress));
    // Both labels exist before either filter is installed, and eventFilter relies on that when it
    // compares pointers.
    for (QLabel *label : {lbWebAddress, lbEmailAddress}) {
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }

    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setGeometry(445, 344, 75, 25);
    btOK->setDefault(true);
    // Stays hidden while the window is a splash; PrepareAboutBox shows it.
    btOK->hide();
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
}

// Words are added as they come, so a repeated word is annotated twice and unknown ones, "RU" among
// them, add nothing. "ukr", "TEST" gives "Тарнавел 1.93 Украинский язык Режим тестирования".
QString TfmSplash::versionText(const QStringList &parameters)
{
    QString text = QStringLiteral("Тарнавел 1.93");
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
}

void TfmSplash::PrepareAboutBox()
{
    // setWindowFlags hides a visible window, so the caller has to show or execute the dialog after
    // this method. The modality also takes effect at that showing.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    btOK->show();
    btOK->setFocus();
    // Names the guide section that F1 opens from this window.
    setProperty("helpSection", QStringLiteral("start"));
}

// QDialog calls this on Escape; going through accept makes the dialog's result Accepted either
// way.
void TfmSplash::reject()
{
    // Escape closes the about box the way its OK button does.
    accept();
}

bool TfmSplash::eventFilter(QObject *watched, QEvent *event)
{
    // Null when the watched object is not a QLabel. Since neither address label is null by then,
    // such an event goes straight to the base class.
    auto *label = qobject_cast<QLabel *>(watched);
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
        if (label == lbWebAddress)
            lbWebAddressClick();
        else
            lbEmailAddressClick();
        // The click ends here and the label does not see it; the enter and leave events above are
        // passed on after the colour change.
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TfmSplash::lbWebAddressClick()
{
    // Opens the full address, not the shorter text shown on the label.
    dialogs::openUrl(QUrl(QString::fromUtf8(maker::WebAddressUrl)));
}

void TfmSplash::lbEmailAddressClick()
{
    dialogs::openUrl(QUrl(QStringLiteral("mailto:") + QString::fromUtf8(maker::EmailAddress)));
}
