/*
 * Puts listed model files into a fixed order by category. Three constant tables map a file's full
 * path to its rank; tableOf picks the table for a category folder, and sortByRank orders a list of
 * paths by it. The tables are filled during static initialisation and not changed afterwards.
 * tableOf can answer null while sortByRank takes a reference, so a caller has to test the pointer
 * before passing the table on.
 */
#include "ModelListingRanks.h"

#include <algorithm>

namespace {

// Rows in rank order below one folder; ranks count from 0.
QHash<QString, int> ranked(const QString& folder, const QStringList& files)
{
    QHash<QString, int> table;
    // The rank is the position in the list, so inserting a file in the middle moves each later one
    // down by one. Folder and file are joined as they stand, which is why the folder must end in
    // "/": "Models3D/交通设施/" and "斑马线.obj" form one key with rank 1. A file listed twice would keep
    // its later rank, since insert replaces the value.
    for (int rank = 0; rank < files.size(); ++rank)
        table.insert(folder + files.at(rank), rank);
    return table;
}

// The list gives ranks 0 to 37. Files in subfolders carry the subfolder in their key, so
// "model/减速带.obj" (10) and "减速带长.obj" (11) are neighbours in rank though they lie in different
// folders.
QHash<QString, int> facilities()
{
    QHash<QString, int> table =
        ranked(QStringLiteral("Models3D/交通设施/"), {QStringLiteral("model/右转附近的安全岛.obj"),
                                                      QStringLiteral("斑马线.obj"),
                                                      QStringLiteral("model/行人过街安全岛.obj"),
                                                      QStringLiteral("路灯.obj"),
                                                      QStringLiteral("三角锥.obj"),
                                                      QStringLiteral("施工围栏/施工围挡1.obj"),
                                                      QStringLiteral("施工围栏/施工围挡2.obj"),
                                                      QStringLiteral("信号灯/信号灯1.obj"),
                                                      QStringLiteral("信号灯/信号灯2.obj"),
                                                      QStringLiteral("rsu/rsu智慧门架.obj"),
                                                      QStringLiteral("model/减速带.obj"),
                                                      QStringLiteral("减速带长.obj"),
                                                      QStringLiteral("parapet/护栏2.obj"),
                                                      QStringLiteral("parapet/护栏1.obj"),
                                                      QStringLiteral("parapet/护栏3.obj"),
                                                      QStringLiteral("parapet/护栏.obj"),
                                                      QStringLiteral("model/门架.obj"),
                                                      QStringLiteral("model/立柱.obj"),
                                                      QStringLiteral("model/收费站.obj"),
                                                      QStringLiteral("model/收费站新1.obj"),
                                                      QStringLiteral("model/收费亭子.obj"),
                                                      QStringLiteral("桥墩.obj"),
                                                      QStringLiteral("model/声屏障.obj"),
                                                      QStringLiteral("model/声屏障1.obj"),
                                                      QStringLiteral("model/声屏障2.obj"),
                                                      QStringLiteral("model/声屏障3.obj"),
                                                      QStringLiteral("矩形渠化岛3.obj"),
                                                      QStringLiteral("三角渠化岛.obj"),
                                                      QStringLiteral("矩形渠化岛.obj"),
                                                      QStringLiteral("矩形渠化岛2.obj"),
                                                      QStringLiteral("行人过街安全岛1.obj"),
                                                      QStringLiteral("行人过街安全岛2.obj"),
                                                      QStringLiteral("行人过街安全岛3.obj"),
                                                      QStringLiteral("model/绿化带.obj"),
                                                      QStringLiteral("model/绿化带2.obj"),
                                                      QStringLiteral("model/行人铺装.obj"),
                                                      QStringLiteral("警示牌1.obj"),
                                                      QStringLiteral("警示牌2.obj")});
    // The bus platform shares the first rank.
    table.insert(QStringLiteral("Models3D/交通设施/公交站台.obj"), 0);
    return table;
}

} // namespace

