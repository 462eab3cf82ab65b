/*
 * Creates a gviable pillar from a small form that is filled from a clicked point and its lane.
 * initForm converts scene pixels into metres for display, and saveViableData converts them back,
 * finds the link again by its id and lets the pillar settle on it before the network receives it.
 * The network should be set before initForm, because the proposed id is derived from the pillars
 * it already holds.
 */
#include "CreatViable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVector3D>

#include "EditorFrame3D.h"
#include "GLane.h"
#include "GLink.h"
#include "ILink.h"
#include "KovaInterface.h"
#include "NetInterface.h"
#include "VynNet.h"
#include "gviable.h"

namespace {
const QString kCreatViableForm = QStringLiteral("ViableEdtorClass");
}

CreatViable::CreatViable(QWidget* parent) : QMainWindow(parent)
{
    using namespace EditorFrame3D;
    // Labels are looked up under the same form name that the window itself is set up with.
    const auto text = [](const char* t) { return formText(kCreatViableForm, t); };
    QVBoxLayout* layout = setUpMainWindow(this, kCreatViableForm, QStringLiteral("创建高架桥"), true, true);
    QWidget* central = centralWidget();
    addTitle(layout, central, text("创建高架桥"));

    auto* panel = new QFrame(central);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    auto* grid = new QGridLayout(panel);
    mpId = lineEdit(panel, QStringLiteral("lineEditViableId"), true);
    mpLinkId = lineEdit(panel, QStringLiteral("lineEdit_FromLinkId"), true);
    mpName = lineEdit(panel, QStringLiteral("lineEdit_ViableName"));
    mpType = new QComboBox(panel);
    mpType->setObjectName(QStringLiteral("comboBoViableType"));
    // The stored word is the untranslated kind, whatever language the form shows.
    mpType->addItem(text("工字型桥梁"), gviable::defaultBridgeType());
    mpX = lineEdit(panel, QStringLiteral("lineEdit_Viable_X"));
    mpY = lineEdit(panel, QStringLiteral("lineEdit_Viable_Y"));
    mpZ = lineEdit(panel, QStringLiteral("lineEdit_Viable_Z"));
    addRow(grid, 0, panel, {{text("高架桥ID"), mpId}, {text("所在路段ID"), mpLinkId}});
    addRow(grid, 1, panel, {{text("高架桥名称"), mpName}});
    addRow(grid, 2, panel, {{text("高架桥类型"), mpType}});
    addRow(grid, 3, panel, {{text("x轴坐标"), mpX}, {text("y轴坐标"), mpY}, {text("z轴坐标"), mpZ}});
    grid->setColumnMinimumWidth(0, 70);
    layout->addWidget(panel);

    QPushButton* ok = actionButton(central, QStringLiteral("pushButton_CreatViableOn"), text("确认"));
    QPushButton* cancel = actionButton(central, QStringLiteral("pushButton_CreatViableOff"), text("取消"));
    layout->addLayout(confirmCancelRow(central, ok, cancel));
    connect(ok, &QPushButton::clicked, this, &CreatViable::saveViableData);
    connect(cancel, &QPushButton::clicked, this, &CreatViable::closeViableEditor);
    resize(487, 362);
}

// Accepts a null lane, or a lane without a link: the link id and the height are then shown as 0.
void CreatViable::initForm(QPointF point, GLane* lane)
{
    using EditorFrame3D::formatNumber;
    // Metres with y pointing north, as the status bar and the link windows show a position.
    const double s = EditorFrame3D::sceneScale();
    mpX->setText(formatNumber(point.x() * s));
    // The sign is turned here and turned back on saving. At s = 0.5 the scene point (200, -80) is
    // shown as X 100, Y 40.
    mpY->setText(formatNumber(-point.y() * s));
    ILink* link = lane ? lane->link() : nullptr;
    mpZ->setText(formatNumber(link ? link->z() * s : 0.0));
    mpLinkId->setText(QString::number(link ? link->id() : 0));
    // The largest id in use plus one (0 for the first pillar): ids are unique in the pillar table.
    const int id = EditorFrame3D::proposeId(mpNet ? mpNet->pillarIds() : QList<int>(), 0);
    mpId->setText(QString::number(id));
    // The name starts out as the id and can be changed freely; the two are stored separately.
    mpName->setText(QString::number(id));
    mpType->setCurrentIndex(0);
    show();
}

void CreatViable::closeViableEditor()
{
    close();
}

// The pillar is built entirely from the form texts, with no pointer kept from the click. The steps
// build on each other: position and link come first, then the placement, then the handover to the
// network.
void CreatViable::saveViableData()
{
    using EditorFrame3D::readId;
    using EditorFrame3D::readNumber;
    auto* pillar = new gviable;
    pillar->setObjectId(readId(mpId->text()));
    pillar->setName(mpName->text());
    const double s = EditorFrame3D::sceneScale();
    // The inverse of initForm: Y 40 at s = 0.5 becomes -80 pixels. Height is divided by the same
    // scale, so all three coordinates are scene pixels.
    pillar->setPosition(QVector3D(float(readNumber(mpX->text()) / s), float(-readNumber(mpY->text()) / s),
                                  float(readNumber(mpZ->text()) / s)));
    pillar->setBridgeType(mpType->currentData().toString());
    pillar->setLinkId(readId(mpLinkId->text()));
    // Looked up at the moment of saving, so a link removed while the window was open is not
    // reached through an old pointer. If there is no interface, no network or no such link, the
    // link item is set to null.
    NetInterface* network = gpKovaInterface ? gpKovaInterface->netInterface() : nullptr;
    ILink* link = network ? network->findLink(pillar->linkId()) : nullptr;
    pillar->setLinkItem(link ? GLink::iToGLink(link) : nullptr);
    // Both calls come after the position, link id and link item are set, and before addItem, so
    // the network receives the pillar with its foot already placed.
    pillar->placeOnLink();
    pillar->snapToLink();
    if (mpNet)
        mpNet->addItem(pillar);
    close();
}
