/*
 * Builds link records, merges value records into them and creates their lanes. Both createLanes
 * overloads go through newLane, which first draws an id, from the installed allocator or else from
 * RecordIdSource, and then fills the lane; the caller adds the action type derived from linkType
 * and appends it to mlLane. linkID, linkType and, for the overload without widths, laneNumber and
 * laneWidth must therefore be set beforehand. The allocator is shared by all links and guarded by
 * a mutex, since lanes are also made in worker threads.
 */
#include "Link.h"

#include <QJsonArray>
#include <QLineF>
#include <QMessageBox>

#include <cmath>
#include <mutex>

#include "Configuration.h"
#include "DbWords.h"
#include "KovaDialogService.h"
#include "Lane.h"
#include "Net.h"
#include "Node.h"
#include "RecordIdSource.h"
#include "SpecialWords.h"
#include "Vertex.h"

namespace {
// Function-local statics are built on first use, so links made during start-up of other globals
// find the mutex and the allocator ready.
std::mutex& linkLaneIdAllocatorMutex()
{
    static std::mutex mutex;
    return mutex;
}

Link::LaneIdAllocator& linkLaneIdAllocator()
{
    static Link::LaneIdAllocator allocator;
    return allocator;
}

// A value record's number counts as set only when it is finite: the value record starts
// some numbers at positive infinity and callers mark others with NaN.
bool linkValueIsSet(double value)
{
    return std::isfinite(value);
}
} // namespace

Link::Link()
{
    laneNumber = 1;
    // Uses the scale at the moment of construction; a later change of scale does not adjust it.
    // With scale 0.1 the width is 3.2 / 0.1 = 32 scene units.
    laneWidth = 3.2 / gNet.config()->scale;
    laneColor = QStringLiteral("cccccc");
    nonLinearCoefficient = 0;
    linkSaturationFlow = 0;
    linkTrafficFlow = 0;
    desiredSpeed = 50;
    limitSpeed = 60;
    minSpeed = 20;
    // Each new link gets its own pair of nodes; code that replaces these pointers takes over the
    // duty to free them.
    mpStartNode = new Node;
    mpEndNode = new Node;
}

Link::~Link()
{
    delete mpStartNode;
    delete mpEndNode;
    qDeleteAll(mlVertex);
    qDeleteAll(mlLane);
}

// Merges rather than overwrites: a field left unset in the value record keeps what the link
// already has. The test differs per field, because 0 is a legal netId but not a legal speed or
// length.
Link& Link::operator=(const _Link& value)
{
    if (!value.linkName.isEmpty())
        linkName = value.linkName;
    if (value.netId >= 0)
        netId = value.netId;
    if (value.roadId > 0)
        roadId = value.roadId;
    // An infinite lane count (from a script) would make createLanes loop without end.
    if (value.laneNumber > 0 && std::isfinite(value.laneNumber))
        laneNumber = value.laneNumber;
    if (!value.laneColor.isEmpty())
        laneColor = value.laneColor;
    if (!value.linkType.isEmpty())
        linkType = value.linkType;
    if (value.length > 0)
        length = value.length;
    // Zero and negative numbers are accepted here, unlike for length and the speeds; only infinity
    // and NaN count as unset.
    if (linkValueIsSet(value.curvature))
        curvature = value.curvature;
    if (linkValueIsSet(value.nonLinearCoefficient))
        nonLinearCoefficient = value.nonLinearCoefficient;
    if (linkValueIsSet(value.linkSaturationFlow))
        linkSaturationFlow = value.linkSaturationFlow;
    if (linkValueIsSet(value.linkTrafficFlow))
        linkTrafficFlow = value.linkTrafficFlow;
    if (value.desiredSpeed > 0)
        desiredSpeed = value.desiredSpeed;
    if (value.limitSpeed > 0)
        limitSpeed = value.limitSpeed;
    if (value.minSpeed > 0)
        minSpeed = value.minSpeed;
    if (linkValueIsSet(value.addValue))
        addValue = value.addValue;
    // The three shapes belong together, so the break points are replaced even by empty ones when a
    // new centre line arrives. Break points without a centre line are ignored.
    if (!value.centerLinePointsJson.isEmpty()) {
        centerLinePointsJson = value.centerLinePointsJson;
        leftBreakPointsJson = value.leftBreakPointsJson;
        rightBreakPointsJson = value.rightBreakPointsJson;
    }
    if (!value.otherAttrsJson.isEmpty())
        otherAttrsJson = value.otherAttrsJson;
    return *this;
}

void Link::buildCenterLinePoints(const QList<QVector3D>& points)
{
    QJsonArray data;
    for (const QVector3D& point : points) {
        QJsonObject item;
        item.insert(QStringLiteral("x"), static_cast<double>(point.x()));
        item.insert(QStringLiteral("y"), static_cast<double>(point.y()));
        item.insert(QStringLiteral("z"), static_cast<double>(point.z()));
        data.append(item);
    }
    QJsonObject shape;
    shape.insert(QStringLiteral("data"), data);
    centerLinePointsJson = shape;
}

