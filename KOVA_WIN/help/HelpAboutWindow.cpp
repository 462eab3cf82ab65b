/*
 * Builds the about dialog in code and fills it from per-user settings. The constructor creates the
 * labels and fixed texts first, then puts the stored values into them and connects the links and
 * the button. The owner's name and the web address both lead to the stored address, which a click
 * passes through openUrl to the desktop. Values are escaped or shown as plain text, so markup
 * characters in a setting appear as typed. Closing by the button merely hides the window, which
 * keeps its contents.
 */
#include "HelpAboutWindow.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "KovaDesktop.h"
#include "KovaSettings.h"
#include "KovaWinGlobals.h"

namespace {

QString aboutText(const char* source)
{
    // The context is a fixed string, not the class name; translations are looked up under it, so
    // changing it would leave the source texts untranslated.
    return QCoreApplication::translate("FormHelpAbout", source);
}

// A label with the object name the form gives it.
QLabel* formLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// An underlined link to `target` reading `text`; the plain text when there is no target. Both
// come from the settings, so they are escaped.
QString linkHtml(const QString& target, const QString& text)
{
    if (target.trimmed().isEmpty())
        return text.toHtmlEscaped();
    // Both values go into one arg call, which replaces the markers in a single pass. With two
    // chained calls, an address containing "%2F" would have its "%2" taken for the second marker
    // and replaced by the text.
    return QStringLiteral("<a style=\"text-decoration:underline;\" href=\"%1\">%2</a>")
        .arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}

} // namespace

QString AboutSettings::keyPath()
{
    return KovaSettings::mainKey() + QStringLiteral("\\About");
}

AboutSettings AboutSettings::read()
{
    const QString key = keyPath();
    AboutSettings values;
    // A name that is not stored yields an empty string here, which fill then shows as an empty
    // label.
    values.owner = KovaSettings::readValue(key, QStringLiteral("owner")).toString();
    values.webAddress = KovaSettings::readValue(key, QStringLiteral("webAddress")).toString();
    values.mobile = KovaSettings::readValue(key, QStringLiteral("mobile")).toString();
    values.telephone = KovaSettings::readValue(key, QStringLiteral("telephone")).toString();
    values.email = KovaSettings::readValue(key, QStringLiteral("email")).toString();
    return values;
}

HelpAboutWindow::HelpAboutWindow(QWidget* parent) : QMainWindow(parent)
{
    setupForm();
    setAttribute(Qt::WA_ShowModal, true);
    // Has to follow setupForm, whose retranslateForm sets a different title; this later call
    // decides what the window shows.
    setWindowTitle(aboutText("版权声明"));
    // The cast drops the fraction: a gScreenScaling of 1.5 gives 333 x 325, from 333.3 and 325.3.
    resize(static_cast<int>(500 / gScreenScaling), static_cast<int>(488 / gScreenScaling));
    setWindowIcon(QIcon(QStringLiteral(":/Resources/images/images/KOVA-icons_00.gif")));
    fill(AboutSettings::read());
    connect(mpOwner, &QLabel::linkActivated, this, &HelpAboutWindow::openUrl);
    connect(mpWeb, &QLabel::linkActivated, this, &HelpAboutWindow::openUrl);
    connect(mpCloseButton, &QPushButton::clicked, this, &HelpAboutWindow::closeWindow);
}

HelpAboutWindow::~HelpAboutWindow() = default;

