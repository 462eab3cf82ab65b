/*
 * Draws and edits the cells of the phase tables; the mode flags decide which column is drawn as
 * bars and which editor a cell gets. Painting reads the colour lists of the current plan and
 * scales them to its longest phase. An edit runs through createEditor, setEditorData and
 * setModelData in that order, and the last writes the cell and, except in flow mode, the
 * SignalPhase behind it. For the lamp column createEditor also keeps the old text, from which
 * setModelData works out the lamps to link and unlink, and highlighting an id in the combo marks
 * that lamp in the scene.
 */
#include "SignalPhaseItemDelegate.h"

#include "CrossWalkSignalLamp.h"
#include "TGraphicsTrafficLightItem.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QSet>
#include <QSpinBox>
#include <QStandardItemModel>

#include "GSignalLamp.h"
#include "GraphicsScene.h"
#include "GraphicsView.h"
#include "SignalLamp.h"
#include "SignalPhase.h"
#include "SignalPhaseEditor.h"
#include "SignalPlan.h"
#include "SpecialWords.h"

namespace {

// The words offered by the colour combo and those compared in barColor both pass through this
// lookup, so they agree whatever wording it yields.
QString word(const char* zh)
{
    return gSpecialWords.getWord(QString::fromUtf8(zh));
}

QList<QPair<QString, int>> entriesOf(SignalPhase* phase)
{
    QList<QPair<QString, int>> entries;
    for (const Online::ColorInterval& interval : phase->listColor())
        entries.append({interval.color, interval.interval});
    return entries;
}

// The lamp-id text split at ",", parts trimmed and taken as integers (empty parts dropped).
QSet<long> idSet(const QStringList& parts)
{
    // A set, so repeated ids collapse and their order is lost: "8, 7,x,8" gives 7 and 8.
    QSet<long> ids;
    for (const QString& part : parts) {
        bool ok = false;
        const long id = part.trimmed().toLong(&ok);
        if (ok)
            ids.insert(id);
    }
    return ids;
}

} // namespace

SignalPhaseItemDelegate::SignalPhaseItemDelegate(QObject* parent, bool colorList, bool flow, bool readOnly)
    : QStyledItemDelegate(parent), mbColorList(colorList), mbFlow(flow), mbReadOnly(readOnly)
{}

// A QPointer clears itself only once the QObject base is being destroyed; this drops the reference
// earlier, and leaves it alone when it points to another phase.
void SignalPhaseItemDelegate::forgetPhase(SignalPhase* phase)
{
    if (mpPhase == phase)
        mpPhase = nullptr;
}

void SignalPhaseItemDelegate::forgetLamp(GSignalLamp* lamp)
{
    if (mpMarkedLamp == lamp)
        mpMarkedLamp = nullptr;
}

// Phases of 30+3+27 and 40+3 seconds give 60, the common scale for the bars of all rows. With 0,
// paint draws nothing.
int SignalPhaseItemDelegate::longestPhaseTime() const
{
    int longest = 0;
    if (!mpPlan)
        return 0;
    for (SignalPhase* phase : mpPlan->getPhases()) {
        int sum = 0;
        for (const Online::ColorInterval& interval : phase->listColor())
            sum += interval.interval;
        longest = qMax(longest, sum);
    }
    return longest;
}

// A word other than these three gives an invalid QColor.
QColor SignalPhaseItemDelegate::barColor(const QString& colorWord)
{
    if (colorWord == word("红"))
        return QColor(255, 0, 0);
    if (colorWord == word("黄"))
        return QColor(255, 255, 0);
    if (colorWord == word("绿"))
        return QColor(0, 255, 0);
    return QColor();
}

