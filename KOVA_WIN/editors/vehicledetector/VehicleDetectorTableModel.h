// The vehicle-type table of the vehicle detector editor: one row per vehicle type (code, name,
// whether the detector counts it). Owned by the editor. GUI thread.
#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT VehicleDetectorTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct Row
    {
        qint32 code = 0;
        QString name;
        bool checked = false;
    };

    explicit VehicleDetectorTableModel(QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Replaces every row (the model resets).
    void setRows(const QList<Row>& rows);
    const QList<Row>& rows() const { return mlRow; }

private:
    QList<Row> mlRow;
};
