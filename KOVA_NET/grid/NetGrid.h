// Uniform-grid index of the road sections (links and connectors, seen as ISection): which sections
// lie in the cells around a scene point, and where on which lane or lane connector a point lies.
// A plain value class; the library keeps one instance for the network, gNetGrid, which is filled
// only on request (build) and shows the network as it was at the last build. The index does not own
// the sections. It takes no lock: a build is not safe while another thread looks up.
//
// Units: the cell size is held in metres; every point and distance taken or returned is in scene
// pixels. The cell edge in pixels, m2p(cell size), follows the current network scale on every call.
// Cell indices are signed and never 0: index k >= 1 covers [(k-1)c, kc) (1 covers (0, c)), index
// k <= -1 covers (kc, (k+1)c] (-1 covers (-c, 0]).
#pragma once
#include <QHash>
#include <QList>
#include <QPointF>

#include "KovaNetGlobal.h"
#include "OnlineRecords.h"

class ISection;
class ILaneObject;

class KOVA_NET_EXPORT NetGrid
{
public:
    // A block of cells, bounds inclusive.
    struct RowCol
    {
        int minRow = 0;
        int maxRow = 0;
        int minCol = 0;
        int maxCol = 0;
    };

    NetGrid() = default;

    // Empties the grid, takes the cell size (metres) and enters every section the network
    // interface lists (links, then connectors). Without an application or network interface the
    // grid stays empty.
    void build(double gridSizeMetres);
    // The same with the network's connectors only.
    void buildWithConnector(double gridSizeMetres);
    // Enters a section into every cell that its outline or its lane centre lines touch.
    void addSection(ISection* section);
    // Removes every occurrence of the section; cells and rows stay, possibly empty.
    void removeSection(ISection* section);

    // Sections of the point's cell, of the 2x2 block nearest to it, of the 3x3 block around it
    // (points in pixels). Fresh lists without repeats; missing cells count as empty.
    QList<ISection*> find1grid(QPointF point) const;
    QList<ISection*> find4grid(QPointF point) const;
    QList<ISection*> find9grid(QPointF point) const;
    // Sections of a block of cells, rows then columns ascending.
    QList<ISection*> findGrid(const RowCol& block) const;
    // Sections of the block covering the square of the given side (metres) centred on the point.
    QList<ISection*> findGrid(QPointF point, double sideMetres) const;
    // Sections sharing at least one cell with the given one (itself included when it is indexed).
    QList<ISection*> findSectionsSameGrid(ISection* section) const;

    // One location per lane object of the sections near the point (cellCount <= 1: its cell,
    // <= 4: the 2x2 block, more: the 3x3 block), sorted by distance. The angle is the compass
    // bearing of the segment (0 up the screen, clockwise, degrees in [0, 360)).
    QList<Online::Location> locateOnCrid(QPointF point, int cellCount) const;
    // One location per lane object of the given sections, sorted by distance. distPixels marks
    // where along the centre line the nearest-point search starts; 0 means "estimate it from the
    // first lane object with points". The angle is the toolkit's line angle (counter-clockwise
    // from the x axis, degrees in [0, 360)).
    QList<Online::Location> locationOnSections(QPointF point, const QList<ISection*>& sections,
                                               double distPixels) const;

    // Visits every cell; nothing observable.
    void paintGrid() const;

    double gridSize() const { return mGridSize; }
    // Number of cells that exist (entered at least once since the last build).
    int cellCount() const;

private:
    friend class NetGridTestAccess;

    // Key of a cell in mhCells.
    struct CellKey
    {
        int row;
        int col;
        bool operator==(const CellKey& o) const { return row == o.row && col == o.col; }
        bool operator<(const CellKey& o) const { return row < o.row || (row == o.row && col < o.col); }
    };
    // Spreads neighbouring cells over the buckets (Qt's hash of a 64-bit number would put cells of
    // one neighbourhood into few buckets).
    friend uint qHash(const CellKey& key, uint seed) noexcept
    {
        return (uint(key.row) * 73856093u) ^ (uint(key.col) * 19349663u) ^ seed;
    }

    // Cell edge in pixels at the current network scale.
    double cellPixels() const;
    // Index of a coordinate (pixels) for a cell edge c (pixels).
    static int indexOf(double v, double c);
    static int nextIndex(int k) { return k == -1 ? 1 : k + 1; }
    static int previousIndex(int k) { return k == 1 ? -1 : k - 1; }
    // Upper edge and centre of index k (pixels).
    static double upperEdge(int k, double c) { return k > 0 ? k * c : (k + 1) * c; }
    static double centre(int k, double c) { return k > 0 ? (k - 0.5) * c : (k + 0.5) * c; }

    RowCol calcRowCol(QPointF point, int cellCount) const;
    RowCol calcRowCol(QPointF point, double sideMetres) const;

    // Sections of one cell, or null when the cell does not exist.
    const QList<ISection*>* cell(int row, int col) const;
    // Appends the cell's sections that the list does not hold yet.
    void appendCell(QList<ISection*>& out, int row, int col) const;

    // Nearest location of the point on one lane object, starting the search at segment start
    // (0: full scan); false for a lane object without centre points. compassAngle selects the
    // bearing of locateOnCrid over the line angle of locationOnSections.
    static bool locateOnLaneObject(QPointF point, ILaneObject* laneObject, const QList<QPointF>& pts, int start,
                                   bool compassAngle, Online::Location& out);

    double mGridSize = 25.0; // metres
    // (row, column) -> sections in the order they first reached the cell. Only cells that received
    // a section exist. Hashed rather than ordered: a look-up touches up to 16 cells and must stay
    // cheap on large networks; the walks that need row and column order sort the keys they use.
    QHash<CellKey, QList<ISection*>> mhCells;
};

// The grid of the network, empty until the network interface builds it.
extern KOVA_NET_EXPORT NetGrid gNetGrid;
