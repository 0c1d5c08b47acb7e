// SPDX-License-Identifier: MIT
#include "ScriptedNotices.h"

// Stands in for the program's boxes by forwarding them to the owner's public lists. The destructor
// puts the earlier sink back, so nested instances must end in reverse order.
class ScriptedNotices::Sink final : public store::NoticeSink
{
public:
    explicit Sink(ScriptedNotices &owner)
        : m_owner(owner)
    { }
    void notice(const QString &text) override
    {
        m_owner.notices << text;
        // Runs after the text is recorded, so the callback already finds it in notices.
        if (m_owner.onNotice)
            m_owner.onNotice(text);
    }
    bool confirm(store::Question, const QString &text) override
    {
        m_owner.questions << text;
        return m_owner.answers.isEmpty() ? true : m_owner.answers.takeFirst();
    }
    void error(const QString &text) override { m_owner.errors << text; }

private:
    ScriptedNotices &m_owner;
};

ScriptedNotices::ScriptedNotices()
    : m_previous(store::SetNoticeSink(std::make_unique<Sink>(*this)))
{ }

ScriptedNotices::~ScriptedNotices()
{
    store::SetNoticeSink(std::move(m_previous));
}
