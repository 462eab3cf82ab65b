/*
 * Shows the id, name and bridge type of one gviable and writes name and type back on confirmation.
 * setViable binds the object, fills the form and shows the window; saveViableData copies the two
 * editable fields back and closes. Closing by the cancel button leaves the object as it was.
 */
#include "EditViable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "EditorFrame3D.h"
#include "gviable.h"

namespace {
// Window object name and translation context in one; formText looks the labels up under it.
const QString kEditViableForm = QStringLiteral("ViableEdtor_Class");
}

EditViable::EditViable(QWidget* parent) : QMainWindow(parent)
{
    using namespace EditorFrame3D;
    const auto text = [](const char* t) { return formText(kEditViableForm, t); };
    QVBoxLayout* layout = setUpMainWindow(this, kEditViableForm, QStringLiteral("高架桥编辑"), true, true);
    QWidget* central = centralWidget();
    addTitle(layout, central, text("高架桥编辑"));

    auto* panel = new QWidget(central);
    panel->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    auto* grid = new QGridLayout(panel);
    mpId = lineEdit(panel, QStringLiteral("lineEdit_ViableId"), true);
    mpName = lineEdit(panel, QStringLiteral("lineEdit_ViableName"));
    mpName->setMinimumSize(133, 20);
    mpType = new QComboBox(panel);
    mpType->setObjectName(QStringLiteral("comboBox_Viable"));
    // The item's data holds the type as it is stored and the text is just its translated label.
    // Saving reads the data, so the display language does not reach the object.
    mpType->addItem(text("工字型桥梁"), gviable::defaultBridgeType());
    QLabel* idLabel = label(panel, text("高架桥ID"), 48);
    QLabel* nameLabel = label(panel, text("高架桥名称"), 48);
    QLabel* typeLabel = label(panel, text("高架桥类型"), 48);
    for (QLabel* l : {idLabel, nameLabel, typeLabel})
        l->setMinimumHeight(20);
    grid->addWidget(idLabel, 0, 0);
    grid->addWidget(mpId, 0, 1);
    grid->addWidget(nameLabel, 0, 2);
    grid->addWidget(mpName, 0, 3);
    grid->addWidget(typeLabel, 1, 0);
    grid->addWidget(mpType, 1, 1, 1, 3);
    layout->addWidget(panel);

    QPushButton* ok = actionButton(central, QStringLiteral("pushButton_ViableON"), text("确认"));
    QPushButton* cancel = actionButton(central, QStringLiteral("pushButton_ViableOFF"), text("取消"));
    layout->addLayout(confirmCancelRow(central, ok, cancel));
    connect(ok, &QPushButton::clicked, this, &EditViable::saveViableData);
    connect(cancel, &QPushButton::clicked, this, &EditViable::closeViableEditor);
    resize(528, 364);
}

// Null is allowed: the form shows id 0, an empty name and the default type, and saving then only
// closes.
void EditViable::setViable(gviable* pillar)
{
    mpPillar = pillar;
    mpId->setText(QStringLiteral("%1").arg(pillar ? pillar->objectId() : 0));
    mpName->setText(pillar ? pillar->name() : QString());
    // A kind this window does not offer (written by another tool) is shown and kept as it is.
    const QString type = pillar ? pillar->bridgeType() : gviable::defaultBridgeType();
    // findData gives -1 for a type not in the list. Without the added item nothing would be
    // selected, and saving would write an empty type over the stored one.
    if (mpType->findData(type) < 0)
        mpType->addItem(type, type);
    mpType->setCurrentIndex(mpType->findData(type));
    show();
}

void EditViable::closeViableEditor()
{
    close();
}

void EditViable::saveViableData()
{
    if (mpPillar) {
        mpPillar->setName(mpName->text());
        mpPillar->setBridgeType(mpType->currentData().toString());
    }
    close();
}
