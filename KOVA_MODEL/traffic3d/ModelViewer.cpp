/*
 * Turns the model folders on disk into tabs of picture tiles, each of which can be dragged out as
 * plain text. Construction walks the folders recursively into a map from category name to model
 * paths, then makes one tab per map entry and one tile per path. The viewer's event filter
 * receives the tiles' mouse presses, selects the tile and usually starts a drag. Path and picture
 * travel with the tile as dynamic properties, so a drag does not look back into the catalogue.
 */
#include "ModelViewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopWidget>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ModelListingRanks.h"
#include "PlacedModels3D.h"

namespace {

const QString kRoot = QStringLiteral("Models3D");

// Sub-folders by name, case-insensitive, as the folder lists them by default.
QStringList subFolders(const QString& relative)
{
    return QDir(PlacedModels3D::absolutePath(relative))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// The first run of digits as a number: "P40_12.obj" gives 40. No digits give 0, and so does a run
// too large for int, because toInt returns 0 on overflow.
int firstNumber(const QString& name)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const QRegularExpressionMatch match = digits.match(name);
    return match.hasMatch() ? match.captured().toInt() : 0;
}

} // namespace

ModelViewer::ModelViewer(QWidget* parent)
    : QDockWidget(parent), mpContent(new QWidget(nullptr)), mpDesktop(QApplication::desktop())
{
    loadCatalogue(kRoot, kRoot);
    buildTabs();
}

ModelViewer::~ModelViewer()
{
    // Once a dock shows the content widget, the dock owns it.
    if (mpContent && !mpContent->parent())
        delete mpContent.data();
}

void ModelViewer::loadCatalogue(const QString& folder, const QString& root)
{
    // root is the folder that gets listed and folder the prefix of the paths handed on, so both
    // must name the same place, as in the constructor's call. The excepted name is tested at this
    // level only, not further down.
    for (const QString& sub : subFolders(root))
        if (sub != QStringLiteral("_系统模型"))
            loadFolder(folder + QLatin1Char('/') + sub, folder + QLatin1Char('/') + sub);
}

void ModelViewer::loadFolder(const QString& folder, const QString& category)
{
    QStringList files =
        QDir(PlacedModels3D::absolutePath(folder))
            .entryList({QStringLiteral("*.obj"), QStringLiteral("*.fbx")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    // Puts just the files directly in this folder in number order; those of its sub-folders keep
    // the name order of the listing.
    if (folder == kRoot + QStringLiteral("/交通标志"))
        sortTrafficSigns(files);
    const QString name = category.mid(category.lastIndexOf(QLatin1Char('/')) + 1);
    if (!files.isEmpty()) {
        // Sub-folders append to the same entry, since category is passed down unchanged: files of
        // "Models3D/A/B" end up under "A".
        QStringList& entry = mCatalogue[name];
        for (const QString& file : std::as_const(files))
            entry << folder + QLatin1Char('/') + file;
    }
    // Runs again after each sub-folder has appended its files, so the category's whole list ends
    // up ranked.
    if (const QHash<QString, int>* ranks = ModelListingRanks::tableOf(category))
        ModelListingRanks::sortByRank(mCatalogue[name], *ranks);
    for (const QString& sub : subFolders(folder))
        loadFolder(folder + QLatin1Char('/') + sub, category);
}

void ModelViewer::sortTrafficSigns(QStringList& files)
{
    std::stable_sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const int na = firstNumber(a), nb = firstNumber(b);
        // Names with the numbers 40, 60 and none come out as 60, 40, none; with equal numbers "b5"
        // stands before "a5".
        return na != nb ? na > nb : a > b;
    });
}

