// SPDX-License-Identifier: MIT
#include "Invocation.h"

#include <QCoreApplication>

#include "AnswerParser.h"
#include "Endpoint.h"
#include "HttpSession.h"
#include "sap/TransportInterface.h"

namespace sap::soap {

namespace {

bool IsXml(const QByteArray &contentType)
{
    const QByteArray type = contentType.toLower();
    return type.contains("xml");
}

bool IsHtml(const QByteArray &contentType)
{
    return contentType.toLower().contains("html");
}

// Why an answer without a response was refused, for its Fault's message.
QString StatusText(long status)
{
    switch (status) {
    case 401:
        return QCoreApplication::translate("sap", "登录被拒绝 (HTTP 401): 用户、密码或客户端未被接受");
    case 403:
        return QCoreApplication::translate(
            "sap", "访问被拒绝 (HTTP 403): 服务 /sap/bc/soap/rfc 未激活, 需要 HTTPS, 或者此用户不能使用它");
    default:
        return QCoreApplication::translate("sap", "服务器错误 (HTTP %1), 没有 SOAP 错误信息").arg(status);
    }
}

// A status that came without a SOAP fault, as one.
Fault HttpFault(long status)
{
    Fault fault;
    fault.code = QStringLiteral("HTTP");
    fault.text = QString::number(status);
    fault.message = StatusText(status);
    return fault;
}

// Reads the answer's body into data while it arrives. An answer that broke
// off is reported as the transport's failure, whatever the reader made of it;
// one the reader refused is cut off rather than received to its end.
std::optional<Fault> ReadAnswer(HttpSession &session, const FunctionInfo &info, FunctionData &data)
{
    AnswerReader reader(info, data);
    session.receive([&](const char *bytes, qsizetype size) { return reader.feed(bytes, size); });
    return reader.finish();
}

// The received parameters of a response read into answer go over to data.
void TakeReceived(const FunctionInfo &info, FunctionData &answer, FunctionData &data)
{
    for (qsizetype i = 0; i < info.parameters.size(); ++i) {
        if (info.parameters[i].received())
            data[std::size_t(i)] = std::move(answer[std::size_t(i)]);
    }
}

} // namespace

CallOutcome Invoke(HttpSession &session, const FunctionInfo &info, FunctionData &data)
{
    Request request(info, data);
    // The request is read while it goes: no exchange may outlive it, however this ends.
    const struct Ending
    {
        HttpSession &session;
        ~Ending() { session.end(); }
    } ending { session };
    const HttpAnswer answer = session.post(request, info.name);
    CallOutcome outcome;
    outcome.status = answer.status;
    switch (answer.status) {
    case 200: {
        if (IsHtml(answer.contentType)) {
            // The SOAP service never writes HTML: a logon form or a single
            // sign-on page stands in front of it.
            session.finish();
            throw SapError(QCoreApplication::translate("sap",
                "系统返回的是 HTML 页面而不是 SOAP (HTTP 200), 可能是登录页面: 服务 /sap/bc/soap/rfc "
                "必须接受 Basic 认证 (事务 SICF 中的登录过程)")
                               .toStdString());
        }
        // Into spare values until the whole answer is in: one that breaks off
        // after its envelope changes nothing either.
        FunctionData received = MakeFunctionData(info);
        outcome.fault = ReadAnswer(session, info, received);
        outcome.succeeded = !outcome.fault.has_value();
        if (outcome.succeeded)
            TakeReceived(info, received, data);
        break;
    }
    case 401:
    case 403:
        // A logon page or a closed service: HTML at best, never read as XML.
        session.finish();
        outcome.fault = HttpFault(answer.status);
        break;
    case 500:
        if (IsXml(answer.contentType)) {
            // A fault leaves the values alone; read it into spare ones all the same.
            FunctionData spare = MakeFunctionData(info);
            AnswerReader reader(info, spare);
            // Refused or not, the answer's own failure is a 500 without a readable fault.
            if (session.receive(
                    [&](const char *bytes, qsizetype size) { return reader.feed(bytes, size); })) {
                try {
                    outcome.fault = reader.finish();
                } catch (const SapError &) {
                    outcome.fault.reset();
                }
            }
        } else {
            session.finish();
        }
        if (!outcome.fault) {
            // A server error without a readable fault: a system failure all the same.
            outcome.fault = HttpFault(500);
        }
        break;
    case 404:
        session.finish();
        // The ICF answers so for a node that is inactive and for one that does not exist.
        throw SapError(QCoreApplication::translate(
            "sap", "%1 没有 SOAP-RFC 服务 (HTTP 404): 服务未激活或不存在; 请在事务 SICF 中激活它")
                           .arg(session.endpoint().path())
                           .toStdString());
    default:
        session.finish();
        if (answer.status >= 300 && answer.status < 400) {
            const QString text = answer.redirect.isEmpty()
                ? QCoreApplication::translate("sap", "系统重定向了请求 (HTTP %1), 可能是到登录页面")
                      .arg(answer.status)
                : QCoreApplication::translate("sap", "系统把请求重定向到 %2 (HTTP %1), 可能是登录页面")
                      .arg(QString::number(answer.status), WithoutUserInfo(answer.redirect));
            throw SapError(text.toStdString());
        }
        throw SapError(QCoreApplication::translate("sap", "SOAP-RFC 服务的回答是 HTTP %1")
                           .arg(answer.status)
                           .toStdString());
    }
    return outcome;
}

QString RefusalText(const QString &function, const CallOutcome &outcome)
{
    if (!outcome.fault)
        return QCoreApplication::translate("sap", "%1 调用失败").arg(function);
    const Fault &fault = *outcome.fault;
    if (fault.code == u"HTTP")
        return fault.message;
    QString text = QCoreApplication::translate("sap", "%1 调用失败: ").arg(function);
    if (!fault.exceptionName.isEmpty())
        text += fault.exceptionName + (fault.message.isEmpty() ? QString() : u' ' + fault.message);
    else
        text += fault.message.isEmpty() ? fault.text : fault.message;
    return text;
}

} // namespace sap::soap