namespace {

// The twelve files listed take ranks 0 to 11, and the extra row continues with 12. That row's key
// does not begin with the marking folder, so it cannot go through ranked and is inserted by hand.
QHash<QString, int> markings()
{
    QHash<QString, int> table =
        ranked(QStringLiteral("Models3D/交通标线/"),
               {QStringLiteral("非机动车标识.obj"), QStringLiteral("非机动车标识纯白.obj"),
                QStringLiteral("单实线+虚线.obj"), QStringLiteral("单实线.obj"), QStringLiteral("单虚线.obj"),
                QStringLiteral("双实线.obj"), QStringLiteral("单黄线.obj"), QStringLiteral("双黄线.obj"),
                QStringLiteral("可变车道.obj"), QStringLiteral("公交专用道文字贴图.obj"),
                QStringLiteral("可变车道文字贴图.obj"), QStringLiteral("潮汐车道文字贴图.obj")});
    // A row of the table written with a leading "/": no catalogue path takes that form.
    table.insert(QStringLiteral("/车辆模型/货车/货车.obj"), 12);
    return table;
}

} // namespace

// The builders use only literals and their own locals, so the order of the three tables does not
// matter. Static initialisers in other source files must not read them, because C++ leaves the
// order between source files open and a table might still be empty.
const QHash<QString, int> ghMarkingModelRanks = markings();

// Ranks run from 0 to 25. The lookup compares the whole path exactly, including letter case, so
// renaming or moving a model file requires the same change here; otherwise its path is no longer
// found and counts as rank 0.
const QHash<QString, int> ghVehicleModelRanks =
    ranked(QStringLiteral("Models3D/车辆模型/"), {QStringLiteral("救护车.obj"),
                                                  QStringLiteral("blender/施工车.obj"),
                                                  QStringLiteral("bus/大巴车4.obj"),
                                                  QStringLiteral("bus/大巴车5.obj"),
                                                  QStringLiteral("fireEngine/消防车1.obj"),
                                                  QStringLiteral("fireEngine/消防车3.obj"),
                                                  QStringLiteral("lorry/灰色货车.obj"),
                                                  QStringLiteral("lorry/白色货车.obj"),
                                                  QStringLiteral("lorry/绿色货车.obj"),
                                                  QStringLiteral("lorry/蓝色货车.obj"),
                                                  QStringLiteral("lorry/黄色货车.obj"),
                                                  QStringLiteral("货车/货车.obj"),
                                                  QStringLiteral("plane/大型客机.obj"),
                                                  QStringLiteral("plane/小型客机.obj"),
                                                  QStringLiteral("roadworkTruck/道路施工卡车.obj"),
                                                  QStringLiteral("小车/灰色小车.obj"),
                                                  QStringLiteral("小车/白色小车.obj"),
                                                  QStringLiteral("小车/红色小车.obj"),
                                                  QStringLiteral("小车/绿色小车.obj"),
                                                  QStringLiteral("小车/蓝色小车.obj"),
                                                  QStringLiteral("小车/黄色小车.obj"),
                                                  QStringLiteral("自行车/自行车1.obj"),
                                                  QStringLiteral("自行车/自行车2.obj"),
                                                  QStringLiteral("电动车/电动车1.obj"),
                                                  QStringLiteral("电动车/电动车2.obj"),
                                                  QStringLiteral("高铁模型/高铁模型.obj")});

const QHash<QString, int> ghFacilityModelRanks = facilities();

// The folder is matched exactly and without a closing "/", unlike the prefixes of the keys:
// "Models3D/交通标线" finds its table, "Models3D/交通标线/" gives null. The pointer refers to a static
// table, which the caller must not delete.
const QHash<QString, int>* ModelListingRanks::tableOf(const QString& categoryFolder)
{
    if (categoryFolder == QStringLiteral("Models3D/交通设施"))
        return &ghFacilityModelRanks;
    if (categoryFolder == QStringLiteral("Models3D/车辆模型"))
        return &ghVehicleModelRanks;
    if (categoryFolder == QStringLiteral("Models3D/交通标线"))
        return &ghMarkingModelRanks;
    return nullptr;
}

// Sorts the list in place. The paths must have the full form of the keys, because a path that the
// table lacks counts as rank 0 and goes to the front with the first file. For the facilities, 路灯
// (3), an unlisted file (0), 斑马线 (1) come out as the unlisted file, 斑马线, 路灯.
void ModelListingRanks::sortByRank(QStringList& paths, const QHash<QString, int>& table)
{
    // Stability matters because several paths can share rank 0: they keep the order the caller
    // gave them, where a plain sort could shuffle them.
    std::stable_sort(paths.begin(), paths.end(),
                     [&table](const QString& a, const QString& b) { return table.value(a, 0) < table.value(b, 0); });
}
