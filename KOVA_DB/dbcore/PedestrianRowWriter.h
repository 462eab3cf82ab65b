// The columns and values of one pedestrian row as both database layers write them
// (single-network DBTools and multi-network DBTools_V6): column names in their table
// order, values ready to bind, blobs in their data-stream form. The network column is not
// part of the list: the multi-network writer adds it. Internal to KOVA_DB; static only, no state.
#pragma once

#include <QList>
#include <QPair>
#include <QVariant>

class PedestrianType;
class PedestrianComposition;
class PedestrianModelParam;
class PedestrianPathStartPoint;
class PedestrianDecisionPoint;
class PedestrianPathEndPoint;
class PedestrianPathMiddlePoint;
class PedestrianPathData;
class PedestrianPathStartPointConfigInfo;
class PedestrianDecisionPointConfigInfo;
class PedestrianTravelDetector;

class PedestrianRowWriter
{
public:
    using Columns = QList<QPair<const char*, QVariant>>;

    // How id columns are bound: every schema's id columns hold 64-bit values (an id cut to 32
    // bits would name another row, or none, once read back).
    enum class Ids {
        Wide, // qlonglong
    };

    static Columns columns(const PedestrianType& type, Ids ids);
    static Columns columns(const PedestrianComposition& composition, Ids ids);
    static Columns columns(const PedestrianPathStartPoint& point, Ids ids);
    static Columns columns(const PedestrianDecisionPoint& point, Ids ids);
    static Columns columns(const PedestrianPathEndPoint& point, Ids ids);
    static Columns columns(const PedestrianPathMiddlePoint& point, Ids ids);
    static Columns columns(const PedestrianPathData& path, Ids ids);
    static Columns columns(const PedestrianPathStartPointConfigInfo& config, Ids ids);
    static Columns columns(const PedestrianDecisionPointConfigInfo& config, Ids ids);
    // Travel detectors and model parameters bind their fields as the record holds them.
    static Columns columns(const PedestrianTravelDetector& detector);
    static Columns columns(const PedestrianModelParam& param);

private:
    static QVariant idValue(long id, Ids ids);
};
