/*
 * Builds the lane table from a link's lanes and turns the restriction lists into readable text.
 * Each row copies one lane: five plain columns hold text, and three restriction columns hold their
 * whole list in LaneDataRole. data() makes the display text from that list on each request, so the
 * two cannot drift apart. setData() replaces the list, except for lane changes, where it merges an
 * integer bit set into the existing one. loadLanes() only appends, so it expects an empty table.
 */
#include "LaneTableModel.h"

#include <QCoreApplication>

#include "GLink.h"
#include "Lane.h"
#include "Link.h"

namespace {

QString laneTableText(const char* text)
{
    return QCoreApplication::translate("LaneTableModel", text);
}

QString shortestNumber(double value)
{
    return QString::number(value, 'g', -1);
}

} // namespace

LaneTableModel::LaneTableModel(QObject* parent) : QStandardItemModel(0, ColumnCount, parent)
{
    setHorizontalHeaderLabels({laneTableText("车道编号"), laneTableText("车道ID"), laneTableText("车道宽度(m)"),
                               laneTableText("期望行驶方向"), laneTableText("行为类型"), laneTableText("禁止变道"),
                               laneTableText("禁止车型"), laneTableText("限速")});
    registerListTypes();
}

void LaneTableModel::registerListTypes()
{
    // The initializer runs on the first call only, so the model and the delegate can both call
    // this. The first name drops the underscore of _LaneLimitChange, so a look-up by that name
    // finds this list type.
    static const bool registered = [] {
        qRegisterMetaType<QList<_LaneLimitChange>>("QList<LaneLimitChange>");
        qRegisterMetaType<QList<VehicleType>>("QList<VehicleType>");
        qRegisterMetaType<QList<LaneLimitSpeed>>("QList<LaneLimitSpeed>");
        return true;
    }();
    Q_UNUSED(registered);
}

void LaneTableModel::loadLanes(GLink* link)
{
    if (!link || !link->mpLink)
        return;
    for (const Lane* lane : qAsConst(link->mpLink->mlLane)) {
        // The items must be added in Column order, since data() and the delegate go by column
        // number. appendRow then passes their ownership to the model.
        QList<QStandardItem*> row;
        row << new QStandardItem(QString::number(lane->serialNumber));
        row << new QStandardItem(QString::number(lane->laneID));
        row << new QStandardItem(QString::number(lane->width, 'g', 6));
        row << new QStandardItem(lane->expectTravelDirection);
        row << new QStandardItem(lane->actionType);
        auto* changes = new QStandardItem();
        changes->setData(QVariant::fromValue(lane->mlLimitChange), LaneDataRole);
        auto* vehicles = new QStandardItem();
        vehicles->setData(QVariant::fromValue(lane->mlLimitVehicleType), LaneDataRole);
        auto* speeds = new QStandardItem();
        speeds->setData(QVariant::fromValue(lane->mlLimitSpeed), LaneDataRole);
        row << changes << vehicles << speeds;
        appendRow(row);
    }
}

QString LaneTableModel::limitChangeText(const QList<_LaneLimitChange>& list)
{
    QString text;
    for (const _LaneLimitChange& change : list) {
        // Only whole-lane restrictions are shown; those at a place along the lane pass through.
        if (!change.fullLane)
            continue;
        // Direction 3 has both bits and must be tested first, or it would read as a left ban only.
        // Direction 0, stored when the editor clears both ticks, adds no text, so the cell can
        // fall back to "无".
        if ((change.direction & 1) && (change.direction & 2))
            text += laneTableText("禁止左右变道");
        else if (change.direction & 1)
            text += laneTableText("禁止左变道");
        else if (change.direction & 2)
            text += laneTableText("禁止右变道");
    }
    return text.isEmpty() ? laneTableText("无") : text;
}

QString LaneTableModel::limitVehicleText(const QList<VehicleType>& list)
{
    QString text;
    for (const VehicleType& type : list)
        text += type.vehicleTypeName + QStringLiteral("；");
    return text.isEmpty() ? laneTableText("无") : text;
}

QString LaneTableModel::limitSpeedText(const QList<LaneLimitSpeed>& list)
{
    QString text;
    for (const LaneLimitSpeed& limit : list) {
        const VehicleType type = VehicleType::findVeicleType(ghVehicleType, limit.vehicleTypeCode);
        // One arg() call fills in all three values, so a "%2" inside a type name is not taken for
        // a placeholder.
        text += QStringLiteral("[%1,%2,%3]；")
                    .arg(type.vehicleTypeName, shortestNumber(limit.maxSpeed), shortestNumber(limit.minSpeed));
    }
    return text.isEmpty() ? laneTableText("无") : text;
}

QVariant LaneTableModel::data(const QModelIndex& index, int role) const
{
    const int column = index.column();
    if (index.isValid() && column >= LimitChangeColumn && column <= LimitSpeedColumn &&
        (role == Qt::DisplayRole || role == Qt::EditRole)) {
        const QVariant lists = QStandardItemModel::data(index, LaneDataRole);
        // The delegate needs the list itself to tick its rows, not the text.
        if (role == Qt::EditRole)
            return lists;
        if (column == LimitChangeColumn)
            return limitChangeText(lists.value<QList<_LaneLimitChange>>());
        if (column == LimitVehicleColumn)
            return limitVehicleText(lists.value<QList<VehicleType>>());
        return limitSpeedText(lists.value<QList<LaneLimitSpeed>>());
    }
    return QStandardItemModel::data(index, role);
}

bool LaneTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole)
        return QStandardItemModel::setData(index, value, role);
    QStandardItem* item = itemFromIndex(index);
    if (!item)
        return false;
    switch (index.column()) {
    case LimitChangeColumn: {
        QList<_LaneLimitChange> changes = item->data(LaneDataRole).value<QList<_LaneLimitChange>>();
        const int direction = value.toInt();
        // Restrictions at a place along the lane stay untouched. If the list holds only such
        // entries and direction is 3, a whole-lane entry with 3 is appended and the cell reads
        // "禁止左右变道".
        auto fullLane =
            std::find_if(changes.begin(), changes.end(), [](const _LaneLimitChange& c) { return c.fullLane; });
        if (fullLane != changes.end()) {
            fullLane->direction = direction;
        } else {
            _LaneLimitChange added;
            added.fullLane = true;
            added.direction = direction;
            changes.append(added);
        }
        item->setData(QVariant::fromValue(changes), LaneDataRole);
        return true;
    }
    case LimitVehicleColumn:
        // The new list replaces the old one whole, so the caller must also pass the entries to
        // keep. A value that cannot be converted to this list type stores an empty list.
        item->setData(QVariant::fromValue(value.value<QList<VehicleType>>()), LaneDataRole);
        return true;
    case LimitSpeedColumn:
        item->setData(QVariant::fromValue(value.value<QList<LaneLimitSpeed>>()), LaneDataRole);
        return true;
    default:
        QStandardItemModel::setData(index, value, Qt::EditRole);
        return true;
    }
}
