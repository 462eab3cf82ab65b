// The model library's table of texts: labels, menu and dialog titles, messages, result-file name
// pieces and CSV heading lines of the built-in models. One instance, gModelWords, made when the
// library is loaded (each text passed once through tr in the context "QObject", so it takes the
// translator installed then) and only read afterwards, from any thread. Equal texts in separate
// fields have users of their own. Texts ending in "\n" are whole heading lines; pieces beginning
// with "/" are appended to a result folder path; %1..%3 are filled with QString::arg. Each field
// is named after the model that uses it and its place in the table.
#pragma once
#include <QObject>
#include <QString>

#include "KovaModelGlobal.h"

class KOVA_MODEL_EXPORT KOVA_MODEL_Words : public QObject
{
public:
    KOVA_MODEL_Words();
    ~KOVA_MODEL_Words() override;
    KOVA_MODEL_Words(const KOVA_MODEL_Words&) = delete;
    KOVA_MODEL_Words& operator=(const KOVA_MODEL_Words&) = delete;

    // Interaction
    const QString mInteraction001; // "1优先2"
    const QString mInteraction002; // "1让行2"
    const QString mInteraction003; // "忽略冲突"
    const QString mInteraction004; // "同等路权"
    const QString mInteraction005; // "未知"

    // Pedestrian
    const QString mPedestrian006; // "/轨迹_行人基本信息"
    const QString mPedestrian007; // "/轨迹_行人轨迹"
    const QString mPedestrian008; // "行人ID,类型,半径(m),质量(kg)\n"
    const QString mPedestrian009; // "时间(ms),行人ID,位置(m),当前速度(m/s),当前加速度(m/s^2),角度,面域ID\n"
    const QString mPedestrian010; // "/行人行程时间检测器_集计数据_"
    const QString mPedestrian011; // "/行人行程时间检测器_样本数据_"
    const QString
        mPedestrian012; // "统计时段,起始时间(s),结束时间(s),平均行程时间(s),平均行程距离(m),人均延误(s),行人数\n"
    const QString
        mPedestrian013; // "统计时段,起始时间(s),结束时间(s),行人ID,检测起始时间(s),检测结束时间(s),行程时间(s),行程距离(m),延误(s),期望速度(m/s)\n"

    // RoadWork
    const QString mRoadWork014; // "错误信息"
    const QString mRoadWork015; // "在获取施工区ID时发生错误"
    const QString mRoadWork016; // "施工区编辑"
    const QString mRoadWork017; // "至少要选择一条车道"
    const QString mRoadWork018; // "所选车道应该连续"
    const QString mRoadWork019; // "所有车道均施工，施工区无效，建议借道"
    const QString mRoadWork020; // "施工区距离路段起点或终点小于20m"
    const QString mRoadWork021; // "结束时间大于等于开始时间"
    const QString mRoadWork022; // "限速小于等于0"
    const QString mRoadWork023; // "施工开始时间小于0"
    const QString mRoadWork024; // "施工结束时间小于等于0"
    const QString mRoadWork025; // "警示区长度小于0"
    const QString mRoadWork026; // "上游过渡区长度小于0"
    const QString mRoadWork027; // "缓冲区长度小于0"
    const QString mRoadWork028; // "工作区长度小于等于0"
    const QString mRoadWork029; // "下游过渡区长度小于0"
    const QString mRoadWork030; // "终止区长度小于0"
    const QString mRoadWork031; // "选择"
    const QString mRoadWork032; // "车道序号"
    const QString mRoadWork033; // "提示"
    const QString mRoadWork034; // "施工区未包含最内侧车道"
    const QString mRoadWork035; // "错误信息"
    const QString mRoadWork036; // "在获取改扩建ID时发生错误"
    const QString mRoadWork037; // "规范保通长度有重叠未生效"
    const QString mRoadWork038; // "在获取限行区ID时发生错误"
    const QString mRoadWork039; // "施工区开始时间大于0，无法借道"
    const QString mRoadWork040; // "禁止右侧车道借道"
    const QString mRoadWork041; // "改扩建编辑"
    const QString mRoadWork042; // "借道数小于1"
    const QString mRoadWork043; // "借道数大于或等于对向车道数"
    const QString mRoadWork044; // "借道数大于施工区车道数"
    const QString mRoadWork045; // "持续时间不能小于等于0"
    const QString mRoadWork046; // "保通开口起点超出路段"
    const QString mRoadWork047; // "借道失败"
    const QString mRoadWork048; // "限速小于等于0"
    const QString mRoadWork049; // "保通开口长度小于等于0"
    const QString mRoadWork050; // "保通开口详细参数编辑"
    const QString mRoadWork051; // "保通长度小于等于0"
    const QString mRoadWork052; // "速度小于等于0"
    const QString mRoadWork053; // "保通计算公式"

