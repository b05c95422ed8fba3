// The one style of the process.
#include "engine/ui/Style.h"

namespace ew::ui {

Style& style() {
    static Style s;
    return s;
}

}  // namespace ew::ui
