/*
 * Builds one controller's row for an arterial, together with the small table model behind it and
 * the delegate that draws and edits that table. A click on either choose button hands the plan and
 * a direction to one shared picker. Its answer arrives in addPhaseId_, which stores the phase id
 * and copies the phase's name and colour string into the line edit and the model. The delegate
 * draws that string as bars and writes a typed distance back through setData. The plan must be set
 * before an answer can fill the texts, because the phase is looked up in it. Deletion is requested
 * by signal; the row does not remove itself.
 */
#include "EditMainlineAdministrationWidgets.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

#include <spdlog/spdlog.h>

#include "EditMainlineCoordinatePhase.h"
#include "EventFilter.h"
#include "SignalPhase.h"
#include "SignalPhaseItemDelegate.h"

EditMainlineAdministrationModel::EditMainlineAdministrationModel(QObject* parent) : QAbstractTableModel(parent)
{
    initData();
}

// The 2 rows and the 3 columns below are the bounds of mCells. The range checks in data, setData
// and setCellText repeat these numbers, so they must change together.
int EditMainlineAdministrationModel::rowCount(const QModelIndex&) const
{
    return 2;
}

int EditMainlineAdministrationModel::columnCount(const QModelIndex&) const
{
    return 3;
}

QVariant EditMainlineAdministrationModel::data(const QModelIndex& index, int role) const
{
    // Views ask for many roles; an invalid QVariant leaves them to their defaults. The isValid
    // test also keeps row or column -1 away from the array.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() > 1 || index.column() > 2)
        return QVariant();
    return mCells[index.row()][index.column()];
}

bool EditMainlineAdministrationModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != 1 || index.row() > 1)
        return false;
    // The text is kept as given, without parsing, so whoever reads the distance has to convert it.
    mCells[index.row()][1] = value.toString();
    emit dataChanged(index, index);
    return true;
}

// Column 1 is the one that can be selected and edited; the bar and the unit stay enabled so that
// they are not drawn greyed out.
Qt::ItemFlags EditMainlineAdministrationModel::flags(const QModelIndex& index) const
{
    if (index.column() == 1)
        return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled;
}

