/*
 * Turns a drawn line or a list of points into a new link, either through the window's fields or
 * directly for callers that need no window. Both ways end with a Link record entered in gNet and a
 * GLink item made by gNetBuilder.wrapLink. openEditorWindow fills the fields and draws the link
 * id; saveLinkData reads that id and the end coordinates back from the fields, so it relies on the
 * window having been opened for the line first. Input is checked before node and vertex ids are
 * drawn, and the record is complete before gNet learns of it.
 */
#include "LinkEditor.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QJsonValue>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <limits>

#include "Configuration.h"
#include "CustomerNet.h"
#include "DBTools.h"
#include "EditorBoxes.h"
#include "EditorButtons.h"
#include "FileHelper.h"
#include "GLane.h"
#include "GLink.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "IdAllocator.h"
#include "KovaDbGlobals.h"
#include "KovaGlobals.h"
#include "KovaPlugin.h"
#include "KovaReadOnlyField.h"
#include "KovaWinGlobals.h"
#include "Lane.h"
#include "Link.h"
#include "LinkType.h"
#include "Net.h"
#include "NetBuilder.h"
#include "NetCallees.h"
#include "NetItemType.h"
#include "Node.h"
#include "OneOper.h"
#include "SpecialWords.h"
#include "Vertex.h"

// Constructing a LinkEditor does not set this pointer; whoever builds the window has to assign it.
LinkEditor* gpLinkEditor = nullptr;

namespace {

// Below this plane distance (scene pixels) two centre points count as one.
constexpr double kCoincidentPoints = 0.000006;

// Metres per scene pixel. Without a configuration the factor is 1, so the fields then show plain
// pixel values. At scale 0.5 a point at x = 250 is shown as 125.00000.
double sceneScale()
{
    return gNet.config() ? gNet.config()->scale : 1.0;
}

// Link records belong to gNet's tables; the scene's items only refer to them.
void enterIntoNet(Link* link)
{
    // Both tables are keyed by id and an entry already present is left alone, so a second call for
    // the same link changes nothing. The link and its lanes must have their final ids by now.
    if (!gNet.mhLink.contains(link->linkID))
        gNet.mhLink.insert(link->linkID, link);
    for (Lane* lane : link->mlLane)
        if (!gNet.mhLane.contains(lane->laneID))
            gNet.mhLane.insert(lane->laneID, lane);
}

// Six significant digits without trailing zeros: 3.5 stays 3.5, while 1234567 becomes 1.23457e+06.
QString shortNumber(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

void LinkEditor::showReadOnlyFields(QLineEdit* id, QLineEdit* length, const QList<QLineEdit*>& ends)
{
    // Null is passed on to kovaShowReadOnly, which has to accept it: openEditorWindow hands over
    // no length field.
    kovaShowReadOnly(id, tr("路段ID由系统给出"));
    kovaShowReadOnly(length, tr("路段长度由路段的断点算出"));
    for (QLineEdit* end : ends)
        kovaShowReadOnly(end, tr("起点和终点随路段移动：用选择工具按住路段拖动它（可撤销），或拖动路段的断点"));
}

// A validator only filters typing. Unfinished texts such as an empty field or a lone 0 can still
// stand there on saving, so saveLinkData tests for empty fields, speeds and the lane count itself.
void LinkEditor::limitNumberFields(QObject* owner, QLineEdit* laneCount, const QList<QLineEdit*>& positive,
                                   const QList<QLineEdit*>& elevations)
{
    if (laneCount)
        laneCount->setValidator(new QIntValidator(1, 32767, owner));
    for (QLineEdit* field : positive) {
        // The lower bound is the smallest positive number that six decimals can hold, which makes
        // the range mean "greater than zero".
        auto* validator = new QDoubleValidator(0.000001, std::numeric_limits<double>::max(), 6, owner);
        // Keeps exponents such as 1e3 from being typed.
        validator->setNotation(QDoubleValidator::StandardNotation);
        field->setValidator(validator);
    }
    for (QLineEdit* field : elevations) {
        // Built without a range, so negative elevations can be typed. The notation stays at Qt's
        // default, which allows exponents.
        auto* validator = new QDoubleValidator(owner);
        validator->setDecimals(6);
        field->setValidator(validator);
    }
}

// The texts given to the fields here are start values that openEditorWindow replaces. The speeds
// 100 and 20 are the exception: they survive when there is no link to copy from and the selected
// type is not in glLinkType.
LinkEditor::LinkEditor(QWidget* parent) : QMainWindow(parent)
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormLinkEditor"));
    auto* layout = new QVBoxLayout(central);
    // Compact enough for the form's 600 x 330 at a screen scaling of 1.
    layout->setContentsMargins(9, 4, 9, 4);
    layout->setSpacing(4);
    auto* heading = new QLabel(tr("新 建 路 段"), central);
    heading->setFont(QFont(QStringLiteral("黑体"), 16));
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);

