/*
 * Copies, clears and converts the entries of an arterial. Copying and adding both allocate new
 * entries, so a record can delete its own in clearMainlines() without touching those of another.
 * Reading JSON replaces the present entries instead of adding to them.
 */
#include "TrafficLightMainline.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

TrafficLightMainline::TrafficLightMainline() = default;

TrafficLightMainline::TrafficLightMainline(const TrafficLightMainline& other) : id(other.id), name(other.name)
{
    for (const Mainline* m : other.mainlines)
        mainlines.append(new Mainline(*m));
}

TrafficLightMainline& TrafficLightMainline::operator=(const TrafficLightMainline& other)
{
    // Without this test a self-assignment would delete the entries in clearMainlines() and then
    // have none left to copy.
    if (&other == this)
        return *this;
    id = other.id;
    name = other.name;
    clearMainlines();
    for (const Mainline* m : other.mainlines)
        mainlines.append(new Mainline(*m));
    return *this;
}

TrafficLightMainline::~TrafficLightMainline()
{
    clearMainlines();
}

void TrafficLightMainline::clearMainlines()
{
    // qDeleteAll leaves the freed pointers in the list, so clear() must follow, or the next
    // release would delete them again.
    qDeleteAll(mainlines);
    mainlines.clear();
}

void TrafficLightMainline::addMainlines(const Mainline& entry)
{
    mainlines.append(new Mainline(entry));
}

QString TrafficLightMainline::mainlinesToJson() const
{
    QJsonArray array;
    for (const Mainline* m : mainlines) {
        QJsonObject o;
        o.insert(QStringLiteral("SignalPlanId"), m->SignalPlanId);
        o.insert(QStringLiteral("TrafficLightId"), m->TrafficLightId);
        o.insert(QStringLiteral("SignalPhaseId"), m->SignalPhaseId);
        o.insert(QStringLiteral("SignalPhaseId_2"), m->SignalPhaseId_2);
        o.insert(QStringLiteral("distance"), m->distance);
        o.insert(QStringLiteral("distance_2"), m->distance_2);
        array.append(o);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

void TrafficLightMainline::mainlinesFromJson(const QString& json)
{
    clearMainlines();
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    // Text that fails to parse gives a null document, which is no array either; the old entries
    // are already gone by then.
    if (!doc.isArray())
        return;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        Mainline m;
        m.SignalPlanId = o.value(QStringLiteral("SignalPlanId")).toInt();
        m.TrafficLightId = o.value(QStringLiteral("TrafficLightId")).toInt();
        m.SignalPhaseId = o.value(QStringLiteral("SignalPhaseId")).toInt();
        m.SignalPhaseId_2 = o.value(QStringLiteral("SignalPhaseId_2")).toInt();
        m.distance = static_cast<int>(o.value(QStringLiteral("distance")).toDouble());
        m.distance_2 = static_cast<int>(o.value(QStringLiteral("distance_2")).toDouble());
        mainlines.append(new Mainline(m));
    }
}
