// An arterial: a named sequence of signalised intersections whose plans are
// coordinated along the road (table SignalMainLine). Each entry names the controller,
// the plan, the coordinated phase and a distance for each direction, by id only.
// Plain copyable record; it owns its entries.
#pragma once
#include <QJsonArray>
#include <QList>
#include <QString>

#include "KovaDbGlobal.h"

// One intersection of an arterial (JSON keys as the field names).
struct KOVA_DB_EXPORT Mainline
{
    int SignalPlanId = 0;
    int TrafficLightId = 0;
    int SignalPhaseId = 0;   // coordinated phase, first direction
    int SignalPhaseId_2 = 0; // coordinated phase, opposite direction
    int distance = -1;       // first direction; -1 when the editor has none
    int distance_2 = -1;     // opposite direction; -1 when the editor has none
};

class KOVA_DB_EXPORT TrafficLightMainline
{
public:
    TrafficLightMainline();
    TrafficLightMainline(const TrafficLightMainline& other);
    TrafficLightMainline& operator=(const TrafficLightMainline& other);
    ~TrafficLightMainline();

    // Appends a copy; entries are neither checked nor merged.
    void addMainlines(const Mainline& entry);

    // Column Mainlines: one object per entry, in order, compact JSON text.
    QString mainlinesToJson() const;
    // Reads that form: ids as integers, distances as numbers truncated; elements that
    // are not objects are skipped; text that is not an array gives no entries.
    void mainlinesFromJson(const QString& json);

    int id = 0;                        // column SignalMainLineId
    QString name = QStringLiteral(""); // column name; empty, not null
    QList<Mainline*> mainlines;        // owned

private:
    void clearMainlines();
};
