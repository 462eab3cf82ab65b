// The text dialog of the tools model: wording, angle, font size, family and colour of a network
// text, shown on the item while the user edits; a new text enters the scene only when saved, and
// its values become those of the next new text. Child of the main window; one per text tool.
// GUI thread only. Font sizes in metres.
#pragma once
#include <QDialog>
#include <functional>

#include "KovaModelGlobal.h"
#include "NetTextImageTables.h"
#include "ToolsEditedItem.h"

class GTextItem;
class QFontComboBox;
class QLabel;
class QPlainTextEdit;
class QSlider;
class QSpinBox;

class KOVA_MODEL_EXPORT NetTextOperatorWin : public QDialog
{
    Q_OBJECT
public:
    explicit NetTextOperatorWin(QWidget* parent = nullptr);
    ~NetTextOperatorWin() override;

    // Opens the dialog on the item; a new one first takes the last saved new text's values.
    void editText(GTextItem* item, bool isNew);
    GTextItem* item() const { return mItem.get(); }
    bool isNew() const { return mItem.isNew(); }
    const NetTextRecord& lastUsed() const { return mLastUsed; }

public slots:
    void save();
    void cancle();
    void selectColor();
    void valueChangeAngel(int angle);
    void valueChangeFontSize(int size);
    void currentFontChange(const QFont& font);

protected:
    // The title-bar close discards a new text as cancelling does.
    void closeEvent(QCloseEvent* event) override;

private:
    void showColor(quint32 rgba);
    void changeItem(const std::function<void(NetTextRecord&)>& change);

    toolseditors::EditedItem<GTextItem> mItem;
    int mSavedAngle = 0;
    int mSavedFontSize = 8;
    QString mSavedFamily;
    qint32 mSavedColor = 255;
    NetTextRecord mLastUsed;
    QPlainTextEdit* mpText = nullptr;
    QSlider* mpSlider = nullptr;
    QLabel* mpAngle = nullptr;
    QSpinBox* mpFontSize = nullptr;
    QFontComboBox* mpFont = nullptr;
    QLabel* mpColor = nullptr;
};
