/*
 * Ties a signal lamp to a lane or lane connector, holds its phases, colour and timing, records its
 * state and draws it. During a run setRunningLampColor() gives the colour and its start time,
 * after which elapsed and remaining time follow one clock shared by the lamps. Changes of colour,
 * timing or phase go through voidStep(), which drops the kept step validity and raises counters
 * that callers can compare. The place is held as a distance to the end of the lane: locate()
 * derives it from a point, and adjust() finds the point again when the lane has changed. The
 * colour is guarded by a shared lock, while shade and timing are atomics.
 */
#include "GSignalLamp.h"

#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>
#include <QRadialGradient>
#include <QTransform>
#include <algorithm>
#include <mutex>

#include "DetectorPlacement.h"
#include "GConnector.h"
#include "GLane.h"
#include "GLaneConnector.h"
#include "GLink.h"
#include "GeometryTools.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "ILaneObject.h"
#include "ItemPainting.h"
#include "KovaDbGlobals.h"
#include "KovaNetGlobals.h"
#include "LampColor.h"
#include "Lane.h"
#include "NetDisplayConfig.h"
#include "NetUnits.h"
#include "NetworkSettings.h"
#include "ScriptValueBounds.h"
#include "SignalController.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPlan.h"
#include "SpecialWords.h"

namespace {
// The simulated time of the lamp step that colours following it are measured against.
std::atomic<qint64> gLampClockMs{0};

// Null for a null object as well as for one that is not a lane, so callers can try this and
// laneConnectorOf() in turn.
GLane* laneOf(ILaneObject* object)
{
    return object ? GLane::iToGLane(object->castToLane()) : nullptr;
}

GLaneConnector* laneConnectorOf(ILaneObject* object)
{
    return object ? GLaneConnector::iToGLaneConnector(object->castToLaneConnector()) : nullptr;
}

// Every kept validity made void, by any lamp (GSignalLamp::stepVoids).
std::atomic<quint64> gStepVoids{0};
// The voids made by this thread alone; comparing its growth with that of gStepVoids shows whether
// another thread voided something.
thread_local quint64 tStepVoids = 0;
// Every write of a lamp's lane object counts here, a new lamp's included (relaxed: the run's
// manager compares it between batches; the count only has to differ after a write it would
// otherwise not see).
std::atomic<std::uint64_t> gLampLaneObjectChanges{0};
} // namespace

