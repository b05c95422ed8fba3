// Whole-file reads and crash-safe whole-file writes.
//
// WriteFileAtomic never leaves a half-written file under the target name: it writes a temporary
// file in the same folder (same file system, so the rename is atomic), flushes it to disk,
// renames it over the target and flushes the folder entry. After a crash or power loss the target
// holds either the old content or the new one. The folder must exist. A new file gets the
// process's usual permissions (0666 less the umask); an existing one keeps its mode.
//
// Failures throw std::system_error naming the path and the operation; the temporary file is
// removed first.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ew {

void WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes);

// The file's bytes. Throws std::system_error when it cannot be opened or read.
std::string ReadWholeFile(const std::filesystem::path& path);

// The file's bytes, or nothing when it is missing or unreadable.
std::optional<std::string> TryReadWholeFile(const std::filesystem::path& path);

}  // namespace ew
