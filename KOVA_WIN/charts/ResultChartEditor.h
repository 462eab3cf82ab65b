// The editor window shared by the bar chart editors (data collector, queue counter, travel time,
// bus line) and the heat map editor: five result folder slots, the detector table of the chosen
// folders, the data-item table and the chart button. Each derived editor names its files,
// measures and texts and builds its data set. The main window makes each editor at its first
// opening and keeps it; an opening re-parents it to the desktop. GUI thread only.
#pragma once
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include "ChartDataSet.h"
#include "KovaWinGlobal.h"

class ChartEditHelper;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTableWidget;
class QVBoxLayout;
class SelDetectorForChartModel;

// One row of the data-item table: its label and the detector (or bus line) names it combines.
struct KOVA_WIN_EXPORT ChartDataItem
{
    QString label;
    QStringList names;
};

class KOVA_WIN_EXPORT ResultChartEditor : public QMainWindow
{
    Q_OBJECT
public:
    ~ResultChartEditor() override;

    SelDetectorForChartModel* detectorModel() const { return mpModel; }
    QTableWidget* contentTable() const { return mpContent; }
    const QStringList& folders() const { return mlFolders; }
    const QStringList& keys() const { return mlKeys; }
    // The data items of the table, top to bottom (column 1 split at ",", empty parts kept).
    QList<ChartDataItem> dataItems() const;
    // The data set of the filled slots, in slot order, for the checked measure.
    virtual ChartDataSet buildDataSet() const = 0;

public slots:
    // Empties the slots, lists and tables, re-parents to the desktop and shows the window.
    virtual void openWindow();
    // The folder of the sender's slot ("btnSimuResultN"): chosen, or cleared on cancel.
    void selectSimuResult();
    void selectDetectorCounter();
    virtual void importContent();
    void removeSelected();
    void deleteSelected();
    virtual void openChartViewWindow() = 0;
    // "图表": the chart of the chosen folders; with none chosen, first a word that one must be
    // chosen (the chart opens with its title only).
    void showChart();
    void closeWindow();

protected:
    // The texts and names that tell the editors apart.
    struct Form
    {
        QString windowTitle;
        QString formName;
        QString heading;          // centred label of the header frame
        QString detectorGroup;    // title of the detector list group
        QString detectorViewName; // object name of the detector table view
        QString folderWord;       // a result folder holds a file whose name contains it
        QString keyWord;          // the detectors' files begin with it
        QString noDataMessage;    // warning for a folder without folderWord
        QStringList measures;     // radio button texts, rdbtn1..rdbtnN
        int measureMinimumWidth = 132;
        bool boldTitle = true;
    };
    explicit ResultChartEditor(QWidget* parent = nullptr);
    // Builds the form; called by the derived constructor.
    void buildForm(const Form& form);

    // The folders of the filled slots, in slot order.
    QStringList slotFolders() const;
    // Index of the checked measure (0 for rdbtn1), -1 when none.
    int checkedMeasure() const;
    QString measureText(int index) const;
    // A folder was chosen in the folder dialog, before it is checked for result files.
    virtual void folderChosen(const QString& folder) { Q_UNUSED(folder); }
    // Rebuilds the key list from the folders, then the detector table.
    void rescanDetectors();
    void scanFolderDetectors(const QString& folder);
    void fillDetectorTable();

    Form mForm;
    QList<QLineEdit*> mlFileEdits;
    QList<QRadioButton*> mlMeasures;
    QStringList mlFolders;
    QStringList mlKeys;
    SelDetectorForChartModel* mpModel = nullptr;
    QTableView* mpDetectorView = nullptr;
    QTableWidget* mpContent = nullptr;
    ChartEditHelper* mpHelper = nullptr;
    // Room for extra buttons beside the detector table (below "删除数据项").
    QVBoxLayout* mpDetectorButtons = nullptr;
    // Room beside the content table.
    QVBoxLayout* mpContentButtons = nullptr;
};
