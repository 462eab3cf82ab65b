// Settings of one network: scene size, scale and background map. A network record
// (Net) owns its configuration and shares it with its copies; the configuration goes
// with the last record that refers to it. Read and written on the GUI thread; the
// scale is read by every thread that converts between metres and scene units.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QObject>

#include "KovaDbGlobal.h"

class KOVA_DB_EXPORT Configuration : public QObject
{
public:
    explicit Configuration(QObject* parent = nullptr);
    ~Configuration() override;

    // Defaults: scene 100000 x 100000 scene units, scale 1, no background map, map and
    // grid shown, save date now, background scale factor 1.
    void init();
    // Copies all eight fields of the other configuration (the map by content).
    void copy(const Configuration& other);

    double sceneWidth = 100000;  // scene units
    double sceneHeight = 100000; // scene units
    double scale = 1;            // metres per scene unit
    QByteArray backgroundMap;    // image file data
    bool showBackgroundMap = true;
    bool showGrid = true;
    QDateTime saveDate;
    double scaleFactor = 1; // scale factor of the background image

private:
    Q_DISABLE_COPY(Configuration)
};
