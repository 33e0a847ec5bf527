#pragma once
// The answers of an unattended run: OK to messages, Yes to questions, Cancel to offers
// and to anything else that can be declined. Each box is kept for the log.

#include "platform/Interaction.h"

#include <QStringList>

namespace qm {

class UnattendedPrompter : public Prompter {
public:
    using Prompter::ask;
    MsgAnswer ask(const Message& message) override
    {
        asked_ << message.title + QStringLiteral(": ") + message.text;
        switch (message.buttons) {
        case MsgButtons::OK:
            return MsgAnswer::OK;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel:
            return MsgAnswer::Yes;
        case MsgButtons::AbortRetryIgnore:
            return MsgAnswer::Abort;
        case MsgButtons::YesNoDiscard:
            return MsgAnswer::No;
        case MsgButtons::OKCancel:
        case MsgButtons::RetryCancel:
            break;
        }
        return MsgAnswer::Cancel;
    }
    const QStringList& asked() const { return asked_; }

private:
    QStringList asked_;
};

}  // namespace qm