    // Toll
    const QString mToll054; // "在获取 TollLane ID时发生错误！"
    const QString mToll055; // "在获取 TollParkingTimeDis ID时发生错误！"
    const QString mToll056; // "限%1"
    const QString mToll057; // "收费站"
    const QString mToll058; // "收费车道"
    const QString mToll059; // "收费路径决策点"
    const QString mToll060; // "新建收费路径"
    const QString mToll061; // "删除收费路径"
    const QString mToll062; // "收费车道参数设置"
    const QString mToll063; // "收费车道列表"
    const QString mToll064; // "错误信息"
    const QString mToll065; // "错误"
    const QString mToll066; // "当前车道已存在收费车道不能够重复创建。"
    const QString mToll067; // "收费车道起点到收费车道终点长度不能小于8m。"
    const QString mToll068; // "收费站两点必须在同一条收费车道上才能创建。"
    const QString mToll069; // "路径已存在!"
    const QString mToll070; // "获取TollDeciRoutingID错误!"
    const QString mToll071; // "从决策点到当前车道经过的最短路径未找到可用的车道连接!"
    const QString mToll072; // "至少需要存在一个启用的收费区域!"
    const QString mToll073; // "时间分布详情"
    const QString mToll074; // "速度分布详情"
    const QString mToll075; // "参数错误"
    const QString mToll076; // "编号为%1的车辆分布中存在重复车辆设置，请修改后重试！"
    const QString mToll077; // "新建收费决策点"
    const QString mToll078; // "获取TollDeciPointID出错!"
    const QString mToll079; // "收费决策点%1"
    const QString mToll080; // "编辑收费决策点"
    const QString mToll081; // "提示信息"
    const QString
        mToll082; // "静态路径【%1】时间段【%2-%3】在车型对车道选择的分布中:存在重复车型的设置，请修改后尝试。"
    const QString mToll083; // "路径编号"
    const QString mToll084; // "静态路径编号"
    const QString mToll085; // "收费路径编号"
    const QString mToll086; // "收费车道编号"
    const QString mToll087; // "收费设施类型"
    const QString mToll088; // "车道内ETC占比"
    const QString mToll089; // "车辆类型"
    const QString mToll090; // "收费车道编号%1"
    const QString mToll091; // "起始时间"
    const QString mToll092; // "终止时间"
    const QString mToll093; // "收费车道编辑"
    const QString mToll094; // "收费区域长度最小不少于8m。"
    const QString mToll095; // "收费区域总长度大于收费通道长度请重新设置!"
    const QString mToll096; // "收费区域:编号[%1]的停车时间分布设置有误请修改后尝试."
    const QString mToll097; // "至少启用一个收费区域!"
    const QString mToll098; // "仿真作用起始时间必须小于终止时间!"
    const QString mToll099; // "根据起点位置和长度计算，收费车道终点超出当前车道长度!"
    const QString mToll100; // "收费区域:编号[%1]的停车时间分布设置有误请修改后尝试."
    const QString mToll101; // "是"
    const QString mToll102; // "否"
    const QString mToll103; // "序号"
    const QString mToll104; // "编号"
    const QString mToll105; // "收费类型"
    const QString mToll106; // "停车时间分布"
    const QString mToll107; // "启用状态"