void SignalPhaseItemDelegate::paintColorBars(QPainter* painter, const QRect& cell,
                                             const QList<QPair<QString, int>>& entries, double total)
{
    if (total <= 0)
        return; // durations summing to 0 have no proportions to draw
    const QRectF rect = QRectF(cell).adjusted(2, 1, -2, -1);
    double x = rect.left();
    // The view uses the same painter for other cells, so the font and pen set here must not
    // outlast the call.
    painter->save();
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(11);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    for (const auto& entry : entries) {
        // The share is taken of total, not of the entries' own sum. A cell 204 px wide leaves 200
        // px, of which 30 of 60 seconds take 100 px; a phase shorter than total leaves the right
        // end empty.
        const double width = rect.width() * entry.second / total;
        painter->fillRect(QRectF(x, rect.top(), width, rect.height()), barColor(entry.first));
        const QString label = QString::number(entry.second);
        const QRect bounds = metrics.boundingRect(label);
        painter->setPen(Qt::black);
        painter->drawText(QRectF(x + width / 2 - bounds.width() / 2.0, rect.y() + 5, bounds.width(), bounds.height()),
                          label);
        x += width;
    }
    painter->restore();
}

// Flow is tested before read-only, so a delegate with both flags still draws column 2. Read-only
// alone expects the colours in column 1, as in the name-and-colour table, where no id column comes
// first.
bool SignalPhaseItemDelegate::isBarColumn(int column) const
{
    if (mbColorList)
        return false;
    if (mbFlow)
        return column == 2;
    if (mbReadOnly)
        return column == 1;
    return column == 2;
}

void SignalPhaseItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    if (!isBarColumn(index.column())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    if (!mpPlan)
        return;
    const QList<SignalPhase*> phases = mpPlan->getPhases();
    const int longest = longestPhaseTime();
    if (index.row() >= phases.size() || longest <= 0)
        return;
    // The row number serves as the position in getPhases(), not the id in column 0, so the table's
    // rows must stand in the plan's order for the bars to match their names.
    paintColorBars(painter, option.rect, entriesOf(phases.at(index.row())), longest);
}

// Going by id keeps edits on the right phase even if the rows stand in another order than the
// plan's phases. The fallback can be null, so callers test the result.
SignalPhase* SignalPhaseItemDelegate::phaseOfRow(const QModelIndex& index) const
{
    if (mbColorList || !mpPlan)
        return mpPhase;
    const long id = index.sibling(index.row(), 0).data().toString().toLong();
    for (SignalPhase* phase : mpPlan->getPhases()) {
        if (phase->mId == id)
            return phase;
    }
    return mpPhase;
}

QWidget* SignalPhaseItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                               const QModelIndex& index) const
{
    if (mbFlow) {
        if (index.column() != 3)
            return nullptr;
        auto* edit = new QLineEdit(parent);
        // Up to eight digits, none of them required.
        edit->setInputMask(QStringLiteral("00000000"));
        return edit;
    }
    if (mbReadOnly)
        return nullptr;
    if (mbColorList) {
        if (index.column() == 0) {
            auto* combo = new QComboBox(parent);
            combo->addItems({word("绿"), word("黄"), word("红")});
            return combo;
        }
        auto* spin = new QSpinBox(parent);
        spin->setRange(0, 3600);
        spin->setSingleStep(1);
        return spin;
    }
    switch (index.column()) {
    case 0:
    case 1: {
        auto* edit = new QLineEdit(parent);
        edit->setReadOnly(index.column() == 0);
        return edit;
    }
    case 2: {
        // The view's request for an editor serves as the click on the colours: it opens the phase
        // window, and the null result keeps an editor out of the cell.
        SignalPhase* phase = phaseOfRow(index);
        if (mpPhaseEditor && phase)
            mpPhaseEditor->openWindow(phase);
        return nullptr;
    }
    default: {
        // Kept because setModelData overwrites the cell before it compares old and new ids.
        mLampCellText = index.data().toString();
        auto* combo = new QComboBox(parent);
        // The combo is the parent of its item model, so the two are destroyed together.
        auto* items = new QStandardItemModel(combo);
        const QAbstractItemModel* table = index.model();
        // Offers only ids that no other row names, so a lamp cannot be picked here for two phases
        // of the table. With choices 1, 2, 3 and "2, 3" in another row, just 1 is offered. The
        // edited row is skipped in the search, which keeps its own lamps available.
        for (const QString& choice : mlLampIds) {
            bool usedElsewhere = false;
            for (int row = 0; row < table->rowCount() && !usedElsewhere; ++row) {
                if (row == index.row())
                    continue;
                const QStringList parts =
                    table->index(row, 3).data().toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
                for (const QString& part : parts)
                    usedElsewhere = usedElsewhere || part.trimmed() == choice;
            }
            if (usedElsewhere)
                continue;
            auto* item = new QStandardItem(choice);
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            // An item without a check state shows no check box, so it is set even for unchecked;
            // setEditorData then ticks the ids already in the cell.
            item->setData(Qt::Unchecked, Qt::CheckStateRole);
            items->appendRow(item);
        }
        combo->setModel(items);
        connect(combo, QOverload<int>::of(&QComboBox::highlighted), this,
                &SignalPhaseItemDelegate::onComboBoxHighlighted);
        return combo;
    }
    }
}

void SignalPhaseItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        spin->setValue(text.toInt());
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (mbColorList) {
            // A word the combo does not list gives index -1, which leaves nothing selected.
            combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
            return;
        }
        const QStringList parts = text.split(QLatin1Char(','));
        auto* items = qobject_cast<QStandardItemModel*>(combo->model());
        for (int i = 0; items && i < items->rowCount(); ++i)
            items->item(i)->setCheckState(parts.contains(items->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    }
}

void SignalPhaseItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (mbColorList) {
        // A working copy: a changed entry reaches the phase only through setColorList. The row
        // number is the position in the colour list, and a row past its end changes the table
        // alone.
        QList<Online::ColorInterval> colors = mpPhase ? mpPhase->listColor() : QList<Online::ColorInterval>();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const QString colorWord = combo->currentText();
            model->setData(index, colorWord, Qt::EditRole);
            if (mpPhase && index.row() < colors.size()) {
                colors[index.row()].color = colorWord;
                mpPhase->setColorList(colors);
            }
        } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            // Takes in digits typed but not yet committed, so that value() is the number on
            // screen.
            spin->interpretText();
            // The phase's own entry first: the rebalancing the cell change starts reads the list.
            if (mpPhase && index.row() < colors.size()) {
                colors[index.row()].interval = spin->value();
                mpPhase->setColorList(colors);
            }
            model->setData(index, spin->value(), Qt::EditRole);
        }
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, edit->text(), Qt::EditRole);
        SignalPhase* phase = phaseOfRow(index);
        // Only the name column is written to the phase; an edited flow stays in the table cell.
        if (!mbFlow && index.column() == 1 && phase)
            phase->name = edit->text();
        return;
    }
    auto* combo = qobject_cast<QComboBox*>(editor);
    auto* items = combo ? qobject_cast<QStandardItemModel*>(combo->model()) : nullptr;
    SignalPhase* phase = phaseOfRow(index);
    if (!items || !phase)
        return;
    // The ids are joined in the order the combo lists them, whatever their order in the old text.
    QStringList checked;
    for (int i = 0; i < items->rowCount(); ++i) {
        if (items->item(i)->checkState() == Qt::Checked)
            checked << items->item(i)->text();
    }
    const QString text = checked.join(QLatin1Char(','));
    phase->lsignalLampsId = text;
    model->setData(index, text, Qt::EditRole);
    // Only the differences are applied to the lamps: going from "3,5" to "5,7" links 7, unlinks 3
    // and leaves 5 untouched.
    const QSet<long> before = mLampCellText.isEmpty() ? QSet<long>() : idSet(mLampCellText.split(QLatin1Char(',')));
    const QSet<long> after = idSet(checked);
    // Without a scene no lamp can be found, but the phase and the cell already hold the new text.
    if (!gpScene)
        return;
    // An id is looked up among both signal lamps and crosswalk lights, and a record found in
    // either is linked. The phase becomes a record's signalPhase only if it had none, so a phase
    // already in force there stays.
    for (long id : after - before) {
        GSignalLamp* lamp = gpScene->findGSignalLampById(id);
        SignalLamp* record = lamp ? lamp->signalLamp() : nullptr;
        if (record && !record->phases.contains(phase))
            record->phases.append(phase);
        if (record && !record->signalPhase)
            record->signalPhase = phase;
        TGraphicsTrafficLightItem* light = gpScene->findGraphicsTrafficLightById(id);
        CrossWalkSignalLamp* lightRecord = light ? light->lampRecord() : nullptr;
        if (lightRecord && !lightRecord->phases.contains(phase))
            lightRecord->phases.append(phase);
        if (lightRecord && !lightRecord->signalPhase)
            lightRecord->signalPhase = phase;
    }
    // If the removed phase was the record's signalPhase, the first remaining one takes its place,
    // or null when none is left; otherwise the pointer would still name a phase the record no
    // longer lists.
    for (long id : before - after) {
        GSignalLamp* lamp = gpScene->findGSignalLampById(id);
        SignalLamp* record = lamp ? lamp->signalLamp() : nullptr;
        if (record) {
            record->phases.removeAll(phase);
            if (record->signalPhase == phase)
                record->signalPhase = record->phases.isEmpty() ? nullptr : record->phases.first();
        }
        TGraphicsTrafficLightItem* light = gpScene->findGraphicsTrafficLightById(id);
        if (CrossWalkSignalLamp* lightRecord = light ? light->lampRecord() : nullptr) {
            lightRecord->phases.removeAll(phase);
            if (lightRecord->signalPhase == phase)
                lightRecord->signalPhase = lightRecord->phases.isEmpty() ? nullptr : lightRecord->phases.first();
        }
    }
}

