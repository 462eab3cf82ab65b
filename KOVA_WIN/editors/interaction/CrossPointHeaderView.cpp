/*
 * Puts a combo box over the solution section of the table header when that section is clicked. The
 * names come from the model's headerData in the edit role, and the chosen one goes back through
 * setHeaderData, so the view keeps no data of its own. The box reports its list closing, and the
 * header then hides it.
 */
#include "CrossPointHeaderView.h"

#include "CrossPointInteractionRelationshipTableModel.h"

void HeaderComboBox::showPopup()
{
    QComboBox::showPopup();
    emit signalPopupShownStatus(true);
}

void HeaderComboBox::hidePopup()
{
    QComboBox::hidePopup();
    emit signalPopupShownStatus(false);
}

CrossPointHeaderView::CrossPointHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    mpComboBox = new HeaderComboBox(this);
    mpComboBox->hide();
    connect(this, &QHeaderView::sectionClicked, this, &CrossPointHeaderView::showSolutionComboBox);
    // Fires for a user's choice only, also when the entry is already current, so filling the box
    // applies nothing.
    connect(mpComboBox, &QComboBox::textActivated, this, [this](const QString& text) {
        if (model())
            model()->setHeaderData(CrossPointInteractionRelationshipTableModel::SolutionName, Qt::Horizontal, text,
                                   Qt::EditRole);
    });
    connect(mpComboBox, &HeaderComboBox::signalPopupShownStatus, this, [this](bool shown) {
        if (!shown && mpComboBox->isVisible())
            mpComboBox->hide();
    });
}

void CrossPointHeaderView::showSolutionComboBox(int section)
{
    if (section != CrossPointInteractionRelationshipTableModel::SolutionName || mpComboBox->isVisible())
        return;
    mpComboBox->clear();
    if (model()) {
        const QVariant names = model()->headerData(section, Qt::Horizontal, Qt::EditRole);
        if (names.canConvert<QStringList>())
            mpComboBox->addItems(names.toStringList());
    }
    if (mpComboBox->count() == 0)
        return;
    mpComboBox->setGeometry(sectionViewportPosition(section), 0, sectionSize(section), height());
    mpComboBox->show();
}