    // Emissions
    const QString mEmissions108; // "排放"
    const QString mEmissions109; // "排放实时计算基础参数"
    const QString mEmissions110; // "排放实时折线图参数"
    const QString mEmissions111; // "排放实时热力图参数"
    const QString mEmissions112; // "设置排放评价区域"
    const QString mEmissions113; // "实时排放图表"
    const QString mEmissions114; // "排放结果(实时输出数据)"
    const QString mEmissions115; // "排放结果(轨迹重计算)"
    const QString mEmissions116; // "无排放/绿色车型"
    const QString mEmissions117; // "排放评价区域编辑"
    const QString mEmissions118; // "确定"
    const QString mEmissions119; // "取消"
    const QString mEmissions120; // "对象类型"
    const QString mEmissions121; // "对象编号"
    const QString mEmissions122; // "对象名称"
    const QString mEmissions123; // "警告"
    const QString mEmissions124; // "排放评价区域名称不能重复!"
    const QString mEmissions125; // "路段"
    const QString mEmissions126; // "连接段"
    const QString mEmissions127; // "/排放轨迹计算基本信息.json"
    const QString mEmissions128; // "(实时)/"
    const QString mEmissions129; // "/排放_新增_"
    const QString mEmissions130; // "/排放_累计_"
    const QString mEmissions131; // "_热力图.png"
    const QString mEmissions132; // "_热力图单点数据.csv"
    const QString mEmissions133; // "/排放基本信息.json"
    const QString mEmissions134; // "排放量(g/单位步长),车型"
    const QString mEmissions135; // "排放标准数据文件打开失败或解析失败"
    const QString mEmissions136; // "/排放_热力图_"
    const QString mEmissions137; // "时刻(s)"
    const QString mEmissions138; // "排放量(g)"
    const QString mEmissions139; // "新增排放(时间步长:"
    const QString mEmissions140; // "选择仿真时间文件夹"
    const QString mEmissions141; // "未选择文件夹！"
    const QString mEmissions142; // "不存在排放基本信息.json！"
    const QString mEmissions143; // "排放计算结果(实时数据)"
    const QString mEmissions144; // "稍等..."
    const QString mEmissions145; // "无法打开排放基本信息.json！"
    const QString mEmissions146; // "/排放评价(实时)_新增_"
    const QString mEmissions147; // "/排放评价(实时)_累计_"
    const QString mEmissions148; // "排放量(g/单位步长)"
    const QString mEmissions149; // "提示"
    const QString mEmissions150; // "图片保存在"
    const QString mEmissions151; // "无法打开:"
    const QString mEmissions152; // "无法解析:"
    const QString mEmissions153; // "/轨迹_车辆基本信息.csv"
    const QString mEmissions154; // "/轨迹_车辆轨迹.csv"
    const QString mEmissions155; // "(轨迹生成)"
    const QString mEmissions156; // "不存在排放轨迹计算基本信息.json！"
    const QString mEmissions157; // "不存在轨迹_车辆基本信息.csv！"
    const QString mEmissions158; // "不存在轨迹_车辆轨迹.csv！"
    const QString mEmissions159; // "排放计算结果(轨迹数据)"
    const QString mEmissions160; // "正在计算..."
    const QString mEmissions161; // "无法打开排放轨迹计算基本信息.json！"
    const QString mEmissions162; // "/排放评价(轨迹)_新增_"
    const QString mEmissions163; // "/排放评价(轨迹)_累计_"
    const QString mEmissions164; // "车型ID"
    const QString mEmissions165; // "车型名称"
    const QString mEmissions166; // "排放车型类型"
    const QString mEmissions167; // "时间(ms)"
    const QString mEmissions168; // "车辆ID"
    const QString mEmissions169; // "当前速度(m/s)"
    const QString mEmissions170; // "当前加速度(m/s^2)"
    const QString mEmissions171; // "道路ID"
    const QString mEmissions172; // "路段/连接段"
    const QString
        mEmissions173; // "排放轨迹计算要求数据必须包含字段:时间(ms),车辆ID,当前速度(m/s),当前加速度(m/s^2),道路ID,路段/连接段"
    // What a run started with the calculation on lacks, said at the start.
    const QString mEmissionsRunLacks;        // the box's lead: the calculation is on but lacks ...
    const QString mEmissionsNoArea;          // no evaluation area in the network
    const QString mEmissionsNoAreaSelected;  // areas, none taking part
    const QString mEmissionsNoVehicleType;   // no vehicle type taking part
    const QString mEmissionsNothingComputed; // so nothing is computed or written
    const QString mEmissionsLineChartOff;    // the live line chart is off: its window stays empty
    const QString mEmissionsCalculationOff;  // the calculation is off: the live charts stay empty
    const QString mEmissionsNoGasSelected;   // the line chart is on, but no gas is chosen

    // Junction
    const QString mJunction174; // "节点"
    const QString mJunction175; // "重构路径"
    const QString mJunction176; // "生成备选路径集(静态路径)"
    const QString mJunction177; // "节点流量编辑及路径分配"
    const QString mJunction178; // "节点评价参数设置"
    const QString mJunction179; // "节点可视化参数(折线图)"
    const QString mJunction180; // "节点可视化参数(柱状图)"
    const QString mJunction181; // "节点可视化参数(热力图)"
    const QString mJunction182; // "实时显示节点评价图表"
    const QString mJunction183; // "定义交叉口节点"
    const QString mJunction184; // "节点指标离线评价图表"
    const QString mJunction185; // "选择仿真结果文件夹"
    const QString mJunction186; // "警告"
    const QString mJunction187; // ""
    const QString mJunction188; // ""
    const QString mJunction189; // ""

    // Parking
    const QString mParking190; // "停车场"
    const QString mParking191; // "停车区域"
    const QString mParking192; // "停车决策点"
    const QString mParking193; // "新建停车决策路径"
    const QString mParking194; // "删除停车决策路径"
    const QString mParking195; // "停车时间分布"
};

extern KOVA_MODEL_EXPORT const KOVA_MODEL_Words gModelWords;
