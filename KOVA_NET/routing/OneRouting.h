// One route found by the shortest-route search: the link items it passes in driving order and its
// length in scene pixels. A plain value record; it does not own the links. GUI thread.
#pragma once
#include <QList>

class GLink;

class OneRouting
{
public:
    OneRouting() = default;
    explicit OneRouting(const QList<GLink*>& links) : mlLink(links) {}
    OneRouting(const QList<GLink*>& links, double length) : mLength(length), mlLink(links) {}

    // Sets the length to 0; the route's length is given by whoever builds it.
    void calculateLangth() { mLength = 0; }

    double mLength = 0;   // scene pixels
    QList<GLink*> mlLink; // in driving order; not owned
};
