// Bilingual vocabulary of the type words that network databases store as text
// (link and lane types, driving styles, vehicle and detector type names, signal
// colours, yes/no). The Chinese word is the system's own form; the English word is
// used by international databases. One instance, gSpecialWords, lives for the life of
// the library; its flags change in the GUI thread only, lookups never modify it.
#pragma once
#include <QMap>
#include <QString>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT SpecialWords
{
public:
    SpecialWords();
    SpecialWords(const SpecialWords& other) = default;
    SpecialWords(SpecialWords&& other) = default;
    SpecialWords& operator=(const SpecialWords& other) = default;
    SpecialWords& operator=(SpecialWords&& other) = default;
    ~SpecialWords() = default;

    // Current form of a Chinese word: the English word only when the database stores
    // English words and the interface language is not Chinese; otherwise (and for
    // words not in the table) the word itself.
    QString getWord(const QString& zh) const;
    // Form written to the database; same rule as getWord.
    QString trZhToEn(const QString& word) const;
    // Form read back from the database: the smallest Chinese key whose English word
    // matches (unless the interface language is not Chinese); the word itself otherwise.
    QString trEnToZh(const QString& word) const;
    // Sets every word variable to getWord of its Chinese word.
    void initVars();

    void setDbIsEnglish(bool english) { dbIsEnglish = english; }
    void setLangIsNotZh(bool notZh) { langIsNotZh = notZh; }

    bool langIsNotZh = false;
    bool dbIsEnglish = false;
    // Chinese word (key) to English word, ordered by the key's UTF-16 code units.
    QMap<QString, QString> words;

    // Current forms of the table's Chinese words by kind, each in table order (set by initVars).
    // Lane types.
    struct LaneWords
    {
        QString mMotorizedLane;
        QString mMixedLane;
        QString mNonMotorizedLane;
        QString mBusLane;
        QString mSidewalk;
        QString mMixedLaneAlt;
    };
    // Driving styles and sides.
    struct DrivingWords
    {
        QString mPositive;
        QString mNormal;
        QString mNegative;
        QString mFreeRunning;
        QString mLeftSide;
        QString mRightSide;
    };
    // Road (link) types.
    struct RoadWords
    {
        QString mFreeway;
        QString mFreewayAlt;
        QString mExpressway;
        QString mRamp;
        QString mArterialRoad;
        QString mArterialRoadAlt;
        QString mAccessRoad;
        QString mSecondaryRoadAlt;
        QString mSecondaryRoad;
    };
    // Bus stop and detector types.
    struct FacilityWords
    {
        QString mCurbside;
        QString mBusBay;
        QString mStandardDetector;
    };
    // Vehicle and traveller type names.
    struct VehicleWords
    {
        QString mCar;
        QString mCoach;
        QString mBus;
        QString mTruck;
        QString mEscooter;
        QString mBicycle;
        QString mPedestrian;
        QString mEngineeringVehicle;
        QString mFireEngine;
        QString mAmbulance;
        QString mPlane;
        QString mHelicopter;
        QString mPlaneAlt;
        QString mHelicopterAlt;
        QString mBigTruck;
    };
    // Signal and display colours.
    struct ColourWords
    {
        QString mRed;
        QString mYellow;
        QString mGreen;
        QString mGrey;
        QString mWhite;
    };
    // Default, yes and no.
    struct AnswerWords
    {
        QString mDefault;
        QString mYes;
        QString mNo;
    };

    LaneWords lanes;
    DrivingWords driving;
    RoadWords roads;
    FacilityWords facilities;
    VehicleWords vehicles;
    ColourWords colours;
    AnswerWords answers;

private:
    void insertWords();
};

// The process-wide vocabulary (defined with the other library globals).
extern KOVA_DB_EXPORT SpecialWords gSpecialWords;
