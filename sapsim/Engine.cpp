// SPDX-License-Identifier: MIT
#include "sapsim/Engine.h"

#include <exception>

namespace sapsim {

// Runs one SOAP-RFC request against the dictionary and database: readRequest builds the call, the
// module's handler fills it, and the result becomes a response writer or a fault. The database is
// constructed from the dictionary, so m_dictionary must stay declared before m_database.
Engine::Engine(const QString &client)
    : m_database(m_dictionary, client)
{ }

Answer Engine::call(const QByteArray &body, const CallContext &context) const
{
    Answer answer;
    QString prefix;
    try {
        std::unique_ptr<ModuleCall> call
            = readRequest(body, m_dictionary, m_database, context, &answer.function, &prefix);
        try {
            call->module().decl.handler(*call);
        } catch (const AbapException &exception) {
            answer.status = 500;
            answer.body = abapFault(answer.function, exception, AnswerForm::of(context.style, prefix));
            return answer;
        } catch (const AbapMessage &message) {
            // How SOAP-RFC shows a message without RAISING is not known to
            // this simulator: as a system failure with the message's text.
            answer.status = 500;
            answer.body = systemFault(
                message.type == u"X" ? QStringLiteral("MESSAGE_TYPE_X: ") + message.text : message.text,
                AnswerForm::of(context.style, prefix));
            return answer;
        }
        call->clearUnsentTables();
        answer.writer
            = std::make_unique<ResponseWriter>(std::move(call), AnswerForm::of(context.style, prefix));
    } catch (const SystemFailure &failure) {
        answer.status = 500;
        const QString text = failure.dump.isEmpty() ? failure.message
                                                    : failure.dump + QStringLiteral(": ") + failure.message;
        answer.body = systemFault(text, AnswerForm::of(context.style, prefix));
    } catch (const std::exception &error) {
        answer.status = 500;
        answer.body
            = systemFault(QStringLiteral("Runtime error: %1").arg(QString::fromLocal8Bit(error.what())),
                AnswerForm::of(context.style, prefix));
    }
    return answer;
}

} // namespace sapsim
