/*
 * Fills the vehicle-type table from a hash of entries, rebuilding rows and headers from scratch at
 * each call.
 */
#include "EmissionsVehiTypeTableModel.h"

#include <algorithm>

#include "KOVA_MODEL_Words.h"

EmissionsVehiTypeTableModel::EmissionsVehiTypeTableModel(QObject* parent) : QStandardItemModel(parent)
{
    setHeaders();
}

void EmissionsVehiTypeTableModel::setHeaders()
{
    setHorizontalHeaderLabels({gModelWords.mEmissions164, gModelWords.mEmissions165, gModelWords.mEmissions166});
}

void EmissionsVehiTypeTableModel::setEmissionVehicles(const QHash<long, EmissionVehicleEntry>& entries)
{
    clear();
    // QStandardItemModel::clear drops the header labels together with the rows, so they are set
    // again here.
    setHeaders();
    // A QHash has no defined order; sorting the keys gives the ascending rows.
    QList<long> codes = entries.keys();
    std::sort(codes.begin(), codes.end());
    for (long code : codes) {
        const EmissionVehicleEntry& entry = entries[code];
        appendRow({new QStandardItem(QString::number(code)), new QStandardItem(entry.vehicleType.vehicleTypeName),
                   new QStandardItem(entry.emissionClass)});
    }
}