// Works only when called through the combo's signal, since the combo is taken from sender(). The
// marks are held by the delegate, not the combo, so a highlight in a later editor still clears the
// earlier mark.
void SignalPhaseItemDelegate::onComboBoxHighlighted(int index)
{
    auto* combo = qobject_cast<QComboBox*>(sender());
    if (index < 0 || !combo || !gpScene)
        return;
    const long id = combo->itemText(index).toLong();
    // The kind marked before is looked for first; the view moves only when something was marked.
    const bool lampWasMarked = mpMarkedLamp != nullptr;
    const bool moveView = lampWasMarked || mpMarkedLight != nullptr;
    if (mpMarkedLamp) {
        mpMarkedLamp->mbHighlighted = false;
        mpMarkedLamp->update();
    }
    if (mpMarkedLight)
        mpMarkedLight->highlightGreen(false);
    mpMarkedLamp = nullptr;
    mpMarkedLight = nullptr;
    GSignalLamp* lamp = gpScene->findGSignalLampById(id);
    TGraphicsTrafficLightItem* light = gpScene->findGraphicsTrafficLightById(id);
    // If a crosswalk light was marked before and the new id belongs to both a lamp and a light,
    // the light is marked; on a first highlight the lamp would be. An id found in neither leaves
    // no mark, so the next highlight counts as a first one again.
    const bool lightFirst = !lampWasMarked && moveView;
    QGraphicsItem* marked = nullptr;
    if (lamp && !(lightFirst && light)) {
        mpMarkedLamp = lamp;
        lamp->mbHighlighted = true;
        lamp->update();
        marked = lamp;
    } else if (light) {
        mpMarkedLight = light;
        light->highlightGreen(true);
        marked = light;
    }
    if (marked && moveView && gpView)
        gpView->centerOn(marked);
}
