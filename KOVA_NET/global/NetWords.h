// The network library's table of user texts: message-box titles, questions, error texts, undo
// names and labels of the scene, the view, the map tools, the network builder, the network
// interface and the zone items. Every text is passed through QObject::tr once, when the library is
// loaded (before any of its functions runs), so it takes the translator installed at that time; the
// table is only read afterwards, from any thread. Some texts appear twice: each entry has its own
// users. Placeholders (%1, %2) are filled with QString::arg.
#pragma once
#include <QString>

#include "KovaNetGlobal.h"

namespace NetWord {
enum Id {
    BusLineDefaultApplication, // "公交"
    GuideArrowTooNearEnds,     // "导向箭头距离路段起终点不能小于9米"
    BusLineLabelName,          // "线路 名称:%1"
    BusLineLabelCount,         // "线路 条数:%1"
    MapToolErrorTitle,         // "错误信息"
    AskRemoveConnector,        // "删除所选连接段吗？"
    AskRemoveLink,             // "删除所选路段吗？"
    HintTitle,                 // "提示信息"
    StatusSegmentLength,       // "线段长度 :%1m"
    StatusMousePosition,       // "鼠标位置 :%1, %2"
    UndoMoveNet,               // "移动路网"
    UndoMoveVertex,            // "断点移动"
    LinkHasOtherSettings,      // "路段上已有其他设置，无法删除"
    ViewHintTitle,             // "提示信息"
    UndoRemoveVertex,          // "移除断点"
    UndoRemoveLink,            // "移除路段"
    UndoRemoveConnector,       // "移除连接段"
    UndoRemoveGuideArrow,      // "移除导向箭头"
    UndoRemoveDecisionPoint,   // "移除决策点"
    UndoRemoveRouting,         // "移除路径"
    UndoRemoveSignalLamp,      // "移除信号灯"
    UndoRemoveDeparturePoint,  // "移除发车点"
    UndoRemoveCollector,       // "移除采集器"
    UndoRemoveQueueCounter,    // "移除排队计数器"
    UndoRemoveTravelDetector,  // "移除行程时间检测器"
    UndoRemoveReduceSpeedArea, // "移除限速区"
    UndoRemoveVehicleDetector, // "移除检测器"
    UndoRemoveBusStation,      // "移除公交站点"
    UndoRemoveBusLine,         // "移除公交线路"
    UndoRemoveRoadWorkZone,    // "移除施工区"
    UndoRemoveAccidentZone,    // "移除事故区"
    UndoRemoveReconstruction,  // "移除改扩建"
    UndoCopyNet,               // "复制路网"
    AskRemoveRegion,           // "确定删除所选面域吗？"
    AskRemoveSideWalk,         // "确定删除所选人行道吗？"
    AskRemoveCrossWalk,        // "确定删除所选人行横道吗？"
    AskRemoveStair,            // "确定删除所选扶梯吗？"
    ReduceSpeedLabel,          // "限%1"
    NodeIdError,               // "在获取结点ID时发生错误！"
    NodeVertexNotUnique,       // "路段结点与内点的关系不具有唯一性！"
    VertexIdError,             // "在获取内点ID时发生错误，或路段与内点的关系不具有唯一性！"
    FromLaneInvalid,           // "起始车道的序号为%1无效"
    ToLaneInvalid,             // "目标车道的序号为%1无效"
    ConnectorIdError,          // "在获取连接段ID时发生错误！"
    ConnectorLinkNotUnique,    // "连接段与路段的关系不具有唯一性！"
    LaneConnectorNotUnique,    // "连接段或车道连接不具有唯一性！"
    NetInterfaceErrorTitle,    // "错误信息"
    DispatchPointIdError,      // "在获取发车点ID时发生错误！"
    CollectorIdError,          // "在获取车辆信息采集器ID时发生错误！"
    QueueCounterIdError,       // "在获取排队计数器ID时发生错误！" (on a link)
    QueueCounterOnConnectorIdError, // "在获取排队计数器ID时发生错误！" (on a connector)
    TravelDetectorIdError,          // "在获取行程时间检测器ID时发生错误！"
    SignalPhaseIdError,             // "在获取信号相位ID时发生错误！"
    SignalLampIdError,              // "在获取信号灯ID时发生错误！"
    BusLineIdError,                 // "在获取公交线路ID时发生错误！"
    GuideArrowIdError,              // "获取导向箭头ID时发生错误"
    AccidentZoneLabel,              // "事%1"
    RoadWorkZoneLabel,              // "施:%1"
    BorrowedLabel,                  // "借:%1"
    LimitedZoneLabel,               // "限行:%1"
    // Road-work zones: area labels and the titles of the zone editors' message boxes.
    RoadWorkAreaLabel,       // "施工:作业区"
    RoadWorkBufferLabel,     // "施工:缓冲区"
    RoadWorkTransitionLabel, // "施工:过渡区"
    ZoneWarningTitle,        // "警告"
    ZoneInformationTitle,    // "提示"
    ZoneCriticalTitle,       // "错误"
    // Network interface: id failures of signal controllers and signal plans.
    SignalControllerIdError, // "在获取获取信号机ID时发生错误！"
    SignalPlanIdError,       // "在获取获取信控方案ID时发生错误！"
    Count
};
} // namespace NetWord

// The translated texts, indexed by NetWord::Id.
extern KOVA_NET_EXPORT const QString gNetWords[NetWord::Count];
