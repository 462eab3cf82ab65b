// The lane tables of the models' editors: one row per lane of a link, its number (from 1) in the
// first column and a tick in the second (the lane is occupied, or gets the same restriction). One
// row may be locked (its tick cannot be changed). Owned by its editor; GUI thread only.
#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include "KovaModelGlobal.h"

struct LaneTickRow
{
    int laneNumber = 0;
    bool ticked = false;
};

class KOVA_MODEL_EXPORT LaneTickTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // displayEdits: the display role writes too (a number in column 0, a tick in column 1);
    // otherwise it is accepted in column 1 and changes nothing.
    LaneTickTableModel(const QString& numberHeader, const QString& tickHeader, bool displayEdits,
                       QObject* parent = nullptr);
    ~LaneTickTableModel() override;

    // Replaces every row and resets the model; lockedRow -1 locks none.
    void setTickRows(const QList<LaneTickRow>& rows, int lockedRow = -1);
    const QList<LaneTickRow>& tickRows() const { return mRows; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString mNumberHeader;
    QString mTickHeader;
    bool mDisplayEdits;
    QList<LaneTickRow> mRows;
    int mLockedRow = -1;
};
