// A button that opens a page the host application provides (more games, the privacy policy).
// Each time its object comes up it asks the host whether there is such a page; the host answers
// "-1" when there is none, and the button hides. The first time it comes up its click is
// connected to the host method that opens the page.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace rewards {

class HostPageButton : public ew::Component {
public:
    std::string TestValue = "-1";
    bool FirstEnable = false;

    // Editor set-up: logs that the button is ready.
    void Reset();

    void Awake() override;
    void OnEnable() override;

protected:
    struct Names {
        const char* query;     // host method asked on activation ("SetMoreGame")
        const char* callback;  // our method the host answers ("setMoreGame")
        const char* open;      // host method that opens the page ("MoreGame")
        const char* ready;     // editor log line
    };
    explicit HostPageButton(Names names) : names_(names) {}
    // The host's answer.
    void OnAnswer(const std::string& value);

private:
    Names names_;
};

}  // namespace rewards
