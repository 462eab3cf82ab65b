// One colour or width table of the network display editor: two columns, the colour or width in
// column 0 and the key (a type name or a value) in column 1. Its fill methods set the headers and
// append rows from a map; the callers empty the model first. A colour cell shows the colour's
// name on a background of that colour, and a table is read back from the background; a number
// cell shows the value with six significant digits; a name cell is disabled. Owned by the editor
// (no parent). GUI thread. Speeds km/h, queue lengths m, widths lane widths in metres.
#pragma once
#include <QMap>
#include <QStandardItemModel>
#include <QString>

#include "KovaWinGlobal.h"

class KOVA_WIN_EXPORT NetDisplayEditorTableModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit NetDisplayEditorTableModel(QObject* parent = nullptr) : QStandardItemModel(parent) {}
    ~NetDisplayEditorTableModel() override;

    // One row per link type of the network, in list order.
    void fillTypeColor(QMap<QString, QString> colours);
    void fillTypeWidth(QMap<QString, double> widths);
    // One row per key, ascending.
    void fillLimitSpeedColor(QMap<double, QString> colours);
    void fillAvgSpeedColor(QMap<double, QString> colours);
    void fillQueueLengthColor(QMap<double, QString> colours);
    void fillSpeedColor(QMap<double, QString> colours);
    void fillLimitSpeedWidth(QMap<double, double> widths);
    // One row per vehicle type, by type code ascending.
    void fillVehicleTypeColor(QMap<QString, QString> colours);

    static QStandardItem* colourCell(const QString& name);
    static QStandardItem* numberCell(double value);
    static QStandardItem* nameCell(const QString& name);
    // The colour of a colour cell, read from its background (invalid when it has none).
    QColor colourAt(int row) const;

private:
    void fillValueColours(const QString& keyHeader, const QMap<double, QString>& colours);
};