// The way for code to fill a cell, the bar in column 0 included, which setData refuses. It emits
// dataChanged so that an attached view repaints; an index out of range is logged and changes
// nothing.
void EditMainlineAdministrationModel::setCellText(int row, int column, const QString& text)
{
    if (row < 0 || row >= 2 || column < 0 || column >= 3) {
        spdlog::warn("Invalid row or column index");
        return;
    }
    mCells[row][column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

// Writes the cells without emitting dataChanged. That suffices in the constructor, where no view
// is attached yet; a later call does not by itself make a view repaint.
void EditMainlineAdministrationModel::initData()
{
    for (auto& row : mCells) {
        row[0] = QString();
        row[1] = QStringLiteral("300");
        row[2] = QStringLiteral("M");
    }
}

EditMainlineAdministrationdelegate::EditMainlineAdministrationdelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// "绿30,黄3,红27" gives (绿, 30), (黄, 3), (红, 27). Empty parts are skipped. A part without digits
// keeps its whole text as the word with 0 seconds, and so does the number when other characters
// follow the digits, since toInt then fails.
QList<QPair<QString, int>> EditMainlineAdministrationdelegate::parseColorString(const QString& text)
{
    QList<QPair<QString, int>> entries;
    for (const QString& raw : text.split(QLatin1Char(','))) {
        const QString part = raw.trimmed();
        if (part.isEmpty())
            continue;
        int digit = 0;
        while (digit < part.size() && !part.at(digit).isDigit())
            ++digit;
        entries.append({part.left(digit).trimmed(), part.mid(digit).toInt()});
    }
    return entries;
}

// For column 0 the style draws the ordinary item first and the bars go on top of it. An empty
// colour string leaves the cell unpainted.
void EditMainlineAdministrationdelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    if (index.column() != 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString text = index.data().toString();
    if (text.isEmpty())
        return;
    // The option is const, so a copy takes what initStyleOption fills in from the index.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    cell.state &= ~QStyle::State_Editing;
    const QWidget* widget = option.widget;
    (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    const QList<QPair<QString, int>> entries = parseColorString(text);
    // The sum is the whole against which the bars are scaled: 30, 3 and 27 seconds make 60, so the
    // first bar takes half.
    double total = 0;
    for (const auto& entry : entries)
        total += entry.second;
    // Durations summing to 0 have no proportions: no bar is drawn.
    SignalPhaseItemDelegate::paintColorBars(painter, option.rect, entries, total);
}

QWidget* EditMainlineAdministrationdelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                          const QModelIndex& index) const
{
    // A null editor means that the view opens none for this column.
    return index.column() == 1 ? new QLineEdit(parent) : nullptr;
}

void EditMainlineAdministrationdelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

void EditMainlineAdministrationdelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                      const QModelIndex& index) const
{
    // Going through setData rather than the cell itself applies its column check and notifies the
    // view.
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

void EditMainlineAdministrationdelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                              const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

EditMainlineAdministrationWidgets::EditMainlineAdministrationWidgets(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EditMainlineAdministrationWidgetsClass"));
    resize(601, 52);
    // Equal minimum and maximum fix the height at 52, the same as the two text edits; the width of
    // 601 is just a starting size that the surrounding layout may change.
    setMinimumHeight(52);
    setMaximumHeight(52);
    setStyleSheet(QStringLiteral(
        "QTableView { border: none; } QTableView::item { border: none; } QHeaderView::section { border: none; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    mpId = new QTextEdit(this);
    mpId->setObjectName(QStringLiteral("textEdit"));
    mpName = new QTextEdit(this);
    mpName->setObjectName(QStringLiteral("textEdit_2"));
    for (QTextEdit* edit : {mpId, mpName}) {
        edit->setReadOnly(true);
        edit->setFixedHeight(52);
        layout->addWidget(edit);
    }
    auto* phases = new QGridLayout;
    mpUpPhase = new QLineEdit(this);
    mpUpPhase->setObjectName(QStringLiteral("lineEdit"));
    mpUpPhase->setReadOnly(true);
    mpUpPhase->setMinimumHeight(20);
    mpDownPhase = new QLineEdit(this);
    mpDownPhase->setObjectName(QStringLiteral("lineEdit_2"));
    mpDownPhase->setReadOnly(true);
    mpDownPhase->setMinimumHeight(22);
    auto* chooseUp = new QPushButton(tr("选择"), this);
    chooseUp->setObjectName(QStringLiteral("pushButton"));
    chooseUp->setMaximumWidth(30);
    auto* chooseDown = new QPushButton(tr("选择"), this);
    chooseDown->setObjectName(QStringLiteral("pushButton_2"));
    chooseDown->setMaximumWidth(30);
    phases->addWidget(mpUpPhase, 0, 0);
    phases->addWidget(chooseUp, 0, 1);
    phases->addWidget(mpDownPhase, 1, 0);
    phases->addWidget(chooseDown, 1, 1);
    layout->addLayout(phases);
    mpTable = new QTableView(this);
    mpTable->setObjectName(QStringLiteral("tableView"));
    // A view does not take ownership of its model or delegate, so both get the row as parent and
    // are deleted with it.
    mpModel = new EditMainlineAdministrationModel(this);
    mpDelegate = new EditMainlineAdministrationdelegate(this);
    mpTable->setModel(mpModel);
    mpTable->setItemDelegate(mpDelegate);
    mpTable->setShowGrid(false);
    mpTable->horizontalHeader()->hide();
    mpTable->verticalHeader()->hide();
    mpTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mpTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mpTable->setFixedHeight(2 * mpTable->verticalHeader()->defaultSectionSize());
    QTableView* table = mpTable;
    // Splits the width 4:1:1 on a resize. A width of 305 gives w6 = 50 and columns of 200, 50 and
    // 50; the remainder of up to 5 pixels stays unused. The header has these three sections
    // because the model was set above.
    EventFilter::onTableResize(table, [table](int w) {
        const int w6 = w / 6;
        for (int i = 0; i < 3; ++i)
            table->horizontalHeader()->setSectionResizeMode(i, QHeaderView::Interactive);
        table->setColumnWidth(0, 4 * w6);
        table->setColumnWidth(1, w6);
        table->setColumnWidth(2, w6);
    });
    layout->addWidget(mpTable);
    auto* remove = new QPushButton(tr("删除"), this);
    remove->setObjectName(QStringLiteral("pushButton_3"));
    remove->setMinimumSize(35, 52);
    remove->setStyleSheet(QStringLiteral("QPushButton {\n    background-color: rgb(128, 128, 128);  // 中灰色\n}"));
    layout->addWidget(remove);

    // One picker serves both directions. It has no parent, so the destructor must delete it.
    mpPicker = new EditMainlineCoordinatePhase();
    connect(chooseUp, &QPushButton::clicked, this,
            &EditMainlineAdministrationWidgets::editMainlineAdministrationWidgets_addSignalPhase_1);
    connect(chooseDown, &QPushButton::clicked, this,
            &EditMainlineAdministrationWidgets::editMainlineAdministrationWidgets_addSignalPhase_2);
    connect(remove, &QPushButton::clicked, this,
            &EditMainlineAdministrationWidgets::delEditMainlineAdministrationWidgets);
    connect(mpPicker, &EditMainlineCoordinatePhase::addPhaseId, this, &EditMainlineAdministrationWidgets::addPhaseId_);
}

EditMainlineAdministrationWidgets::~EditMainlineAdministrationWidgets()
{
    delete mpPicker;
}

QString EditMainlineAdministrationWidgets::idText() const
{
    return mpId->toPlainText();
}

void EditMainlineAdministrationWidgets::setIdText(const QString& text)
{
    mpId->setPlainText(text);
}

QString EditMainlineAdministrationWidgets::nameText() const
{
    return mpName->toPlainText();
}

void EditMainlineAdministrationWidgets::setNameText(const QString& text)
{
    mpName->setPlainText(text);
}

// Call this after the texts are set: the alignment applies to the paragraphs selected at that
// moment. Moving the cursor to the start afterwards drops the selection, which would otherwise
// stay highlighted.
void EditMainlineAdministrationWidgets::centreIdAndName()
{
    for (QTextEdit* edit : {mpId, mpName}) {
        edit->selectAll();
        edit->setAlignment(Qt::AlignCenter);
        edit->moveCursor(QTextCursor::Start);
        edit->setWordWrapMode(QTextOption::WordWrap);
    }
}

// Plan and direction are handed over at each click, because the plan can be set or destroyed after
// the row was built and the previous click may have been for the other direction.
void EditMainlineAdministrationWidgets::editMainlineAdministrationWidgets_addSignalPhase_1()
{
    mpPicker->setSignalPlan(mpPlan);
    mpPicker->setPhaseType(1);
    mpPicker->openWindow();
}

void EditMainlineAdministrationWidgets::editMainlineAdministrationWidgets_addSignalPhase_2()
{
    mpPicker->setSignalPlan(mpPlan);
    mpPicker->setPhaseType(2);
    mpPicker->openWindow();
}

// The signal carries the controller's id, not the row's position. Shown text that is not a number
// is sent as 0.
void EditMainlineAdministrationWidgets::delEditMainlineAdministrationWidgets()
{
    // An empty row (its controller gone) asks by the id it shows, which is none.
    emit delEditMainlineAdministrationWidgetssignal(mpPlan ? mpPlan->trafficLightId : idText().toInt());
}

// Type 1 is the up direction, any other value the down direction. The id is stored before the plan
// is looked at, so it is kept even when there is no plan or no phase with that id.
void EditMainlineAdministrationWidgets::addPhaseId_(int id, int type)
{
    if (type == 1)
        upPhaseId = id;
    else
        downPhaseId = id;
    if (id == -1 || !mpPlan)
        return;
    // Name and bar are taken from the phase with this id. With type 2, for example, the name goes
    // to the lower line edit and the colour string to row 1, column 0; the distance in column 1 is
    // left alone.
    for (SignalPhase* phase : mpPlan->getPhases()) {
        if (phase->mId != id)
            continue;
        (type == 1 ? mpUpPhase : mpDownPhase)->setText(phase->phaseName());
        mpModel->setCellText(type == 1 ? 0 : 1, 0, phase->signalColorInStr());
        break;
    }
}
