// The pedestrian travel chart dialog ("编辑行程时间及延误结果"): compares the pedestrian-weighted
// mean travel time or the mean delay per person of the pedestrian travel-time detectors of up to
// five runs, drawn by its own travel chart window with the pedestrian levels of service. The
// main window makes it at its first opening and runs it modally from its slot. GUI thread only.
#pragma once
#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

#include "ChartDataSet.h"
#include "KovaWinGlobal.h"
#include "VehicleTravelChartView.h"

class QLineEdit;
class QRadioButton;
class QTableWidget;

class KOVA_WIN_EXPORT PedestrianTravelChartEditor : public QDialog
{
    Q_OBJECT
public:
    explicit PedestrianTravelChartEditor(QWidget* parent = nullptr);
    ~PedestrianTravelChartEditor() override;

    // Empties folders, detectors, data items and summaries and runs the dialog modally.
    int openWindow();

    VehicleTravelChartView* view() const { return mpView; }
    const QStringList& folders() const { return mlFolders; }
    const QStringList& keys() const { return mlKeys; }
    const QList<DelaySummary>& summaries() const { return mSummaries; }
    // The data set of the filled line edits, in slot order, for the checked mode.
    ChartDataSet buildDataSet();

private slots:
    void on_SimuResult1PushButton_clicked();
    void on_SimuResult2PushButton_clicked();
    void on_SimuResult3PushButton_clicked();
    void on_SimuResult4PushButton_clicked();
    void on_SimuResult5PushButton_clicked();
    void on_importPushButton_clicked();
    void on_autoImportPushButton_clicked();
    void on_deletePushButton_clicked();
    void on_chartPushButton_clicked();
    void on_closePushButton_clicked();

private:
    void buildForm();
    void selectFolder(QLineEdit* edit);
    // Takes folder for the field (empty: gives the field's folder up) when it holds the
    // pedestrians' travel-time files; otherwise warns and keeps what the field had.
    void useFolder(QLineEdit* edit, const QString& folder);
    void rescanDetectors();
    void scanFolderDetectors(const QString& folder);
    void fillDetectorTable();
    // The first content row whose column 0 is the label, or -1.
    int contentRowOf(const QString& label) const;

    QList<QLineEdit*> mlFileEdits;
    QRadioButton* mpTravelTime = nullptr;
    QRadioButton* mpDelay = nullptr;
    QTableWidget* mpDetectors = nullptr;
    QTableWidget* mpContent = nullptr;
    VehicleTravelChartView* mpView = nullptr;
    QStringList mlFolders;
    QHash<QLineEdit*, QString> mhShownFolders; // the folder each field has taken
    QStringList mlKeys;
    QList<DelaySummary> mSummaries;
};
