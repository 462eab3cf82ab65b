// The 3D model library: the model files below the models folder as picture tiles, one tab per
// category (a sub-folder of the models folder, "_系统模型" excepted), from which a model is dragged
// into the 3D view as its path (plain text, relative to the application folder: "Models3D/…").
// Road markings, vehicles and traffic facilities are listed by their ranks (ModelListingRanks),
// traffic signs by the number in their names, largest first. The catalogue is read once, when
// the library is made. Made without parent by the 3D plug-in at the first use of "3D构件", which
// shows its content widget in a dock of the main window; GUI thread only.
#pragma once
#include <QDockWidget>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include "KovaModelGlobal.h"

class QDesktopWidget;

class KOVA_MODEL_EXPORT ModelViewer : public QDockWidget
{
    Q_OBJECT

public:
    explicit ModelViewer(QWidget* parent = nullptr);
    ~ModelViewer() override;

    // The window "3D构件库" with the tabs; the plug-in's dock shows it (and then owns it).
    QWidget* contentWidget() const { return mpContent; }
    // Category name to model paths in display order.
    const QMap<QString, QStringList>& catalogue() const { return mCatalogue; }

    // Lists the category folders below root (a path relative to the application folder).
    void loadCatalogue(const QString& folder, const QString& root);
    // Adds the "*.obj" and "*.fbx" files of folder and of its sub-folders to the category.
    void loadFolder(const QString& folder, const QString& category);
    void buildTabs();
    // One tile: the model's picture ("pic/<name>.jpg" beside it) with its name and a check box,
    // carrying the properties "modelPath" and "modelPic"; an empty widget without a picture.
    QWidget* createModelTile(const QString& modelPath);
    // Highlights and checks one tile, clearing the others beside it.
    void selectTile(QWidget* tile);

    // Traffic signs: by the first number in the file name, larger first; names of equal numbers
    // in descending order (a name without a number counts 0).
    static void sortTrafficSigns(QStringList& files);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Drags the tile's model path with its picture as the drag image (copy or move).
    virtual void startDrag(QWidget* tile);

private:
    QPointer<QWidget> mpContent;
    QDesktopWidget* mpDesktop = nullptr;
    QMap<QString, QStringList> mCatalogue;
};
