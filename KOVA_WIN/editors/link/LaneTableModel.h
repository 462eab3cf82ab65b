// The lane table of the link modification window: one row per lane of the edited link, its
// plain attributes as item texts and its three restriction lists (lane-change restrictions,
// prohibited vehicle types, speed limits per vehicle type) as whole lists in a data role of
// their own. A working copy: nothing here touches the network. Owned by LinkModify; GUI thread.
//
// Units: lane widths in metres, speeds in km/h, as the lane records hold them.
#pragma once
#include <QList>
#include <QMetaType>
#include <QStandardItemModel>

#include "KovaValueRecords.h"
#include "KovaWinGlobal.h"
#include "Lane.h"
#include "VehicleType.h"

class GLink;

Q_DECLARE_METATYPE(_LaneLimitChange)
Q_DECLARE_METATYPE(LaneLimitSpeed)
Q_DECLARE_METATYPE(VehicleType)

class KOVA_WIN_EXPORT LaneTableModel : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Column {
        NumberColumn = 0,
        IdColumn = 1,
        WidthColumn = 2,
        DirectionColumn = 3,
        LaneTypeColumn = 4,
        LimitChangeColumn = 5,
        LimitVehicleColumn = 6,
        LimitSpeedColumn = 7,
        ColumnCount = 8
    };
    // The role that holds the restriction lists on the items of columns 5, 6 and 7.
    static constexpr int LaneDataRole = Qt::UserRole + 1;

    explicit LaneTableModel(QObject* parent = nullptr);

    // Registers the three list types under their names ("QList<LaneLimitChange>", ...); once
    // per process.
    static void registerListTypes();

    // Appends one row per lane of the link's record, in the record's lane order.
    void loadLanes(GLink* link);

    // Display of columns 5 to 7 is made from their lists; the edit role of those columns answers
    // the list itself.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Column 5 takes a direction bit set (1 left, 2 right) for the first full-lane restriction
    // (appended when there is none); columns 6 and 7 take whole lists.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The texts of a restriction list as the table shows them ("无" for nothing).
    static QString limitChangeText(const QList<_LaneLimitChange>& list);
    static QString limitVehicleText(const QList<VehicleType>& list);
    static QString limitSpeedText(const QList<LaneLimitSpeed>& list);
};
