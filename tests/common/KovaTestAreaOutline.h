// What a connector area's outline must be, for the tests of the network library and the
// window: the union of its members' outlines, each computed anew, united one after the other
// in member order from an empty polygon; compared point for point, bit for bit.
#pragma once
#include <gtest/gtest.h>

#include <QPolygonF>

#include <algorithm>
#include <cstring>

#include "CenterLineQueries.h"
#include "GConnector.h"
#include "GConnectorArea.h"

namespace kovatest {

// The same points bit for bit (QPointF's own comparison allows a small difference).
inline ::testing::AssertionResult samePoints(const QPolygonF& actual, const QPolygonF& expected)
{
    if (actual.size() == expected.size() &&
        (actual.isEmpty() ||
         std::memcmp(actual.constData(), expected.constData(), sizeof(QPointF) * size_t(actual.size())) == 0))
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << actual.size() << " points, expected " << expected.size();
    for (int i = 0; i < std::min(actual.size(), expected.size()); ++i)
        if (actual.at(i).x() != expected.at(i).x() || actual.at(i).y() != expected.at(i).y())
            return failure << "; first difference at point " << i;
    return failure;
}

// A connector's outline made anew from its borders as they stand, whatever it keeps.
inline QPolygonF freshOutline(const GConnector* connector)
{
    return CenterLineQueries::outline(connector->rightPoints().toVector(), connector->leftPoints().toVector());
}

// The whole union of the area's members (their outlines computed anew on the way; each member
// shows the outline its borders give).
inline QPolygonF wholeUnion(const GConnectorArea* area)
{
    QPolygonF united;
    for (GConnector* member : area->gConnectors()) {
        member->calcPolygon();
        const QPolygonF outline = freshOutline(member);
        EXPECT_TRUE(samePoints(member->polygon(), outline)) << "connector " << member->id();
        united = united.united(outline);
    }
    return united;
}

// The area shows the whole union of its members, as its outline and as its item's polygon.
inline ::testing::AssertionResult showsWholeUnion(GConnectorArea* area)
{
    const QPolygonF whole = wholeUnion(area);
    if (::testing::AssertionResult same = samePoints(area->unitedPolygon(), whole); !same)
        return same << " (area " << area->id() << ", outline)";
    if (::testing::AssertionResult same = samePoints(area->polygon(), whole); !same)
        return same << " (area " << area->id() << ", item polygon)";
    return ::testing::AssertionSuccess();
}

} // namespace kovatest
