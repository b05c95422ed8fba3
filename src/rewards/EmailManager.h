// The service mailbox line: asks the host application for the mailbox account each time its
// object comes up and shows "客服邮箱：" + account + the fixed domain, or hides the object when
// the host has none ("-1"). The domain is a setting of the scene.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ew::ui {
class Text;
}

namespace rewards {

class EmailManager : public ew::Component {
public:
    ew::Handle<ew::ui::Text> EmailNum;
    std::string TestValue = "-1";
    std::string emailDomain = "@emberwild.example";

    // The host's answer.
    void setEmail(const std::string& value);
    // Editor set-up: takes the first label among the children when none is wired.
    void Reset();

    void Awake() override;
    void OnEnable() override;
};

}  // namespace rewards
