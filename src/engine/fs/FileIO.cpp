// Atomic writes and whole-file reads with POSIX calls, so that each step's failure is seen.
#include "engine/fs/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <system_error>

namespace ew {
namespace {

// Every operation here funnels its failures through Fail, which turns an errno value into a
// std::system_error carrying the operation and the path. A write goes to a uniquely named
// temporary file beside the target, and that file is flushed and closed before it is renamed into
// place and the folder is synced, so the new name never points at data still unflushed. A read
// loops until end of file. Fd closes descriptors when an exception leaves either path.
[[noreturn]] void Fail(int err, const std::string& what, const std::filesystem::path& path) {
    throw std::system_error(err, std::generic_category(), what + " '" + path.string() + "'");
}

// Closes a descriptor on every exit path.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int Release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// The process id keeps two processes apart and the counter keeps two calls in one process apart. A
// target "a.txt" gives a name such as ".a.txt.tmp-812-0-5512".
std::filesystem::path TempNameFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::string name = ".";
    name += target.filename().string();
    name += ".tmp-";
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(counter.fetch_add(1));
    name += '-';
    name += std::to_string(stamp % 1000000007ULL);
    return target.parent_path() / name;
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno, "cannot write", path);
        }
        // A write may take only part of the data: with 10 bytes left and 4 written, the next round
        // starts 4 bytes on with 6 left.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void SyncFolder(const std::filesystem::path& folder) {
    std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
    Fd d{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd < 0) Fail(errno, "cannot open folder", dir);
    // Some file systems refuse fsync on a folder; the rename itself has happened, so only
    // real I/O errors count.
    if (::fsync(d.fd) != 0 && errno != EINVAL && errno != EROFS) Fail(errno, "cannot flush folder", dir);
}

}  // namespace

void WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes) {
    std::filesystem::path temp = TempNameFor(target);
    // O_EXCL makes the open fail if the name already exists, so another writer's temporary file is
    // never truncated.
    Fd f{::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
    if (f.fd < 0) Fail(errno, "cannot create temporary file for", target);
    try {
        struct stat existing {};
        // The rename puts the temporary file's mode in place of the target's, so the old
        // permission bits are copied first; the mask drops the file type bits.
        if (::stat(target.c_str(), &existing) == 0) ::fchmod(f.fd, existing.st_mode & 07777);
        WriteAll(f.fd, bytes, temp);
        if (::fsync(f.fd) != 0) Fail(errno, "cannot flush", temp);
        // Release empties the guard first, so its destructor cannot close the same descriptor
        // number a second time.
        if (::close(f.Release()) != 0) Fail(errno, "cannot close", temp);
        if (::rename(temp.c_str(), target.c_str()) != 0) Fail(errno, "cannot replace", target);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // Outside the try block because the temporary name is gone by now. If this throws, the target
    // already has the new content.
    SyncFolder(target.parent_path());
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) Fail(errno, "cannot open", path);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) Fail(errno, "cannot stat", path);
    if (S_ISDIR(st.st_mode)) Fail(EISDIR, "cannot read", path);
    std::string out;
    // The size is only a hint to save reallocations; the loop below decides where the file ends.
    if (st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(f.fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno, "cannot read", path);
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

std::optional<std::string> TryReadWholeFile(const std::filesystem::path& path) {
    try {
        return ReadWholeFile(path);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

}  // namespace ew
