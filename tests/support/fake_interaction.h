#pragma once

#include "model/user_interaction.h"

#include <QStringList>

#include <deque>

// Records every message and answers questions with a fixed answer.
class RecordingMessenger : public IMessenger
{
public:
    MessageAnswer ShowMessage(const QString &text, MessageIcon, MessageButtons buttons, MessageAnswer) override
    {
        messages << text;
        return buttons == MessageButtons::YesNo ? answer : MessageAnswer::Ok;
    }
    QStringList messages;
    MessageAnswer answer = MessageAnswer::No;
};

// Answers the password prompt from a list; cancels when the list is used up.
class ScriptedPasswordPrompt : public IPasswordPrompt
{
public:
    explicit ScriptedPasswordPrompt(std::deque<QString> answers = {}) : m_answers(std::move(answers)) {}
    bool GetPassword(const QString &, QString &password) override
    {
        ++asked;
        if (m_answers.empty())
            return false;
        password = m_answers.front();
        m_answers.pop_front();
        return true;
    }
    int asked = 0;

private:
    std::deque<QString> m_answers;
};
