// The command line of the system's programs (the workbench, the offscreen run, the sample
// builder, the benchmarks): one QCommandLineParser with the program's options and arguments,
// read before the application object is made, so that --help and --version answer on a machine
// without a display. --help (and --help-all) prints the usage and --version "<program> <version>" on standard
// output (exit code 0); an unknown option, an option without its value or too many arguments
// print what is wrong and the usage on standard error (exit code 2). Qt's own options of a
// window program ("-platform offscreen", "-style fusion") are accepted and left to the
// application object. Owned by the program's main(); main thread only.
#pragma once
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include "KovaSupportGlobal.h"

class KOVA_SUPPORT_EXPORT KovaCommandLine
{
public:
    // An option: its names (the first is the long one), the value's name (empty for a switch)
    // and its help text. The benchmarks declare the options they read themselves.
    struct Option
    {
        QStringList names;
        QString valueName;
        QString help;
    };

    KovaCommandLine(const QString& program, const QString& description);

    void addOption(const Option& option);
    void addOptions(const QList<Option>& options);
    // A positional argument, as the usage line shows it ("[network]" for an optional one).
    void addPositional(const QString& name, const QString& help, const QString& syntax = QString());
    // Most positional arguments accepted; the number added by default.
    void setMaxPositional(int count);

    // Reads the arguments. Returns -1 when the program goes on (the values are in parser()),
    // otherwise the exit code after the help, the version or the error was printed.
    int parse(int argc, char** argv);
    int parse(const QStringList& arguments);

    QCommandLineParser& parser() { return mParser; }
    const QCommandLineParser& parser() const { return mParser; }
    bool isSet(const QString& name) const { return mParser.isSet(name); }
    QString value(const QString& name) const { return mParser.value(name); }
    QStringList positionalArguments() const { return mParser.positionalArguments(); }

    // The release's version (KovaVersion.h, the project version: "4.0.0").
    static QString version();
    // The usage text (also without an application object).
    QString helpText() const;

private:
    QString mProgram;
    QCommandLineParser mParser;
    int mPositional = 0;
    int mMaxPositional = -1;
};
