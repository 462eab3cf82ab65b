/*
 * Fills the kernel's shared texts once, while the library's static objects are being built. The
 * constructor passes each literal through tr and stores the result in a const field, so a
 * translator installed later changes nothing here. Code that runs in another source file's static
 * initialisation must not read gSimuWords, because the order between files is not fixed. Message
 * texts are stored as patterns and filled by their users: mCautionSpeedLimitAhead with 100 and 60
 * reads "前方100米限制时速60", and in mCautionOverspeed the last percent sign has no digit after it, so
 * arg leaves it in place and 20 gives "超速20%". A translation of a header line has to keep its
 * commas and its closing line break, or the columns shift.
 */
#include "KOVA_SIMU_Words.h"

// Made when the library is loaded; read-only afterwards.
KOVA_SIMU_Words gSimuWords;

// In the order of the fields (the initialiser list must follow the declaration order).
KOVA_SIMU_Words::KOVA_SIMU_Words()
    : mBusAggrFilePrefix(tr("/公交_集计数据_")),
      mBusSampleHeader(tr("线路编号,线路名称,车辆ID,行驶区间,乘客数,行程距离(m),行程时间(s),车辆停车次数,车辆停车时间("
                          "s),车辆区间停车时间(s),车辆站点停靠时间(s),站点编号,上客数,下客数,乘客站点平均侯车时间(s),"
                          "乘客总候车时间(s),乘客总停车时间(s),乘客区间总停车时间(s),乘客区间平均停车时间(s),"
                          "乘客站点总停车时间(s),乘客站点平均停车时间(s)\n")),
      mBusAggrHeader(tr("线路编号,线路名称,车辆ID,总上车乘客,总行程距离(m),总行程时间(s),车辆停车次数,车辆停车时间(s),"
                        "车辆区间停车时间(s),车辆站点停靠时间(s),乘客站点总候车时间(s),乘客站点平均候车时间(s),"
                        "乘客总停车时间(s),乘客区间总停车时间(s),乘客站点总停车时间(s)\n")),
      mBusSampleFilePrefix(tr("/公交_样本数据_")), mLaneMixed(tr("机非共享")), mLaneNonMotor(tr("非机动车道")),
      mLaneBus(tr("公交专用道")), mPedestrian(tr("行人")), mElectricBike(tr("电动车")), mBicycle(tr("自行车")),
      mEngineering(tr("工程")), mSmallAircraft(tr("小型飞机")), mLargeAircraft(tr("大型飞机")),
      mEngineeringVehicle(tr("工程车")), mFireEngine(tr("消防车")), mAmbulance(tr("救护车")), mGreen(tr("绿")),
      mRed(tr("红")), mYellow(tr("黄")), mStyleAggressive(tr("激进型")), mStyleModerate(tr("温和型")),
      mStyleConservative(tr("保守型")), mConditionFileName(tr("运行环境及仿真用时.txt")),
      mConditionVersion(tr("软件版本：")), mConditionPlugin(tr("插件名称：")), mConditionNet(tr("路网：")),
      mConditionAccuracy(tr("仿真精度(每秒计算次数)：")), mConditionMultiple(tr("加速倍数：")),
      mConditionSimuSeconds(tr("仿真时长(秒)：")), mConditionRealSeconds(tr("实际用时(秒)：")),
      mConditionDateFormat(tr("yyyy年MM月dd日 hh时mm分ss秒")), mConditionStartTime(tr("仿真开始现实时间：")),
      mConditionStopTime(tr("仿真结束现实时间：")), mQueueLaneFileName(tr("/排队计数器_车道关系")),
      mQueueLaneHeader(tr("排队计数器ID,排队计数器名,道路ID,道路类型,车道ID,车道连接下游车道ID\n")),
      mQueueLaneOnLink(tr("路段")), mQueueLaneOnConnector(tr("连接段")), mColorWhite(tr("白")), mColorYellow(tr("黄")),
      mColorGray(tr("灰")), mTraceBasicFileName(tr("/轨迹_车辆基本信息")), mTraceFileName(tr("/轨迹_车辆轨迹")),
      mTraceBasicHeader(tr("车辆ID,车型,期望速度(m/s),车长(m),车宽(m),颜色,起始路段ID,发车时间(ms)\n")),
      mTraceHeader(tr("时间(ms),车辆ID,当前速度(m/s),当前加速度(m/"
                      "s^2),行程距离(m),角度,X(px),Y(px),Z(px),X(m),Y(m),Z(m),道路ID,路段/连接段\n")),
      mColumnTime(tr("时间(ms)")), mColumnVehicleId(tr("车辆ID")), mColumnSpeed(tr("当前速度(m/s)")),
      mColumnAcce(tr("当前加速度(m/s^2)")), mColumnDistance(tr("行程距离(m)")), mColumnAngle(tr("角度")),
      mColumnRoadId(tr("道路ID")), mColumnRoadKind(tr("路段/连接段")), mTraceOnLink(tr("路段\n")),
      mTraceOnConnector(tr("连接段\n")), mLampFileName(tr("/信号灯_灯态输出")), mColumnLampId(tr("信号灯ID")),
      mColumnLampColor(tr("当前灯色")), mColumnCountdown(tr("倒计时(s)")), mColumnPhaseId(tr("所属相位ID")),
      mColumnLampGroupId(tr("所属灯组ID")), mColumnControllerId(tr("所属信号机ID")), mColumnXPixel(tr("X(px-像素)")),
      mColumnYPixel(tr("Y(px-像素)")), mColumnZPixel(tr("Z(px-像素)")), mColumnXMetre(tr("X(m)")),
      mColumnYMetre(tr("Y(m)")), mColumnZMetre(tr("Z(m)")), mDetectorSampleFilePrefix(tr("/检测器_样本数据_")),
      mDetectorSampleHeader(tr("仿真时刻(ms),检测器ID,检测车型,检测代码,信号灯组ID,相位编号,路段ID,车道编号\n")),
      mCollectorAggrFilePrefix(tr("/数据采集点_集计数据_")), mCollectorSampleFilePrefix(tr("/数据采集点_样本数据_")),
      mCollectorAggrHeader(tr("统计时段,起始时间(s),结束时间(s),平均车速(km/h),占有率(%),车辆数\n")),
      mCollectorSampleHeader(tr("统计时段,车辆ID,仿真时间(s),已行驶时间(s),车辆类型,车长(m), "
                                "期望速度(km/h),当前速度(km/h),当前加速度(m/s2),跟车距离(m),跟车时距(s)\n")),
      mDrivingInfo(tr("ID：%1, 前车距离:%2, 离终点距离:%3")), mBus(tr("公交车")), mLaneBus2(tr("公交专用道")),
      mStyleAggressive2(tr("激进型")), mLaneMixed2(tr("机非共享")), mPedestrian2(tr("行人")),
      mBusStationBay(tr("港湾式")), mStyleAggressive3(tr("激进型")), mStyleModerate2(tr("温和型")),
      mStyleConservative2(tr("保守型")), mBus2(tr("公交车")),
      mWorkerDrivingError(tr("线程在循环执行 pGVehicle->driving() 语句时发生错误")),
      mWorkerDrivingError2(tr("线程在循环执行 pGVehicle->driving() 语句时发生错误")),
      mWorkerStopFlagHint(tr("可能存在错误！或因为工作线程对mbStopped赋值没有加锁所致")),
      mQueueAggrFilePrefix(tr("/排队计数器_集计数据_")), mQueueSampleFilePrefix(tr("/排队计数器_样本数据_")),
      mQueueAggrHeader(tr("统计时段,起始时间(s),结束时间(s),最大排队长度(m),最小排队长度(m),平均排队长度(m),"
                          "平均排队车辆数(n),平均停车次数\n")),
      mQueueSampleHeader(tr("统计时段,起始时间(s),结束时间(s),采集时间(s),排队车数,排队长度(m),停车次数\n")),
      mTravelAggrFilePrefix(tr("/行程时间检测器_集计数据_")), mTravelSampleFilePrefix(tr("/行程时间检测器_样本数据_")),
      mTravelAggrHeader(tr("统计时段,起始时间(s),结束时间(s),平均行程时间(s),平均行程距离(m),车均延误(s),车辆数\n")),
      mTravelSampleHeader(tr("统计时段,起始时间(s),结束时间(s),车辆ID,检测起始时间(s),检测结束时间(s),行程时间(s),"
                             "行程距离(m),延误(s),期望速度(km/h)\n")),
      mCautionOverspeed(tr("超速%1%")), mCautionSpeedLimitAhead(tr("前方%1米限制时速%2")),
      mCautionUnsignalledJunction(tr("前方%1米进入无信控路口")), mCautionMergeCollision(tr("前方%1米存在汇入碰撞风险")),
      mCautionCloseGap(tr("车距较近，小心驾驶")), mCautionMergingVehicle(tr("前方%1米有汇入车辆")),
      mCautionCloseGap2(tr("车距较近，小心驾驶")), mCautionCollisionRisk(tr("存在碰撞风险，小心驾驶")),
      mCautionCollisionAhead(tr("前方%1米存在碰撞风险")), mCautionRoadWorkAhead(tr("前方%1米施工区限制时速%2")),
      mCautionRoadWorkOverspeed(tr("正在通过施工区,施工区限制时速%1,已超速")),
      mCautionRoadWorkPassing(tr("正在通过施工区")), mCautionAccidentAhead(tr("前方%1米发生交通事故")),
      mCautionAccidentSlowDown(tr("正在通过事故区,请减速慢行")), mCautionAccidentPassing(tr("正在通过事故区")),
      mCautionLimitedAhead(tr("前方%1米有限行区")), mCautionLimitedPassing(tr("正在通过限行区"))
{}

// The strings release their own data, so nothing is freed by hand. For gSimuWords this runs when
// the library is unloaded or the program exits, so threads that read the words must have ended by
// then; a QString copied from a field beforehand stays valid, since it shares ownership of the
// text.
KOVA_SIMU_Words::~KOVA_SIMU_Words() = default;
