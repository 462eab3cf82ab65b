#include "DriveFollowedModelHelp.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "DemandUi.h"

namespace {
// Picture sizes (design pixels) by model index.
const QSize kPictureSizes[] = {{655, 180}, {575, 150}, {934, 160}, {935, 260}};
constexpr int kHelpUnbounded = 1677215;
struct HelpPicture
{
    const char* title;
    const char* formula;
    const char* note;
};

const HelpPicture kHelpPictures[] = {
    {"IDM", "a = a_max [1 - (v / v0)^4 - (s* / s)^2],   s* = s0 + v T + v dv / (2 sqrt(a_max b))",
     "s0 standstill distance, T safe time headway, a_max maximum acceleration, b desired deceleration"},
    {"OVM", "dv/dt = alpha [V(s) - v]", "V(s) optimal speed for the gap s, hc safety spacing, alpha sensitivity"},
    {"Wiedemann 74", "AX = L + AXadd + AXmult z,   ABX = AX + (BXadd + BXmult z) sqrt(v)",
     "regimes: free driving, approaching, following, braking; CX perception threshold"},
    {"Wiedemann 99", "SDX = CC0 + CC1 v,   following band CC2,   thresholds CC3 (s), CC4 / CC5 (m/s)",
     "CC6 speed oscillation with distance; BNULLmult, BMAXadd, BMINadd acceleration limits"},
};

// The explanatory picture of a model: two vehicles on a lane with their gap and the model's
// following law, drawn at the picture's design size.
QPixmap drawHelpPicture(int index)
{
    const QSize size = kPictureSizes[index];
    const HelpPicture& text = kHelpPictures[index];
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const int road = size.height() - 30;
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 2));
    painter.drawLine(20, road, size.width() - 20, road);
    const QRect follower(40, road - 26, 80, 22);
    const QRect leader(size.width() / 2, road - 26, 80, 22);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x4a, 0x7b, 0xd0));
    painter.drawRoundedRect(follower, 5, 5);
    painter.setBrush(QColor(0xd0, 0x5a, 0x4a));
    painter.drawRoundedRect(leader, 5, 5);
    painter.setPen(QPen(Qt::black, 1.5));
    const int gapY = road - 34;
    painter.drawLine(follower.right() + 2, gapY, leader.left() - 2, gapY);
    painter.drawText(QPoint((follower.right() + leader.left()) / 2 - 10, gapY - 4), QStringLiteral("s"));
    QFont bold = painter.font();
    bold.setBold(true);
    bold.setPointSize(12);
    painter.setFont(bold);
    painter.drawText(QPoint(20, 24), QLatin1String(text.title));
    QFont plain = painter.font();
    plain.setBold(false);
    plain.setPointSize(10);
    painter.setFont(plain);
    painter.drawText(QPoint(20, 46), QLatin1String(text.formula));
    painter.drawText(QPoint(20, 64), QLatin1String(text.note));
    return picture;
}

} // namespace

DriveFollowedModelHelp::DriveFollowedModelHelp(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint)
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("FormDriveFollowedModelHelp"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    mpPicture = new QLabel(central);
    mpPicture->setObjectName(QStringLiteral("lblModelHelp"));
    mpPicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mpPicture->setWordWrap(true);
    mpPicture->setMargin(0);
    mpPicture->setScaledContents(true);
    layout->addWidget(mpPicture);
    setCentralWidget(central);
    setWindowTitle(tr("跟驰模型参数说明"));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    resize(DemandUi::scaled(888), DemandUi::scaled(81));
}

void DriveFollowedModelHelp::toggleHelp(int modelIndex)
{
    if (mbShown) {
        mbShown = false;
        close();
        return;
    }
    const int index = (modelIndex >= 0 && modelIndex < pictureCount()) ? modelIndex : 0;
    const QSize size(DemandUi::scaled(kPictureSizes[index].width()), DemandUi::scaled(kPictureSizes[index].height()));
    setMinimumSize(size);
    setMaximumSize(size);
    resize(size);
    setMaximumSize(kHelpUnbounded, kHelpUnbounded);
    mpPicture->setPixmap(drawHelpPicture(index));
    mbShown = true;
    show();
}

int DriveFollowedModelHelp::pictureCount()
{
    return int(sizeof(kHelpPictures) / sizeof(kHelpPictures[0]));
}

void DriveFollowedModelHelp::closeEvent(QCloseEvent* event)
{
    mbShown = false;
    QMainWindow::closeEvent(event);
}
