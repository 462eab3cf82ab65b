/*
 * Fills the table of user-visible texts in one initialiser list, in the order the struct declares
 * them; a text without a translation keeps its Chinese source, which QObject::tr returns
 * unchanged.
 */
#include "DbWords.h"

#include <QObject>

DbWords::DbWords()
    : productName(QObject::tr("KOVA RI微观交通仿真软件")), internationalEdition(QObject::tr("v2.2.0 国际化版本")),
      releaseHistoryHeader(QObject::tr("版本名称,版本时间,更新内容\n")),
      releaseEntryName(QObject::tr("KOVA RI微观交通仿真软件_V2.2.0")), defaultName(QObject::tr("默认")),
      pedestrianMan(QObject::tr("男士")), pedestrianWoman(QObject::tr("女士")), pedestrianElder(QObject::tr("老人")),
      pedestrianChild(QObject::tr("儿童")), laneIdError(QObject::tr("在获取车道ID时发生错误！")),
      errorTitle(QObject::tr("错误信息")), colorByRoadType(QObject::tr("按道路类型")),
      colorByVehicleType(QObject::tr("按车辆类型"))
{}
