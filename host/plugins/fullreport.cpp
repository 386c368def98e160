/*
 * Shows a fixed-size list of check boxes, one per offered item, and on OK joins the parts of the
 * ticked items into one HTML page for the preview. A box carries its item's global number, which
 * is resolved to a library through the host only when the page is written, so the dialog stores no
 * library handle. The page is opened, filled by the plug-ins and closed inside a callback passed
 * to previewPage, and the first failure ends the writing. The order of the AddReportItem calls is
 * the order of the parts.
 */
#include "plugins/fullreport.h"

#include "pagepreview.h"
#include "plugin_api.h"
#include "plugins/fullreportfile.h"
#include "plugins/pluginitems.h"
#include "prompts.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>

#include <dlfcn.h>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcPlugIns)

namespace {

// The designed client area and places; Label1 and the buttons grow where the
// system's font needs more room, and the dialog with them.
constexpr int DialogWidth = 280;
constexpr int LabelHeight = 39;
constexpr int ListHeight = 272;
constexpr int ButtonGap = 9; // between the list and the buttons
constexpr int BottomGap = 10;
constexpr int ButtonWidth = 121;
constexpr int ButtonHeight = 25;
constexpr int BoxLeft = 20;
constexpr int BoxHeight = 25;

} // namespace

TfmFullReport::TfmFullReport(PlugInItems *host)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_host(host)
{
    setObjectName(QStringLiteral("TfmFullReport"));
    setProperty("helpSection", QStringLiteral("full-report"));
    setWindowTitle(QStringLiteral("Краткий отчет"));
    // layOut asks the label and the buttons how much room they need, so they must exist first.
    createControls();
    layOut();
}

void TfmFullReport::createControls()
{
    Label1 = new QLabel(QStringLiteral("Возможно создать краткий отчет для следующих "
                                       "функциональных блоков:\n(выделите необходимые пункты)"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);

    sbxMain = new QScrollArea(this);
    sbxMain->setObjectName(QStringLiteral("sbxMain"));
    sbxMain->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbxMain->setWidgetResizable(true);
    pnlMain = new QWidget;
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pboxMain = new QWidget(pnlMain);
    pboxMain->setObjectName(QStringLiteral("pboxMain"));
    // Installed once pboxMain exists, because the filter resizes it, and before the scroll area
    // takes the panel over and starts sizing it.
    pnlMain->installEventFilter(this);
    sbxMain->setWidget(pnlMain);

    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    // accept() runs whatever btOKClick met, so the dialog also closes after a failed report.
    connect(btOK, &QPushButton::clicked, this, [this] {
        btOKClick();
        accept();
    });
    btCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmFullReport::layOut()
{
    // Measured at the narrowest width the dialog can have; a wider label wraps into no more lines,
    // so the height still suffices.
    const int labelHeight = qMax(LabelHeight, Label1->heightForWidth(DialogWidth));
    const int buttonWidth =
        std::max({ButtonWidth, btOK->sizeHint().width(), btCancel->sizeHint().width()});
    const int buttonHeight = qMax(ButtonHeight, btOK->sizeHint().height());
    // With buttons 121 wide the sum is 8 + 242 + 23 + 7 = 280, just DialogWidth; buttons 130 wide
    // give 298 and widen the dialog.
    const int width = qMax(DialogWidth, 8 + 2 * buttonWidth + 23 + 7);
    const int buttonsTop = labelHeight + ListHeight + ButtonGap;

    Label1->setGeometry(0, 0, width, labelHeight);
    sbxMain->setGeometry(0, labelHeight, width, ListHeight);
    btOK->setGeometry(8, buttonsTop, buttonWidth, buttonHeight);
    btCancel->setGeometry(width - 7 - buttonWidth, buttonsTop, buttonWidth, buttonHeight);
    setFixedSize(width, buttonsTop + buttonHeight + BottomGap);
}

void TfmFullReport::AddReportItem(const QString &caption, int number)
{
    // Zero-based row of the new box. The panel's minimum height is 25 * (i + 3), so the ninth box
    // (i = 8) asks for 275, more than the list's 272.
    const int i = int(m_boxes.size());
    // A "&" of the caption is text, not a mnemonic.
    auto *box =
        new QCheckBox(QString(caption).replace(QLatin1Char('&'), QLatin1String("&&")), pnlMain);
    box->setObjectName(QStringLiteral("ReportCheckBox%1").arg(i + 1));
    // The text has its "&" doubled, so the unchanged caption is kept here.
    box->setProperty("caption", caption);
    box->setChecked(true);
    // writeItems hands this number to locate().
    box->setProperty("tag", number);
    // Row 0 starts at y = 25 and row 2 at 75. The 22 taken off the width are BoxLeft and a margin
    // of 2 on the right.
    box->setGeometry(BoxLeft, BoxHeight * (i + 1), pnlMain->width() - 22, BoxHeight);
    box->show(); // also when the dialog is on screen already
    m_boxes << box;
    // Room below the last box; more boxes than the list shows make it scroll.
    pnlMain->setMinimumHeight(BoxHeight * (i + 3));
}

// The boxes follow the panel's width, the empty paint box fills the panel.
bool TfmFullReport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnlMain && event->type() == QEvent::Resize) {
        pboxMain->setGeometry(pnlMain->rect());
        // pboxMain is a sibling of the boxes and fills the panel; above them it would cover them.
        pboxMain->lower();
        for (QCheckBox *box : std::as_const(m_boxes))
            box->resize(pnlMain->width() - 22, BoxHeight);
    }
    // The resize is only observed here, so it still reaches the panel.
    return QDialog::eventFilter(watched, event);
}

