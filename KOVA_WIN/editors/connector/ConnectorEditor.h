// The connector editor: the window in which the user creates a connector between two links or
// changes one (name, lane pairs, curve settings, desired speed), and the windowless builder
// buildGConnector through which the application's network interface makes connectors for
// plug-ins and scripts. Two instances: the main window's (gpConnectorEditor) and the connector
// drawing tool's. The window works on the live scene: the connector is built when the window
// opens in creation mode and every change of the lane pairs is applied at once; cancelling
// takes a new connector out again and restores the curve settings of an edited one.
//
// GUI thread only. Lane numbers are 1-based positions in a link's lane list. Connector
// records made here are entered in gNet's connector table, which owns them; ids come from
// gDB's allocator.
#pragma once
#include <QList>
#include <QMainWindow>

#include "KovaWinGlobal.h"

class Connector;
class GConnector;
class GLink;
class QCloseEvent;
class QDoubleSpinBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QModelIndex;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidget;

class KOVA_WIN_EXPORT ConnectorEditor : public QMainWindow
{
    Q_OBJECT

public:
    explicit ConnectorEditor(QWidget* parent = nullptr);
    ~ConnectorEditor() override;

    // A connector from `from` to `to` joining lane fromLanes[i] with lane toLanes[i], named
    // "<from id>-<to id>", desired and limit speed 0, each lane connector with an id of the
    // "LaneConnector" table; in the scene and both links' lists. Null (after a box naming the
    // fault, none for missing links or unequal or empty lists) when it cannot be built. The
    // last flag is not used. No undo step.
    GConnector* buildGConnector(GLink* from, GLink* to, QList<int> fromLanes, QList<int> toLanes, bool unused);

    // Creation mode: builds a connector from the first min(n, m) lane pairs (k, k) at once.
    void openEditorWindow(GLink* from, GLink* to);
    // Editing mode for an existing connector; a copy of its record is kept for undo.
    void openEditorWindow(GConnector* connector);

    // The connector the window works on (null when none).
    GConnector* currentConnector() const { return mpConnector; }

public slots:
    void save();
    void closeEditorWindow();
    void selectOne();
    void cancelSelected();
    void removeSelected();
    void doClickTable(const QModelIndex& index);

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct LanePair
    {
        int from = 0;
        int to = 0;
    };
    // Shared by both builds: checks the lane numbers (warning boxes), draws the connector id,
    // builds record and item and enters both. Null after a box when refused.
    GConnector* buildChecked(GLink* from, GLink* to, const QList<LanePair>& pairs, const QString& name,
                             bool idsForLaneConnectors);
    bool buildGConnector();
    bool reBuildGConnector(GConnector* connector);
    void initUi();
    void emptyUi();
    void createConnection();
    void flashConnector();
    // A curve slider moved: the current connector takes the coefficient and the point count.
    void setCoefficient(double Connector::*coefficient, int sliderValue);
    QList<LanePair> tablePairs() const;
    void appendRow(int from, int to);
    // The table again from the current connector's lane connectors.
    void restoreTable();
    // Drops the lane choices of routes through from->to that the connector no longer offers.
    void cleanRoutes(GConnector* connector);
    void showLaneNumbers(bool shown);
    // The undo entry takes the backup record over, with what the record's copies own.
    void handBackupTo(class ModifiedItem* entry);

    QLabel* mpTitle = nullptr;
    QLabel* mpFromLinkId = nullptr;
    QLabel* mpToLinkId = nullptr;
    QLabel* mpConnId = nullptr;
    QLineEdit* mpName = nullptr;
    QSpinBox* mpExtSize = nullptr;
    QSlider* mpExt1 = nullptr;
    QSlider* mpExt2 = nullptr;
    QDoubleSpinBox* mpDesiredSpeed = nullptr;
    QPushButton* mpDefault = nullptr;
    QLabel* mpRecommend = nullptr;
    QListWidget* mpFromLanes = nullptr;
    QListWidget* mpToLanes = nullptr;
    QPushButton* mpSelect = nullptr;
    QPushButton* mpRemove = nullptr;
    QPushButton* mpCancelAll = nullptr;
    QTableWidget* mpTable = nullptr;
    QPushButton* mpSave = nullptr;
    QPushButton* mpClose = nullptr;

    GLink* mpFromLink = nullptr;       // not owned
    GLink* mpToLink = nullptr;         // not owned
    GConnector* mpConnector = nullptr; // not owned (the scene holds it)
    Connector* mpBackup = nullptr;     // owned until an undo record takes it
    int mStoredExtSize = 100;
    double mStoredExt1 = 0.293;
    double mStoredExt2 = 0.293;
    double mStoredDesiredSpeed = 60.0; // km/h
    bool mbCancelOnClose = false;
    bool mbNewConnector = false;
    bool mbCellClicked = false;
};

// The main window's connector editor (null before it is built).
extern KOVA_WIN_EXPORT ConnectorEditor* gpConnectorEditor;
