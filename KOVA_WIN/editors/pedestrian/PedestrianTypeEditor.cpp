/*
 * Edits a sorted working list of types through a table and one set of fields that shows the
 * current row. Table rows and indexes of mlPedestrianType are the same numbers, so list and table
 * have to change together. Leaving a row, adding a type and saving move the fields into the list;
 * entering a row moves the list's values into the fields. A refill mutes the current-cell handler
 * through mbTableReady, and its callers then choose the row to show. The global tables are written
 * on save alone.
 */
#include "PedestrianTypeEditor.h"

#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "EditorButtons.h"
#include "KovaDbGlobals.h"
#include "PedestrianComposition.h"
#include "PedestrianEditorSupport.h"

namespace pes = PedestrianEditorSupport;

namespace {

// Speeds are stored in m/s and shown in km/h: 1.2 is shown as 4.32.
constexpr double kKmhPerMs = 3.6;

// showType and takeInputs both rely on this one format: a different rounding in either would make
// an untouched field look edited.
QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

} // namespace

PedestrianTypeEditor::PedestrianTypeEditor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PedestrianTypeEditor"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(pes::titleBar(this, pes::text(pes::TypeEditTitle)));

    auto* middle = new QHBoxLayout;
    auto* listBox = new QGroupBox(tr("行人类型列表"), this);
    auto* listColumn = new QVBoxLayout(listBox);
    mpTable = new QTableWidget(listBox);
    mpTable->setObjectName(QStringLiteral("tableWidget"));
    mpTable->setColumnCount(2);
    mpTable->setHorizontalHeaderLabels({pes::text(pes::TypeCodeHeader), pes::text(pes::TypeNameHeader)});
    listColumn->addWidget(mpTable);
    auto* listButtons = new QHBoxLayout;
    listButtons->addStretch();
    QPushButton* add = pes::button(listBox, "addPushButton", tr("添加"));
    QPushButton* remove = pes::button(listBox, "removePushButton", tr("删除"));
    listButtons->addWidget(add);
    listButtons->addWidget(remove);
    listColumn->addLayout(listButtons);
    middle->addWidget(listBox, 1);

    auto* fieldsBox = new QGroupBox(tr("行人属性"), this);
    auto* grid = new QGridLayout(fieldsBox);
    grid->addWidget(new QLabel(tr("行人类型编码"), fieldsBox), 0, 0);
    mpCodeLabel = new QLabel(QStringLiteral("1"), fieldsBox);
    mpCodeLabel->setObjectName(QStringLiteral("label_typeCode"));
    grid->addWidget(mpCodeLabel, 0, 1);
    grid->addWidget(new QLabel(tr("行人类型名称"), fieldsBox), 0, 2);
    mpNameEdit = new QLineEdit(fieldsBox);
    mpNameEdit->setObjectName(QStringLiteral("lineEdit_name"));
    grid->addWidget(mpNameEdit, 0, 3);
    struct FieldRow
    {
        const char* name;
        const char* label;
        double minimum, maximum, scale;
        double PedestrianType::*member;
    };
    // The limits are in the shown unit, and the scale leads from stored to shown: a desired speed
    // of 2 to 20 km/h is about 0.56 to 5.56 in the list.
    const FieldRow rows[6] = {
        {"lineEdit_radius", "行人半径（m）", 0.2, 0.5, 1, &PedestrianType::radius},
        {"lineEdit_radiusStandardDeviation", "半径标准差（m）", 0, 1, 1, &PedestrianType::radiusStandardDeviation},
        {"lineEdit_desiredSpeed", "期望速度（km/h）", 2, 20, kKmhPerMs, &PedestrianType::desiredSpeed},
        {"lineEdit_desiredSpeedStandardDeviation", "期望速度标准差（km/h）", 0, 20, kKmhPerMs,
         &PedestrianType::desiredSpeedStandardDeviation},
        {"lineEdit_weight", "行人质量（kg）", 20, 200, 1, &PedestrianType::weight},
        {"lineEdit_weightStandardDeviation", "质量标准差（kg）", 0, 200, 1, &PedestrianType::weightStandardDeviation},
    };
    for (int i = 0; i < 6; ++i) {
        NumericField field;
        field.edit = new QLineEdit(fieldsBox);
        field.edit->setObjectName(QLatin1String(rows[i].name));
        auto* validator = new QDoubleValidator(rows[i].minimum, rows[i].maximum, 2, field.edit);
        validator->setNotation(QDoubleValidator::StandardNotation);
        field.edit->setValidator(validator);
        field.minimum = rows[i].minimum;
        field.maximum = rows[i].maximum;
        field.scale = rows[i].scale;
        field.member = rows[i].member;
        // Two fields to a row below the code and name: i = 3 gives row 2 and column 2, with its
        // edit in column 3.
        const int row = 1 + i / 2;
        const int col = (i % 2) * 2;
        grid->addWidget(new QLabel(tr(rows[i].label), fieldsBox), row, col);
        grid->addWidget(field.edit, row, col + 1);
        mlFields.append(field);
        connect(field.edit, &QLineEdit::editingFinished, this, &PedestrianTypeEditor::VerifyInputLegalOrNot);
    }
    grid->setRowStretch(4, 1);
    middle->addWidget(fieldsBox, 1);
    column->addLayout(middle, 1);

    auto* buttonBar = new QFrame(this);
    buttonBar->setFrameShape(QFrame::StyledPanel);
    auto* buttons = new QHBoxLayout(buttonBar);
    buttons->addStretch();
    QPushButton* save = pes::button(buttonBar, "savePushButton", tr("保存"));
    QPushButton* cancel = pes::button(buttonBar, "cancelPushButton", pes::text(pes::Cancel));
    buttons->addWidget(EditorButtons::okCancel(buttonBar, save, cancel));
    column->addWidget(buttonBar);
    // Binds the on_..._clicked slots by object name, so the buttons have to exist by now. The
    // handlers connected below have names outside that pattern.
    QMetaObject::connectSlotsByName(this);

    connect(mpNameEdit, &QLineEdit::editingFinished, this, &PedestrianTypeEditor::onNameEditingFinished);
    connect(mpTable, &QTableWidget::currentCellChanged, this, &PedestrianTypeEditor::onCurrentCellChanged);
    connect(mpTable, &QTableWidget::cellChanged, this, &PedestrianTypeEditor::onCellChanged);

    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    setWindowTitle(pes::text(pes::TypeEditTitle));
    resize(904, 567);
}

