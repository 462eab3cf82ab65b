#include "SpecialWords.h"

SpecialWords::SpecialWords()
{
    insertWords();
    initVars();
}

void SpecialWords::insertWords()
{
    words.insert(QStringLiteral("机动车道"), QStringLiteral("MotorizedLane"));
    words.insert(QStringLiteral("机非共享车道"), QStringLiteral("MixedLane"));
    words.insert(QStringLiteral("非机动车道"), QStringLiteral("NonMotorizedLane"));
    words.insert(QStringLiteral("公交专用道"), QStringLiteral("BusLane"));
    words.insert(QStringLiteral("激进型"), QStringLiteral("Positive"));
    words.insert(QStringLiteral("温和型"), QStringLiteral("Normal"));
    words.insert(QStringLiteral("保守型"), QStringLiteral("Negative"));
    words.insert(QStringLiteral("自由行驶"), QStringLiteral("FreeRunning"));
    words.insert(QStringLiteral("左侧"), QStringLiteral("LeftSide"));
    words.insert(QStringLiteral("右侧"), QStringLiteral("RightSide"));
    words.insert(QStringLiteral("高速路"), QStringLiteral("Freeway"));
    words.insert(QStringLiteral("高速公路"), QStringLiteral("Freeway"));
    words.insert(QStringLiteral("城市快速路"), QStringLiteral("Expressway"));
    words.insert(QStringLiteral("匝道"), QStringLiteral("Ramp"));
    words.insert(QStringLiteral("城市主干道"), QStringLiteral("ArterialRoad"));
    words.insert(QStringLiteral("城市主要干道"), QStringLiteral("ArterialRoad"));
    words.insert(QStringLiteral("城市支路"), QStringLiteral("AccessRoad"));
    words.insert(QStringLiteral("次要干道"), QStringLiteral("SecondaryRoad"));
    words.insert(QStringLiteral("城市次干道"), QStringLiteral("SecondaryRoad"));
    words.insert(QStringLiteral("人行道"), QStringLiteral("Sidewalk"));
    words.insert(QStringLiteral("机非共享"), QStringLiteral("MixedLane"));
    words.insert(QStringLiteral("路侧式"), QStringLiteral("Curbside"));
    words.insert(QStringLiteral("港湾式"), QStringLiteral("BusBay"));
    words.insert(QStringLiteral("标准检测器"), QStringLiteral("StandardDetector"));
    words.insert(QStringLiteral("小客车"), QStringLiteral("Car"));
    words.insert(QStringLiteral("大客车"), QStringLiteral("Coach"));
    words.insert(QStringLiteral("公交车"), QStringLiteral("Bus"));
    words.insert(QStringLiteral("货车"), QStringLiteral("Truck"));
    words.insert(QStringLiteral("电动车"), QStringLiteral("Escooter"));
    words.insert(QStringLiteral("自行车"), QStringLiteral("Bicycle"));
    words.insert(QStringLiteral("行人"), QStringLiteral("Pedestrian"));
    words.insert(QStringLiteral("工程车"), QStringLiteral("EngineeringVehicle"));
    words.insert(QStringLiteral("消防车"), QStringLiteral("FireEngine"));
    words.insert(QStringLiteral("救护车"), QStringLiteral("Ambulance"));
    words.insert(QStringLiteral("大型飞机"), QStringLiteral("Plane"));
    words.insert(QStringLiteral("小型飞机"), QStringLiteral("Helicopter"));
    words.insert(QStringLiteral("大飞机"), QStringLiteral("Plane"));
    words.insert(QStringLiteral("小飞机"), QStringLiteral("Helicopter"));
    words.insert(QStringLiteral("重型货车"), QStringLiteral("BigTruck"));
    words.insert(QStringLiteral("默认"), QStringLiteral("Default"));
    words.insert(QStringLiteral("红"), QStringLiteral("Red"));
    words.insert(QStringLiteral("黄"), QStringLiteral("Yellow"));
    words.insert(QStringLiteral("绿"), QStringLiteral("Green"));
    words.insert(QStringLiteral("灰"), QStringLiteral("Grey"));
    words.insert(QStringLiteral("白"), QStringLiteral("White"));
    words.insert(QStringLiteral("是"), QStringLiteral("Yes"));
    words.insert(QStringLiteral("否"), QStringLiteral("No"));
}

