// The read-only connector property window ("连接段属性"): id, elevation, the ids of the two
// links it joins and its lane pairs by serial number. One instance, made by the main window at
// its first showing and kept until the window releases its property windows. GUI thread only.
//
// Units: the elevation is the item's z value in scene pixels, not converted.
#pragma once
#include <QMainWindow>

#include "KovaWinGlobal.h"

class GConnector;
class QLabel;
class QPushButton;
class QTableWidget;

class KOVA_WIN_EXPORT ConnectorProperties : public QMainWindow
{
    Q_OBJECT

public:
    ConnectorProperties();

    // Replaces the whole content by the connector's and shows the window.
    void display(GConnector* connector);
    void emptyUi();

public slots:
    void closeWindow();

private:
    QLabel* mpConnectorId = nullptr;
    QLabel* mpZValue = nullptr;
    QLabel* mpFromLinkId = nullptr;
    QLabel* mpToLinkId = nullptr;
    QTableWidget* mpPairs = nullptr;
    QPushButton* mpClose = nullptr;
};
