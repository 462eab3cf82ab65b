// The lanes' lines of the links one load pass makes, computed together: the loader makes each
// link with its lane items but without their lines (GLink(record, batch)), the link hands its
// vertex line here as its lanes would have read it, and its own border lines with what they are
// made from (GLink::PendingBorders), and when the pass is done the lines of all lanes and links
// are computed on worker threads (a lane reads only that vertex line, its link record and the
// lane records of its link, and writes only itself and its record; a link's borders read its
// vertex records, its lanes' widths and its record's columns, and write only its borders and
// border columns), then each link's GUI-thread part (turn directions, neighbour lines, border
// columns, geometry announcements) is done in the order the links were made. The values are
// those of building each link whole.
//
// Owned by the loader, GUI thread only; the workers run inside finish(), which waits for them.
// Not for a network with a plug-in's network callbacks: available() says so, and the loader
// then builds links whole.
#pragma once
#include <QList>

#include <vector>

#include "GLane.h"
#include "GLink.h"
#include "KovaNetGlobal.h"

class KOVA_NET_EXPORT LinkLineBatch
{
public:
    LinkLineBatch() = default;
    LinkLineBatch(const LinkLineBatch&) = delete;
    LinkLineBatch& operator=(const LinkLineBatch&) = delete;
    // Finishes what is still held (see finish()).
    ~LinkLineBatch();

    // Whether links may be batched now: no plug-in with network callbacks is loaded.
    static bool available();

    // Called by the link while it builds: its lanes were made without lines from `line`.
    void add(GLink* link, GLane::VertexLine line);
    // Called by the link's adjust(): true, and the lanes' adjustment is left to the batch, when
    // the link is the one added last.
    bool markAdjusted(GLink* link);
    // Called by the link while it builds, after add(): true, and the link's own border lines
    // are left to the batch, when the link is the one added last.
    bool deferBorders(GLink* link, GLink::PendingBorders borders);
    // Whether the link added last left its border lines to the batch.
    bool bordersDeferred(const GLink* link) const;
    // Called by the link's adjust(): the scene's zones are re-fitted once when the batch is
    // finished (their end state that of re-fitting them after each link).
    void refitZonesWhenFinished() { mbRefitZones = true; }
    int size() const { return int(mEntries.size()); }

    // Computes every held lane's lines and link's borders on `workers` threads (this one among
    // them; at most one per lane; the values never depend on the count), then the GUI-thread part of each link in
    // the order they came; the batch ends empty. A worker's exception is raised here once all
    // workers have stopped (the links are then left unfinished).
    void finish(int workers);
    // The same on as many threads as pay for the batch's size: up to four, one per 64 lanes.
    void finish();

private:
    struct Entry
    {
        GLink* link = nullptr; // not owned; the scene's
        GLane::VertexLine line;
        bool adjusted = false;
        bool bordersDeferred = false;
        GLink::PendingBorders borders;
    };
    std::vector<Entry> mEntries;
    bool mbRefitZones = false;
};
