// The control centre of a distributed run (held in gpControlCentre): starts, pauses and stops the run of every
// process and loads plug-ins. Implemented and owned outside this system; the library bodies do nothing, except
// that doStopSimu forwards to stopSimu. GUI thread.
#pragma once

#include <QObject>
#include <QString>

#include "KovaInterfacesGlobal.h"

class KOVA_INTERFACES_EXPORT IControlCentre : public QObject
{
    Q_OBJECT

public:
    IControlCentre();
    ~IControlCentre() override;

    virtual void openFile();
    virtual void pauseSimu();
    virtual void stopSimu(bool b);
    virtual void setStopSimuFlags();
    virtual void loadPlugin(QString pluginPath);
    virtual void loadPlugins(QString pluginDir);
    virtual void cleanInStopSimu();
    virtual void startSimu();

public slots:
    virtual void doStartSimu();
    virtual void doStopSimu(bool b = true);
    virtual void doStopSimuAfterClean(bool b = true);

signals:
    void startedSimu();
    void pausedSimu();
    void stoppedSimu();
};
