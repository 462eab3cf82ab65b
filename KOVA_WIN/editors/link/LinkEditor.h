// The link creation editor: the "新建路段" window that the link drawing tool opens for a line
// the user dragged, and the two createGLink routines through which plug-ins and scripts (by
// way of the application's network interface) build links without a window. One instance,
// built by the main window and kept in gpLinkEditor for its life. GUI thread only.
//
// Units: points are scene pixels; the window shows coordinates, lengths and elevations in
// metres (pixels times the network scale); lane widths are metres and stored unchanged;
// speeds km/h. Ids are drawn from gDB's allocator when asked for; nothing else touches the
// database. Link records made here are entered in gNet's tables, which own them.
#pragma once
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QVector3D>

#include "KovaWinGlobal.h"

class GLink;
class Link;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

class KOVA_WIN_EXPORT LinkEditor : public QMainWindow
{
    Q_OBJECT

public:
    // The number rules of the link fields, shared by the creation and the edit window: lane
    // counts are whole numbers from 1, widths and speeds positive numbers, elevations any number
    // (six decimals). Letters cannot be typed into such a field. The validators belong to `owner`.
    static void limitNumberFields(QObject* owner, QLineEdit* laneCount, const QList<QLineEdit*>& positive,
                                  const QList<QLineEdit*>& elevations);
    // The fields the link windows show but do not let the user change (id, length, the ends'
    // coordinates), read-only and looking it, each saying in its tool tip where the value comes
    // from or how it is changed. Either of the first two may be null.
    static void showReadOnlyFields(QLineEdit* id, QLineEdit* length, const QList<QLineEdit*>& ends);

    using LanePoints = QMap<QString, QList<QVector3D>>;

    explicit LinkEditor(QWidget* parent = nullptr);

    // A link along the points (scene pixels, at least two) with one lane per width (metres),
    // lane 1 first. Nodes named after their ids, type "城市主干道", lane width the mean of the
    // widths to 2 decimals. With `buildJsonPoints` the point columns of the lanes and the link
    // are written; with `addToScene` the item enters the scene (addLinkToScene). Null, with an
    // error box for a node or vertex id failure, when it cannot be built.
    GLink* createGLink(QString name, QList<QVector3D> points, QList<double> laneWidths, bool addToScene,
                       bool buildJsonPoints);
    // A link whose lanes are given point by point: lane i takes the "left", "center" and
    // "right" lists of map i. Null for fewer than two points, no lane map or two coincident
    // points.
    GLink* createGLink(QString name, QList<QVector3D> points, QList<LanePoints> lanesWithPoints, bool addToScene);
    // Puts the item into the scene and the scene's link list unless it is there already.
    void addLinkToScene(GLink* link);
    // Fills the window for a line from start to end (scene pixels) and shows it; a link id
    // that cannot be drawn is reported and the window stays hidden.
    void openEditorWindow(QPointF& start, QPointF& end);

public slots:
    void onSelectLinkType(const QString& typeName);
    void closeLinkEditor();
    void saveLinkData();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // The link whose settings are the next link's defaults: the link copy-marked in the view
    // (the mark is then cleared), else the link with the largest id; null without links.
    GLink* createdRecently() const;
    // The link type names the window offers: the plug-in's, the network's or the built-in ten.
    static QList<QString> linkTypeNames();
    // Two ids of the table the scene accepts for the new link; false after the box for the failure.
    bool drawIdPair(const QString& table, long linkId, long& first, long& second, const QString& drawFailed,
                    const QString& notUnique);
    QLineEdit* addField(class QGridLayout* grid, int row, int column, const QString& label, const char* objectName,
                        const QString& text);

    QLineEdit* mpLinkId = nullptr;
    QLineEdit* mpLinkName = nullptr;
    QLineEdit* mpLaneCount = nullptr;
    QLineEdit* mpLaneWidth = nullptr;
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
    QPushButton* mpSave = nullptr;
    QPushButton* mpExit = nullptr;
    int mOpenCount = 0; // openings so far; the first one centres the window
};

// The main window's link creation editor (null before it is built).
extern KOVA_WIN_EXPORT LinkEditor* gpLinkEditor;
