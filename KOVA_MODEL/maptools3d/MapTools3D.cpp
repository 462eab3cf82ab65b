/*
 * Lists the map tools of the 3D tool bar in a table built on the first call and shared afterwards.
 * Each row carries its own instance of makeTool, so a caller can make a tool without knowing its
 * class.
 */
#include "MapTools3D.h"

#include "gmaptooladd3dpoint.h"
#include "gmaptooladdflowerbed.h"
#include "gmaptooladdsurface.h"
#include "gmaptooladdviable.h"

namespace {

// Tool must derive from GMapTool, need no constructor arguments and offer setVynNet.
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
        {"creatFlowerfed", "三维队列", "35.png", &makeTool<gmaptooladdflowerbed>, true,
         "二维视图中按住右键拖出一条长于1米的线设置队列；右键单击队列添加控制点"},
        {"creatDatumMark", "个体对象", "KOVA-icons_39.png", &makeTool<gmaptooladd3dpoint>, true,
         "二维视图中右键点击要放置三维个体对象的位置，再选择模型"},
        {"creatBaseFace", "三维面域", "KOVA-icons_40.png", &makeTool<gmaptooladdsurface>, true,
         "在二维视图中右键依次点击面域的角点，双击结束（至少三个角点）"},
        {"creatViavle", "添加高架立柱(二维视图)", "viaduct.png", &makeTool<gmaptooladdviable>, false,
         "在二维视图中右键点击高架路段的一条车道，在弹出的窗口中设置立柱"},
    };
    return entries;
}
