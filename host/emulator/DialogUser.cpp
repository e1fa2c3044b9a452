// The user's actions in dialogs, as host::User offers them; they act on the
// dialog manager of the user's host.

#include "DialogDriver.hpp"
#include "DialogManager.hpp"
#include "Host.hpp"
#include "project/User.hpp"

namespace host {

void User::onDialog(short resId, std::function<void(DialogDriver&)> actions)
{
    m_host.dialogs().onDialog(resId, std::move(actions));
}

void User::click(short dialId, short item)
{
    m_host.dialogs().driver(dialId).click(item);
}

void User::answerAlert(short button)
{
    m_host.dialogs().answerAlert(button);
}

void User::chooseFile(const std::string& path)
{
    m_host.dialogs().chooseFile(path);
}

void User::cancelFileDialog()
{
    m_host.dialogs().cancelFileDialog();
}

} // namespace host
