// A group of signal phases with a period and a time window (tables SignalGroup and
// SignalPhase of older schema versions). The group owns its phases and deletes them.
#pragma once
#include <QList>
#include <QObject>
#include <QString>

#include "ISignalGroup.h"
#include "KovaDbGlobal.h"

class SignalPhase;

class KOVA_DB_EXPORT SignalGroup : public QObject, public ISignalGroup
{
public:
    explicit SignalGroup(QObject* parent = nullptr);
    ~SignalGroup() override;

    long id() override { return mId; }
    QString groupName() override { return name; }
    int periodTime() override { return mPeriodTime; }
    long fromTime() override { return mFromTime; }
    long toTime() override { return mToTime; }
    QList<ISignalPhase*> phases() override;
    void setName(QString groupName) override { name = groupName; }
    void setPeriodTime(int period) override { mPeriodTime = period; }
    void setFromTime(long time) override { mFromTime = static_cast<int>(time); }
    void setToTime(long time) override { mToTime = static_cast<int>(time); }

    // The first phase with that name, or null.
    SignalPhase* findPhaseByName(const QString& phaseName) const;

    long mId = 0;
    QString name;
    int mPeriodTime = 0;         // s
    int mFromTime = 0;           // s
    int mToTime = 0;             // s
    QList<SignalPhase*> mPhases; // owned

private:
    Q_DISABLE_COPY(SignalGroup)
};