void HelpAboutWindow::setupForm()
{
    mpCentralWidget = new QWidget(this);
    mpCentralWidget->setObjectName(QStringLiteral("FormHelpAbout"));
    auto* layout = new QVBoxLayout(mpCentralWidget);

    const QString light = QStringLiteral("font: 25 10pt \"微软雅黑 Light\";");
    mpOwnerBox = new QGroupBox(mpCentralWidget);
    mpOwnerBox->setObjectName(QStringLiteral("groupBox_2"));
    mpOwnerBox->setStyleSheet(light);
    auto* ownerRow = new QHBoxLayout(mpOwnerBox);
    mpOwnerCaption = formLabel("label_2", mpOwnerBox);
    mpOwnerCaption->setStyleSheet(light);
    mpOwner = formLabel("lblOwner", mpOwnerBox);
    mpOwner->setStyleSheet(QStringLiteral("font: 75 10pt \"微软雅黑\";"));
    ownerRow->addWidget(mpOwnerCaption);
    ownerRow->addWidget(mpOwner, 1);
    layout->addWidget(mpOwnerBox);

    mpContactBox = new QGroupBox(mpCentralWidget);
    mpContactBox->setObjectName(QStringLiteral("groupBox"));
    mpContactBox->setStyleSheet(light);
    auto* rows = new QFormLayout(mpContactBox);
    mpWebCaption = formLabel("label_6", mpContactBox);
    mpWeb = formLabel("lblWWW", mpContactBox);
    mpMobileCaption = formLabel("label_12", mpContactBox);
    mpMobile = formLabel("label_13", mpContactBox);
    mpTelephoneCaption = formLabel("label_8", mpContactBox);
    mpTelephone = formLabel("label_11", mpContactBox);
    mpEmailCaption = formLabel("label_14", mpContactBox);
    mpEmail = formLabel("label_15", mpContactBox);
    rows->addRow(mpWebCaption, mpWeb);
    rows->addRow(mpMobileCaption, mpMobile);
    rows->addRow(mpTelephoneCaption, mpTelephone);
    rows->addRow(mpEmailCaption, mpEmail);
    layout->addWidget(mpContactBox);

    mpCloseButton = new QPushButton(mpCentralWidget);
    mpCloseButton->setObjectName(QStringLiteral("btnClose"));
    layout->addWidget(mpCloseButton);

    // The links are handed to openUrl, not to the label's own opening.
    mpOwner->setOpenExternalLinks(false);
    mpWeb->setOpenExternalLinks(false);
    // The format is fixed instead of detected because linkHtml escapes the text even without a
    // link: "A & B" arrives as "A &amp; B", which has no tag and could otherwise be shown
    // literally.
    mpOwner->setTextFormat(Qt::RichText);
    mpWeb->setTextFormat(Qt::RichText);
    for (QLabel* plain : {mpMobile, mpTelephone, mpEmail})
        plain->setTextFormat(Qt::PlainText);

    retranslateForm();
    setCentralWidget(mpCentralWidget);
}

void HelpAboutWindow::retranslateForm()
{
    setWindowTitle(aboutText("关于软件"));
    mpOwnerBox->setTitle(aboutText("所有权人"));
    mpOwnerCaption->setText(aboutText("版权所有："));
    mpContactBox->setTitle(aboutText("联系方式"));
    mpWebCaption->setText(aboutText("官网"));
    mpMobileCaption->setText(aboutText("手机/微信  "));
    mpTelephoneCaption->setText(aboutText("电话"));
    mpEmailCaption->setText(aboutText("邮箱"));
    mpCloseButton->setText(aboutText("关闭"));
}

// Shows the values it is given and reads no settings itself, so a caller wanting the current ones
// passes AboutSettings::read(). Without a web address the owner appears as plain text and the web
// label stays empty.
void HelpAboutWindow::fill(const AboutSettings& values)
{
    mpOwner->setText(linkHtml(values.webAddress, values.owner));
    mpWeb->setText(linkHtml(values.webAddress, values.webAddress));
    mpMobile->setText(values.mobile);
    mpTelephone->setText(values.telephone);
    mpEmail->setText(values.email);
}

void HelpAboutWindow::openUrl(const QString& url)
{
    KovaDesktop::openUrl(QUrl::fromUserInput(url));
}

void HelpAboutWindow::closeWindow()
{
    hide();
}