PedestrianTypeEditor::~PedestrianTypeEditor() = default;

int PedestrianTypeEditor::openWindow()
{
    // An empty type table leaves the form blank instead of showing the last opening's values.
    clearInputs();
    mlPedestrianType = ghPedestrianType.values();
    // Rows follow the type code, whatever order the container gives its values in.
    // on_addPushButton_clicked appends without sorting again.
    std::sort(mlPedestrianType.begin(), mlPedestrianType.end(), [](const PedestrianType& a, const PedestrianType& b) {
        return a.pedestrianTypeCode < b.pedestrianTypeCode;
    });
    fillTypeTable();
    // The refill left no current row, so this change fires onCurrentCellChanged with previous -1,
    // which just shows row 0.
    if (mpTable->rowCount() > 0)
        mpTable->setCurrentCell(0, 0);
    return exec();
}

void PedestrianTypeEditor::fillTypeTable()
{
    mbTableReady = false;
    mpTable->clearContents();
    mpTable->setRowCount(mlPedestrianType.size());
    for (int i = 0; i < mlPedestrianType.size(); ++i) {
        auto* code = new QTableWidgetItem(QString::number(mlPedestrianType.at(i).pedestrianTypeCode));
        code->setFlags(code->flags() & ~Qt::ItemIsEditable);
        mpTable->setItem(i, 0, code);
        auto* name = new QTableWidgetItem(mlPedestrianType.at(i).pedestrianTypeName);
        name->setFlags(name->flags() | Qt::ItemIsEditable | Qt::ItemIsEnabled);
        // cellChanged is not muted here: onCellChanged writes this same name back to the list and
        // puts it in the name edit, where showType replaces it once a row becomes current.
        mpTable->setItem(i, 1, name);
        mpTable->setVerticalHeaderItem(i, new QTableWidgetItem(QString::number(i)));
    }
    // No row is current after a refill: the next current row must not receive the fields of
    // the row that was current before (another type after a removal, none after an opening).
    mpTable->setCurrentCell(-1, -1);
    mbTableReady = true;
}

void PedestrianTypeEditor::clearInputs()
{
    mpCodeLabel->clear();
    mpNameEdit->clear();
    for (const NumericField& field : qAsConst(mlFields))
        field.edit->clear();
}

void PedestrianTypeEditor::showType(int row)
{
    const PedestrianType& type = mlPedestrianType.at(row);
    mpCodeLabel->setText(QString::number(type.pedestrianTypeCode));
    mpNameEdit->setText(type.pedestrianTypeName);
    for (const NumericField& field : qAsConst(mlFields))
        field.edit->setText(twoDecimals(type.*field.member * field.scale));
}

// Compares text, not numbers, so that rounding for display does not creep into the list: a stored
// speed of 1.234 shows as 4.44 and stays 1.234 while untouched, where reading it back would give
// 1.2333. A changed text of 5.00 is stored as 5 / 3.6, about 1.389.
void PedestrianTypeEditor::takeInputs(int row)
{
    PedestrianType& type = mlPedestrianType[row];
    for (const NumericField& field : qAsConst(mlFields)) {
        const QString shown = twoDecimals(type.*field.member * field.scale);
        if (field.edit->text() != shown)
            type.*field.member = field.edit->text().toDouble() / field.scale;
    }
}

