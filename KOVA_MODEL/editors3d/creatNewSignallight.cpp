/*
 * Lets the user bind 2D lamps to a new 3D lamp and hands the finished lamp to the net.
 * LampBindings does the work behind the table and the two lists, while the window forwards clicks
 * and the lamp type to it. A caller passes the net and the lamp first; confirming then reads the
 * bound ids, appends the lamp and empties the rows for the next use. Cancelling empties the rows
 * without appending.
 */
#include "creatNewSignallight.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "EditorFrame3D.h"
#include "LampBindings.h"
#include "VynNet.h"

namespace {
const char* const kNewLampForm = "creatNewSignallightClass";

QString newLampText(const char* text)
{
    return EditorFrame3D::formText(QLatin1String(kNewLampForm), text);
}

// A caption in "Arial" 12 above a view.
QVBoxLayout* captioned(QWidget* parent, const QString& caption, QWidget* view)
{
    // Created without a parent; the layout the caller adds it to takes ownership, while the label
    // belongs to the parent widget.
    auto* block = new QVBoxLayout;
    auto* label = new QLabel(caption, parent);
    label->setFont(QFont(QStringLiteral("Arial"), 12));
    block->addWidget(label);
    block->addWidget(view);
    return block;
}
} // namespace

creatNewSignallight::creatNewSignallight(QWidget* parent) : QWidget(parent)
{
    EditorFrame3D::setUpWindow(this, QLatin1String(kNewLampForm), QStringLiteral("新建3D信号灯"), true, false);
    resize(762, 743);
    QFont base = font();
    base.setPointSize(12);
    setFont(base);

    auto* layout = new QVBoxLayout(this);
    EditorFrame3D::addTitle(layout, this, newLampText("新建3D信号灯"));
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(newLampText("信号灯类型"), this));
    comboBox = new QComboBox(this);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    // Filling the box selects the first entry and emits currentIndexChanged. The signal is
    // connected only further down, because onLampTypeChanged uses mpBindings, which is still null
    // here.
    comboBox->addItems({newLampText("道路信号灯"), newLampText("行人过街信号灯")});
    typeRow->addWidget(comboBox);
    typeRow->addStretch();
    layout->addLayout(typeRow);
    layout->addStretch(1);
    auto* spacerLine = new QLabel(QString(), this);
    spacerLine->setFont(QFont(QStringLiteral("Arial"), 12));
    layout->addWidget(spacerLine, 1);

    tableView = new QTableView(this);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setFont(QFont(QStringLiteral("Arial"), 12));
    tableView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    listView = new QListView(this);
    listView->setObjectName(QStringLiteral("listView"));
    listView_2 = new QListView(this);
    listView_2->setObjectName(QStringLiteral("listView_2"));
    auto* blocks = new QHBoxLayout;
    auto* tableBlock = new QVBoxLayout;
    auto* captions = new QHBoxLayout;
    for (const char* text : {"3D灯名称", "2D灯相位信息"}) {
        auto* label = new QLabel(newLampText(text), this);
        label->setFont(QFont(QStringLiteral("Arial"), 12));
        captions->addWidget(label, 0, Qt::AlignCenter);
    }
    tableBlock->addLayout(captions);
    tableBlock->addWidget(tableView);
    blocks->addLayout(tableBlock);
    blocks->addStretch();
    blocks->addLayout(captioned(this, newLampText("信号机"), listView));
    blocks->addStretch();
    blocks->addLayout(captioned(this, newLampText("二维信号灯ID"), listView_2));
    // The stretch of 500 against 1 for each of the two spacers above gives the table and lists
    // nearly all the extra height.
    layout->addLayout(blocks, 500);

    pushButton = new QPushButton(newLampText("确认"), this);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton_2 = new QPushButton(newLampText("取消"), this);
    pushButton_2->setObjectName(QStringLiteral("pushButton_2"));
    layout->addLayout(EditorFrame3D::confirmCancelRow(this, pushButton, pushButton_2));

    // Created after the three views, whose pointers it receives, and before the connections whose
    // slots call it.
    mpBindings =
        std::make_unique<LampBindings>(this, tableView, listView, listView_2, QFont(QStringLiteral("Arial"), 10));
    connect(listView, &QListView::clicked, this, &creatNewSignallight::listViewSelectionChanged);
    connect(listView_2, &QListView::clicked, this, &creatNewSignallight::listViewSelectionChanged_2);
    connect(pushButton, &QPushButton::clicked, this, &creatNewSignallight::saveCreatSigNalLamp);
    connect(pushButton_2, &QPushButton::clicked, this, [this] {
        close();
        // The window can be shown again, so rows left from a cancelled lamp would otherwise turn
        // up with the next one.
        mpBindings->clearLampRows();
    });
    connect(comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &creatNewSignallight::onLampTypeChanged);
    mpBindings->listControllers();
}

// Defaulted here and not in the header, because the unique_ptr needs the complete LampBindings
// type to delete it.
creatNewSignallight::~creatNewSignallight() = default;

void creatNewSignallight::setSignalLamp(VynNet* net, editedSignalLamp lamp)
{
    // The net is not owned and must still exist when the user confirms. Call this before each new
    // lamp, as mLamp otherwise still holds the previous one.
    mpNet = net;
    mLamp = lamp;
}

void creatNewSignallight::onLampTypeChanged(int index)
{
    mpBindings->clearLampRows();
    // The index chooses the table form, but listViewSelectionChanged reads the type from the combo
    // box. A direct caller must therefore pass the index the box already shows.
    if (index == 1) {
        mpBindings->setPedestrianForm();
        listViewSelectionChanged();
    } else {
        mpBindings->setRoadHeaders();
    }
    tableView->setModel(mpBindings->tableModel);
    // Run after the model is set, so the lamp list is rebuilt for the new type from the controller
    // selection.
    listViewSelectionChanged();
}

void creatNewSignallight::listViewSelectionChanged()
{
    mpBindings->listViewSelectionChanged(comboBox->currentIndex() != 0);
}

void creatNewSignallight::listViewSelectionChanged_2()
{
    mpBindings->listViewSelectionChanged_2();
}

void creatNewSignallight::saveCreatSigNalLamp()
{
    // The ids must be read before clearLampRows below empties the rows they come from.
    mLamp.lampIds = mpBindings->lampIds();
    if (comboBox->currentIndex() == 1)
        mLamp.name = QStringLiteral("PersonLamp");
    // A road lamp keeps the name it was handed in with. Without a net the lamp is still completed
    // and readable through signalLamp(), but is appended nowhere.
    if (mpNet)
        mpNet->state().addedLamps.append(mLamp);
    close();
    mpBindings->clearLampRows();
}
