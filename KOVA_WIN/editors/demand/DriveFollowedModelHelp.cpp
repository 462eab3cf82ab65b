/*
 * Draws an explanatory picture for one car-following model and shows it in a window that the same
 * call opens and closes. toggleHelp() picks the picture by model index, has drawHelpPicture()
 * paint it afresh from the text table, fits the window to it and hands it to the label. A flag,
 * not the widget's visibility, decides between opening and closing, so a close from the title bar
 * has to clear it too. The width table and the text table share the model index and must keep the
 * same order and length.
 */
#include "DriveFollowedModelHelp.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "DemandUi.h"

namespace {
// Picture widths (design pixels) by model index; the height follows the wrapped text.
const int kPictureWidths[] = {655, 575, 934, 935};
// Serves both as a layout height that the wrapped texts stay below and as the window's maximum
// size after fitting.
constexpr int kHelpUnbounded = 1677215;
constexpr int kMargin = 20;
// The texts are UTF-8 literals, so they have to go through QString::fromUtf8 before use.
struct HelpPicture
{
    const char* title;
    const char* formula;
    const char* note;
};

const HelpPicture kHelpPictures[] = {
    {"IDM 智能驾驶模型", "a = a_max [1 - (v / v0)^α - (s* / s)^β],   s* = s0 + v T + v Δv / (2 √(a_max b))",
     "s：与前车的间距；s*：期望间距；s0：停车距离；T：安全时距；v0：期望速度；Δv：与前车的速度差；"
     "α：速度指数，越大则越接近期望速度时才减小加速度（常取 4）；β：间距指数，越大则间距越接近期望间距时才减速（常取 2）。"
     "a_max（最大加速度）与 b（期望减速度）不在此窗口设置，所以显示为灰色：仿真中每辆车用它的车辆类型的"
     "最大加速度与期望减速度，在菜单“车辆与行人 → 车辆类型”中修改"},
    {"OVM 优化速度模型", "dv/dt = α [V(s) - v]", "V(s)：间距 s 下的优化速度；hc：安全间距；α：敏感系数"},
    {"Wiedemann 74 模型", "AX = L + AXadd + AXmult z,   ABX = AX + (BXadd + BXmult z) √v",
     "AX：静止时的期望车头间距；L：前车车长；ABX：期望最小跟驰距离；z：随机数；CX：感知阈值；"
     "驾驶状态分为自由行驶、接近、跟驰和制动"},
    {"Wiedemann 99 模型", "SDX = CC0 + CC1 v",
     "CC0：静止安全距离；CC1：车头时距；CC2：跟驰的距离波动范围；CC3：进入跟驰的阈值(s)；"
     "CC4 / CC5：跟驰中的速度差阈值(m/s)；CC6：距离对速度波动的影响；BNULLmult、BMAXadd、BMINadd：加速度参数"},
};

// The explanatory picture of a model: its name, its following law and what each symbol means,
// wrapped within the picture's width, above two vehicles on a lane with their gap.
QPixmap drawHelpPicture(int index)
{
    const int width = kPictureWidths[index];
    const HelpPicture& text = kHelpPictures[index];
    QFont bold;
    bold.setBold(true);
    bold.setPointSize(12);
    QFont plain;
    plain.setPointSize(10);
    const int textWidth = width - 2 * kMargin;
    const auto block = [textWidth](const QFont& font, const QString& line) {
        // The result is only as tall as the wrapped lines need. For the 655 wide picture the lines
        // wrap at 655 - 2 * 20 = 615.
        return QFontMetrics(font).boundingRect(QRect(0, 0, textWidth, kHelpUnbounded), Qt::TextWordWrap, line);
    };
    const QString title = QString::fromUtf8(text.title);
    const QString formula = QString::fromUtf8(text.formula);
    const QString note = QString::fromUtf8(text.note);
    const QRect titleRect = block(bold, title).translated(kMargin, 10);
    const QRect formulaRect = block(plain, formula).translated(kMargin, titleRect.bottom() + 8);
    const QRect noteRect = block(plain, note).translated(kMargin, formulaRect.bottom() + 4);
    // The height depends on the measured texts, so the pixmap can be created only after this. The
    // 70 pixels above the road hold the vehicles and the gap line.
    const int road = noteRect.bottom() + 70;
    QPixmap picture(width, road + 30);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setFont(bold);
    painter.drawText(titleRect, Qt::TextWordWrap, title);
    painter.setFont(plain);
    painter.drawText(formulaRect, Qt::TextWordWrap, formula);
    painter.drawText(noteRect, Qt::TextWordWrap, note);
    painter.setPen(QPen(QColor(0x55, 0x55, 0x55), 2));
    painter.drawLine(kMargin, road, width - kMargin, road);
    // Both vehicles end 4 pixels above the road. For width 655 the follower covers x 40 to 119 and
    // the leader starts at 327, so the gap line runs from 121 to 325.
    const QRect follower(40, road - 26, 80, 22);
    const QRect leader(width / 2, road - 26, 80, 22);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x4a, 0x7b, 0xd0));
    painter.drawRoundedRect(follower, 5, 5);
    painter.setBrush(QColor(0xd0, 0x5a, 0x4a));
    painter.drawRoundedRect(leader, 5, 5);
    painter.setPen(QPen(Qt::black, 1.5));
    const int gapY = road - 34;
    painter.drawLine(follower.right() + 2, gapY, leader.left() - 2, gapY);
    painter.drawText(QPoint((follower.right() + leader.left()) / 2 - 4, gapY - 4), QStringLiteral("s"));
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
    // The pixmap is painted in design pixels; the label stretches it to the scaled window size.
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
    // An index such as -1 or 4 falls back to 0, which keeps both table lookups in range.
    const int index = (modelIndex >= 0 && modelIndex < pictureCount()) ? modelIndex : 0;
    const QPixmap picture = drawHelpPicture(index);
    const QSize size(DemandUi::scaled(picture.width()), DemandUi::scaled(picture.height()));
    // Equal minimum and maximum force this picture's size even if the user had enlarged the
    // window. The maximum is then lifted so that it can grow again, while the minimum stays.
    setMinimumSize(size);
    setMaximumSize(size);
    resize(size);
    setMaximumSize(kHelpUnbounded, kHelpUnbounded);
    mpPicture->setPixmap(picture);
    // The picture's text for screen readers.
    mpPicture->setAccessibleName(QString::fromUtf8(kHelpPictures[index].title));
    mpPicture->setAccessibleDescription(QString::fromUtf8(kHelpPictures[index].formula) + QLatin1Char('\n') +
                                        QString::fromUtf8(kHelpPictures[index].note));
    mbShown = true;
    show();
}

int DriveFollowedModelHelp::pictureCount()
{
    return int(sizeof(kHelpPictures) / sizeof(kHelpPictures[0]));
}

void DriveFollowedModelHelp::closeEvent(QCloseEvent* event)
{
    // Closing from the title bar comes here without toggleHelp(). If the flag stayed set, the next
    // toggle would close a hidden window instead of showing a picture.
    mbShown = false;
    QMainWindow::closeEvent(event);
}
