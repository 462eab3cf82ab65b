// The kernel's table of texts: names and headers of the result files, the labels of the
// run-conditions file, the driving styles, the caution messages and a few messages of the
// threads. One instance, gSimuWords, made when the library is loaded (each text passed once
// through tr, so it takes the translator installed then) and only read afterwards, from any
// thread. Some texts occur two or three times: each field has users of its own. Placeholders
// (%1, %2) are filled with QString::arg. Texts ending in "\n" are whole header lines; file
// names begin with "/" so that they can be appended to a folder path.
#pragma once
#include <QObject>
#include <QString>

#include "KovaSimuGlobal.h"

class KOVA_SIMU_EXPORT KOVA_SIMU_Words : public QObject
{
    Q_OBJECT
public:
    KOVA_SIMU_Words();
    ~KOVA_SIMU_Words() override;
    KOVA_SIMU_Words(const KOVA_SIMU_Words&) = delete;
    KOVA_SIMU_Words& operator=(const KOVA_SIMU_Words&) = delete;

    // Bus-line files.
    const QString mBusAggrFilePrefix;   // "/公交_集计数据_"
    const QString mBusSampleHeader;     // one row per bus and section between stations
    const QString mBusAggrHeader;       // one row per bus
    const QString mBusSampleFilePrefix; // "/公交_样本数据_"

    // Lane kinds, vehicle kinds, lamp colours (read by no component today).
    const QString mLaneMixed;          // "机非共享"
    const QString mLaneNonMotor;       // "非机动车道"
    const QString mLaneBus;            // "公交专用道"
    const QString mPedestrian;         // "行人"
    const QString mElectricBike;       // "电动车"
    const QString mBicycle;            // "自行车"
    const QString mEngineering;        // "工程"
    const QString mSmallAircraft;      // "小型飞机"
    const QString mLargeAircraft;      // "大型飞机"
    const QString mEngineeringVehicle; // "工程车"
    const QString mFireEngine;         // "消防车"
    const QString mAmbulance;          // "救护车"
    const QString mGreen;              // "绿"
    const QString mRed;                // "红"
    const QString mYellow;             // "黄"

    // Driving styles of vehicles created through the simulation interface.
    const QString mStyleAggressive;   // "激进型"
    const QString mStyleModerate;     // "温和型"
    const QString mStyleConservative; // "保守型"

    // Run-conditions file.
    const QString mConditionFileName;    // "运行环境及仿真用时.txt" (no leading "/")
    const QString mConditionVersion;     // "软件版本："
    const QString mConditionPlugin;      // "插件名称："
    const QString mConditionNet;         // "路网："
    const QString mConditionAccuracy;    // "仿真精度(每秒计算次数)："
    const QString mConditionMultiple;    // "加速倍数："
    const QString mConditionSimuSeconds; // "仿真时长(秒)："
    const QString mConditionRealSeconds; // "实际用时(秒)："
    const QString mConditionDateFormat;  // QDateTime format of the two real times
    const QString mConditionStartTime;   // "仿真开始现实时间："
    const QString mConditionStopTime;    // "仿真结束现实时间："

    // Queue-counter lane file.
    const QString mQueueLaneFileName;    // "/排队计数器_车道关系"
    const QString mQueueLaneHeader;      // header line
    const QString mQueueLaneOnLink;      // "路段"
    const QString mQueueLaneOnConnector; // "连接段"

    // Vehicle colour words (read by no component today; the trajectory file asks the network
    // vocabulary for its colour words).
    const QString mColorWhite;  // "白"
    const QString mColorYellow; // "黄"
    const QString mColorGray;   // "灰"

    // Trajectory files.
    const QString mTraceBasicFileName; // "/轨迹_车辆基本信息"
    const QString mTraceFileName;      // "/轨迹_车辆轨迹"
    const QString mTraceBasicHeader;   // header line of the basic file
    const QString mTraceHeader;        // header line of the trajectory file without a chosen header
    const QString mColumnTime;         // "时间(ms)" (also the lamp-state file)
    const QString mColumnVehicleId;    // "车辆ID"
    const QString mColumnSpeed;        // "当前速度(m/s)"
    const QString mColumnAcce;         // "当前加速度(m/s^2)"
    const QString mColumnDistance;     // "行程距离(m)"
    const QString mColumnAngle;        // "角度"
    const QString mColumnRoadId;       // "道路ID"
    const QString mColumnRoadKind;     // "路段/连接段"
    const QString mTraceOnLink;        // "路段\n", ends a row
    const QString mTraceOnConnector;   // "连接段\n", ends a row

