// Rows of the composition details in the vehicle composition editor: vehicle type code, vehicle
// type name, share. The code follows the name: a name set in column 1 writes its type's code into
// column 0 (empty for a name no vehicle type has). GUI thread only.
#pragma once
#include <QStandardItemModel>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT VehicleConsDetailTableModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit VehicleConsDetailTableModel(QObject* parent = nullptr);

    // Appends the row of the vehicle type named `typeName` with its share (shown as text).
    void appendDetail(const QString& typeName, const QString& share);
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    static QString typeCodeText(const QString& typeName);
};
