/*
 * Searches a table of vehicle compositions given by the caller and lists its codes and names in a
 * stable order for display or choice. The look-ups return copies, so a result outlives changes to
 * the table; a miss yields a composition with code 0 and no details.
 */
#include "VehicleComposition.h"

#include <algorithm>

#include "SpecialWords.h"

bool VehicleComposition::exits(long consCode, long typeCode) const
{
    for (const VehicleConsDetail& detail : mlDetail) {
        if (detail.vehicleConsCode == consCode && detail.vehicleTypeCode == typeCode)
            return true;
    }
    return false;
}

VehicleComposition VehicleComposition::findVcByCode(const QHash<long, VehicleComposition>& table, long code)
{
    const auto it = table.constFind(code);
    return it == table.constEnd() ? VehicleComposition() : it.value();
}

VehicleComposition VehicleComposition::findVcByName(const QHash<long, VehicleComposition>& table, const QString& name)
{
    // QHash has no defined order, so when two compositions share a name, either may be returned.
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        if (it.value().name == name)
            return it.value();
    }
    return VehicleComposition();
}

QList<long> VehicleComposition::vcCodeList(const QHash<long, VehicleComposition>& table)
{
    QList<long> codes;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        codes.append(it.value().vehicleConsCode);
    // The hash delivers the codes in arbitrary order; sorting makes the result repeatable.
    std::sort(codes.begin(), codes.end());
    return codes;
}

QStringList VehicleComposition::vcNameList(const QHash<long, VehicleComposition>& table)
{
    const QString defaultWord = gSpecialWords.getWord(QStringLiteral("默认"));
    // Pointers into the table spare copying each composition while sorting; they hold only as long
    // as the table is not changed.
    QList<const VehicleComposition*> compositions;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it)
        compositions.append(&it.value());
    const auto isDefault = [&defaultWord](const VehicleComposition* c) {
        return c->isDefault || c->name == defaultWord;
    };
    std::sort(compositions.begin(), compositions.end(),
              [&isDefault](const VehicleComposition* a, const VehicleComposition* b) {
                  const bool aDefault = isDefault(a);
                  const bool bDefault = isDefault(b);
                  // Mixed pairs are settled here: codes 3 and 1 with a default 5 come out as 5, 1,
                  // 3.
                  if (aDefault != bDefault)
                      return aDefault;
                  // std::sort needs a strict ordering, so two defaults must give false both ways
                  // round.
                  if (aDefault)
                      return false; // default compositions keep no particular order
                  return a->vehicleConsCode < b->vehicleConsCode;
              });
    QStringList names;
    for (const VehicleComposition* composition : qAsConst(compositions))
        names.append(composition->name);
    return names;
}
