// Simulation part of the emissions model. In every step it adds, for each running vehicle of a
// selected type on a road of a selected evaluation area, the grams of the five gases from the rate
// table (by emission class, speed and acceleration bucket) to the sums of each such area and to
// its heat grid; after every batch it records the sums as one time point and sends the live charts
// their points; at the end of a run it writes the result files.
// Threads: beforeStart, afterStop and writeSimuResult on the GUI thread while no simulation thread
// runs; afterStep in the driving threads (the sums under the emissions state's stepLock); afterOneStep in the
// simulation manager thread while the driving threads wait. What a run reads per vehicle is taken
// once at its start (the windows that change it are closed during runs).
#pragma once
#include <QFile>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <memory>
#include <vector>

#include "IModelSimu.h"
#include "KovaModelGlobal.h"

class EmissionsState;
class GEvaluateArea;

// Series of one collection for the live charts: gas -> area id -> point (simulated s, grams).
using EmissionChartPoints = QHash<QString, QHash<long, QPointF>>;
// gas -> the values of one collection, one per area, for the charts' axis ranges.
using EmissionChartValues = QHash<QString, QList<qreal>>;

// One collection: grams per (area, vehicle type, gas) in the run's layout (see
// EmissionsModelSimu::valueIndex), at a simulated time.
struct EmissionsStepRecord
{
    double time = 0; // simulated seconds
    QVector<double> values;
};

class KOVA_MODEL_EXPORT EmissionsModelSimu : public QObject, public IModelSimu
{
    Q_OBJECT
public:
    EmissionsModelSimu();
    ~EmissionsModelSimu() override;

    // Resets the areas' heat maps, then, with the calculation on and areas and types chosen, loads
    // the rate table once (a failure is told in a box and the run goes on without emissions) and
    // zeroes the sums. With the calculation on, a box says what the run lacks: an evaluation area
    // or vehicle type taking part (nothing computed or written then). Never stops the run.
    void beforeStart(bool& keepOn) override;
    // What the calculation lacks to compute anything: one line per missing part, empty when none.
    static QStringList whatTheRunLacks();
    void afterStep(IVehicle* vehicle) override;
    // Periodic heat-map refresh (mode 0, every "refreshRate" ms; none for a rate of 0 or less),
    // then one collection.
    void afterOneStep() override;
    // Final heat-map refresh, afterSimulateStop (after every run, so the windows come back), and the
    // sums and records cleared.
    void afterStop() override;
    // The trajectory-calculation file always; with the calculation active the real-time files.
    void writeSimuResult(QString dataDir) override;

    // One time point of the sums (simulated seconds).
    void collectEmissions(double timeSeconds);

    // The run's layout, fixed by beforeStart: selected areas (hash order) and types (ascending).
    const QList<int>& areaIds() const { return mAreaIds; }
    const QList<long>& typeCodes() const { return mTypeCodes; }
    int valueIndex(int areaSlot, int typeSlot, int gasSlot) const
    {
        return (areaSlot * mTypeCodes.size() + typeSlot) * 5 + gasSlot;
    }
    const QList<EmissionsStepRecord>& incrementHistory() const { return mIncrementHistory; }
    const QList<EmissionsStepRecord>& cumulativeHistory() const { return mCumulativeHistory; }
    // Whether this run computes emissions (decided by beforeStart).
    bool calculationActive() const { return mActive; }
    int lastSimuTimeMs() const { return mLastSimuTimeMs.load(); }

    // Speed and acceleration bucket of the rate table for a speed in m/s and an acceleration in m/s².
    static int rateSlot(double metresPerSecond, double metresPerSecondSquared);
    // The current run's real-time result folder (not created here).
    static QString realTimeResultFolder();
    // An area's result file, prefix + area name + ".csv", opened anew (through QSaveFile: the
    // writer commits it once every row is in) with its heading line; null when it cannot be
    // opened. Rows are UTF-8 CSV, the vehicle type's name a field as KovaCsv::field writes it.
    static std::unique_ptr<QSaveFile> openAreaCsv(const QString& prefix, const QString& areaName);

signals:
    void sendLineChartData(const EmissionChartPoints& perEPS, const EmissionChartPoints& cumEPS,
                           const EmissionChartValues& maxPerYList, const EmissionChartValues& maxCumYList);
    void beforeSimulateStart();
    void afterSimulateStop();

private:
    struct AreaSlot
    {
        GEvaluateArea* area = nullptr;
        int originX = 0; // rounded first corner (scene pixels)
        int originY = 0;
        // The area's roads by id for this run (a vehicle step asks them once per area); an id
        // beyond the tables is asked of the area itself.
        std::vector<bool> links;
        std::vector<bool> connectors;
        bool containsRoad(bool isLink, int id) const;
    };
    bool prepareRun();
    void clearRun();
    void sayWhatTheRunLacks();
    void writeTrajectoryCalcInfo(const QString& path) const;
    void writeRealTimeResults() const;
    void writeBasicInfo(const QString& folder) const;
    void writeAreaCsvFiles(const QString& prefix, const QList<EmissionsStepRecord>& history) const;
    void writeHeatMapFiles(const QString& folder) const;

    // The emissions state of the run (the model's, taken by beforeStart).
    EmissionsState* mpRunState = nullptr;
    bool mActive = false;
    bool mHeatOn = false;
    double mStepSeconds = 0;
    double mMetresPerPixel = 1;
    QList<int> mAreaIds;
    QList<long> mTypeCodes;
    std::vector<AreaSlot> mAreas;
    QHash<long, int> mTypeSlot;
    // Per type slot: its class's rates by rateSlot * 5 + gas (g/s), or null for a class that emits nothing.
    std::vector<const double*> mRatesByType;
    QHash<QString, std::vector<double>> mRateCache; // class -> dense rates, rebuilt at each start
    std::vector<double> mCumulative;                // under the emissions state's stepLock during a run
    std::vector<double> mPrevious;
    QList<EmissionsStepRecord> mIncrementHistory;
    QList<EmissionsStepRecord> mCumulativeHistory;
    std::atomic<int> mLastSimuTimeMs{0};
};
