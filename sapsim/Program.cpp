// SPDX-License-Identifier: MIT
#include "sapsim/Program.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

#include <cstdio>

#include "sapsim/StopSignals.h"

namespace sapsim {

namespace {

// Lets an option be repeated, take a comma-separated list, or both: the values "A, B" and "C" give
// A, B and C. Blanks around a name are removed.
QStringList listOption(const QStringList &values)
{
    QStringList names;
    for (const QString &value : values) {
        for (const QString &name : value.split(u',', Qt::SkipEmptyParts))
            names << name.trimmed();
    }
    return names;
}

} // namespace

// Returns no options both for bad input and for a help request; exitNow is true only for help. In
// either case the message holds the text to print. Checks run in order and stop at the first
// problem, so one message is reported at a time.
std::optional<ProgramOptions> parseOptions(const QStringList &arguments, QString *message, bool *exitNow)
{
    // The default-constructed options also supply the parser's defaults for user, password and
    // client, so those values are defined in one place. The help texts repeat them and must be
    // kept in step.
    ProgramOptions options;
    *exitNow = false;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated SAP ABAP system answering SOAP-RFC on http://127.0.0.1:<port>/sap/bc/soap/rfc"));
    const QCommandLineOption help(
        QStringList { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Show this help."));
    const QCommandLineOption port(QStringLiteral("port"),
        QStringLiteral("TCP port on 127.0.0.1; 0 = any free port (default 0)."), QStringLiteral("N"),
        QStringLiteral("0"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Logon user (default DEVELOPER)."),
        QStringLiteral("U"), options.server.user);
    const QCommandLineOption password(QStringLiteral("password"),
        QStringLiteral("Logon password (default Down1oad)."), QStringLiteral("P"), options.server.password);
    const QCommandLineOption client(QStringLiteral("client"),
        QStringLiteral("The system's client (default 001)."), QStringLiteral("NNN"), options.server.client);
    const QCommandLineOption data(QStringLiteral("data"),
        QStringLiteral("JSON file with extra table rows: {\"T001\": [{\"BUKRS\": ...}]}."),
        QStringLiteral("FILE"));
    const QCommandLineOption delay(QStringLiteral("delay-ms"),
        QStringLiteral("Delay every answer (default 0)."), QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption fault(QStringLiteral("fault"),
        QStringLiteral("Misbehave: drop (close mid-answer), hangup (close without "
                       "answer), http500, malformed, truncated, inactive (HTTP 404), "
                       "forbidden (HTTP 403), logonpage (an HTML logon form), stall (never answers), "
                       "plaintext-detail (a fault with plain text in its detail)."),
        QStringLiteral("KIND"));
    const QCommandLineOption faultOn(QStringLiteral("fault-on"),
        QStringLiteral("Apply the fault only to calls of these functions."), QStringLiteral("NAME[,NAME]"));
    const QCommandLineOption deny(QStringLiteral("deny-table"),
        QStringLiteral("RFC_READ_TABLE raises NOT_AUTHORIZED for this table (repeatable)."),
        QStringLiteral("NAME"));
    const QCommandLineOption trace(QStringLiteral("trace"),
        QStringLiteral("Append one line per request to FILE: HTTP status and function."),
        QStringLiteral("FILE"));
    const QCommandLineOption style(QStringLiteral("style"),
        QStringLiteral("Answer style: captured (as real systems write, the default) or classic "
                       "(lower-case soap-env, interface order, <X/>, every table answered)."),
        QStringLiteral("STYLE"), QStringLiteral("captured"));
    const QCommandLineOption noSessions(QStringLiteral("no-security-sessions"),
        QStringLiteral("Set no session cookie: every request must log on with Basic authentication."));
    parser.addOption(style);
    parser.addOption(noSessions);
    parser.addOptions({ help, port, user, password, client, data, delay, fault, faultOn, deny, trace });

    // parse() only reports errors, whereas process() would print and end the program itself. That
    // keeps this function usable without a running application and leaves output and exit code to
    // the caller.
    if (!parser.parse(arguments)) {
        *message = parser.errorText();
        return std::nullopt;
    }
    if (parser.isSet(help)) {
        *message = parser.helpText();
        *exitNow = true;
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *message = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }
    bool ok = false;
    const uint portNumber = parser.value(port).toUInt(&ok);
    // The range check must come before the cast to 16 bits: 65536 would turn into 0, which means
    // any free port. Negative numbers already fail in toUInt().
    if (!ok || portNumber > 65535) {
        *message = QStringLiteral("--port needs a number from 0 to 65535");
        return std::nullopt;
    }
    options.port = quint16(portNumber);
    options.server.user = parser.value(user);
    options.server.password = parser.value(password);
    options.server.client = parser.value(client);
    static const QRegularExpression clientPattern(QStringLiteral("^\\d{3}$"));
    // The client is kept as text and not padded: 001 is accepted, 1 is not.
    if (!clientPattern.match(options.server.client).hasMatch()) {
        *message = QStringLiteral("--client needs three digits");
        return std::nullopt;
    }
    options.server.delayMs = parser.value(delay).toInt(&ok);
    if (!ok || options.server.delayMs < 0) {
        *message = QStringLiteral("--delay-ms needs a number of milliseconds");
        return std::nullopt;
    }
    // The option has no default, so without it the server options keep their initial fault
    // setting.
    if (parser.isSet(fault)) {
        const auto kind = faultKind(parser.value(fault));
        if (!kind) {
            *message = QStringLiteral("Unknown fault kind: %1").arg(parser.value(fault));
            return std::nullopt;
        }
        options.server.fault = *kind;
    }
    // Unlike the fault, the style has a default text, so it goes through the same lookup whether
    // or not the option was given.
    const auto chosenStyle = answerStyle(parser.value(style));
    if (!chosenStyle) {
        *message = QStringLiteral("Unknown answer style: %1").arg(parser.value(style));
        return std::nullopt;
    }
    options.server.style = *chosenStyle;
    options.server.securitySessions = !parser.isSet(noSessions);
    options.server.faultOn = listOption(parser.values(faultOn));
    options.server.deniedTables = listOption(parser.values(deny));
    options.server.dataFile = parser.value(data);
    options.server.traceFile = parser.value(trace);
    return options;
}

int runProgram(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kovalin-sapsim"));

    QString message;
    bool exitNow = false;
    const auto options = parseOptions(QCoreApplication::arguments(), &message, &exitNow);
    if (!options) {
        std::fputs(qPrintable(message + u'\n'), exitNow ? stdout : stderr);
        return exitNow ? 0 : 2;
    }

    const StopSignals stopSignals;
    if (!stopSignals.installed()) {
        std::fputs("kovalin-sapsim: cannot set up signal handling\n", stderr);
        return 1;
    }

    Server server(options->server);
    if (const QStringList problems = server.engine().dictionary().problems(); !problems.isEmpty()) {
        std::fputs(qPrintable(QStringLiteral("kovalin-sapsim: inconsistent declarations: %1\n")
                                  .arg(problems.join(QStringLiteral("; ")))),
            stderr);
        return 1;
    }
    QString error;
    if (!server.start(options->port, &error)) {
        std::fputs(qPrintable(QStringLiteral("kovalin-sapsim: %1\n").arg(error)), stderr);
        return 1;
    }
    std::printf("listening on http://127.0.0.1:%u\n", unsigned(server.port()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace sapsim
