// TfmFullReport: the dialog "Краткий отчет" that joins the short reports of
// the plug-in items the user ticks into one page and shows it in the print
// preview. It lives from the first offered item to the program's exit and
// keeps its ticks between openings.
#pragma once

#include <QDialog>
#include <QList>

class PlugInItems;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

class TfmFullReport : public QDialog
{
    Q_OBJECT

public:
    // `host` finds the items' libraries and the active document; it outlives
    // the dialog.
    explicit TfmFullReport(PlugInItems *host);

    // Appends a ticked box for an offered item: its caption as the plug-in
    // gave it (also in the box's "caption" property) and its global item
    // number (its "tag" property).
    void AddReportItem(const QString &caption, int number);

    const QList<QCheckBox *> &ReportCheckBoxes() const { return m_boxes; }

    // Writes the page of the ticked items, shows it in the preview and deletes
    // it again. "Ошибка создания отчета" when the file cannot be written or a
    // plug-in fails.
    void btOKClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void layOut();
    bool writeItems(class FullReportFile &file);

    PlugInItems *m_host;
    QLabel *Label1 = nullptr;
    QScrollArea *sbxMain = nullptr;
    QWidget *pnlMain = nullptr;
    QWidget *pboxMain = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    QList<QCheckBox *> m_boxes;
};