// For steps that read the list without a row change before them, since the fields are otherwise
// taken when the current row changes.
void PedestrianTypeEditor::storeInputs()
{
    const int row = mpTable->currentRow();
    if (!isTypeRow(row))
        return;
    mlPedestrianType[row].pedestrianTypeName = mpNameEdit->text();
    takeInputs(row);
}

// The row being left is taken before showType overwrites the shared fields. Moving between the two
// columns of one row also comes here and stores, then shows, the same type.
void PedestrianTypeEditor::onCurrentCellChanged(int current, int, int previous, int)
{
    if (!mbTableReady)
        return;
    if (isTypeRow(previous)) {
        if (mpNameEdit->text() != mlPedestrianType.at(previous).pedestrianTypeName)
            if (QTableWidgetItem* item = mpTable->item(previous, 1))
                item->setText(mpNameEdit->text());
        mlPedestrianType[previous].pedestrianTypeName = mpNameEdit->text();
        takeInputs(previous);
    }
    if (isTypeRow(current))
        showType(current);
}

void PedestrianTypeEditor::onNameEditingFinished()
{
    const int row = mpTable->currentRow();
    if (!isTypeRow(row))
        return;
    mlPedestrianType[row].pedestrianTypeName = mpNameEdit->text();
    if (QTableWidgetItem* item = mpTable->item(row, 1))
        item->setText(mpNameEdit->text());
}

// Runs for a name typed into the table and for item texts set by the other methods. The setText on
// the name edit does not raise editingFinished, so the two name handlers do not call each other in
// a loop.
void PedestrianTypeEditor::onCellChanged(int row, int column)
{
    if (column != 1 || !isTypeRow(row))
        return;
    if (QTableWidgetItem* item = mpTable->item(row, 1)) {
        mlPedestrianType[row].pedestrianTypeName = item->text();
        mpNameEdit->setText(item->text());
    }
}

// Tidies the text without writing the list: an acceptable 65 becomes 65.00, other text gives way
// to the number stored for the current row. One slot serves the six numeric edits and finds its
// field through sender(), so it has an effect only when called by a signal.
void PedestrianTypeEditor::VerifyInputLegalOrNot()
{
    auto* edit = qobject_cast<QLineEdit*>(sender());
    const auto found = std::find_if(mlFields.cbegin(), mlFields.cend(),
                                    [edit](const NumericField& field) { return field.edit == edit; });
    if (!edit || found == mlFields.cend())
        return;
    const int row = mpTable->currentRow();
    if (!isTypeRow(row))
        return; // without a current type the text stays as typed
    QString typed = edit->text();
    int position = 0;
    if (edit->validator()->validate(typed, position) == QValidator::Acceptable)
        edit->setText(twoDecimals(typed.toDouble()));
    else
        edit->setText(twoDecimals(mlPedestrianType.at(row).*found->member * found->scale));
}

void PedestrianTypeEditor::on_addPushButton_clicked()
{
    long code = -1;
    if (!pes::drawId(QStringLiteral("PedestrianType"), code))
        return;
    // The fields of the type that was current are taken first: the refill below suspends the
    // current-cell handler.
    storeInputs();
    PedestrianType type(code, QString::number(code), 0.35, 0.05, 1.2, 0.2, 65, 15);
    mlPedestrianType.append(type);
    fillTypeTable();
    mpTable->setCurrentCell(mlPedestrianType.size() - 1, 0);
}

// Drops the type with its unsaved field texts. The row above becomes current: removing row 2 of
// four selects row 1, while removing row 0 leaves three and selects the last, row 2. Compositions
// keep their rows for this type until save.
void PedestrianTypeEditor::on_removePushButton_clicked()
{
    const int row = mpTable->currentRow();
    if (!isTypeRow(row))
        return;
    mlPedestrianType.removeAt(row);
    fillTypeTable();
    if (!mlPedestrianType.isEmpty())
        mpTable->setCurrentCell(row - 1 >= 0 ? row - 1 : mlPedestrianType.size() - 1, 0);
    else
        clearInputs();
}

void PedestrianTypeEditor::on_savePushButton_clicked()
{
    if (pes::refusedDuringRun(this)) {
        reject();
        return;
    }
    storeInputs();
    ghPedestrianType.clear();
    for (const PedestrianType& type : qAsConst(mlPedestrianType))
        ghPedestrianType.insert(type.pedestrianTypeCode, type);
    // Has to follow the rebuild above, because the lookup asks the new table which codes remain. A
    // composition that loses all its details stays in the table with an empty list.
    for (PedestrianComposition& composition : ghPedestrianComposition) {
        auto& details = composition.details;
        details.erase(std::remove_if(details.begin(), details.end(),
                                     [](const PedestrianCompositionDetail& detail) {
                                         return !ghPedestrianType.contains(detail.pedestrianTypeCode);
                                     }),
                      details.end());
    }
    accept();
}

void PedestrianTypeEditor::on_cancelPushButton_clicked()
{
    reject();
}