void Link::calcuLength()
{
    double sum = 0;
    // Written as i + 1 < size so that an empty or single-vertex list skips the loop. Heights are
    // left out: (0,0), (3,4), (3,10) give 5 + 6 = 11.
    for (int i = 0; i + 1 < mlVertex.size(); ++i) {
        const Vertex* a = mlVertex.at(i);
        const Vertex* b = mlVertex.at(i + 1);
        sum += QLineF(a->x, a->y, b->x, b->y).length();
    }
    length = sum;
}

double Link::width() const
{
    // laneNumber may be fractional: 2.5 lanes of width 3 give 7.5 here, whereas after createLanes
    // the sum covers three lanes and gives 9.
    if (mlLane.isEmpty())
        return laneWidth * laneNumber;
    double sum = 0;
    for (const Lane* lane : mlLane)
        sum += lane->width;
    return sum;
}

void Link::setLaneIdAllocator(LaneIdAllocator allocator)
{
    std::lock_guard<std::mutex> guard(linkLaneIdAllocatorMutex());
    linkLaneIdAllocator() = std::move(allocator);
}

bool Link::allocateLaneId(long& id)
{
    LaneIdAllocator allocator;
    {
        // Only the copy is made under the lock. The call runs outside it, so a slow allocator does
        // not hold up other threads and one that calls setLaneIdAllocator does not deadlock.
        std::lock_guard<std::mutex> guard(linkLaneIdAllocatorMutex());
        allocator = linkLaneIdAllocator();
    }
    // Calling an empty std::function would throw, so emptiness selects the fallback source.
    if (allocator)
        return allocator(id);
    return RecordIdSource::draw(QStringLiteral("Lane"), id);
}

void Link::reportLaneIdFailure()
{
    // Lanes are also created in the loader's worker threads; the dialog service shows the
    // box on the GUI thread.
    KovaDialogService::instance()->critical(nullptr, gDbWords.errorTitle, gDbWords.laneIdError, QMessageBox::Yes);
}

QString Link::laneActionType(LaneTypeRule rule) const
{
    const SpecialWords& words = gSpecialWords;
    // Compares linkType with the word getWord returns for the literal, not with the literal
    // itself.
    const auto is = [this, &words](const char* zh) { return linkType == words.getWord(QString::fromUtf8(zh)); };
    // The two rules answer differently for the same road type: a shared road gets the short word
    // here and the long one below.
    if (rule == LaneTypeRule::FromCount) {
        if (is("机非共享车道") || is("机非共享"))
            return words.getWord(QStringLiteral("机非共享"));
        if (is("非机动车道") || is("人行道"))
            return words.getWord(QStringLiteral("非机动车道"));
        if (is("公交专用道"))
            return linkType;
        return words.getWord(QStringLiteral("机动车道"));
    }
    if (is("机非共享车道") || is("机非共享"))
        return words.getWord(QStringLiteral("机非共享车道"));
    if (is("非机动车道") || is("公交专用道"))
        return linkType;
    return words.getWord(QStringLiteral("机动车道"));
}

Lane* Link::newLane(int serialNumber, double laneWidthValue)
{
    long id = 0;
    // The id is drawn before the lane is allocated, so a failure leaves nothing to free.
    if (!allocateLaneId(id)) {
        reportLaneIdFailure();
        return nullptr;
    }
    auto* lane = new Lane;
    lane->serialNumber = serialNumber;
    lane->laneID = id;
    lane->linkID = linkID;
    lane->width = laneWidthValue;
    lane->expectTravelDirection = gSpecialWords.getWord(QStringLiteral("自由行驶"));
    // The caller owns the lane until it is appended to mlLane, and still has to set actionType.
    return lane;
}

bool Link::isBuildableLaneCount(double laneCount)
{
    return std::isfinite(laneCount) && laneCount >= 0 && laneCount <= kMaxLaneCount;
}

void Link::createLanes()
{
    // A count from a damaged file or a script would otherwise make lanes without end.
    if (!isBuildableLaneCount(laneNumber))
        return;
    // Comparing the fractional count with i rounds it up: 2.5 runs for i = 0, 1, 2 and makes
    // serial numbers 1 to 3. Lanes are appended, so existing ones stay and numbering starts at 1
    // again.
    for (int i = 0; laneNumber > i; ++i) {
        Lane* lane = newLane(i + 1, laneWidth);
        // Stops at the first failed id; the lanes made so far remain in the link.
        if (!lane)
            return;
        lane->actionType = laneActionType(LaneTypeRule::FromCount);
        mlLane.append(lane);
    }
}

void Link::createLanes(const QList<double>& widths)
{
    for (int i = 0; i < widths.size(); ++i) {
        Lane* lane = newLane(i + 1, widths.at(i));
        if (!lane)
            return;
        lane->actionType = laneActionType(LaneTypeRule::FromWidths);
        mlLane.append(lane);
    }
}
