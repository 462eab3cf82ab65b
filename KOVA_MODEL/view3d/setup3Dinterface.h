// The 3D display settings window ("三维显示设置"): per road class, for links and for connectors,
// the markings, road texture and subgrade; the pedestrian-area switches and textures; the other
// object kinds, weather, background, road network and base map. It stores nothing: the 3D
// plug-in fills it from its VynNet after every load (and on "取消") and reads it on "确认" and at
// every switch to 3D. Owned by the plug-in, top level, shown modeless; GUI thread only.
#pragma once
#include <QDialog>
#include <QList>

#include "KovaModelGlobal.h"
#include "Scene3DRecords.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

class KOVA_MODEL_EXPORT setup3Dinterface : public QDialog
{
    Q_OBJECT

public:
    explicit setup3Dinterface(QWidget* parent = nullptr);

    // The road-class names in code order (the pages of the two road tabs).
    static QStringList roadClassNames();

    // Ten records each, in road-class order; roadClass is the position plus one, as the tables
    // number the classes.
    QList<KovaRiRoadparameter> linkSettings() const;
    QList<KovaRiRoadparameter> connectorSettings() const;
    DisplaySwitches3D otherSettings() const;
    KovaRiPedestriansSet pedestrianSettings() const;

    // Fills the road-class pages by list position (at most ten) and the pedestrian texture fields
    // (at most four).
    void setSettings(const QList<KovaRiRoadparameter>& links, const QList<KovaRiRoadparameter>& connectors,
                     const KovaRiPedestriansSet& pedestrians);
    // Fills tab "其他对象" and the pedestrian check boxes.
    void setSwitches(const DisplaySwitches3D& switches, const KovaRiPedestriansSet& pedestrians);

    // The 24 "选择" buttons of the texture fields: ten link classes, ten connector classes, then
    // area, barrier, sidewalk and crosswalk.
    const QList<QPushButton*>& textureChoosers() const { return mTextureChoosers; }
    QList<QLineEdit*> textureFields() const;

    // A road texture that names no existing file reads as the asphalt image.
    static QString existingTexturePath(const QString& text);
    // The thickness text without its suffix: not a number or outside 0 to 3 reads as 0.5.
    static float parseThickness(const QString& text);

    QPushButton* pushButton = nullptr;   // "确认"
    QPushButton* pushButton_2 = nullptr; // "取消"
    QComboBox* comboBox = nullptr;       // road network: "加载路网" / "隐藏路网"
    QComboBox* comboBox_3 = nullptr;     // background style
    QComboBox* comboBox_4 = nullptr;     // base map: "加载" / "隐藏"

private:
    struct ClassPage
    {
        QCheckBox* stopLine = nullptr;
        QCheckBox* rightLine = nullptr;
        QCheckBox* leftLine = nullptr;
        QLineEdit* texture = nullptr;
        QDoubleSpinBox* thickness = nullptr;
        QComboBox* subgrade = nullptr;
    };
    QWidget* makeRoadTab(QList<ClassPage>& pages, const QString& selectorName, const QString& pagesName);
    // A "选择" button that opens the texture chooser for the line edit.
    QPushButton* chooserFor(QLineEdit* edit);
    static QList<KovaRiRoadparameter> read(const QList<ClassPage>& pages);
    static void fill(const QList<ClassPage>& pages, const QList<KovaRiRoadparameter>& rows);

    QList<ClassPage> mLinkPages, mConnectorPages;
    QList<QCheckBox*> mPedestrianBoxes; // area, barrier, sidewalk, crosswalk
    QList<QLineEdit*> mPedestrianTextures;
    QList<QPushButton*> mTextureChoosers;
    QList<QCheckBox*> mObjectBoxes;  // elevated columns, work zones, accident zones, bus stops, toll gates, lamps
    QList<QCheckBox*> mWeatherBoxes; // fog, rain, snow
};
