// The listing ranks of the built-in 3D model files of three model folders (road markings,
// vehicles, traffic facilities): the order in which the model library lists them. Keys are model
// paths relative to the application folder with "/" separators, starting with the models folder's
// name as the library builds them ("Models3D/交通设施/路灯.obj"); they compare exactly (case and
// separators count), and a path that is not in its table has rank 0. Built once when the library
// is loaded, never changed; read on any thread.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include "KovaModelGlobal.h"

extern KOVA_MODEL_EXPORT const QHash<QString, int> ghMarkingModelRanks;  // "Models3D/交通标线/…", 12 rows
extern KOVA_MODEL_EXPORT const QHash<QString, int> ghVehicleModelRanks;  // "Models3D/车辆模型/…", 26 rows
extern KOVA_MODEL_EXPORT const QHash<QString, int> ghFacilityModelRanks; // "Models3D/交通设施/…", 39 rows

class KOVA_MODEL_EXPORT ModelListingRanks
{
public:
    ModelListingRanks() = delete;

    // The table of a category folder ("Models3D/交通标线", "Models3D/车辆模型", "Models3D/交通设施");
    // null for a folder without one.
    static const QHash<QString, int>* tableOf(const QString& categoryFolder);
    // Sorts paths ascending by their rank in the table; paths of equal rank keep their order.
    static void sortByRank(QStringList& paths, const QHash<QString, int>& table);
};
