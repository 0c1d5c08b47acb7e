// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <memory>
#include <vector>

#include "Language.h"
#include "store/UserSettings.h"

namespace app {
namespace {

// The parser of the program's own options, help and version.
struct Options
{
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;

    Options()
        : help(parser.addHelpOption())
        , version(parser.addVersionOption())
    {
        parser.setApplicationDescription(
            QCoreApplication::translate("CommandLine", "描述并执行 SAP 系统的远程函数模块的工作台。"));
        // Qt's own options (-platform, -stylesheet) are single-dash words, not
        // bundles of letters such as -h.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    }
};

// The option addHelpOption() adds beside --help; only process() answers it.
const QString HelpAllName = QStringLiteral("help-all");

// Whether Qt's offscreen platform plugin is where an application made from
// this command line would look for it (Qt's plugin folder, the program's).
bool OffscreenPlatformPresent(int &argc, char **argv)
{
    const QCoreApplication looking(argc, argv);
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        const QDir platforms(folder + QStringLiteral("/platforms"));
        if (!platforms.entryList({ QStringLiteral("*qoffscreen*") }, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// The command line with "-platform offscreen" at its end, which wins over
// one given before it: no display is needed.
struct OffscreenArguments
{
    std::vector<QByteArray> words;
    std::vector<char *> argv;
    int argc = 0;

    OffscreenArguments(int count, char **given)
    {
        for (int i = 0; i < count; ++i)
            words.emplace_back(given[i]);
        words.emplace_back("-platform");
        words.emplace_back("offscreen");
        for (QByteArray &word : words)
            argv.push_back(word.data());
        argc = int(words.size());
        argv.push_back(nullptr);
    }
};

} // namespace

bool AnswerInformationOptions(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    Options options;
    // Unknown options (Qt's) are left to the application; only the three are read here.
    static_cast<void>(options.parser.parse(arguments));
    const bool helpAll = options.parser.isSet(HelpAllName);
    if (!options.parser.isSet(options.help) && !options.parser.isSet(options.version) && !helpAll)
        return false;
    // An application without windows for the parser's texts; for --help-all one
    // on the offscreen platform, whose options (Qt's own, which it lists) are
    // a GUI application's. All of them end the program.
    OffscreenArguments offscreen(argc, argv);
    // Nothing but the answer is printed: not what a platform says as it starts
    // ("XDG_RUNTIME_DIR not set").
    if (helpAll)
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const std::unique_ptr<QCoreApplication> information = helpAll && OffscreenPlatformPresent(argc, argv)
        ? std::make_unique<QApplication>(offscreen.argc, offscreen.argv.data())
        : std::make_unique<QCoreApplication>(argc, argv);
    UseLanguage(StartLanguage(store::UserSettings()));
    // Made again, now that the language is in place: the description is read
    // in it as the parser is made.
    Options shown;
    if (helpAll)
        shown.parser.process(*information); // the help with Qt's options; ends the program
    static_cast<void>(shown.parser.parse(arguments));
    if (shown.parser.isSet(shown.help))
        shown.parser.showHelp(0);
    shown.parser.showVersion();
}

void ReadCommandLine(const QCoreApplication &application)
{
    Options options;
    options.parser.process(application);
}

} // namespace app
