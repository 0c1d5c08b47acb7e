// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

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

} // namespace

bool AnswerInformationOptions(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    Options options;
    // Unknown options (Qt's) are left to the application; only the two are read here.
    static_cast<void>(options.parser.parse(arguments));
    if (!options.parser.isSet(options.help) && !options.parser.isSet(options.version))
        return false;
    // An application without windows, for the parser's texts; both end the program.
    const QCoreApplication information(argc, argv);
    UseLanguage(StartLanguage(store::UserSettings()));
    // Made again, now that the language is in place: the description is read
    // in it as the parser is made.
    Options shown;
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
