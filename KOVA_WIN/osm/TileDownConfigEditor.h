// The settings dialog of a map import: shows the rectangle the user dragged on the online-map page,
// takes the road classes, the base-map options and the folders, and on "生成路网" emits forDownTiles
// with all ten values. It does not validate: the main window refuses a request while the previous
// import runs. Made by the main window at construction (no parent) and kept for its life; closing
// only hides it. GUI thread only.
#pragma once
#include <QDialog>

#include "KovaWinGlobal.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class KOVA_WIN_EXPORT TileDownConfigEditor : public QDialog
{
    Q_OBJECT

public:
    // madeByFactory: the main window was built by the scripting factory; the default folders are
    // then below the current working folder instead of the application folder.
    TileDownConfigEditor(QWidget* parent, bool madeByFactory);

    // The stored rectangle in degrees (west, north, east, south), full precision.
    double lon1() const { return mLon1; }
    double lat1() const { return mLat1; }
    double lon2() const { return mLon2; }
    double lat2() const { return mLat2; }
    // The folder the road side keeps its files in (not shown); ends with "/".
    QString dataPath() const { return mDataPath; }

public slots:
    // Called by the map page with the north-west corner first: checks all three road classes
    // again, shows the corners with six significant digits and shows the dialog.
    void openDiaByConfig(double lon1, double lat1, double lon2, double lat2);

signals:
    void forDownTiles(double lon1, double lat1, double lon2, double lat2, int parseLevel, QString tilePath,
                      QString baseMapPath, bool bDownBaseMap = false, int zoomLevel = 16, bool force = false);

private slots:
    void on_btnCreateNet_clicked();
    void on_boxCreateBaseMap_stateChanged(int state);

private:
    void buildForm();
    // Asks for a folder starting at start; a choice replaces the text of edit, with a "/" added.
    void chooseFolder(QLineEdit* edit, const QString& title, const QString& start);

    double mLon1 = 0;
    double mLat1 = 0;
    double mLon2 = 0;
    double mLat2 = 0;
    bool mbMadeByFactory;
    QString mTilesStart;   // the default tile folder, where its chooser always opens
    QString mBaseMapStart; // the default base-map folder, likewise
    QString mDataPath;

    QLineEdit* mpEditLon1 = nullptr;
    QLineEdit* mpEditLat1 = nullptr;
    QLineEdit* mpEditLon2 = nullptr;
    QLineEdit* mpEditLat2 = nullptr;
    QCheckBox* mpBoxFreeWay = nullptr;
    QCheckBox* mpBoxMainWay = nullptr;
    QCheckBox* mpBoxLowWay = nullptr;
    QCheckBox* mpBoxCreateBaseMap = nullptr;
    QGroupBox* mpGroupBaseMap = nullptr;
    QComboBox* mpBoxZoomLevel = nullptr;
    QLineEdit* mpEditTilesPath = nullptr;
    QLineEdit* mpEditBaseMapPath = nullptr;
    QCheckBox* mpBoxUpdateTiles = nullptr;
};