    auto* grid = new QGridLayout();
    grid->setVerticalSpacing(3);
    mpLinkId = addField(grid, 0, 0, tr("路段ID"), "lineEditLinkID", QStringLiteral("1"));
    mpLinkName = addField(grid, 0, 2, tr("路段名称"), "lineEditLinkName", QStringLiteral("1"));
    mpLaneCount = addField(grid, 1, 0, tr("车道数"), "lineEditLaneNumberUp", QStringLiteral("3"));
    mpLaneWidth = addField(grid, 1, 2, tr("车道宽度(m)"), "lineEditLaneWidth", QStringLiteral("3.5"));
    mpMaxSpeed = addField(grid, 3, 0, tr("最大限速(km/h)"), "lineEditMaxSpeed", QStringLiteral("100"));
    mpMinSpeed = addField(grid, 3, 2, tr("最小限速(km/h)"), "lineEditMinSpeed", QStringLiteral("20"));
    auto* line = new QFrame(central);
    line->setFrameShape(QFrame::HLine);
    grid->addWidget(line, 4, 0, 1, 4);
    mpLength = addField(grid, 5, 0, tr("路段长度(m)"), "leLength", QString());
    grid->addWidget(new QLabel(tr("路段类型"), central), 5, 2);
    mpLinkType = new QComboBox(central);
    mpLinkType->setObjectName(QStringLiteral("comboBoxLinkType"));
    grid->addWidget(mpLinkType, 5, 3);
    mpStartZ = addField(grid, 6, 0, tr("起点高程(m)"), "lineEditStartNodeZ", QStringLiteral("0"));
    mpEndZ = addField(grid, 6, 2, tr("终点高程(m)"), "lineEditEndNodeZ", QStringLiteral("0"));
    mpStartX = addField(grid, 9, 0, tr("起点坐标 X"), "lineEditStartNodeX", QStringLiteral("0.00"));
    mpEndX = addField(grid, 9, 2, tr("终点坐标 X"), "lineEditEndNodeX", QStringLiteral("0.00"));
    mpStartY = addField(grid, 10, 0, tr("         Y"), "lineEditStartNodeY", QStringLiteral("0.00"));
    mpEndY = addField(grid, 10, 2, tr("         Y"), "lineEditEndNodeY", QStringLiteral("0.00"));
    layout->addLayout(grid);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    mpSave = new QPushButton(tr("确定"), central);
    mpSave->setObjectName(QStringLiteral("btnSave"));
    mpExit = new QPushButton(tr("取消"), central);
    mpExit->setObjectName(QStringLiteral("btnExit"));
    buttons->addWidget(EditorButtons::okCancel(central, mpSave, mpExit));
    layout->addLayout(buttons);
    setCentralWidget(central);

    LinkEditor::showReadOnlyFields(mpLinkId, mpLength, {mpStartX, mpStartY, mpEndX, mpEndY});
    limitNumberFields(this, mpLaneCount, {mpLaneWidth, mpMaxSpeed, mpMinSpeed}, {mpStartZ, mpEndZ});