void ModelViewer::buildTabs()
{
    const QRect desktop = mpDesktop ? mpDesktop->geometry() : QRect(0, 0, 1280, 1024);
    mpContent->setWindowTitle(tr("3D构件库"));
    mpContent->setFixedSize(510, desktop.height());
    mpContent->setWindowFlags(mpContent->windowFlags() | Qt::WindowStaysOnTopHint);
    // Loosens the lower bound of the fixed size: the window can shrink to 200 by 200, while 510 by
    // the desktop height stays its maximum.
    mpContent->setMinimumSize(200, 200);
    mpContent->move(desktop.width() - mpContent->width(), (desktop.height() - mpContent->width()) / 7);
    auto* tabs = new QTabWidget(mpContent);
    // The map runs in key order, so the tabs are sorted by category name.
    for (auto category = mCatalogue.cbegin(); category != mCatalogue.cend(); ++category) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto* inner = new QWidget;
        auto* grid = new QGridLayout(inner);
        int k = 0;
        for (const QString& path : category.value()) {
            QWidget* tile = createModelTile(path);
            tile->installEventFilter(this);
            // Two columns: tiles 0, 1, 2 go to (0,0), (0,1), (1,0). The layout also makes inner
            // the tile's parent, through which selectTile finds the neighbours.
            grid->addWidget(tile, k / 2, k % 2);
            ++k;
        }
        scroll->setWidget(inner);
        tabs->addTab(scroll, category.key());
    }
    auto* layout = new QVBoxLayout(mpContent);
    layout->addWidget(tabs);
}

QWidget* ModelViewer::createModelTile(const QString& modelPath)
{
    const int slash = modelPath.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : modelPath.left(slash);
    // Only the last suffix is cut: "Models3D/A/car.v2.obj" looks for "Models3D/A/pic/car.v2.jpg".
    const QString base = QFileInfo(modelPath).completeBaseName();
    const QString picture =
        PlacedModels3D::absolutePath(folder + QStringLiteral("/pic/") + base + QStringLiteral(".jpg"));
    auto* tile = new QWidget;
    // The bare tile still takes its grid cell and gets the event filter, but without a modelPath
    // property startDrag leaves it alone.
    if (!QFileInfo(picture).isFile())
        return tile;
    auto* layout = new QVBoxLayout(tile);
    auto* image = new QLabel;
    image->setFixedSize(200, 200);
    image->setPixmap(QPixmap(picture).scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->setScaledContents(true);
    layout->addWidget(image);
    auto* row = new QHBoxLayout;
    auto* name = new QLabel(base);
    name->setObjectName(QStringLiteral("modelNameLabel"));
    name->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    name->setAlignment(Qt::AlignCenter | Qt::AlignTop);
    auto* check = new QCheckBox;
    check->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(name);
    row->addWidget(check);
    row->setAlignment(Qt::AlignCenter | Qt::AlignTop);
    layout->addLayout(row);
    layout->setAlignment(Qt::AlignCenter | Qt::AlignTop);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tile->setProperty("modelPath", modelPath);
    tile->setProperty("modelPic", picture);
    // Runs for a tick by the user and for setChecked in selectTile alike, so the colour follows
    // the box either way.
    connect(check, &QCheckBox::stateChanged, tile, [tile](int state) {
        tile->setStyleSheet(state == Qt::Checked ? QStringLiteral("background-color:blue") : QString());
    });
    return tile;
}

void ModelViewer::selectTile(QWidget* tile)
{
    if (!tile)
        return;
    // The parent is the tab's inner widget, so the selection is cleared within one tab only. The
    // search also covers this tile's own box, which is why the tile is coloured and checked
    // afterwards.
    if (QWidget* parent = tile->parentWidget()) {
        for (QWidget* other : parent->findChildren<QWidget*>())
            other->setStyleSheet(QString());
        // Every tile beside it loses its check, so that one tile at most is selected.
        for (QCheckBox* check : parent->findChildren<QCheckBox*>())
            check->setChecked(false);
    }
    tile->setStyleSheet(QStringLiteral("background-color: blue"));
    if (QCheckBox* check = tile->findChild<QCheckBox*>())
        check->setChecked(true);
}

bool ModelViewer::eventFilter(QObject* watched, QEvent* event)
{
    auto* tile = qobject_cast<QWidget*>(watched);
    if (tile && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            selectTile(tile);
            // Ctrl alone selects without dragging; with any other combination, such as Ctrl+Shift,
            // the drag starts.
            if (press->modifiers() != Qt::ControlModifier)
                startDrag(tile);
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}

void ModelViewer::startDrag(QWidget* tile)
{
    const QString path = tile->property("modelPath").toString();
    if (path.isEmpty())
        return; // a tile without a picture carries no model
    auto* drag = new QDrag(tile);
    auto* data = new QMimeData;
    data->setText(path);
    drag->setMimeData(data);
    drag->setPixmap(
        QPixmap(tile->property("modelPic").toString()).scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    drag->exec(Qt::CopyAction | Qt::MoveAction);
}
