#include "MapTools3D.h"

#include "gmaptooladd3dpoint.h"
#include "gmaptooladdflowerbed.h"
#include "gmaptooladdsurface.h"
#include "gmaptooladdviable.h"

namespace {

template <typename Tool> GMapTool* makeTool(VynNet* net)
{
    auto* tool = new Tool;
    tool->setVynNet(net);
    return tool;
}

} // namespace

const QList<MapTool3DEntry>& mapTool3DEntries()
{
    static const QList<MapTool3DEntry> entries{
        {"creatFlowerfed", "三维队列", "35.png", &makeTool<gmaptooladdflowerbed>, true},
        {"creatDatumMark", "个体对象", "KOVA-icons_39.png", &makeTool<gmaptooladd3dpoint>, true},
        {"creatBaseFace", "三维面域", "KOVA-icons_40.png", &makeTool<gmaptooladdsurface>, true},
        {"creatViavle", "添加高架立柱(二维视图)", "viaduct.png", &makeTool<gmaptooladdviable>, false},
    };
    return entries;
}
