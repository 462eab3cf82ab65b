// The record library's fixed table of user-visible texts (release history, default
// names written by the database upgrade, the lane-id error report, the default
// colouring rule names). Each text passes once through QObject::tr when the library
// is loaded, so it is translated only when a translator was installed before that.
// The one instance, gDbWords, is read-only after construction.
#pragma once
#include <QString>

#include "KovaDbGlobal.h"

struct KOVA_DB_EXPORT DbWords
{
    DbWords();

    QString productName;          // "KOVA RI微观交通仿真软件"
    QString internationalEdition; // "v2.2.0 国际化版本"
    QString releaseHistoryHeader; // "版本名称,版本时间,更新内容\n"
    QString releaseEntryName;     // "KOVA RI微观交通仿真软件_V2.2.0"
    QString defaultName;          // "默认"
    QString pedestrianMan;        // "男士"
    QString pedestrianWoman;      // "女士"
    QString pedestrianElder;      // "老人"
    QString pedestrianChild;      // "儿童"
    QString laneIdError;          // "在获取车道ID时发生错误！"
    QString errorTitle;           // "错误信息"
    QString colorByRoadType;      // "按道路类型"
    QString colorByVehicleType;   // "按车辆类型"
};

extern KOVA_DB_EXPORT DbWords gDbWords;
