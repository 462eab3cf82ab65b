// The loading side of the junction evaluation result dialog: the chosen result folders of earlier
// runs and, from the last one loaded, the junctions and turns rebuilt from its per-turn files with
// their interval values as the files give them (speeds in km/h, queue lengths in metres). The
// rebuilt junctions belong to this object, never to the scene, the file or gmJunctions. GUI
// thread only.
#pragma once
#include <QHash>
#include <QMap>
#include <QPair>
#include <QStringList>

#include "KovaModelGlobal.h"

class GJunction;

class KOVA_MODEL_EXPORT JunctionResultImport
{
public:
    JunctionResultImport() = default;
    ~JunctionResultImport();
    JunctionResultImport(const JunctionResultImport&) = delete;
    JunctionResultImport& operator=(const JunctionResultImport&) = delete;

    // Adds a chosen folder and loads the chosen folders again. A folder without per-turn files is
    // refused with a warning; one chosen already changes nothing. False when nothing was added.
    bool addFolder(const QString& folder);
    // Forgets a chosen folder and loads the others again.
    void releaseFolder(const QString& folder);
    void reloadResultFolders();
    // Loads one folder below a "<network>.kova" folder; any other path changes nothing. Lines
    // with too few fields or a value that is no number are skipped and reported in one warning.
    void loadResultFolder(const QString& folder);

    const QStringList& resultFolders() const { return mlResultFolders; }
    const QString& networkName() const { return msNetworkName; }
    const QMap<int, GJunction*>& junctions() const { return mmJunctions; }
    const QStringList& dataItems() const { return mlDataItems; }
    // Data item -> (junction id, turn id).
    const QHash<QString, QPair<int, int>>& dataItemKeys() const { return mhDataItemKeys; }
    // Lines the last load skipped.
    int skippedLines() const { return mSkippedLines; }

private:
    void clearJunctions();

    QStringList mlResultFolders;
    QString msNetworkName;
    QMap<int, GJunction*> mmJunctions;
    QStringList mlDataItems;
    QHash<QString, QPair<int, int>> mhDataItemKeys;
    int mSkippedLines = 0;
};
