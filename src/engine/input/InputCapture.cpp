// Ties an input capture to the life of a scene object.
#include "engine/input/InputCapture.h"

#include "engine/input/Input.h"

namespace ew {

void InputCapture::OnEnable() {
    if (id_ == 0)
        id_ = Input::BeginCapture();
}

void InputCapture::OnDisable() {
    if (id_ == 0)
        return;
    Input::EndCapture(id_);
    id_ = 0;
}

}  // namespace ew
