// The link modification window ("路段编辑"): name, speed limits, link type and the elevations of
// an existing link's two ends, and its lanes in the lane table (count, widths, lane type and
// three kinds of restriction). Confirming writes everything back into the link's record and
// items, rebuilds its lanes and the connectors at both ends and records one undo step holding
// the link as it was when the window opened. One instance, made by the main window at its first
// opening and kept until the window releases its editors. GUI thread only.
//
// Units: positions and elevations are held in scene pixels and shown in metres (pixels times the
// network's scale); lane widths are metres as stored; speeds km/h.
#pragma once
#include <QMainWindow>
#include <QMutex>
#include <QStringList>

#include "KovaWinGlobal.h"

class GLink;
class LaneItemDelegate;
class LaneTableModel;
class Link;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

class KOVA_WIN_EXPORT LinkModify : public QMainWindow
{
    Q_OBJECT

public:
    explicit LinkModify(QWidget* parent = nullptr);
    ~LinkModify() override;

    // Fills the window from the link item and its record and shows it.
    void openWindow(GLink* link);

    LaneTableModel* laneModel() const { return mpLaneModel; }
    LaneItemDelegate* laneDelegate() const { return mpLaneDelegate; }

    // The link type names the link windows offer: the plug-in's, else the network's, else the
    // built-in ten.
    static QStringList linkTypeNames();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private slots:
    void save();
    void closeWindow();
    void addLane();
    void removeLane();
    void onSelectLinkType(const QString& text);

private:
    void createConnection();
    // Takes out, into the step, the lamps and connectors that lanes gone from the table would
    // take with them, and keeps copies of the connectors that only lose lane connectors.
    void recordLaneRemovals(GLink* link, class OneOper* operation);
    // Writes the form and the lane table into the link; nothing when the id names no link.
    void updateLink();
    // Gives column 0 the two-digit row numbers (01, 02, ...) and sorts by it.
    void renumberRows();
    // The checks of the link creation window; false after their error box.
    bool speedsAcceptable();
    GLink* editedLink() const;
    QLineEdit* addField(class QGridLayout* grid, int row, int column, const QString& label, const char* objectName,
                        const QString& text);

    LaneTableModel* mpLaneModel = nullptr;      // owned (child)
    LaneItemDelegate* mpLaneDelegate = nullptr; // owned (child)
    QMutex mAddLaneLock;
    Link* mpUndoCopy = nullptr; // owned until save hands it to the undo step

    QLineEdit* mpLinkId = nullptr;
    QLineEdit* mpLinkName = nullptr;
    QLineEdit* mpMaxSpeed = nullptr;
    QLineEdit* mpMinSpeed = nullptr;
    QLineEdit* mpLength = nullptr;
    QComboBox* mpLinkType = nullptr;
    QLineEdit* mpStartZ = nullptr;
    QLineEdit* mpEndZ = nullptr;
    QLineEdit* mpStartX = nullptr;
    QLineEdit* mpStartY = nullptr;
    QLineEdit* mpEndX = nullptr;
    QLineEdit* mpEndY = nullptr;
    QTableView* mpLaneTable = nullptr;
    QToolButton* mpAddLane = nullptr;
    QToolButton* mpRemoveLane = nullptr;
    QPushButton* mpUpdate = nullptr;
    QPushButton* mpClose = nullptr;
};