    setWindowTitle(tr("新建路段"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    // A plain show() now blocks the other windows, yet openEditorWindow returns at once; the link
    // exists only after saveLinkData has run.
    setAttribute(Qt::WA_ShowModal, true);
    resize(int(600 / gScreenScaling), int(330 / gScreenScaling));

    connect(mpExit, &QPushButton::clicked, this, &LinkEditor::closeLinkEditor);
    connect(mpSave, &QPushButton::clicked, this, &LinkEditor::saveLinkData);
    connect(mpLinkType, &QComboBox::currentTextChanged, this, &LinkEditor::onSelectLinkType);
}

// Label and field take two neighbouring columns, so the callers use columns 0 and 2. Both are
// created without a parent and get one when the grid joins the central widget's layout.
QLineEdit* LinkEditor::addField(QGridLayout* grid, int row, int column, const QString& label, const char* objectName,
                                const QString& text)
{
    grid->addWidget(new QLabel(label), row, column);
    auto* field = new QLineEdit(text);
    field->setObjectName(QLatin1String(objectName));
    grid->addWidget(field, row, column + 1);
    return field;
}

GLink* LinkEditor::createGLink(QString name, QList<QVector3D> points, QList<double> laneWidths, bool addToScene,
                               bool buildJsonPoints)
{
    // gpScene is required even if the item is not to be added. Unusable input is refused here,
    // before createLink is given the id allocator.
    if (points.size() < 2 || laneWidths.isEmpty() || !gpScene)
        return nullptr;
    QString error;
    Link* link = gNetBuilder.createLink(IdAllocator::current(), name, points, laneWidths, error);
    if (!link) {
        // An empty error text means a refusal without a message; the caller still gets null.
        if (!error.isEmpty())
            EditorBoxes::showMessage(EditorBoxes::errorTitle(), error);
        return nullptr;
    }
    // The ids exist only after createLink. The overload with lane points does not rename its
    // nodes.
    link->mpStartNode->nodeName = QString::number(link->mpStartNode->nodeID);
    link->mpEndNode->nodeName = QString::number(link->mpEndNode->nodeID);
    enterIntoNet(link);
    // The second argument is false because addLinkToScene below does the adding on request;
    // saveLinkData passes true and makes no such call.
    GLink* item = gNetBuilder.wrapLink(link, false, buildJsonPoints);
    if (addToScene)
        addLinkToScene(item);
    return item;
}

GLink* LinkEditor::createGLink(QString name, QList<QVector3D> points, QList<LanePoints> lanesWithPoints,
                               bool addToScene)
{
    if (points.size() < 2 || lanesWithPoints.isEmpty() || !gpScene)
        return nullptr;
    // toPointF drops the height, so (10, 5, 0) and (10, 5, 3) count as coincident. Lines of three
    // or more points are not tested here.
    if (points.size() == 2 && QLineF(points.at(0).toPointF(), points.at(1).toPointF()).length() < kCoincidentPoints)
        return nullptr;
    QString error;
    // Every lane starts 3.5 m wide; its points then give it its shape.
    const QList<double> widths = QVector<double>(lanesWithPoints.size(), 3.5).toList();
    Link* link = gNetBuilder.createLink(IdAllocator::current(), name, points, widths, error);
    if (!link) {
        if (!error.isEmpty())
            EditorBoxes::showMessage(EditorBoxes::errorTitle(), error);
        return nullptr;
    }
    link->buildCenterLinePoints(points);
    enterIntoNet(link);
    // No point columns are asked for yet: the lanes still have their plain 3.5 m shape. They are
    // written below, after reBuildGLanes has applied the given points.
    GLink* item = gNetBuilder.wrapLink(link, false, false);
    item->reBuildGLanes(lanesWithPoints);
    for (GLane* lane : item->mlGLane)
        lane->buildJsonPoints();
    item->buildJsonPoints();
    if (addToScene)
        addLinkToScene(item);
    return item;
}

void LinkEditor::addLinkToScene(GLink* link)
{
    if (!link || !gpScene)
        return;
    if (!gpScene->scene() || link->scene() != gpScene->scene())
        gpScene->addItem(link);
    // Scene and link list are checked separately, so an item that is in the scene but not yet
    // listed still gets listed and cached.
    if (!gpScene->mlGLink.contains(link)) {
        gpScene->appendGLink(link);
        gpScene->cacheGLink(link);
    }
}

QList<QString> LinkEditor::linkTypeNames()
{
    QList<QString> names;
    // A plug-in that returns true decides the list alone, even if it leaves it empty.
    if (CustomerNet* net = NetCallees::pluginNet(); net && net->linkType(names))
        return names;
    // A plug-in that declined may still have put names into the list.
    names.clear();
    if (glLinkType.isEmpty()) {
        for (const char* word : {"城市主干道", "城市次干道", "城市支路", "高速路", "城市快速路", "匝道", "公交专用道",
                                 "非机动车道", "机非共享车道", "人行道"})
            names.append(gSpecialWords.getWord(QString::fromUtf8(word)));
        return names;
    }
    for (const LinkType& type : qAsConst(glLinkType))
        names.append(gSpecialWords.getWord(type.typeName));
    return names;
}

GLink* LinkEditor::createdRecently() const
{
    if (!gpScene)
        return nullptr;
    GraphicsView* view = gpScene->view();
    // Although the method is const, it uses up the view's copy mark: a second call falls through
    // to the largest id.
    if (view && view->mpCopyItem && view->mpCopyItem->type() == NetItemType::GLinkType) {
        auto* marked = static_cast<GLink*>(view->mpCopyItem);
        view->mpCopyItem = nullptr;
        return marked;
    }
    // The id counts, not the place in the list: ids 3, 9, 5 give 9. Items without a record are
    // passed over.
    GLink* newest = nullptr;
    for (GLink* link : qAsConst(gpScene->mlGLink))
        if (link->mpLink && (!newest || link->mpLink->linkID > newest->mpLink->linkID))
            newest = link;
    return newest;
}

void LinkEditor::openEditorWindow(QPointF& start, QPointF& end)
{
    if (windowsInOtherLanguage()) {
        resize(int(900 / gScreenScaling), int(620 / gScreenScaling));
        setMinimumWidth(int(900 / gScreenScaling));
    }

    mpLinkType->clear();
    // Filling the emptied list selects its first name, which fires onSelectLinkType and writes
    // that type's speeds. The values of a recent link are therefore set further down.
    mpLinkType->addItems(linkTypeNames());

    const double scale = sceneScale();
    mpStartX->setText(QString::number(start.x() * scale, 'f', 5));
    // Scene y grows downwards, the shown y upwards: scene y 40 at scale 0.5 reads -20.00000.
    // saveLinkData turns the sign back.
    mpStartY->setText(QString::number(start.y() * scale * -1, 'f', 5));
    mpEndX->setText(QString::number(end.x() * scale, 'f', 5));
    mpEndY->setText(QString::number(end.y() * scale * -1, 'f', 5));

    long linkId = 0;
    // The id is drawn on opening, not on saving, and closeLinkEditor hands nothing back to the
    // allocator.
    if (!IdAllocator::current().next(QStringLiteral("Link"), linkId)) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("在获取路段ID时发生错误！"));
        return;
    }