    // Lamp-state file.
    const QString mLampFileName;       // "/信号灯_灯态输出"
    const QString mColumnLampId;       // "信号灯ID"
    const QString mColumnLampColor;    // "当前灯色"
    const QString mColumnCountdown;    // "倒计时(s)"
    const QString mColumnPhaseId;      // "所属相位ID"
    const QString mColumnLampGroupId;  // "所属灯组ID" (never written)
    const QString mColumnControllerId; // "所属信号机ID"
    const QString mColumnXPixel;       // "X(px-像素)" (both files)
    const QString mColumnYPixel;       // "Y(px-像素)"
    const QString mColumnZPixel;       // "Z(px-像素)"
    const QString mColumnXMetre;       // "X(m)" (both files)
    const QString mColumnYMetre;       // "Y(m)"
    const QString mColumnZMetre;       // "Z(m)"

    // Vehicle-detector file.
    const QString mDetectorSampleFilePrefix; // "/检测器_样本数据_"
    const QString mDetectorSampleHeader;

    // Data-collector files.
    const QString mCollectorAggrFilePrefix;   // "/数据采集点_集计数据_"
    const QString mCollectorSampleFilePrefix; // "/数据采集点_样本数据_"
    const QString mCollectorAggrHeader;
    const QString mCollectorSampleHeader;

    // Driving-state information text: id, gap to the front vehicle, distance to the end.
    const QString mDrivingInfo;

    // Read by no component today.
    const QString mBus;                 // "公交车"
    const QString mLaneBus2;            // "公交专用道"
    const QString mStyleAggressive2;    // "激进型"
    const QString mLaneMixed2;          // "机非共享"
    const QString mPedestrian2;         // "行人"
    const QString mBusStationBay;       // "港湾式"
    const QString mStyleAggressive3;    // "激进型"
    const QString mStyleModerate2;      // "温和型"
    const QString mStyleConservative2;  // "保守型"
    const QString mBus2;                // "公交车"
    const QString mWorkerDrivingError;  // a worker's error while driving its vehicles
    const QString mWorkerDrivingError2; // the same text

    // Worker thread message about its stop flag.
    const QString mWorkerStopFlagHint;

    // Queue-counter files.
    const QString mQueueAggrFilePrefix;   // "/排队计数器_集计数据_"
    const QString mQueueSampleFilePrefix; // "/排队计数器_样本数据_"
    const QString mQueueAggrHeader;
    const QString mQueueSampleHeader;

    // Travel-time detector files.
    const QString mTravelAggrFilePrefix;   // "/行程时间检测器_集计数据_"
    const QString mTravelSampleFilePrefix; // "/行程时间检测器_样本数据_"
    const QString mTravelAggrHeader;
    const QString mTravelSampleHeader;

    // Caution messages (V2X).
    const QString mCautionOverspeed;           // "超速%1%"
    const QString mCautionSpeedLimitAhead;     // "前方%1米限制时速%2"
    const QString mCautionUnsignalledJunction; // "前方%1米进入无信控路口"
    const QString mCautionMergeCollision;      // "前方%1米存在汇入碰撞风险"
    const QString mCautionCloseGap;            // "车距较近，小心驾驶"
    const QString mCautionMergingVehicle;      // "前方%1米有汇入车辆"
    const QString mCautionCloseGap2;           // "车距较近，小心驾驶"
    const QString mCautionCollisionRisk;       // "存在碰撞风险，小心驾驶"
    const QString mCautionCollisionAhead;      // "前方%1米存在碰撞风险"
    const QString mCautionRoadWorkAhead;       // "前方%1米施工区限制时速%2"
    const QString mCautionRoadWorkOverspeed;   // "正在通过施工区,施工区限制时速%1,已超速"
    const QString mCautionRoadWorkPassing;     // "正在通过施工区"
    const QString mCautionAccidentAhead;       // "前方%1米发生交通事故"
    const QString mCautionAccidentSlowDown;    // "正在通过事故区,请减速慢行"
    const QString mCautionAccidentPassing;     // "正在通过事故区"
    const QString mCautionLimitedAhead;        // "前方%1米有限行区"
    const QString mCautionLimitedPassing;      // "正在通过限行区"
};

extern KOVA_SIMU_EXPORT KOVA_SIMU_Words gSimuWords;
