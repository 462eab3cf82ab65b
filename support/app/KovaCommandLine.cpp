/*
 * Wraps one QCommandLineParser so that a program learns from a single number whether to go on or
 * which exit code to return. The constructor declares the help, version and toolkit options; the
 * program then adds its own options and positionals, and must do so before parse(), which judges
 * the arguments by what is declared at that moment. Help and error output both take their usage
 * text from helpText().
 */
#include "KovaCommandLine.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

#include "KovaVersion.h"

namespace {
// The options QGuiApplication and QApplication take out of the arguments themselves.
const char* const kQtValueOptions[] = {"platform",        "platformpluginpath", "platformtheme", "plugin",
                                       "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
                                       "style",           "stylesheet",         "display",       "geometry",
                                       "qmljsdebugger"};
const char* const kQtSwitches[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

void printCommandLineText(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}
} // namespace

KovaCommandLine::KovaCommandLine(const QString& program, const QString& description) : mProgram(program)
{
    mParser.setApplicationDescription(description);
    mParser.addHelpOption();
    mParser.addVersionOption();
    // "-platform offscreen" is one option, as Qt reads it, not six switches.
    mParser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Declared as taking a value, so the parser consumes the word that follows: in "-style
    // fusion", fusion does not count as a positional argument.
    for (const char* name : kQtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        mParser.addOption(option);
    }
    for (const char* name : kQtSwitches) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        mParser.addOption(option);
    }
}

void KovaCommandLine::addOption(const Option& option)
{
    mParser.addOption(option.valueName.isEmpty() ? QCommandLineOption(option.names, option.help)
                                                 : QCommandLineOption(option.names, option.help, option.valueName));
}

void KovaCommandLine::addOptions(const QList<Option>& options)
{
    for (const Option& option : options)
        addOption(option);
}

void KovaCommandLine::addPositional(const QString& name, const QString& help, const QString& syntax)
{
    mParser.addPositionalArgument(name, help, syntax);
    ++mPositional;
}

void KovaCommandLine::setMaxPositional(int count)
{
    mMaxPositional = count;
}

QString KovaCommandLine::version()
{
    return QStringLiteral(KOVA_VERSION);
}

QString KovaCommandLine::helpText() const
{
    // QCommandLineParser names the program after the application object's first argument.
    std::unique_ptr<QCoreApplication> scratch;
    int argc = 1;
    QByteArray name = mProgram.toLocal8Bit();
    char* argv[] = {name.data(), nullptr};
    // The temporary object is gone when this returns, leaving the program free to create its own
    // application object.
    if (!QCoreApplication::instance())
        scratch = std::make_unique<QCoreApplication>(argc, argv);
    QString text = mParser.helpText();
    const QString first = QCoreApplication::arguments().value(0);
    // A program started as /opt/bin/demo would show that path in its usage line; it becomes the
    // plain program name. The temporary object already carries that name, so nothing is replaced
    // then.
    if (!first.isEmpty() && first != mProgram)
        text.replace(first, mProgram);
    return text;
}

int KovaCommandLine::parse(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return parse(arguments);
}

int KovaCommandLine::parse(const QStringList& arguments)
{
    QString problem;
    // The first entry is taken as the program's name, so an empty list gets one. Parsing comes
    // before the help check: an unknown option next to --help ends as an error.
    if (!mParser.parse(arguments.isEmpty() ? QStringList{mProgram} : arguments))
        problem = mParser.errorText();
    else if (mParser.isSet(QStringLiteral("help")) || mParser.isSet(QStringLiteral("help-all"))) {
        printCommandLineText(stdout, helpText());
        return 0;
    } else if (mParser.isSet(QStringLiteral("version"))) {
        printCommandLineText(stdout, QStringLiteral("%1 %2\n").arg(mProgram, version()));
        return 0;
    } else {
        // A maximum of 0 counts as set and refuses every positional argument; a negative one falls
        // back to the number declared. With two declared and three given, the limit is 2 and
        // value(2) names the third, the first one too many.
        const int limit = mMaxPositional >= 0 ? mMaxPositional : mPositional;
        const QStringList positional = mParser.positionalArguments();
        if (positional.size() > limit)
            problem = QStringLiteral("Unexpected argument '%1'.").arg(positional.value(limit));
    }
    // Not 0, which is the exit code after help or version: callers have to test for a negative
    // result.
    if (problem.isEmpty())
        return -1;
    printCommandLineText(stderr, QStringLiteral("%1: %2\n\n%3").arg(mProgram, problem, helpText()));
    return 2;
}