    if (GLink* model = createdRecently()) {
        const Link* record = model->mpLink;
        const int typeIndex = mpLinkType->findText(record->linkType, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // Changing the type fires onSelectLinkType, so the record's own speeds must be written
        // after this line or the type's would replace them.
        mpLinkType->setCurrentIndex(typeIndex < 0 ? 0 : typeIndex);
        mpMaxSpeed->setText(shortNumber(record->limitSpeed));
        mpMinSpeed->setText(shortNumber(record->minSpeed));
        mpLaneCount->setText(QString::number(model->mlGLane.size()));
        mpLaneWidth->setText(shortNumber(record->laneWidth));
        const Vertex* startVertex = record->mpStartNode ? record->mpStartNode->mpVertex : nullptr;
        const Vertex* endVertex = record->mpEndNode ? record->mpEndNode->mpVertex : nullptr;
        // Heights are stored in pixels like x and y: z = 12 at scale 0.5 is shown as 6.
        mpStartZ->setText(shortNumber(startVertex ? startVertex->z * scale : 0));
        mpEndZ->setText(shortNumber(endVertex ? endVertex->z * scale : 0));
    } else {
        // The speeds are left out on purpose of this branch: they keep what onSelectLinkType has
        // just written, or their former text.
        mpLaneCount->setText(QStringLiteral("3"));
        mpLaneWidth->setText(QStringLiteral("3.5"));
        mpStartZ->setText(QStringLiteral("0"));
        mpEndZ->setText(QStringLiteral("0"));
    }

    mpLinkId->setText(QString::number(linkId));
    mpLinkName->setText(QString::number(linkId));
    mpLinkName->setFocus();
    LinkEditor::showReadOnlyFields(mpLinkId, nullptr, {mpStartX, mpStartY, mpEndX, mpEndY});
    // Plane distance only; elevations do not enter. From (0, 0) to (30, 40) at scale 0.5 this
    // gives 25.00000.
    mpLength->setText(QString::number(QLineF(start, end).length() * scale, 'f', 5));

    // Openings that fail earlier are not counted. Later ones leave the window where the user moved
    // it.
    if (++mOpenCount == 1) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
    }
    show();
}

void LinkEditor::onSelectLinkType(const QString& typeName)
{
    // A name that glLinkType lacks leaves both speed fields as they are.
    for (const LinkType& type : qAsConst(glLinkType)) {
        if (type.typeName == typeName) {
            mpMaxSpeed->setText(shortNumber(type.limitSpeed));
            mpMinSpeed->setText(shortNumber(type.minSpeed));
            return;
        }
    }
}

// Without WA_DeleteOnClose, close only hides the window, so the same instance serves the next
// line.
void LinkEditor::closeLinkEditor()
{
    close();
}

