// The table of the lanes of one link (or the lane connectors of one connector), each with an
// "apply" check mark: the lamp window copies a lamp to the checked lanes, the reduced-speed area window copies its area
// the same way. Owned by the window that shows it (QObject parent); GUI thread only.
#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include "KovaWinGlobal.h"

// One row: a lane of the link and whether the window applies its work to it.
struct LaneSignalLamp
{
    int laneNumber = 0;   // the lane record's serial number as stored, counting from 1
    bool checked = false; // "应用"
    QString label;        // shown in place of the number when set (a lane connector's "from-to")
};

class KOVA_WIN_EXPORT LaneSignalLampTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit LaneSignalLampTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Column 0's display role sets the lane number; column 1's display or check-state role
    // checks the row when the value is 2 (Qt::Checked). Anything else is refused.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Nothing is editable; while items are not selectable the rows are shown disabled.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Replaces the rows by a copy of the list.
    void load(QList<LaneSignalLamp>& rows);
    void updateData(QList<LaneSignalLamp> rows);
    void setAllChecked(bool checked);
    void setAllItemsSelectable(bool selectable);
    bool allItemsSelectable() const { return mItemsSelectable; }

    const QList<LaneSignalLamp>& rows() const { return mRows; }

private:
    QList<LaneSignalLamp> mRows;
    bool mItemsSelectable = false;
};
