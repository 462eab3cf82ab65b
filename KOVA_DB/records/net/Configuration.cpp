/*
 * Resets and copies network settings in place, so every holder of a pointer to the object sees the
 * new values; the QObject parent is not touched.
 */
#include "Configuration.h"

Configuration::Configuration(QObject* parent) : QObject(parent)
{
    init();
}

Configuration::~Configuration() = default;

void Configuration::init()
{
    sceneWidth = 100000;
    sceneHeight = 100000;
    scale = 1;
    backgroundMap.clear();
    showBackgroundMap = true;
    showGrid = true;
    // Time of this call, so two configurations reset at different moments differ in this field.
    saveDate = QDateTime::currentDateTime();
    scaleFactor = 1;
}

void Configuration::copy(const Configuration& other)
{
    if (&other == this)
        return;
    sceneWidth = other.sceneWidth;
    sceneHeight = other.sceneHeight;
    scale = other.scale;
    backgroundMap = other.backgroundMap;
    showBackgroundMap = other.showBackgroundMap;
    showGrid = other.showGrid;
    saveDate = other.saveDate;
    scaleFactor = other.scaleFactor;
}
