// A label that shows the service e-mail address the host application gives, or hides itself
// when the host has none ("-1"). It asks each time its object comes up.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace ew::ui {
class Text;
}

namespace rewards {

class EmailWork : public ew::Component {
public:
    ew::Handle<ew::ui::Text> EmailText;

    // The host's answer.
    void SetEmail(const std::string& str);

    void Awake() override;
    void OnEnable() override;
};

}  // namespace rewards
