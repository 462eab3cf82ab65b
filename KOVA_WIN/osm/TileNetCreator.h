// Creates the links and connectors of an imported road graph through the network interface, each
// pass under its own cancellable progress dialog, then fits the scene size to all links. One per
// analyser (child of it), so one per main window; GUI thread only.
#pragma once
#include <QHash>
#include <QSizeF>
#include <QWidget>

#include "TileNetAnalyser.h"

class KOVA_WIN_EXPORT TileNetCreator : public QWidget
{
    Q_OBJECT

public:
    explicit TileNetCreator(QWidget* parent = nullptr);

    // Links, then connectors unless the link pass was cancelled, then the scene size.
    void create(const OsmCreationRecords& records);

    // A record's points (metres, north up) moved by "x_move"/"y_move" and turned into scene units
    // with y pointing down. Throws std::invalid_argument below two points.
    static QList<QPointF> movePoints(const QVariantList& points, const QVariant& move);
    // The progress step: every tenth of the records (every twentieth from 2000 connectors on), at least 1.
    static int progressStep(int count, bool connectors);

    bool wasCancelled() const { return mCancelled; }
    const QHash<QString, int>& createdLinkIds() const { return mCreatedLinkIds; }
    // Width and height (metres) last handed to the network interface.
    QSizeF lastSceneSize() const { return mLastSceneSize; }

private:
    void createLinks(const OsmCreationRecords& records);
    void createConnectors(const QVariantList& connectors);
    void fitSceneSize();

    bool mCancelled = false;
    QSizeF mLastSceneSize;
    QHash<QString, int> mCreatedLinkIds; // record id to the created link's id, over all runs
};
