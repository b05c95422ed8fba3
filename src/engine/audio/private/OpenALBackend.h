// Factory for the OpenAL Soft backend; the OpenAL types stay inside backend_openal.cpp.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace ew::audio_detail {

// nullptr when no device or context can be opened; `detail` then says why, otherwise names the device.
std::unique_ptr<AudioBackend> CreateOpenALBackend(std::string& detail);

}  // namespace ew::audio_detail
