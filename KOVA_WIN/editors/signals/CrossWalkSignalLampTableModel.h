// The two walking directions of a crosswalk, each with an "应用" (apply) check mark: the lamp
// editor places a pedestrian light for each checked direction. Owned by the window that shows it
// (QObject parent); GUI thread only.
#pragma once
#include <QAbstractTableModel>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT CrossWalkSignalLampTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CrossWalkSignalLampTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Only the check-state role of rows 0 ("正向") and 1 ("反向"): checked when the value is 2.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Column 1 can be checked by the user once setApplyCheckable(true) was called.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setApplyCheckable(bool checkable) { mbApplyCheckable = checkable; }
    bool positiveApplied() const { return mbPositive; }
    bool negativeApplied() const { return mbNegative; }

signals:
    void rowCheckStateChanged(int row);

private:
    bool mbPositive = false;
    bool mbNegative = false;
    bool mbApplyCheckable = false;
};
