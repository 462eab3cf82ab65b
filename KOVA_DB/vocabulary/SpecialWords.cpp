/*
 * Translates a fixed set of type words between their Chinese form and the English form that a
 * database may store. One map from Chinese to English serves both directions: getWord looks a key
 * up, trEnToZh searches the values. Two public flags decide whether a word is translated at all,
 * and they are read on each call. The grouped word variables are copies made by initVars, so it
 * has to run again after a flag or the map changes.
 */
#include "SpecialWords.h"

SpecialWords::SpecialWords()
{
    // Both flags are still false at this point, so initVars gives each variable its Chinese word;
    // English forms appear only when it is called again with both flags set.
    insertWords();
    initVars();
}

// Each Chinese key occurs once, but several keys share an English word, so the way back is not
// unique. Inserting an existing key would overwrite its English word.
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
    // Both spellings become "Freeway". Read back, that gives 高速公路, because its third character
    // sorts before that of 高速路; the insertion order plays no part.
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
    // The shorter spelling of the shared lane. As a prefix of the longer key it sorts first, so
    // "MixedLane" reads back as this one.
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
    // Both flags are needed: an English database under a Chinese interface still gets the Chinese
    // word here.
    if (!(dbIsEnglish && langIsNotZh))
        return zh;
    // constFind neither inserts a missing key nor detaches the map, so a lookup leaves the table
    // as it is.
    const auto it = words.constFind(zh);
    // The end test has to come first, since an end iterator has no value to read. A word outside
    // the table, such as a type name a user made up, passes through unchanged.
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
    // Only the interface language counts here, not dbIsEnglish. With a Chinese interface "Bus"
    // becomes 公交车; with another one it stays "Bus".
    if (langIsNotZh)
        return word;
    // The map is keyed by the Chinese word, so the English one is found by walking it in key order
    // and stopping at the first match. The comparison is exact and case-sensitive: "bus" is not
    // found. A word that is already Chinese matches no value and comes back as it is, so text from
    // a Chinese database goes through too.
    for (auto it = words.constBegin(); it != words.constEnd(); ++it) {
        if (it.value() == word)
            return it.key();
    }
    return word;
}

// The assignments don't depend on each other. A new word needs an entry in insertWords, a field in
// its group and a line here; if the key is spelled differently in the two places, getWord finds
// nothing and the variable stays Chinese.
void SpecialWords::initVars()
{
    lanes.mMotorizedLane = getWord(QStringLiteral("机动车道"));
    lanes.mMixedLane = getWord(QStringLiteral("机非共享车道"));
    lanes.mNonMotorizedLane = getWord(QStringLiteral("非机动车道"));
    lanes.mBusLane = getWord(QStringLiteral("公交专用道"));
    driving.mPositive = getWord(QStringLiteral("激进型"));
    driving.mNormal = getWord(QStringLiteral("温和型"));
    driving.mNegative = getWord(QStringLiteral("保守型"));
    driving.mFreeRunning = getWord(QStringLiteral("自由行驶"));
    driving.mLeftSide = getWord(QStringLiteral("左侧"));
    driving.mRightSide = getWord(QStringLiteral("右侧"));
    roads.mFreeway = getWord(QStringLiteral("高速路"));
    // The Alt variables keep the second spelling of a type. In Chinese form the pair differs, so
    // code that tests for a freeway has to compare with both; in English form both hold "Freeway".
    roads.mFreewayAlt = getWord(QStringLiteral("高速公路"));
    roads.mExpressway = getWord(QStringLiteral("城市快速路"));
    roads.mRamp = getWord(QStringLiteral("匝道"));
    roads.mArterialRoad = getWord(QStringLiteral("城市主干道"));
    roads.mArterialRoadAlt = getWord(QStringLiteral("城市主要干道"));
    roads.mAccessRoad = getWord(QStringLiteral("城市支路"));
    roads.mSecondaryRoadAlt = getWord(QStringLiteral("次要干道"));
    roads.mSecondaryRoad = getWord(QStringLiteral("城市次干道"));
    lanes.mSidewalk = getWord(QStringLiteral("人行道"));
    lanes.mMixedLaneAlt = getWord(QStringLiteral("机非共享"));
    facilities.mCurbside = getWord(QStringLiteral("路侧式"));
    facilities.mBusBay = getWord(QStringLiteral("港湾式"));
    facilities.mStandardDetector = getWord(QStringLiteral("标准检测器"));
    vehicles.mCar = getWord(QStringLiteral("小客车"));
    vehicles.mCoach = getWord(QStringLiteral("大客车"));
    vehicles.mBus = getWord(QStringLiteral("公交车"));
    vehicles.mTruck = getWord(QStringLiteral("货车"));
    vehicles.mEscooter = getWord(QStringLiteral("电动车"));
    vehicles.mBicycle = getWord(QStringLiteral("自行车"));
    vehicles.mPedestrian = getWord(QStringLiteral("行人"));
    vehicles.mEngineeringVehicle = getWord(QStringLiteral("工程车"));
    vehicles.mFireEngine = getWord(QStringLiteral("消防车"));
    vehicles.mAmbulance = getWord(QStringLiteral("救护车"));
    vehicles.mPlane = getWord(QStringLiteral("大型飞机"));
    vehicles.mHelicopter = getWord(QStringLiteral("小型飞机"));
    // Second spellings again: in English form this equals mPlane and the next one equals
    // mHelicopter.
    vehicles.mPlaneAlt = getWord(QStringLiteral("大飞机"));
    vehicles.mHelicopterAlt = getWord(QStringLiteral("小飞机"));
    vehicles.mBigTruck = getWord(QStringLiteral("重型货车"));
    answers.mDefault = getWord(QStringLiteral("默认"));
    colours.mRed = getWord(QStringLiteral("红"));
    colours.mYellow = getWord(QStringLiteral("黄"));
    colours.mGreen = getWord(QStringLiteral("绿"));
    colours.mGrey = getWord(QStringLiteral("灰"));
    colours.mWhite = getWord(QStringLiteral("白"));
    answers.mYes = getWord(QStringLiteral("是"));
    answers.mNo = getWord(QStringLiteral("否"));
}
