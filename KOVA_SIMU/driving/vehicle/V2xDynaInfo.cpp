/*
 * Holds the cautions of one vehicle in two maps, one for roadside and one for cloud sources, and
 * owns them. New cautions enter through file(), which picks the map by source and removes the
 * earlier ones they replace. Cautions taken out of a map go through destroyCaution(), which
 * detaches them from the current-caution pointer and from their roadside unit before deleting
 * them. toJson() reports both maps as one list.
 */
#include "V2xDynaInfo.h"

#include <QCoreApplication>
#include <algorithm>

#include "Caution.h"
#include "GRsu.h"
#include "GVehicle.h"

V2xDynaInfo::~V2xDynaInfo()
{
    clear();
}

void V2xDynaInfo::clear()
{
    // The current caution points into the maps without owning, so it is reset before its target is
    // deleted.
    setCurrCaution(nullptr);
    destroyEverything(mhCloudCaution);
    destroyEverything(mhRoadsideCaution);
}

bool V2xDynaInfo::haveCaution() const
{
    return !mhRoadsideCaution.isEmpty() || !mhCloudCaution.isEmpty();
}

// Takes ownership of the caution: it ends up in a map or is deleted here, as happens without a
// vehicle. Replace::Everything empties only the map of the caution's own source; otherwise only
// entries with the same key go.
void V2xDynaInfo::file(GVehicle* vehicle, Caution* caution, Replace replace)
{
    if (!caution)
        return;
    V2xDynaInfo* info = vehicle ? vehicle->v2xDynaInfo() : nullptr;
    // The record comes first, whatever the source: a caution of neither source is then not kept.
    if (vehicle && !info) {
        info = new V2xDynaInfo;
        vehicle->setV2xDynaInfo(info);
    }
    CautionMap* map = info ? info->mapOfSource(caution->mSource) : nullptr;
    if (!map) {
        delete caution;
        return;
    }
    const qint64 key = keyOf(caution->mpEventObj);
    // A caution filed twice is not destroyed.
    const QList<Caution*> old = replace == Replace::Everything ? map->takeEverything() : map->takeAll(key);
    for (Caution* earlier : old)
        if (earlier != caution)
            info->destroyCaution(earlier);
    map->insert(key, caution);
}

V2xDynaInfo::CautionMap* V2xDynaInfo::mapOfSource(int source)
{
    if (source == 1)
        return &mhRoadsideCaution;
    if (source == 2)
        return &mhCloudCaution;
    return nullptr;
}

void V2xDynaInfo::destroyAll(CautionMap& map, qint64 key)
{
    for (Caution* caution : map.takeAll(key))
        destroyCaution(caution);
}

void V2xDynaInfo::destroyAbout(qint64 key)
{
    destroyAll(mhCloudCaution, key);
    destroyAll(mhRoadsideCaution, key);
}

void V2xDynaInfo::destroyEverything(CautionMap& map)
{
    for (Caution* caution : map.takeEverything())
        destroyCaution(caution);
}

void V2xDynaInfo::destroyCaution(Caution* caution)
{
    if (!caution)
        return;
    Caution* expected = caution;
    // Resets the current caution only if it is this one. A failed exchange overwrites its first
    // argument, hence the local copy.
    mpCurrCaution.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
    if (caution->mpRsu)
        caution->mpRsu->removeCaution(caution);
    delete caution;
}

QJsonObject V2xDynaInfo::toJson() const
{
    const QList<Caution*> roadside = mhRoadsideCaution.values();
    const QList<Caution*> cloud = mhCloudCaution.values();
    QString type;
    QList<Caution*> infos;
    // Two roadside cautions and one cloud caution give "mixInfo" with an infoCount of 3; with no
    // cautions the object stays empty.
    if (!roadside.isEmpty() && !cloud.isEmpty()) {
        type = QStringLiteral("mixInfo");
        infos = roadside + cloud;
    } else if (!cloud.isEmpty()) {
        type = QStringLiteral("gloudInfo");
        infos = cloud;
    } else if (!roadside.isEmpty()) {
        type = QStringLiteral("tracesideInfo");
        infos = roadside;
    } else {
        return QJsonObject();
    }
    const QJsonArray array = toJsonArray(infos);
    QJsonObject json;
    json.insert(QStringLiteral("infoType"), type);
    json.insert(QStringLiteral("infoCount"), array.size());
    json.insert(QStringLiteral("infos"), array);
    return json;
}

QJsonArray V2xDynaInfo::toJsonArray(QList<Caution*> cautions)
{
    // Highest grade first, on the by-value copy. Equal grades keep their order: roadside grades 0
    // and 2 with cloud grade 2 come out as roadside 2, cloud 2, roadside 0.
    std::stable_sort(cautions.begin(), cautions.end(),
                     [](const Caution* a, const Caution* b) { return a->mGrade > b->mGrade; });
    QJsonArray array;
    for (const Caution* caution : qAsConst(cautions)) {
        QJsonObject entry;
        if (caution->mSource == 1)
            entry.insert(QStringLiteral("source"), QCoreApplication::translate("V2xDynaInfo", "路侧"));
        else if (caution->mSource == 2)
            entry.insert(QStringLiteral("source"), QCoreApplication::translate("V2xDynaInfo", "云端"));
        // A grade outside 0 to 2 leaves the key out, but the entry is still listed with its
        // message.
        if (caution->mGrade == 0)
            entry.insert(QStringLiteral("grade"), QCoreApplication::translate("V2xDynaInfo", "提示"));
        else if (caution->mGrade == 1)
            entry.insert(QStringLiteral("grade"), QCoreApplication::translate("V2xDynaInfo", "预警"));
        else if (caution->mGrade == 2)
            entry.insert(QStringLiteral("grade"), QCoreApplication::translate("V2xDynaInfo", "警告"));
        entry.insert(QStringLiteral("message"), caution->mMessage);
        array.append(entry);
    }
    return array;
}
