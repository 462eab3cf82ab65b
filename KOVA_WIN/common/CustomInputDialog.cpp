/*
 * Builds one prompt dialog around either a line edit or a number box, according to the kind given
 * to the constructor. The pointer of the field that was not made stays null, and the setters and
 * getters test it, so a call for the wrong kind does no harm beyond changing the prompt. The two
 * instance functions each keep one dialog alive between uses, and showEvent resets its focus and
 * default button.
 */
#include "CustomInputDialog.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "KovaButtonBox.h"

CustomInputDialog::CustomInputDialog(int kind, QWidget* parent) : QDialog(parent)
{
    auto* outer = new QVBoxLayout(this);
    mpInnerLayout = new QVBoxLayout();
    mpPrompt = new QLabel(tr("请输入："), this);
    mpInnerLayout->addWidget(mpPrompt);
    if (kind == TextInput) {
        mpLineEdit = new QLineEdit(this);
        mpInnerLayout->addWidget(mpLineEdit);
    } else if (kind == NumberInput) {
        mpSpinBox = new QDoubleSpinBox(this);
        // QDoubleSpinBox keeps two decimals by default, which fits the step of 0.01: a value set
        // to 1.234 becomes 1.23.
        mpSpinBox->setMinimum(0.01);
        mpSpinBox->setSingleStep(0.01);
        mpSpinBox->setMaximum(99999999999.0);
        mpSpinBox->setValue(1);
        mpInnerLayout->addWidget(mpSpinBox);
    }
    outer->addLayout(mpInnerLayout);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    mpOk = new QPushButton(tr("确定"), this);
    mpCancel = new QPushButton(tr("取消"), this);
    buttons->addWidget(kovaChoiceBox(this, mpOk, mpCancel));
    outer->addLayout(buttons);

    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    setAttribute(Qt::WA_ShowModal, true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Accepting and rejecting only hide the dialog, so its text or value can still be read after
    // exec() returns.
    connect(mpOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(mpCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CustomInputDialog* CustomInputDialog::instance(QWidget* parent)
{
    // The static is initialised once, so later calls return the same dialog and ignore their
    // parent.
    static CustomInputDialog* dialog = new CustomInputDialog(TextInput, parent);
    return dialog;
}

CustomInputDialog* CustomInputDialog::numberInstance(QWidget* parent)
{
    static CustomInputDialog* dialog = new CustomInputDialog(NumberInput, parent);
    return dialog;
}

void CustomInputDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    mpOk->setDefault(true);
    // With a kind that has no field this pointer is null and the focus stays where Qt puts it.
    if (QWidget* field = mpLineEdit ? static_cast<QWidget*>(mpLineEdit) : mpSpinBox)
        field->setFocus(Qt::OtherFocusReason);
}

void CustomInputDialog::setPromptAndText(QString prompt, QString text)
{
    mpPrompt->setText(prompt);
    if (mpLineEdit)
        mpLineEdit->setText(text);
}

QString CustomInputDialog::text() const
{
    return mpLineEdit ? mpLineEdit->text() : QString();
}

void CustomInputDialog::setPromptAndValue(QString prompt, const double& value)
{
    mpPrompt->setText(prompt);
    if (mpSpinBox)
        mpSpinBox->setValue(value);
}

double CustomInputDialog::value() const
{
    // The 0.0 returned without a number field lies below the box's minimum of 0.01, so it cannot
    // be an entered value.
    return mpSpinBox ? mpSpinBox->value() : 0.0;
}