void GSignalLamp::setLaneObject(ILaneObject* laneObject)
{
    mpLaneObject = laneObject;
    // Setting the same object again counts as well, since no comparison is made.
    gLampLaneObjectChanges.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t GSignalLamp::laneObjectChanges()
{
    return gLampLaneObjectChanges.load(std::memory_order_relaxed);
}

// The parent argument is not used: the lamp becomes a child of the lane's link or the lane
// connector's connector.
GSignalLamp::GSignalLamp(ILaneObject* laneObject, SignalLamp* record, QGraphicsObject*)
    : mpSignalLamp(record), mpLaneObject(laneObject)
{
    // Counted ahead of the early return, so that a lamp without record or lane object is not
    // missed.
    gLampLaneObjectChanges.fetch_add(1, std::memory_order_relaxed);
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    if (!record || !laneObject)
        return;
    QGraphicsItem* parent = nullptr;
    if (GLane* lane = laneOf(laneObject))
        parent = lane->gLink();
    else if (GLaneConnector* glc = laneConnectorOf(laneObject))
        parent = glc->gConnector();
    if (parent)
        setParentItem(parent);
    const QPointF position(record->x, record->y);
    setPos(position);
    const double parentZ = parent ? parent->zValue() : 0;
    // The record takes the road's height, while the item lies 0.01 above it and is painted over
    // the road.
    record->z = parentZ;
    setZValue(parentZ + 0.01);
    // Start and target are the same point: it snaps to the centre line if its foot lies on a
    // segment, otherwise the lamp stays where the record put it.
    locate(position, position);
}

GSignalLamp::~GSignalLamp()
{
    // A lamp made later at this address starts without a kept validity.
    gStepVoids.fetch_add(1, std::memory_order_acq_rel);
    // Raised without asking whether a validity was kept, unlike voidStep(), and together with the
    // global count so that both grow by the same amount.
    ++tStepVoids;
    // The nodes belong to the pool; giving them back keeps the pool from growing with every
    // lamp that is destroyed before the result writer ran.
    releaseStatus();
    delete mpSignalLamp;
}

GSignalLamp* GSignalLamp::iToGSignalLamp(ISignalLamp* lamp)
{
    // Gives null for a null pointer and for another implementation of the interface.
    return dynamic_cast<GSignalLamp*>(lamp);
}

// --- Interface ---

long GSignalLamp::id()
{
    return mpSignalLamp ? mpSignalLamp->signalLampID : 0;
}

QString GSignalLamp::name()
{
    return mpSignalLamp ? mpSignalLamp->name : QString();
}

void GSignalLamp::setName(QString name)
{
    if (mpSignalLamp)
        mpSignalLamp->name = name;
}

int GSignalLamp::groupId() const
{
    return mpSignalLamp ? mpSignalLamp->TrafficLightId : 0;
}

void GSignalLamp::setGroupId(int id)
{
    if (mpSignalLamp)
        mpSignalLamp->TrafficLightId = id;
}

ISignalPhase* GSignalLamp::signalPhase()
{
    return mpSignalLamp ? mpSignalLamp->signalPhase : nullptr;
}

ISignalPlan* GSignalLamp::signalPlan()
{
    SignalPhase* phase = mpSignalLamp ? mpSignalLamp->signalPhase : nullptr;
    return phase ? phase->plan() : nullptr;
}

// Adds a phase to those the lamp holds. The first one becomes the current phase; later ones join
// the list and leave the current phase as it is.
void GSignalLamp::setSignalPhase(ISignalPhase* iPhase)
{
    // Voided before the checks, so even a call that ends up changing nothing makes the kept step
    // void.
    voidStep();
    auto* phase = dynamic_cast<SignalPhase*>(iPhase);
    if (!phase || !mpSignalLamp || mpSignalLamp->phases.contains(phase))
        return;
    const QString ownId = QString::number(id());
    // Split into whole ids, because a plain text search would find lamp 1 inside "12,13".
    const QStringList lampIds = phase->lsignalLampsId.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (lampIds.contains(ownId))
        return;
    if (mpSignalLamp->phases.isEmpty()) {
        mpSignalLamp->signalPhase = phase;
    } else {
        // Say the lamp holds a phase of plan A of controller 3. Another phase of A is refused, one
        // of plan B of controller 3 is accepted, and one from controller 4 is refused.
        SignalPlan* plan = phase->plan();
        for (SignalPhase* held : mpSignalLamp->phases) {
            SignalPlan* heldPlan = held ? held->plan() : nullptr;
            // One phase per plan, and every plan of one controller.
            if (!plan || !heldPlan || heldPlan == plan || heldPlan->trafficLightId != plan->trafficLightId)
                return;
        }
    }
    // The link is written on both sides, in the lamp's list and in the phase's text of lamp ids;
    // both must change together.
    mpSignalLamp->phases.append(phase);
    // The comma goes in front of the new id when the text already has one: an empty text becomes
    // "12", then "12,15".
    if (!phase->lsignalLampsId.isEmpty())
        phase->lsignalLampsId += QLatin1Char(',');
    phase->lsignalLampsId += ownId;
}

// An empty result means no objection. That includes a lamp without a plan, for which
// setPhaseNumber() returns before it asks.
QString GSignalLamp::phaseNumberRefusal(int number) const
{
    SignalPhase* current = mpSignalLamp ? mpSignalLamp->signalPhase : nullptr;
    SignalPlan* plan = current ? current->plan() : nullptr;
    if (!plan)
        return QString();
    const int phases = plan->getPhases().size();
    if (number >= 1 && number <= phases)
        return QString();
    return phases > 0 ? QStringLiteral("out of range: give 1 to %1").arg(phases)
                      : QStringLiteral("out of range: the lamp's plan has no phase");
}

void GSignalLamp::setPhaseNumber(int number)
{
    voidStep();
    SignalPhase* current = mpSignalLamp ? mpSignalLamp->signalPhase : nullptr;
    SignalPlan* plan = current ? current->plan() : nullptr;
    if (!plan)
        return;
    const QString refused = phaseNumberRefusal(number);
    // A refused number leaves the current phase alone and is reported as a warning.
    if (!refused.isEmpty()) {
        qWarning("%s", qPrintable(ScriptValueBounds::refusalLine(QStringLiteral("ISignalLamp.setPhaseNumber"), 0,
                                                                 refused, number)));
        return;
    }
    // Numbers start at 1 and the list at 0, so number 1 picks at(0). The lamp's own list of phases
    // is not touched.
    mpSignalLamp->signalPhase = plan->getPhases().at(number - 1);
}

// --- Colour ---

namespace {
// A colour text as the vocabulary reads it, with the colour's shade.
struct TextColour
{
    QColor colour;
    GSignalLamp::Shade shade = GSignalLamp::Shade::Gray;
};

// Accepts the vocabulary word, the English word in exactly this spelling, or its first letter in
// either case, so "g" and "G" are both green. Text that matches none of them, including empty
// text, is gray.
QColor readColourText(const QString& text)
{
    const QString upper = text.toUpper();
    if (text == gSpecialWords.getWord(QStringLiteral("绿")) || text == QLatin1String("Green") ||
        upper == QLatin1String("G"))
        return Qt::green;
    if (text == gSpecialWords.getWord(QStringLiteral("黄")) || text == QLatin1String("Yellow") ||
        upper == QLatin1String("Y"))
        return Qt::yellow;
    if (text == gSpecialWords.getWord(QStringLiteral("红")) || text == QLatin1String("Red") ||
        upper == QLatin1String("R"))
        return Qt::red;
    return Qt::gray;
}

// The last few texts this thread read as colours: the lamp step reads the same two or three texts
// for every lamp in every batch, and a read compares the text with three vocabulary words made
// for it. Keyed exactly: by the text and by the vocabulary's two flags, on which alone the words
// depend (its table is filled once). A text sharing the kept text's storage is that text; any
// other is compared in full.
struct KeptColourText
{
    // Marks a filled slot; without it an empty text could match a fresh slot and return a colour
    // that was never read.
    bool used = false;
    bool langIsNotZh = false;
    bool dbIsEnglish = false;
    QString text;
    TextColour found;
};
constexpr int kKeptColourTexts = 4;
// One set for each thread, so lookups need no lock.
thread_local KeptColourText tKeptColourTexts[kKeptColourTexts];
thread_local int tNextKeptColourText = 0;

// The reference points into this thread's slots and can be overwritten by later lookups, so
// callers must take what they need from it at once.
const TextColour& colourOfText(const QString& text)
{
    const bool langIsNotZh = gSpecialWords.langIsNotZh;
    const bool dbIsEnglish = gSpecialWords.dbIsEnglish;
    for (const KeptColourText& kept : tKeptColourTexts)
        if (kept.used && kept.langIsNotZh == langIsNotZh && kept.dbIsEnglish == dbIsEnglish &&
            kept.text.size() == text.size() && (kept.text.constData() == text.constData() || kept.text == text))
            return kept.found;
    KeptColourText& kept = tKeptColourTexts[tNextKeptColourText];
    // Slots are reused in turn: the fifth new text replaces the first.
    tNextKeptColourText = (tNextKeptColourText + 1) % kKeptColourTexts;
    kept.used = true;
    kept.langIsNotZh = langIsNotZh;
    kept.dbIsEnglish = dbIsEnglish;
    // The copy shares the text's storage. That lets the pointer comparison hit, and it keeps the
    // storage alive, so its address cannot come to hold a different text meanwhile.
    kept.text = text;
    kept.found.colour = readColourText(text);
    kept.found.shade = GSignalLamp::shadeOf(kept.found.colour);
    return kept.found;
}
} // namespace

QColor GSignalLamp::colorByStr(const QString& text)
{
    return colourOfText(text).colour;
}

// Matches four exact colours; a darker green, for example, is Other.
GSignalLamp::Shade GSignalLamp::shadeOf(const QColor& color)
{
    if (color == QColor(Qt::green))
        return Shade::Green;
    if (color == QColor(Qt::yellow))
        return Shade::Yellow;
    if (color == QColor(Qt::red))
        return Shade::Red;
    if (color == QColor(Qt::gray))
        return Shade::Gray;
    return Shade::Other;
}

QColor GSignalLamp::lampColor() const
{
    // A QColor is more than one machine word, so a read without the lock could mix an old and a
    // new colour.
    std::shared_lock<std::shared_mutex> lock(mColorLock);
    return mColor;
}

QString GSignalLamp::colorName(const QColor& color)
{
    if (color == QColor(Qt::red))
        return QStringLiteral("R");
    if (color == QColor(Qt::green))
        return QStringLiteral("G");
    if (color == QColor(Qt::yellow))
        return QStringLiteral("Y");
    // Colours outside the three signal colours share this name, so the name does not tell
    // Shade::Gray from Shade::Other.
    return QStringLiteral("gray");
}

QString GSignalLamp::color()
{
    return colorName(lampColor());
}

void GSignalLamp::setLampColor(QString colorText)
{
    setLampColor(colorByStr(colorText));
}

void GSignalLamp::setLampColor(const QColor& color)
{
    // The timing stays at what it showed when the colour was set.
    stopFollowingClock();
    // stopFollowingClock() voids the step just for a lamp that followed the clock; this call
    // covers the others and counts nothing twice.
    voidStep();
    const Shade shade = shadeOf(color);
    std::unique_lock<std::shared_mutex> lock(mColorLock);
    mColor = color;
    // Stored while the colour's lock is held, so that two writers cannot leave the colour of one
    // with the shade of the other.
    mShade.store(shade, std::memory_order_relaxed);
}

// For a lamp that follows the clock the time is worked out on reading: clock 12000 and colour
// start 9000 give 3000. Otherwise the stored value counts.
int GSignalLamp::elapsedMs() const
{
    if (mbFollowsClock.load(std::memory_order_relaxed))
        return static_cast<int>(gLampClockMs.load(std::memory_order_relaxed) -
                                mColorStartMs.load(std::memory_order_relaxed));
    return miElapsedMs.load(std::memory_order_relaxed);
}

int GSignalLamp::remainingMs() const
{
    // With an interval of 30000 and 3000 elapsed this gives 27000. It turns negative once the
    // clock runs past the interval.
    if (mbFollowsClock.load(std::memory_order_relaxed))
        return intervalMs() - elapsedMs();
    return miRemainingMs.load(std::memory_order_relaxed);
}

// Fixes the three times as given and stops following the clock. They are not checked against each
// other.
void GSignalLamp::setIntervalTiming(int intervalMs, int elapsedMs, int remainingMs)
{
    miIntervalMs.store(intervalMs, std::memory_order_relaxed);
    miElapsedMs.store(elapsedMs, std::memory_order_relaxed);
    miRemainingMs.store(remainingMs, std::memory_order_relaxed);
    mbFollowsClock.store(false, std::memory_order_relaxed);
    voidStep();
}

void GSignalLamp::stopFollowingClock()
{
    // The arguments are worked out before the call clears the flag, so the values frozen are those
    // the clock showed at this moment.
    if (mbFollowsClock.load(std::memory_order_relaxed))
        setIntervalTiming(intervalMs(), elapsedMs(), remainingMs());
}

// The kept validity, or null if it does not cover this time. Both bounds are excluded: from 1000
// to 5000 it holds for 1001 to 4999, and only for the generation it was made for.
const GSignalLamp::StepValidity* GSignalLamp::stepValidityAt(qint64 simuTimeMs, quint64 generation) const
{
    if (!mbStepValid.load(std::memory_order_relaxed) || mStepValidity.generation != generation ||
        simuTimeMs <= mStepValidity.fromMs || simuTimeMs >= mStepValidity.toMs)
        return nullptr;
    return &mStepValidity;
}

quint64 GSignalLamp::stepVoids()
{
    return gStepVoids.load(std::memory_order_acquire);
}

quint64 GSignalLamp::stepVoidsOnThisThread()
{
    return tStepVoids;
}

void GSignalLamp::voidStep()
{
    // The exchange lets a single caller see the flag set, so a validity voided by two threads at
    // once is counted once.
    if (mbStepValid.exchange(false, std::memory_order_acq_rel)) {
        gStepVoids.fetch_add(1, std::memory_order_acq_rel);
        ++tStepVoids;
    }
}

// Has to come after the step has set colour and timing, because those setters void whatever was
// kept before.
void GSignalLamp::setStepValidity(const StepValidity& validity)
{
    mStepValidity = validity;
    mbStepValid = true;
}

void GSignalLamp::setLampClock(qint64 simuTimeMs)
{
    // This one store moves the elapsed and remaining time of the lamps that follow the clock,
    // without a write to any of them.
    gLampClockMs.store(simuTimeMs, std::memory_order_relaxed);
}

qint64 GSignalLamp::lampClock()
{
    return gLampClockMs.load(std::memory_order_relaxed);
}

void GSignalLamp::setRunningLampColor(int batchNumber, qint64 timestampMs, const QString& colorText, int intervalMs,
                                      int elapsedMs, qint64 simuTimeMs)
{
    // Must come first: it ends in setIntervalTiming(), which clears the flag that is set below.
    setLampColor(batchNumber, timestampMs, colorText, intervalMs, elapsedMs, intervalMs - elapsedMs);
    // At time 12000 with 3000 already elapsed the start is 9000; once the clock stands at 15000,
    // elapsedMs() gives 6000. The clock must count the same simulated time as simuTimeMs.
    mColorStartMs.store(simuTimeMs - elapsedMs, std::memory_order_relaxed);
    mbFollowsClock.store(true, std::memory_order_relaxed);
}

void GSignalLamp::setLampColor(int batchNumber, qint64 timestampMs, const QString& colorText, int intervalMs,
                               int elapsedMs, int remainingMs)
{
    // The history keeps the text as it came, even one that is then read as gray.
    mColorHistory.append(batchNumber, timestampMs, colorText, intervalMs, elapsedMs, remainingMs);
    const TextColour& found = colourOfText(colorText);
    {
        // The block ends the lock before the timing is written, which works on atomics and does
        // not need it.
        std::unique_lock<std::shared_mutex> lock(mColorLock);
        mColor = found.colour;
        mShade.store(found.shade, std::memory_order_relaxed);
    }
    setIntervalTiming(intervalMs, elapsedMs, remainingMs);
}

void GSignalLamp::setLampColor(const LampColor& color)
{
    setLampColor(color.batchNumber, color.timestampMs, color.color, color.intervalMs, color.elapsedMs,
                 color.remainingMs);
}

// --- State records ---

void GSignalLamp::recordStatus(double timeMs)
{
    // The node comes from a pool and joins the lamp's chain below; releaseStatus() gives the chain
    // back.
    StatusNode* node = LampStatusChain::acquire();
    LampStatus& status = node->mElement;
    status.mTime = timeMs;
    LampStatusChain::fillPlace(status, pos(), zValue());
    status.mControllerId = groupId();
    SignalPhase* phase = mpSignalLamp ? mpSignalLamp->signalPhase : nullptr;
    status.mPhaseId = phase ? int(phase->id()) : 0;
    status.mColor = color();
    // Worked out from interval and elapsed time, not taken from remainingMs(), which may hold a
    // value set on its own.
    status.mCountdown = intervalMs() - elapsedMs();

    mStatus.append(node);
}

int GSignalLamp::statusCount() const
{
    return mStatus.count();
}

QList<LampStatus> GSignalLamp::statusList() const
{
    return mStatus.list();
}

void GSignalLamp::releaseStatus()
{
    mStatus.release();
}

// --- Placement ---

QList<QPointF> GSignalLamp::centerLine() const
{
    // Returns a copy. Without a lane object, or for a lane without points, the list is empty, and
    // callers must check its size before they use an index.
    if (GLane* lane = laneOf(mpLaneObject)) {
        const QList<QPointF>* points = lane->centerPoints();
        return points ? *points : QList<QPointF>();
    }
    if (GLaneConnector* glc = laneConnectorOf(mpLaneObject))
        return glc->centerPoints().toList();
    return {};
}

double GSignalLamp::segmentLength(int i) const
{
    if (GLane* lane = laneOf(mpLaneObject))
        return lane->segmLength(i);
    if (GLaneConnector* glc = laneConnectorOf(mpLaneObject))
        return glc->segmLength(i);
    return 0;
}

double GSignalLamp::laneWidth() const
{
    if (GLane* lane = laneOf(mpLaneObject))
        return lane->width(Default);
    // Lane connectors are given a fixed width of 3.5 m.
    return NetUnits::metresToPixels(3.5);
}

// Puts the lamp at the foot of "to" on the centre line, or back at "from" when that foot does not
// lie on the nearest segment.
void GSignalLamp::locate(QPointF from, QPointF to)
{
    const QList<QPointF> line = centerLine();
    QPointF foot;
    int index = -1;
    gGeometryTools.getNearestProofFromPointToPoints(to, line, foot, index, 0);
    // The foot on the segment's line, so that a point beyond the end of the line is refused.
    if (index >= 0 && index + 1 < line.size())
        foot = GeometryTools::getProofByThreePoint(to, line.at(index), line.at(index + 1));
    if (index >= 0 && index + 1 < line.size() &&
        gGeometryTools.isBetweenTwoPoint(foot, line.at(index), line.at(index + 1))) {
        miSegmentIndex = index;
        const double length = segmentLength(index);
        // A foot 30 pixels into a segment of 120 gives 0.25; a segment without length gives 0
        // instead of a division by zero.
        mrSegmentFraction = length > 0 ? QLineF(line.at(index), foot).length() / length : 0;
        setPos(foot);
    } else {
        setPos(from);
    }
    // Measured from wherever the lamp ended up, in both cases. adjust() relies on this distance to
    // find the place again.
    mrDistToEnd = gGeometryTools.distToLastPoint(pos(), line);
}

void GSignalLamp::adjust()
{
    QPointF point;
    if (laneOf(mpLaneObject)) {
        // The lamps of rebuilt lanes are re-bound first (not during a Ctrl-drag of outlines).
        if (gpScene && !(gpView && gpView->mbMoveDrag))
            gpScene->removeAndAdjustItemByGLane(NetItemType::GSignalLampType);
    } else if (laneConnectorOf(mpLaneObject)) {
        if (gpScene)
            gpScene->removeAndAdjustItemByGLaneConnector(NetItemType::GSignalLampType);
    }
    // The lane object is looked up afresh, because the re-binding above may have replaced it.
    if (GLane* lane = laneOf(mpLaneObject)) {
        int index = -1;
        const double length = lane->laneRecord() ? lane->laneRecord()->length() : lane->length(Default);
        // The lookup counts from the start: on a lane of 200 with 20 left to the end it asks for
        // 180. Counting back from the end keeps the lamp's distance to it when the lane grows or
        // shrinks at its start.
        if (lane->getPointAndIndexByDist(length - mrDistToEnd, point, index, Default)) {
            miSegmentIndex = index;
        } else {
            const QList<QPointF> line = centerLine();
            if (line.isEmpty())
                return;
            // No point at that distance, for example on a lane now shorter than the kept distance:
            // the lamp goes to the first point.
            point = line.first();
        }
    } else if (GLaneConnector* glc = laneConnectorOf(mpLaneObject)) {
        const QList<QPointF> line = glc->centerPoints().toList();
        if (line.isEmpty())
            return;
        int index = -1;
        if (!gGeometryTools.getPointAndIndexByPointAndDist(line.first(), glc->length(Default) - mrDistToEnd, line,
                                                           point, index))
            point = line.first();
    } else {
        return;
    }
    if (mpSignalLamp) {
        // Record and item are given the same point, so that a saved lamp matches the one on
        // screen.
        mpSignalLamp->x = point.x();
        mpSignalLamp->y = point.y();
    }
    setPos(point);
}

// An empty text means the distance is accepted; the range runs from 0 to the length of the lane
// object.
QString GSignalLamp::distToStartRefusal(double dist, UnitOfMeasure unit) const
{
    if (!mpLaneObject)
        return QString();
    return ScriptValueBounds::alongRefusal(dist, 0, mpLaneObject->length(Default), unit);
}

void GSignalLamp::setDistToStart(double dist, UnitOfMeasure unit)
{
    if (!mpLaneObject || !mpSignalLamp)
        return;
    const QString refused = distToStartRefusal(dist, unit);
    if (!refused.isEmpty()) {
        qWarning("%s", qPrintable(ScriptValueBounds::refusalLine(QStringLiteral("ISignalLamp.setDistToStart"), 0,
                                                                 refused, dist)));
        return;
    }
    QPointF point;
    // The distance is converted from the caller's unit first, as the lane object is asked in its
    // default one. If it finds no point, the record stays unchanged.
    if (mpLaneObject->getPointByDist(NetUnits::fromUnit(dist, unit), point, Default)) {
        mpSignalLamp->x = point.x();
        mpSignalLamp->y = point.y();
    }
}

// --- Outline ---

void GSignalLamp::calcuAngle()
{
    const QList<QPointF> line = centerLine();
    // A segment that is no longer on the line leaves the last angle in place.
    if (miSegmentIndex >= 0 && miSegmentIndex + 1 < line.size())
        mrAngle = DetectorPlacement::segmentAngle(line.at(miSegmentIndex), line.at(miSegmentIndex + 1));
}

QRectF GSignalLamp::lampRect() const
{
    // One metre along the road and the full lane width across, centred on the item's origin.
    const double length = NetUnits::metresToPixels(1.0);
    const double width = laneWidth();
    return QRectF(-length / 2, -width / 2, length, width);
}

// The lamp's outline in the coordinates of the centre line, whereas shape() gives it in the item's
// own, unrotated ones. Empty if the segment is not on the line.
QPolygonF GSignalLamp::polygon()
{
    calcuAngle();
    const QList<QPointF> line = centerLine();
    if (miSegmentIndex < 0 || miSegmentIndex + 1 >= line.size())
        return {};
    const QPointF p0 = line.at(miSegmentIndex);
    const QPointF p1 = line.at(miSegmentIndex + 1);
    QTransform transform;
    // Goes the kept fraction along the segment: from x 100 to x 200 with 0.25 gives 125. Qt
    // applies the later rotation to the points first, so the rectangle turns about its own centre
    // and is then moved here.
    transform.translate(p0.x() + mrSegmentFraction * (p1.x() - p0.x()), p0.y() + mrSegmentFraction * (p1.y() - p0.y()));
    transform.rotate(mrAngle);
    const QRectF rect = lampRect();
    return QPolygonF() << transform.map(rect.topLeft()) << transform.map(rect.topRight())
                       << transform.map(rect.bottomRight()) << transform.map(rect.bottomLeft());
}

QRectF GSignalLamp::boundingRect() const
{
    const double five = NetUnits::metresToPixels(5.0);
    // A fixed square of 10 m by 10 m, which needs no lane lookup and holds the lamp's rectangle
    // for lanes up to 10 m wide.
    return QRectF(-five, -five, 2 * five, 2 * five);
}

QPainterPath GSignalLamp::shape() const
{
    QPainterPath path;
    // An empty shape also keeps the lamp from being hit by the mouse.
    if (miSegmentIndex < 0 || miSegmentIndex >= centerLine().size())
        return path;
    path.addRect(lampRect());
    return path;
}

void GSignalLamp::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const bool running = NetworkSettings::ofOpenNetwork().display.simuRunning;
    if (running && !NetworkSettings::ofOpenNetwork().display.facilities.signalLamps)
        return;
    // Read once, so that rectangle and disc show the same colour even if another thread changes it
    // during painting.
    const QColor current = lampColor();
    painter->save();
    QPen outline(Qt::black);
    // A cosmetic pen keeps its width on screen at every zoom.
    outline.setCosmetic(true);
    painter->setPen(outline);
    QColor fill = Qt::gray;
    // A run shows the signal colour and ignores highlight and selection; outside a run
    // highlighting wins over selection.
    if (running)
        fill = current;
    else if (mbHighlighted)
        fill = Qt::green;
    else if (isSelected() || mbPhaseSelected)
        fill = Qt::yellow;
    painter->setBrush(fill);
    painter->drawRect(lampRect());

    const double radius = NetUnits::metresToPixels(0.5);
    const double quarter = NetUnits::metresToPixels(0.25);
    QRadialGradient gradient(QPointF(-quarter, -quarter), radius);
    // During a run both stops are equal and the disc is flat; otherwise it fades from gray to dark
    // gray around a point up and left of the centre.
    gradient.setColorAt(0, running ? current : QColor(Qt::gray));
    gradient.setColorAt(1, running ? current : QColor(Qt::darkGray));
    QPen ring(current);
    ring.setCosmetic(true);
    painter->setPen(ring);
    painter->setBrush(gradient);
    painter->drawEllipse(QPointF(0, 0), radius, radius);

    if (NetworkSettings::ofOpenNetwork().display.facilities.signalLampIds && !running) {
        const QFont font = ItemPainting::labelFont(1.0);
        QPainterPath text;
        const QString label = QString::number(id());
        const QFontMetricsF metrics(font);
        // Text is placed by the left end of its baseline, so half the width to the left and half
        // the ascent down roughly centres the number on the lamp.
        text.addText(-metrics.horizontalAdvance(label) / 2, metrics.ascent() / 2, font, label);
        painter->fillPath(text, Qt::white);
    }
    painter->restore();
    calcuAngle();
}

// --- Mouse ---

void GSignalLamp::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Kept for the release, which needs the old place to return to and the press point to tell a
    // drag from a click.
    mPressPos = pos();
    mPressScenePoint = event->scenePos();
    if (cacheMode() != QGraphicsItem::NoCache)
        setCacheMode(QGraphicsItem::NoCache);
    update();
    QGraphicsObject::mousePressEvent(event);
}

void GSignalLamp::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // A click without movement must not re-place the lamp, and a lamp that is not movable stays
    // put.
    if ((flags() & QGraphicsItem::ItemIsMovable) && event->scenePos() != mPressScenePoint) {
        // Qt has already moved the item during the drag; locate() now snaps it to the centre line
        // or puts it back where it was pressed.
        locate(mPressPos, event->scenePos());
        if (mpSignalLamp) {
            // Copied after locate(), so the record gets the snapped place and not the mouse point.
            mpSignalLamp->x = pos().x();
            mpSignalLamp->y = pos().y();
        }
    }
    update();
    QGraphicsObject::mouseReleaseEvent(event);
}