void LinkEditor::saveLinkData()
{
    // Empty fields end the save without a message and leave the window open, as does an
    // unbuildable lane count below.
    if (!gpScene || mpLaneCount->text().isEmpty() || mpLaneWidth->text().isEmpty() || mpStartZ->text().isEmpty() ||
        mpEndZ->text().isEmpty())
        return;
    const double maxSpeed = mpMaxSpeed->text().toDouble();
    const double minSpeed = mpMinSpeed->text().toDouble();
    // An unreadable text reads as 0; a negative one is refused with it.
    if (maxSpeed <= 0 || minSpeed <= 0) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("限速不能小于或等于0！"));
        return;
    }
    // Equal speeds pass: 60 and 60 is accepted.
    if (maxSpeed < minSpeed) {
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), tr("最大限速不能小最小限速！"));
        return;
    }
    // Unreadable text gives 0. The test stands before the draws below, so a refused count uses up
    // no node or vertex ids.
    const int laneCount = mpLaneCount->text().toInt();
    if (!Link::isBuildableLaneCount(laneCount))
        return;

    const long linkId = mpLinkId->text().toLong();
    long startNodeId = 0;
    long endNodeId = 0;
    // Both id pairs are drawn before anything is allocated, so these early returns have nothing to
    // free.
    if (!drawIdPair(QStringLiteral("Node"), linkId, startNodeId, endNodeId, tr("在获取结点ID时发生错误！"),
                    tr("路段结点与内点的关系不具有唯一性！")))
        return;
    long startVertexId = 0;
    long endVertexId = 0;
    if (!drawIdPair(QStringLiteral("Vertex"), linkId, startVertexId, endVertexId, tr("在获取内点ID时发生错误！"),
                    tr("路段与内点的关系不具有唯一性！")))
        return;

    const double scale = sceneScale();
    // Reverses openEditorWindow: a shown y of -20 at scale 0.5 becomes scene y 40. The ends come
    // from the texts and so carry their rounding to five decimals.
    auto* startVertex =
        new Vertex(startVertexId, mpStartX->text().toDouble() / scale, -mpStartY->text().toDouble() / scale);
    startVertex->z = mpStartZ->text().toDouble() / scale;
    auto* endVertex = new Vertex(endVertexId, mpEndX->text().toDouble() / scale, -mpEndY->text().toDouble() / scale);
    endVertex->z = mpEndZ->text().toDouble() / scale;

    auto* link = new Link();
    link->mlVertex = {startVertex, endVertex};
    // The nodes come with the new Link and are only filled in here.
    link->mpStartNode->nodeID = startNodeId;
    link->mpStartNode->mpVertex = startVertex;
    link->mpEndNode->nodeID = endNodeId;
    link->mpEndNode->mpVertex = endVertex;
    link->linkName = mpLinkName->text();
    link->linkID = linkId;
    link->netId = gNet.id();
    link->laneNumber = laneCount;
    link->laneWidth = mpLaneWidth->text().toDouble();
    link->linkType = mpLinkType->currentText();
    // The window has no fields for these two values; LinkModify::updateLink writes the same
    // constants.
    link->linkSaturationFlow = 1600;
    link->desiredSpeed = 60;
    link->limitSpeed = maxSpeed;
    link->minSpeed = minSpeed;
    link->addValue = 0;
    // calcuLength and createLanes take no arguments, so the vertices, ids, lane count and width
    // they work from must already be in the record.
    link->calcuLength();
    link->createLanes();
    // Deleting is still possible because neither gNet nor a scene item refers to the record yet.
    if (link->mlLane.size() != laneCount) {
        // A lane id could not be had (reported by the record): the window stays open.
        delete link;
        return;
    }
    // This may change lane ids, so it has to come before enterIntoNet uses them as keys.
    gNetBuilder.makeLaneIdsUnique(IdAllocator::current(), link);
    enterIntoNet(link);

    gNetBuilder.wrapLink(link, true, false);
    // The undo step names the link by type and id only. The createGLink routines append no such
    // step.
    gpScene->mlOneOper.append(
        new OneOper(tr("新建路段"), new ModifiedItem(NetItemType::GLinkType, link->linkID, ModifiedItem::Added)));
    close();
}

bool LinkEditor::drawIdPair(const QString& table, long linkId, long& first, long& second, const QString& drawFailed,
                            const QString& notUnique)
{
    // The two ids may be used only after true; the two failures differ just in the message shown.
    switch (gNetBuilder.drawIdPair(IdAllocator::current(), table, linkId, first, second)) {
    case NetBuilder::PairDraw::DrawFailed:
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), drawFailed);
        return false;
    case NetBuilder::PairDraw::NotUnique:
        EditorBoxes::showMessage(EditorBoxes::errorTitle(), notUnique);
        return false;
    case NetBuilder::PairDraw::Drawn:
        break;
    }
    return true;
}

void LinkEditor::keyReleaseEvent(QKeyEvent* event)
{
    // The keypad's Enter arrives as Key_Enter and is not handled here.
    if (event->key() == Qt::Key_Return)
        saveLinkData();
    else if (event->key() == Qt::Key_Escape)
        closeLinkEditor();
}
