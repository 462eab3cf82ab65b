// The recording settings window ("录制属性设置") of the built-in 3D view: the video's file name
// (proposed from the opening time), its folder (relative to the base folder unless absolute) and
// its format. "开始录制" keeps the choices and emits startVideo; "取消" or closing the window
// clears the view's recording flag. Top level, modal; made and owned by the view; GUI thread.
#pragma once
#include <QMainWindow>

#include "KovaModelGlobal.h"

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

class KOVA_MODEL_EXPORT videoRecording : public QMainWindow
{
    Q_OBJECT

public:
    explicit videoRecording(QWidget* parent = nullptr);

    // Prepares the window for a new recording and shows it; the flag is the view's recording
    // flag, cleared when the window is left without starting.
    void showSettings(bool* flag);
    // The folder a relative video folder is taken from: the base folder, else the program's.
    static QString baseFolder();

    // What the recorder hands the encoder, whatever the window shows: the window's frame-rate,
    // bit-rate and key-frame fields are greyed and show these values.
    static constexpr int kFramesPerSecond = 144;
    static constexpr int kBitRateKbps = 150000; // 150 Mbit/s
    static constexpr int kKeyFrameEveryFrames = 30;

    QString videoFolder;
    QString formatText;
    QString fileName;
    bool saved = false;

    QLineEdit* lineEdit_2 = nullptr; // file name
    QLineEdit* lineEdit = nullptr;   // folder
    QPushButton* viewfile = nullptr; // folder chooser
    QComboBox* comboBox = nullptr;   // ".mkv", ".mp4"
    QComboBox* comboBox_2 = nullptr; // frame rate
    QComboBox* comboBox_3 = nullptr; // bit rate
    QDoubleSpinBox* doubleSpinBox = nullptr;
    QPushButton* pushButton = nullptr;   // "开始录制"
    QPushButton* pushButton_2 = nullptr; // "取消"

signals:
    void startVideo();

public slots:
    void closeSetView();
    void saveSetView();
    void loadModelDataslot();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool* recordingFlag = nullptr;
};
