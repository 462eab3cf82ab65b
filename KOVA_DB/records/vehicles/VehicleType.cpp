/*
 * Copies, classifies and looks up vehicle types in a table that the caller passes in. The two
 * finders and the name list hold mlock shared while they read, and hand back copies, so their
 * results stay usable after the lock is gone. The search for the largest code leaves locking to
 * its caller.
 */
#include "VehicleType.h"

#include <algorithm>
#include <mutex>

#include "SpecialWords.h"

// An argument that is itself a VehicleType goes to the defaulted copy assignment; this overload
// serves plain base records.
VehicleType& VehicleType::operator=(const _VehicleType& value)
{
    vehicleTypeCode = value.vehicleTypeCode;
    vehicleTypeName = value.vehicleTypeName;
    Length = value.Length;
    lengthSD = value.lengthSD;
    width = value.width;
    widthSD = value.widthSD;
    avgSpeed = value.avgSpeed;
    speedSD = value.speedSD;
    maxSpeed = value.maxSpeed;
    avgAcce = value.avgAcce;
    acceSD = value.acceSD;
    maxAcce = value.maxAcce;
    avgDece = value.avgDece;
    deceSD = value.deceSD;
    maxDece = value.maxDece;
    return *this;
}

int VehicleType::type() const
{
    // The name decides, not the code, so a type whose name matches none of the three words counts
    // as 1.
    if (vehicleTypeName == gSpecialWords.getWord(QStringLiteral("行人")))
        return 3;
    if (vehicleTypeName == gSpecialWords.getWord(QStringLiteral("自行车")) ||
        vehicleTypeName == gSpecialWords.getWord(QStringLiteral("电动车")))
        return 2;
    return 1;
}

VehicleType VehicleType::findVeicleType(const QHash<long, VehicleType>& table, long code)
{
    std::shared_lock<std::shared_mutex> guard(mlock);
    // constFind: a const look-up never detaches the shared table, so concurrent readers
    // do not disturb each other.
    const auto it = table.constFind(code);
    return it == table.constEnd() ? VehicleType() : it.value();
}

VehicleType VehicleType::findVeicleType(const QHash<long, VehicleType>& table, const QString& name)
{
    std::shared_lock<std::shared_mutex> guard(mlock);
    // The table is keyed by code, so a name needs a full scan. If two types share a name, hash
    // order decides which one is returned.
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        if (it.value().vehicleTypeName == name)
            return it.value();
    }
    return VehicleType();
}

QStringList VehicleType::nameList(const QHash<long, VehicleType>& table)
{
    std::shared_lock<std::shared_mutex> guard(mlock);
    // Sorting pointers avoids copying whole records. They point into the table and hold only while
    // the guard keeps writers out.
    QList<const VehicleType*> types;
    types.reserve(table.size());
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        types.append(&it.value());
    std::sort(types.begin(), types.end(),
              [](const VehicleType* a, const VehicleType* b) { return a->vehicleTypeCode < b->vehicleTypeCode; });
    QStringList names;
    names.reserve(types.size());
    for (const VehicleType* type : qAsConst(types))
        names.append(type->vehicleTypeName);
    return names;
}

long VehicleType::maxVehicleTypeCode(const QHash<long, VehicleType>& table)
{
    if (table.isEmpty())
        return 0;
    // Starting from a real entry rather than 0 keeps negative codes right: -5 and -2 give -2.
    long maxCode = table.constBegin().value().vehicleTypeCode;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        maxCode = std::max(maxCode, it.value().vehicleTypeCode);
    return maxCode;
}