void TfmFullReport::btOKClick()
{
    const ActiveDocument document = m_host->activeDocument();
    if (!document.window)
        return;
    // The order matters: heading, items, end, each step run only if the one before succeeded. The
    // reason is copied out before `file` goes out of scope, which also closes a file left half
    // written. `document` is held by reference, so the callback must not outlive this method.
    const auto writePage = [this, &document](const QString &path, QString *error) {
        FullReportFile file(path);
        if (file.open(document.name) && writeItems(file) && file.finish())
            return true;
        *error = file.reason();
        return false;
    };
    QString problem;
    switch (pluginkit::previewPage(QStringLiteral("tmpfullrpt.htm"), writePage, &problem)) {
    case pluginkit::Preview::Shown:
        break;
    case pluginkit::Preview::PageFailed:
        // The designed message, and under it why.
        qCWarning(lcPlugIns, "full report: %s", qUtf8Printable(problem));
        prompts::error(this, QStringLiteral("Ошибка создания отчета"), QStringLiteral("Ошибка"),
                       problem);
        break;
    case pluginkit::Preview::LibraryMissing:
        // Nothing is shown and nothing said.
        qCInfo(lcPlugIns, "no preview: %s", qUtf8Printable(problem));
        break;
    }
}

// Each ticked item's part, in the order of the boxes; an item whose library
// offers no CreateFullReport adds nothing. Stops at the first failure.
bool TfmFullReport::writeItems(FullReportFile &file)
{
    const ActiveDocument document = m_host->activeDocument();
    // Kept for the whole loop, because the plug-ins get a pointer into these bytes.
    const QByteArray name = document.name.toUtf8();
    unsigned char flag = 0; // the plug-ins' own; never read
    for (QCheckBox *box : std::as_const(m_boxes)) {
        if (!box->isChecked())
            continue;
        const ItemPlace place = m_host->locate(box->property("tag").toInt());
        // An unknown tag gives a null library. On Linux dlsym would take that as RTLD_DEFAULT and
        // search the whole program, so it is not called then.
        const auto createFullReport =
            place.library
                ? reinterpret_cast<TCreateFullReport>(dlsym(place.library, "CreateFullReport"))
                : nullptr;
        if (!createFullReport)
            continue;
        createFullReport(document.window, name.constData(), place.item, file.output(place.file),
                         &flag);
        // A failure shows only in the file's state: either the plug-in called Fail, or one of its
        // lines could not be written. In the second case plugInReason() is empty and only
        // btOKClick's caller-side message path reports it.
        if (file.failed()) {
            if (!file.plugInReason().isEmpty())
                qCWarning(lcPlugIns, "full report: %s, item %d: %s", qUtf8Printable(place.file),
                          place.item, qUtf8Printable(file.plugInReason()));
            return false;
        }
    }
    // Also reached with nothing ticked; the page then holds just the heading and the end.
    return true;
}