QString SpecialWords::getWord(const QString& zh) const
{
    if (!(dbIsEnglish && langIsNotZh))
        return zh;
    const auto it = words.constFind(zh);
    if (it == words.constEnd() || it.value().isEmpty())
        return zh;
    return it.value();
}

QString SpecialWords::trZhToEn(const QString& word) const
{
    return getWord(word);
}

QString SpecialWords::trEnToZh(const QString& word) const
{
    if (langIsNotZh)
        return word;
    for (auto it = words.constBegin(); it != words.constEnd(); ++it) {
        if (it.value() == word)
            return it.key();
    }
    return word;
}

void SpecialWords::initVars()
{
    mMotorizedLane = getWord(QStringLiteral("机动车道"));
    mMixedLane = getWord(QStringLiteral("机非共享车道"));
    mNonMotorizedLane = getWord(QStringLiteral("非机动车道"));
    mBusLane = getWord(QStringLiteral("公交专用道"));
    mPositive = getWord(QStringLiteral("激进型"));
    mNormal = getWord(QStringLiteral("温和型"));
    mNegative = getWord(QStringLiteral("保守型"));
    mFreeRunning = getWord(QStringLiteral("自由行驶"));
    mLeftSide = getWord(QStringLiteral("左侧"));
    mRightSide = getWord(QStringLiteral("右侧"));
    mFreeway = getWord(QStringLiteral("高速路"));
    mFreewayAlt = getWord(QStringLiteral("高速公路"));
    mExpressway = getWord(QStringLiteral("城市快速路"));
    mRamp = getWord(QStringLiteral("匝道"));
    mArterialRoad = getWord(QStringLiteral("城市主干道"));
    mArterialRoadAlt = getWord(QStringLiteral("城市主要干道"));
    mAccessRoad = getWord(QStringLiteral("城市支路"));
    mSecondaryRoadAlt = getWord(QStringLiteral("次要干道"));
    mSecondaryRoad = getWord(QStringLiteral("城市次干道"));
    mSidewalk = getWord(QStringLiteral("人行道"));
    mMixedLaneAlt = getWord(QStringLiteral("机非共享"));
    mCurbside = getWord(QStringLiteral("路侧式"));
    mBusBay = getWord(QStringLiteral("港湾式"));
    mStandardDetector = getWord(QStringLiteral("标准检测器"));
    mCar = getWord(QStringLiteral("小客车"));
    mCoach = getWord(QStringLiteral("大客车"));
    mBus = getWord(QStringLiteral("公交车"));
    mTruck = getWord(QStringLiteral("货车"));
    mEscooter = getWord(QStringLiteral("电动车"));
    mBicycle = getWord(QStringLiteral("自行车"));
    mPedestrian = getWord(QStringLiteral("行人"));
    mEngineeringVehicle = getWord(QStringLiteral("工程车"));
    mFireEngine = getWord(QStringLiteral("消防车"));
    mAmbulance = getWord(QStringLiteral("救护车"));
    mPlane = getWord(QStringLiteral("大型飞机"));
    mHelicopter = getWord(QStringLiteral("小型飞机"));
    mPlaneAlt = getWord(QStringLiteral("大飞机"));
    mHelicopterAlt = getWord(QStringLiteral("小飞机"));
    mBigTruck = getWord(QStringLiteral("重型货车"));
    mDefault = getWord(QStringLiteral("默认"));
    mRed = getWord(QStringLiteral("红"));
    mYellow = getWord(QStringLiteral("黄"));
    mGreen = getWord(QStringLiteral("绿"));
    mGrey = getWord(QStringLiteral("灰"));
    mWhite = getWord(QStringLiteral("白"));
    mYes = getWord(QStringLiteral("是"));
    mNo = getWord(QStringLiteral("否"));
}
